#include "models/Actor.h"

#include <algorithm>
#include <cmath>

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "engine/Data.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/G.h"
#include "graphics/SheetAnimation.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Tilesheet.h"
#include "kit/display/Transform.h"
#include "kit/tween/Tweener.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "models/Region.h"
#include "models/actor/ActorType.h"
#include "models/actor/AngleHolder.h"
#include "models/actor/Animation.h"
#include "models/actor/Collision.h"
#include "models/actor/CollisionPoint.h"
#include "models/actor/Group.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "models/collision/Masklist.h"
#include "models/scene/layers/RegularLayer.h"
#include "physics2d/collision/P2WorldManifold.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "physics2d/dynamics/P2BodyDef.h"
#include "physics2d/dynamics/P2Fixture.h"
#include "physics2d/dynamics/P2World.h"
#include "physics2d/dynamics/contacts/P2Contact.h"
#include "physics2d/dynamics/contacts/P2ContactEdge.h"
#include "utils/Utils.h"

namespace com::vennic::models {

using physics2d::collision::shapes::P2CircleShape;
using physics2d::collision::shapes::P2PolygonShape;
using physics2d::collision::shapes::P2Shape;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;
using physics2d::dynamics::P2BodyDef;
using physics2d::dynamics::P2FixtureDef;
using utils::Utils;

namespace {
constexpr double RAD_TO_DEG = 57.29577951308402;
constexpr double DEG_TO_RAD = 0.01745329251994278;

double toPhysical(double v) {
    return Engine::toPhysicalUnits(v);
}
double toPixels(double v) {
    return Engine::toPixelUnits(v);
}
int32_t floorInt(double v) {
    return static_cast<int32_t>(std::floor(v));
}
double wholePixel(double v) {
    return std::floor(v + 0.5);
}

// The tween kit's easing from a script value (linear when none was given).
kit::EasingRef easingOf(const rt::Value& easing) {
    return easing.as<kit::Easing>();
}

// Every contact of the body is ended through the world's contact listener.
void endContacts(P2Body* body) {
    if (!body || !body->getWorld()) return;
    auto* listener = body->getWorld()->m_contactManager.m_contactListener;
    if (!listener) return;
    for (auto* edge = body->getContactList(); edge;) {
        auto* next = edge->next;
        listener->endContact(edge->contact);
        edge = next;
    }
}
}  // namespace

rt::Value Actor::lastCollided;

// ---- construction ----------------------------------------------------------------------------

Actor::Actor(Engine* eng, int32_t id, int32_t gid, double x, double y, int32_t layer, double width,
             double height, SpriteRef spr, rt::StrMapRef behaviorValues, ActorTypeRef actorType,
             BodyDefRef def, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
             ActorShape shape, int32_t tid, bool autoScl, bool ignoreGrav, int32_t mode) {
    // Smooth-motion defaults, flags and counters have their start values from the declarations.
    if (Engine::NO_PHYSICS && mode == 0) mode = 1;
    _point = Utils::point;
    _moveX = _moveY = 0;
    HITBOX = std::make_shared<collision::Mask>();
    set_shape(HITBOX);
    if (isRegion && Engine::NO_PHYSICS) {
        HITBOX = std::make_shared<collision::Hitbox>(static_cast<int32_t>(width),
                                                     static_cast<int32_t>(height), 0, 0, false,
                                                     GameModel::REGION_ID);
        shape = HITBOX;
        set_shape(HITBOX);
    }
    this->x = this->y = rotation = 0;
    solid = !isSensor;
    if (mode > 0) {
        this->x = x * Engine::physicsScale;
        this->y = y * Engine::physicsScale;
    } else {
        this->x = x;
        this->y = y;
    }
    colX = realX = x;
    colY = realY = y;
    lastScale = std::make_shared<kit::Point>(1, 1);
    tweenLoc = std::make_shared<kit::Point>(0, 0);
    tweenAngle = std::make_shared<actor::AngleHolder>();
    transformPoint = std::make_shared<kit::Point>(0, 0);
    transformMatrix = std::make_shared<kit::Matrix>();
    drawMatrix = std::make_shared<kit::Matrix>();
    currOrigin = std::make_shared<kit::Point>(0, 0);
    currOffset = std::make_shared<kit::Point>(0, 0);
    registry = rt::StrMap::make();
    physicsMode = mode;
    autoScale = autoScl;
    ignoreGravity = defaultGravity = ignoreGrav;
    allListeners = rt::IntMap::make();
    allListenerReferences = rt::List::make();
    whenCreatedListeners = rt::List::make();
    whenUpdatedListeners = rt::List::make();
    whenDrawingListeners = rt::List::make();
    whenKilledListeners = rt::List::make();
    mouseOverListeners = rt::List::make();
    positionListeners = rt::List::make();
    collisionListeners = rt::List::make();
    resetCollisionTables();
    name = "Unknown";
    ID = id;
    layerID = layer;
    typeID = tid;
    groupID = gid;
    engine = eng;
    if (GameModel::instance || Data::instance) {
        const auto& table = GameModel::get()->groupsCollidesWith;
        if (auto it = table.find(gid); it != table.end()) groupsToCollideWith = it->second;
    }
    behaviors = std::make_shared<behavior::BehaviorManager>();
    sprite = spr;

    if (sprite) {
        // The sprite record is the one the actor type names; a sprite given without a type is
        // taken as it is.
        SpriteRef record = sprite;
        if (actorType)
            record = std::dynamic_pointer_cast<actor::Sprite>(
                Data::get()->resource(actorType->spriteID));
        if (record) {
            type = std::dynamic_pointer_cast<actor::ActorType>(Data::get()->resource(typeID));
            for (const auto& [animId, a] : record->animations) {
                if (!a) continue;
                addAnim(a->animID, a->animName, a->imgData, a->frameCount, a->framesAcross,
                        a->framesDown, a->originX, a->originY, a->sharedDurations(), a->looping,
                        physicsMode > 0 ? &a->simpleShapes : nullptr,
                        physicsMode > 0 ? nullptr : &a->physicsShapes);
            }
        }
    }
    addAnim(-1, "recyclingDefault", nullptr, 1, 1, 1, 1.0, 1.0,
            std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{1000}), false);

    auto* world = engine ? engine->world.get() : nullptr;
    if (def && physicsMode == 0 && world) {
        if (def->bullet) physics2d::dynamics::P2World::m_continuousPhysics = true;
        def->groupID = groupID;
        initFromBody(def);
        P2PolygonShape placeholder;
        placeholder.setAsBox(1, 1);
        body->createFixture2(placeholder, 0.1);
        md = std::make_shared<physics2d::collision::shapes::P2MassData>();
        md->mass = def->mass;
        md->I = def->aMass;
        md->center = P2Vec2(0, 0);
        body->setMassData(*md);
        bodyScale = std::make_shared<kit::Point>(1, 1);
    } else {
        if (std::holds_alternative<std::monostate>(shape))
            shape = std::shared_ptr<const P2Shape>(createBox(width, height));
        if (def) continuousCollision = def->bullet;
        if (isRegion) {
            isSensor = true;
            canRotate = false;
        }
        if (isTerrainRegion) canRotate = false;
        if (auto* mask = std::get_if<MaskRef>(&shape)) {
            set_shape(*mask);
            isTerrain = true;
        } else if (physicsMode == 0 && world) {
            initBody(groupID, isSensor, isStationary, isKinematic, canRotate, shape);
        }
    }

    switchToDefaultAnimation();

    if (sprite) {
        setLocation(toPixels(x), toPixels(y));
    } else if (std::holds_alternative<MaskRef>(shape)) {
        auto cover =
            std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(1, 1, true, 0));
        cover->x = width;
        cover->y = height;
        addChild(cover);
        setWidth(width);
        setHeight(height);
        cacheWidth = kit::Sprite::getWidth();
        cacheHeight = kit::Sprite::getHeight();
    } else if (physicsMode == 0 && body) {
        body->setPosition(P2Vec2(x, y));
    }
    // The behaviours of `behaviorValues` (else of the type) are built now and started later by
    // `initScripts`. They point back at their owner without owning it.
    if (!behaviorValues && actorType) behaviorValues = actorType->behaviorValues;
    if (behaviorValues && engine)
        Engine::initBehaviors(*behaviors, behaviorValues, rt::Value(rt::Ref(rt::Ref(), this)),
                              rt::Ref(rt::Ref(), engine), false);
}

Actor::~Actor() = default;

std::shared_ptr<P2Shape> Actor::createBox(double width, double height) {
    auto box = std::make_shared<P2PolygonShape>();
    box->setAsBox(toPhysical(width * 0.5), toPhysical(height * 0.5));
    return box;
}

// ---- animations ------------------------------------------------------------------------------

void Actor::addAnim(int32_t animID, const std::string& animName,
                    const std::shared_ptr<kit::BitmapData>& imgData, int32_t frameCount,
                    int32_t framesAcross, int32_t framesDown, double ox, double oy,
                    std::shared_ptr<const std::vector<int32_t>> durations, bool looping,
                    const std::map<int32_t, collision::HitboxRef>* simpleShapes,
                    const std::map<int32_t, FixtureDefRef>* physicsShapes) {
    if (physicsMode == 0) {
        if (physicsShapes) {
            auto& list = shapeMap[animName];
            list.clear();
            for (const auto& [sid, d] : *physicsShapes) list.push_back(d);
        }
    } else {
        std::vector<MaskRef> list;
        if (physicsMode == 1 && simpleShapes) {
            for (const auto& [sid, h] : *simpleShapes) {
                if (!h) continue;
                // Each actor collides through its own copy of the strip's boxes.
                auto copy = h->clone();
                copy->assignTo(this);
                list.push_back(copy);
            }
        }
        maskMap[animName] = std::make_shared<collision::Masklist>(list, this);
    }

    AnimationRef display;
    if (imgData && imgData->width() > 0 && imgData->height() > 0) {
        auto sheet = std::make_shared<kit::Tilesheet>(imgData);
        int32_t across = std::max(1, framesAcross), down = std::max(1, framesDown);
        int32_t fw = imgData->width() / across, fh = imgData->height() / down;
        for (int32_t i = 0; i < frameCount; ++i)
            sheet->addTileRect(kit::Rectangle(
                (i % across) * fw, std::floor(static_cast<double>(i) / across) * fh, fw, fh));
        std::shared_ptr<actor::Animation> model;
        if (sprite) {
            auto it = sprite->animations.find(animID);
            if (it != sprite->animations.end() && it->second && it->second->sync)
                model = it->second;
        }
        display = std::make_shared<graphics::SheetAnimation>(sheet, std::move(durations), fw, fh,
                                                             looping, model);
        display->framesAcross = framesAcross;
    } else {
        auto blank = std::make_shared<kit::BitmapData>(16, 16, true, 0);
        auto sheet = std::make_shared<kit::Tilesheet>(blank);
        sheet->addTileRect(kit::Rectangle(0, 0, 16, 16));
        display = std::make_shared<graphics::SheetAnimation>(
            sheet, std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{1000000}), 16,
            16, false, nullptr);
        display->framesAcross = 1;
    }
    animationMap[animName] = display;
    originMap[animName] = P2Vec2(ox, oy);
}

