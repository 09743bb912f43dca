// Checks of the scene list, the behaviour definitions and each scene's description and tile file:
// every actor the scene sheets name is placed with its id and animations, and every instrument
// level hands the playback the attribute names and sounds it reads.
#include <cstdlib>

#include "GameFiles.h"
#include "rt/Runtime.h"
#include "scripts/ClassList.h"

using namespace gamefiles;

namespace {

// Class names that registeredClasses adds and that the tests look up with behaviourOfClass; a
// class named here but absent from behaviors.xml makes the definition check at the end of the
// behaviour test fail.
const std::string kLevelClass = "scripts.Design_1_1_Soundincurrentlevel";
const std::string kPlaybackClass = "scripts.Design_3_3_Completesounds";
const std::string kUiClass = "scripts.Design_18_18_UI";

// Every script class the game registers that data may attach.
std::set<std::string> registeredClasses() {
    // Builds the full set from the three design classes, one SceneEvents_ class per scene id in
    // sceneTable and one ActorEvents_ class per actor type, so ten scenes and two actor types
    // would give fifteen names.
    std::set<std::string> c = {kLevelClass, kPlaybackClass, kUiClass};
    for (const auto& [id, name] : sceneTable())
        c.insert("scripts.SceneEvents_" + std::to_string(id));
    for (int t : actorTypes()) c.insert("scripts.ActorEvents_" + std::to_string(t));
    return c;
}

// Members are initialised in declaration order, so both documents are loaded before byId indexes
// their roots; the maps hold pugixml handles into those documents, so the documents must live as
// long as the maps.
struct GameData {
    std::unique_ptr<pugi::xml_document> behaviourDoc = loadXml(data("behaviors.xml"));
    std::unique_ptr<pugi::xml_document> resourceDoc = loadXml(data("resources.xml"));
    std::map<int, pugi::xml_node> behaviours = byId(rootOf(*behaviourDoc));
    std::map<int, pugi::xml_node> resources = byId(rootOf(*resourceDoc));

    // Linear scan that returns the first behaviour whose "class" matches; an empty node is
    // returned when none does, which ASSERT_TRUE treats as false.
    pugi::xml_node behaviourOfClass(const std::string& cls) {
        for (auto& [id, b] : behaviours)
            if (text(b, "class") == cls) return b;
        return {};
    }

    // Names of the animations of the sprite that an actor type uses.
    std::set<std::string> animationsOfType(int type) {
        std::set<std::string> names;
        // The actor resource's "sprite" attribute names another resource, and that sprite's child
        // nodes are its animations; the map's operator[] inserts an empty node for an unknown id.
        pugi::xml_node sprite = resources[intAttr(resources[type], "sprite")];
        for (pugi::xml_node a : children(sprite)) names.insert(text(a, "name"));
        return names;
    }
};

struct Scene {
    std::unique_ptr<pugi::xml_document> doc;
    pugi::xml_node root;
    std::map<int, pugi::xml_node> actors;  // by "aid"

    // Any aid seen twice is reported as a failure, but the map keeps the later actor, so the rest
    // of the checks still run on one node per aid.
    explicit Scene(int id) : doc(loadXml(data("scene-" + std::to_string(id) + ".xml"))) {
        root = rootOf(*doc);
        for (pugi::xml_node a : children(root.child("actors"))) {
            EXPECT_FALSE(actors.count(intAttr(a, "aid"))) << "aid used twice in scene " << id;
            actors[intAttr(a, "aid")] = a;
        }
    }

    // The attachment of a behaviour in the scene's "snippets", or none.
    pugi::xml_node attachment(int behaviourId) {
        // Only a snippet whose "enabled" text is exactly "true" counts, so a disabled attachment
        // reads the same as no attachment.
        for (pugi::xml_node s : children(root.child("snippets")))
            if (intAttr(s, "id") == behaviourId && text(s, "enabled") == "true") return s;
        return {};
    }
};

}  // namespace

TEST(SceneList, NamesTheTenScenesAsTheConfigurationDoes) {
    auto doc = loadXml(data("scenes.xml"));
    std::vector<std::pair<int, std::string>> listed;
    // Entries are collected in file order and compared as a vector, so the scenes must appear in
    // the same order as in sceneTable, not only with the same ids and names.
    for (pugi::xml_node s : children(rootOf(*doc)))
        listed.push_back({intAttr(s, "id"), text(s, "name")});
    EXPECT_EQ(listed, sceneTable());
}

