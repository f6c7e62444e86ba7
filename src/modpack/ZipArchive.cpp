// Zip archives in memory through libzip.
#include "modpack/ZipArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "base/ByteSource.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

// 2000-01-01 00:00 UTC: every entry gets this time, so a package depends on its items alone.
constexpr time_t kEntryTime = 946684800;

// Returns a copy, so the text outlives the error it was taken from.
std::string libzipText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text != nullptr ? text : "unknown error";
}

// Discarding closes the archive without writing anything; it also releases the source the archive
// was opened on.
struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

[[noreturn]] void writeFailed(const std::string& what) {
    throw RuntimeError(ErrorKind::Internal, "the zip archive cannot be written: " + what + ".");
}

// Why a name may not stand in a package; empty when it may.
std::string badName(const std::string& name) {
    // The empty name goes first, because name[0] and name.back() below need at least one
    // character.
    if (name.empty()) return "an entry has an empty name";
    if (name.find('\0') != std::string::npos) return "the name holds a zero byte";
    if (name[0] == '/') return "the name is an absolute path";
    if (name.find('\\') != std::string::npos) return "the name holds a backslash";
    if (name.back() == '/') return "the entry is a folder";
    size_t start = 0;
    // Walks the parts between slashes and returns at the last one. "a/../b" gives "a" and then
    // "..", which is refused; "a//b" is refused for its empty second part, while a name like
    // "a..b" passes because only whole parts are compared.
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return "the name leads out of the package (\"..\")";
        if (part.empty() || part == ".") return "the name holds an empty or \".\" part";
        if (slash == std::string::npos) return {};
        start = slash + 1;
    }
}

// The number of entries the end of the central directory declares (its zip64 form when the plain
// one says 0xFFFF), looked up before libzip reads the directory, so a directory of millions of
// entries costs nothing; none when the record is not found, which libzip then reports.
std::optional<uint64_t> declaredEntries(const Bytes& archive) {
    const MemorySource zip(archive, "zip");
    // The cast to unsigned keeps a set top bit from being sign-extended when u64 joins two halves.
    const auto u32 = [&](uint64_t at) { return static_cast<uint32_t>(zip.i32At(static_cast<int64_t>(at))); };
    const auto u64 = [&](uint64_t at) { return u32(at) | (uint64_t{u32(at + 4)} << 32); };
    constexpr uint64_t kEndRecord = 22;  // then a comment of at most 65535 bytes
    const uint64_t size = zip.size();
    if (size < kEndRecord) return std::nullopt;
    // The record ends the archive except for its comment, so the search reaches back 22 + 65535
    // bytes at most: in an archive of 70000 bytes it goes from 69978 down to 4443.
    const uint64_t lowest = size > kEndRecord + 65535 ? size - kEndRecord - 65535 : 0;
    // Backwards, so the record nearest the end wins. The decrement happens inside the test, which
    // is why the start is one too high; it lets the body see lowest itself and ends cleanly when
    // lowest is 0.
    for (uint64_t at = size - kEndRecord + 1; at-- > lowest;) {
        if (u32(at) != 0x06054b50u) continue;
        const uint64_t entries = /* entries in all = */ zip.u16At(static_cast<int64_t>(at + 10));
        // The zip64 locator stands right before the record and gives where the zip64 record lies.
        if (entries != 0xFFFF || at < 20 || u32(at - 20) != 0x07064b50u) return entries;
        // The locator is 20 bytes long and holds the record's offset 8 bytes in, hence at - 12.
        const uint64_t record = u64(at - 12);
        // The offset comes from the archive and may be any 64-bit value; capping it at size keeps
        // the cast to a signed number from turning negative. When no zip64 record of 56 bytes lies
        // there, the plain count of 65535 stands.
        if (!zip.holds(static_cast<int64_t>(std::min<uint64_t>(record, size)), 56) || u32(record) != 0x06064b50u) return entries;
        return u64(record + 32);
    }
    return std::nullopt;
}

}  // namespace

Bytes writeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that grows as libzip writes the archive into it.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (target == nullptr) writeFailed(libzipText(&error));
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        // A failed open leaves the source with the caller; a successful one hands it to the
        // archive.
        zip_source_free(target);
        writeFailed(libzipText(&error));
    }
    zip_source_keep(target);  // its bytes are the result, read after the archive is closed
    // For failures while the archive is open. The message is built first because zip_strerror
    // reads from the archive, which the discard frees; the second free gives up the reference kept
    // above. writeFailed throws, so no caller goes on after it.
    auto fail = [&](const std::string& what) {
        const std::string text = what + ": " + zip_strerror(zip);
        zip_discard(zip);
        zip_source_free(target);
        writeFailed(text);
    };
    for (const ZipEntry& entry : entries) {
        // The 0 leaves the bytes owned by entries: libzip does not copy them and reads them only
        // in zip_close, so entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
        if (data == nullptr) fail(entry.name);
        const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over data only when the add succeeds, so here it must still be
            // freed.
            zip_source_free(data);
            fail(entry.name);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // The mode in the upper 16 bits marks a regular file, the kind readZip accepts.
        if (zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) != 0 || zip_file_set_mtime(zip, i, kEntryTime, 0) != 0 ||
            zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) != 0)
            fail(entry.name);
    }
    // The deflating and writing happen here. A failed close leaves the archive open, so fail may
    // still discard it; after a successful one zip is gone and only target is left to free.
    if (zip_close(zip) != 0) fail("closing");
    Bytes out;
    zip_stat_t stat;
    if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
        zip_source_free(target);
        writeFailed("its bytes cannot be read back");
    }
    out.resize(static_cast<size_t>(stat.size));
    const zip_int64_t got = zip_source_read(target, out.data(), out.size());
    zip_source_close(target);
    zip_source_free(target);
    // The sign is tested before the cast, which would turn -1 into a huge size.
    if (got < 0 || static_cast<size_t>(got) != out.size()) writeFailed("its bytes cannot be read back");
    return out;
}

