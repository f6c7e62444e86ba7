// RecentFolders: the last game folders opened, newest first, as the settings file keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "settings/IniDocument.h"

namespace gf {

inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kOpenPathKey = "OpenPath";

// At most kMost folders, newest first, none twice. The newest is the one "OpenPath" names, so
// that key keeps its meaning; the ones before it are "Recent1" (the one opened before) to
// "Recent4" beside it in [Settings]. After the first folder the file still holds OpenPath alone.
class RecentFolders {
public:
    static constexpr size_t kMost = 5;

    RecentFolders() = default;
    // Reads the list from the settings, passing over empty values and repeated folders.
    explicit RecentFolders(const IniDocument& settings);

    const std::vector<std::string>& folders() const { return folders_; }

    // Puts folder first; the same folder further down goes, and the oldest past kMost.
    void add(const std::string& folder);

    // Writes the list into the settings with one save: OpenPath, then Recent1 on. A Recent key the
    // list no longer fills, left by an older list or by hand, is emptied.
    void store(IniDocument& settings) const;

private:
    std::vector<std::string> folders_;
};

}  // namespace gf
