// Process entry of the game.
#include <cstdio>
#include <exception>

#include "rt/Runtime.h"

int main(int argc, char** argv) {
    try {
        rt::trace("ApplicationMain", 1, "Clattermoor: the engine is not built yet");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return -1;
    }
}
