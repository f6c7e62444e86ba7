// The bounded game-file reader.
#include "base/GameFile.h"

#include <cerrno>
#include <cstring>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"

namespace gf {

// Reads raw bytes at given offsets from a file opened once, whose size is measured at construction
// and bounds later reads. The integer readers and both readExact forms end in readZeroFilled,
// which does the actual seek and read; readExact first asks holds() and raises if the range does
// not fit. The reads share one stream and its position, so each one seeks for itself and call
// order does not matter.
GameFile::GameFile(const std::string& path) : path_(path) {
    requireFile(path);
    in_.open(toFsPath(path), std::ios::binary);
    if (!in_)
        throw RuntimeError(errorKindOfErrno(errno),
                           path + ": cannot be opened for reading (" + std::strerror(errno) + ").");
    in_.seekg(0, std::ios::end);
    const std::streamoff end = in_.tellg();
    if (end < 0) throw RuntimeError(ErrorKind::Device, path + ": cannot be read.");
    size_ = static_cast<uint64_t>(end);
}

size_t GameFile::readZeroFilled(int64_t offset, void* dst, size_t len) {
    if (len == 0) return 0;
    // Clearing the whole buffer first makes the early return and a short read correct. With 100
    // bytes in the file, 10 bytes at offset 95 give count 5, and the last five stay 0.
    std::memset(dst, 0, len);
    if (offset < 0 || static_cast<uint64_t>(offset) >= size_) return 0;
    const uint64_t available = size_ - static_cast<uint64_t>(offset);
    const size_t count = len < available ? len : static_cast<size_t>(available);
    // A failed earlier read leaves the stream in a fail state, in which the seek would do nothing.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(static_cast<char*>(dst), static_cast<std::streamsize>(count));
    if (!in_) throw RuntimeError(ErrorKind::Device, path_ + ": read error.");
    return count;
}

void GameFile::readExact(int64_t offset, void* dst, size_t len, const std::string& what) {
    if (!holds(offset, len))
        throw RuntimeError(ErrorKind::CutShort,
                           "Input past end of file: " + what + " (" + std::to_string(len) +
                               " bytes at offset " + std::to_string(offset) + ") runs past the end of " +
                               path_ + " (" + std::to_string(size_) + " bytes).");
    readZeroFilled(offset, dst, len);
}

Bytes GameFile::readExact(int64_t offset, size_t len, const std::string& what) {
    // Checked before the buffer is allocated, so a huge length taken from damaged data raises
    // error 62 instead of asking for that much memory. The null destination is not touched,
    // because the call throws.
    if (!holds(offset, len)) readExact(offset, nullptr, len, what);  // raises
    Bytes bytes(len);
    if (len > 0) readZeroFilled(offset, bytes.data(), len);
    return bytes;
}

uint8_t GameFile::u8(int64_t offset) {
    uint8_t b = 0;
    readZeroFilled(offset, &b, 1);
    return b;
}

// On the file's last byte the high half reads as 0: a final 0x34 gives 0x0034.
uint16_t GameFile::u16(int64_t offset) {
    uint8_t b[2];
    readZeroFilled(offset, b, 2);
    return readLe16(b);
}

int16_t GameFile::i16(int64_t offset) { return static_cast<int16_t>(u16(offset)); }

int32_t GameFile::i32(int64_t offset) {
    uint8_t b[4];
    readZeroFilled(offset, b, 4);
    return static_cast<int32_t>(readLe32(b));
}

}  // namespace gf
