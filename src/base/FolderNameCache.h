// FolderNameCache: the real names of the files of one folder, read once for lookups ignoring case.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace gf {

// Finds a file of a folder by its name ignoring ASCII case without listing the folder for every
// file opened: the listing is read on the first lookup that needs it and kept until the folder
// changes or a name is not found in it. Lookups may come from several threads at once.
class FolderNameCache {
public:
    FolderNameCache() = default;
    // A copy starts empty and lists its folder again when first asked.
    FolderNameCache(const FolderNameCache&) {}
    FolderNameCache& operator=(const FolderNameCache& other);

    // joinPath(folder, name) when that file exists; otherwise the path of the first ordinary file
    // of the listing whose name equals name ignoring ASCII case; otherwise joinPath(folder, name)
    // all the same. The folder is listed again when the name is not in the kept listing or the
    // file listed under it has gone.
    std::string resolve(const std::string& folder, const std::string& name) const;

    // How many times a folder has been listed.
    int listingCount() const;
    // The system's error number of the last listing; 0 when it could be read.
    int listingError() const;

private:
    // Reads folder's names into names_; called with mutex_ held.
    void list(const std::string& folder) const;

    mutable std::mutex mutex_;
    mutable bool listed_ = false;
    mutable std::string folder_;
    // Lower-cased name -> the real names, in listing order.
    mutable std::unordered_map<std::string, std::vector<std::string>> names_;
    mutable int listings_ = 0;
    mutable int listingError_ = 0;
};

}  // namespace gf
