// Loads the shipped game's data through the engine's own loader and readers, from the game's
// folder, at every asset scale: the four data files, every resource with its images, fonts and
// sounds, every scene description with its tile file. Not one trace line may appear on the way,
// and what the readers build must hold together: every placed actor has its type, every sprite
// animation has its strip at the scale's size, every behaviour names a class the program knows.
#include "GameFiles.h"
#include "behavior/Behavior.h"
#include "engine/Data.h"
#include "engine/DefaultAssetLibrary.h"
#include "engine/Engine.h"
#include "engine/data/FreshData.h"
#include "kit/assets/Assets.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"
#include "models/actor/Sprite.h"
#include "models/scene/ActorInstance.h"
#include "rt/Runtime.h"
#include "scripts/ClassList.h"

using namespace gamefiles;
using com::vennic::Data;
using com::vennic::Engine;
using com::vennic::models::GameModel;

namespace {

// Runs a test from the game's folder with a fresh catalogue, data loader and game model, and the
// engine's asset scale set as the start-up would for `folder`.
class GameData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scripts::registerAllClasses(); }
    void SetUp() override {
        old_ = fs::current_path();
        fs::current_path(root());
        savedBase_ = Engine::IMG_BASE;
        savedScale_ = Engine::SCALE;
    }
    void TearDown() override {
        reset();
        Engine::IMG_BASE = savedBase_;
        Engine::SCALE = savedScale_;
        fs::current_path(old_);
    }
    static void reset() {
        DefaultAssetLibrary::install();
        kit::Assets::unloadLibrary("default");
        kit::Assets::clearCache();
        testdata::freshData();
    }
    static std::shared_ptr<Data> loadAt(const std::string& folder, double factor) {
        reset();
        Engine::IMG_BASE = folder;
        Engine::SCALE = factor;
        return Data::get();
    }

    fs::path old_;
    std::string savedBase_;
    double savedScale_ = 1;
};

// Fails on every trace line except the loader's own report of the atlas it loads.
void expectNoTraces(const rt::TraceCapture& traces) {
    for (const auto& line : traces.lines()) {
        if (line.message == "Load Atlas: 0") continue;
        ADD_FAILURE() << "trace " << line.unit << ":" << line.line << ": " << line.message;
    }
}

}  // namespace

TEST_F(GameData, LoadsAtEveryScaleWithEveryImageAtThatScale) {
    for (const auto& [folder, factor] : scales()) {
        SCOPED_TRACE(folder);
        rt::TraceCapture traces;
        auto data = loadAt(folder, factor);
        ASSERT_TRUE(data);
        auto model = GameModel::get();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->defaultSceneID, 4);

        for (const auto& [id, r] : data->resources)
            EXPECT_TRUE(r) << "resource " << id << " was read by no reader";

        // Sprite strips load only through an active atlas; the game lists everything in atlas 0.
        data->loadAtlas(0);
        auto sprites = data->getResourcesOfType<com::vennic::models::actor::Sprite>();
        EXPECT_EQ(sprites.size(), 24u);
        for (const auto& sprite : sprites) {
            for (const auto& [animID, anim] : sprite->animations) {
                std::string path = "assets/graphics/" + folder + "/sprite-" +
                                   std::to_string(sprite->ID) + "-" + std::to_string(animID) +
                                   ".png";
                SCOPED_TRACE(path);
                ASSERT_TRUE(anim->imgData) << sprite->name << " " << anim->animName;
                auto size = pngSize(path);
                ASSERT_TRUE(size);
                EXPECT_EQ(anim->imgData->width(), int32_t(size->width));
                EXPECT_EQ(anim->imgData->height(), int32_t(size->height));
            }
        }
        auto fonts = data->getResourcesOfType<com::vennic::models::Font>();
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_TRUE(fonts[0]->font) << "font " << fonts[0]->ID << " has no glyphs";
        EXPECT_GT(fonts[0]->getHeight(), 0);
        expectNoTraces(traces);
    }
}

TEST_F(GameData, EverySceneLoadsWithItsActorsTypedAndItsTileFile) {
    rt::TraceCapture traces;
    auto data = loadAt("1x", 1);
    auto model = GameModel::get();
    if (model->scenes.empty()) model->loadScenes();
    ASSERT_EQ(model->scenes.size(), 10u);
    for (const auto& [id, scene] : model->scenes) {
        SCOPED_TRACE("scene " + std::to_string(id));
        scene->load();
        EXPECT_TRUE(scene->loaded);
        EXPECT_FALSE(scene->layers.empty()) << "a scene needs a layer to place actors on";
        // The reader drops an actor whose type is no resource, so count them against the file.
        auto doc = loadXml(gamefiles::data("scene-" + std::to_string(id) + ".xml"));
        size_t placed = 0;
        for (pugi::xml_node a : children(rootOf(*doc).child("actors")))
            placed += std::string(a.name()) == "actor";
        EXPECT_EQ(scene->actors.size(), placed) << "an actor was dropped by the reader";
        for (const auto& [aid, actor] : scene->actors) {
            ASSERT_TRUE(actor->actorType) << "actor " << aid << " of type " << actor->actorID;
            EXPECT_TRUE(scene->layers.count(actor->layerID))
                << "actor " << aid << " on a missing layer";
        }
        for (int32_t atlas : scene->atlases) EXPECT_EQ(atlas, 0);
        scene->unload();
    }
    expectNoTraces(traces);
}

TEST_F(GameData, EveryBehaviourNamesAClassTheProgramKnows) {
    rt::TraceCapture traces;
    auto data = loadAt("1x", 1);
    ASSERT_FALSE(data->behaviors.empty());
    for (const auto& [id, behaviour] : data->behaviors)
        EXPECT_NE(rt::resolveClass(behaviour->classname), nullptr)
            << "behaviour " << id << " names " << behaviour->classname
            << ", which nothing registers";
    for (const auto& sound : data->getResourcesOfType<com::vennic::models::Sound>())
        EXPECT_TRUE(kit::Assets::exists(sound->filePath())) << "sound " << sound->ID;
    expectNoTraces(traces);
}
