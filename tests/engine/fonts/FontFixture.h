#pragma once
// Files of the font fixture (tests/fixtures/fonts) and of the game.

#include <fstream>
#include <sstream>
#include <string>

namespace fontfixture {

inline std::string path(const std::string& name) {
    return std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/fonts/" + name;
}

inline std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace fontfixture
