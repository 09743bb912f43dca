// Process entry of the game: registers the classes, runs start-up and the window's event loop,
// and turns an error that escapes into a message box and exit code -1.
#include <cstdio>
#include <exception>

#include "engine/ApplicationMain.h"
#include "kit/app/Lib.h"
#include "rt/Runtime.h"
#include "scripts/ClassList.h"

int main(int argc, char** argv) {
    try {
        scripts::registerAllClasses();
        ApplicationMain::main();
        return 0;
    } catch (const std::exception& e) {
        kit::Lib::showFatalError(e.what());
        return -1;
    }
}
