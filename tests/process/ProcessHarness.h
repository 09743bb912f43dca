#pragma once
// Child processes for the tests that run a program as a player would: a child whose output goes
// to a file, its environment, and a private X server (Xvfb) on a display of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XvfbServer.h"

extern char** environ;

namespace processtest {

using Clock = std::chrono::steady_clock;

// A child process whose standard output and error go to one file.
struct Child {
    pid_t pid = -1;
    rusage usage{};  // once ended: what the process used, its peak resident memory among it
    std::string log;
    int status = 0;
    bool ended = false;

    std::string output() const {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits until the process ends or the time runs out; true when it ended.
    bool waitFor(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (!ended) {
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                ended = true;
                break;
            }
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Waits until the output holds `text`; false when the process ended or time ran out first.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (output().find(text) != std::string::npos) return true;
            if (waitFor(std::chrono::milliseconds(0))) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int exitCode() const {
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
    }
    ~Child() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
};

inline std::vector<std::string> environmentWith(const std::vector<std::string>& extra,
                                                bool inherit) {
    std::vector<std::string> env;
    if (inherit) {
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            // The child gets the display the test gives it, or none.
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                v.rfind("SDL_VIDEODRIVER=", 0) == 0)
                continue;
            env.push_back(v);
        }
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

inline void start(Child& child, const std::vector<std::string>& argv,
                  const std::vector<std::string>& env, const std::string& logName) {
    child.log = (std::filesystem::temp_directory_path() /
                 (logName + "-" + std::to_string(getpid()) + ".log"))
                    .string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, child.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&child.pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()),
              0)
        << argv[0];
    posix_spawn_file_actions_destroy(&actions);
}

inline std::string findXvfb() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

// A private X server on a display number of its own choosing.
class PrivateX : public ::testing::Test {
protected:
    Child server;
    std::string display;

    // The X screen's size and depth, as Xvfb takes it.
    virtual std::string screenSize() const { return "1280x800x24"; }

    void SetUp() override {
        const std::string xvfb = findXvfb();
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed: the display tests need it";
        display = startXvfb(xvfb, screenSize(), server.pid);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }

    void startGame(Child& game, const std::string& name) {
        start(game, {CLATTER_GAME_BINARY},
              environmentWith({"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, true), name);
        ASSERT_TRUE(game.waitForOutput("Load Atlas", std::chrono::seconds(60)))
            << "the game did not reach its first scene:\n"
            << game.output();
        // A few frames in the window before the test acts.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
};

}  // namespace processtest
