// Loading the fixture data set through the data loader: resources of every kind, dispatch,
// name map, behaviours, atlases and the graphic-asset cache.
#include <gtest/gtest.h>

#include <fstream>

#include "DataFixture.h"
#include "behavior/Behavior.h"
#include "models/Font.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/background/ImageBackground.h"
#include "models/background/ScrollingBackground.h"
#include "models/scene/Tileset.h"

using namespace com::vennic;
using namespace com::vennic::models;

// Each id must come back as exactly the listed class. classInfo is compared by identity, so a
// subclass would not match.
TEST(Data, LoadsEveryResourceKindThroughItsReader) {
    auto data = fixture::loadFixture();
    struct Case {
        int id;
        const rt::ClassInfo* cls;
    };
    const Case cases[] = {
        {1, &actor::Sprite::staticClass()},  {2, &actor::ActorType::staticClass()},
        {3, &scene::Tileset::staticClass()}, {4, &background::ImageBackground::staticClass()},
        {5, &Sound::staticClass()},          {6, &Sound::staticClass()},
        {7, &Font::staticClass()},           {9, &background::ScrollingBackground::staticClass()},
    };
    for (const Case& c : cases) {
        ResourceRef r = data->resource(c.id);
        ASSERT_TRUE(r) << c.id;
        EXPECT_EQ(r->classInfo(), c.cls) << c.id;
    }
    EXPECT_EQ(data->resource(6)->name, "Theme");
    // Sound 6 is read with streaming set, unlike sound 5.
    EXPECT_TRUE(std::static_pointer_cast<Sound>(data->resource(6))->streaming);
}

// The capture is made before the load so that messages logged while loading are caught. The
// fixture's <Actor> element has no reader, so id 11 is kept with an empty entry and its name never
// reaches resourceMap.
TEST(Data, UnknownElementNameLeavesAnEmptyEntryAndNoName) {
    rt::TraceCapture trace;
    auto data = fixture::loadFixture();
    EXPECT_TRUE(
        trace.contains("resources.xml: element <Actor> (line 37): no reader reads <Actor>; id 11 "
                       "holds no resource"));
    ASSERT_EQ(data->resources.count(11), 1u);
    EXPECT_EQ(data->resources.at(11), nullptr);
    EXPECT_EQ(data->resourceMap.count("Misspelt"), 0u);
}

// Sprites are keyed as "Sprite_" plus their name, so a sprite and an actor type both named Drummer
// coexist. Sprite 8 is read after sprite 1 under the same name and overwrites its key.
TEST(Data, SpritesAreNamedApartFromOtherResources) {
    auto data = fixture::loadFixture();
    // Sprite 8 shares the name of sprite 1 and replaces it; the actor type keeps the plain name.
    EXPECT_EQ(data->resourceMap.at("Sprite_Drummer"), data->resource(8));
    EXPECT_EQ(data->resourceMap.at("Drummer"), data->resource(2));
    EXPECT_EQ(data->resourceMap.at("Sky"), data->resource(4));
}

// After loading, the resource, behaviour and game XML documents are no longer held by the data
// object.
TEST(Data, SecondGetReturnsTheSameObject) {
    auto data = fixture::loadFixture();
    EXPECT_EQ(Data::get(), data);
    EXPECT_FALSE(data->resourceListXML);
    EXPECT_FALSE(data->behaviorListXML);
    EXPECT_FALSE(data->gameXML);  // taken by the game model
}

// getResourcesOfType includes subclasses, so scrolling background 9 is listed with image
// background 4, in id order.
TEST(Data, TypeListsFollowTheClassHierarchy) {
    auto data = fixture::loadFixture();
    auto images = data->getResourcesOfType(background::ImageBackground::staticClass());
    ASSERT_EQ(images.size(), 2u);  // the scrolling background is an image background too
    EXPECT_EQ(images[0]->ID, 4);
    EXPECT_EQ(images[1]->ID, 9);
    auto types = data->getAllActorTypes();
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0]->name, "Drummer");
    EXPECT_EQ(types[1]->name, "Wall");
    EXPECT_EQ(types[2]->name, "Probe");
}