void Actor::addAnimation(const std::string& animName, const AnimationRef& animation) {
    animationMap[animName] = animation;
}

void Actor::switchToDefaultAnimation() {
    if (!sprite || sprite->animations.empty()) return;
    auto it = sprite->animations.find(sprite->defaultAnimation);
    if (it == sprite->animations.end() || !it->second) it = sprite->animations.begin();
    if (!it->second) return;
    defaultAnim = it->second->animName;
    switchAnimation(defaultAnim);
    setCurrentFrame(0);
}

bool Actor::isAnimationPlaying() const {
    return currAnimation ? !currAnimation->isFinished() : true;
}
int32_t Actor::getCurrentFrame() const {
    return currAnimation ? currAnimation->getCurrentFrame() : 0;
}
int32_t Actor::getNumFrames() const {
    return currAnimation ? currAnimation->getNumFrames() : 0;
}
void Actor::setCurrentFrame(int32_t frame) {
    if (currAnimation) currAnimation->setFrame(frame);
}

bool Actor::shapesDiffer(const std::vector<FixtureDefRef>* oldDefs,
                         const std::vector<FixtureDefRef>* newDefs) {
    if (!oldDefs || !newDefs) return true;
    if (oldDefs->size() != newDefs->size() || oldDefs->size() > 1) return true;
    if (oldDefs->empty()) return false;
    const auto& a = oldDefs->front();
    const auto& b = newDefs->front();
    if (!a || !b) return true;
    if (a->isSensor != b->isSensor || a->groupID != b->groupID) return true;
    const P2Shape* sa = a->shape;
    const P2Shape* sb = b->shape;
    if (!sa || !sb) return sa != sb;
    if (sa->getType() != sb->getType()) return true;
    if (auto* pa = dynamic_cast<const P2PolygonShape*>(sa)) {
        auto* pb = static_cast<const P2PolygonShape*>(sb);
        if (pa->m_vertexCount != pb->m_vertexCount) return true;
        for (int i = 0; i < pa->m_vertexCount; ++i)
            if (pa->m_vertices[i].x != pb->m_vertices[i].x ||
                pa->m_vertices[i].y != pb->m_vertices[i].y)
                return true;
        return false;
    }
    if (auto* ca = dynamic_cast<const P2CircleShape*>(sa)) {
        auto* cb = static_cast<const P2CircleShape*>(sb);
        return ca->m_radius != cb->m_radius || ca->m_p.x != cb->m_p.x || ca->m_p.y != cb->m_p.y;
    }
    return false;
}

void Actor::rebuildFixtures(const std::vector<FixtureDefRef>& defs, const P2Vec2& origin, double cx,
                            double cy) {
    // The regions the body touches get the actor back once the new fixtures are in place.
    std::vector<Region*> touched;
    for (auto* edge = body->getContactList(); edge; edge = edge->next) {
        if (!edge->other) continue;
        if (auto* r = dynamic_cast<Region*>(edge->other->getUserData()))
            if (std::find(touched.begin(), touched.end(), r) == touched.end()) touched.push_back(r);
    }
    endContacts(body);
    resetCollisionTables();
    while (body->getFixtureList()) body->DestroyFixture(body->getFixtureList());
    double ox = toPhysical(cx), oy = toPhysical(cy);
    body->origin = P2Vec2(toPhysical(-origin.x), toPhysical(-origin.y));
    for (const auto& d : defs) {
        if (!d || !d->shape) continue;
        P2FixtureDef fd;
        if (bodyDef && bodyDef->friction < Utils::NUMBER_MAX_VALUE) {
            fd.friction = bodyDef->friction;
            fd.restitution = bodyDef->bounciness;
        }
        fd.density = d->density;
        fd.isSensor = d->isSensor;
        fd.groupID = d->groupID;
        fd.userData = this;
        P2PolygonShape poly;
        P2CircleShape circle;
        if (auto* p = dynamic_cast<const P2PolygonShape*>(d->shape)) {
            poly.set(*p);
            for (int i = 0; i < poly.m_vertexCount; ++i) {
                poly.m_vertices[i].x += ox;
                poly.m_vertices[i].y += oy;
            }
            poly.m_centroid.x += ox;
            poly.m_centroid.y += oy;
            fd.shape = &poly;
        } else if (auto* c = dynamic_cast<const P2CircleShape*>(d->shape)) {
            circle.m_radius = c->m_radius;
            circle.m_p = P2Vec2(c->m_p.x + ox, c->m_p.y + oy);
            fd.shape = &circle;
        } else {
            fd.shape = d->shape;
        }
        auto* fixture = body->createFixture(fd);
        if (fixture) fixture->SetUserData(this);
    }
    if (auto* mine = body->getFixtureList()) {
        bodyScale = std::make_shared<kit::Point>(1, 1);
        for (Region* r : touched) {
            auto* theirs = r->body ? r->body->getFixtureList() : nullptr;
            if (theirs && theirs->getAABB().testOverlap(mine->getAABB())) r->addActor(self());
        }
    }
    if (md) body->setMassData(*md);
}

void Actor::switchAnimation(const std::string& animName) {
    if (animName == currAnimationName) return;
    auto it = animationMap.find(animName);
    if (it == animationMap.end() || !it->second) return;
    if (currAnimation) removeChild(currAnimation);

    const std::vector<FixtureDefRef>* newDefs = nullptr;
    bool differ = false;
    if (body && physicsMode == 0) {
        auto o = shapeMap.find(currAnimationName);
        auto n = shapeMap.find(animName);
        newDefs = n == shapeMap.end() ? nullptr : &n->second;
        differ = shapesDiffer(o == shapeMap.end() ? nullptr : &o->second, newDefs);
    }
    currAnimationName = animName;
    currAnimation = it->second;
    addChild(currAnimation);
    P2Vec2 origin = originMap.count(animName) ? originMap[animName] : P2Vec2();
    if (physicsMode == 0) updateTweenProperties();
    double scale = Engine::SCALE;
    double dw = currAnimation->kit::Sprite::getWidth(),
           dh = currAnimation->kit::Sprite::getHeight();
    double cx = dw / scale * 0.5 - origin.x;
    double cy = dh / scale * 0.5 - origin.y;
    // An animation without shape definitions leaves the body's fixtures as they are.
    if (body && differ && physicsMode == 0 && newDefs)
        rebuildFixtures(*newDefs, origin, cx, cy);
    else if (physicsMode == 1) {
        auto m = maskMap.find(animName);
        if (m != maskMap.end() && m->second) {
            set_shape(m->second);
            HITBOX = _mask;
        }
    }
    cacheWidth = dw / scale;
    cacheHeight = dh / scale;
    if (body) body->size = P2Vec2(toPhysical(cacheWidth), toPhysical(cacheHeight));
    if (physicsMode == 0 && body) {
        realX = getX(false);
        realY = getY(false);
    }
    setOriginPoint(static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y));
    updateMatrix = true;
    currAnimation->reset();
}

// ---- appearance ------------------------------------------------------------------------------

void Actor::redrawFrame(graphics::SheetAnimation& display) {
    display.updateBitmap();
}

void Actor::removeAttachedImages() {
    for (const auto& img : attachedImages) removeChild(img);
    attachedImages.clear();
}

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
            px[i] = (p & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        }
        img.markChanged();
        redrawFrame(*display);
    }
}

void Actor::setFilter(const rt::ListRef& filters) {
    if (!filters || filters->empty()) return;
    rt::ListRef f = filters->at(0).as<rt::List>();
    if (!f || f->empty()) return;
    std::string filterName = rt::toText(f->at(0));
    auto num = [&](int i) { return f->get(i).number(); };
    if (filterName != "TintFilter" && !animsBackedUp) {
        backupAnimationMap.clear();
        for (const auto& [n, display] : animationMap) {
            if (!display || !display->tilesheet || !display->tilesheet->image()) continue;
            const auto& image = display->tilesheet->image();
            backupAnimationMap[n] = image->clone();
            // The actor's own copy of the strip, with the same frame rectangles.
            auto sheet = std::make_shared<kit::Tilesheet>(image->clone());
            int32_t across = std::max(1, display->framesAcross);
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
            int grey = std::clamp(static_cast<int>((r + g + b) / 3.0), 0, 255);
            r = g = b = grey;
        });
    } else {
        double m[20];
        for (int i = 0; i < 20; ++i) m[i] = num(i + 1);
        auto channel = [](double v) { return v > 254 ? 255 : v < 1 ? 0 : static_cast<int>(v); };
        forEachOpaquePixel([&](int& r, int& g, int& b) {
            double R = r, G = g, B = b;
            r = channel(m[0] * R + m[1] * G + m[2] * B + m[4]);
            g = channel(m[5] * R + m[6] * G + m[7] * B + m[9]);
            b = channel(m[10] * R + m[11] * G + m[12] * B + m[14]);
        });
    }
}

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

// ---- layers and screen anchoring ----
// Actors anchored to the screen live on the HUD layer and ignore moves between scene layers.

std::string Actor::getLayerName() const {
    auto layer = engine ? engine->layers.get(layerID) : nullptr;
    return layer ? layer->layerName : std::string();
}

int32_t Actor::getLayerOrder() const {
    auto layer = engine ? engine->layers.get(layerID) : nullptr;
    return layer ? layer->order : -1;
}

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

void Actor::unanchorFromScreen() {
    if (physicsMode == 0 && body) body->setAlwaysActive(alwaysSimulate);
    isHUD = false;
    if (engine) {
        engine->removeHUDActor(self());
        if (engine->hudLayer && parent() == engine->hudLayer.get())
            engine->hudLayer->removeChild(self());
        engine->moveActorToLayer(self(), layerID);
    }
    updateMatrix = true;
}

void Actor::makeAlwaysSimulate(bool alterBody) {
    if (alwaysSimulate) return;
    if (physicsMode == 0 && body && alterBody) body->setAlwaysActive(true);
    alwaysSimulate = true;
    if (engine) engine->addHUDActor(self());
}

void Actor::makeSometimesSimulate(bool alterBody) {
    if (!alwaysSimulate) return;
    if (physicsMode == 0 && body && alterBody) body->setAlwaysActive(false);
    alwaysSimulate = false;
    if (engine) engine->removeHUDActor(self());
}

void Actor::setIgnoreGravity(bool ignore) {
    ignoreGravity = ignore;
    if (physicsMode == 0 && body) body->setIgnoreGravity(ignore);
}

void Actor::moveToBottom() {
    if (auto* p = parent()) p->setChildIndex(self(), 0);
}

void Actor::moveToTop() {
    if (auto* p = parent()) p->setChildIndex(self(), p->numChildren() - 1);
}

void Actor::moveDown() {
    auto* p = parent();
    if (!p) return;
    int i = p->getChildIndex(self());
    if (i > 0) p->setChildIndex(self(), i - 1);
}

void Actor::moveUp() {
    auto* p = parent();
    if (!p) return;
    int i = p->getChildIndex(self());
    if (i < p->numChildren() - 1) p->setChildIndex(self(), i + 1);
}

