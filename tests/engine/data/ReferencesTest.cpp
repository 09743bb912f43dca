// References by id between resources and data files: an id that names nothing, a resource of
// another kind or the resource that holds it is one message naming the file, the element and the
// id; loading then goes on with the fall-back (or stops, for a placed actor of another kind).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "DataFixture.h"
#include "behavior/Attribute.h"
#include "behavior/Behavior.h"
#include "models/Actor.h"
#include "models/Scene.h"
#include "models/actor/ActorType.h"
#include "models/actor/Sprite.h"
#include "models/scene/Tileset.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "rt/Trace.h"

using namespace com::vennic;
using namespace com::vennic::models;

namespace {

// One path serves two uses: reading the fixture file from disk and naming the parsed text, so
// messages start with this path.
const char* const RESOURCES = "assets/data/resources.xml";

// The fixture's resources.xml with the first `from` replaced by `to`.
std::string editedResources(const std::string& from, const std::string& to) {
    // The text is read from the fixture's data directory on each call, so every edit starts from
    // the unchanged file.
    std::ifstream in(fixture::dataDir() + "/" + RESOURCES);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t at = s.find(from);
    // If the pattern is missing, the test is flagged and the unchanged text is returned. A row
    // whose edit no longer applies then fails instead of passing silently.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

void readResources(Data& data, const std::string& from, const std::string& to) {
    // Parsing under RESOURCES makes every reported problem name resources.xml with the element's
    // line.
    data.readResourceXML(io::XmlElement::parse(editedResources(from, to), RESOURCES));
}

// A scene description with the required lists (empty unless given).
std::string sceneXML(const std::string& rootAttrs, const std::string& inner) {
    // Every generated scene uses a 640 x 480 size with 32-pixel tiles and zero gravity. rootAttrs
    // is spliced into the root tag.
    std::string text =
        "<scene depth='0' width='640' height='480' tilew='32' tileh='32' gravx='0' gravy='0' " +
        rootAttrs + ">";
    // Any required list that inner does not open, matched by the text "<" plus its name, gets an
    // empty element. This keeps each row down to the one part it tests.
    for (const char* list :
         {"actors", "snippets", "joints", "regions", "terrainRegions", "terrain", "layers"})
        if (inner.find(std::string("<") + list) == std::string::npos)
            text += std::string("<") + list + "/>";
    return text + inner + "</scene>";
}

// Writes big-endian bytes: each int as four bytes, high byte first, then each short as two. For
// example, 5 becomes 00 00 00 05.
std::vector<uint8_t> be(std::initializer_list<int32_t> ints,
                        std::initializer_list<int16_t> shorts) {
    std::vector<uint8_t> out;
    for (int32_t v : ints)
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(uint32_t(v) >> s));
    for (int16_t v : shorts) {
        out.push_back(static_cast<uint8_t>(uint16_t(v) >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// One tile-file record for layer 5 of the runs given as (autotile, tileset, tile, count) shorts,
// behind its length.
std::vector<uint8_t> tileFile(std::initializer_list<int16_t> runs) {
    // The record holds the layer id 5 and the int 0, then the runs as shorts. A 4-short run makes
    // a record of 8 + 8 = 16 bytes, so the length prefix is 00 00 00 10.
    std::vector<uint8_t> record = be({5, 0}, runs);
    std::vector<uint8_t> out = be({static_cast<int32_t>(record.size())}, {});
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

// A 640 x 480 scene of 32-pixel tiles, for its tile file.
std::unique_ptr<Scene> tileScene() {
    // 640 / 32 gives 20 columns and 480 / 32 gives 15 rows. The tile file's runs fill cells of
    // this grid.
    auto s = std::make_unique<Scene>(5, "S");
    s->sceneWidth = 640;
    s->sceneHeight = 480;
    s->tileWidth = 32;
    s->tileHeight = 32;
    return s;
}

// The captured lines, one per line of text.
std::string textOf(const rt::TraceCapture& trace) {
    std::string out;
    // Only the message of each captured line is kept, so a row's expected text can be checked
    // against the whole trace at once.
    for (const auto& line : trace.lines()) out += line.message + "\n";
    return out;
}

int countOf(const rt::TraceCapture& trace, const std::string& part) {
    const std::string text = textOf(trace);
    int n = 0;
    // Searching again from at + 1 counts overlapping matches as well. A message that appears twice
    // counts 2, and the rows need exactly 1.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// Each row loads a fresh fixture under a fresh trace capture. A non-fatal row must not throw and
// must leave its message exactly once. A fatal row must throw a TextError whose text equals its
// message exactly.
TEST(References, EachKindOfReferenceIsOneMessageAndLoadingGoesOnOrStops) {
    struct Row {
        const char* reference;
        // Loads with the bad reference and checks the fall-back that loading went on with.
        std::function<void(Data&)> load;
        std::string message;  // in the trace, or in the error when the row is fatal
        bool fatal = false;
    };
    const Row rows[] = {
        {"actor type's sprite is the type itself",
         [](Data& d) {
             // Swaps the first actor type's sprite from 1 to 2, which is that actor type's own id.
             readResources(d, R"(sprite="1" gid="4")", R"(sprite="2" gid="4")");
             auto type = d.resourceOfKind<actor::ActorType>(2);
             ASSERT_TRUE(type);
             type->loadGraphics();  // returns: the type is not taken for its own sprite
             type->unloadGraphics();
         },
         "resources.xml: element <actor> (line 9): sprite 2 is the ActorType 2,Drummer itself, "
         "not a Sprite; actors of this type have no sprite"},
        {"actor type's sprite is a sound",
         [](Data& d) {
             // Resource 5 is the fixture's Sound. Loading the type's graphics after the message is
             // expected to go on without a sprite.
             readResources(d, R"(sprite="1" gid="4")", R"(sprite="5" gid="4")");
             d.resource(2)->loadGraphics();
         },
         "element <actor> (line 9): sprite 5 names the Sound 5,Drum, not a Sprite"},
        {"actor type's sprite names nothing",
         [](Data& d) { readResources(d, R"(sprite="1" gid="4")", R"(sprite="77" gid="4")"); },
         "element <actor> (line 9): sprite 77 names no resource"},
        {"actor type's group names nothing",
         [](Data& d) {
             // The unknown group id is still stored as read, even though it names no group.
             readResources(d, R"(sprite="1" gid="4")", R"(sprite="1" gid="9")");
             EXPECT_EQ(d.resourceOfKind<actor::ActorType>(2)->groupID, 9);
         },
         "element <actor> (line 9): gid 9 names no group; actors of this type join none"},
        {"actor type's behaviour names nothing",
         [](Data& d) {
             // Changes the first attached snippet's id from 1 to 41, an id with no behaviour
             // definition.
             readResources(d, R"(<snip enabled="true" id="1">)",
                           R"(<snip enabled="true" id="41">)");
         },
         "element <actor> (line 9): behaviour 41 names no behaviour definition; it is not "
         "attached"},
        {"actor type's event behaviour names nothing",
         [](Data& d) { readResources(d, R"(eventsnippetid="2")", R"(eventsnippetid="42")"); },
         "element <actor> (line 34): behaviour 42 names no behaviour definition"},
        {"actor type's sound attribute names nothing",
         [](Data& d) {
             // Adds a value for attribute 1, the sound attribute hitSound, naming 77, an id with
             // no resource.
             readResources(d, R"(<value id="0" val="6"/>)",
                           R"(<value id="0" val="6"/><value id="1" val="77"/>)");
         },
         "element <actor> (line 9): behaviour Drummer Control (1), attribute hitSound (sound): "
         "77 names no resource; the script gets none"},
        {"actor type's sound attribute names a font",
         [](Data& d) {
             readResources(d, R"(<value id="0" val="6"/>)",
                           R"(<value id="0" val="6"/><value id="1" val="7"/>)");
         },
         "resources.xml: element <actor> (line 9): behaviour Drummer Control (1), attribute "
         "hitSound (sound): 7 names the Font 7,Score Font, not a Sound; the script gets none"},
        {"tile's autotile format names nothing",
         [](Data& d) {
             readResources(d, R"(autotile="0")", R"(autotile="3")");
             // After the bad autotile reference, tile 2 of tileset 3 still exists, but with no
             // autotile format.
             auto tile = d.resourceOfKind<scene::Tileset>(3)->tile(2);
             ASSERT_TRUE(tile);
             EXPECT_FALSE(tile->autotileFormat);
         },
         "element <t> (line 23): autotile 3 names no autotile format; the tile is a plain tile"},
        {"sprite's default animation names none of its animations",
         [](Data& d) {
             // An actor built from the sprite with the bad default animation is expected to show
             // "Idle", the sprite's first animation.
             readResources(d, R"(defaultAnimation="0")", R"(defaultAnimation="4")");
             Actor actor(nullptr, 1, 4, 0, 0, 0, 32, 32, d.resourceOfKind<actor::Sprite>(1));
             EXPECT_EQ(actor.getAnimation(), "Idle");
         },
         "element <sprite> (line 2): defaultAnimation 4 names no animation of this sprite; actors "
         "show its first"},
        {"resource's atlas names nothing",
         [](Data& d) {
             // Moves the background from atlas 1 to atlas 6, which does not exist, so its graphics
             // report as not active.
             readResources(d, R"(<background id="9" name="Clouds" atlasID="1")",
                           R"(<background id="9" name="Clouds" atlasID="6")");
             EXPECT_FALSE(d.resource(9)->isAtlasActive());
         },
         "element <background> (line 33): atlasID 6 names no atlas; its graphics never load"},
        {"atlas member names nothing",
         [](Data& d) {
             // Atlas 1 gets an unknown member 77. Loading it still activates the atlas after the
             // message.
             auto& atlas = GameModel::get()->atlases.at(1);
             atlas->members.push_back(77);
             d.loadAtlas(1);
             EXPECT_TRUE(atlas->active);
         },
         "atlas 1 (Level): member 77 names no resource"},
        {"placed actor's type names nothing",
         [](Data&) {
             Scene s(5, "S");
             // The first placed actor names type 77 and is dropped. The second, of type 2, is
             // still read, so one bad actor does not stop the rest.
             s.loadFrom(sceneXML("",
                                 "<actors><a aid='0' x='0' y='0' z='0' a='0' group='0' "
                                 "id='77' c='false'/><a aid='1' x='0' y='0' z='0' a='0' "
                                 "group='0' id='2' c='false'/></actors>"),
                        nullptr, "assets/data/scene-5.xml");
             EXPECT_EQ(s.actors.count(0), 0u);
             EXPECT_EQ(s.actors.count(1), 1u);
         },
         "assets/data/scene-5.xml: element <a> (line 1): actor type 77 names no resource; the "
         "actor is left out"},
        {"placed actor's type is a tileset",
         [](Data&) {
             Scene s(5, "S");
             // Placing resource 3, a tileset, as an actor is the one fatal row: loading stops with
             // a TextError instead of a trace line.
             s.loadFrom(sceneXML("",
                                 "<actors><a aid='0' x='0' y='0' z='0' a='0' group='0' "
                                 "id='3' c='false'/></actors>"),
                        nullptr, "assets/data/scene-5.xml");
         },
         "assets/data/scene-5.xml: element <a> (line 1): actor 0: id 3 names the Tileset 3,Floor, "
         "not an ActorType",
         true},
        {"background layer's image is a sound",
         [](Data&) {
             Scene s(5, "S");
             s.loadFrom(sceneXML("",
                                 "<layers><background id='1' order='0' name='Sky' "
                                 "scrollFactorX='0' scrollFactorY='0' opacity='100' "
                                 "blendMode='normal' rid='5' customScrollFactor='false'/>"
                                 "</layers>"),
                        nullptr, "assets/data/scene-5.xml");
             // The layer with id 1 is still made, but with no background model.
             auto layer = std::dynamic_pointer_cast<scene::layers::BackgroundLayer>(s.layers[1]);
             ASSERT_TRUE(layer);
             EXPECT_FALSE(layer->model);
         },
         "assets/data/scene-5.xml: element <background> (line 1): rid 5 names the Sound 5,Drum, "
         "not an ImageBackground; the layer shows no background"},
        {"scene's atlas names nothing",
         [](Data&) {
             Scene s(5, "S");
             // The members text "1,7," ends with a comma. Only atlas 1 is kept: 7 is reported and
             // skipped, and the empty last item adds nothing.
             s.loadFrom(sceneXML("", "<atlases members='1,7,' retainAtlases='false'/>"), nullptr,
                        "assets/data/scene-5.xml");
             EXPECT_EQ(s.atlases, std::vector<int32_t>{1});
         },
         "element <atlases> (line 1): atlas 7 names no atlas; skipped"},
        {"scene's behaviour names nothing",
         [](Data&) {
             Scene s(5, "S");
             s.loadFrom(sceneXML("", "<snippets><s enabled='true' id='45'/></snippets>"), nullptr,
                        "assets/data/scene-5.xml");
         },
         "assets/data/scene-5.xml: element <scene> (line 1): behaviour 45 names no behaviour "
         "definition"},
        {"placed actor's own sound attribute names nothing",
         [](Data&) {
             Scene s(5, "S");
             s.loadFrom(sceneXML("",
                                 "<actors><a aid='0' x='0' y='0' z='0' a='0' group='0' id='2' "
                                 "c='true'><snippets><s enabled='true' id='1'><v id='1' "
                                 "val='78'/></s></snippets></a></actors><snippets/>"),
                        nullptr, "assets/data/scene-5.xml");
             EXPECT_EQ(s.actors.count(0), 1u);
         },
         "assets/data/scene-5.xml: element <a> (line 1): behaviour Drummer Control (1), "
         "attribute hitSound (sound): 78 names no resource; the script gets none"},
        {"scene's scene attribute names no scene",
         [](Data& d) {
             // Gives behaviour 2 a scene-typed attribute "1", so the scene's value 9 is checked as
             // a scene id.
             d.behaviors.at(2)->attributes->set(
                 "1", std::make_shared<behavior::Attribute>(1, "next", "Next", rt::Value(), "scene",
                                                            rt::Value(), false));
             Scene s(5, "S");
             s.loadFrom(sceneXML("",
                                 "<snippets><s enabled='true' id='2'><v id='1' val='9'/>"
                                 "</s></snippets>"),
                        nullptr, "assets/data/scene-5.xml");
         },
         "assets/data/scene-5.xml: element <scene> (line 1): behaviour Stage Events (2), "
         "attribute next (scene): scene 9 names no scene; the script gets none"},
        {"scene's event behaviour names nothing",
         [](Data&) {
             Scene s(5, "S");
             // The unknown event id is reported, yet still kept in eventID as 44.
             s.loadFrom(sceneXML("eventsnippetid='44'", ""), nullptr, "assets/data/scene-5.xml");
             EXPECT_EQ(s.eventID, 44);
         },
         "assets/data/scene-5.xml: element <scene> (line 1): behaviour 44 names no behaviour "
         "definition"},
        {"tile file's tileset is a sound",
         [](Data&) {
             auto s = tileScene();
             // The runs, as (autotile, tileset, tile, count), are (0,5,0,3), (0,3,0,1) and
             // (0,5,1,2). Tileset 5 is a Sound, so the first three cells and the last two stay
             // empty, while the cell at (0,3) gets a tile from tileset 3.
             auto layers = s->readTileFile(tileFile({0, 5, 0, 3, 0, 3, 0, 1, 0, 5, 1, 2}), 1,
                                           "assets/data/scene-5.scn");
             auto layer = layers.at(5);
             EXPECT_FALSE(layer->getTileAt(0, 0));
             EXPECT_TRUE(layer->getTileAt(0, 3));  // the runs after it are read as usual
             EXPECT_FALSE(layer->getTileAt(0, 4));
         },
         "assets/data/scene-5.scn: layer 5: tileset 5 names the Sound 5,Drum, not a Tileset; its "
         "cells stay empty"},
        {"tile file's tile is not in its tileset",
         [](Data&) {
             auto s = tileScene();
             // Tileset 3 exists but holds no tile 9, so both cells of the run stay empty.
             auto layers = s->readTileFile(tileFile({0, 3, 9, 2}), 1, "assets/data/scene-5.scn");
             EXPECT_FALSE(layers.at(5)->getTileAt(0, 0));
         },
         "assets/data/scene-5.scn: layer 5: tileset 3,Floor holds no tile 9; its cells stay "
         "empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reference);
        auto data = fixture::loadFixture();
        rt::TraceCapture trace;
        try {
            row.load(*data);
            EXPECT_FALSE(row.fatal) << "no error";
            EXPECT_EQ(countOf(trace, row.message), 1) << textOf(trace);
        } catch (const rt::TextError& e) {
            EXPECT_TRUE(row.fatal) << e.text();
            EXPECT_EQ(e.text(), row.message);
        }
    }
}

// An attribute value that names what its kind asks for, or none on purpose (absent, "" or
// "null"), is not reported; a scene is looked up in scenes.xml while the resources are read and
// in the game model's scenes once they are made.
TEST(References, AttributeValuesAreReportedOnlyWhenTheyNameNothingOfTheirKind) {
    struct Row {
        const char* type;  // "sound": the actor type's hitSound; "scene": a scene's own attribute
        const char* value;
        bool scenesMade;
        bool reported;
    };
    // Absent, empty and "null" values name none on purpose and are not reported. Sound 5 exists;
    // 77 names nothing. Scene 2 is found while scene 3 is not, both before and after the scenes
    // are made.
    const Row rows[] = {
        {"sound", "5", false, false}, {"sound", "", false, false},  {"sound", "null", false, false},
        {"sound", "77", false, true}, {"scene", "2", false, false}, {"scene", "3", false, true},
        {"scene", "2", true, false},  {"scene", "3", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " \"" + row.value + "\"" +
                     (row.scenesMade ? ", scenes made" : ""));
        auto data = fixture::loadFixture();
        // Making the scenes moves scene lookups from scenes.xml to the game model's scenes. Both
        // sources are expected to agree.
        if (row.scenesMade) GameModel::get()->loadScenes();
        rt::TraceCapture trace;
        if (std::string(row.type) == "sound") {
            readResources(*data, R"(<value id="0" val="6"/>)",
                          std::string(R"(<value id="0" val="6"/><value id="1" val=")") + row.value +
                              R"("/>)");
        } else {
            data->behaviors.at(2)->attributes->set(
                "1", std::make_shared<behavior::Attribute>(1, "next", "Next", rt::Value(), "scene",
                                                           rt::Value(), false));
            Scene s(5, "S");
            s.loadFrom(sceneXML("", std::string("<snippets><s enabled='true' id='2'><v id='1' "
                                                "val='") +
                                        row.value + "'/></s></snippets>"),
                       nullptr, "assets/data/scene-5.xml");
        }
        // Only the "the script gets none" ending is counted, so this checks whether a report was
        // made at all, not its full wording.
        EXPECT_EQ(countOf(trace, "the script gets none"), row.reported ? 1 : 0) << textOf(trace);
    }
}

// A bad (tileset, tile) pair is reported once per file, however many runs repeat it.
TEST(References, TileFileReportsEachBadPairOnce) {
    fixture::loadFixture();
    rt::TraceCapture trace;
    auto s = tileScene();
    // Tileset 5 appears in three runs across tiles 0 and 1, and tileset 77 in one. The last run
    // uses -1 for both tileset and tile, the empty-cell marker, over four cells.
    s->readTileFile(tileFile({0, 5, 0, 1, 0, 5, 0, 1, 0, 5, 1, 1, 0, 77, 0, 1, 0, -1, -1, 4}), 1,
                    "assets/data/scene-5.scn");
    // However many runs repeat tileset 5, it gives one message for the file.
    EXPECT_EQ(countOf(trace, "tileset 5 names the Sound 5,Drum"), 1) << textOf(trace);
    EXPECT_EQ(countOf(trace, "tileset 77 names no resource"), 1) << textOf(trace);
    EXPECT_EQ(countOf(trace, "tileset -1"), 0) << textOf(trace);  // the empty-cell marker
}

// The one lookup that every reference goes through: the typed resource, or why there is none.
TEST(References, ResourceOfKindTellsWhyAnIdGivesNone) {
    auto data = fixture::loadFixture();
    std::string problem;
    // On success the problem text is left empty.
    EXPECT_TRUE(data->resourceOfKind<actor::Sprite>(1, &problem));
    EXPECT_TRUE(problem.empty());
    EXPECT_TRUE(data->resourceOfKind<background::ImageBackground>(9));  // a subclass counts
    // Id 11 is present in the file but never read as a resource, so it is reported as naming
    // nothing.
    EXPECT_FALSE(data->resourceOfKind<actor::Sprite>(11, &problem));    // an unread element
    EXPECT_EQ(problem, "11 names no resource");
    auto type = data->resourceOfKind<actor::ActorType>(2);
    // Passing the holder as the third argument changes the wording when the id is the holder's
    // own: "itself" replaces "names the".
    EXPECT_FALSE(data->resourceOfKind<actor::Sprite>(2, &problem, type.get()));
    EXPECT_EQ(problem, "2 is the ActorType 2,Drummer itself, not a Sprite");
    EXPECT_FALSE(data->resourceOfKind<actor::Sprite>(4, &problem, type.get()));
    EXPECT_EQ(problem, "4 names the ImageBackground 4,Sky, not a Sprite");
}
