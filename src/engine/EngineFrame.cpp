// The frame loop: each display frame runs the fixed steps its time allows (tasks, input polls,
// physics, the step's actor pass) and the frame's actor pass, then draws once.

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "graphics/StatsOverlay.h"
#include "graphics/shaders/PostProcess.h"
#include "kit/app/Lib.h"
#include "kit/display/Sprite.h"
#include "kit/tween/Tweener.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/actor/Animation.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2World.h"
#include "rt/Conv.h"

namespace com::vennic {

// ---- frame loop ----------------------------------------------------------------------------

void Engine::onUpdate(const rt::Value& event) {
    // The time since the last frame is capped at 200 ms, so a 750 ms stall adds only 200 to the
    // accumulator and elapsedTime.
    double now = kit::Lib::getTimer();
    double elapsed = now - lastTime;
    if (elapsed >= 200) elapsed = 200;
    acc += elapsed;
    elapsedTime = elapsed;
    advanceTransitions();
    postUpdate(now);
}

void Engine::postUpdate(double now) {
    // Fixed steps run while the accumulator is strictly above STEP_SIZE, and the remainder carries
    // to the next frame. An accumulator exactly equal to STEP_SIZE runs no step this frame.
    while (acc > STEP_SIZE) {
        update(STEP_SIZE);
        acc -= STEP_SIZE;
        // Input is updated after each step, so a press or release is seen by one step only.
        Input::update();
    }
    lastTime = now;
    // The actor refresh and the drawing happen once per frame, even when no step ran.
    refreshActors();
    draw();
    if (stats) stats->frame(static_cast<int32_t>(now));
}

void Engine::update(double elapsed) {
    if (!scene) return;
    kit::Tweener::update();
    // Physics runs only when it is enabled and a world exists.
    bool physics = !NO_PHYSICS && world;
    if (physics) setScreenBounds();
    pollMouse();
    runTasks();
    pollKeys();
    rt::callListeners(whenUpdatedListeners, elapsed);
    if (physics) {
        // The world always advances by a fixed 0.01, whatever elapsed is.
        world->step(0.01, ITERATIONS, ITERATIONS);
        world->clearForces();
        if (DEBUG_DRAW) world->drawDebugData();
    }
    // Regions, tiles and layers are walked by index, so that one removed by a listener during
    // its update cannot invalidate the walk.
    for (int i = 0; i < regions.size(); ++i)
        if (std::shared_ptr<models::Region> region = regions.entries()[i].second)
            region->innerUpdate(elapsed, true);
    // Both lists are cleared after the physics step and before the actor pass, so each step starts
    // with no pairs recorded and no actors marked.
    disableCollisionList.clear();
    collisionPairs.clear();
    models::actor::Animation::updateAll(elapsed);
    updateActors(elapsed);
    keyPollOccurred = false;
    // Actors that died during the pass stop handling collisions only after the whole pass.
    for (const auto& actor : disableCollisionList)
        if (actor) actor->handlesCollisions = false;
    for (size_t i = 0; i < animatedTiles.size(); ++i) {
        if (std::shared_ptr<models::scene::Tile> tile = animatedTiles[i]) {
            tile->update(elapsed);
            // The flag accumulates over the steps and is cleared by draw.
            tileUpdated = tileUpdated || tile->updateSource;
        }
    }
    updateTransition(elapsed);
    for (int i = 0; i < layers.size(); ++i)
        if (std::shared_ptr<models::scene::layers::RegularLayer> layer = layers.entries()[i].second)
            layer->updatePosition(cameraX, cameraY, elapsed);
    if (!NO_PHYSICS && DEBUG_DRAW) {
        debugLayer->x = cameraX;
        debugLayer->y = cameraY;
    }
    shakeStep();
}

// Every task advances by STEP_SIZE. Null entries are erased without advancing the index, as are
// finished tasks.
void Engine::runTasks() {
    size_t i = 0;
    while (i < tasks.size()) {
        std::shared_ptr<behavior::TimedTask> task = tasks[i];
        if (!task) {
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!task->done) task->update(STEP_SIZE);
        if (task->done) {
            // The walk may have changed the list: remove this task wherever it now is.
            if (i < tasks.size() && tasks[i] == task)
                tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            else
                removeTask(task);
            continue;
        }
        ++i;
    }
}

void Engine::pollMouse() {
    // Positions are divided by SCALE and truncated. With SCALE 2, a mouseX of 101 gives 50.
    double x = rt::truncToInt(Input::mouseX / SCALE);
    double y = rt::truncToInt(Input::mouseY / SCALE);
    if (Input::mousePressed) {
        behavior::Script::mpx = x;
        behavior::Script::mpy = y;
        rt::callListeners(whenMousePressedListeners);
    }
    if (Input::mouseReleased) {
        behavior::Script::mrx = x;
        behavior::Script::mry = y;
        rt::callListeners(whenMouseReleasedListeners);
    }
    // Moved listeners fire only when the scaled position changes. Dragged listeners also need the
    // button held, and not freshly pressed.
    if (x != mx || y != my) {
        mx = x;
        my = y;
        rt::callListeners(whenMouseMovedListeners);
        if (Input::mouseDown && !Input::mousePressed) rt::callListeners(whenMouseDraggedListeners);
    }
}

// ---- actor passes of the step and of the frame --------------------------------------------------

template <class F>
void Engine::forEachActor(F&& f) {
    // The index advances only if its slot still holds the same actor. When the callback removes
    // the current actor, the entry now at that index is visited next instead of skipped.
    for (int i = 0; i < allActors.size();) {
        ActorRef actor = allActors.entries()[static_cast<size_t>(i)].second;
        if (actor) f(actor);
        if (i < allActors.size() && allActors.entries()[static_cast<size_t>(i)].second == actor)
            ++i;
    }
}

void Engine::updateActors(double elapsed) {
    double left = -cameraX / SCALE, top = -cameraY / SCALE;
    forEachActor([&](const ActorRef& a) {
        if (a->dead || a->recycled) return;
        bool onScreen;
        // An actor with physics mode 0 or below and no active body counts as off screen. Any other
        // actor is tested against the camera view widened by the paddings.
        if (a->physicsMode <= 0 && (!a->body || !a->body->isActive()))
            onScreen = false;
        else
            onScreen = a->colX + a->cacheWidth >= left - paddingLeft &&
                       a->colY + a->cacheHeight >= top - paddingTop &&
                       a->colX < left + screenWidth + paddingRight &&
                       a->colY < top + screenHeight + paddingBottom;
        a->isOnScreenCache = onScreen;
        // A mode 0 actor without a body is never updated. A negative mode only gets the screen
        // cache.
        if (a->physicsMode == 0) {
            if (a->body) {
                if (a->killLeaveScreen && !onScreen)
                    recycleActor(a);
                else if (a->body->isActive() || a->alwaysSimulate || a->isHUD)
                    a->innerUpdate(elapsed, false);
            }
        } else if (a->physicsMode > 0) {
            if (a->killLeaveScreen && !onScreen)
                recycleActor(a);
            else if (onScreen || a->alwaysSimulate || a->isHUD)
                a->innerUpdate(elapsed, false);
        }
        if (a->dead) disableCollisionList.push_back(a);
    });
}

void Engine::refreshActors() {
    forEachActor([&](const ActorRef& a) {
        if (a->physicsMode == 0 && !a->body) return;
        if (a->currAnimation && a->currAnimation->needsBitmapUpdate())
            a->currAnimation->updateBitmap();
        // Dead and dying actors are removed here, once per frame, not during the steps.
        if (a->dead || a->dying) {
            removeActor(a);
        } else if (a->updateMatrix || a->resetOrigin) {
            a->updateDrawingMatrix();
            a->updateMatrix = a->resetOrigin = false;
        } else if (a->smoothMove && (a->drawX != a->realX || a->drawY != a->realY)) {
            a->updateDrawingMatrix();
        }
    });
}

// ---- drawing pass --------------------------------------------------------------------------

void Engine::draw() {
    // Overlays are cleared every frame before actors draw on them again.
    for (const auto& layer : interactiveLayers) {
        if (!layer) continue;
        if (layer->overlay) layer->overlay->graphics->clear();
        if (layer->bitmapOverlay) layer->bitmapOverlay->graphics->clear();
    }
    // The walk goes backwards, so removing an entry does not skip the next one.
    for (int i = hudActors.size() - 1; i >= 0; --i) {
        auto [id, actor] = hudActors.entries()[i];
        if (actor && (actor->dead || actor->recycled)) hudActors.remove(id);
    }
    // Actors' own drawings go onto their layer's overlay. An actor on a layer that has no overlay
    // (a background layer) has nowhere to draw and is passed over.
    // The table is walked in place (nothing is copied each frame); listeners may add or remove
    // actors meanwhile.
    forEachActor([&](const ActorRef& actor) {
        rt::ListRef listeners = actor->whenDrawingListeners;
        if (!listeners || listeners->empty()) return;
        auto layer = std::dynamic_pointer_cast<models::scene::Layer>(layers.get(actor->layerID));
        if (!layer || !layer->overlay) return;
        layer->drawnOn = true;
        g->graphics = layer->overlay->graphics;
        g->canvas = layer->bitmapOverlay;
        g->translateToActor(actor);
        g->resetGraphicsSettings();
        rt::callListeners(listeners, g, 0, 0);
    });
    for (const auto& layer : interactiveLayers) {
        // Tiles are redrawn only after a tile animated or the layer's camera moved. The offset is
        // truncated: factor 0.5 and cameraX -301 give -150.
        if (!layer || !(tileUpdated || layer->cameraMoved)) continue;
        if (layer->tiles)
            layer->tiles->draw(rt::truncToInt(layer->scrollFactorX * cameraX),
                               rt::truncToInt(layer->scrollFactorY * cameraY));
        layer->cameraMoved = false;
    }
    tileUpdated = false;

    // Scene-level drawing happens in screen coordinates on the transition layer, after all actor
    // drawing.
    g->graphics = transitionLayer->graphics;
    g->canvas = transitionBitmapLayer;
    g->translateToScreen();
    g->graphics->clear();
    g->canvas->graphics->clear();
    g->resetGraphicsSettings();
    rt::callListeners(whenDrawingListeners, g, 0, 0);

    drawTransition();

    // The scene reaches the passes through the first one that can draw.
    for (const auto& pass : shaders) {
        // Only the first linked pass captures the scene.
        if (pass && pass->linked()) {
            pass->capture();
            break;
        }
    }
}

}  // namespace com::vennic
