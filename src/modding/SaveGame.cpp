// Saving the game as it stands into a new game folder, staged and moved into place when whole.
#include "modding/SaveGame.h"

#include "base/FileSource.h"
#include "base/InputFile.h"
#include "base/RuntimeError.h"
#include "modding/ContentHash.h"
#include "modding/GameFolderFiles.h"
#include "modding/ModRun.h"

namespace gf {

namespace {

// Lists the game folder's files once, then gives them out by index, each from the contents the
// folder holds in its place or else piecewise from disk. saveGameFolder refuses the open folder,
// stages the new one and has writeIntoTarget run the list. The list keeps a reference to the
// folder, which must outlive it.
class SaveList final : public ExportList {
public:
    explicit SaveList(const GameFolder& folder) : folder_(folder), files_(gameFolderFiles(folder)) {}

    size_t size() const override { return files_.size(); }
    std::string name(size_t i) const override { return files_[i].name; }
    void produce(size_t i, ByteSink& sink) const override {
        if (const Bytes* contents = folder_.contentsOf(files_[i].name)) return sink.write(*contents);
        const std::string& path = files_[i].path;
        (void)copyPiecewise(FileSource(path, openInputFile(path)), sink);
    }

private:
    const GameFolder& folder_;
    std::vector<GameFolderFile> files_;
};

}  // namespace

ExportAllResult saveGameFolder(const GameFolder& folder, const std::string& out, const SaveGameOptions& options) {
    if (sameFolder(out, folder.path()))
        throw RuntimeError(ErrorKind::NoPermission,
                           out + ": this is the game folder that is open; save the game into a new folder.");
    // Comes after the check above because this constructor already deletes leftover staging
    // folders and makes a new one.
    StagingFolder staging(out);
    SaveList list(folder);
    return writeIntoTarget(list, staging, {options.progress, options.threads, options.cancel, folder.path()});
}

}  // namespace gf
