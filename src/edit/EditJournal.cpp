// Writing the journal's records with a check each and flushing them; reading them back up to the
// first that is not whole.
#include "edit/EditJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <limits>
#include <optional>

#include "base/ByteReader.h"
#include "base/FileBytes.h"
#include "base/FileSystem.h"
#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

namespace fs = std::filesystem;

// Keeps the edits of one game folder in a file of checked records: the magic, a header with the
// folder and the state of its game files, then one record per step. append has stepPayload write
// what differs from last_, and readJournal replays those steps through applyStep, so the two must
// agree on the layout byte for byte. findRestorable reads a journal and compares its file list
// with the folder as it is now. It has to run before open for the same folder, because open
// empties the file.
constexpr char kMagic[8] = {'G', 'F', 'E', 'D', 'I', 'T', 'S', '1'};
constexpr size_t kFrame = 8;  // length and check
// A journal is read whole; one larger than this is no journal this program wrote for a session.
constexpr uint64_t kMaxJournalBytes = uint64_t{1} << 30;

// These numbers stand in the journals on disk, so a value keeps its meaning once used, and a new
// kind of item needs a new number.
enum Tag : uint8_t {
    kMapWhole = 1,
    kMapCells = 2,
    kMapGone = 3,
    kMapCount = 4,
    kMapCountGone = 5,
    kGroup = 6,
    kGroupGone = 7,
    kSound = 8,
    kSoundGone = 9,
};

