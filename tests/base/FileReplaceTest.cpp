// Tests of replacing files: refused targets, kept permissions and owners, hard links, long names,
// temporary names and the clean-up of temporary files left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixtures/FolderListing.h"
#include "fixtures/OrdinaryUser.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "base/ByteSink.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::raisedAsOrdinaryUser;
using test::raisedBy;
using test::runningAsSuperuser;
using test::TempDir;

// Lists the entries of the folder in sorted order, so an expected list has to be sorted as well.
// Names starting with a dot are included, which is how the tests notice a temporary file left
// behind.
std::vector<std::string> names(const TempDir& dir) {
    const std::set<std::string> names = test::namesIn(dir.path());
    return {names.begin(), names.end()};
}

// Follows symbolic links, so the test of a link uses lstat for the link itself. The check is an
// EXPECT because gtest's ASSERT macros work only in functions returning void; after a failure the
// caller gets a zeroed struct.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A folder everybody may write in, so that only the target's own rights decide.
void openToEverybody(const TempDir& dir) { ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0); }

// The refusal must come before anything changes: each case checks the error, then that content,
// bits and folder listing are what they were.
TEST(FileReplaceTest, TargetsTheCallerMayNotWriteAreRefusedAndKeptWhole) {
    const unsigned other = test::kOrdinaryUserId;
    struct Case {
        const char* what;
        mode_t mode;
        bool ownedByCaller;  // else by a user other than the one writing
        bool asOrdinaryUser;
        const char* ending;
    };
    // POSIX looks only at the owner's bits for the owner, so mode 0466 refuses its owner although
    // everybody else may write. The superuser is not held back by mode bits at all, so the last
    // two cases show that a file without a single write bit is refused by the writer's own rule.
    const Case cases[] = {
        {"own file without write bits", 0444, true, true, ": is read-only."},
        {"own file, others may write", 0466, true, true, ": is read-only."},
        {"another user's private file", 0600, false, true, ": permission denied."},
        {"another user's file readable by all", 0644, false, true, ": permission denied."},
        {"superuser, no write bit at all", 0444, false, false, ": is read-only."},
        {"superuser, no write bit, executable", 0555, true, false, ": is read-only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving files away and acting as another user need the superuser; without it only the
        // first two cases run.
        if (!runningAsSuperuser() && (!c.ownedByCaller || !c.asOrdinaryUser)) continue;  // cannot be set up
        TempDir dir;
        openToEverybody(dir);
        const std::string path = dir.file("Picture 1-001-01.bmp");
        dir.write("Picture 1-001-01.bmp", {1, 2, 3});
        if (runningAsSuperuser()) {
            // The superuser's own files belong to it; the ordinary user's to the ordinary user.
            const unsigned owner = c.ownedByCaller == c.asOrdinaryUser ? other : 0;
            // Traced for the four combinations: the ordinary user's own file goes to other and the
            // file it does not own to user 0; when the superuser writes, its own file goes to 0
            // and the foreign one to other.
            ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        }
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

        const auto write = [&] { writeFileAtomic(path, Bytes{9, 9}); };
        const auto error = c.asOrdinaryUser ? raisedAsOrdinaryUser(write) : raisedBy(write);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(errorNumber(*error), 75);
        EXPECT_EQ(error->description(), path + c.ending);
        EXPECT_EQ(dir.read("Picture 1-001-01.bmp"), (Bytes{1, 2, 3}));
        // The mask drops the file type from st_mode and keeps the permission bits with
        // set-user-ID, set-group-ID and sticky.
        EXPECT_EQ(statOf(path).st_mode & 07777, c.mode);
        EXPECT_EQ(names(dir), std::vector<std::string>{"Picture 1-001-01.bmp"});
    }
}

TEST(FileReplaceTest, AReplacedFileKeepsItsPermissionBitsOwnerAndGroup) {
    TempDir dir;
    const std::string path = dir.file("gloamfell.ini");
    // None of these modes is 0644, which a new file gets under the common umask of 022, so bits
    // that were not carried over would show there.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0751}}) {
        SCOPED_TRACE(mode);
        dir.write("gloamfell.ini", {1});
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        // Taken after the chmod and before the write, to have the owner, group and inode of the
        // file about to be replaced.
        const struct stat before = statOf(path);
        writeFileAtomic(path, Bytes{5, 6, 7});
        EXPECT_EQ(dir.read("gloamfell.ini"), (Bytes{5, 6, 7}));
        const struct stat after = statOf(path);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole, not rewritten
    }
}

