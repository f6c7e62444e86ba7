// A game file opened once for reading, as a byte source.
#pragma once

#include <string>

#include "base/ByteSource.h"
#include "base/InputFile.h"

namespace gf {

// The file stays open as long as the source; reads go to the file at their offsets, so several
// threads may read through one source at once.
class FileSource final : public ByteSource {
public:
    // Opens path for reading as raw bytes. Error 53 when it is no existing file, 75 with the
    // system's reason when it exists but cannot be reached or opened (see openInputFile).
    explicit FileSource(const std::string& path);
    // Takes over file, which openInputFile opened from path: for outside input, whose errors say
    // what stands where the file belongs rather than calling it not found.
    FileSource(const std::string& path, InputFile file);
    ~FileSource() override;

private:
    void copyInside(uint64_t offset, void* dst, size_t length) const override;
    int fd_;
};

}  // namespace gf