int32_t Actor::getZIndex() const {
    auto* p = parent();
    return p ? p->getChildIndex(std::const_pointer_cast<Actor>(
                   std::static_pointer_cast<const Actor>(shared_from_this())))
             : -1;
}

void Actor::setZIndex(int32_t index) {
    auto* p = parent();
    if (!p) return;
    int32_t i = std::min(index, p->numChildren() - 1);
    p->setChildIndex(self(), std::max(0, i));
}

// ---- update cycle ----------------------------------------------------------------------------

int32_t Actor::typeKey() const {
    return type ? type->ID : -1;
}

bool Actor::engineTableHas(const rt::IntMapRef& table) const {
    if (!table || table->size() == 0) return false;
    int32_t key = typeKey();
    return (key != -1 && table->has(key)) || table->has(groupID + GROUP_OFFSET);
}

void Actor::updateMouseState() {
    // 1 entered, 2 over, 3 pressed, 4 held, 5 released, -1 left, then 0; listeners hear each step.
    if (!mouseOverListeners || mouseOverListeners->empty()) return;
    bool over = isMouseOver();
    if (mouseState <= 0 && over) {
        mouseState = 1;
    } else if (mouseState >= 1 && over) {
        mouseState = 2;
        if (Input::mousePressed)
            mouseState = 3;
        else if (Input::mouseDown)
            mouseState = 4;
        if (Input::mouseReleased) mouseState = 5;
    } else if (mouseState > 0 && !over) {
        mouseState = -1;
    } else if (mouseState == -1 && !over) {
        mouseState = 0;
    }
    rt::callListeners(mouseOverListeners, mouseState);
}

void Actor::innerUpdate(double elapsedTime, bool skipOwnPass) {
    if (paused || isCamera || dying || dead || destroyed) return;
    if (skipOwnPass && (isHUD || alwaysSimulate)) return;
    updateMouseState();
    if (physicsMode == 0 && reportsCollisions()) handleCollisions();
    internalUpdate(elapsedTime, true);
    if (physicsMode == 1 && reportsCollisions()) handleCollisionsSimple();
    if (physicsMode < 2) rt::callListeners(whenUpdatedListeners, elapsedTime);
    if (positionListenerCount > 0 || (engine && engineTableHas(engine->typeGroupPositionListeners)))
        checkScreenState();
}

void Actor::internalUpdate(double elapsedTime, bool animate) {
    if (paused) return;
    if (physicsMode > 0) {
        if (physicsMode == 1 && !ignoreGravity && !isHUD && engine) {
            xSpeed += engine->gravityX * elapsedTime * 0.001;
            ySpeed += engine->gravityY * elapsedTime * 0.001;
        }
        if (xSpeed != 0 || ySpeed != 0) {
            resetReal(realX, realY);
            moveActorBy(elapsedTime * xSpeed * 0.01, elapsedTime * ySpeed * 0.01,
                        &groupsToCollideWith);
        }
        if (rSpeed != 0) realAngle += elapsedTime * rSpeed * 0.001;
        if (fixedRotation) {
            realAngle = 0;
            rSpeed = 0;
        }
    } else if (body) {
        const P2Vec2& p = body->getPosition();
        realX = p.x * Engine::physicsScale;
        realY = p.y * Engine::physicsScale;
        resetReal(realX, realY);
        realAngle = body->getAngle() * RAD_TO_DEG;
    }
    if (realX != lastX || realY != lastY || realAngle != lastAngle || realScaleX != lastScale->x ||
        realScaleY != lastScale->y)
        updateMatrix = true;
    lastX = realX;
    lastY = realY;
    lastAngle = realAngle;
    lastScale->x = realScaleX;
    lastScale->y = realScaleY;
    if (animate && currAnimation) currAnimation->update(elapsedTime);
    updateTweenProperties();
}

void Actor::updateTweenProperties() {
    // The body's fixtures keep the size they were built with: following the actor's scale belongs
    // to the body's physics operations, which are not part of the actor yet.
    if (activePositionTweens > 0 && activeAngleTweens > 0) {
        if (physicsMode != 0) {
            moveActorBy(tweenLoc->x - getX(false), tweenLoc->y - getY(false), &groupsToCollideWith);
            setAngle(tweenAngle->angle, false);
            updateMatrix = true;
        } else if (body) {
            realX = tweenLoc->x;
            realY = tweenLoc->y;
            realAngle = tweenAngle->angle;
            dummy = P2Vec2(toPhysical(realX + floorInt(cacheWidth * 0.5) + currOffset->x),
                           toPhysical(realY + floorInt(cacheHeight * 0.5) + currOffset->y));
            body->setPositionAndAngle(dummy, realAngle * DEG_TO_RAD);
            updateMatrix = true;
        }
        return;
    }
    if (activePositionTweens > 0) {
        if (physicsMode == 0) {
            setX(tweenLoc->x);
            setY(tweenLoc->y);
        } else {
            moveActorBy(tweenLoc->x - getX(false), tweenLoc->y - getY(false), &groupsToCollideWith);
            updateMatrix = true;
        }
    }
    if (activeAngleTweens > 0) setAngle(tweenAngle->angle, false);
}

