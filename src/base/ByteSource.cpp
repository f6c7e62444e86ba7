// The checked reads of a byte source, and bytes in memory as one.
#include "base/ByteSource.h"

#include <cstring>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"

namespace gf {

// Serves reads at offsets in two ways: readZeroFilled clips the range to the source and pads with
// zeros, which the integer reads rely on, while readExact refuses a range that is not wholly
// inside. Both end in copy, which checks nothing itself, so the range must be proved inside before
// it is called.
void ByteSource::copy(uint64_t offset, void* dst, size_t length) const {
    if (memory_ != nullptr)
        std::memcpy(dst, memory_ + offset, length);
    else
        copyInside(offset, dst, length);
}

size_t ByteSource::readZeroFilled(int64_t offset, void* dst, size_t length) const {
    if (length == 0) return 0;
    size_t count = 0;
    if (offset >= 0 && static_cast<uint64_t>(offset) < size_) {
        // With size_ 10, offset 8 and length 4, available is 2: two bytes are copied, two are
        // zeroed and 2 is returned.
        const uint64_t available = size_ - static_cast<uint64_t>(offset);
        count = length < available ? length : static_cast<size_t>(available);
        copy(static_cast<uint64_t>(offset), dst, count);
    }
    // A negative offset leaves count at 0, so the whole destination is zeroed, even where the
    // range would reach into the source.
    if (count < length) std::memset(static_cast<uint8_t*>(dst) + count, 0, length - count);
    return count;
}

std::optional<RuntimeError> ByteSource::rangeError(int64_t offset, uint64_t length, const std::string& what) const {
    if (holds(offset, length)) return std::nullopt;
    return RuntimeError(ErrorKind::CutShort, "Input past end of file: " + what + " (" + std::to_string(length) +
                                                 " bytes at offset " + std::to_string(offset) +
                                                 ") runs past the end of " + name_ + " (" + std::to_string(size_) +
                                                 " bytes).");
}

void ByteSource::requireRange(int64_t offset, uint64_t length, const std::string& what) const {
    if (std::optional<RuntimeError> error = rangeError(offset, length, what)) throw *error;
}

Bytes ByteSource::readExact(int64_t offset, size_t length, const std::string& what) const {
    // Checked before the buffer is made, so a huge length read from damaged data raises the error
    // instead of asking for that much memory.
    requireRange(offset, length, what);
    Bytes bytes(length);
    // An empty range at the very end passes the check, and an empty vector may have no storage to
    // copy to.
    if (length > 0) copy(static_cast<uint64_t>(offset), bytes.data(), length);
    return bytes;
}

uint8_t ByteSource::u8At(int64_t offset) const {
    uint8_t b = 0;
    readZeroFilled(offset, &b, 1);
    return b;
}

uint16_t ByteSource::u16At(int64_t offset) const {
    uint8_t b[2];
    readZeroFilled(offset, b, 2);
    return readLe16(b);
}

int32_t ByteSource::i32At(int64_t offset) const {
    uint8_t b[4];
    readZeroFilled(offset, b, 4);
    return static_cast<int32_t>(readLe32(b));
}

}  // namespace gf
