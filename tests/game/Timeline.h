#pragma once
// The input of a scripted game (playthrough.timeline): its lines read, and handed to the headless
// backend so that each arrives at its time as a real event would. Shared by the play-through test
// and the soak benchmark.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/backend/HeadlessBackend.h"

namespace timeline {

// One line of the timeline.
struct Step {
    double ms = 0;
    std::string what;  // press, down, up, click, shot, quit
    std::string key;
    double x = 0, y = 0;
};

inline std::vector<Step> read(const std::filesystem::path& file) {
    std::vector<Step> steps;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Step s;
        words >> s.ms >> s.what;
        if (s.what == "click")
            words >> s.x >> s.y;
        else
            words >> s.key;
        steps.push_back(s);
    }
    return steps;
}

inline int32_t keyCode(const std::string& name) {
    static const std::map<std::string, int32_t> codes = {
        {"space", 32}, {"Return", 13}, {"Up", 38}, {"Down", 40}};
    auto it = codes.find(name);
    return it == codes.end() ? -1 : it->second;
}

// Queues every step's input on the backend (a press lasts 100 ms, and so does a click); "quit"
// ends the window loop at its time, "shot" gives no input.
inline void schedule(kit::HeadlessBackend& backend, const std::vector<Step>& steps) {
    for (const auto& s : steps) {
        kit::InputRecord rec;
        if (s.what == "press" || s.what == "down" || s.what == "up") {
            rec.keyCode = keyCode(s.key);
            if (s.what != "up") {
                rec.kind = kit::InputRecord::Kind::KeyDown;
                backend.injectAt(s.ms, rec);
            }
            if (s.what != "down") {
                rec.kind = kit::InputRecord::Kind::KeyUp;
                backend.injectAt(s.what == "press" ? s.ms + 100 : s.ms, rec);
            }
        } else if (s.what == "click") {
            rec.x = s.x;
            rec.y = s.y;
            rec.kind = kit::InputRecord::Kind::MouseDown;
            backend.injectAt(s.ms, rec);
            rec.kind = kit::InputRecord::Kind::MouseUp;
            backend.injectAt(s.ms + 100, rec);
        } else if (s.what == "quit") {
            backend.quitAt(s.ms);
        }
    }
}

}  // namespace timeline