void Actor::updateDrawingMatrix() {
    if (paused) return;
    if (smoothMove) {
        if (!firstMove) {
            drawX = realX;
            drawY = realY;
            firstMove = true;
        }
        moveXDistance = realX - drawX;
        moveYDistance = realY - drawY;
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
    double scale = Engine::SCALE;
    transformPoint->x = currOrigin->x - cacheWidth * scale * 0.5;
    transformPoint->y = currOrigin->y - cacheHeight * scale * 0.5;
    transformMatrix->identity();
    transformMatrix->translate(-transformPoint->x * scale, -transformPoint->y * scale);
    transformMatrix->scale(realScaleX, realScaleY);
    if (realAngle != 0) transformMatrix->rotate(realAngle * DEG_TO_RAD);
    double dx = drawX, dy = drawY;
    if (engine_link::pixelsnap()) {
        dx = wholePixel(dx);
        dy = wholePixel(dy);
    }
    transformMatrix->translate(dx * scale, dy * scale);
    if (!transformObj) transformObj = transform();
    transformObj->setMatrix(transformMatrix);
}

void Actor::checkScreenState() {
    bool on = isOnScreen();
    bool inScene = on || isInScene();
    bool enteredScreen = on && !lastScreenState;
    bool exitedScreen = !on && lastScreenState;
    bool enteredScene = inScene && !lastSceneState;
    bool exitedScene = !inScene && lastSceneState;
    rt::callListeners(positionListeners, enteredScreen, exitedScreen, enteredScene, exitedScene);
    if (engine && engine->typeGroupPositionListeners) {
        rt::Value me(self());
        auto callTable = [&](int32_t key) {
            if (rt::ListRef list = engine->typeGroupPositionListeners->get(key).as<rt::List>())
                rt::callListeners(list, me, enteredScreen, exitedScreen, enteredScene, exitedScene);
        };
        callTable(groupID + GROUP_OFFSET);
        if (typeID != -1) callTable(typeID);
    }
    lastScreenState = on;
    lastSceneState = inScene;
}

bool Actor::isOnScreen() {
    if (physicsMode == 0 && body && !body->isActive()) return false;
    double cx = -Engine::cameraX / Engine::SCALE, cy = -Engine::cameraY / Engine::SCALE;
    double px = getX(true), py = getY(true);
    return px >= cx - Engine::paddingLeft && py >= cy - Engine::paddingTop &&
           px < Engine::screenWidth + cx + Engine::paddingRight &&
           py < Engine::screenHeight + cy + Engine::paddingBottom;
}

bool Actor::isInScene() {
    if (physicsMode == 0 && body && !body->isActive()) return false;
    double px = getX(true), py = getY(true);
    return px >= 0 && py >= 0 && px < Engine::sceneWidth && py < Engine::sceneHeight;
}

// ---- position and tweens ---------------------------------------------------------------------

double Actor::getX(bool whole) const {
    double v;
    if (Engine::NO_PHYSICS || physicsMode > 0 || !body)
        v = realX - floorInt(cacheWidth * 0.5) - currOffset->x;
    else if (isRegion || isTerrainRegion)
        v = toPixels(body->getPosition().x) - cacheWidth * 0.5;
    else
        v = body->getPosition().x * Engine::physicsScale - floorInt(cacheWidth * 0.5) -
            currOffset->x;
    return whole ? wholePixel(v) : v;
}

double Actor::getY(bool whole) const {
    double v;
    if (Engine::NO_PHYSICS || physicsMode > 0 || !body)
        v = realY - floorInt(cacheHeight * 0.5) - currOffset->y;
    else if (isRegion || isTerrainRegion)
        v = toPixels(body->getPosition().y) - cacheHeight * 0.5;
    else
        v = body->getPosition().y * Engine::physicsScale - floorInt(cacheHeight * 0.5) -
            currOffset->y;
    return whole ? wholePixel(v) : v;
}

double Actor::getXCenter() const {
    if (physicsMode != 0 || !body) return realX - currOffset->x;
    return std::floor(toPixels(body->getWorldCenter().x) - currOffset->x + 0.5);
}

double Actor::getYCenter() const {
    if (physicsMode != 0 || !body) return realY - currOffset->y;
    return std::floor(toPixels(body->getWorldCenter().y) - currOffset->y + 0.5);
}

double Actor::getScreenX() const {
    return isHUD ? getX(true) : getX(true) + Engine::cameraX / Engine::SCALE;
}
double Actor::getScreenY() const {
    return isHUD ? getY(true) : getY(true) + Engine::cameraY / Engine::SCALE;
}

void Actor::setX(double x, bool resetSpeed, bool noCollision) {
    if (physicsMode == 1) {
        bool collide = !noCollision && continuousCollision;
        moveActorBy(x + floorInt(cacheWidth * 0.5) + currOffset->x - realX, 0,
                    collide ? &groupsToCollideWith : nullptr, false);
    } else if (physicsMode == 2 || !body) {
        resetReal(x + floorInt(cacheWidth * 0.5) + currOffset->x, realY);
    } else {
        double px =
            (isRegion || isTerrainRegion) ? x : x + floorInt(cacheWidth * 0.5) + currOffset->x;
        dummy = P2Vec2(toPhysical(px), body->getPosition().y);
        body->setPosition(dummy);
        if (resetSpeed) body->setLinearVelocity(zero);
    }
    updateMatrix = true;
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

void Actor::setY(double y, bool resetSpeed, bool noCollision) {
    if (physicsMode == 1) {
        bool collide = !noCollision && continuousCollision;
        moveActorBy(0, y + floorInt(cacheHeight * 0.5) + currOffset->y - realY,
                    collide ? &groupsToCollideWith : nullptr, false);
    } else if (physicsMode == 2 || !body) {
        resetReal(realX, y + floorInt(cacheHeight * 0.5) + currOffset->y);
    } else {
        double py =
            (isRegion || isTerrainRegion) ? y : y + floorInt(cacheHeight * 0.5) + currOffset->y;
        dummy = P2Vec2(body->getPosition().x, toPhysical(py));
        body->setPosition(dummy);
        if (resetSpeed) body->setLinearVelocity(zero);
    }
    updateMatrix = true;
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
}

void Actor::setLocation(double x, double y) {
    realX = x;
    realY = y;
    setX(x, false, true);
    setY(y, false, true);
}

void Actor::follow(const std::shared_ptr<Actor>& other) {
    if (!other) return;
    if (physicsMode > 0 || !body || !other->body)
        moveActorBy(other->getXCenter() - realX, other->getYCenter() - realY, nullptr, false);
    else
        body->setPosition(other->body->getWorldCenter());
}

void Actor::followWithOffset(const std::shared_ptr<Actor>& other, int32_t offsetX,
                             int32_t offsetY) {
    if (!other) return;
    if (physicsMode == 0 && body && other->body) {
        const P2Vec2& c = other->body->getWorldCenter();
        body->setPosition(P2Vec2(c.x + toPhysical(offsetX), c.y + toPhysical(offsetY)));
    } else {
        moveActorBy(other->getXCenter() + offsetX - realX, other->getYCenter() + offsetY - realY,
                    nullptr, false);
    }
}

void Actor::setOriginPoint(int32_t x, int32_t y) {
    bool physical = physicsMode == 0 && body;
    P2Vec2 pos = physical ? body->getPosition() : P2Vec2(toPhysical(realX), toPhysical(realY));
    double oldX = currOffset->x, oldY = currOffset->y;
    double a = getAngle();
    bool rotated = static_cast<int64_t>(a * RAD_TO_DEG) != 0;
    int32_t newOffX = static_cast<int32_t>(x - cacheWidth * 0.5);
    int32_t newOffY = static_cast<int32_t>(y - cacheHeight * 0.5);
    bool changed = static_cast<int32_t>(currOffset->x) != newOffX ||
                   static_cast<int32_t>(currOffset->y) != newOffY;
    if (changed && rotated) {
        double oldAngle = std::atan2(-currOffset->y, -currOffset->x) + a;
        double newAngle =
            std::atan2(-static_cast<double>(newOffY), -static_cast<double>(newOffX)) + a;
        double oldDist = std::sqrt(currOffset->x * currOffset->x + currOffset->y * currOffset->y);
        double newDist = std::sqrt(double(newOffX) * newOffX + double(newOffY) * newOffY);
        double opx = std::floor(std::cos(oldAngle) * oldDist + currOrigin->x + 0.5);
        double opy = std::floor(std::sin(oldAngle) * oldDist + currOrigin->y + 0.5);
        double npx = std::floor(std::cos(newAngle) * newDist + x + 0.5);
        double npy = std::floor(std::sin(newAngle) * newDist + y + 0.5);
        pos.x += toPhysical(opx - npx);
        pos.y += toPhysical(opy - npy);
    }
    currOrigin->setTo(x, y);
    currOffset->setTo(newOffX, newOffY);
    originX = newOffX;
    originY = newOffY;
    pos.x += toPhysical(currOffset->x - oldX);
    pos.y += toPhysical(currOffset->y - oldY);
    if (physical) {
        body->setPosition(pos);
    } else {
        realX = toPixels(pos.x);
        realY = toPixels(pos.y);
    }
    resetOrigin = true;
}

double Actor::getAngle() const {
    if (physicsMode > 0 || !body) return realAngle * DEG_TO_RAD;
    return body->getAngle();
}

double Actor::getAngleInDegrees() const {
    if (physicsMode > 0 || !body) return realAngle;
    return body->getAngle() * RAD_TO_DEG;
}

void Actor::setAngle(double angle, bool inRadians) {
    if (physicsMode > 0 || !body)
        realAngle = inRadians ? angle * RAD_TO_DEG : angle;
    else
        body->setAngle(inRadians ? angle : angle * DEG_TO_RAD);
    updateMatrix = true;
}

void Actor::rotate(double angle, bool inRadians) {
    if (physicsMode > 0 || !body)
        realAngle += inRadians ? angle * RAD_TO_DEG : angle;
    else
        body->setAngle(body->getAngle() + (inRadians ? angle : angle * DEG_TO_RAD));
}

void Actor::tweenerUnloadForTarget(const rt::Ref& target) {
    if (kit::Tweener::isTweening(target)) kit::Tweener::unloadTarget(target);
}

void Actor::cancelTweens() {
    // The actor's own tweened properties, named once: recycling cancels tweens every time.
    static const rt::ListRef ownProperties =
        rt::List::make({rt::Value("alpha"), rt::Value("realScaleX"), rt::Value("realScaleY")});
    kit::Tweener::stop(self(), ownProperties);
    kit::Tweener::stop(tweenAngle);
    kit::Tweener::stop(tweenLoc);
    activeAngleTweens = 0;
    activePositionTweens = 0;
    tweenerUnloadForTarget(self());
    tweenerUnloadForTarget(tweenAngle);
    tweenerUnloadForTarget(tweenLoc);
}

void Actor::fadeTo(double value, double duration, const rt::Value& easing) {
    kit::Tweener::tween(self(), duration, {{"alpha", value}})->ease(easingOf(easing));
}

void Actor::growTo(double scaleX, double scaleY, double duration, const rt::Value& easing) {
    kit::Tweener::tween(self(), duration, {{"realScaleX", scaleX}, {"realScaleY", scaleY}})
        ->ease(easingOf(easing));
}

void Actor::spinTo(double angle, double duration, const rt::Value& easing) {
    tweenAngle->angle = realAngle;
    // The tween kit ends a replaced tween without completing it: count it as cancelled, so that
    // every started angle tween either completes or is cancelled.
    if (kit::Tweener::isTweening(tweenAngle)) {
        kit::Tweener::stop(tweenAngle);
        activeAngleTweens = 0;
    }
    ++activeAngleTweens;
    std::weak_ptr<Actor> weak = self();
    kit::Tweener::tween(tweenAngle, duration, {{"angle", angle}})
        ->ease(easingOf(easing))
        ->onComplete(rt::fn([weak] {
            if (auto a = weak.lock()) a->onTweenAngleComplete();
        }));
}

void Actor::moveTo(double x, double y, double duration, const rt::Value& easing) {
    tweenLoc->setTo(getX(false), getY(false));
    // As for angles: a replaced position tween counts as cancelled.
    if (kit::Tweener::isTweening(tweenLoc)) {
        kit::Tweener::stop(tweenLoc);
        activePositionTweens = 0;
    }
    ++activePositionTweens;
    std::weak_ptr<Actor> weak = self();
    kit::Tweener::tween(tweenLoc, duration, {{"x", x}, {"y", y}})
        ->ease(easingOf(easing))
        ->onComplete(rt::fn([weak] {
            if (auto a = weak.lock()) a->onTweenPositionComplete();
        }));
}

void Actor::spinBy(double angle, double duration, const rt::Value& easing) {
    spinTo(realAngle + angle, duration, easing);
}

void Actor::moveBy(double dx, double dy, double duration, const rt::Value& easing) {
    moveTo(getX(false) + dx, getY(false) + dy, duration, easing);
}

void Actor::onTweenPositionComplete() {
    updateTweenProperties();
    if (activePositionTweens > 0) --activePositionTweens;
    resetReal(realX, realY);
}

void Actor::onTweenAngleComplete() {
    updateTweenProperties();
    if (activeAngleTweens > 0) --activeAngleTweens;
}

// ---- listeners, behaviours, values and death -------------------------------------------------

int32_t Actor::getGroupID() const {
    return (physicsMode <= 0 && body) ? body->groupID : groupID;
}

Actor::ActorTypeRef Actor::getType() const {
    if (typeID == -1 || !Data::instance) return nullptr;
    return std::dynamic_pointer_cast<actor::ActorType>(Data::get()->resource(typeID));
}

// Actors without a type (the engine's camera and terrain) cannot be paused.
bool Actor::isPausable() const {
    auto t = getType();
    return t && t->pausable;
}

void Actor::pause() {
    if (!isPausable()) return;
    kit::Tweener::pause(self());
    kit::Tweener::pause(tweenAngle);
    kit::Tweener::pause(tweenLoc);
    paused = true;
    if (physicsMode == 0 && body) body->setPaused(true);
}

void Actor::unpause() {
    if (!isPausable()) return;
    kit::Tweener::resume(self());
    kit::Tweener::resume(tweenAngle);
    kit::Tweener::resume(tweenLoc);
    paused = false;
    if (physicsMode == 0 && body) body->setPaused(false);
}

std::shared_ptr<actor::Group> Actor::getGroup() const {
    if (!engine) return nullptr;
    return engine->groups.get(getGroupID());
}

std::string Actor::toString() const {
    return "[Actor " + std::to_string(ID) + "," + name + "]";
}

void Actor::registerListener(const rt::ListRef& list, const rt::Value& listener) {
    if (!list || !allListenerReferences) return;
    int i = allListenerReferences->indexOf(rt::Value(list));
    rt::ListRef entry;
    if (i < 0) {
        allListenerReferences->push(rt::Value(list));
        entry = rt::List::make();
        allListeners->set(allListenerReferences->size() - 1, rt::Value(entry));
    } else {
        entry = allListeners->get(i).as<rt::List>();
        if (!entry) {
            entry = rt::List::make();
            allListeners->set(i, rt::Value(entry));
        }
    }
    entry->push(listener);
}

void Actor::removeAllListeners() {
    if (!allListenerReferences) return;
    int n = allListenerReferences->size();
    for (int i = 0; i < n; ++i) {
        rt::ListRef list = allListenerReferences->get(i).as<rt::List>();
        rt::ListRef recorded = allListeners->get(i).as<rt::List>();
        if (!list || !recorded) continue;
        for (const auto& listener : recorded->items())
            for (int j = list->size() - 1; j >= 0; --j)
                if (rt::dynEquals(list->at(j), listener)) list->removeAt(j);
    }
    allListenerReferences->clear();
}

void Actor::resetListeners() {
    if (allListeners) allListeners->clear();
    for (const auto& list :
         {allListenerReferences, whenUpdatedListeners, whenDrawingListeners, whenKilledListeners,
          mouseOverListeners, positionListeners, collisionListeners})
        if (list) list->clear();
    positionListenerCount = 0;
    collisionListenerCount = 0;
}

void Actor::initScripts() {
    if (physicsMode == 2) {
        handlesCollisions = false;
        return;
    }
    handlesCollisions = true;
    if (behaviors) behaviors->initScripts();
    // The created listeners, by the listener call rule; a failing one is traced as the actor's.
    rt::ListRef list = whenCreatedListeners;
    if (!list) return;
    rt::Value arg(list);
    int i = 0;
    while (i < list->size()) {
        rt::Value listener = list->at(i);
        if (const rt::Function* f = listener.ptr<rt::Function>()) {
            try {
                f->call(std::span<const rt::Value>(&arg, 1));
            } catch (const rt::TextError& e) {
                rt::trace("Actor", 923, e.text());
            }
        }
        if (i < list->size() && rt::dynEquals(list->at(i), listener))
            ++i;
        else if (list->contains(listener))
            ++i;
    }
}

void Actor::addBehavior(const std::shared_ptr<behavior::Behavior>& b) {
    if (behaviors) behaviors->add(b);
}
bool Actor::hasBehavior(const std::string& n) const {
    return behaviors && behaviors->hasBehavior(n);
}
void Actor::enableBehavior(const std::string& n) {
    if (behaviors) behaviors->enableBehavior(n);
}
void Actor::disableBehavior(const std::string& n) {
    if (behaviors) behaviors->disableBehavior(n);
}
bool Actor::isBehaviorEnabled(const std::string& n) const {
    return behaviors && behaviors->isBehaviorEnabled(n);
}

void Actor::enableAllBehaviors() {
    if (!behaviors || !behaviors->behaviors) return;
    for (const auto& behavior : *behaviors->behaviors)
        if (behavior) behavior->enabled = true;
}

rt::Value Actor::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Value();
}

void Actor::setValue(const std::string& behaviorName, const std::string& attributeName,
                     const rt::Value& value) {
    if (behaviors) behaviors->setAttribute(behaviorName, attributeName, value);
}

rt::Value Actor::shout(const std::string& message, const rt::ListRef& args) {
    return behaviors ? behaviors->call(message, args) : rt::Value();
}

rt::Value Actor::say(const std::string& behaviorName, const std::string& message,
                     const rt::ListRef& args) {
    return behaviors ? behaviors->call2(behaviorName, message, args) : rt::Value();
}

void Actor::setActorValue(const std::string& n, const rt::Value& value) {
    if (registry) registry->set(n, value);
}

rt::Value Actor::getActorValue(const std::string& n) const {
    return registry ? registry->get(n) : rt::Value();
}

rt::Value Actor::hasActorValue(const std::string& n) const {
    if (!registry) return rt::Value();
    return rt::Value(!registry->get(n).isNull());
}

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
    double hw = std::floor(cacheWidth * 0.5), hh = std::floor(cacheHeight * 0.5);
    double left = colX - hw * (sx - 1), top = colY - hh * (sy - 1);
    double width = cacheWidth + 2 * hw * (sx - 1), height = cacheHeight + 2 * hh * (sy - 1);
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
    return left <= mx && mx < left + width && top <= my && my < top + height;
}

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

