#pragma once
// A copy of a game's folder (the program, its manifest and assets) beside the program, which a
// test may damage and then run the program from: the program makes its own folder the working
// directory, so it reads the copy. The program is a hard link when the file system allows.
#include <filesystem>
#include <fstream>
#include <string>

#include "process/ProcessHarness.h"

namespace processtest {

class GameFolderCopy {
public:
    GameFolderCopy(const std::filesystem::path& program, const std::string& name) {
        namespace fs = std::filesystem;
        root_ = program.parent_path() / (name + "-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::error_code linked;
        fs::create_hard_link(program, root_ / program.filename(), linked);
        if (linked) fs::copy_file(program, root_ / program.filename());
        fs::copy(program.parent_path() / "manifest", root_ / "manifest");
        fs::copy(program.parent_path() / "assets", root_ / "assets", fs::copy_options::recursive);
        program_ = root_ / program.filename();
    }
    ~GameFolderCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path file(const std::string& name) const { return root_ / name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary | std::ios::trunc) << text;
    }
    // Starts the program on SDL's offscreen video and dummy audio drivers.
    void start(Child& child, const std::string& logName) const {
        processtest::start(
            child, {program_.string()},
            environmentWith({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, true), logName);
    }
    // Runs the program to its end, within `limit`; false when it did not end by then.
    bool run(Child& child, const std::string& logName, std::chrono::seconds limit) const {
        start(child, logName);
        return child.waitFor(limit);
    }

private:
    std::filesystem::path root_;
    std::filesystem::path program_;
};

}  // namespace processtest
