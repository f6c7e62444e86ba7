// A new folder built beside its target and moved in whole, so a failed or cancelled run leaves the
// target as it was: absent, or empty.
#pragma once

#include <functional>
#include <string>

#include "base/ByteSink.h"
#include "base/FileSystem.h"

namespace gf {

// Error 75 naming target when it is a file or a folder that is not empty; 76 when the folder that
// would hold it is missing.
void requireEmptyOrAbsentFolder(const std::string& target);

// True when a and b name the same folder (after following links, for folders that exist).
bool sameFolder(const std::string& a, const std::string& b);

class StagingFolder {
public:
    // Checks target with requireEmptyOrAbsentFolder and makes the hidden folder beside it.
    explicit StagingFolder(const std::string& target);
    // Removes the folder and all it holds unless commit() ran.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Writes a file under a relative path ("images/Picture 1-001-01.png") of a folder made by
    // makeFolder. durable: the bytes reach the disk before commit() gives them their place.
    // Several threads may write different files at once.
    void write(const std::string& relative, const uint8_t* data, size_t size, bool durable = false) const;
    void write(const std::string& relative, const Bytes& data, bool durable = false) const {
        write(relative, data.data(), data.size(), durable);
    }
    // The same for content made piece by piece (a game file copied through a small buffer):
    // produce writes it into the sink it is given, which goes straight to the file.
    void write(const std::string& relative, const std::function<void(ByteSink&)>& produce) const;
    void makeFolder(const std::string& relative) const;
    // Moves the folder to the target (which must still be absent or empty).
    void commit();

    const std::string& path() const { return path_; }

private:
    std::string target_;
    std::string path_;
    bool committed_ = false;
};

}  // namespace gf