void Actor::die() {
    dying = true;
    rt::ListRef typeList, groupList;
    if (engine && engine->whenTypeGroupDiesListeners) {
        if (auto t = getType())
            typeList = engine->whenTypeGroupDiesListeners->get(rt::Value(t)).as<rt::List>();
        if (auto g = getGroup())
            groupList = engine->whenTypeGroupDiesListeners->get(rt::Value(g)).as<rt::List>();
    }
    rt::callListeners(whenKilledListeners);
    rt::Value me(self());
    rt::callListeners(typeList, me);
    rt::callListeners(groupList, me);
    removeAllListeners();
}

void Actor::destroy() {
    if (destroyed) return;
    destroyed = true;
    for (const auto& [n, display] : animationMap)
        if (display) display->visible = false;
    Utils::removeAllChildren(std::static_pointer_cast<kit::DisplayObjectContainer>(self()));
    if (body && physicsMode == 0) {
        endContacts(body);
        if (auto* world = body->getWorld()) world->destroyBody(body);
    }
    cancelTweens();
    lastCollided = {};
    shapeMap.clear();
    maskMap.clear();
    originMap.clear();
    defaultAnim.clear();
    animationMap.clear();
    currAnimation = nullptr;
    currOffset = std::make_shared<kit::Point>();
    currOrigin = std::make_shared<kit::Point>();
    body = nullptr;
    sprite = nullptr;
    transformPoint = std::make_shared<kit::Point>();
    transformMatrix = std::make_shared<kit::Matrix>();
    whenCreatedListeners = whenUpdatedListeners = whenDrawingListeners = whenKilledListeners =
        mouseOverListeners = positionListeners = collisionListeners = rt::List::make();
    allListeners = rt::IntMap::make();
    allListenerReferences = rt::List::make();
    registry = nullptr;
    contactCount = collisionsCount = positionListenerCount = collisionListenerCount = 0;
    contacts = regionContacts = nullptr;
    collisions = simpleCollisions = nullptr;
    collidedList.clear();
    if (bodyDef) bodyDef->userData = nullptr;
    bodyDef = nullptr;
    if (behaviors) behaviors->destroy();
    // The manager is let go, so that messages and values after destruction answer none.
    behaviors = nullptr;
}

// ---- physics body ----------------------------------------------------------------------------

void Actor::initFromBody(const BodyDefRef& def) {
    if (!def || !engine || !engine->world) return;
    def->allowSleep = false;
    def->userData = this;
    bodyDef = def;
    body = engine->world->createBody(*def);
}

void Actor::initBody(int32_t gid, bool isSensor, bool isStationary, bool isKinematic,
                     bool canRotate, const ActorShape& shape) {
    if (!engine || !engine->world) return;
    auto def = std::make_shared<P2BodyDef>();
    def->groupID = gid;
    def->position = P2Vec2(toPhysical(x), toPhysical(y));
    def->angle = 0;
    def->fixedRotation = !canRotate;
    def->allowSleep = false;
    def->type = isStationary  ? P2Body::p2_staticBody
                : isKinematic ? P2Body::p2_kinematicBody
                              : P2Body::p2_dynamicBody;
    def->userData = this;
    body = engine->world->createBody(*def);
    auto addFixture = [&](const P2Shape& s, bool sensor, int32_t fixtureGroup) {
        P2FixtureDef fd;
        fd.shape = &s;
        fd.friction = 1.0;
        fd.density = 0.1;
        fd.restitution = 0;
        fd.isSensor = sensor;
        fd.groupID = fixtureGroup;
        fd.userData = this;
        body->createFixture(fd);
    };
    if (auto* list = std::get_if<std::vector<std::shared_ptr<const P2Shape>>>(&shape)) {
        for (const auto& s : *list)
            if (s) addFixture(*s, false, GameModel::TERRAIN_ID);
    } else if (auto* one = std::get_if<std::shared_ptr<const P2Shape>>(&shape)) {
        if (*one) addFixture(**one, isSensor, GameModel::INHERIT_ID);
    }
    bodyDef = def;
}

// ---- physics body: shapes and motion ---------------------------------------------------------

namespace {
// A point of the actor's pixel frame (origin at its top-left corner) in the body's frame.
P2Vec2 framePoint(const Actor& a, double x, double y) {
    return P2Vec2(toPhysical(x - floorInt(a.cacheWidth * 0.5) - a.currOffset->x),
                  toPhysical(y - floorInt(a.cacheHeight * 0.5) - a.currOffset->y));
}
// Adds a shape with density 1 and the fixture defaults; the fixture belongs to the actor.
void addShapeFixture(Actor& a, const P2Shape& shape) {
    P2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0;
    fd.userData = &a;
    if (auto* f = a.body->createFixture(fd)) f->SetUserData(&a);
}
}  // namespace

void Actor::addRectangularShape(double x, double y, double width, double height) {
    if (physicsMode != 0 || !body) return;
    P2Vec2 p = framePoint(*this, x, y);
    double w = toPhysical(width), h = toPhysical(height);
    P2PolygonShape box;
    box.setAsVector({p, P2Vec2(p.x + w, p.y), P2Vec2(p.x + w, p.y + h), P2Vec2(p.x, p.y + h)}, 4);
    addShapeFixture(*this, box);
}

void Actor::addCircularShape(double x, double y, double radius) {
    if (physicsMode != 0 || !body) return;
    P2CircleShape circle;
    circle.m_radius = toPhysical(radius);
    circle.m_p = P2Vec2(toPhysical(x), toPhysical(y));
    addShapeFixture(*this, circle);
}

void Actor::addVertex(std::vector<P2Vec2>& vertices, double x, double y) {
    vertices.push_back(framePoint(*this, x, y));
}

void Actor::addPolygonalShape(const std::vector<P2Vec2>& vertices) {
    if (physicsMode != 0 || !body || vertices.size() < 3) return;
    P2PolygonShape poly;
    poly.setAsVector(vertices, static_cast<int>(vertices.size()));
    addShapeFixture(*this, poly);
}

physics2d::dynamics::P2Fixture* Actor::getLastCreatedFixture() const {
    return physicsMode == 0 && body ? body->getFixtureList() : nullptr;
}

void Actor::scaleBody(double scaleX, double scaleY) {
    if (!body) return;
    if (!bodyScale) bodyScale = std::make_shared<kit::Point>(1, 1);
    const P2Vec2 c = body->getLocalCenter();
    double oldX = bodyScale->x, oldY = bodyScale->y;
    std::vector<physics2d::dynamics::P2Fixture*> fixtures;
    for (auto* f = body->getFixtureList(); f; f = f->getNext()) fixtures.push_back(f);
    for (auto* f : fixtures) {
        P2Shape* s = f->getShape();
        if (auto* circle = dynamic_cast<P2CircleShape*>(s)) {
            double fx = scaleX / oldX, fy = scaleY / oldY;
            P2Vec2 p(circle->m_p.x - c.x, circle->m_p.y - c.y);
            p.x *= fx;
            p.y *= fy;
            circle->m_p = P2Vec2(c.x + p.x, c.y + p.y);
            circle->m_radius *= std::abs(fx);
        } else if (auto* poly = dynamic_cast<P2PolygonShape*>(s)) {
            bool flipX = (oldX > 0 && scaleX < 0) || (oldX < 0 && scaleX > 0);
            bool flipY = (oldY > 0 && scaleY < 0) || (oldY < 0 && scaleY > 0);
            std::vector<P2Vec2> list;
            list.reserve(poly->m_vertexCount);
            for (int i = 0; i < poly->m_vertexCount; ++i) {
                P2Vec2 v(poly->m_vertices[i].x - c.x, poly->m_vertices[i].y - c.y);
                v.x = v.x / std::abs(oldX) * std::abs(scaleX);
                v.y = v.y / std::abs(oldY) * std::abs(scaleY);
                if (flipX) v.x = -v.x;
                if (flipY) v.y = -v.y;
                list.emplace_back(c.x + v.x, c.y + v.y);
            }
            if (flipX != flipY) std::reverse(list.begin(), list.end());
            poly->setAsVector(list, static_cast<int>(list.size()));
        }
    }
    bodyScale->x = scaleX;
    bodyScale->y = scaleY;
}

void Actor::scaleShape(P2Shape& shape, const P2Vec2& centre, double factor) {
    if (auto* circle = dynamic_cast<P2CircleShape*>(&shape)) {
        circle->m_radius *= factor;
    } else if (auto* poly = dynamic_cast<P2PolygonShape*>(&shape)) {
        std::vector<P2Vec2> list;
        for (int i = 0; i < poly->m_vertexCount; ++i)
            list.emplace_back(centre.x + (poly->m_vertices[i].x - centre.x) * factor,
                              centre.y + (poly->m_vertices[i].y - centre.y) * factor);
        poly->setAsVector(list, static_cast<int>(list.size()));
    }
}

double Actor::getPhysicsWidth() const {
    return cacheWidth / Engine::physicsScale;
}
double Actor::getPhysicsHeight() const {
    return cacheHeight / Engine::physicsScale;
}

namespace {
bool hasBody(const Actor& a) {
    return a.physicsMode == 0 && a.body;
}
}  // namespace

