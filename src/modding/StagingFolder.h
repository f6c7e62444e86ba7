// A new folder built in a hidden staging folder and given to its target only when complete, so a
// failed, cancelled or killed run leaves the target as it was: absent, or empty.
#pragma once

#include <string>

#include "base/FileSystem.h"

namespace gf {

// Error 75 naming target when it is a file or a folder that is not empty; 76 when the folder that
// would hold it is missing.
void requireEmptyOrAbsentFolder(const std::string& target);

// True when a and b name the same folder (after following links, for folders that exist).
bool sameFolder(const std::string& a, const std::string& b);

// The staging folders of our own name (".gfstage-" and 6 letters or digits) that a killed run left
// directly in folder: only folders of this user that no running unpack or pack holds (each holds
// a lock on its own until it ends). Returns how many were removed.
int removeLeftoverStagingFolders(const std::string& folder);

class StagingFolder {
public:
    // Removes what killed runs left beside and in target, checks target with
    // requireEmptyOrAbsentFolder and makes the hidden folder: inside target when it exists (an
    // empty mount point or a folder under a parent we may not write), else beside it.
    explicit StagingFolder(const std::string& target);
    // Removes the folder and all it holds unless commit() ran.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    void makeFolder(const std::string& relative) const;
    // Flushes every file and folder to the disk, then gives the target its content (the target
    // must still be absent or empty): the folder takes the target's name, or, staged inside the
    // target, its entries move up one by one, the entry named last (if any) after all others.
    void commit(const std::string& last = {});

    // The hidden folder, to write into.
    const std::string& path() const { return path_; }
    // text with the hidden folder's path replaced by the target's: errors name the folder the
    // user chose, not ours.
    std::string shown(std::string text) const;

private:
    void commitInside(const std::string& last);

    std::string target_;
    std::string path_;
    bool inside_ = false;  // staged inside the target, not beside it
    int lock_ = -1;        // the open folder, locked while the run lives
    bool committed_ = false;
};

}  // namespace gf
