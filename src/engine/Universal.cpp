/*
 * Boots the game. main installs the asset catalogue, leaves stage scaling off and adds a new root
 * sprite. When that sprite reaches the stage, init runs services and may enter full screen. It
 * then has ScreenScale decide the placement and creates the engine around the sprite. initScreen
 * copies the sprite's scale and position into ScreenScale and copies the decided values back, plus
 * a clip rectangle.
 */
#include "engine/Universal.h"

#include <pugixml.hpp>

#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "engine/ScreenScale.h"
#include "kit/app/Capabilities.h"
#include "kit/app/Lib.h"
#include "kit/assets/Assets.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/geom/Rectangle.h"

using com::vennic::Engine;

namespace {
com::vennic::GameConfig& config() {
    return com::vennic::GameConfig::current();
}
}  // namespace

// Empty until init has run on a sprite added to the stage.
std::shared_ptr<Engine> Universal::theEngine;

void Universal::main() {
    // The registry's "default" library is the asset catalogue, made from the working folder's
    // manifest when the first asset is asked for.
    DefaultAssetLibrary::install();
    auto current = kit::Lib::current();
    if (auto st = current->stageRef()) {
        st->align = kit::StageAlign::TOP_LEFT;
        // With kit scaling off, every size change comes from ScreenScale's values applied to the
        // root sprite.
        st->scaleMode = kit::StageScaleMode::NO_SCALE;
    }
    current->addChild(std::make_shared<Universal>());
}

Universal::Universal() {
    // The listener is kept so init can remove it again, which makes init run once per sprite.
    addedListener_ = rt::fn([this](rt::Value e) { onAdded(e); });
    addEventListener(kit::Event::ADDED_TO_STAGE, addedListener_);
}

Universal::~Universal() {
    // The key listener exists only after a full-screen start, which added it to the stage that
    // Engine::stage was then set to.
    if (keyListener_ && Engine::stage)
        Engine::stage->removeEventListener(kit::KeyboardEvent::KEY_DOWN, keyListener_);
}

void Universal::onAdded(const rt::Value& event) {
    init();
}

void Universal::init() {
    initServices();
    removeEventListener(kit::Event::ADDED_TO_STAGE, addedListener_);
    if (config().startInFullScreen) {
        // The display state changes first; initScreen(true) then measures the display's resolution
        // rather than the stage size.
        if (auto st = stageRef())
            st->setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
        initScreen(true);
        if (auto st = stageRef()) {
            keyListener_ = rt::fn([this](rt::Value e) { onKeyDown(e); });
            st->addEventListener(kit::KeyboardEvent::KEY_DOWN, keyListener_, false, 2);
        }
    } else {
        initScreen();
    }
    // Created only after Engine::SCALE, IMG_BASE and the placement have been set.
    theEngine = std::make_shared<Engine>(std::static_pointer_cast<kit::Sprite>(shared_from_this()));
}

// Each scale child of desktopScales gives one flag, true only when its enabled attribute is
// exactly "true". The projectScales element is only checked for presence. The file is read again
// on every initScreen.
std::vector<bool> Universal::readScales() {
    const char* path = "assets/data/game.xml";
    rt::Value text = kit::Assets::getText(path);
    if (!text.isText()) throw rt::TextError(std::string("Could not read ") + path);
    pugi::xml_document doc;
    const std::string& body = text.asText();
    if (!doc.load_buffer(body.data(), body.size()))
        throw rt::TextError(std::string(path) + " is not well-formed XML");
    pugi::xml_node root = doc.document_element();
    for (const char* name : {"projectScales", "desktopScales"})
        if (!root.child(name))
            throw rt::TextError(std::string(path) + ": element \"" + root.name() +
                                "\" has no child \"" + name + "\"");
    std::vector<bool> scales;
    for (pugi::xml_node s : root.child("desktopScales").children("scale"))
        scales.push_back(std::string_view(s.attribute("enabled").value()) == "true");
    return scales;
}

void Universal::initScreen(bool full) {
    auto current = kit::Lib::current();
    // The kit root is reset to identity so an earlier placement does not compound with the new
    // one.
    current->x = current->y = 0;
    current->scaleX = current->scaleY = 1;
    Engine::stage = stageRef();
    com::vennic::ScreenScale s;
    s.full = full;
    if (Engine::stage) {
        s.stageWidth = Engine::stage->stageWidth();
        s.stageHeight = Engine::stage->stageHeight();
    }
    s.screenResolutionX = kit::Capabilities::screenResolutionX();
    s.screenResolutionY = kit::Capabilities::screenResolutionY();
    s.screenDPI = kit::Capabilities::screenDPI();
    // A throw here leaves the sprite's placement and clip unchanged.
    s.scales = readScales();
    s.scaleX = scaleX;
    s.scaleY = scaleY;
    s.x = x;
    s.y = y;
    s.decide();
    scaleX = s.scaleX;
    scaleY = s.scaleY;
    x = s.x;
    y = s.y;
    // The clip starts at the sprite's origin with the pixel-sized stage, hiding what fill and
    // centring push outside it.
    setScrollRect(std::make_shared<kit::Rectangle>(0, 0, s.clipWidth, s.clipHeight));
}

RT_DEFINE_CLASS(Universal, "Universal", kit::Sprite) {
    c.ctor<>();
    c.staticMethod("main", &Universal::main);
    c.method("initScreen", &Universal::initScreen);
    c.method("onAdded", &Universal::onAdded);
    c.method("init", &Universal::init);
    c.method("onKeyDown", &Universal::onKeyDown);
    c.method("initServices", &Universal::initServices);
    // The values of the configuration's scale mode.
    c.staticField("NO_SCALING", &Universal::NO_SCALING);
    c.staticField("FULLSCREEN", &Universal::FULLSCREEN);
    c.staticField("STRETCH_TO_FIT", &Universal::STRETCH_TO_FIT);
    c.staticField("SCALE_TO_FIT_LETTERBOX", &Universal::SCALE_TO_FIT_LETTERBOX);
    c.staticField("SCALE_TO_FIT_FILL", &Universal::SCALE_TO_FIT_FILL);
    c.staticField("SCALE_TO_FIT_FULLSCREEN", &Universal::SCALE_TO_FIT_FULLSCREEN);
}