TEST(FileReplaceTest, TheSuperuserReplacingAnotherUsersFileLeavesItThatUsers) {
    if (!runningAsSuperuser()) GTEST_SKIP() << "only the superuser can give a file to another user";
    TempDir dir;
    const std::string path = dir.file("Song 003.mid");
    dir.write("Song 003.mid", {1});
    ASSERT_EQ(::chown(path.c_str(), test::kOrdinaryUserId, test::kOrdinaryUserId), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // A file newly made by the superuser belongs to the superuser, so the replacement has to be
    // handed to the old owner and group. Otherwise, with mode 0600, that user could no longer open
    // the file.
    writeFileAtomic(path, Bytes{2, 3});
    const struct stat after = statOf(path);
    EXPECT_EQ(dir.read("Song 003.mid"), (Bytes{2, 3}));
    EXPECT_EQ(after.st_uid, test::kOrdinaryUserId);
    EXPECT_EQ(after.st_gid, test::kOrdinaryUserId);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
}

TEST(FileReplaceTest, ANewFileGetsTheUsualBitsUnderTheUmask) {
    TempDir dir;
    // The umask belongs to the whole process. It is set to a known value, as 0666 without 022
    // gives 0644, and put back before the check so that later tests run under the one they started
    // with.
    const mode_t previous = ::umask(022);
    writeFileAtomic(dir.file("new.bin"), Bytes{1});
    ::umask(previous);
    EXPECT_EQ(statOf(dir.file("new.bin")).st_mode & 07777, 0644u);
}

// A target that is a symbolic link is replaced by a file of its own with the usual bits; the file
// the link points to keeps its content and its bits.
TEST(FileReplaceTest, ASymbolicLinkIsReplacedByAFileOfTheUsualBits) {
    TempDir dir;
    dir.write("elsewhere.bmp", {1, 2});
    ASSERT_EQ(::chmod(dir.file("elsewhere.bmp").c_str(), 0600), 0);
    // A relative link target is looked up from the folder of the link, so this points at the file
    // beside it.
    ASSERT_EQ(::symlink("elsewhere.bmp", dir.file("Picture 1-001-01.bmp").c_str()), 0);
    const mode_t previous = ::umask(022);
    writeFileAtomic(dir.file("Picture 1-001-01.bmp"), Bytes{7, 7});
    ::umask(previous);
    struct stat link {};
    // stat would follow a link and report a regular file even if the link were still there; lstat
    // looks at the name itself.
    ASSERT_EQ(::lstat(dir.file("Picture 1-001-01.bmp").c_str(), &link), 0);
    EXPECT_TRUE(S_ISREG(link.st_mode));
    EXPECT_EQ(link.st_mode & 07777, 0644u);
    EXPECT_EQ(dir.read("Picture 1-001-01.bmp"), (Bytes{7, 7}));
    EXPECT_EQ(dir.read("elsewhere.bmp"), (Bytes{1, 2}));
    EXPECT_EQ(statOf(dir.file("elsewhere.bmp")).st_mode & 07777, 0600u);
}

// In a folder with the sticky bit, another user's file is not the caller's to replace even when
// its bits let everybody write it: the same words as for any file of another user.
TEST(FileReplaceTest, AnotherUsersFileInAStickyFolderIsPermissionDenied) {
    if (!runningAsSuperuser()) GTEST_SKIP() << "only the superuser can set up another user's file";
    TempDir dir;
    // With the sticky bit only the owner of a file, the owner of the folder or the superuser may
    // rename over or delete it. The folder was made by the superuser, so the ordinary user is none
    // of these.
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    const std::string path = dir.file("Sound 005.voc");
    dir.write("Sound 005.voc", {1, 2, 3});
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    // Everybody may write the file, so looking at its mode bits alone would find no reason to
    // refuse.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const auto error = raisedAsOrdinaryUser([&] { writeFileAtomic(path, Bytes{9}); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 75);
    EXPECT_EQ(error->description(), path + ": permission denied.");
    EXPECT_EQ(dir.read("Sound 005.voc"), (Bytes{1, 2, 3}));
    EXPECT_EQ(names(dir), std::vector<std::string>{"Sound 005.voc"});
}

TEST(FileReplaceTest, AFileWithSeveralHardLinksIsRefusedAndAllItsNamesKeepTheirContent) {
    TempDir dir;
    const std::string path = dir.file("a.bmp");
    dir.write("a.bmp", {1, 2});
    // Both names now stand for one inode. Putting a new file under a.bmp would part the two and
    // leave b.bmp with the old content, so the write is refused.
    ASSERT_EQ(::link(path.c_str(), dir.file("b.bmp").c_str()), 0);
    const auto error = raisedBy([&] { writeFileAtomic(path, Bytes{7}); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 75);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix; the
    // rest of the message is left open.
    EXPECT_EQ(error->description().rfind(path + ": has 2 hard links", 0), 0u) << error->description();
    EXPECT_EQ(dir.read("a.bmp"), (Bytes{1, 2}));
    EXPECT_EQ(dir.read("b.bmp"), (Bytes{1, 2}));
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_EQ(names(dir), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST(FileReplaceTest, NamesUpToTheFileSystemsLimitAreWrittenAndReplaced) {
    TempDir dir;
    // 255 bytes is the usual limit for one name on Linux file systems. A temporary name formed by
    // adding to the target's name would not fit there, while the fixed form tested below has 11
    // characters whatever the target.
    for (const size_t length : {size_t{5}, size_t{233}, size_t{234}, size_t{250}, size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".bmp";
        writeFileAtomic(dir.file(name), Bytes{1});
        // The first write creates the name and the second replaces it, so both ways are tried at
        // each length.
        writeFileAtomic(dir.file(name), Bytes{2});
        EXPECT_EQ(dir.read(name), Bytes{2});
        // Removed on each turn, so that whatever is still in the folder at the end was left by a
        // write.
        fs::remove(toFsPath(dir.file(name)));
    }
    EXPECT_TRUE(names(dir).empty());
}

TEST(FileReplaceTest, TemporaryNamesAreShortAndOfOneExactForm) {
    struct Case {
        const char* name;
        bool temporary;
    };
    // The form is ".gf" and exactly eight digits or lower-case letters. The refused names each
    // miss it in one respect: seven or nine characters, capitals, a dot among the eight, no
    // leading dot, or another prefix.
    const Case cases[] = {
        {".gf0123abcz", true},   {".gfzzzzzzzz", true},  {".gf0123abc", false}, {".gf0123abcde", false},
        {".gf0123ABCD", false},  {".gf0123ab.d", false}, {"gf0123abcde", false}, {".GF0123abcd", false},
        {".hf0123abcd", false},  {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isTemporaryFileName(c.name), c.temporary) << c.name;
    EXPECT_EQ(std::string(kTemporaryNamePrefix).size() + 8, kTemporaryNameLength);
}

TEST(FileReplaceTest, LeftoverTemporaryFilesAreRemovedButNothingElse) {
    TempDir dir;
    // Near misses of the temporary form and an ordinary file, none of which the clean-up may
    // touch.
    const std::vector<std::string> kept = {".gf0123abc", ".gf0123abcde", "gf0123abcd", ".gfABCDEFGH", "Picture 1-001-01.bmp"};
    for (const std::string& name : kept) dir.write(name, {1});
    dir.write(".gf00000000", {1});
    dir.write(".gfkilledrn", {2});
    dir.write(".gfsubdir00/inner", {3});  // a folder of that form stays
    // A write still running holds its lock.
    dir.write(".gfrunning0", {4});
    // A flock lock belongs to this opening of the file, not to the process, so another opening
    // within the same test process still finds the file locked.
    const int held = ::open(dir.file(".gfrunning0").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The two are .gf00000000 and .gfkilledrn. The descriptor has to stay open until after this
    // call, since closing it gives up the lock.
    EXPECT_EQ(removeLeftoverTemporaryFiles(dir.path()), 2);
    ::close(held);
    std::vector<std::string> expected = kept;
    expected.push_back(".gfrunning0");
    expected.push_back(".gfsubdir00");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(dir), expected);
    // A folder that does not exist counts as having nothing to remove and raises no error.
    EXPECT_EQ(removeLeftoverTemporaryFiles(dir.file("no-such-folder")), 0);
}

// Files begun in a FolderWriter and committed together take their names in order; the first that
// fails stops the rest, and the old files of their names stay as they were.
void commitTogether(const TempDir& dir, const std::vector<std::pair<std::string, Bytes>>& contents,
                    const std::function<void()>& beforeCommit = {}) {
    const FolderWriter writer(dir.path());
    std::vector<std::unique_ptr<FolderWriter::File>> files;
    for (const auto& [name, data] : contents) {
        files.push_back(writer.begin(name));
        files.back()->write(data);
        files.back()->finish();
    }
    if (beforeCommit) beforeCommit();
    writer.commit(files);
}

TEST(FileReplaceTest, ABatchTakesItsNamesInOrderUpToTheFirstFailure) {
    TempDir dir;
    dir.write("old.bin", {1});
    // "folder" becomes a folder once its file is begun, so its name fails in the commit itself.
    const auto error = raisedBy([&] {
        commitTogether(dir, {{"new.bin", {3}}, {"old.bin", {4, 4}}, {"folder", {5}}, {"after.bin", {6}}},
                       [&] { dir.write("folder/inner", {2}); });
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 75);
    EXPECT_EQ(error->description().rfind(dir.file("folder") + ": ", 0), 0u) << error->description();
    EXPECT_EQ(dir.read("new.bin"), Bytes{3});
    EXPECT_EQ(dir.read("old.bin"), (Bytes{4, 4}));
    EXPECT_EQ(dir.read("folder/inner"), Bytes{2});
    EXPECT_EQ(names(dir), (std::vector<std::string>{"folder", "new.bin", "old.bin"}));

    // Many files, most of them replacing earlier ones.
    std::vector<std::pair<std::string, Bytes>> many;
    for (int i = 0; i < 300; ++i) many.push_back({"f" + std::to_string(i), Bytes(10, static_cast<uint8_t>(i))});
    commitTogether(dir, std::vector<std::pair<std::string, Bytes>>(many.begin(), many.begin() + 200));
    for (auto& file : many) file.second.push_back(9);
    commitTogether(dir, many);
    for (int i = 0; i < 300; ++i) {
        Bytes expected(10, static_cast<uint8_t>(i));
        expected.push_back(9);
        ASSERT_EQ(dir.read("f" + std::to_string(i)), expected) << i;
    }
    EXPECT_EQ(names(dir).size(), 303u);
    commitTogether(dir, {});
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Content made piece by piece: written whole when the maker finishes, not at all when it gives up
// or fails, and the old file stays as it was.
TEST(FileReplaceTest, ContentMadePieceByPieceReplacesTheFileOnlyWhenFinished) {
    TempDir dir;
    dir.write("a.wav", Bytes{1, 2, 3});
    // Returns a maker that writes three bytes in two pieces and then reports finish, its word on
    // whether the content counts. finish is captured by value because the maker outlives this
    // call.
    const auto inPieces = [](bool finish) {
        return [finish](ByteSink& sink) {
            sink.write(Bytes{9, 9});
            sink.write(Bytes{8});
            return finish;
        };
    };
    // The maker's false comes back as the result, and the pieces already written are dropped.
    EXPECT_FALSE(writeFileAtomic(dir.file("a.wav"), inPieces(false)));
    EXPECT_EQ(dir.read("a.wav"), (Bytes{1, 2, 3}));
    EXPECT_EQ(test::errorOf([&] {
                  // The return type is spelled out because the body only throws; without a return
                  // statement it would be deduced as void.
                  writeFileAtomic(dir.file("a.wav"), [](ByteSink& sink) -> bool {
                      sink.write(Bytes{7});
                      throw RuntimeError(ErrorKind::BadValue, "MIDI 3: a bad event.");
                  });
              }),
              "error 9: MIDI 3: a bad event.");
    EXPECT_EQ(dir.read("a.wav"), (Bytes{1, 2, 3}));
    EXPECT_EQ(names(dir), std::vector<std::string>{"a.wav"});  // no temporary file is left

    // Once over an existing file and once under a new name, with the same result.
    EXPECT_TRUE(writeFileAtomic(dir.file("a.wav"), inPieces(true)));
    EXPECT_TRUE(writeFileAtomic(dir.file("new.wav"), inPieces(true)));
    EXPECT_EQ(dir.read("a.wav"), (Bytes{9, 9, 8}));
    EXPECT_EQ(dir.read("new.wav"), (Bytes{9, 9, 8}));
    EXPECT_EQ(names(dir), (std::vector<std::string>{"a.wav", "new.wav"}));
}

}  // namespace
}  // namespace gf
