// Where unpack and pack build their folder, what killed runs left and what becomes of it, and
// what a run leaves when its target changes under it or a file cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/OrdinaryUser.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "modding/Pack.h"
#include "modding/StagingFolder.h"
#include "modding/Unpack.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The hidden folders of a run in folder.
std::set<std::string> stagingIn(const std::string& folder) {
    // Only the prefix is compared, not the six characters after it. A leftover of any such name
    // shows up here, also one that the removal would pass over.
    std::set<std::string> found;
    for (const std::string& name : test::namesIn(folder))
        if (name.rfind(".gfstage-", 0) == 0) found.insert(name);
    return found;
}

// A folder is removed only if its name is the prefix and exactly six letters or digits, it is a
// real folder, it belongs to the user and no run holds its lock. Each entry below that must stay
// breaks one of these conditions.
TEST(StagingFolder, LeftoversOfKilledRunsAreRemovedAndNothingElse) {
    TempDir dir, elsewhere;
    dir.writeText(".gfstage-abc123/images/Picture 1-001-01.png", "left by a killed run");
    dir.writeText(".gfstage-Z9y8X7/gloamfell-mod.txt", "left too");
    dir.writeText(".gfstage-held00/x", "a run still going");
    dir.writeText(".gfstage-other0/x", "another user's");
    // Only the superuser may give a folder away, so chown must succeed exactly when the test runs
    // as superuser. For an ordinary user the folder stays their own and counts as one more
    // leftover.
    ASSERT_EQ(::chown(dir.file(".gfstage-other0").c_str(), test::kOrdinaryUserId, test::kOrdinaryUserId) == 0,
              test::runningAsSuperuser());
    dir.writeText(".gfstage-file00", "a file of that name");
    dir.writeText(".gfstage-abc12/x", "too short");
    dir.writeText(".gfstage-abc1234/x", "too long");
    dir.writeText(".gfstage-ab_123/x", "not a letter or digit");
    dir.writeText("notes.txt", "mine");
    elsewhere.writeText("kept.txt", "behind a link");
    // The name fits, but it is a link. Following it would delete kept.txt in the other folder, so
    // the link itself must stay as well.
    fs::create_directory_symlink(elsewhere.path(), dir.file(".gfstage-link00"));
    // A running unpack or pack holds the lock on its folder.
    const int held = ::open(dir.file(".gfstage-held00").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // An flock lock belongs to this opening of the folder, so another opening in the same process
    // conflicts with it too. That is why no second process is needed to play the running one.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The two are abc123 and Z9y8X7. Without superuser rights other0 was never given away, which
    // makes 3.
    EXPECT_EQ(removeLeftoverStagingFolders(dir.path()), test::runningAsSuperuser() ? 2 : 3);
    std::set<std::string> expected = {".gfstage-held00", ".gfstage-file00", ".gfstage-abc12", ".gfstage-abc1234",
                                      ".gfstage-ab_123", ".gfstage-link00", "notes.txt"};
    if (test::runningAsSuperuser()) expected.insert(".gfstage-other0");
    EXPECT_EQ(test::namesIn(dir.path()), expected);
    EXPECT_EQ(elsewhere.readText("kept.txt"), "behind a link");
    ::close(held);
    // Closing the descriptor released the lock, so held00 is now a leftover like the others. The
    // count of 1 also shows that the rest are still passed over on a second call.
    EXPECT_EQ(removeLeftoverStagingFolders(dir.path()), 1);  // its run has ended
    EXPECT_EQ(removeLeftoverStagingFolders(dir.file("no such folder")), 0);
}

TEST(StagingFolder, TheNextRunRemovesWhatAKilledRunLeftBesideAndInsideItsTarget) {
    TempDir game, work;
    test::writeGameFolder(game);
    work.writeText(".gfstage-Killed/original/IMG.1", "half");
    // This leaves the later pack target not empty in the plain sense: pack has to clear the
    // leftover first, or it would refuse the folder.
    work.writeText("empty/.gfstage-kiLLed/original/IMG.1", "half");
    unpackGame(game.path(), work.file("mod"), {});
    // The target mod is new, so the leftover removed here lay beside it, in the parent folder.
    EXPECT_EQ(stagingIn(work.path()), std::set<std::string>{});
    // A target holding only what a killed run left is empty.
    packGame(work.file("mod"), work.file("empty"), {});
    EXPECT_EQ(stagingIn(work.file("empty")), std::set<std::string>{});
    EXPECT_EQ(work.read("empty/IMG.1"), game.read("IMG.1"));
}

// Where the folder lies while the run goes on: beside a new target, inside an existing one (an
// empty mount point cannot be renamed onto, nor a folder in a parent we may not write).
TEST(StagingFolder, ANewTargetIsBuiltBesideItAndAnEmptyOneFromInside) {
    TempDir game, work;
    test::writeGameFolder(game);
    fs::create_directory(work.file("empty"));
    // The inode number tells the folder itself apart from another one put in its place under the
    // same name.
    struct stat before{};
    ASSERT_EQ(::stat(work.file("empty").c_str(), &before), 0);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an empty folder" : "a new folder");
        const std::string target = work.file(existing ? "empty" : "new");
        std::set<std::string> beside, inside;
        UnpackOptions options;
        options.progress = [&](const ExportProgress& p) {
            // The hidden folder is there only while the run goes on, so it is looked for from the
            // progress report, after the first finished file. A new target may not exist yet at
            // that point and is listed only if it does.
            if (p.done == 1) {
                beside = stagingIn(work.path());
                inside = fs::exists(target) ? stagingIn(target) : std::set<std::string>{};
            }
            return true;
        };
        unpackGame(game.path(), target, options);
        EXPECT_EQ(beside.size(), existing ? 0u : 1u);
        EXPECT_EQ(inside.size(), existing ? 1u : 0u);
        // The whole set is compared, so a hidden folder left inside the target would fail here as
        // well.
        EXPECT_EQ(test::namesIn(target),
                  (std::set<std::string>{"gloamfell-mod.txt", "images", "maps", "original", "sounds"}));
        EXPECT_EQ(stagingIn(work.path()), std::set<std::string>{});
    }
    // The same folder, filled in place.
    struct stat after{};
    ASSERT_EQ(::stat(work.file("empty").c_str(), &after), 0);
    // An equal inode means the results were moved into the existing folder. Had it been replaced
    // by a rename, the number would differ.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(StagingFolder, AnEmptyFolderOfOurOwnInAFolderWeMayNotWriteIsFilled) {
    TempDir game, work;
    test::writeGameFolder(game);
    fs::create_directory(work.file("parent"));
    fs::create_directory(work.file("parent/mine"));
    // Permission bits do not hold the superuser back, so the run is made as an ordinary user. That
    // user must own the target and be able to pass through the work folder to reach it.
    if (test::runningAsSuperuser()) {
        ASSERT_EQ(::chown(work.file("parent/mine").c_str(), test::kOrdinaryUserId, test::kOrdinaryUserId), 0);
        ASSERT_EQ(::chmod(work.path().c_str(), 0755), 0);
    }
    // Nobody may create an entry in the parent now, not even its owner, so building beside the
    // target is impossible. This has to come after the folder inside is made and given away.
    ASSERT_EQ(::chmod(work.file("parent").c_str(), 0555), 0);
    const auto error = test::raisedAsOrdinaryUser([&] { unpackGame(game.path(), work.file("parent/mine"), {}); });
    ::chmod(work.file("parent").c_str(), 0755);
    // The description is read only when the check fails, and then there is an error to read it
    // from. The parent's mode is already restored, so the temporary folder can be removed whatever
    // the outcome.
    EXPECT_FALSE(error.has_value()) << error->description();
    EXPECT_EQ(work.read("parent/mine/original/IMG.1"), game.read("IMG.1"));
    EXPECT_EQ(test::namesIn(work.file("parent")), std::set<std::string>{"mine"});
}

