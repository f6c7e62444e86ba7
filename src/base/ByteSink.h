// Where the bytes of a file go when they are made piece by piece (a long song's wave file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gf {

// Takes bytes in order; a sink that cannot take them raises a RuntimeError naming its file.
class ByteSink {
public:
    virtual void write(const uint8_t* data, size_t size) = 0;
    void write(const std::vector<uint8_t>& data) { write(data.data(), data.size()); }

protected:
    ~ByteSink() = default;
};

// A sink that keeps everything in memory.
class MemorySink final : public ByteSink {
public:
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    std::vector<uint8_t> bytes;
};

}  // namespace gf