// The common reflected CRC-32, taken a byte at a time through a table that is built on the first
// call. Empty input gives 0, since the starting value and the final inversion cancel out.
uint32_t crc32(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends little-endian values to a payload.
struct Writer {
    Bytes out;
    void u8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
    // Low byte first: 0x1234 goes out as 34 12. Bits above the sixteenth are cut off by u8.
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // The low half goes first; readJournal puts sizes and times together again in that order.
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void text(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    void bytes(const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
};

// Makes the path absolute and resolves its dots, so that "/games/x/../y" and "/games/y" give one
// key. This works on the text alone and does not follow symbolic links. The key is both hashed
// into the journal's name and stored in its header, so changing how it is made orphans existing
// journals.
std::string folderKey(const GameFolder& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(toFsPath(folder.path()), ec);
    return (ec ? toFsPath(folder.path()) : absolute).lexically_normal().u8string();
}

template <typename Item>
bool sameItem(const std::shared_ptr<const Item>& a, const std::shared_ptr<const Item>& b) {
    return a == b || (a && b && *a == *b);
}

template <typename Key, typename Value>
std::vector<Key> keysOf(const std::map<Key, Value>& a, const std::map<Key, Value>& b) {
    std::vector<Key> keys;
    for (const auto& item : a) keys.push_back(item.first);
    for (const auto& item : b) keys.push_back(item.first);
    // Sorting has to come first, because unique only drops equal neighbours; it also makes the
    // order of the items in a step depend on their keys alone.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

template <typename Key, typename Value>
Value valueAt(const std::map<Key, Value>& items, const Key& key) {
    const auto it = items.find(key);
    return it == items.end() ? Value{} : it->second;
}

// The items of after that differ from before, as the payload of one step; empty for none.
Bytes stepPayload(const GameEdits& before, const GameEdits& after) {
    // The items are collected here first, since their number, which leads the payload, is known
    // only at the end.
    Writer w;
    uint32_t items = 0;
    for (const EpisodeItem& key : keysOf(before.maps, after.maps)) {
        const auto b = valueAt(before.maps, key), a = valueAt(after.maps, key);
        if (sameItem(b, a)) continue;
        ++items;
        // No pointer in after means that the edit was taken back; the item then carries just its
        // key.
        if (!a) {
            w.u8(kMapGone);
            w.u32(static_cast<uint32_t>(key.first));
            w.u32(static_cast<uint32_t>(key.second));
            continue;
        }
        std::vector<uint16_t> changed;
        if (b)
            for (size_t i = 0; i < a->size(); ++i)
                if ((*a)[i] != (*b)[i]) changed.push_back(static_cast<uint16_t>(i));
        // A changed cell costs four bytes, its index and its value, so the short form is used only
        // while those pairs take less than a whole map record. It also needs an earlier table to
        // build on, which the reader has only if the map was already edited in the step before.
        const bool cells = b && changed.size() * 4 < static_cast<size_t>(kMapRecordSize);
        w.u8(cells ? kMapCells : kMapWhole);
        w.u32(static_cast<uint32_t>(key.first));
        w.u32(static_cast<uint32_t>(key.second));
        if (cells) {
            w.u32(static_cast<uint32_t>(changed.size()));
            for (const uint16_t i : changed) {
                w.u16(i);
                w.u16((*a)[i]);
            }
        } else {
            for (const uint16_t cell : *a) w.u16(cell);
        }
    }
    for (const int32_t episode : keysOf(before.mapCounts, after.mapCounts)) {
        const auto b = before.mapCounts.find(episode), a = after.mapCounts.find(episode);
        const bool hadB = b != before.mapCounts.end(), hasA = a != after.mapCounts.end();
        // Skipped when both sides have a count and it is the same; the union of keys rules out
        // that both lack one.
        if (hadB == hasA && (!hasA || a->second == b->second)) continue;
        ++items;
        w.u8(hasA ? kMapCount : kMapCountGone);
        w.u32(static_cast<uint32_t>(episode));
        if (hasA) w.u32(static_cast<uint32_t>(a->second));
    }
    for (const EpisodeItem& key : keysOf(before.groups, after.groups)) {
        const auto b = valueAt(before.groups, key), a = valueAt(after.groups, key);
        if (sameItem(b, a)) continue;
        ++items;
        w.u8(a ? kGroup : kGroupGone);
        w.u32(static_cast<uint32_t>(key.first));
        w.u32(static_cast<uint32_t>(key.second));
        if (!a) continue;
        // The codes have a fixed length, so none is written; the reader takes kCodeBytes.
        w.out.insert(w.out.end(), a->codes.begin(), a->codes.end());
        w.u16(static_cast<uint32_t>(a->images.size()));
        for (const ImageRecordContent& image : a->images) {
            // One byte each for width and height, so both have to lie in 1 to 255. The pixels
            // follow without a length of their own: the reader takes width times height bytes.
            w.u8(static_cast<uint32_t>(image.image.width));
            w.u8(static_cast<uint32_t>(image.image.height));
            w.u32(static_cast<uint32_t>(image.extra1));
            w.u32(static_cast<uint32_t>(image.extra2));
            w.bytes(image.image.pixels);
        }
    }
    for (const int32_t entry : keysOf(before.sounds, after.sounds)) {
        const auto b = valueAt(before.sounds, entry), a = valueAt(after.sounds, entry);
        if (sameItem(b, a)) continue;
        ++items;
        w.u8(a ? kSound : kSoundGone);
        w.u32(static_cast<uint32_t>(entry));
        if (!a) continue;
        // An entry edited to no bytes is written as kSound with length 0, which is different from
        // kSoundGone, where the edit itself is dropped.
        w.u32(static_cast<uint32_t>(a->size()));
        w.bytes(*a);
    }
    // An empty payload tells append that there is nothing to write; a real step has at least the
    // four bytes of its count.
    if (items == 0) return {};
    Bytes payload;
    Writer count;
    count.u32(items);
    payload = std::move(count.out);
    payload.insert(payload.end(), w.out.begin(), w.out.end());
    return payload;
}

// Describes the game files as they are when the journal is opened. The steps after it make sense
// only on top of those files, which is why findRestorable compares this list later.
Bytes headerPayload(const GameFolder& folder) {
    Writer w;
    w.text(folderKey(folder));
    const std::vector<JournaledFile> files = journaledFiles(folder);
    w.u32(static_cast<uint32_t>(files.size()));
    for (const JournaledFile& f : files) {
        w.text(f.name);
        w.u64(f.size);
        w.u64(static_cast<uint64_t>(f.modified));
    }
    return std::move(w.out);
}

// A bad value of a record: the record and all after it are dropped.
struct BadRecord {};

// Values from 0x80000000 up turn negative in the cast and fall below low, which is 0 or 1 for the
// callers here, so one signed comparison covers them too.
int32_t inRange(uint32_t value, int32_t low, int32_t high) {
    const auto v = static_cast<int32_t>(value);
    if (v < low || v > high) throw BadRecord{};
    return v;
}

std::string readText(ByteReader& r, size_t limit) {
    const uint32_t size = r.u32le("a name");
    // The length comes from the file, so it is held against the limit before any bytes are taken
    // for it.
    if (size > limit) throw RuntimeError(ErrorKind::BadValue, r.name() + ": a name of " + std::to_string(size) + " bytes.");
    const uint8_t* p = r.take(size, "a name");
    return std::string(reinterpret_cast<const char*>(p), size);
}

// Applies the items of one step's payload to edits.
void applyStep(ByteReader& r, GameEdits& edits) {
    // Items change edits one after another, and a bad one throws with the earlier ones already
    // applied; the caller therefore passes a copy it can throw away.
    const uint32_t items = r.u32le("a step");
    for (uint32_t n = 0; n < items; ++n) {
        const uint8_t tag = r.u8("an item");
        switch (tag) {
            case kMapWhole:
            case kMapCells:
            case kMapGone: {
                // A braced list is evaluated from left to right, so the episode is read before the
                // map, as they were written. Ordinary function arguments would not promise that
                // order.
                const EpisodeItem key{inRange(r.u32le("a map"), 1, 3), inRange(r.u32le("a map"), 0, kMaxMapCount - 1)};
                if (tag == kMapGone) {
                    edits.maps.erase(key);
                    break;
                }
                MapCellTable cells{};
                if (tag == kMapCells) {
                    const auto it = edits.maps.find(key);
                    // Changed cells say nothing about the others, so without an earlier table for
                    // this map the step cannot be carried out.
                    if (it == edits.maps.end()) throw BadRecord{};
                    cells = *it->second;
                    const uint32_t count = r.u32le("a map's cells");
                    if (count > static_cast<uint32_t>(kMapCellCount)) throw BadRecord{};
                    for (uint32_t i = 0; i < count; ++i) {
                        const uint16_t cell = r.u16le("a map's cells");
                        // The index is checked before it is used, as it comes straight from the
                        // file.
                        if (cell >= kMapCellCount) throw BadRecord{};
                        cells[cell] = r.u16le("a map's cells");
                    }
                } else {
                    for (uint16_t& cell : cells) cell = r.u16le("a map's cells");
                }
                edits.maps[key] = std::make_shared<const MapCellTable>(cells);
                break;
            }
            case kMapCount:
            case kMapCountGone: {
                const int32_t episode = inRange(r.u32le("a map count"), 1, 3);
                // A count runs from 1 to kMaxMapCount while map numbers run from 0 to kMaxMapCount
                // - 1, hence the different bounds from the map items above.
                if (tag == kMapCount) edits.mapCounts[episode] = inRange(r.u32le("a map count"), 1, kMaxMapCount);
                else edits.mapCounts.erase(episode);
                break;
            }
            case kGroup:
            case kGroupGone: {
                // Group numbers start at 1 here; a record naming group 0 is refused.
                const EpisodeItem key{inRange(r.u32le("a group"), 1, 3), inRange(r.u32le("a group"), 1, kGroupCount - 1)};
                if (tag == kGroupGone) {
                    edits.groups.erase(key);
                    break;
                }
                auto content = std::make_shared<GroupContent>();
                const uint8_t* codes = r.take(kCodeBytes, "a group's codes");
                std::copy(codes, codes + kCodeBytes, content->codes.begin());
                const uint16_t images = r.u16le("a group's images");
                if (images > 255) throw BadRecord{};
                for (uint16_t k = 0; k < images; ++k) {
                    ImageRecordContent image;
                    image.image.width = r.u8("an image");
                    image.image.height = r.u8("an image");
                    if (image.image.width == 0 || image.image.height == 0) throw BadRecord{};
                    image.extra1 = static_cast<int32_t>(r.u32le("an image"));
                    image.extra2 = static_cast<int32_t>(r.u32le("an image"));
                    // Both sides come from single bytes, so the product is at most 255 * 255 =
                    // 65025 and cannot overflow.
                    const size_t count = static_cast<size_t>(image.image.width) * static_cast<size_t>(image.image.height);
                    const uint8_t* pixels = r.take(count, "an image's pixels");
                    image.image.pixels.assign(pixels, pixels + count);
                    content->images.push_back(std::move(image));
                }
                edits.groups[key] = std::move(content);
                break;
            }
            case kSound:
            case kSoundGone: {
                const int32_t entry = inRange(r.u32le("a sound"), 0, kSoundEntryCount - 1);
                if (tag == kSoundGone) {
                    edits.sounds.erase(entry);
                    break;
                }
                const uint32_t size = r.u32le("a sound");
                // Checked before the bytes are taken and copied, so a wild length ends the step
                // instead of asking for the memory.
                if (size > kMaxSoundEntryLength) throw BadRecord{};
                const uint8_t* data = r.take(size, "a sound's bytes");
                edits.sounds[entry] = std::make_shared<const Bytes>(data, data + size);
                break;
            }
            // Items carry no length of their own, so an unknown one cannot be skipped to reach the
            // next.
            default: throw BadRecord{};
        }
    }
    // Bytes left over mean that the count and the items do not belong together, so the whole step
    // is refused.
    if (!r.atEnd()) throw BadRecord{};
}

// The payload of the record at offset, or nothing when it is not whole or fails its check.
std::optional<ByteReader> recordAt(const Bytes& bytes, size_t offset, const std::string& name) {
    // offset must not lie beyond the end, or this unsigned subtraction wraps round; readJournal
    // checks the size before each call.
    if (bytes.size() - offset < kFrame) return std::nullopt;
    const uint32_t length = readLe32(&bytes[offset]);
    const uint32_t check = readLe32(&bytes[offset + 4]);
    // The length is compared with what is left after the frame before the payload is touched. In
    // 100 bytes with the record at 80, 12 are left, so a length of 13 is refused.
    if (length > bytes.size() - offset - kFrame) return std::nullopt;
    const uint8_t* payload = bytes.data() + offset + kFrame;
    if (crc32(payload, length) != check) return std::nullopt;
    return ByteReader(payload, length, name, offset + kFrame);
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped. The final
// fsync makes a normal return mean that the system was asked to bring the bytes to the disk and
// reported no error.
void writeAll(int fd, const Bytes& bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written; the same bytes are offered again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since a call that makes no progress would keep the loop
        // running forever.
        if (n <= 0)
            throw RuntimeError(errorKindOfErrno(errno), path + ": the journal of the edits cannot be written (" +
                                                            std::strerror(errno) + ").");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        throw RuntimeError(errorKindOfErrno(errno), path + ": the journal of the edits cannot be written (" +
                                                        std::strerror(errno) + ").");
}

// Puts the length and the check before the payload, the form recordAt expects. The length leaves
// out the frame: a payload of 20 bytes makes a record of 28.
Bytes framed(const Bytes& payload) {
    Bytes out(kFrame);
    writeLe32(&out[0], static_cast<uint32_t>(payload.size()));
    writeLe32(&out[4], crc32(payload.data(), payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Why the files of the folder differ from the journal's, "" when they do not.
std::string changedFileText(const std::vector<JournaledFile>& then, const std::vector<JournaledFile>& now) {
    // Files are matched by name, so the order of the lists does not matter, and the first
    // difference found is the one reported. Size is looked at before time because it gives the
    // more telling message.
    for (const JournaledFile& t : then) {
        const auto n = std::find_if(now.begin(), now.end(), [&](const JournaledFile& f) { return f.name == t.name; });
        if (n == now.end()) return t.name + " is no longer in the game folder.";
        if (n->size != t.size)
            return t.name + " has changed since the edits were made (" + std::to_string(t.size) + " bytes then, " +
                   std::to_string(n->size) + " now).";
        if (n->modified != t.modified) return t.name + " has changed since the edits were made (it was written since).";
    }
    // The first loop walks only the journal's files and cannot notice a new one, so the search is
    // repeated the other way round.
    for (const JournaledFile& n : now)
        if (std::none_of(then.begin(), then.end(), [&](const JournaledFile& f) { return f.name == n.name; }))
            return n.name + " has come into the game folder since the edits were made.";
    return {};
}

}  // namespace

bool operator==(const JournaledFile& a, const JournaledFile& b) {
    return a.name == b.name && a.size == b.size && a.modified == b.modified;
}

std::vector<JournaledFile> journaledFiles(const GameFolder& folder) {
    std::vector<JournaledFile> files;
    const GameFolder onDisk = folder.asOnDisk();
    for (const std::string& name : gameFileNames()) {
        const std::string path = gamePath(onDisk, name);
        std::error_code ec;
        const fs::path p = toFsPath(path);
        // A file that is missing or cannot be examined is left out rather than raised as an error;
        // against an older list it then shows up as no longer in the folder.
        if (!fs::is_regular_file(p, ec)) continue;
        const uintmax_t size = fs::file_size(p, ec);
        if (ec) continue;
        const auto time = fs::last_write_time(p, ec);
        if (ec) continue;
        // The time is counted from the epoch of the file system's clock, which C++17 leaves open,
        // so it serves for comparing with another such value and not as a date.
        files.push_back({p.filename().u8string(), size,
                         static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count())});
    }
    return files;
}

// A bad magic or header throws, since nothing after it could be interpreted. A bad step only ends
// the reading, and the edits up to that point are returned.
JournalContents readJournal(const Bytes& bytes, const std::string& name) {
    if (bytes.size() < sizeof kMagic || !std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin()))
        throw RuntimeError(ErrorKind::Unsupported, name + ": not a journal of edits.");
    std::optional<ByteReader> header = recordAt(bytes, sizeof kMagic, name);
    if (!header) throw RuntimeError(ErrorKind::CutShort, name + ": the journal's first record is not whole.");
    JournalContents contents;
    contents.gameFolder = readText(*header, 1 << 16);
    const uint32_t files = header->u32le("the game files");
    if (files > gameFileNames().size())
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(files) + " game files, more than a game has.");
    for (uint32_t i = 0; i < files; ++i) {
        JournaledFile file;
        file.name = readText(*header, 255);
        // The low half is read in a statement of its own because the operands of | have no fixed
        // order of evaluation; with both reads in one expression the halves could be swapped. A
        // size of 0x100000002 is stored as 2 and then 1.
        const uint32_t low = header->u32le("a game file");
        file.size = low | uint64_t{header->u32le("a game file")} << 32;
        const uint32_t lowTime = header->u32le("a game file");
        file.modified = static_cast<int64_t>(lowTime | uint64_t{header->u32le("a game file")} << 32);
        contents.files.push_back(std::move(file));
    }
    // Magic, frame and payload: with a header payload of 100 bytes the first step starts at 8 + 8
    // + 100 = 116.
    size_t offset = sizeof kMagic + kFrame + header->size();
    while (offset < bytes.size()) {
        std::optional<ByteReader> record = recordAt(bytes, offset, name);
        if (!record) break;
        // The step is applied to a copy, so one that fails halfway leaves contents.edits at the
        // last good step. The maps are copied, while the items behind their pointers stay shared.
        GameEdits next = contents.edits;
        try {
            applyStep(*record, next);
        } catch (const BadRecord&) {
            // Steps are differences from the one before, so those after a bad one are not tried.
            break;
        } catch (const RuntimeError&) {
            break;
        }
        contents.edits = std::move(next);
        ++contents.steps;
        offset += kFrame + record->size();
    }
    // offset stands at the end of the last good step, so this is 0 when the journal was read to
    // its end.
    contents.droppedBytes = bytes.size() - offset;
    return contents;
}

std::string journalPath(const std::string& stateFolder, const GameFolder& folder) {
    // FNV-1a of the folder's path: one journal per folder, a name of fixed length.
    uint64_t hash = 0xCBF29CE484222325ull;
    // char may be signed; without the cast a byte above 127 would be extended with ones and change
    // the upper bits of the hash.
    for (const char c : folderKey(folder)) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    char name[40];
    std::snprintf(name, sizeof name, "journal-%016llx.gfj", static_cast<unsigned long long>(hash));
    return joinPath(stateFolder, name);
}

// Turns a journal's errors into a verdict with a reason instead of passing them on. Without a
// journal, or with one whose edits are empty, the verdict stays as JournalRestore starts out.
JournalRestore findRestorable(const std::string& stateFolder, const GameFolder& folder) {
    JournalRestore restore;
    restore.path = journalPath(stateFolder, folder);
    std::error_code ec;
    if (stateFolder.empty() || !fs::exists(toFsPath(restore.path), ec)) return restore;
    try {
        const JournalContents contents =
            readJournal(readFileBytes(restore.path, {kMaxJournalBytes, "a journal of edits"}), restore.path);
        // The file name holds only a hash, which two folders can share, so the stored path decides
        // whose journal it is.
        if (contents.gameFolder != folderKey(folder)) {
            restore.verdict = JournalRestore::Verdict::Unreadable;
            restore.reason = restore.path + ": the journal of another game folder, " + contents.gameFolder + ".";
            return restore;
        }
        restore.edits = contents.edits;
        restore.steps = contents.steps;
        if (contents.edits.empty()) return restore;
        // With changed files the edits stay in the result beside the reason, so the caller can
        // still see what was recorded.
        restore.reason = changedFileText(contents.files, journaledFiles(folder));
        restore.verdict = restore.reason.empty() ? JournalRestore::Verdict::Restorable : JournalRestore::Verdict::FolderChanged;
    } catch (const RuntimeError& error) {
        restore.verdict = JournalRestore::Verdict::Unreadable;
        restore.edits = {};
        restore.reason = error.description();
    }
    return restore;
}

// Starts the journal anew and drops whatever the file held. Edits to be carried on from an earlier
// journal must be read beforehand and passed as start.
EditJournal EditJournal::open(const std::string& stateFolder, const GameFolder& folder, const GameEdits& start) {
    if (stateFolder.empty())
        throw RuntimeError(ErrorKind::FolderNotFound, "there is no state folder to keep the journal of the edits in.");
    std::error_code ec;
    if (!fs::is_directory(toFsPath(stateFolder), ec)) {
        fs::create_directories(toFsPath(stateFolder), ec);
        if (ec)
            throw RuntimeError(errorKindOfErrno(ec.value()), stateFolder + ": the folder cannot be made (" + ec.message() + ").");
        // Only a folder made here is restricted to its owner; one that existed keeps its
        // permissions. Failure is ignored.
        fs::permissions(toFsPath(stateFolder), fs::perms::owner_all, ec);
    }
    const std::string path = journalPath(stateFolder, folder);
    // The mode 0600 counts only when the file is created; an existing one is emptied and keeps its
    // mode.
    const int fd = ::open(toFsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw RuntimeError(errorKindOfErrno(errno), path + ": the journal of the edits cannot be written (" +
                                                        std::strerror(errno) + ").");
    // The object takes the descriptor before the first write, so its destructor closes it if
    // writeAll throws.
    EditJournal journal(path, fd);
    Bytes head(kMagic, kMagic + sizeof kMagic);
    const Bytes record = framed(headerPayload(folder));
    head.insert(head.end(), record.begin(), record.end());
    writeAll(fd, head, path);
    journal.bytes_ = head.size();
    // The new name is on the disk too, so a crash finds the journal.
    const int dir = ::open(toFsPath(stateFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    // last_ is still empty here, so start goes out in full as the first step; empty edits add no
    // record.
    if (!start.empty()) journal.append(start);
    return journal;
}

EditJournal::EditJournal(EditJournal&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), last_(std::move(other.last_)), bytes_(other.bytes_) {
    // The descriptor has one owner; with -1 the moved-from object closes nothing and its append
    // throws.
    other.fd_ = -1;
}

EditJournal& EditJournal::operator=(EditJournal&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed before it is overwritten, or it would stay open
        // with no owner.
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        last_ = std::move(other.last_);
        bytes_ = other.bytes_;
        other.fd_ = -1;
    }
    return *this;
}

EditJournal::~EditJournal() {
    if (fd_ >= 0) ::close(fd_);
}

// last_ moves on only after write has returned. If write throws, last_ still holds the edits of
// the last written step, and the next difference is taken from there.
void EditJournal::append(const GameEdits& edits) {
    if (fd_ < 0) throw RuntimeError(ErrorKind::Internal, path_ + ": the journal was discarded.");
    const Bytes payload = stepPayload(last_, edits);
    if (!payload.empty()) write(payload);
    last_ = edits;
}

void EditJournal::write(const Bytes& payload) {
    const Bytes record = framed(payload);
    try {
        writeAll(fd_, record, path_);
    } catch (const RuntimeError&) {
        // A record written in part is cut off, so that the steps after it can still be read.
        (void)::ftruncate(fd_, static_cast<off_t>(bytes_));
        throw;
    }
    // Counts whole records only, as a failed write leaves before this line.
    bytes_ += record.size();
}

// Closes the file and removes it, so there is nothing to restore later, and append throws from
// then on. A second call is harmless: the descriptor is already -1 and an error of remove is
// ignored.
void EditJournal::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    fs::remove(toFsPath(path_), ec);
}

}  // namespace gf