double Actor::getXVelocity() const {
    return hasBody(*this) ? body->getLinearVelocity().x : xSpeed;
}
double Actor::getYVelocity() const {
    return hasBody(*this) ? body->getLinearVelocity().y : ySpeed;
}

void Actor::setXVelocity(double v) {
    if (!hasBody(*this)) {
        xSpeed = v;
        return;
    }
    P2Vec2 vel = body->getLinearVelocity();
    vel.x = v;
    body->setLinearVelocity(vel);
    body->setAwake(true);
}

void Actor::setYVelocity(double v) {
    if (!hasBody(*this)) {
        ySpeed = v;
        return;
    }
    P2Vec2 vel = body->getLinearVelocity();
    vel.y = v;
    body->setLinearVelocity(vel);
    body->setAwake(true);
}

void Actor::setVelocity(double angle, double speed) {
    double r = angle * DEG_TO_RAD;
    setXVelocity(std::cos(r) * speed);
    setYVelocity(std::sin(r) * speed);
}

void Actor::accelerateX(double dx) {
    setXVelocity(getXVelocity() + dx);
}
void Actor::accelerateY(double dy) {
    setYVelocity(getYVelocity() + dy);
}

void Actor::accelerate(double angle, double magnitude) {
    double r = angle * DEG_TO_RAD;
    setXVelocity(getXVelocity() + std::cos(r) * magnitude);
    setYVelocity(getYVelocity() + std::sin(r) * magnitude);
}

double Actor::getAngularVelocity() const {
    return hasBody(*this) ? body->getAngularVelocity() : rSpeed * DEG_TO_RAD;
}

void Actor::setAngularVelocity(double v) {
    if (!hasBody(*this)) {
        rSpeed = v * RAD_TO_DEG;
        return;
    }
    body->setAngularVelocity(v);
    body->setAwake(true);
}

void Actor::changeAngularVelocity(double dv) {
    if (!hasBody(*this)) {
        rSpeed += dv * RAD_TO_DEG;
        return;
    }
    body->setAngularVelocity(body->getAngularVelocity() + dv);
    body->setAwake(true);
}

namespace {
// The unit vector of (x, y); (0, 0) stays (0, 0).
P2Vec2 unit(double x, double y) {
    double len = std::sqrt(x * x + y * y);
    return len == 0 ? P2Vec2(0, 0) : P2Vec2(x / len, y / len);
}
}  // namespace

void Actor::push(double dirX, double dirY, double magnitude) {
    if (dirX == 0 && dirY == 0) return;
    dummy = unit(dirX, dirY);
    if (hasBody(*this)) {
        dummy.x *= magnitude;
        dummy.y *= magnitude;
        body->applyForce(dummy, body->getWorldCenter());
        return;
    }
    // Without a body a push is a hundredth of the same impulse.
    accelerateX(dummy.x * magnitude * 0.01);
    accelerateY(dummy.y * magnitude * 0.01);
}

void Actor::pushInDirection(double angle, double magnitude) {
    double r = angle * DEG_TO_RAD;
    push(std::cos(r), std::sin(r), magnitude);
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
    if (dirX == 0 && dirY == 0) return;
    dummy = unit(dirX, dirY);
    if (hasBody(*this)) {
        dummy.x *= magnitude;
        dummy.y *= magnitude;
        body->applyImpulse(dummy, body->getWorldCenter());
        return;
    }
    accelerateX(dummy.x * magnitude);
    accelerateY(dummy.y * magnitude);
}

void Actor::applyImpulseInDirection(double angle, double magnitude) {
    double r = angle * DEG_TO_RAD;
    applyImpulse(std::cos(r), std::sin(r), magnitude);
}

void Actor::applyTorque(double torque) {
    if (hasBody(*this)) {
        body->applyTorque(torque);
        body->setAwake(true);
    } else if (!fixedRotation) {
        rSpeed -= torque;
    }
}

void Actor::enableRotation() {
    if (hasBody(*this))
        body->setFixedRotation(false);
    else
        fixedRotation = false;
}

void Actor::disableRotation() {
    if (hasBody(*this))
        body->setFixedRotation(true);
    else
        fixedRotation = true;
}

bool Actor::ignoresGravity() const {
    return hasBody(*this) ? body->isIgnoringGravity() : ignoreGravity;
}

double Actor::getFriction() const {
    if (!hasBody(*this)) return 0;
    auto* f = body->getFixtureList();
    return f ? f->getFriction() : 0;
}

double Actor::getBounciness() const {
    if (!hasBody(*this)) return 0;
    auto* f = body->getFixtureList();
    return f ? f->getRestitution() : 0;
}

void Actor::setFriction(double f) {
    if (hasBody(*this)) body->setFriction(f);
}

void Actor::setBounciness(double b) {
    if (hasBody(*this)) body->setBounciness(b);
}

double Actor::getMass() const {
    if (!hasBody(*this)) return 0;
    return md ? md->mass : body->getMass();
}

double Actor::getAngularMass() const {
    if (!hasBody(*this)) return 0;
    return md ? md->I : body->getInertia();
}

void Actor::setMass(double m) {
    if (!hasBody(*this)) return;
    if (!md) {
        // A body made from shapes keeps its computed mass data until a script changes it.
        md = std::make_shared<physics2d::collision::shapes::P2MassData>();
        body->getMassData(*md);
    }
    md->mass = m;
    body->setMassData(*md);
}

void Actor::setAngularMass(double i) {
    if (!hasBody(*this)) return;
    if (!md) {
        md = std::make_shared<physics2d::collision::shapes::P2MassData>();
        body->getMassData(*md);
    }
    md->I = i;
    body->setMassData(*md);
}

double Actor::getLinearDamping() const {
    return hasBody(*this) ? body->getLinearDamping() : 0;
}
double Actor::getAngularDamping() const {
    return hasBody(*this) ? body->getAngularDamping() : 0;
}
void Actor::setLinearDamping(double d) {
    if (hasBody(*this)) body->setLinearDamping(d);
}
void Actor::setAngularDamping(double d) {
    if (hasBody(*this)) body->setAngularDamping(d);
}

// ---- physics contacts ------------------------------------------------------------------------

physics2d::collision::P2WorldManifold Actor::manifold;

void Actor::resetCollisionTables() {
    contacts = std::make_shared<ContactTable>();
    regionContacts = std::make_shared<ContactTable>();
    collisions = std::make_shared<CollisionTable>();
    simpleCollisions = std::make_shared<CollisionTable>();
    contactCount = collisionsCount = 0;
}

int Actor::contactOwnerKind() const {
    return isRegion ? e_region : isTerrainRegion ? e_terrain : e_actor;
}

void Actor::contactTableSet(int key, physics2d::dynamics::contacts::P2Contact* contact) {
    if (contacts && !contacts->has(key)) contacts->set(key, contact);
}

bool Actor::contactTableClr(int key) {
    return contacts && contacts->remove(key);
}

void Actor::regionContactTableSet(int key, physics2d::dynamics::contacts::P2Contact* contact) {
    if (regionContacts && !regionContacts->has(key)) regionContacts->set(key, contact);
}

bool Actor::regionContactTableClr(int key) {
    return regionContacts && regionContacts->remove(key);
}

bool Actor::anyRegionContact(
    const std::function<bool(physics2d::dynamics::contacts::P2Contact*)>& pred) const {
    if (!regionContacts) return false;
    for (const auto& [k, c] : regionContacts->entries())
        if (c && pred(c)) return true;
    return false;
}

bool Actor::collisionTableClr(int key) {
    return collisions && collisions->remove(key);
}

void Actor::addContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (!contacts || !contact) return;
    contactTableSet(contact->key, contact);
    contactCount += 1;
    if (collisionTableClr(contact->key)) collisionsCount -= 1;
}

void Actor::removeContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (!contact) return;
    if (collisionTableClr(contact->key)) collisionsCount -= 1;
    if (contactTableClr(contact->key)) contactCount -= 1;
}

void Actor::addRegionContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (contact) regionContactTableSet(contact->key, contact);
}

void Actor::removeRegionContact(physics2d::dynamics::contacts::P2Contact* contact) {
    if (contact) regionContactTableClr(contact->key);
}

void Actor::orSides(const P2Vec2& n, bool isA, bool& top, bool& left, bool& bottom, bool& right) {
    double x = isA ? n.x : -n.x, y = isA ? n.y : -n.y;
    bottom |= y > 0;
    top |= y < 0;
    left |= x < 0;
    right |= x > 0;
}

namespace {
// The contact's points: the world manifold is computed afresh (a contact without points leaves
// none), and only the manifold's own points count, wherever they lie.
int contactPoints(physics2d::dynamics::contacts::P2Contact& c,
                  physics2d::collision::P2WorldManifold& wm) {
    wm.reset();
    auto* m = c.getManifold();
    if (!m || m->m_pointCount <= 0) return 0;
    c.getWorldManifold(wm);
    return std::min(m->m_pointCount, physics2d::common::P2Settings::p2_maxManifoldPoints);
}

void addPoints(actor::Collision& d, int count, const physics2d::collision::P2WorldManifold& wm) {
    for (int i = 0; i < count; ++i)
        d.points->push(rt::Value(std::make_shared<actor::CollisionPoint>(
            wm.m_points[i].x, wm.m_points[i].y, wm.m_normal.x, wm.m_normal.y)));
}

bool isTileGroup(const Actor& a) {
    return a.groupID == GameModel::TERRAIN_ID;
}
bool isOrdinary(const Actor& a) {
    return a.groupID != GameModel::TERRAIN_ID && a.groupID != GameModel::REGION_ID &&
           !a.isTerrainRegion;
}
}  // namespace

void Actor::handleCollisions() {
    if (contactCount > 0 && contacts) {
        for (int i = 0; contacts && i < contacts->size(); ++i) {
            auto* c = contacts->entries()[i].second;
            if (!c) continue;
            int k = c->key;
            if (auto* known = collisions->find(k); known && *known) {
                (*known)->points = rt::List::make();
                addPoints(**known, contactPoints(*c, manifold), manifold);
                continue;
            }
            auto* fa = c->getFixtureA();
            auto* fb = c->getFixtureB();
            auto* a = fa ? dynamic_cast<Actor*>(fa->getUserData()) : nullptr;
            auto* b = fb ? dynamic_cast<Actor*>(fb->getUserData()) : nullptr;
            // A fixture that belongs to no actor makes no record.
            if (!a || !b) continue;
            bool mineIsA = a == this;
            Actor* other = mineIsA ? b : a;
            auto d = std::make_shared<actor::Collision>();
            d->otherActor = other->self();
            d->otherShape = mineIsA ? fb : fa;
            d->thisActor = self();
            d->thisShape = mineIsA ? fa : fb;
            d->actorA = a->self();
            d->actorB = b->self();
            int count = contactPoints(*c, manifold);
            collisions->set(k, d);
            collisionsCount += 1;
            addPoints(*d, count, manifold);
            const P2Vec2& n = manifold.m_normal;
            P2Body* A = fa->getBody();
            P2Body* B = fb->getBody();
            for (int p = 0; p < count; ++p) {
                if (body == A || body == B)
                    orSides(n, body == A, d->thisFromTop, d->thisFromLeft, d->thisFromBottom,
                            d->thisFromRight);
                if (other->body == A || other->body == B)
                    orSides(n, other->body == A, d->otherFromTop, d->otherFromLeft,
                            d->otherFromBottom, d->otherFromRight);
            }
            d->thisCollidedWithActor = isOrdinary(*other);
            d->thisCollidedWithTerrain = other->isTerrainRegion;
            d->thisCollidedWithTile = isTileGroup(*other);
            d->otherCollidedWithActor = isOrdinary(*this);
            d->otherCollidedWithTerrain = isTerrainRegion;
            d->otherCollidedWithTile = isTileGroup(*this);
            d->thisCollidedWithSensor = d->otherShape->isSensor();
            d->otherCollidedWithSensor = d->thisShape->isSensor();
        }
    }
    if (collisionsCount <= 0) return;
    for (int i = 0; collisions && i < collisions->size(); ++i) {
        CollisionRef d = collisions->entries()[i].second;
        if (!d || !d->thisActor || !d->otherActor) continue;
        if (!d->thisActor->handlesCollisions || !d->otherActor->handlesCollisions) continue;
        reportCollision(d);
    }
}