TEST(Behaviours, NameOnlyRegisteredClassesAndGiveEverySheetItsDefinition) {
    GameData d;
    std::set<std::string> classes = registeredClasses();
    std::set<std::string> defined;
    for (auto& [id, b] : d.behaviours) {
        EXPECT_EQ(missing(b, {"id", "name", "type"}), std::vector<std::string>{}) << id;
        std::string cls = text(b, "class");
        EXPECT_TRUE(classes.count(cls)) << "behaviour " << id << " names unregistered " << cls;
        EXPECT_TRUE(defined.insert(cls).second) << cls << " defined twice";
        // Both flags are compared in one expectation, which fails whether a sheet lacks
        // attachedevent or a design behaviour has it.
        bool event = text(b, "attachedevent") == "true";
        // Matches both SceneEvents_ and ActorEvents_ classes; only ActorEvents_ classes must have
        // the type "actor", as checked next.
        bool sheet = cls.find("Events_") != std::string::npos;
        EXPECT_EQ(event, sheet) << cls << ": sheets, and only they, are attached events";
        EXPECT_EQ(text(b, "type"),
                  cls.find("ActorEvents_") != std::string::npos ? "actor" : "scene");
        for (pugi::xml_node attr : children(b)) {
            EXPECT_EQ(missing(attr, {"id", "name", "fullname"}), std::vector<std::string>{}) << cls;
            // Only attributes of non-event behaviours must carry a "hidden" attribute; its value
            // is not checked.
            if (!event) {
                EXPECT_TRUE(attr.attribute("hidden")) << cls << " " << text(attr, "name");
            }
            std::string type = attr.name();
            if (type == "number" || type == "float" || type == "int") {
                std::string v = text(attr, "defaultValue");
                char* end = nullptr;
                // strtod leaves end at the first character it could not parse, so "1.5" passes,
                // "1.5x" fails with end at 'x', and an empty default is rejected by the emptiness
                // test.
                std::strtod(v.c_str(), &end);
                EXPECT_TRUE(!v.empty() && *end == '\0')
                    << cls << " " << text(attr, "name") << " needs a numeric default, has '" << v
                    << "'";
            }
        }
    }
    // Together with the per-behaviour check, this makes the definitions and the registered set
    // equal: every defined class is registered and every registered class is defined exactly once.
    EXPECT_EQ(defined, classes);
}

TEST(Behaviours, EveryScriptClassTheDataMayNameIsRegistered) {
    scripts::registerAllClasses();
    std::set<std::string> classes = registeredClasses();
    // Added only to this copy of the set, so the behaviour-definition test does not require it in
    // behaviors.xml.
    classes.insert("scripts.MyScripts");  // nothing creates it, but it is known by name
    // Runs after registerAllClasses, so a null result means the name was never registered.
    for (const auto& cls : classes) EXPECT_NE(rt::resolveClass(cls), nullptr) << cls;
}

TEST(Behaviours, LevelBehaviourDeclaresTheFieldsItsScriptReads) {
    GameData d;
    pugi::xml_node level = d.behaviourOfClass(kLevelClass);
    ASSERT_TRUE(level);
    std::set<std::string> fields;
    for (pugi::xml_node a : children(level)) fields.insert(text(a, "name"));
    for (const char* f :
         {"_s1thisscene", "_s2thisscene", "_s3thisscene", "_Isthissceneloopingthesound",
          "_Scenetimelimit", "_Nextscene", "_Whichgameattribute", "_Whichgameattribute2", "_heart",
          "_postion", "_postion0", "_postion1", "_postion2", "_Hasfirsthit"})
        EXPECT_TRUE(fields.count(f)) << f;
}

