#pragma once
// Stands in for the browser's opener program while it lives: a small script that appends each
// argument it is started with to a file, one per line. A shell would have expanded `$(...)` or
// `;` in an address; the recorded lines show the addresses exactly as they were handed over.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/net/Browser.h"

class RecordingOpener {
public:
    RecordingOpener() {
        static std::atomic<int> made{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("clatter-opener-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(dir_);
        log_ = dir_ / "opened.txt";
        const std::filesystem::path program = dir_ / "opener";
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                               << log_.string() << "'; done\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        kit::Browser::setOpener(program.string());
    }
    ~RecordingOpener() {
        kit::Browser::setOpener("xdg-open");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The recorded addresses in sorted order, once `count` have arrived (the opener runs on its
    // own) or after five seconds.
    std::vector<std::string> waitFor(size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 500; ++i) {
            lines.clear();
            std::ifstream in(log_);
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

private:
    std::filesystem::path dir_, log_;
};
