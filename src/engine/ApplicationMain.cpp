#include "engine/ApplicationMain.h"

#include <filesystem>

#include "engine/DocumentClass.h"
#include "engine/Universal.h"
#include "kit/app/Lib.h"
#include "kit/app/LoaderInfo.h"
#include "kit/display/Stage.h"
#include "rt/Runtime.h"

const std::string ApplicationMain::TITLE = "Clattermoor";
const std::string ApplicationMain::COMPANY = "Vennic";
const std::string ApplicationMain::FILE = "Clattermoor";
const std::string ApplicationMain::PACKAGE = "com.vennic.clattermoor";
const std::string ApplicationMain::VERSION = "1.0";

void ApplicationMain::registerIdentity() {
    kit::Lib::setPackage(COMPANY, FILE, PACKAGE, VERSION);
}

void ApplicationMain::main() {
    registerIdentity();
    // The engine goes when the window loop that ran it ends, however it ends, while the statics it
    // leaves its listeners with (the stage) are still there: left to the process's exit, it would
    // go after or before them in an order that depends on how the program was linked.
    struct EngineGoes {
        ~EngineGoes() { Universal::theEngine.reset(); }
    } engineGoes;
    kit::Lib::create(&ApplicationMain::onLoaded, WIDTH, HEIGHT, FRAME_RATE, BACKGROUND,
                     kit::Lib::HARDWARE | kit::Lib::ALLOW_SHADERS | kit::Lib::VSYNC, TITLE);
}

std::string ApplicationMain::executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

void ApplicationMain::onLoaded() {
    try {
        auto current = kit::Lib::current();
        if (auto st = current->stageRef()) {
            st->align = kit::StageAlign::TOP_LEFT;
            st->scaleMode = kit::StageScaleMode::NO_SCALE;
        }
        current->loaderInfo = kit::LoaderInfo::create({});
        std::string folder = executableFolder();
        if (folder.empty()) throw std::runtime_error("the executable's folder is unknown");
        std::filesystem::current_path(folder);
    } catch (const std::exception& e) {
        // Start-up goes on in the inherited directory; say so, since files may not be found.
        rt::trace("ApplicationMain", 0,
                  std::string("Could not make the executable's folder the working directory: ") +
                      e.what());
    }
    const rt::ClassInfo* universal = rt::resolveClass("Universal");
    if (universal && rt::hasStaticMethod(*universal, "main")) {
        // What the start-up throws reaches the process entry, which ends with its message.
        rt::callStatic(*universal, "main", {}, rt::OnThrow::PassAll);
    } else if (const rt::ClassInfo* doc = rt::resolveClass("DocumentClass")) {
        rt::Ref obj = rt::createInstance(*doc, {}, rt::OnThrow::PassAll);
        if (auto display = std::dynamic_pointer_cast<kit::DisplayObject>(obj))
            kit::Lib::current()->addChild(display);
    }
}