// Damage during the run: nothing of the run is left, and what others put there stays.
TEST(StagingFolder, ATargetChangedDuringTheRunOrAFileThatCannotBeWrittenLeavesNothing) {
    // All cases share one game, since unpack only reads it. Each case gets a work folder of its
    // own, because the damage stays there.
    TempDir game;
    test::writeGameFolder(game);
    struct Case {
        const char* what;
        bool existing;  // the target is an empty folder from the start
        // Done at the first report, given the work folder, the target and the hidden folder.
        std::function<void(const TempDir&, const std::string&, const std::string&)> damage;
        // Only the beginning of the message is compared. For the manifest cases it ends at the
        // colon, leaving the reason that follows open.
        std::string error;  // after "error N: " and the target's path
    };
    const std::vector<Case> cases = {
        {"a file put into the empty target", true,
         [](const TempDir& w, const std::string&, const std::string&) { w.writeText("out/theirs.txt", "theirs"); },
         ": the folder is not empty; name a new or empty folder, nothing was written."},
        {"the new target made and filled by another", false,
         [](const TempDir& w, const std::string&, const std::string&) { w.writeText("out/theirs.txt", "theirs"); },
         ": the folder is not empty; name a new or empty folder, nothing was written."},
        {"a folder in the place of the manifest", false,
         [](const TempDir&, const std::string&, const std::string& staging) {
             // The manifest is written last, so a folder made under its name at the first report
             // is in the way only once all else is done. The run then fails with a full hidden
             // folder to clear.
             fs::create_directory(joinPath(staging, "gloamfell-mod.txt"));
         },
         "/gloamfell-mod.txt: "},
        {"a folder in the place of the manifest, staged inside", true,
         [](const TempDir&, const std::string&, const std::string& staging) {
             fs::create_directory(joinPath(staging, "gloamfell-mod.txt"));
         },
         "/gloamfell-mod.txt: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        const std::string target = work.file("out");
        if (c.existing) fs::create_directory(target);
        UnpackOptions options;
        options.progress = [&](const ExportProgress& p) {
            // The damage is done once, after the first file: the hidden folder exists by then, and
            // the check of the target at the start has passed.
            if (p.done != 1) return true;
            const std::string home = c.existing ? target : work.path();
            const std::set<std::string> staging = stagingIn(home);
            // An EXPECT, because an ASSERT returns without a value and cannot stand in a lambda
            // that returns bool. The next line therefore guards against an empty set before using
            // its first name.
            EXPECT_EQ(staging.size(), 1u);
            if (!staging.empty()) c.damage(work, target, joinPath(home, *staging.begin()));
            return true;
        };
        const auto e = test::raisedBy([&] { unpackGame(game.path(), target, options); });
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(errorNumber(*e), 75);
        // The path told is the one in the target, although the file was being written in the
        // hidden folder. The user never named that folder, so the next check keeps it out of the
        // message.
        EXPECT_EQ(e->description().substr(0, target.size() + c.error.size()), target + c.error) << e->description();
        EXPECT_EQ(e->description().find(".gfstage"), std::string::npos) << e->description();
        EXPECT_EQ(stagingIn(work.path()), std::set<std::string>{});
        if (fs::exists(target)) {
            EXPECT_EQ(stagingIn(target), std::set<std::string>{});
            // A folder that was there from the start may remain, but empty. Where another put
            // theirs.txt, that file must be the only one.
            for (const std::string& name : test::namesIn(target)) EXPECT_EQ(name, "theirs.txt");
        }
    }
}

TEST(StagingFolder, ACancelledRunIntoAnEmptyFolderLeavesItEmpty) {
    TempDir game, work;
    test::writeGameFolder(game);
    fs::create_directory(work.file("empty"));
    // Declared before the options, which keep only its address: it has to outlive the run.
    std::atomic<bool> cancel{false};
    UnpackOptions options;
    options.cancel = &cancel;
    options.progress = [&](const ExportProgress& p) {
        // The callback still returns true, so it is the flag that stops the run here, not the
        // callback's answer.
        if (p.done == 2) cancel = true;
        return true;
    };
    const ModRunResult result = unpackGame(game.path(), work.file("empty"), options);
    EXPECT_TRUE(result.cancelled);
    // Shows that the run stopped partway, so there was something to clear away.
    EXPECT_LT(result.written, result.total);
    EXPECT_EQ(test::namesIn(work.file("empty")), std::set<std::string>{});
    // The folder existed before the run, so cancelling empties it but does not remove it, and
    // nothing is left beside it.
    EXPECT_EQ(test::namesIn(work.path()), std::set<std::string>{"empty"});
}

}  // namespace
}  // namespace gf
