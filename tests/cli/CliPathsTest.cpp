// Tests of gloamfell-cli's version line and of where it reads and writes symbol files by default.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/CliApp.h"
#include "cli/CliRun.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "base/FileSystem.h"
#include "mapview/SymbolFiles.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// Seven rows of seven digits: F round the edge and 0 inside.
const std::string kFrame = "FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF";

// Hands runCli the paths a test has made up, where runTool passes an AppInfo; the search for
// symbol files then depends on the scratch machine.
CliResult runWithPaths(const AppPaths& paths, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::runCli(paths, args, out, err);
    return {code, out.str(), err.str()};
}

void writeFile(const std::string& folder, const std::string& name, const std::string& text) {
    fs::create_directories(toFsPath(folder));
    // Binary mode keeps the text's line ends as given, and the unnamed stream closes at the end of
    // the statement, so the file is complete when the function returns.
    std::ofstream(toFsPath(joinPath(folder, name)), std::ios::binary) << text;
}

// The tool in prefix/bin of a scratch machine with a home folder; installed or portable.
struct Machine {
    // root stands first because members are initialised in the order they are declared and the
    // paths below are built from it.
    TempDir root;
    std::string bin = root.file("prefix/bin");
    std::string installedData = root.file("prefix/share/gloamfell");
    std::string userData = root.file("home/.local/share/gloamfell");

    // The folder of installed data is made just for an installed machine; the user's folder is
    // left out in both, so that a test can tell whether the tool made it.
    explicit Machine(bool installed) {
        fs::create_directories(toFsPath(bin));
        if (installed) fs::create_directories(toFsPath(installedData));
    }
    AppPaths paths(bool writable) const {
        AppInfo app;
        app.exeName = "gloamfell-cli";
        app.folder = bin;
        PathEnvironment environment;
        environment.home = root.file("home");
        environment.dataFromBin = "../share";
        // The answer is the test's choice and the same for any folder asked about, so no file
        // permissions need to be changed.
        environment.folderWritable = [writable](const std::string&) { return writable; };
        return AppPaths(app, environment);
    }
};

TEST(CliVersion, PrintsTheToolsNameAndVersion) {
    AppInfo app;
    app.versionMajor = 1;
    app.versionMinor = 2;
    app.versionPatch = 3;
    // --version wins over a command after it and over --symbols before it. The numbers printed are
    // those set in app.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"--version", "groups"}, {"--symbols", "x", "--version"}}) {
        const CliResult r = runTool(args, app);
        EXPECT_EQ(r.code, cli::kExitOk);
        EXPECT_EQ(r.out, "gloamfell-cli 1.2.3\n");
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(cli::helpText().find("\n  --version "), std::string::npos);
    EXPECT_NE(runTool({}).err.find("gloamfell-cli --version"), std::string::npos);
}

TEST(CliVersion, TheBuiltToolIsVersionOneZeroZero) {
    FILE* pipe = popen((std::string("'") + GLOAMFELL_CLI_PATH + "' --version").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    // Reads to the end of the output before pclose, which waits for the tool and gives its exit
    // status.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(out, "gloamfell-cli 1.0.0\n");
}

TEST(CliSymbols, AnEmptySymbolsFolderIsAUsageMistake) {
    const CliResult r = runTool({"--symbols", "", "make-demo", "somewhere"});
    EXPECT_EQ(r.code, cli::kExitUsage);
    EXPECT_NE(r.err.find("--symbols needs a folder"), std::string::npos) << r.err;
}

TEST(CliSymbols, RenderMapReadsTheFilesTheWindowWouldRead) {
    Machine machine(true);
    TempDir game, out;
    writeGameFolder(game);
    const AppPaths paths = machine.paths(false);
    writeFile(machine.installedData, "Episode1.gfm", "[Plane 0]\r\n1=W," + kFrame + ",Stone wall\r\n");

    // Only the installed file: the same drawing as when its folder is named.
    ASSERT_EQ(runWithPaths(paths, {"render-map", game.path(), "1", "1", out.file("found.bmp")}).code, 0);
    ASSERT_EQ(runWithPaths(paths, {"--symbols", machine.installedData, "render-map", game.path(), "1", "1",
                                   out.file("named.bmp")}).code, 0);
    // out holds no symbol file, so this is the drawing by the defaults. found.bmp must differ from
    // it, or found and named could agree simply because neither run had used the file.
    ASSERT_EQ(runWithPaths(paths, {"--symbols", out.path(), "render-map", game.path(), "1", "1",
                                   out.file("defaults.bmp")}).code, 0);
    EXPECT_EQ(out.read("found.bmp"), out.read("named.bmp"));
    EXPECT_NE(out.read("found.bmp"), out.read("defaults.bmp"));

    // The user's file comes first, and its error names it.
    writeFile(machine.userData, "Episode1.gfm", "[Plane 0]\r\n1=W,0\r\n");
    // The installed file is still there, yet the run fails on the user's file and does not fall
    // back to the other, and no picture is written.
    const CliResult r = runWithPaths(paths, {"render-map", game.path(), "1", "1", out.file("bad.bmp")});
    EXPECT_EQ(r.code, cli::kExitError);
    EXPECT_EQ(r.err.rfind("gloamfell-cli: error 9: " + joinPath(machine.userData, "Episode1.gfm") + ", [Plane 0] code 1: ", 0), 0u)
        << r.err;
    EXPECT_FALSE(fileExists(out.file("bad.bmp")));
}

TEST(CliSymbols, MakeDemoWritesIntoTheProgramsFolderOnlyWhenPortable) {
    const std::set<std::string> symbolFiles{"Episode1.gfm", "Episode2.gfm", "Episode3.gfm"};
    {
        Machine machine(false);
        TempDir game;
        ASSERT_EQ(runWithPaths(machine.paths(true), {"make-demo", game.file("demo")}).code, 0);
        EXPECT_EQ(namesIn(machine.bin), symbolFiles);
        EXPECT_FALSE(fs::exists(toFsPath(machine.userData)));
    }
    // The flag also goes to paths below as writable, so the two rounds are a copy without
    // installed data in a folder that cannot be written, and an installed one in a folder that
    // can. Either reason is enough to send the files to the user's folder.
    for (const bool installed : {false, true}) {
        Machine machine(installed);
        TempDir game;
        const CliResult r = runWithPaths(machine.paths(installed), {"make-demo", game.file("demo")});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(namesIn(machine.userData), symbolFiles) << installed;
        EXPECT_TRUE(namesIn(machine.bin).empty()) << installed;
        // The window and render-map then find them there.
        EXPECT_EQ(findSymbolFile(machine.paths(installed), 2), joinPath(machine.userData, "Episode2.gfm"));
    }
}

}  // namespace
}  // namespace gf::test
