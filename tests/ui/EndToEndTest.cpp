// Runs of the real program under a virtual X server: real key presses through the real shortcuts
// and dialogs, checked from the state the program writes after every command.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"

extern char** environ;

namespace gf::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended and waited for when the object goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts argv[0] from the path with the environment given as "NAME=value" entries added to
    // this process's own; actions (may be null) say which descriptors the child keeps.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& extra : extraEnv)
                replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        return ::posix_spawnp(&pid_, argv[0].c_str(), actions, nullptr, args.data(), envp.data()) == 0;
    }

    void stop(int signal = SIGTERM) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The output of a shell command (its standard output), run with DISPLAY set.
std::string output(const std::string& display, const std::string& command) {
    std::string text;
    if (std::FILE* pipe = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        ::pclose(pipe);
    }
    return text;
}

// Waits until what(state file text) holds; false after the timeout.
bool waitFor(const TempDir& dir, const char* file, const std::function<bool(const std::string&)>& what,
             std::chrono::seconds timeout = std::chrono::seconds(10)) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (what(dir.readText(file))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool holds(const std::string& state, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (state.find(line + "\n") == std::string::npos) return false;
    return true;
}

// A virtual X server on a free display, without a window manager; the test is skipped where
// none can be started.
class EndToEndTest : public ::testing::Test {
private:
    Child server_;  // goes last, after the program

protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh test); no end-to-end run";
        // The server names its display through a pipe.
        int displayPipe[2];
        ASSERT_EQ(::pipe(displayPipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, displayPipe[0]);
        const bool serverStarted = server_.start({"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen",
                                                  "0", "1024x768x24", "-nolisten", "tcp"},
                                                 {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(displayPipe[1]);
        std::string number;
        pollfd ready{displayPipe[0], POLLIN, 0};
        while (serverStarted && ::poll(&ready, 1, 10000) > 0) {
            char c = 0;
            if (::read(displayPipe[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(displayPipe[0]);
        if (number.empty()) GTEST_SKIP() << "no X server could be started here; no end-to-end run";
        display = ":" + number;
    }

    // Starts a copy of the real program from program's folder, writing its state file there; the
    // user's state folder (where the journal of edits goes) lies in a folder of the test's own.
    void startProgram() {
        const std::string exe = program.file("gloamfell");
        if (!fs::exists(exe)) fs::copy_file(GLOAMFELL_UI_PATH, exe);
        ASSERT_TRUE(window.start({exe}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                         "GLOAMFELL_STATE_FILE=" + program.file("state.txt"),
                                         "XDG_RUNTIME_DIR=" + runtime.file("xdg"),
                                         "XDG_STATE_HOME=" + runtime.file("state")}));
    }

    // The program's visible window whose title holds title; "" when none appeared.
    std::string windowNamed(const std::string& title) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string id = output(display, "xdotool search --onlyvisible --name '" + title + "'");
            id = id.substr(0, id.find('\n'));
            if (!id.empty()) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // Whether window id has the keys within a few seconds: the window takes them itself once the
    // server shows it, which a slow (sanitizer) build does a while after the window is mapped.
    bool hasTheKeys(const std::string& id) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string now = output(display, "xdotool getwindowfocus");
            if (now.substr(0, now.find('\n')) == id) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string display;
    // The program runs from a folder of its own, which holds its settings file.
    TempDir program, game, runtime;
    Child window;
};

TEST_F(EndToEndTest, RealShortcutsOnTheRealProgramChangeWhatItShows) {
    writeGameFolder(game, GameFolderOptions::allEpisodes());
    program.writeText("gloamfell.ini", "[Settings]\r\nOpenPath=" + game.path() + "\r\n");
    startProgram();

    ASSERT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"panel=Maps", "episode=1", "enabled=yes", "groups=3 Group 1"});
    })) << program.readText("state.txt");
    const std::string id = windowNamed("Gloamfell Extractor");
    ASSERT_FALSE(id.empty()) << "the window never appeared";

    struct Step {
        const char* keys;
        std::vector<std::string> shows;
    };
    const Step steps[] = {
        {"ctrl+w", {"panel=Walls/Sprites", "groups=3 Group 1", "images=2 0"}},
        {"Down", {"panel=Walls/Sprites", "groups=3 Group 5", "images=1 0"}},
        {"shift+ctrl+F2", {"episode=2", "maps=3 Map 0", "groups=3 Group 1", "images=2 0"}},
        {"ctrl+m", {"panel=Maps", "episode=2", "maps=3 Map 0"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        // No window manager gives the window the focus: it is given for each key.
        output(display, "xdotool windowfocus --sync " + id + " key " + step.keys);
        EXPECT_TRUE(waitFor(program, "state.txt", [&](const std::string& s) { return holds(s, step.shows); },
                            std::chrono::seconds(5)))
            << program.readText("state.txt");
    }
}

TEST_F(EndToEndTest, AfterTheFirstFolderBrowserTheKeysGoToTheWindow) {
    // No settings yet: the folder browser comes first, before the window, and has the keys.
    writeGameFolder(game, GameFolderOptions::allEpisodes());
    startProgram();
    const std::string browser = windowNamed("Select the Gloamfell Folder");
    ASSERT_FALSE(browser.empty()) << "the folder browser never appeared";
    ASSERT_TRUE(hasTheKeys(browser)) << "the keys went to window " << output(display, "xdotool getwindowfocus");
    output(display, "xdotool type --delay 5 '" + game.path() + "'");
    output(display, "xdotool key Return");
    ASSERT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"panel=Maps", "enabled=yes"});
    })) << program.readText("state.txt");
    const std::string id = windowNamed("Gloamfell Extractor");
    ASSERT_FALSE(id.empty());
    // Nobody gives the window the focus here: it takes it itself, once the server shows it.
    EXPECT_TRUE(hasTheKeys(id)) << "the keys went to window " << output(display, "xdotool getwindowfocus");
    // The next key, given to nobody in particular, reaches the window.
    output(display, "xdotool key ctrl+w");
    EXPECT_TRUE(waitFor(program, "state.txt", [](const std::string& s) { return holds(s, {"panel=Walls/Sprites"}); },
                        std::chrono::seconds(5)))
        << program.readText("state.txt");
}