// Resources that name no atlas report atlas 0.
TEST(Data, ResourceAtlasDefaultsToZero) {
    auto data = fixture::loadFixture();
    EXPECT_EQ(data->resource(3)->atlasID, 0);
    EXPECT_EQ(data->resource(9)->atlasID, 1);
    EXPECT_EQ(data->resource(5)->atlasID, 0);  // set by the sound reader after construction
}

// Behaviour definitions are keyed by id. The <events> child is not counted among the attributes,
// and templates resolve no class.
TEST(Data, BehaviourDefinitionsByID) {
    auto data = fixture::loadFixture();
    ASSERT_EQ(data->behaviors.size(), 3u);
    auto control = data->behaviors.at(1);
    EXPECT_EQ(control->name, "Drummer Control");
    EXPECT_EQ(control->classname, "scripts.DrummerControl");
    EXPECT_EQ(control->type, "actor");
    EXPECT_FALSE(control->isEvent);
    EXPECT_EQ(control->attributes->size(), 2);  // <events> is not an attribute
    EXPECT_EQ(control->cls, nullptr);           // templates resolve no class
    auto events = data->behaviors.at(2);
    EXPECT_TRUE(events->isEvent);
    EXPECT_EQ(events->classname, "");
    EXPECT_TRUE(events->attribute("0")->hidden);
}

// Scene names come from the configuration's loadScenes, which names scene 0 "Stage".
TEST(Data, SceneNamesComeFromTheConfiguration) {
    auto data = fixture::loadFixture();
    ASSERT_TRUE(data->scenesXML);
    EXPECT_EQ(data->scenesXML->at(0), "Stage");
}

// Loading atlas 1 activates it and fills the frames of its member background 9. Unloading
// deactivates it.
TEST(Data, LoadAtlasLoadsOnceAndUnloadOnlyWhenActive) {
    auto data = fixture::loadFixture();
    auto atlas = GameModel::get()->atlases.at(1);
    auto scrolling = std::static_pointer_cast<background::ImageBackground>(data->resource(9));
    EXPECT_FALSE(scrolling->isAtlasActive());
    EXPECT_TRUE(scrolling->frames.empty());  // not loaded while its atlas is inactive
    rt::TraceCapture trace;
    data->loadAtlas(1);
    EXPECT_TRUE(atlas->active);
    EXPECT_TRUE(scrolling->isAtlasActive());
    EXPECT_EQ(scrolling->frames.size(), 1u);
    data->loadAtlas(1);
    data->unloadAtlas(1);
    EXPECT_FALSE(atlas->active);
    data->unloadAtlas(1);
    data->loadAtlas(42);
    // The fixture has no image files: the registry's lines about them are left aside.
    std::vector<rt::TraceCapture::Line> lines;
    for (const auto& l : trace.lines())
        if (l.unit == "Data") lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].line, 324);
    EXPECT_EQ(lines[0].message, "Load Atlas: 1");
    EXPECT_EQ(lines[2].line, 347);
    EXPECT_EQ(lines[2].message, "Unload Atlas: 1");
    EXPECT_EQ(lines[4].message, "Load Atlas: 42");
}

// A cached entry is returned for its key whatever path is passed. A path the catalogue cannot
// serve returns null and leaves a null entry under the key.
TEST(Data, GraphicAssetCacheKeepsTheFirstEntry) {
    auto data = fixture::loadFixture();
    auto first = std::make_shared<kit::BitmapData>(2, 2);
    data->resourceAssets["k.png"] = rt::Value(first);
    EXPECT_EQ(data->getGraphicAsset("k.png", "assets/graphics/1x/other.png"), first);
    // A path the catalogue cannot serve stores nothing usable and is tried again next time.
    EXPECT_EQ(data->getGraphicAsset("missing.png", "assets/graphics/1x/none.png"), nullptr);
    EXPECT_TRUE(data->resourceAssets.at("missing.png").isNull());
}

