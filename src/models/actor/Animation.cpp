/*
 * Builds animation records, owns copies of their physics fixture definitions, loads and releases
 * their strip images, and runs the shared frame timers. Records come from create, or from a script
 * by name; either way, looping records with more than one frame join allAnimations, which
 * updateAll advances by elapsed ms. The constructor loads the image at once only when the record's
 * atlas is active. Fixture definitions written by name pass through ShapeFixtureDef::fromValue,
 * which keeps a definition the record already holds and copies any other together with its shape.
 */
#include "models/actor/Animation.h"

#include "engine/Data.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "physics2d/P2Classes.h"

namespace com::vennic::models::actor {

std::vector<std::shared_ptr<Animation>> Animation::allAnimations;

std::shared_ptr<ShapeFixtureDef> ShapeFixtureDef::fromValue(
    const rt::Value& v, const std::vector<std::shared_ptr<ShapeFixtureDef>>& own) {
    const auto* given = rt::Conv<physics2d::dynamics::P2FixtureDef*>::from(v);
    if (!given) return nullptr;
    // Matching is by address: a value that is one of the record's own definitions keeps that
    // object, so writing back a map that was read copies nothing.
    for (const auto& d : own)
        if (static_cast<const physics2d::dynamics::P2FixtureDef*>(d.get()) == given) return d;
    auto made = std::make_shared<ShapeFixtureDef>();
    // Copies the base settings, shape pointer included; setShape then replaces that pointer with a
    // copy the new definition owns, or with null when there is no shape.
    static_cast<physics2d::dynamics::P2FixtureDef&>(*made) = *given;
    made->setShape(given->shape ? std::shared_ptr<const physics2d::collision::shapes::P2Shape>(
                                      given->shape->copy())
                                : nullptr);
    return made;
}

Animation::Animation(int32_t animID, std::string animName, int32_t parentID,
                     std::map<int32_t, collision::HitboxRef> simpleShapes,
                     std::map<int32_t, FixtureDefRef> physicsShapes, bool looping, bool sync,
                     int32_t imgWidth, int32_t imgHeight, double originX, double originY,
                     std::vector<int32_t> durations, int32_t frameCount, int32_t framesAcross,
                     int32_t framesDown, int32_t atlasID)
    : animID(animID),
      animName(std::move(animName)),
      parentID(parentID),
      simpleShapes(std::move(simpleShapes)),
      physicsShapes(std::move(physicsShapes)),
      looping(looping),
      sync(sync),
      durations(std::move(durations)),
      imgWidth(imgWidth),
      imgHeight(imgHeight),
      frameCount(frameCount),
      framesAcross(framesAcross),
      framesDown(framesDown),
      originX(originX),
      originY(originY) {
    // The image loads only when atlasID names a non-null, active atlas in GameModel; otherwise
    // imgData stays null until loadGraphics runs.
    auto& atlases = GameModel::get()->atlases;
    auto it = atlases.find(atlasID);
    if (it != atlases.end() && it->second && it->second->active) loadGraphics();
}

std::shared_ptr<Animation> Animation::create(int32_t animID, std::string animName, int32_t parentID,
                                             std::map<int32_t, collision::HitboxRef> simpleShapes,
                                             std::map<int32_t, FixtureDefRef> physicsShapes,
                                             bool looping, bool sync, int32_t imgWidth,
                                             int32_t imgHeight, double originX, double originY,
                                             std::vector<int32_t> durations, int32_t frameCount,
                                             int32_t framesAcross, int32_t framesDown,
                                             int32_t atlasID) {
    auto a = std::make_shared<Animation>(
        animID, std::move(animName), parentID, std::move(simpleShapes), std::move(physicsShapes),
        looping, sync, imgWidth, imgHeight, originX, originY, std::move(durations), frameCount,
        framesAcross, framesDown, atlasID);
    // A record made with the constructor alone is not entered, and a single-frame or non-looping
    // one is not advanced by updateAll.
    if (looping && frameCount > 1) allAnimations.push_back(a);
    return a;
}

std::string Animation::assetKey() const {
    // For parentID 3 and animID 7 the key is "3-7.png". loadGraphics passes this key to
    // getGraphicAsset, and unloadGraphics erases it from resourceAssets.
    return std::to_string(parentID) + "-" + std::to_string(animID) + ".png";
}

void Animation::loadGraphics() {
    imgData = Data::get()->getGraphicAsset(assetKey(), "assets/graphics/" + engine_link::imgBase() +
                                                           "/sprite-" + std::to_string(parentID) +
                                                           "-" + std::to_string(animID) + ".png");
}

void Animation::unloadGraphics() {
    // A blank surface with one pixel per frame; sizes the kit refuses leave no image.
    try {
        // Each side is at least 1, so a strip with framesAcross 0 and framesDown 0 still gets a 1
        // x 1 surface.
        imgData =
            std::make_shared<kit::BitmapData>(std::max(1, framesAcross), std::max(1, framesDown));
    } catch (const rt::TextError&) {
        imgData = nullptr;
    }
    Data::get()->resourceAssets.erase(assetKey());
}

rt::Value Animation::physicsShapesValue() const {
    return rt::Conv<std::map<int32_t, FixtureDefRef>>::to(physicsShapes);
}

void Animation::setPhysicsShapes(const rt::Value& map) {
    // The held definitions are gathered first so fromValue can recognise them. Entries that are
    // not fixture definitions are dropped, and a value that is not an integer map leaves
    // physicsShapes empty.
    std::vector<FixtureDefRef> own;
    for (const auto& [id, d] : physicsShapes) own.push_back(d);
    std::map<int32_t, FixtureDefRef> shapes;
    if (auto m = map.as<rt::IntMap>())
        for (const auto& [id, v] : m->entries())
            if (auto d = ShapeFixtureDef::fromValue(v, own)) shapes[id] = d;
    physicsShapes = std::move(shapes);
}

void Animation::update(double elapsedTime) {
    // The timer grows even for a single-frame record, which returns before any frame change.
    sharedTimer += elapsedTime;
    if (frameCount <= 1) return;
    double d = 0;
    // An index outside durations counts as duration 0, so any positive time moves the frame on.
    if (sharedFrameIndex >= 0 && sharedFrameIndex < static_cast<int32_t>(durations.size()))
        d = durations[static_cast<size_t>(sharedFrameIndex)];
    // Only one frame moves per call and the surplus stays in the timer. With durations {100, 50},
    // frameCount 2 and timer 0, update(120) leaves timer 20 on frame 1. A following update(40)
    // reaches 60 > 50, leaving timer 10 and wrapping to frame 0 when looping.
    if (sharedTimer > d) {
        sharedTimer -= d;
        ++sharedFrameIndex;
        if (sharedFrameIndex >= frameCount) sharedFrameIndex = looping ? 0 : frameCount - 1;
    }
}

void Animation::updateAll(double elapsedTime) {
    for (const auto& a : allAnimations) a->update(elapsedTime);
}

namespace {
// An animation made by name: the physics shapes are taken as the field takes them (a map of
// fixture definitions by id, each copied), and a looping one joins the shared timers as one the
// reader made does.
std::shared_ptr<Animation> animationByName(int32_t animID, std::string animName, int32_t parentID,
                                           std::map<int32_t, collision::HitboxRef> simpleShapes,
                                           rt::Value physicsShapes, bool looping, bool sync,
                                           int32_t imgWidth, int32_t imgHeight, double originX,
                                           double originY, std::vector<int32_t> durations,
                                           int32_t frameCount, int32_t framesAcross,
                                           int32_t framesDown, int32_t atlasID) {
    // The record starts with no physics shapes, so fromValue finds no own definitions and copies
    // every one written by name.
    auto a = Animation::create(animID, std::move(animName), parentID, std::move(simpleShapes), {},
                               looping, sync, imgWidth, imgHeight, originX, originY,
                               std::move(durations), frameCount, framesAcross, framesDown, atlasID);
    a->setPhysicsShapes(physicsShapes);
    return a;
}
}  // namespace

RT_DEFINE_CLASS(Animation, "com.vennic.models.actor.Animation", rt::Object) {
    c.ctor(&animationByName);
    c.field("animID", &Animation::animID);
    c.field("animName", &Animation::animName);
    c.field("parentID", &Animation::parentID);
    c.field("simpleShapes", &Animation::simpleShapes);
    c.field(
        "physicsShapes", +[](Animation& a) { return a.physicsShapesValue(); },
        +[](Animation& a, const rt::Value& v) { a.setPhysicsShapes(v); });
    c.field("looping", &Animation::looping);
    c.field("sync", &Animation::sync);
    c.field("durations", &Animation::durations);
    c.field("imgData", &Animation::imgData);
    c.field("imgWidth", &Animation::imgWidth);
    c.field("imgHeight", &Animation::imgHeight);
    c.field("frameCount", &Animation::frameCount);
    c.field("framesAcross", &Animation::framesAcross);
    c.field("framesDown", &Animation::framesDown);
    c.field("originX", &Animation::originX);
    c.field("originY", &Animation::originY);
    c.field("sharedTimer", &Animation::sharedTimer);
    c.field("sharedFrameIndex", &Animation::sharedFrameIndex);
    c.method("loadGraphics", &Animation::loadGraphics);
    c.method("unloadGraphics", &Animation::unloadGraphics);
    c.method("update", &Animation::update);
    c.staticMethod("updateAll", &Animation::updateAll);
    c.staticField("allAnimations", &Animation::allAnimations);
}

}  // namespace com::vennic::models::actor
