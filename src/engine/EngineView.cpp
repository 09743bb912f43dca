// The view: the background colour, the camera and zoom, screen shaking, full screen and the
// screen effects (shader passes).

#include <algorithm>
#include <cmath>
#include <random>

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/GameConfig.h"
#include "engine/Universal.h"
#include "graphics/StatsOverlay.h"
#include "graphics/shaders/PostProcess.h"
#include "kit/app/Capabilities.h"
#include "kit/display/Graphics.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/geom/Rectangle.h"
#include "models/Actor.h"
#include "models/Background.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "rt/Conv.h"
#include "utils/Utils.h"

namespace com::vennic {

using enginedetail::config;

// ---- background colour --------------------------------------------------------------------------

void Engine::setColorBackground(const std::shared_ptr<models::Resource>& bg) {
    // Resources that are not backgrounds cast to null and draw nothing, as does a missing colour
    // layer.
    auto background = std::dynamic_pointer_cast<models::Background>(bg);
    if (!background || !colorLayer) return;
    // Covers the screen in display pixels; at zoom 0.5 on a 640-wide stage the screen is 1280 game
    // pixels wide, so the fill is 1280 * SCALE.
    background->draw(*colorLayer->graphics, 0, 0, rt::truncToInt(screenWidth * SCALE),
                     rt::truncToInt(screenHeight * SCALE));
}

// ---- camera, zoom -------------------------------------------------------------------------------

void Engine::loadCamera() {
    // The camera is a 2 by 2 actor on the top layer with id -1; it follows the same location rules
    // as any actor.
    camera = std::make_shared<models::Actor>(
        this, -1, models::GameModel::DOODAD_ID, 0, 0, getTopLayer(), 2, 2, nullptr, nullptr,
        nullptr, nullptr, true, false, true, false, models::ActorShape{}, 0, true, false);
    camera->name = "Camera";
    camera->isCamera = true;
    // The camera has no actor type, whatever resource the game numbers 0.
    camera->typeID = -1;
    // Clears the view offset until the first moveCamera works it out.
    cameraX = cameraY = 0;
}

void Engine::cameraFollow(const models::Actor& a) {
    // Aims at the centre of the actor's collision box: colX 100 and cacheWidth 40 give x 120.
    moveCamera(a.colX + a.cacheWidth * 0.5, a.colY + a.cacheHeight * 0.5);
}

// Turns a point in the scene into the view offset: half the screen minus the point, kept between
// the scene's far edge and 0.
void Engine::moveCamera(double x, double y) {
    // Without a scene there is no camera actor: the view is worked out from the asked point.
    double realX = x, realY = y;
    // setLocation may move the camera elsewhere than asked, so the view is worked out from where
    // it ends up.
    if (camera) {
        camera->setLocation(x, y);
        realX = camera->realX;
        realY = camera->realY;
    }
    // With screenWidthHalf 320 and realX 500, cx is -180; with realX 100 it is 220, which the min
    // with 0 below turns into 0, so the view never goes past the scene's left or top edge.
    double cx = screenWidthHalf - std::abs(realX), cy = screenHeightHalf - std::abs(realY);
    // A 1000-wide scene on a 640-wide screen keeps cx at -360 or more, so the view never goes past
    // the scene's right edge.
    cx = std::max(cx, static_cast<double>(screenWidth - sceneWidth));
    cy = std::max(cy, static_cast<double>(screenHeight - sceneHeight));
    cameraX = std::min(SCALE * cx, 0.0);
    cameraY = std::min(SCALE * cy, 0.0);
    cameraTargetX = realX;
    cameraTargetY = realY;
    if (zoomMultiplier != 1.0 && isHUDZoomable && hudLayer) {
        // A zoomable HUD moves with the zoomed scene.
        hudLayer->x = -behavior::Script::getScreenX();
        hudLayer->y = -behavior::Script::getScreenY();
    }
}

void Engine::setZoom(double zoom) {
    // Rejected before the division below; the zoom and the screen are left as they were.
    if (zoom <= 0) {
        rt::trace("Engine", 2942, "You cannot set Zoom less than or equal to 0");
        return;
    }
    zoomMultiplier = zoom;
    // Multiplies the scale recorded by toggleFullscreen, so zooming never builds on an earlier
    // zoom.
    root->scaleX = originalScaleX * zoom;
    root->scaleY = originalScaleY * zoom;
    screenScaleX = root->scaleX;
    screenScaleY = root->scaleY;
    // The screen in game pixels shrinks as the zoom grows: a 640-wide stage at zoom 2 shows 320,
    // half 160.
    const double inv = 1 / zoom;
    screenWidth = rt::truncToInt(inv * config().stageWidth);
    screenWidthHalf = rt::truncToInt(screenWidth * 0.5);
    screenHeight = rt::truncToInt(config().stageHeight * inv);
    screenHeightHalf = rt::truncToInt(screenHeight * 0.5);
    if (scene) setColorBackground(scene->colorBackground);
    // Clips the root to the new screen size.
    root->setScrollRect(std::make_shared<kit::Rectangle>(0, 0, screenWidth, screenHeight));
    // Moved again so the offset is clamped to the new screen and scene edges.
    if (camera)
        moveCamera(camera->realX, camera->realY);
    else
        moveCamera(cameraTargetX, cameraTargetY);
    // The HUD sits in the root and would be zoomed with it; the inverse scale undoes that, so at
    // zoom 2 it scales by 0.5.
    if (!isHUDZoomable) {
        hudLayer->scaleX = inv;
        hudLayer->scaleY = inv;
    }
}

// ---- shaking ------------------------------------------------------------------------------------

void Engine::shakeScreen(double intensity, double duration) {
    // The timer counts milliseconds: 0.5 seconds gives 500.
    shakeTimer = rt::truncToInt(MS_PER_SEC * duration);
    shakeIntensity = intensity;
    isShaking = true;
}

void Engine::shakeStep() {
    if (!isShaking) return;
    // Each fixed step takes STEP_SIZE off; the step that brings it to 0 or below stops the shake.
    shakeTimer -= STEP_SIZE;
    if (shakeTimer > 0) {
        // One generator for the process, seeded once on the first shake.
        static std::mt19937 random{std::random_device{}()};
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double r = unit(random), r2 = unit(random);
        // The offset is uniform across plus or minus intensity times the screen size: intensity
        // 0.05 on a 640-wide screen moves up to 32 game pixels each way.
        master->x = (r * 2 * shakeIntensity * screenWidth - shakeIntensity * screenWidth) * SCALE;
        master->y =
            (r2 * 2 * shakeIntensity * screenHeight - shakeIntensity * screenHeight) * SCALE;
    } else {
        // Puts the master sprite back at the origin.
        stopShakingScreen();
    }
}

void Engine::stopShakingScreen() {
    shakeTimer = 0;
    isShaking = false;
    if (master) {
        master->x = 0;
        master->y = 0;
    }
}

// ---- full screen --------------------------------------------------------------------------------

void Engine::onKeyDown(const rt::Value& event) {
    auto key = event.as<kit::KeyboardEvent>();
    // Only key code 27 acts, and it only ever leaves full screen.
    if (key && key->keyCode == 27) toggleFullscreen(true);
}

void Engine::toggleFullscreen(bool leaveFullScreen) {
    // Forcing the flag true sends the branch below to the windowed path; with false the call
    // switches to whichever mode is not current.
    if (leaveFullScreen) isFullScreen = true;
    if (isFullScreen) {
        isFullScreen = false;
        if (stage) stage->setDisplayState(kit::StageDisplayState::NORMAL);
        // The window uses the configured game scale; full screen starts from 1 and lets Universal
        // lay out the screen again.
        root->scaleX = root->scaleY = config().gameScale;
        root->x = root->y = 0;
        // The overlay's right edge goes to the window width or, in full screen, the device's
        // screen width.
        if (stats) placeStats(rt::truncToInt(config().stageWidth * config().gameScale));
    } else {
        isFullScreen = true;
        if (stage) stage->setDisplayState(kit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
        root->scaleX = root->scaleY = 1;
        if (auto universal = std::dynamic_pointer_cast<Universal>(root))
            universal->initScreen(true);
        if (stats) placeStats(rt::truncToInt(kit::Capabilities::screenResolutionX()));
    }
    // These become the base scale that setZoom multiplies.
    screenScaleX = originalScaleX = root->scaleX;
    screenScaleY = originalScaleY = root->scaleY;
    screenOffsetX = rt::truncToInt(root->x);
    screenOffsetY = rt::truncToInt(root->y);
    // Passes are rebuilt for the new screen size.
    resetShaders();
}

void Engine::placeStats(int32_t rightEdge) {
    // The overlay keeps to the top of the screen, its right side on the given edge.
    stats->x = rightEdge - stats->getBounds(stats.get())->width;
    stats->y = 0;
}

bool Engine::isInFullScreen() const {
    // Reads the stage's real display state, not isFullScreen.
    return stage && stage->displayState() == kit::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

// ---- screen effects -----------------------------------------------------------------------------

void Engine::addShader(const std::shared_ptr<graphics::shaders::PostProcess>& pass,
                       std::optional<bool> addToDisplay) {
    if (!pass) return;
    // Only one screen-drawing pass at a time: adding a second one clears every existing pass,
    // screen-drawing or not.
    if (pass->drawsToScreen()) {
        auto screenPass = std::find_if(shaders.begin(), shaders.end(),
                                       [](const auto& p) { return p && p->drawsToScreen(); });
        if (screenPass != shaders.end()) {
            rt::trace("Engine", 575,
                      "Enabling a shader over an existing shader. Clearing existing shader first.");
            clearShaders();
        }
    }
    // Left out, the choice means show it; false keeps the pass in the list for rebuilds but off
    // the shader layer.
    if (addToDisplay.value_or(true)) shaderLayer->addChild(pass);
    shaders.push_back(pass);
}

void Engine::clearShaders() {
    // Empties the display layer and the list together, so they agree again.
    utils::Utils::removeAllChildren(shaderLayer);
    shaders.clear();
}

void Engine::toggleShadersForHUD() {
    // Swapping the two layers' places in the root's children changes which of them draws over the
    // other.
    if (shaderLayer && hudLayer && root) root->swapChildren(shaderLayer, hudLayer);
}

void Engine::resetShaders() {
    // Null entries are skipped.
    for (const auto& pass : shaders)
        if (pass) pass->rebuild();
}

}  // namespace com::vennic
