// Actor display: frames, images, filters, drawing, layers, screen anchoring and the mouse.

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "kit/display/Transform.h"
#include "models/Actor.h"
#include "models/ActorInternal.h"
#include "models/EngineLink.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/dynamics/P2Body.h"

namespace com::vennic::models {

// ---- appearance ------------------------------------------------------------------------------

void Actor::redrawFrame(graphics::SheetAnimation& display) {
    display.updateBitmap();
}

// Removes each attached image from this actor's children, then empties the list.
void Actor::removeAttachedImages() {
    for (const auto& img : attachedImages) removeChild(img);
    attachedImages.clear();
}

// Rewrites every animation's image in place, treating pixels as ARGB: pixels with alpha byte 0 are
// skipped, alpha is kept, and the callback edits r, g, b by reference. Callbacks must keep
// channels within 0 to 255, since they are packed back without masking. Each image is marked
// changed and its display redrawn.
template <class F>
void Actor::forEachOpaquePixel(F&& f) {
    for (const auto& [n, display] : animationMap) {
        if (!display || !display->tilesheet || !display->tilesheet->image()) continue;
        auto& img = *display->tilesheet->image();
        uint32_t* px = img.pixels();
        size_t count = static_cast<size_t>(img.width()) * static_cast<size_t>(img.height());
        for (size_t i = 0; i < count; ++i) {
            uint32_t p = px[i];
            if ((p >> 24) == 0) continue;
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            f(r, g, b);
            // Example with the negative callback: 0x80FF0000 gives r 0, g 255, b 255 and becomes
            // 0x8000FFFF.
            px[i] = (p & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        }
        img.markChanged();
        redrawFrame(*display);
    }
}

// Only the first descriptor is used: its item 0 is the filter name and later items are numbers
// read through num.
void Actor::setFilter(const rt::ListRef& filters) {
    if (!filters || filters->empty()) return;
    rt::ListRef f = filters->at(0).as<rt::List>();
    if (!f || f->empty()) return;
    std::string filterName = rt::toText(f->at(0));
    auto num = [&](int i) { return f->get(i).number(); };
    // Filters that rewrite pixels first keep a clone of each image in backupAnimationMap for
    // clearFilters and point each display at a new tilesheet over another clone. This runs once;
    // later filters edit the same copies.
    if (filterName != "TintFilter" && !animsBackedUp) {
        backupAnimationMap.clear();
        for (const auto& [n, display] : animationMap) {
            if (!display || !display->tilesheet || !display->tilesheet->image()) continue;
            const auto& image = display->tilesheet->image();
            backupAnimationMap[n] = image->clone();
            // The actor's own copy of the strip, with the same frame rectangles.
            auto sheet = std::make_shared<kit::Tilesheet>(image->clone());
            // At least 1 so the row division below never divides by zero.
            int32_t across = std::max(1, display->framesAcross);
            // Runs at least once: with no frames a single frame rectangle is added and the loop
            // stops. Example: 4 across, frames 32 by 48, frame 5 sits at (32, 48).
            for (int32_t i = 0; i < display->getNumFrames() || i == 0; ++i) {
                sheet->addTileRect(kit::Rectangle(
                    (i % across) * display->frameWidth,
                    std::floor(static_cast<double>(i) / across) * display->frameHeight,
                    display->frameWidth, display->frameHeight));
                if (display->getNumFrames() == 0) break;
            }
            display->tilesheet = sheet;
            redrawFrame(*display);
        }
        animsBackedUp = true;
    }
    if (filterName == "NegativeFilter") {
        forEachOpaquePixel([](int& r, int& g, int& b) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        });
    } else if (filterName == "TintFilter") {
        tint = true;
        // The descriptor carries channel bytes (0 to 255); the display multiplies by fractions.
        constexpr double kByte = 255;
        // Tint changes no pixels, so it needs no backup. Example: item 1 = 255, item 2 = 0, item 4
        // = 0.5 gives k 0.5, red min(1.5, 1) = 1 and green 0.5.
        double k = 1 - num(4);
        for (const auto& [n, display] : animationMap) {
            if (!display) continue;
            display->tint = true;
            display->redValue = std::min(num(1) / kByte + k, 1.0);
            display->greenValue = std::min(num(2) / kByte + k, 1.0);
            display->blueValue = std::min(num(3) / kByte + k, 1.0);
            redrawFrame(*display);
        }
    } else if (filterName == "GrayscaleFilter") {
        // A third of the sum keeps a grey pixel's brightness (100, 100, 100 stays 100).
        forEachOpaquePixel([](int& r, int& g, int& b) {
            // Example: (30, 60, 90) becomes 60 in all three channels.
            int grey = std::clamp(static_cast<int>((r + g + b) / 3.0), 0, 255);
            r = g = b = grey;
        });
    } else {
        // Items 1 to 20 form four rows of five; only the red, green and blue rows are applied,
        // each without its fourth coefficient, so alpha is untouched.
        double m[20];
        for (int i = 0; i < 20; ++i) m[i] = num(i + 1);
        // Clamps and truncates: 254.5 gives 255, 0.9 gives 0, 120.7 gives 120.
        auto channel = [](double v) { return v > 254 ? 255 : v < 1 ? 0 : static_cast<int>(v); };
        forEachOpaquePixel([&](int& r, int& g, int& b) {
            double R = r, G = g, B = b;
            r = channel(m[0] * R + m[1] * G + m[2] * B + m[4]);
            g = channel(m[5] * R + m[6] * G + m[7] * B + m[9]);
            b = channel(m[10] * R + m[11] * G + m[12] * B + m[14]);
        });
    }
}

// With a backup, each saved image is copied back into its display's current image by animation
// name and tint turned off; otherwise only tinted displays are reset. Neither animsBackedUp nor
// the actor's tint flag is cleared, so later filters reuse the same copies.
void Actor::clearFilters() {
    if (animsBackedUp) {
        for (const auto& [n, backup] : backupAnimationMap) {
            auto it = animationMap.find(n);
            if (it == animationMap.end() || !it->second || !it->second->tilesheet) continue;
            auto& display = *it->second;
            display.tilesheet->image()->copyPixels(*backup, *backup->rect(), kit::Point(0, 0));
            display.tint = false;
            redrawFrame(display);
        }
    } else if (tint) {
        for (const auto& [n, display] : animationMap) {
            if (!display) continue;
            display->tint = false;
            redrawFrame(*display);
        }
    }
}

// Every display gets the same blend name as text and is redrawn.
void Actor::setBlendMode(const rt::Value& blendMode) {
    std::string text = rt::toText(blendMode);
    for (const auto& [n, display] : animationMap) {
        if (!display) continue;
        display->blendName = text;
        redrawFrame(*display);
    }
}

void Actor::resetBlendMode() {
    setBlendMode(rt::Value("NORMAL"));
}

// Shows the current animation and every display in the map, so switching animation later still
// finds it visible.
void Actor::enableActorDrawing() {
    drawActor = true;
    if (currAnimation) currAnimation->visible = true;
    for (const auto& [n, display] : animationMap)
        if (display) display->visible = true;
}

void Actor::disableActorDrawing() {
    drawActor = false;
    if (currAnimation) currAnimation->visible = false;
    for (const auto& [n, display] : animationMap)
        if (display) display->visible = false;
}

// With g.drawActor set the camera offset is added to the draw position. The turn correction reads
// transformMatrix, so updateDrawingMatrix must have run for the current state.
void Actor::drawImage(graphics::G& g) {
    if (!currAnimation) return;
    double px = g.x, py = g.y;
    if (g.drawActor) {
        px += Engine::cameraX;
        py += Engine::cameraY;
    }
    // A turned actor's frame is drawn about its centre: move by the difference between the
    // display transform and the transform turned about the frame's centre, whichever way it turns.
    if (realAngle != 0) {
        double scale = Engine::SCALE;
        transformPoint->setTo(-cacheWidth * scale * 0.5, -cacheHeight * scale * 0.5);
        drawMatrix->identity();
        drawMatrix->translate(-transformPoint->x * scale, -transformPoint->y * scale);
        drawMatrix->scale(realScaleX, realScaleY);
        drawMatrix->rotate(realAngle * DEG_TO_RAD);
        drawMatrix->translate(colX * scale, colY * scale);
        px += transformMatrix->tx - drawMatrix->tx;
        py += transformMatrix->ty - drawMatrix->ty;
    }
    currAnimation->draw(g, px, py, realAngle * DEG_TO_RAD, g.alpha);
}

std::shared_ptr<kit::BitmapData> Actor::getCurrentImage() {
    return currAnimation ? currAnimation->getCurrentImage() : nullptr;
}

// While paused the draw position and matrix stay as they were. The draw position comes from
// smoothing, from the physics body scaled by physicsScale, or from realX and realY.
void Actor::updateDrawingMatrix() {
    if (paused) return;
    if (smoothMove) {
        // On the first smoothed move the draw position jumps to the real one, so it doesn't glide
        // in from its old value.
        if (!firstMove) {
            drawX = realX;
            drawY = realY;
            firstMove = true;
        }
        moveXDistance = realX - drawX;
        moveYDistance = realY - drawY;
        // Example with minMove 1, moveMultiplier 0.33, maxMove 100: d 30 moves 9.9; d 2 moves 1
        // (0.66 is under minMove); d 150 snaps to the real position, as does any d within plus or
        // minus minMove.
        auto glide = [&](double d, double p, double r) {
            if (d > minMove) {
                if (minMove < d * moveMultiplier) return d > maxMove ? r : p + d * moveMultiplier;
                return p + minMove;
            }
            if (d < -minMove) {
                if (-minMove > d * moveMultiplier) return d < -maxMove ? r : p + d * moveMultiplier;
                return p - minMove;
            }
            return r;
        };
        drawX = glide(moveXDistance, drawX, realX);
        drawY = glide(moveYDistance, drawY, realY);
    } else if (physicsMode == 0 && body) {
        drawX = body->getPosition().x * Engine::physicsScale;
        drawY = body->getPosition().y * Engine::physicsScale;
    } else {
        drawX = realX;
        drawY = realY;
    }
    // Order matters: origin offset, then scale, then rotation (skipped at angle 0), then the
    // position, each offset multiplied by SCALE.
    double scale = Engine::SCALE;
    transformPoint->x = currOrigin->x - cacheWidth * scale * 0.5;
    transformPoint->y = currOrigin->y - cacheHeight * scale * 0.5;
    transformMatrix->identity();
    transformMatrix->translate(-transformPoint->x * scale, -transformPoint->y * scale);
    transformMatrix->scale(realScaleX, realScaleY);
    if (realAngle != 0) transformMatrix->rotate(realAngle * DEG_TO_RAD);
    double dx = drawX, dy = drawY;
    // Only the position is snapped to whole pixels; the origin offset is not.
    if (engine_link::pixelsnap()) {
        dx = wholePixel(dx);
        dy = wholePixel(dy);
    }
    transformMatrix->translate(dx * scale, dy * scale);
    // The transform object is fetched once and reused.
    if (!transformObj) transformObj = transform();
    transformObj->setMatrix(transformMatrix);
}

// ---- layers and screen anchoring ----

// Actors anchored to the screen live on the HUD layer and ignore moves between scene layers.

std::string Actor::getLayerName() const {
    // Without an engine or a matching layer the name is empty.
    auto layer = engine ? engine->layers.get(layerID) : nullptr;
    return layer ? layer->layerName : std::string();
}

// Without an engine or a matching layer the order is -1.
int32_t Actor::getLayerOrder() const {
    auto layer = engine ? engine->layers.get(layerID) : nullptr;
    return layer ? layer->order : -1;
}

// Screen-anchored actors ignore every layer move below.
void Actor::moveToLayer(int32_t refType, const std::string& ref) {
    if (!isHUD && engine) engine->moveToLayer(self(), refType, ref);
}

void Actor::bringToFront() {
    if (!isHUD && engine) engine->bringToFront(self());
}

void Actor::bringForward() {
    if (!isHUD && engine) engine->bringForward(self());
}

void Actor::sendToBack() {
    if (!isHUD && engine) engine->sendToBack(self());
}

void Actor::sendBackward() {
    if (!isHUD && engine) engine->sendBackward(self());
}

// Keeps a physics body always active, takes the actor off its scene layer, registers it as a HUD
// actor and parents it to the HUD layer when one exists.
void Actor::anchorToScreen() {
    if (physicsMode == 0 && body) body->setAlwaysActive(true);
    isHUD = true;
    if (engine) {
        engine->removeActorFromLayer(self(), layerID);
        engine->addHUDActor(self());
        if (engine->hudLayer) engine->hudLayer->addChild(self());
    }
    updateMatrix = true;
}

// The body returns to whatever alwaysSimulate says. removeHUDActor is the same list
// makeAlwaysSimulate adds to, so unanchoring also takes an always-simulated actor off it.
void Actor::unanchorFromScreen() {
    if (physicsMode == 0 && body) body->setAlwaysActive(alwaysSimulate);
    isHUD = false;
    if (engine) {
        engine->removeHUDActor(self());
        // Removed from the HUD layer only while that layer is still its parent.
        if (engine->hudLayer && parent() == engine->hudLayer.get())
            engine->hudLayer->removeChild(self());
        engine->moveActorToLayer(self(), layerID);
    }
    updateMatrix = true;
}

// Does nothing if already set; alterBody false leaves the body's active state alone.
void Actor::makeAlwaysSimulate(bool alterBody) {
    if (alwaysSimulate) return;
    if (physicsMode == 0 && body && alterBody) body->setAlwaysActive(true);
    alwaysSimulate = true;
    if (engine) engine->addHUDActor(self());
}

// Does nothing unless set; alterBody false leaves the body's active state alone.
void Actor::makeSometimesSimulate(bool alterBody) {
    if (!alwaysSimulate) return;
    if (physicsMode == 0 && body && alterBody) body->setAlwaysActive(false);
    alwaysSimulate = false;
    if (engine) engine->removeHUDActor(self());
}

void Actor::moveToBottom() {
    if (auto* p = parent()) p->setChildIndex(self(), 0);
}

void Actor::moveToTop() {
    if (auto* p = parent()) p->setChildIndex(self(), p->numChildren() - 1);
}

// Already at index 0 stays put.
void Actor::moveDown() {
    auto* p = parent();
    if (!p) return;
    int i = p->getChildIndex(self());
    if (i > 0) p->setChildIndex(self(), i - 1);
}

// Already the last child stays put.
void Actor::moveUp() {
    auto* p = parent();
    if (!p) return;
    int i = p->getChildIndex(self());
    if (i < p->numChildren() - 1) p->setChildIndex(self(), i + 1);
}

// -1 when the actor has no parent.
int32_t Actor::getZIndex() const {
    auto* p = parent();
    return p ? p->getChildIndex(std::const_pointer_cast<Actor>(
                   std::static_pointer_cast<const Actor>(shared_from_this())))
             : -1;
}

// Clamped into range: with 5 children, 9 becomes 4 and -3 becomes 0.
void Actor::setZIndex(int32_t index) {
    auto* p = parent();
    if (!p) return;
    int32_t i = std::min(index, p->numChildren() - 1);
    p->setChildIndex(self(), std::max(0, i));
}

// Turns the mouse into actor space: HUD actors subtract the HUD layer position, others subtract
// the camera times their layer's scroll factors, then both divide by SCALE.
bool Actor::isMouseOver() {
    double scale = Engine::SCALE;
    double mx, my;
    if (isHUD && engine && engine->hudLayer) {
        mx = (Input::mouseX - engine->hudLayer->x) / scale;
        my = (Input::mouseY - engine->hudLayer->y) / scale;
    } else {
        double sfx = 1, sfy = 1;
        if (engine)
            if (auto layer = engine->layers.get(layerID)) {
                sfx = layer->scrollFactorX;
                sfy = layer->scrollFactorY;
            }
        mx = (Input::mouseX - sfx * Engine::cameraX) / scale;
        my = (Input::mouseY - sfy * Engine::cameraY) / scale;
    }
    double sx = scaleX, sy = scaleY;
    // The box grows by half the size times (scale - 1) on each side. Example: cacheWidth 40,
    // scaleX 2 gives hw 20, left colX - 20 and width 80.
    double hw = std::floor(cacheWidth * 0.5), hh = std::floor(cacheHeight * 0.5);
    double left = colX - hw * (sx - 1), top = colY - hh * (sy - 1);
    double width = cacheWidth + 2 * hw * (sx - 1), height = cacheHeight + 2 * hh * (sy - 1);
    // The mouse is turned back by the rotation about the scaled origin instead of turning the box.
    if (rotation != 0) {
        double px = sx * currOrigin->x + left, py = sy * currOrigin->y + top;
        double a = -rotation * DEG_TO_RAD;
        double dx = mx - px, dy = my - py;
        mx = px + dx * std::cos(a) - dy * std::sin(a);
        my = py + dx * std::sin(a) + dy * std::cos(a);
    }
    if (isHUD && engine && !engine->isHUDZoomable) {
        double z = engine->zoomMultiplier;
        left /= z;
        top /= z;
        width /= z;
        height /= z;
    }
    // Half-open: the right and bottom edges fall outside.
    return left <= mx && mx < left + width && top <= my && my < top + height;
}

// Combines the hit test with the matching input flag; each of these four reads the current Input
// state.
bool Actor::isMouseHover() {
    return isMouseOver() && Input::mouseUp;
}

bool Actor::isMouseDown() {
    return isMouseOver() && Input::mouseDown;
}

bool Actor::isMousePressed() {
    return isMouseOver() && Input::mousePressed;
}

bool Actor::isMouseReleased() {
    return isMouseOver() && Input::mouseReleased;
}

}  // namespace com::vennic::models