bool Actor::reportsCollisions() const {
    return collisionListenerCount > 0 || (engine && engineTableHas(engine->collisionListeners));
}

void Actor::reportCollision(const CollisionRef& record) {
    lastCollided = rt::Value(record->otherActor);
    rt::callListeners(collisionListeners, record);
    if (engine) engine->handleCollision(self(), record);
}

// ---- simple collision ------------------------------------------------------------------------

void Actor::resetReal(double x, double y) {
    realX = x;
    realY = y;
    colX = x - floorInt(cacheWidth * 0.5) - currOffset->x;
    colY = y - floorInt(cacheHeight * 0.5) - currOffset->y;
}

bool Actor::boxTest(const Actor& e) const {
    return colX + cacheWidth >= e.colX && colY + cacheHeight >= e.colY &&
           colX <= e.colX + e.cacheWidth && colY <= e.colY + e.cacheHeight;
}

bool Actor::maskTest(Actor& e) {
    if (_mask) {
        collision::Mask* m = e._mask ? e._mask.get() : e.HITBOX.get();
        return m && _mask->collide(*m);
    }
    return !e._mask || (HITBOX && e._mask->collide(*HITBOX));
}

void Actor::collideInto(int32_t gid, double x, double y,
                        std::vector<std::shared_ptr<Actor>>& list) {
    auto group = engine ? engine->getGroup(gid) : nullptr;
    if (!group || group->list->empty()) return;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    for (const auto& v : group->list->items()) {
        auto* e = v.ptr<Actor>();
        if (!e || e->recycled || e->destroyed || !boxTest(*e) || !e->collidable || e == this ||
            !maskTest(*e))
            continue;
        auto ref = e->self();
        if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(std::move(ref));
    }
    resetReal(_x, _y);
}

std::shared_ptr<Actor> Actor::collide(int32_t gid, double x, double y) {
    auto group = engine ? engine->getGroup(gid) : nullptr;
    if (!group || group->list->empty()) return nullptr;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    std::shared_ptr<Actor> found;
    for (const auto& v : group->list->items()) {
        auto* e = v.ptr<Actor>();
        if (!e || e->recycled || e->destroyed || !boxTest(*e) || !e->collidable || e == this ||
            !maskTest(*e))
            continue;
        found = e->self();
        colMask = e->_mask ? e->_mask : (_mask ? e->HITBOX : nullptr);
        break;
    }
    resetReal(_x, _y);
    return found;
}

std::shared_ptr<Actor> Actor::collideWith(const std::shared_ptr<Actor>& other, double x, double y) {
    if (!other) return nullptr;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    bool hit = boxTest(*other) && collidable && other->collidable && maskTest(*other);
    resetReal(_x, _y);
    return hit ? other : nullptr;
}

std::shared_ptr<Actor> Actor::collideTypes(const std::vector<int32_t>* types, double x, double y) {
    (void)types;
    size_t n = collidedList.size();
    if (!HITBOX) return nullptr;
    // The list may grow while it is read: the groups are copied by index.
    for (size_t i = 0; i < HITBOX->collideTypes.size(); ++i) {
        int32_t g = HITBOX->collideTypes[i];
        if (g != GameModel::REGION_ID) collideInto(g, x, y, collidedList);
    }
    return collidedList.size() > n ? collidedList.back() : nullptr;
}

void Actor::tellRegions(double x, double y) {
    auto group = engine ? engine->getGroup(GameModel::REGION_ID) : nullptr;
    if (!group || group->list->empty()) return;
    regionScratch.clear();
    collideInto(GameModel::REGION_ID, x, y, regionScratch);
    for (const auto& r : regionScratch)
        if (auto* region = dynamic_cast<Region*>(r.get())) region->addActor(self());
    regionScratch.clear();
}

void Actor::moveActorBy(double dx, double dy, const std::vector<int32_t>* groups, bool sweep) {
    if (dx == 0 && dy == 0) return;
    clearCollisionInfoList();
    clearCollidedList();
    if (!groups) {
        realX += dx;
        realY += dy;
        resetReal(realX, realY);
        return;
    }
    // One axis of the move, a pixel at a time while a collision is possible; the actor stops
    // against the first thing it meets. A vertical move empties the collided list first.
    auto moveAlong = [&](bool horizontal, double d) {
        double& pos = horizontal ? realX : realY;
        // The point whose coordinate on this axis is t.
        auto px = [&](double t) { return horizontal ? t : realX; };
        auto py = [&](double t) { return horizontal ? realY : t; };
        double target = d > 0 ? std::ceil(pos + d) : std::floor(pos + d);
        if (!horizontal) clearCollidedList();
        if (collidable && (sweep || collideTypes(groups, px(target), py(target)))) {
            clearCollidedList();
            double rest = d;
            while (rest != 0) {
                double step = (rest >= 1 || rest <= -1) ? 1 : std::abs(rest);
                if (!(rest > 0)) step = -step;
                double t = step > 0 ? std::ceil(pos + step) : std::floor(pos + step);
                tellRegions(px(t), py(t));
                if (collideTypes(groups, px(t), py(t))) {
                    auto c =
                        horizontal ? getAllCollisionInfo(step, 0) : getAllCollisionInfo(0, step);
                    if (c) {
                        (horizontal ? xSpeed : ySpeed) = 0;
                        if (c->useBounds) {
                            auto adjust = [&](bool ahead) {
                                return horizontal ? adjustByWidth(ahead) : adjustByHeight(ahead);
                            };
                            const double lo = horizontal ? c->bounds->x : c->bounds->y;
                            const double size = horizontal ? c->bounds->width : c->bounds->height;
                            pos = step > 0 ? lo - std::ceil(adjust(true))
                                           : std::floor(adjust(false)) + lo + size;
                        }
                        break;
                    }
                }
                pos += step;
                rest -= step;
            }
        } else {
            pos += d;
            // A move that skips the sweep still enters the regions it reaches.
            if (collidable) tellRegions(realX, realY);
        }
    };
    if (dx != 0) moveAlong(true, dx);
    if (dy != 0) moveAlong(false, dy);
    resetReal(realX, realY);
}

void Actor::moveActorTo(double x, double y, const std::vector<int32_t>* groups, bool sweep) {
    moveActorBy(x - realX, y - realY, groups, sweep);
}

void Actor::moveActorTowards(double x, double y, double distance,
                             const std::vector<int32_t>* groups, bool sweep) {
    auto& p = *Utils::point;
    p.setTo(x - realX, y - realY);
    p.normalize(distance);
    moveActorBy(p.x, p.y, groups, sweep);
}

double Actor::adjustByWidth(bool right) const {
    auto* h = _mask ? dynamic_cast<const collision::Hitbox*>(_mask->lastCheckedMask) : nullptr;
    if (!h) return cacheWidth * 0.5;
    return right ? cacheWidth * 0.5 - (cacheWidth - (h->_x + h->_width)) : cacheWidth * 0.5 - h->_x;
}

double Actor::adjustByHeight(bool bottom) const {
    auto* h = _mask ? dynamic_cast<const collision::Hitbox*>(_mask->lastCheckedMask) : nullptr;
    if (!h) return cacheHeight * 0.5;
    return bottom ? cacheHeight * 0.5 - (cacheHeight - (h->_y + h->_height))
                  : cacheHeight * 0.5 - h->_y;
}

Actor::CollisionRef Actor::getAllCollisionInfo(double dx, double dy) {
    CollisionRef result;
    while (listChecked < static_cast<int32_t>(collidedList.size())) {
        std::shared_ptr<Actor> e = collidedList[listChecked];
        listChecked += 1;
        if (!e) continue;
        if (e->isRegion) {
            // A region learns of the actor; it keeps no record.
            static_cast<Region&>(*e).addActor(self());
            continue;
        }
        CollisionRef r = actor::Collision::get();
        colMask = e->_mask;
        fillCollisionInfo(*r, e, dx, dy);
        addCollision(r);
        if (r->linkedCollision.expired()) {
            CollisionRef r2 = actor::Collision::get();
            r->switchData(r2);
            e->addCollision(r2);
        }
        if (r->solidCollision) result = r;
    }
    return result;
}

void Actor::fillCollisionInfo(actor::Collision& info, const std::shared_ptr<Actor>& a, double dx,
                              double dy) {
    if (!a) return;
    if (a->isRegion) {
        static_cast<Region&>(*a).addActor(self());
        return;
    }
    info.actorA = info.thisActor = self();
    info.actorB = info.otherActor = a;
    info.maskA = _mask;
    info.maskB = colMask;
    info.solidCollision = _mask && _mask->solid && colMask && colMask->solid;
    info.groupA = _mask && _mask->lastCheckedMask ? _mask->lastCheckedMask->groupID : groupID;
    // The group of the shape that was hit: the box of a mask list the test stopped at, the grid
    // or hitbox itself, or the actor's group for a plain mask.
    if (!colMask)
        info.groupB = a->groupID;
    else if (colMask->kind == collision::Mask::MASKLIST && colMask->lastCheckedMask)
        info.groupB = colMask->lastCheckedMask->groupID;
    else if (colMask->kind != collision::Mask::MASK)
        info.groupB = colMask->groupID;
    else
        info.groupB = a->groupID;
    bool sensorResponse = false, solidResponse = false;
    if (const std::string* response = actor::Collision::responseFor(groupID, a->groupID)) {
        sensorResponse = *response == "sensor";
        solidResponse = !sensorResponse;
        info.solidCollision = solidResponse;
    }
    if (colMask) {
        info.useBounds = true;
        info.bounds->copyFrom(colMask->lastBounds);
    }
    bool tiles = a->ID == Utils::INTEGER_MAX;
    if (dx != 0) {
        info.thisFromLeft = tiles ? dx < 0 : colX > a->colX;
        info.thisFromRight = tiles ? dx > 0 : a->colX > colX;
        info.otherFromLeft = !info.thisFromLeft;
        info.otherFromRight = !info.thisFromRight;
        info.thisFromTop = info.thisFromBottom = info.otherFromTop = info.otherFromBottom = false;
    }
    if (dy != 0) {
        info.thisFromTop = tiles ? dy < 0 : colY > a->colY;
        info.thisFromBottom = tiles ? dy > 0 : a->colY > colY;
        info.otherFromTop = !info.thisFromTop;
        info.otherFromBottom = !info.thisFromBottom;
        info.thisFromLeft = info.thisFromRight = info.otherFromLeft = info.otherFromRight = false;
    }
    info.thisCollidedWithActor = true;
    info.thisCollidedWithTile = tiles;
    info.thisCollidedWithSensor = sensorResponse  ? true
                                  : solidResponse ? false
                                                  : !(colMask && colMask->solid);
    info.thisCollidedWithTerrain = false;
    info.otherCollidedWithActor = true;
    info.otherCollidedWithTile = ID == Utils::INTEGER_MAX;
    info.otherCollidedWithSensor = !(_mask && _mask->solid);
    info.otherCollidedWithTerrain = false;
}