TEST(Scenes, EachDescriptionIsCompleteWithItsSheetAndATileFileOfItsDepth) {
    GameData d;
    for (const auto& [id, name] : sceneTable()) {
        SCOPED_TRACE("scene " + std::to_string(id));
        Scene s(id);
        EXPECT_EQ(missing(s.root, {"depth", "width", "height", "tilew", "tileh", "gravx", "gravy"}),
                  std::vector<std::string>{});
        EXPECT_EQ(intAttr(s.root, "width"), 1280);
        EXPECT_EQ(intAttr(s.root, "height"), 720);
        EXPECT_EQ(text(s.root, "gravx"), "0");
        EXPECT_EQ(text(s.root, "gravy"), "0");
        for (const char* child :
             {"actors", "snippets", "joints", "regions", "terrainRegions", "terrain", "layers"})
            EXPECT_TRUE(s.root.child(child)) << child;
        pugi::xml_node sheet = d.behaviours[intAttr(s.root, "eventsnippetid")];
        EXPECT_EQ(text(sheet, "class"), "scripts.SceneEvents_" + std::to_string(id));

        // One background colour and one actor layer, on which the placed actors stand.
        std::vector<pugi::xml_node> layers = children(s.root.child("layers"));
        // Each comparison adds a bool, counting 0 or 1, so a scene with two colour layers fails
        // with colours equal to 2.
        int colours = 0, actorLayers = 0;
        for (pugi::xml_node l : layers) {
            colours += std::string(l.name()) == "color-bg";
            actorLayers += std::string(l.name()) == "layer";
        }
        EXPECT_EQ(colours, 1);
        EXPECT_EQ(actorLayers, 1);
        for (auto& [aid, a] : s.actors) {
            EXPECT_EQ(missing(a, {"aid", "x", "y", "z", "a", "group", "id", "c"}),
                      std::vector<std::string>{});
            // The placed actor's "id" must name a resource whose element is "actor", not a sound
            // or a sprite.
            EXPECT_STREQ(d.resources[intAttr(a, "id")].name(), "actor") << "aid " << aid;
            EXPECT_TRUE(
                s.root.child("layers").find_child_by_attribute("layer", "id", text(a, "z").c_str()))
                << "aid " << aid << " stands on a missing layer";
        }

        // The tile file holds "depth" records, each of 8 bytes plus 8 per run.
        std::vector<uint8_t> scn = readBytes(data("scene-" + std::to_string(id) + ".scn"));
        // Reads four bytes most significant first, so the bytes 00 00 00 18 give 24.
        auto be32 = [&](size_t i) {
            return int32_t(uint32_t(scn[i]) << 24 | uint32_t(scn[i + 1]) << 16 |
                           uint32_t(scn[i + 2]) << 8 | scn[i + 3]);
        };
        size_t depth = size_t(intAttr(s.root, "depth"));
        // Guards the length reads below, whose last index is 4 * depth - 1.
        ASSERT_GE(scn.size(), 4 * depth);
        // The file is depth big-endian lengths followed by the records; for depth 2 with lengths
        // 16 and 8, the expected size is 8 + 24 = 32 bytes.
        size_t total = 4 * depth;
        for (size_t r = 0; r < depth; ++r) {
            int32_t len = be32(4 * r);
            // A length of 8 means a record with no runs; 24 means two runs.
            EXPECT_TRUE(len >= 8 && (len - 8) % 8 == 0) << "record " << r << " length " << len;
            total += size_t(len);
        }
        EXPECT_EQ(scn.size(), total);
    }
}

TEST(Scenes, PlaceEveryActorTheirScriptsNameWithTheAnimationsTheySwitchTo) {
    // scene -> placed aid -> animation names the scene's scripts switch that actor to.
    const std::map<int, std::map<int, std::set<std::string>>> expected = {
        {0, {{5, {}}, {8, {"1"}}, {9, {"2"}}, {10, {}}, {20, {}}}},
        {2, {{3, {"1"}}, {4, {"2"}}, {6, {"2"}}, {7, {"1"}}, {11, {"1"}}, {12, {"2"}}, {20, {}}}},
        {3, {{3, {}}, {5, {"2"}}, {6, {"1"}}, {7, {}}, {20, {}}}},
        {4, {{1, {}}}},
        {5, {{1, {}}, {3, {"2"}}, {4, {"1"}}, {5, {}}, {20, {}}}},
        {6, {{1, {"0", "1"}}, {20, {}}}},
        {7, {{1, {}}, {20, {}}}},
        {8, {{1, {"1"}}}},
        {9, {{2, {}}}},
        {10, {}},
    };
    GameData d;
    for (const auto& [id, placed] : expected) {
        SCOPED_TRACE("scene " + std::to_string(id));
        Scene s(id);
        std::set<int> aids, wanted;
        for (auto& [aid, a] : s.actors) aids.insert(aid);
        for (auto& [aid, anims] : placed) wanted.insert(aid);
        // The placed aids must match the expected ones exactly, so an extra actor in the scene
        // fails as well as a missing one.
        EXPECT_EQ(aids, wanted);
        for (auto& [aid, anims] : placed) {
            // A missing aid has already failed the comparison above, and operator[] would
            // otherwise insert an empty node for it.
            if (!s.actors.count(aid)) continue;
            // Animations are looked up through the actor's resource id and its sprite, not through
            // the aid.
            std::set<std::string> has = d.animationsOfType(intAttr(s.actors[aid], "id"));
            for (const std::string& anim : anims)
                EXPECT_TRUE(has.count(anim)) << "aid " << aid << " lacks animation " << anim;
        }
    }
    // The record of the closing scene slides under a set velocity: its body must not be static.
    Scene finale(9);
    // A bodytype of "0" marks the static kind that this check rules out.
    EXPECT_NE(text(d.resources[intAttr(finale.actors[2], "id")], "bodytype"), "0");
}

