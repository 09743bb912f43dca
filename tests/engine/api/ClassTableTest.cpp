// The graphics, text and model classes reached from their dotted names the way scripts and data
// reach them: each resolves, is created by name where it can be (else taken from the running
// game), and has one member read, written or called by name.

#include <gtest/gtest.h>

#include <functional>

#include "ApiHarness.h"
#include "graphics/SheetAnimation.h"
#include "graphics/fonts/DefaultFontGenerator.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/BlendMode.h"
#include "kit/display/Graphics.h"
#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"
#include "kit/geom/Point.h"
#include "models/Actor.h"
#include "models/Background.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"
#include "models/Terrain.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/background/ColorBackground.h"
#include "models/collision/Hitbox.h"
#include "models/scene/Layer.h"
#include "models/scene/RegionDef.h"
#include "models/scene/TerrainDef.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/Tileset.h"
#include "models/scene/Wireframe.h"
#include "models/scene/layers/BackgroundLayer.h"

using namespace apitest;
using com::vennic::graphics::AbstractAnimation;
using com::vennic::graphics::SheetAnimation;
using rt::Value;
namespace models = com::vennic::models;

namespace {

// Read gets a field; Write sets the field from the row's first argument and then reads it back;
// Call invokes an instance method with the row's arguments; Static calls a static method of that
// name if the class has one, or else reads a static field, and needs no instance.
enum class Op { Read, Write, Call, Static };

// Each row checks one class: it resolves the dotted name, gets an instance, applies one operation
// to one member, and compares the result with the expected value through same().
struct Row {
    // The dotted name must resolve to a class whose own name() is exactly this text, so a name
    // that resolves to some other class fails.
    const char* name;
    // The instance: made by name from these arguments unless `from` gives one the game holds.
    std::vector<Value> ctorArgs;
    // When set, this replaces construction, and ctorArgs are ignored; the result need only be an
    // instance of the class (isInstance), not of that exact class. With neither this nor a
    // creatable class, the row has no instance, and only a Static operation can pass.
    std::function<rt::Ref()> from;
    Op op;
    // Looked up by name on the instance, or on the class for Static; a missing member fails the
    // row before any comparison.
    const char* member;
    std::vector<Value> args;  // Write: the value written; Call: the arguments
    Value expected;           // what the read, the call or the read-back after a write gives
};

// A number is compared as a number (an Int written may read back as a Float), anything else by
// its text.
bool same(const Value& actual, const Value& expected) {
    // For example, writing Value(3) and reading back 3.0 passes, because both sides are converted
    // to double. An expected number never matches a non-numeric actual value, even one whose text
    // looks the same.
    if (expected.isInt() || expected.isFloat())
        return (actual.isInt() || actual.isFloat()) &&
               rt::Conv<double>::from(actual) == rt::Conv<double>::from(expected);
    // Objects, strings, booleans and null values match only when their text forms are equal. So
    // two distinct point objects match only if their text is equal, and an expected Value()
    // matches whatever null-looking text the actual value gives.
    return rt::toText(actual) == rt::toText(expected);
}

// Wraps a plain int vector as a runtime list Value, for frame-duration arguments and for expected
// lists such as getFrameDurations.
Value ints(std::vector<int32_t> v) {
    return rt::Conv<std::vector<int32_t>>::to(v);
}

class ClassTable : public ApiHarness {
protected:
    // Gives the first ref whose dynamic cast to T succeeds, in the order given, or nullptr when
    // none does; a null result then fails the loop's "the game holds no instance" assertion.
    template <class T>
    static rt::Ref first(const std::vector<rt::Ref>& all) {
        for (const rt::Ref& r : all)
            if (std::dynamic_pointer_cast<T>(r)) return r;
        return nullptr;
    }
    // Copies the engine's live layers into plain refs, in the order layers.values() yields them,
    // so first<T> can search them.
    std::vector<rt::Ref> layers() const {
        std::vector<rt::Ref> out;
        for (const auto& l : engine->layers.values()) out.push_back(l);
        return out;
    }
    // Collects every non-null entry of the data loader's resource table; null entries are skipped
    // so that first<T> never sees them.
    std::vector<rt::Ref> resources() const {
        std::vector<rt::Ref> out;
        for (const auto& [id, r] : com::vennic::Data::get()->resources)
            if (r) out.push_back(r);
        return out;
    }
};

// Any fatal assertion inside the loop returns from this test, so rows after a failing row go
// unchecked; SCOPED_TRACE names the row whose check failed.
TEST_F(ClassTable, EveryClassResolvesAndItsMemberWorksByName) {
    // The game's data must define an actor type called Drum; the Actor, ActorType, ActorInstance
    // and DeferredActor rows all depend on it.
    auto drum = Script::getActorTypeByName("Drum");
    ASSERT_TRUE(drum);
    // A 64 by 32 bitmap shared by the BitmapWrapper, BitmapAnimation, Pixelmask and
    // ScrollingBitmap rows and by the tilesheet below.
    auto image = std::make_shared<kit::BitmapData>(64, 32, true, 0);
    auto tiles = std::make_shared<kit::Tilesheet>(image);
    // One 32 by 32 tile at the origin, so the SheetAnimation row, built with one duration, is
    // expected to report one frame.
    tiles->addTileRect(kit::Rectangle(0, 0, 32, 32));
    // Wraps a new point object as a Value; each call makes a separate object, so the Corners row
    // compares its tr field with a fresh point by text.
    auto point = [](double x, double y) { return Value(std::make_shared<kit::Point>(x, y)); };
    // Built by name and then wrapped in a one-item list, to serve as the AutotileFormat
    // constructor's corners argument.
    auto corners = Value(rt::createInstance("com.vennic.models.scene.Corners",
                                            {point(0, 0), point(1, 0), point(0, 1), point(1, 1)}));
    // Built directly with two durations of 100, so the AbstractAnimation row can expect
    // getFrameDurations to give {100, 100}.
    auto sheetDisplay = std::make_shared<SheetAnimation>(
        tiles, std::make_shared<const std::vector<int32_t>>(std::vector<int32_t>{100, 100}), 32, 32,
        true, nullptr);
    // Held outside the table so the Background row's lambda can hand the same object to the
    // runtime through its base type.
    auto colour = std::make_shared<models::background::ColorBackground>(0x112233);

    // The expected values are computed while this table is built, before the loop starts, so drum,
    // engine->scene and the GameModel singleton must already be non-null here. engine->scene->ID
    // and GameModel::get()->width are read at this point.
    const std::vector<Row> rows = {
        // graphics
        {"com.vennic.graphics.G", {}, {}, Op::Write, "alpha", {Value(0.5)}, Value(0.5)},
        {"com.vennic.graphics.BlendModes",
         {},
         {},
         Op::Static,
         "get",
         {Value("add")},
         Value(std::string(kit::BlendMode::ADD))},
        {"com.vennic.graphics.BitmapWrapper",
         {Value(std::make_shared<kit::Bitmap>(image))},
         {},
         Op::Write,
         "offsetX",
         {Value(3)},
         Value(3)},
        {"com.vennic.graphics.BitmapFont",
         {Value("no-such-font.png"), Value(8), Value(8), Value("AB"), Value(2), Value(0), Value(0),
          Value(0), Value(0)},
         {},
         Op::Write,
         "offsetX",
         {Value(4)},
         Value(4)},
        {"com.vennic.graphics.SheetAnimation",
         {Value(tiles), ints({100}), Value(32), Value(32), Value(true), Value()},
         {},
         Op::Call,
         "getNumFrames",
         {},
         Value(1)},
        {"com.vennic.graphics.BitmapAnimation",
         {Value(image), Value(2), Value(2), Value(1), ints({100, 100}), Value(true), Value()},
         {},
         Op::Read,
         "frameWidth",
         {},
         Value(32)},
        {"com.vennic.graphics.AbstractAnimation",
         {},
         [&] {
             // Converting through an AbstractAnimation pointer makes the object reach the runtime
             // through its base-class conversion; the loop then checks isInstance against that
             // base class.
             return rt::Conv<AbstractAnimation*>::to(sheetDisplay.get()).asObject();
         },
         Op::Call,
         "getFrameDurations",
         {},
         ints({100, 100})},
        // text
        {"com.vennic.graphics.fonts.BitmapFont", {}, {}, Op::Read, "_num_letters", {}, Value(0)},
        {"com.vennic.graphics.fonts.FontSymbol", {}, {}, Op::Write, "xadvance", {Value(9)}, Value(9)},
        {"com.vennic.graphics.fonts.TextAlign", {}, {}, Op::Static, "CENTER", {}, Value(3)},
        {"com.vennic.graphics.fonts.Label",
         {Value()},
         {},
         Op::Write,
         "_letterSpacing",
         {Value(2)},
         Value(2)},
        {"com.vennic.graphics.fonts.DefaultFontGenerator",
         {},
         {},
         Op::Static,
         "fontData",
         {},
         Value(com::vennic::graphics::fonts::DefaultFontGenerator::fontData)},
        // transitions
        {"com.vennic.graphics.transitions.Transition",
         {Value(2.0)},
         {},
         Op::Call,
         "getDuration",
         {},
         Value(2.0)},
        {"com.vennic.graphics.transitions.FadeInTransition",
         {Value(1.0), Value(0xFF0000)},
         {},
         Op::Read,
         "color",
         {},
         Value(0xFF0000)},
        {"com.vennic.graphics.transitions.FadeOutTransition",
         {Value(1.0), Value(0x00FF00)},
         {},
         Op::Read,
         "color",
         {},
         Value(0x00FF00)},
        {"com.vennic.graphics.transitions.CrossfadeTransition",
         {Value(std::make_shared<kit::Sprite>()), Value(1.5)},
         {},
         Op::Read,
         "duration",
         {},
         Value(1.5)},
        {"com.vennic.graphics.transitions.SlideTransition",
         {Value(std::make_shared<kit::Sprite>()), Value(std::make_shared<kit::Sprite>()),
          Value(1.0), Value("up")},
         {},
         Op::Write,
         "tx",
         {Value(5.0)},
         Value(5.0)},
        {"com.vennic.graphics.transitions.RectangleTransition",
         {Value("in"), Value(1.0), Value(0x0000FF)},
         {},
         Op::Read,
         "color",
         {},
         Value(0x0000FF)},
        {"com.vennic.graphics.transitions.PixelizeTransition",
         {Value(1.0), Value(1), Value(20)},
         {},
         Op::Read,
         "endPixelSize",
         {},
         Value(20)},
        {"com.vennic.graphics.transitions.BubblesTransition",
         {Value("out"), Value(1.0), Value(12), Value(0)},
         {},
         Op::Read,
         "numBubbles",
         {},
         Value(12)},
        {"com.vennic.graphics.transitions.BlindsTransition",
         {Value("out"), Value(1.0), Value(7), Value(0)},
         {},
         Op::Read,
         "numBlinds",
         {},
         Value(7)},
        {"com.vennic.graphics.transitions.CircleTransition",
         {Value("in"), Value(1.0), Value(0x123456)},
         {},
         Op::Read,
         "color",
         {},
         Value(0x123456)},
        // models
        {"com.vennic.models.Actor",
         {},
         [&] { return Script::createActor(drum, 10, 20, Script::FRONT); },
         Op::Read,
         "typeID",
         {},
         Value(drum->ID)},
        {"com.vennic.models.Region",
         {},
         [] {
             // A region without a world keeps its bounds in pixels.
             const bool physics = !Engine::NO_PHYSICS;
             // The previous physics setting was saved as its negation; for example, if NO_PHYSICS
             // was false, physics is true, and the restore below sets NO_PHYSICS back to false.
             Engine::NO_PHYSICS = true;
             // Created while NO_PHYSICS is true, so its regionWidth is expected in pixels, here
             // 100.
             auto region = Script::createBoxRegion(0, 0, 100, 50);
             // Restores the setting before the row continues, so later rows and tests run with the
             // engine's original physics state.
             Engine::NO_PHYSICS = !physics;
             return region;
         },
         Op::Read,
         "regionWidth",
         {},
         Value(100.0)},
        {"com.vennic.models.Terrain",
         {},
         [] { return std::make_shared<models::Terrain>(); },
         Op::Write,
         "fillColor",
         {Value(0x445566)},
         Value(0x445566)},
        {"com.vennic.models.Resource",
         {Value(7), Value("Thing"), Value(-1)},
         {},
         Op::Read,
         "name",
         {},
         Value("Thing")},
        {"com.vennic.models.Atlas",
         {Value(3), Value("Forest"), Value(false), ints({1, 2})},
         {},
         Op::Read,
         "name",
         {},
         Value("Forest")},
        {"com.vennic.models.Font",
         {Value(5), Value(-1), Value("Body"), Value(true)},
         {},
         Op::Write,
         "letterSpacing",
         {Value(3)},
         Value(3)},
        {"com.vennic.models.Sound",
         {},
         [&] { return first<models::Sound>(resources()); },
         Op::Write,
         "volume",
         {Value(0.25)},
         Value(0.25)},
        {"com.vennic.models.SoundChannel",
         {},
         {},
         Op::Static,
         "muted",
         {},
         Value(models::SoundChannel::muted)},
        {"com.vennic.models.Scene",
         {},
         [&] { return engine->scene; },
         Op::Call,
         "getID",
         {},
         Value(engine->scene->ID)},
        {"com.vennic.models.GameModel",
         {},
         [] { return models::GameModel::get(); },
         Op::Read,
         "width",
         {},
         Value(models::GameModel::get()->width)},
        {"com.vennic.models.GroupDef",
         {Value(4), Value("Enemies")},
         {},
         Op::Read,
         "name",
         {},
         Value("Enemies")},
        {"com.vennic.models.CollisionGroupDef",
         {Value(4), Value(5)},
         {},
         Op::Read,
         "group2",
         {},
         Value(5)},
        {"com.vennic.models.Joystick", {}, {}, Op::Write, "outerRadius", {Value(40.0)}, Value(40.0)},
        {"com.vennic.models.Background",
         {},
         [&] { return rt::Conv<models::Background*>::to(colour.get()).asObject(); },
         Op::Call,
         "update",
         {},
         Value()},
        {"com.vennic.models.background.ColorBackground",
         {Value(0x102030)},
         {},
         Op::Read,
         "bgColor",
         {},
         Value(0x102030)},
        {"com.vennic.models.background.GradientBackground",
         {Value(1), Value(2)},
         {},
         Op::Read,
         "bottomColor",
         {},
         Value(2)},
        {"com.vennic.models.background.ImageBackground",
         {Value(900), Value(-1), Value("Sky"), ints({100}), Value(0.5), Value(0.5), Value(false)},
         {},
         Op::Read,
         "parallaxX",
         {},
         Value(0.5)},
        {"com.vennic.models.background.ScrollingBackground",
         {Value(901), Value(-1), Value("Clouds"), ints({100}), Value(0.5), Value(0.5),
          Value(false), Value(3.0), Value(4.0)},
         {},
         Op::Read,
         "yVelocity",
         {},
         Value(4.0)},
        {"com.vennic.models.actor.ActorType",
         {},
         [&] { return drum; },
         Op::Read,
         "spriteID",
         {},
         Value(drum->spriteID)},
        {"com.vennic.models.actor.Sprite",
         {Value(8), Value(-1), Value("Hero"), Value(16), Value(24), Value(0)},
         {},
         Op::Read,
         "height",
         {},
         Value(24)},
        {"com.vennic.models.actor.Animation",
         {},
         [] {
             // Built directly, because the row gives an instance rather than a creatable class;
             // the loop writes sharedFrameIndex and reads it back.
             return std::make_shared<models::actor::Animation>(
                 0, "0", 1, std::map<int32_t, models::collision::HitboxRef>{},
                 std::map<int32_t, models::actor::Animation::FixtureDefRef>{}, true, false, 64,
                 32, 16, 16, std::vector<int32_t>{100, 100}, 2, 2, 1, 12345);
         },
         Op::Write,
         "sharedFrameIndex",
         {Value(1)},
         Value(1)},
        {"com.vennic.models.actor.AngleHolder", {}, {}, Op::Write, "angle", {Value(1.5)}, Value(1.5)},
        {"com.vennic.models.actor.Collision",
         {},
         {},
         Op::Write,
         "thisFromTop",
         {Value(true)},
         Value(true)},
        {"com.vennic.models.actor.CollisionPoint",
         {Value(1.0), Value(2.0), Value(0.0), Value(-1.0)},
         {},
         Op::Read,
         "normalY",
         {},
         Value(-1.0)},
        {"com.vennic.models.actor.Group",
         {Value(6), Value("Coins")},
         {},
         Op::Read,
         "name",
         {},
         Value("Coins")},
        {"com.vennic.models.collision.Mask", {}, {}, Op::Write, "solid", {Value(false)}, Value(false)},
        {"com.vennic.models.collision.Hitbox",
         {Value(10), Value(12), Value(1), Value(2), Value(true), Value(0)},
         {},
         Op::Call,
         "get_height",
         {},
         Value(12)},
        {"com.vennic.models.collision.Pixelmask",
         {Value(image), Value(0), Value(0)},
         {},
         Op::Write,
         "threshold",
         {Value(3)},
         Value(3)},
        {"com.vennic.models.collision.Masklist",
         {ints({}), Value()},
         {},
         Op::Call,
         "get_count",
         {},
         Value(0)},
        {"com.vennic.models.collision.Grid",
         {Value(64), Value(64), Value(32), Value(32), Value(0), Value(0)},
         {},
         Op::Read,
         "columns",
         {},
         Value(2)},
        {"com.vennic.models.collision.CollisionInfo",
         {},
         {},
         Op::Write,
         "solidCollision",
         {Value(true)},
         Value(true)},
        {"com.vennic.models.scene.ActorInstance",
         {Value(1), Value(2), Value(3), Value(1.0), Value(1.0), Value(0), Value(0), Value(0),
          Value(drum->ID), Value(), Value(false)},
         {},
         Op::Read,
         "y",
         {},
         Value(3)},
        {"com.vennic.models.scene.Autotile", {}, {}, Op::Static, "SIDE_B", {}, Value(128)},
        {"com.vennic.models.scene.AutotileFormat",
         {Value("Edges"), Value(2), Value(4), Value(1), rt::Conv<std::vector<Value>>::to({corners})},
         {},
         Op::Read,
         "tilesAcross",
         {},
         Value(4)},
        {"com.vennic.models.scene.Corners",
         {point(0, 0), point(1, 0), point(0, 1), point(1, 1)},
         {},
         Op::Read,
         "tr",
         {},
         point(1, 0)},
        {"com.vennic.models.scene.DeferredActor",
         {Value(drum), Value(5.0), Value(6.0), Value(1)},
         {},
         Op::Read,
         "x",
         {},
         Value(5.0)},
        {"com.vennic.models.scene.Layer",
         {},
         [&] { return first<models::scene::Layer>(layers()); },
         Op::Write,
         "cameraOldX",
         {Value(12.0)},
         Value(12.0)},
        {"com.vennic.models.scene.layers.RegularLayer",
         {},
         [&] { return first<models::scene::layers::RegularLayer>(layers()); },
         Op::Write,
         "opacity",
         {Value(0.5)},
         Value(0.5)},
        {"com.vennic.models.scene.layers.BackgroundLayer",
         {Value(40), Value("Far"), Value(0), Value(0.5), Value(0.5), Value(1.0), Value(),
          Value(-1), Value(true)},
         {},
         Op::Write,
         "currTime",
         {Value(7.0)},
         Value(7.0)},
        {"com.vennic.models.scene.TileLayer",
         {},
         [&] {
             // first<Layer> gives a plain ref, so it is cast back to Layer to reach its tiles
             // member. Without any layer this lambda returns nullptr, and the row fails its
             // instance assertion.
             auto layer = std::dynamic_pointer_cast<models::scene::Layer>(
                 first<models::scene::Layer>(layers()));
             // Asking for the tile at -1, -1 must give a null Value, which same() then compares by
             // text.
             return layer ? rt::Ref(layer->tiles) : nullptr;
         },
         Op::Call,
         "getTileAt",
         {Value(-1), Value(-1)},
         Value()},
        {"com.vennic.models.scene.Tileset",
         {Value(9300), Value(-1), Value("Bricks"), Value(3), Value(1), Value(32), Value(32),
          rt::Conv<std::vector<Value>>::to({})},
         {},
         Op::Write,
         "framesAcross",
         {Value(5)},
         Value(5)},
        {"com.vennic.models.scene.Tile",
         {},
         [] {
             // Built directly, with metadata "grass"; the row reads that field back through the
             // runtime.
             return std::make_shared<models::scene::Tile>(3, -1, "grass", 0, std::vector<int32_t>{0},
                                                          nullptr, nullptr, nullptr);
         },
         Op::Read,
         "metadata",
         {},
         Value("grass")},
        {"com.vennic.models.scene.RegionDef",
         {},
         [] {
             // Built from an empty shape list; the row checks only that the name given here, Goal,
             // reads back by name.
             return std::make_shared<models::scene::RegionDef>(models::scene::ShapeList{}, 4,
                                                               "Goal", 1.0, 2.0);
         },
         Op::Read,
         "name",
         {},
         Value("Goal")},
        {"com.vennic.models.scene.TerrainDef",
         {},
         [] {
             // The last argument is the fill colour that the row expects to read back by name.
             return std::make_shared<models::scene::TerrainDef>(models::scene::ShapeList{}, 4,
                                                                "Ground", 1.0, 2.0, 0, 0x00FF00);
         },
         Op::Read,
         "fillColor",
         {},
         Value(0x00FF00)},
        {"com.vennic.models.scene.Wireframe",
         {},
         [] {
             // The fourth argument is the height, 40.0, which the row expects to read back through
             // the runtime.
             return std::make_shared<models::scene::Wireframe>(
                 1.0, 2.0, 30.0, 40.0, models::scene::Wireframe::EdgeList{});
         },
         Op::Read,
         "height",
         {},
         Value(40.0)},
        {"com.vennic.models.scene.ScrollingBitmap",
         {Value(image), Value(2.0), Value(0.0), Value(0.0), Value(0.0), Value(0), Value(false)},
         {},
         Op::Write,
         "running",
         {Value(false)},
         Value(false)},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The class must resolve, and its reported name must match the dotted name exactly; an
        // unresolved name stops the whole test here.
        const rt::ClassInfo* cls = rt::resolveClass(row.name);
        ASSERT_TRUE(cls) << "no class of that name";
        EXPECT_EQ(cls->name(), row.name);
        rt::Ref obj;
        // A supplied instance takes priority over construction, even when the class could be
        // created by name.
        if (row.from) {
            obj = row.from();
            ASSERT_TRUE(obj) << "the game holds no instance";
            EXPECT_TRUE(rt::isInstance(*obj, *cls));
        } else if (cls->canCreate()) {
            obj = rt::createInstance(*cls, row.ctorArgs);
            ASSERT_TRUE(obj);
            EXPECT_EQ(obj->classInfo(), cls);
        }
        Value actual;
        switch (row.op) {
            case Op::Static:
                // A static method takes priority over a static field of the same name, and the
                // row's arguments are passed only to the method; the assertion after the lookup
                // then requires that one of them exists.
                actual = cls->findStaticMethod(row.member)
                             ? rt::callStatic(*cls, row.member, row.args)
                             : rt::getStatic(*cls, row.member);
                ASSERT_TRUE(cls->findStaticMethod(row.member) || cls->findStaticField(row.member))
                    << row.member;
                break;
            case Op::Read:
            case Op::Write:
                // Read and Write need an instance, so they fail on a row whose class is neither
                // supplied nor creatable.
                ASSERT_TRUE(obj) << "no instance";
                ASSERT_TRUE(rt::hasField(*obj, row.member)) << row.member;
                // args.at(0) throws std::out_of_range when a Write row gives no value; the read on
                // the next line is what the row compares.
                if (row.op == Op::Write) rt::setField(*obj, row.member, row.args.at(0));
                actual = rt::getField(*obj, row.member);
                break;
            case Op::Call:
                ASSERT_TRUE(obj) << "no instance";
                // The method must be reachable by name on the instance before it is called with
                // the row's arguments.
                ASSERT_TRUE(rt::hasMethod(*obj, row.member)) << row.member;
                actual = rt::callMethod(*obj, row.member, row.args);
                break;
        }
        // Both sides are printed as text, alongside the member name, so a mismatch shows what was
        // read and what was expected.
        EXPECT_TRUE(same(actual, row.expected)) << row.member << ": " << rt::toText(actual)
                                                << ", expected " << rt::toText(row.expected);
    }
}

}  // namespace
