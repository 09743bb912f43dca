// Loading the fixture data set (the four data files through every reader) and one scene of 1000
// placed actors with its tile file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Data.h"
#include "engine/data/DataFixture.h"
#include "engine/data/FixtureAssets.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/actor/Animation.h"

namespace {
using namespace com::vennic;

// A fresh catalogue, data loader and game model in the fixture's folder.
void freshData() {
    // Points the loader at the fixture data set; the animation registry is static and is emptied
    // as well, so each load starts with no animations left from the one before.
    fixture::useDataSet(fixture::dataDir());
    models::actor::Animation::allAnimations.clear();
}

// Runs its body once per process, however many benchmarks call it, through the function-local
// flag.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    rt::registerClasses<scripts::MyAssets>();
}

// A scene of 1000 placed actors on a 100 x 60 tile layer filled by its tile file.
struct BigScene {
    std::string xml;
    std::vector<uint8_t> tiles;
    BigScene() {
        // The scene is 3200 x 1920 pixels, which is 100 x 60 tiles of 32 pixels, matching the tile
        // file built below.
        xml =
            "<scene depth='1' width='3200' height='1920' tilew='32' tileh='32' gravx='0' "
            "gravy='10'><actors>";
        // For actor i, x is i * 3 % 3200 and y is i % 1900, which is just i because i < 1000. Odd
        // actors use id 2 and even ones id 10. Every tenth actor has c='true' and a snippet: i =
        // 10 gives x 30, y 10, id 10.
        for (int i = 0; i < 1000; ++i) {
            xml += "<a aid='" + std::to_string(i) + "' x='" + std::to_string(i * 3 % 3200) +
                   "' y='" + std::to_string(i % 1900) + "' z='0' a='0' group='4' id='" +
                   (i % 2 ? "2" : "10") + "' c='" + (i % 10 ? "false" : "true") + "'>";
            if (i % 10 == 0)
                xml += "<snippets><s enabled='true' id='1'><v id='0' val='3'/></s></snippets>";
            xml += "</a>";
        }
        xml +=
            "</actors><snippets/><joints/><regions><r type='poly' id='1' name='P' x='0' y='0' "
            "w='20' h='20' "
            "pts='6,0,0,20,0,20,10,10,10,10,20,0,20'/></regions><terrainRegions/><terrain/><layers>"
            "<layer id='0' order='0' name='Main' scrollFactorX='1' scrollFactorY='1' opacity='100' "
            "blendMode='normal'/></layers></scene>";
        // Writes v as four bytes, most significant first: 0x01020304 becomes 01 02 03 04. put16
        // below does the same with two bytes.
        auto put32 = [&](int32_t v) {
            for (int s = 24; s >= 0; s -= 8)
                tiles.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
        };
        auto put16 = [&](int16_t v) {
            tiles.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
            tiles.push_back(static_cast<uint8_t>(v));
        };
        const int runs = 600;  // 100 x 60 cells in runs of 10
        // The first header word is 8 + 8 * 600 = 4808, eight bytes for each run record of four
        // 16-bit values plus eight. The third value of a run alternates 0 and 1, and the fourth is
        // the run length of 10: 600 runs of 10 give the 6000 cells of 100 x 60.
        put32(8 + 8 * runs);
        put32(0);
        put32(0);
        for (int r = 0; r < runs; ++r) {
            put16(0);
            put16(3);
            put16(static_cast<int16_t>(r % 2));
            put16(10);
        }
    }
};
}  // namespace

static void BM_LoadDataSet(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        // The data is reset inside the timed loop, so every Data::get call loads the whole set
        // again.
        freshData();
        rt::TraceCapture quiet;
        auto data = Data::get();
        benchmark::DoNotOptimize(data->resources.size());
    }
}
BENCHMARK(BM_LoadDataSet)->Unit(benchmark::kMillisecond);

static void BM_LoadSceneOf1000Actors(benchmark::State& state) {
    setUp();
    // The data set is loaded once, outside timing, so the loop measures only scene parsing.
    freshData();
    {
        rt::TraceCapture quiet;
        Data::get();
    }
    // Static, so the XML and the tile bytes are built on the first call only.
    static const BigScene big;
    for (auto _ : state) {
        // A fresh scene each iteration parses the same description and tile bytes.
        models::Scene scene(7, "Big");
        scene.loadFrom(big.xml, &big.tiles, "scene-7.xml");
        benchmark::DoNotOptimize(scene.actors.size());
    }
}
BENCHMARK(BM_LoadSceneOf1000Actors)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