TEST(Scenes, CarryTheirDesignBehaviours) {
    GameData d;
    // If the playback or UI behaviour is missing, the id comes from an empty node, and the failure
    // shows up in the attachment checks below.
    int playback = intAttr(d.behaviourOfClass(kPlaybackClass), "id");
    int ui = intAttr(d.behaviourOfClass(kUiClass), "id");
    EXPECT_TRUE(Scene(8).attachment(playback)) << "FINAL plays the recordings back";
    EXPECT_TRUE(Scene(4).attachment(ui)) << "the title carries the empty UI behaviour";
}

TEST(Levels, HandThePlaybackTheRecordingsAndSoundsItReads) {
    struct Level {
        int scene;
        std::string recording, limit;
        std::vector<int> sounds;
        int next;
    };
    // Attribute spellings and lane sounds as the playback reads them; the chain of the levels.
    const std::vector<Level> levels = {
        {0, "Level1", "Level1_limit", {1, 10, 5}, 3},
        {3, "Level 2", "Level2_limit", {59, 60, 61}, 2},
        {2, "Level3", "Level3_limit", {49, 50, 51}, 5},
        {5, "Level4", "level4_limit", {54, 55, 56}, 7},
        {7, "Level5", "Level5_limit", {74, 75, 66}, 6},
        {6, "Level6", "level6_limit", {69, 70, 71}, 8},
    };
    GameData d;
    pugi::xml_node def = d.behaviourOfClass(kLevelClass);
    std::map<std::string, std::string> fieldOfId;
    // Scene snippets store their values under attribute ids, so this maps each id to its field
    // name for the lookups below.
    for (pugi::xml_node a : children(def)) fieldOfId[text(a, "id")] = text(a, "name");

    for (const Level& lv : levels) {
        SCOPED_TRACE("scene " + std::to_string(lv.scene));
        Scene s(lv.scene);
        pugi::xml_node att = s.attachment(intAttr(def, "id"));
        ASSERT_TRUE(att) << "no level behaviour";
        std::map<std::string, std::string> v;
        for (pugi::xml_node value : children(att))
            v[fieldOfId[text(value, "id")]] = text(value, "val");

        EXPECT_EQ(v["_Whichgameattribute"], lv.recording);
        EXPECT_EQ(v["_Whichgameattribute2"], lv.limit);
        EXPECT_EQ(v["_s1thisscene"], std::to_string(lv.sounds[0]));
        EXPECT_EQ(v["_s2thisscene"], std::to_string(lv.sounds[1]));
        EXPECT_EQ(v["_s3thisscene"], std::to_string(lv.sounds[2]));
        EXPECT_EQ(v["_Nextscene"], std::to_string(lv.next));
        EXPECT_EQ(v["_Isthissceneloopingthesound"], "true");
        // Every level has the same time limit, looping flag and three lane heights; only the
        // attribute names, sounds and next scene differ between levels.
        EXPECT_EQ(v["_Scenetimelimit"], "16");
        EXPECT_EQ(v["_postion0"], "250");
        EXPECT_EQ(v["_postion1"], "360");
        EXPECT_EQ(v["_postion2"], "470");
        for (int sound : lv.sounds) {
            // Each lane sound id must name a resource whose element is "sound".
            std::string kind = d.resources[sound].name();
            EXPECT_EQ(kind, "sound") << sound;
        }
        // The marker is the heart, at x 200 on the start lane.
        ASSERT_TRUE(s.actors.count(std::stoi(v["_heart"]))) << "heart aid " << v["_heart"];
        pugi::xml_node heart = s.actors[std::stoi(v["_heart"])];
        EXPECT_EQ(intAttr(heart, "id"), 15);
        EXPECT_EQ(intAttr(heart, "x"), 200);
        // _postion holds a lane index, so "1" selects "_postion1", and the heart's y must then
        // equal "360".
        EXPECT_EQ(text(heart, "y"), v["_postion" + v["_postion"]]);
    }
}
