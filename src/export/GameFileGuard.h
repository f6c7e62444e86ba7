// The game folder's files as an export sees them: never written over, by any path to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace gf {

// Every ordinary file directly in the game folder as it is now: the game's own and whatever else
// lies there (a user's saved games, the game's program, files exported there before), since
// nothing tells them apart and the folder is only ever read. Files are told by identity (device
// and file number), so that a path of any spelling reaches the same answer: relative, through a
// symbolic link, a hard link elsewhere, or in letter case another file system ignores.
class GameFileGuard {
public:
    // gameFolder empty, or naming no folder that can be looked at: there is nothing to guard.
    explicit GameFileGuard(const std::string& gameFolder);

    // Raises error 75 when writing target would write over a file of the game folder: when it is
    // one of them by identity ("<target>: this is SND.DAT of the game folder, which an export never
    // writes over; choose another name or folder."), or a name in the game folder itself that
    // differs from one of its files only in ASCII letter case, which the game's readers would
    // take for that file ("<target>: the game folder holds SND.DAT, which the game reads under
    // this name too; ...").
    void refuse(const std::string& target) const;

    // refuse for the files named name(0) ... name(count - 1) in folder, looking at each name only
    // where the folder's listing holds it as something that can lead to a file of the game folder
    // (or the folder is the game folder): a fresh folder, or one holding an earlier export, costs
    // one listing whatever the number of names.
    void refuseAnyIn(const std::string& folder, size_t count, const std::function<std::string(size_t)>& name) const;

private:
    using Identity = std::pair<uint64_t, uint64_t>;  // device, file number
    bool guarding_ = false;
    Identity folder_{};
    std::map<Identity, std::string> files_;   // identity -> the file's name in the game folder
    std::map<std::string, std::string> lowered_;  // name in ASCII lower case -> the file's name
    bool hardLinked_ = false;  // a file of the game folder has names elsewhere too
    void refuseTwin(const std::string& target, const std::string& name) const;
    bool isGameFolder(const std::string& folder) const;
};

// GameFileGuard(gameFolder).refuse(target): the check of one export of one file.
void refuseGameFile(const std::string& target, const std::string& gameFolder);

}  // namespace gf
