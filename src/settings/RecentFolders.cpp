// The recent game folders: read from and written into the settings document.
#include "settings/RecentFolders.h"

#include <algorithm>

namespace gf {

namespace {

std::string recentKey(size_t n) { return "Recent" + std::to_string(n); }

}  // namespace

RecentFolders::RecentFolders(const IniDocument& settings) {
    for (size_t n = 0; n < kMost; ++n) {
        // Slot 0 is OpenPath and slots 1 to 4 are Recent1 to Recent4, so no Recent0 is ever read.
        const std::string folder = settings.readString(kSettingsSection, n == 0 ? kOpenPathKey : recentKey(n));
        // Skipped entries leave no gap: with Recent1 empty, Recent2's folder moves up to index 1.
        if (!folder.empty() && std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
            folders_.push_back(folder);
    }
}

void RecentFolders::add(const std::string& folder) {
    // Erasing before the insert means that reopening the third of five folders drops none.
    folders_.erase(std::remove(folders_.begin(), folders_.end(), folder), folders_.end());
    folders_.insert(folders_.begin(), folder);
    if (folders_.size() > kMost) folders_.resize(kMost);
}

void RecentFolders::store(IniDocument& settings) const {
    // Named so that it lives until the function returns, spanning all the writes below.
    const IniDocument::SaveBatch oneSave(settings);
    if (!folders_.empty()) settings.writeValue(kSettingsSection, kOpenPathKey, folders_.front());
    for (size_t n = 1; n < kMost; ++n) {
        const std::string key = recentKey(n);
        if (n < folders_.size()) {
            settings.writeValue(kSettingsSection, key, folders_[n]);
        } else if (!settings.readString(kSettingsSection, key).empty()) {
            settings.writeValue(kSettingsSection, key, "");
        }
    }
}

}  // namespace gf