std::vector<ZipEntry> readZip(const Bytes& archive, const std::string& name, const ZipLimits& limits) {
    // When no count is found the archive passes on to libzip, which gives the error.
    if (const auto declared = declaredEntries(archive); declared && *declared > limits.maxEntries)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(*declared) + " entries, more than a package holds (" +
                                                    std::to_string(limits.maxEntries) + ").");
    zip_error_t error;
    zip_error_init(&error);
    // The source reads straight from archive without owning it, so archive must outlive zip.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (source == nullptr) throw RuntimeError(ErrorKind::OutOfMemory, name + ": " + libzipText(&error) + ".");
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        zip_source_free(source);
        // Text and code are both taken before the error is released.
        const std::string why = libzipText(&error);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        if (code == ZIP_ER_EXISTS)
            throw RuntimeError(ErrorKind::BadValue, name + ": an entry name is given twice; a package names each item once.");
        throw RuntimeError(ErrorKind::Unsupported, name + ": this is no zip archive, or one cut short (" + why + ").");
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // Checked again on libzip's own count, since the declared one may have been missing or
    // different.
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(count) + " entries, more than a package holds (" +
                                                    std::to_string(limits.maxEntries) + ").");
    // The directory first: every name, kind and declared size, before a byte is inflated.
    struct Planned {
        std::string name;
        uint64_t size;
    };
    std::vector<Planned> planned;
    std::set<std::string> names;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A field of stat counts only when its valid bit is set. The raw flag gives the name's
        // bytes as stored, without conversion.
        if (zip_stat_index(zip.get(), i, ZIP_FL_ENC_RAW, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
            (stat.valid & ZIP_STAT_SIZE) == 0)
            throw RuntimeError(ErrorKind::Unsupported, name + ": entry " + std::to_string(i) + " cannot be read (" +
                                                           zip_strerror(zip.get()) + ").");
        const std::string entry = stat.name;
        const std::string shown = name + ": entry \"" + entry + "\"";
        const std::string bad = badName(entry);
        if (!bad.empty()) throw RuntimeError(ErrorKind::BadValue, shown + ": " + bad + ".");
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Only entries made on Unix keep a file mode in the upper 16 bits; for others the kind is
        // not checked here.
        if (zip_file_get_external_attributes(zip.get(), i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            if (S_ISLNK(mode)) throw RuntimeError(ErrorKind::BadValue, shown + " is a link; a package holds files only.");
            // A mode without type bits says nothing about the kind and is let through.
            if ((mode & S_IFMT) != 0 && !S_ISREG(mode))
                throw RuntimeError(ErrorKind::BadValue, shown + " is no plain file; a package holds files only.");
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
            throw RuntimeError(ErrorKind::BadValue, shown + " is encrypted.");
        if (!names.insert(entry).second) throw RuntimeError(ErrorKind::BadValue, shown + " is given twice.");
        // Without a maxEntryBytes function the limit is 0, so any entry is refused.
        const uint64_t limit = limits.maxEntryBytes ? limits.maxEntryBytes(entry) : 0;
        if (limit == 0) throw RuntimeError(ErrorKind::BadValue, shown + " is no entry of a mod package.");
        if (stat.size > limit)
            throw RuntimeError(ErrorKind::BadValue, shown + " inflates to " + std::to_string(stat.size) +
                                                        " bytes; an entry of its kind holds at most " + std::to_string(limit) + ".");
        // Added up entry by entry, so the loop stops at the first one that passes the total.
        total += stat.size;
        if (total > limits.maxTotalBytes)
            throw RuntimeError(ErrorKind::BadValue, name + ": its entries inflate to more than " +
                                                        std::to_string(limits.maxTotalBytes) + " bytes in all.");
        planned.push_back({entry, stat.size});
    }
    std::vector<ZipEntry> entries;
    // The first loop planned one entry per index or threw, so planned[i] is the archive's entry i.
    for (zip_uint64_t i = 0; i < planned.size(); ++i) {
        const std::string shown = name + ": entry \"" + planned[i].name + "\"";
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip.get(), i, 0));
        if (!file) throw RuntimeError(ErrorKind::Unsupported, shown + " cannot be opened (" + zip_strerror(zip.get()) + ").");
        ZipEntry entry{planned[i].name, Bytes(static_cast<size_t>(planned[i].size) + 1)};
        // One byte more than declared: an entry whose bytes go on past its size is found, not read on.
        size_t got = 0;
        // zip_fread may give fewer bytes than asked, so it is repeated until the buffer is full or
        // the data ends. With 10 bytes declared the buffer holds 11: a sound entry stops at 10
        // with a read of 0, which is also where libzip compares the checksum; 11 means too many, 9
        // too few.
        while (got < entry.data.size()) {
            const zip_int64_t n = zip_fread(file.get(), entry.data.data() + got, entry.data.size() - got);
            if (n < 0)
                throw RuntimeError(ErrorKind::CutShort, shown + " does not inflate whole (" + zip_file_strerror(file.get()) + ").");
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        if (got != planned[i].size)
            throw RuntimeError(ErrorKind::CutShort, shown + " inflates to " + std::string(got > planned[i].size ? "more" : "fewer") +
                                                        " bytes than the " + std::to_string(planned[i].size) + " it declares.");
        // Drops the spare byte.
        entry.data.resize(got);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace gf
