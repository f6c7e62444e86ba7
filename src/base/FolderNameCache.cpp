// The kept listing of a game folder and the lookups ignoring case through it.
#include "base/FolderNameCache.h"

#include <filesystem>
#include <system_error>

#include "base/FileSystem.h"

namespace gf {

namespace fs = std::filesystem;

namespace {

// Folds only A to Z, so README.TXT gives readme.txt, while the bytes of non-ASCII UTF-8 letters
// stay as they are and still have to match exactly.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

FolderNameCache& FolderNameCache::operator=(const FolderNameCache& other) {
    if (this != &other) {
        // Nothing is read from other, so its mutex is not needed; clearing listed_ is enough to
        // make the next lookup that needs names list again.
        const std::lock_guard<std::mutex> lock(mutex_);
        listed_ = false;
        names_.clear();
    }
    return *this;
}

void FolderNameCache::list(const std::string& folder) const {
    names_.clear();
    folder_ = folder;
    // Set before the folder is opened: a failed listing counts too and leaves names_ empty.
    listed_ = true;
    ++listings_;
    listingError_ = 0;
    std::error_code ec;
    const fs::path dir = toFsPath(folder.empty() ? std::string(1, kPathSeparator) : folder);
    fs::directory_iterator it(dir, ec);
    if (ec) {
        listingError_ = ec.value();
        return;
    }
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().u8string();
        // lowerAscii works on a copy, and since C++17 the key is evaluated before the argument, so
        // name is still whole when the key is made.
        names_[lowerAscii(name)].push_back(std::move(name));
    }
}

std::string FolderNameCache::resolve(const std::string& folder, const std::string& name) const {
    const std::string exact = joinPath(folder, name);
    // An exact hit needs neither the lock nor a listing.
    if (fileExists(exact)) return exact;

    const std::string key = lowerAscii(name);
    const std::lock_guard<std::mutex> lock(mutex_);
    bool fresh = false;
    // fresh limits each call to one listing: a kept one that fails is read again once, a new one
    // is final.
    if (!listed_ || folder_ != folder) list(folder), fresh = true;
    for (;;) {
        const auto found = names_.find(key);
        if (found != names_.end()) {
            for (const std::string& candidate : found->second) {
                const std::string path = joinPath(folder, candidate);
                if (fileExists(path)) return path;
            }
        }
        // The folder may have changed since it was read: one more look before giving up.
        if (fresh) return exact;
        list(folder);
        fresh = true;
    }
}

int FolderNameCache::listingCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return listings_;
}

int FolderNameCache::listingError() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return listingError_;
}

}  // namespace gf
