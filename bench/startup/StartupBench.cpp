// Start-up against this machine's floor: starts the release game and startup_floor (a minimal
// program that opens the same window and GL context and presents one cleared frame) alternately
// under one display, and times each from its exec to its first presented frame. Both are run
// with CLATTER_EXIT_AFTER_FIRST_FRAME set, write the monotonic time of their first present and
// end; the time of ending is not counted.
//
// Startup/offscreen runs them under SDL's offscreen driver, Startup/xvfb under a private X server
// (skipped when Xvfb is not installed). Each iteration is one floor run followed by one game run;
// the counters are the medians of the runs: floor_ms, game_ms and ratio (game over floor), and the
// processor time of each program's main thread up to its first present (floor_cpu_ms,
// game_cpu_ms). The reported time is the game's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "XvfbServer.h"
#include "kit/app/FirstFrame.h"

extern char** environ;

namespace {

std::vector<std::string> ownEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    return env;
}

// The environment of a child: ours, without any display or driver choice, plus `extra`.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (const std::string& v : ownEnvironment()) {
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    env.emplace_back(std::string(kit::FirstFrame::VARIABLE).append("=1"));
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    return env;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions) {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), actions, nullptr, args.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

struct FirstFrameTimes {
    double wallMs;     // from the start of the process to its first present
    double mainCpuMs;  // processor time of its main thread by then
};

// Runs `program` to its end and answers the times to its first present.
FirstFrameTimes timeToFirstFrame(const std::string& program, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int64_t started = kit::FirstFrame::monotonicNs();
    pid_t pid = spawn({program}, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string err;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) err.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = err.find(kit::FirstFrame::MARKER);
    if (at == std::string::npos)
        throw std::runtime_error(program + " presented no frame:\n" + err.substr(0, 2000));
    const int64_t shown = std::stoll(err.substr(at + std::strlen(kit::FirstFrame::MARKER)));
    const size_t cpuAt = err.find(kit::FirstFrame::CPU_MARKER, at);
    const int64_t cpu =
        cpuAt == std::string::npos
            ? 0
            : std::stoll(err.substr(cpuAt + std::strlen(kit::FirstFrame::CPU_MARKER)));
    return {double(shown - started) / 1e6, double(cpu) / 1e6};
}

// A private X server, on a display number of its own choosing, for the life of the object.
struct PrivateX {
    pid_t pid = -1;
    std::string display;

    PrivateX() {
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) return;
        display = startXvfb(xvfb, "1280x720x24", pid);
    }
    ~PrivateX() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void runAlternately(benchmark::State& state, const std::vector<std::string>& env) {
    std::vector<double> floor, game, floorCpu, gameCpu;
    try {
        for (auto _ : state) {
            const FirstFrameTimes f = timeToFirstFrame(CLATTER_FLOOR_BINARY, env);
            const FirstFrameTimes g = timeToFirstFrame(CLATTER_GAME_BINARY, env);
            floor.push_back(f.wallMs);
            floorCpu.push_back(f.mainCpuMs);
            game.push_back(g.wallMs);
            gameCpu.push_back(g.mainCpuMs);
            state.SetIterationTime(g.wallMs / 1000.0);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double f = median(floor), g = median(game);
    state.counters["floor_ms"] = f;
    state.counters["game_ms"] = g;
    state.counters["ratio"] = g / f;
    // On a busy machine the wall times mostly measure the wait for a processor; the main threads'
    // processor times show the work itself.
    state.counters["floor_cpu_ms"] = median(floorCpu);
    state.counters["game_cpu_ms"] = median(gameCpu);
}

void Startup_offscreen(benchmark::State& state) {
    runAlternately(state, childEnvironment({"SDL_VIDEODRIVER=offscreen"}));
}

void Startup_xvfb(benchmark::State& state) {
    PrivateX x;
    if (x.display.empty()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        for (auto _ : state) {
        }
        return;
    }
    runAlternately(state, childEnvironment({"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11"}));
}

}  // namespace

BENCHMARK(Startup_offscreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Startup_xvfb)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