// The game description is listed in the manifest but empty, so Data::get throws the generic load
// error.
TEST(Data, EmptyGameDescriptionStopsTheLoad) {
    auto dir = std::filesystem::temp_directory_path() / "clatter-data-empty";
    std::filesystem::create_directories(dir / "assets/data");
    { std::ofstream(dir / "assets/data/game.xml"); }
    {
        std::ofstream m(dir / "manifest");
        m << R"([{"id": "assets/data/game.xml", "path": "assets/data/game.xml", "type": "TEXT"}])";
    }
    fixture::useDataSet(dir.string());
    try {
        Data::get();
        FAIL() << "no exception";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.text(),
                  "Data - Could not load game. Check your logs for a possible cause (likely a bad "
                  "MP3 file).");
    }
}

TEST(Data, MalformedFileNamesTheFile) {
    auto dir = std::filesystem::temp_directory_path() / "clatter-data-malformed";
    std::filesystem::create_directories(dir / "assets/data");
    std::filesystem::copy(fixture::dataDir() + "/assets/data", dir / "assets/data",
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(fixture::dataDir() + "/manifest", dir / "manifest",
                               std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream(dir / "assets/data/resources.xml")
            << "<resources><sprite id=\"1\"</resources>";
    }
    fixture::useDataSet(dir.string());
    try {
        Data::get();
        FAIL() << "no exception";
    } catch (const rt::TextError& e) {
        EXPECT_NE(e.text().find("assets/data/resources.xml"), std::string::npos) << e.text();
        EXPECT_NE(e.text().find("line 1"), std::string::npos) << e.text();
    }
}

// Two elements claim id 5. The second, <Sound>, has no reader, so it replaces the sound with an
// empty entry, and the reuse is logged.
TEST(Data, ReusedResourceIDIsReported) {
    auto data = fixture::loadFixture();
    rt::TraceCapture trace;
    data->readResourceXML(
        io::XmlElement::parse("<resources><sound id='5' name='A' stream='true' loop='false' "
                              "pan='0' volume='1' type='ogg'/>"
                              "<Sound id='5' name='B'/></resources>",
                              "resources.xml"));
    EXPECT_EQ(data->resources.at(5), nullptr);  // the later element replaces the sound
    EXPECT_TRUE(trace.contains("resource id 5 is used twice"));
}

// Reading the same list twice leaves a single animation record. The records from the first read
// are dropped, and the one kept belongs to the sprite now stored under id 1.
TEST(Data, ReadingTheResourceListAgainKeepsOnlyTheNewAnimationRecords) {
    auto data = fixture::loadFixture();
    const auto list = io::XmlElement::parse(
        "<resources><sprite id='1' name='Drummer' width='32' height='32' defaultAnimation='0'>"
        "<anim id='0' name='Idle' width='64' height='32' originx='16' originy='16' numframes='2' "
        "across='2' down='1' loop='true' sync='false' durations='205,200'/></sprite></resources>",
        "resources.xml");
    data->readResourceXML(list);
    ASSERT_EQ(actor::Animation::allAnimations.size(), 1u);
    data->readResourceXML(list);
    ASSERT_EQ(actor::Animation::allAnimations.size(), 1u);
    auto sprite = std::dynamic_pointer_cast<actor::Sprite>(data->resource(1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(actor::Animation::allAnimations[0], sprite->animations.at(0))
        << "the record of the replaced list is still timed";
}

// A loader over a plain object without the configuration's operations throws, naming the missing
// operation; loadResources fails the same way.
TEST(Data, AConfigurationWithoutTheLoadersOperationsIsNamedInTheError) {
    AssetLoader loader(std::make_shared<rt::Object>());
    std::unordered_map<std::string, rt::Value> assets;
    std::map<int32_t, std::string> scenes;
    try {
        loader.loadScenes(scenes);
        FAIL() << "no exception";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.text(), "Data - the game configuration has no operation loadScenes");
    }
    EXPECT_THROW(loader.loadResources(assets), rt::TextError);
}
