// Export All: the lists of files of the images (read a stretch of groups at a time from one open
// archive) and of the sound entries, handed to the export engine.
#include "export/ExportAll.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "base/RuntimeError.h"
#include "export/SoundWavExport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "picture/RgbImageFile.h"

namespace gf {

namespace {

// The pixels of the groups of one stretch of the list are held in memory together; a stretch ends
// once it passes this size (a single group is at most about 16 MB), which bounds the memory a run
// needs however large the archive is.
constexpr size_t kStretchBytes = 64u << 20;

// Songs are rendered a block at a time straight into their files, so a song costs little memory
// however long it is; so many are rendered at once at most.
constexpr unsigned kWaveThreads = 8;

// Exactly the images the group list shows, in the order of the lists.
class ImageList final : public ExportList {
public:
    ImageList(const Game& game, const Episode& episode, ImageFormat format)
        : game_(game), episode_(episode), format_(format) {
        for (int32_t g = 1; g < kGroupCount; ++g) {
            const ImageGroup& group = episode.groups[static_cast<size_t>(g)];
            if (group.offset <= 0 || group.duplicate) continue;
            const int32_t count = static_cast<int32_t>(group.images.size());
            for (int32_t k = 0; k < count; ++k)
                items_.push_back({g, k, pictureFileName(episode.number, g, k, format)});
        }
    }

    size_t size() const override { return items_.size(); }
    std::string name(size_t i) const override { return items_[i].name; }

    // The groups of the next stretch, read from the open archive one group at a time. A group that
    // cannot be read fails at its first item, after everything before it is written.
    size_t prepare(size_t begin) override {
        if (!file_) file_ = openGameFile(game_.folder, kImageFileTemplate, episode_.number);
        groups_.clear();
        groupErrors_.clear();
        size_t end = begin;
        size_t bytes = 0;
        while (end < items_.size() && (end == begin || bytes < kStretchBytes)) {
            const int32_t g = items_[end].group;
            try {
                auto pixels = std::make_unique<GroupPixels>(*file_, episode_.groups, g);
                bytes += pixels->byteCount();
                groups_[g] = std::move(pixels);
            } catch (...) {
                groupErrors_[g] = std::current_exception();
            }
            while (end < items_.size() && items_[end].group == g) ++end;
        }
        return end;
    }

    void produce(size_t i, ByteSink& sink) const override {
        const Item& item = items_[i];
        const auto error = groupErrors_.find(item.group);
        if (error != groupErrors_.end()) std::rethrow_exception(error->second);
        sink.write(imageFile(groups_.at(item.group)->image(item.image), game_.palette, format_));
    }

private:
    struct Item {
        int32_t group;
        int32_t image;
        std::string name;
    };
    const Game& game_;
    const Episode& episode_;
    const ImageFormat format_;
    std::vector<Item> items_;
    std::unique_ptr<ByteSource> file_;
    std::map<int32_t, std::unique_ptr<GroupPixels>> groups_;
    std::map<int32_t, std::exception_ptr> groupErrors_;
};

// Passes bytes on, and knows whether any came.
class BegunSink final : public ByteSink {
public:
    explicit BegunSink(ByteSink& to) : to_(to) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override {
        begun = true;
        to_.write(data, size);
    }
    bool begun = false;

private:
    ByteSink& to_;
};

// Every present entry of a recognised kind, in entry order: as stored, or voices and songs as
// wave files.
class SoundList final : public ExportList {
public:
    SoundList(const Game& game, SoundFileForm form, SongCutNotice onCut)
        : game_(game), form_(form), onCut_(std::move(onCut)) {
        bool songs = false;
        for (int32_t i = 0; i < kSoundEntryCount; ++i) {
            const SoundEntry& sound = game.sounds[static_cast<size_t>(i)];
            if (sound.offset <= 0 || sound.length <= 0) continue;
            const bool wave = form == SoundFileForm::Wave && sound.kind != SoundKind::InstrumentBank;
            std::string name = wave ? wavFileName(i, sound.kind) : soundFileName(i, sound.kind);
            if (name.empty()) continue;
            // Every instrument bank is Gloamfell.ibk: the one of the highest entry number is the
            // file, so an earlier one of the same name is no item of its own.
            items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const Item& item) { return item.name == name; }),
                         items_.end());
            items_.push_back({i, wave, std::move(name)});
            songs = songs || (wave && sound.kind == SoundKind::Midi);
        }
        cut_.assign(items_.size(), 0);
        // Read once for every song; an error in it is each song's, which is left out with it.
        if (songs) {
            try {
                bank_ = readSongBank(game);
            } catch (...) {
                bankError_ = std::current_exception();
            }
        }
    }

    size_t size() const override { return items_.size(); }
    std::string name(size_t i) const override { return items_[i].name; }
    // A run that stops at a bad entry leaves no file of a later one.
    bool namesInListOrder() const override { return form_ == SoundFileForm::Wave; }

    void produce(size_t i, ByteSink& sink) const override {
        const Item& item = items_[i];
        if (!item.wave) {
            sink.write(readSoundEntry(game_, item.entry));
            return;
        }
        // An entry that cannot be rendered is left out and the others are written: the wave files
        // are our own rendering, and one bad voice or song need not cost the rest. An error once
        // bytes are written (a full disk) stops the run.
        BegunSink begun(sink);
        try {
            const bool song = game_.sounds[static_cast<size_t>(item.entry)].kind == SoundKind::Midi;
            if (song && bankError_) std::rethrow_exception(bankError_);
            // Each item is made by one worker and read only once it is named.
            cut_[i] = writeSoundWavWith(game_, item.entry, song ? *bank_ : InstrumentBank{}, begun).cut ? 1 : 0;
        } catch (const RuntimeError& e) {
            if (begun.begun) throw;
            const std::string name = soundEntryName(game_, item.entry);
            // Its description names the entry first; a song's bank error names the bank.
            if (e.description().rfind(name + ":", 0) == 0) throw ExportItemLeftOut{name, e};
            throw ExportItemLeftOut{name, RuntimeError(e.kind(), name + ": " + e.description(), e.source())};
        }
    }

    void written(size_t i) override {
        if (cut_[i] != 0 && onCut_) onCut_(items_[i].entry);
    }