TEST_F(EndToEndTest, AnEditOfAProgramKilledWithSigkillIsOfferedBackAtTheNextStart) {
    writeGameFolder(game, GameFolderOptions::allEpisodes());
    program.writeText("gloamfell.ini", "[Settings]\r\nOpenPath=" + game.path() + "\r\n");
    startProgram();
    ASSERT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"panel=Maps", "enabled=yes", "groups=3 Group 1", "edited=-"});
    })) << program.readText("state.txt");
    const std::string id = windowNamed("Gloamfell Extractor");
    ASSERT_FALSE(id.empty()) << "the window never appeared";

    // Walls/Sprites, then the group list's context menu from the keyboard, and Remove Last Image
    // by its access key: group 1 keeps one of its two images.
    output(display, "xdotool windowfocus --sync " + id + " key ctrl+w");
    ASSERT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"panel=Walls/Sprites", "images=2 0"});
    }, std::chrono::seconds(5))) << program.readText("state.txt");
    output(display, "xdotool windowfocus --sync " + id + " key Menu");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    output(display, "xdotool key m");
    ASSERT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"images=1 0", "edited=IMG.1", "unsaved=yes"});
    }, std::chrono::seconds(5))) << program.readText("state.txt");

    // Killed at once: no close, no question, nothing saved.
    window.stop(SIGKILL);
    ::unlink(program.file("state.txt").c_str());

    startProgram();
    const std::string question = windowNamed("Gloamfell Extractor");
    ASSERT_FALSE(question.empty()) << "nothing appeared at the second start";
    ASSERT_TRUE(hasTheKeys(question)) << "the keys went to window " << output(display, "xdotool getwindowfocus");
    // Yes, the default button: the edit comes back as an unsaved step.
    output(display, "xdotool key Return");
    ASSERT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"enabled=yes", "edited=IMG.1", "unsaved=yes"});
    })) << program.readText("state.txt");
    const std::string restored = windowNamed("Gloamfell Extractor");
    ASSERT_FALSE(restored.empty());
    output(display, "xdotool windowfocus --sync " + restored + " key ctrl+w");
    EXPECT_TRUE(waitFor(program, "state.txt", [](const std::string& s) {
        return holds(s, {"panel=Walls/Sprites", "groups=3 Group 1", "images=1 0"});
    }, std::chrono::seconds(5))) << program.readText("state.txt");
}

}  // namespace
}  // namespace gf::test