int32_t Actor::alreadyCollided(const MaskRef& maskA, const MaskRef& maskB) const {
    if (!simpleCollisions) return -1;
    for (const auto& [k, r] : simpleCollisions->entries())
        if (r &&
            ((r->maskA == maskA && r->maskB == maskB) || (r->maskA == maskB && r->maskB == maskA)))
            return k;
    return -1;
}

Actor::CollisionRef Actor::addCollision(const CollisionRef& info) {
    // A destroyed actor keeps no records.
    if (!info || !simpleCollisions) return info;
    int32_t k = alreadyCollided(info->maskA, info->maskB);
    if (k == -1) {
        simpleCollisions->set(collisionsCount, info);
        collisionsCount += 1;
        return info;
    }
    CollisionRef old = simpleCollisions->get(k);
    if (auto partner = old->linkedCollision.lock()) {
        info->switchData(partner);
        partner->remove = false;
    }
    info->remove = false;
    simpleCollisions->set(k, info);
    actor::Collision::recycle(old);
    return info;
}

void Actor::clearCollisionInfoList() {
    if (!simpleCollisions) return;
    for (const auto& [k, r] : simpleCollisions->entries()) {
        if (!r) continue;
        r->remove = true;
        if (auto linked = r->linkedCollision.lock()) linked->remove = true;
    }
}

void Actor::clearCollidedList() {
    collidedList.clear();
    listChecked = 0;
}

void Actor::handleCollisionsSimple() {
    if (collisionsCount <= 0) return;
    for (int i = 0; simpleCollisions && i < simpleCollisions->size(); ++i) {
        CollisionRef d = simpleCollisions->entries()[i].second;
        if (!d || d->remove || !d->thisActor || !d->otherActor) continue;
        reportCollision(d);
    }
}

Actor::MaskRef Actor::set_shape(const MaskRef& mask) {
    if (mask == _mask) return _mask;
    if (_mask) _mask->assignTo(nullptr);
    _mask = mask;
    if (_mask) _mask->assignTo(this);
    return _mask;
}

// ---- reflection ------------------------------------------------------------------------------

RT_DEFINE_CLASS(Actor, "com.vennic.models.Actor", kit::Sprite) {
    c.field("ID", &Actor::ID);
    c.field("groupID", &Actor::groupID);
    c.field("layerID", &Actor::layerID);
    c.field("typeID", &Actor::typeID);
    c.field("dead", &Actor::dead);
    c.field("recycled", &Actor::recycled);
    c.field("handlesCollisions", &Actor::handlesCollisions);
    c.field("smoothMove", &Actor::smoothMove);
    c.field("drawX", &Actor::drawX);
    c.field("drawY", &Actor::drawY);
    c.field("colX", &Actor::colX);
    c.field("colY", &Actor::colY);
    c.field("currOffset", &Actor::currOffset);
    c.field("realX", &Actor::realX);
    c.field("realY", &Actor::realY);
    c.field("realAngle", &Actor::realAngle);
    c.field("realScaleX", &Actor::realScaleX);
    c.field("realScaleY", &Actor::realScaleY);
    c.field("xSpeed", &Actor::xSpeed);
    c.field("ySpeed", &Actor::ySpeed);
    c.field("rSpeed", &Actor::rSpeed);
    c.field("physicsMode", &Actor::physicsMode);
    c.field("cacheWidth", &Actor::cacheWidth);
    c.field("cacheHeight", &Actor::cacheHeight);
    c.field("currAnimationName", &Actor::currAnimationName);
    c.field("registry", &Actor::registry);
    c.field("whenCreatedListeners", &Actor::whenCreatedListeners);
    c.field("whenUpdatedListeners", &Actor::whenUpdatedListeners);
    c.field("whenDrawingListeners", &Actor::whenDrawingListeners);
    c.field("whenKilledListeners", &Actor::whenKilledListeners);
    c.field("mouseOverListeners", &Actor::mouseOverListeners);
    c.field("positionListeners", &Actor::positionListeners);
    c.field("collisionListeners", &Actor::collisionListeners);
    c.field("positionListenerCount", &Actor::positionListenerCount);
    c.field("collisionListenerCount", &Actor::collisionListenerCount);
    c.field("activePositionTweens", &Actor::activePositionTweens);
    c.field("activeAngleTweens", &Actor::activeAngleTweens);
    c.method("getID", &Actor::getID);
    c.method("getName", &Actor::getName);
    c.method("getGroupID", &Actor::getGroupID);
    c.method("getAnimation", &Actor::getAnimation);
    c.method("setAnimation", &Actor::setAnimation);
    c.method("switchAnimation", &Actor::switchAnimation);
    c.method("switchToDefaultAnimation", &Actor::switchToDefaultAnimation);
    c.method("isAnimationPlaying", &Actor::isAnimationPlaying);
    c.method("getCurrentFrame", &Actor::getCurrentFrame);
    c.method("setCurrentFrame", &Actor::setCurrentFrame);
    c.method("getNumFrames", &Actor::getNumFrames);
    c.method("getX", &Actor::getX);
    c.method("getY", &Actor::getY);
    c.method("getXCenter", &Actor::getXCenter);
    c.method("getYCenter", &Actor::getYCenter);
    c.method("getScreenX", &Actor::getScreenX);
    c.method("getScreenY", &Actor::getScreenY);
    c.method("getWidth", &Actor::getWidth);
    c.method("getHeight", &Actor::getHeight);
    c.method("setX", &Actor::setX);
    c.method("setY", &Actor::setY);
    c.method("setLocation", &Actor::setLocation);
    c.method("follow", &Actor::follow);
    c.method("followWithOffset", &Actor::followWithOffset);
    c.method("setOriginPoint", &Actor::setOriginPoint);
    c.method("getAngle", &Actor::getAngle);
    c.method("getAngleInDegrees", &Actor::getAngleInDegrees);
    c.method("setAngle", &Actor::setAngle);
    c.method("rotate", &Actor::rotate);
    c.method("enableSmoothMotion", &Actor::enableSmoothMotion);
    c.method("cancelTweens", &Actor::cancelTweens);
    c.method("fadeTo", &Actor::fadeTo);
    c.method("growTo", &Actor::growTo);
    c.method("spinTo", &Actor::spinTo);
    c.method("spinBy", &Actor::spinBy);
    c.method("moveTo", &Actor::moveTo);
    c.method("moveBy", &Actor::moveBy);
    c.method("setFilter", &Actor::setFilter);
    c.method("clearFilters", &Actor::clearFilters);
    c.method("setBlendMode", &Actor::setBlendMode);
    c.method("resetBlendMode", &Actor::resetBlendMode);
    c.method("enableActorDrawing", &Actor::enableActorDrawing);
    c.method("disableActorDrawing", &Actor::disableActorDrawing);
    c.method("drawsImage", &Actor::drawsImage);
    c.method("getCurrentImage", &Actor::getCurrentImage);
    c.method("moveToBottom", &Actor::moveToBottom);
    c.method("getLayerName", &Actor::getLayerName);
    c.method("getLayerOrder", &Actor::getLayerOrder);
    c.method("moveToLayer", &Actor::moveToLayer);
    c.method("bringToFront", &Actor::bringToFront);
    c.method("bringForward", &Actor::bringForward);
    c.method("sendToBack", &Actor::sendToBack);
    c.method("sendBackward", &Actor::sendBackward);
    c.method("anchorToScreen", &Actor::anchorToScreen);
    c.method("unanchorFromScreen", &Actor::unanchorFromScreen);
    c.method("isAnchoredToScreen", &Actor::isAnchoredToScreen);
    c.method("makeAlwaysSimulate", &Actor::makeAlwaysSimulate);
    c.method("makeSometimesSimulate", &Actor::makeSometimesSimulate);
    c.method("alwaysSimulates", &Actor::alwaysSimulates);
    c.method("setIgnoreGravity", &Actor::setIgnoreGravity);
    c.method("moveToTop", &Actor::moveToTop);
    c.method("moveDown", &Actor::moveDown);
    c.method("moveUp", &Actor::moveUp);
    c.method("getZIndex", &Actor::getZIndex);
    c.method("setZIndex", &Actor::setZIndex);
    c.method("getLayerID", &Actor::getLayerID);
    c.method("isPausable", &Actor::isPausable);
    c.method("isPaused", &Actor::isPaused);
    c.method("pause", &Actor::pause);
    c.method("unpause", &Actor::unpause);
    c.method("getGroup", &Actor::getGroup);
    c.method("getIsRegion", &Actor::getIsRegion);
    c.method("getIsTerrainRegion", &Actor::getIsTerrainRegion);
    c.method("isMouseOver", &Actor::isMouseOver);
    c.method("isMouseHover", &Actor::isMouseHover);
    c.method("isMouseDown", &Actor::isMouseDown);
    c.method("isMousePressed", &Actor::isMousePressed);
    c.method("isMouseReleased", &Actor::isMouseReleased);
    c.method("hasBehavior", &Actor::hasBehavior);
    c.method("enableBehavior", &Actor::enableBehavior);
    c.method("disableBehavior", &Actor::disableBehavior);
    c.method("isBehaviorEnabled", &Actor::isBehaviorEnabled);
    c.method("enableAllBehaviors", &Actor::enableAllBehaviors);
    c.method("getValue", &Actor::getValue);
    c.method("setValue", &Actor::setValue);
    c.method("shout", &Actor::shout);
    c.method("say", &Actor::say);
    c.method("setActorValue", &Actor::setActorValue);
    c.method("getActorValue", &Actor::getActorValue);
    c.method("hasActorValue", &Actor::hasActorValue);
    c.method("registerListener", &Actor::registerListener);
    c.method("removeAllListeners", &Actor::removeAllListeners);
    c.method("die", &Actor::die);
    c.method("isDying", &Actor::isDying);
    c.method("isAlive", &Actor::isAlive);
    c.method("killSelfAfterLeavingScreen", &Actor::killSelfAfterLeavingScreen);
    c.method("destroy", &Actor::destroy);
    c.method("update", &Actor::update);
    c.method("innerUpdate", &Actor::innerUpdate);
    c.method("isOnScreen", &Actor::isOnScreen);
    c.method("isInScene", &Actor::isInScene);
    c.method("resetReal", &Actor::resetReal);
}

}  // namespace com::vennic::models