private:
    struct Item {
        int32_t entry;
        bool wave;
        std::string name;
    };
    const Game& game_;
    const SoundFileForm form_;
    const SongCutNotice onCut_;
    std::vector<Item> items_;
    std::optional<InstrumentBank> bank_;
    std::exception_ptr bankError_;
    mutable std::vector<char> cut_;  // per item: its song was written cut at its length limit
};

// Every listed map drawn as the viewer shows it.
class MapList final : public ExportList {
public:
    MapList(const Game& game, const Episode& episode, const TileSource& tiles, const MapView& view,
            ImageFormat format)
        : game_(game), episode_(episode), tiles_(tiles), view_(view), format_(format) {}

    size_t size() const override { return episode_.maps.size(); }
    std::string name(size_t i) const override {
        return mapFileName(episode_.number, static_cast<int32_t>(i), format_);
    }
    void produce(size_t i, ByteSink& sink) const override {
        const MapCellTable cells = readEpisodeMap(game_.folder, episode_, static_cast<int>(i));
        sink.write(rgbImageFile(renderMapView(cells, tiles_, view_), name(i)));
    }

private:
    const Game& game_;
    const Episode& episode_;
    const TileSource& tiles_;
    const MapView view_;
    const ImageFormat format_;
};

ExportRunOptions runOptions(const Game& game, const ExportAllOptions& options) {
    return {options.progress, options.threads, options.cancel, game.folder.path()};
}

}  // namespace

std::string exportAllStatusText(const ExportAllResult& result, const std::string& folder) {
    const std::string files = std::to_string(result.total) + (result.total == 1 ? " file" : " files");
    if (result.cancelled)
        return "Export All cancelled: " + std::to_string(result.written) + " of " + files + " written to " + folder;
    std::string text = (result.written == 1 ? std::string("1 file") : std::to_string(result.written) + " files") +
                       " written to " + folder;
    if (!result.leftOut.empty()) text += "; " + leftOutText(result);
    return text;
}

std::string leftOutText(const ExportAllResult& result) {
    const size_t count = result.leftOut.size();
    std::string text = std::to_string(count) + (count == 1 ? " entry could not be rendered and was not written: "
                                                           : " entries could not be rendered and were not written: ");
    for (size_t k = 0; k < count; ++k) text += (k == 0 ? "" : ", ") + result.leftOut[k].name;
    return text + ".";
}

ExportAllResult exportAllImages(const Game& game, const Episode& episode, const std::string& folder,
                                const ExportAllOptions& options) {
    ImageList list(game, episode, options.format);
    return runExport(list, folder, runOptions(game, options));
}

ExportAllResult exportAllSounds(const Game& game, const std::string& folder, const ExportAllOptions& options) {
    SoundList list(game, options.sounds, options.onSongCut);
    ExportRunOptions run = runOptions(game, options);
    if (options.sounds == SoundFileForm::Wave) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        run.threads = std::min(run.threads != 0 ? run.threads : cores, kWaveThreads);
    }
    return runExport(list, folder, run);
}

ExportAllResult exportAllMaps(const Game& game, const Episode& episode, const TileSource& tiles, const MapView& view,
                              const std::string& folder, const ExportAllOptions& options) {
    MapList list(game, episode, tiles, view, options.format);
    return runExport(list, folder, runOptions(game, options));
}

}  // namespace gf
