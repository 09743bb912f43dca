#pragma once
// Starting a private X server, shared by the process tests and the start-up benchmark.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>

// Starts the Xvfb at `xvfb` with one screen of `size` ("1280x720x24") on a display number of its
// own choosing, and waits until it accepts connections. Returns that display (":N") with the
// server's process in `pid`, or an empty text when it did not start.
inline std::string startXvfb(const std::string& xvfb, const std::string& size, pid_t& pid) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* args[] = {xvfb.c_str(), "-displayfd", "3",   "-screen", "0",
                          size.c_str(), "-nolisten",  "tcp", nullptr};
    if (posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, const_cast<char**>(args), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}
