// The game model built from game.xml: groups and the collision map, atlases, autotile formats,
// tile collision polygons and game attributes.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "models/Scene.h"

using namespace com::vennic::models;
using com::vennic::io::XmlElement;

namespace {
// A game.xml root with the given inner elements (each of the six required lists defaults to empty).
XmlElement game(const std::string& attrs, const std::string& inner) {
    // The root carries every required size attribute. Extra attributes are appended after scale,
    // inside the same opening tag.
    std::string text =
        "<game name='G' width='640' height='480' awidth='640' aheight='480' scale='1' " + attrs +
        ">";
    // Each required list missing from `inner` is added empty. Presence is detected by the
    // substring "<name", so "<cgroups" does not count as "<groups".
    for (const char* list :
         {"collisions", "atlases", "autotileFormats", "groups", "cgroups", "attributes"}) {
        if (inner.find(std::string("<") + list) == std::string::npos)
            text += std::string("<") + list + "/>";
    }
    return XmlElement::parse(text + inner + "</game>", "game.xml");
}
}  // namespace

// The fixture's own groups 4 and 5 come first, followed by the built-in groups from -2 through 3.
TEST(GameModel, FixtureGame) {
    fixture::loadFixture();
    auto m = GameModel::get();
    EXPECT_EQ(m->name, "Fixture");
    EXPECT_EQ(m->actualWidth, 1280);
    EXPECT_EQ(m->scale, 2);
    EXPECT_EQ(m->defaultSceneID, 1);
    std::vector<std::pair<int, std::string>> groups;
    for (auto& g : m->groups) groups.emplace_back(g->ID, g->name);
    EXPECT_EQ(groups, (std::vector<std::pair<int, std::string>>{{4, "Band"},
                                                                {5, "Crowd"},
                                                                {-2, "Regions"},
                                                                {0, "Players"},
                                                                {1, "Terrain"},
                                                                {2, "Doodads"},
                                                                {3, "Actors"}}));
    // The collision map has six rows, covering ids 0 to 5. A pair is entered both ways round, so
    // [4][1] and [1][4] are both set.
    ASSERT_EQ(GameModel::collisionMap.size(), 6u);
    EXPECT_TRUE(GameModel::collisionMap[4][1]);
    EXPECT_TRUE(GameModel::collisionMap[1][4]);
    EXPECT_TRUE(GameModel::collisionMap[5][5]);
    EXPECT_FALSE(GameModel::collisionMap[4][5]);
    // The self pair of group 5 appends 5 twice, once for each side of the pair.
    EXPECT_EQ(m->groupsCollidesWith.at(5), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(m->groupsCollidesWith.at(1), (std::vector<int32_t>{4}));
    EXPECT_TRUE(m->atlases.at(0)->active);
    EXPECT_FALSE(m->atlases.at(1)->active);
    EXPECT_EQ(m->atlases.at(1)->members, (std::vector<int32_t>{9, 10}));
}

// The data set is prepared but not loaded, so GameModel::get has to start the data load itself,
// and the tileset's atlas request must not break that load.
TEST(GameModel, FirstCallStartsTheDataLoadingEvenWithATilesetInTheResources) {
    // The fixture's resources hold a tileset, which asks for its atlas while the data loads.
    fixture::useDataSet(fixture::dataDir());
    auto m = GameModel::get();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Fixture");
    EXPECT_EQ(GameModel::get(), m);
    EXPECT_TRUE(com::vennic::Data::instance);
}

// defaultSceneID is read like the int attributes: missing or non-numeric gives 0, a hex prefix is
// honoured, and leading digits are kept.
TEST(GameModel, DefaultSceneIDReadings) {
    struct Case {
        std::string attrs;
        int expected;
    };
    for (const Case& c :
         {Case{"", 0}, Case{"defaultSceneID='7'", 7}, Case{"defaultSceneID='0x1F'", 31},
          Case{"defaultSceneID='12abc'", 12}, Case{"defaultSceneID='x'", 0}}) {
        EXPECT_EQ(GameModel(game(c.attrs, "")).defaultSceneID, c.expected) << c.attrs;
    }
}

// Width up to 16384 and scale up to 64 are accepted. Too large, negative or beyond 32-bit values
// are refused with a message naming the file, the attribute and the value.
TEST(GameModel, SizesAndScaleAreBoundedAndAnErrorNamesTheValue) {
    struct Case {
        std::string attribute, value;
        bool accepted;
    };
    for (const Case& c : {Case{"width", "16384", true}, Case{"scale", "64", true},
                          Case{"width", "99999999999", false}, Case{"height", "-1", false},
                          Case{"awidth", "16385", false}, Case{"aheight", "2147483648", false},
                          Case{"scale", "1000000", false}}) {
        std::string attrs =
            "name='G' width='640' height='480' awidth='640' aheight='480' scale='1'";
        // `at` is the space before the attribute's name, the first quote after it opens the value,
        // and the next quote closes it.
        size_t at = attrs.find(" " + c.attribute + "=");
        size_t end = attrs.find('\'', attrs.find('\'', at) + 1);
        // The span from the space through the closing quote is replaced, so only that one
        // attribute's value changes.
        attrs.replace(at, end + 1 - at, " " + c.attribute + "='" + c.value + "'");
        std::string text = "<game " + attrs +
                           "><collisions/><atlases/><autotileFormats/><groups/><cgroups/>"
                           "<attributes/></game>";
        try {
            GameModel m(XmlElement::parse(text, "assets/data/game.xml"));
            EXPECT_TRUE(c.accepted) << c.attribute << "=" << c.value << " was accepted";
        } catch (const rt::TextError& e) {
            std::string message = e.what();
            EXPECT_FALSE(c.accepted) << message;
            EXPECT_NE(message.find("assets/data/game.xml"), std::string::npos) << message;
            EXPECT_NE(message.find(c.attribute), std::string::npos) << message;
            EXPECT_NE(message.find(c.value), std::string::npos) << message;
        }
    }
}

// An empty game has the five built-in groups, with Regions first and Actors last. Its map covers
// ids 0 to 3 with no pairs set.
TEST(GameModel, BuiltInGroupsAndEmptyCollisionMap) {
    GameModel m(game("", ""));
    ASSERT_EQ(m.groups.size(), 5u);
    EXPECT_EQ(m.groups[0]->ID, GameModel::REGION_ID);
    EXPECT_EQ(m.groups[0]->name, "Regions");
    EXPECT_EQ(m.groups[4]->name, "Actors");
    ASSERT_EQ(GameModel::collisionMap.size(), 4u);
    for (auto& row : GameModel::collisionMap) EXPECT_EQ(row, std::vector<bool>(4, false));
}

// A pair involving -2 has no place in the map, so it only lists the two groups for each other, and
// collides(3, -2) stays false. Duplicate pairs are kept: two 3-3 pairs add 3 four times.
TEST(GameModel, PairsOutsideTheMapOnlyListTheGroups) {
    GameModel m(
        game("", "<cgroups><p g1='3' g2='-2'/><p g1='3' g2='3'/><p g1='3' g2='3'/></cgroups>"));
    EXPECT_EQ(m.groupsCollidesWith.at(-2), (std::vector<int32_t>{3}));
    EXPECT_EQ(m.groupsCollidesWith.at(3), (std::vector<int32_t>{-2, 3, 3, 3, 3}));
    EXPECT_TRUE(GameModel::collides(3, 3));
    EXPECT_FALSE(GameModel::collides(3, -2));
}

// A group id of two billion is refused rather than sizing the collision map by it.
TEST(GameModel, HugeGroupIDIsRefused) {
    EXPECT_THROW(GameModel(game("", "<groups><g id='2000000000' name='Big'/></groups>")),
                 rt::TextError);
}

TEST(GameModel, AtlasMembersAndStart) {
    struct Case {
        std::string members;
        std::vector<int32_t> expected;
    };
    // The closing comma is dropped; a list written without it keeps its last id.
    for (const Case& c : {Case{"3,7,12,", {3, 7, 12}}, Case{"", {}}, Case{"3,7", {3, 7}},
                          Case{"3,,7,", {3, 0, 7}}}) {
        GameModel m(game("", "<atlases><a id='1' name='A' members='" + c.members +
                                 "' allScenes='true'/></atlases>"));
        EXPECT_EQ(m.atlases.at(1)->members, c.expected) << c.members;
    }
    // An atlas with start but allScenes false stays inactive, while start alone activates it. An
    // atlas with neither attribute is refused.
    GameModel m(game("",
                     "<atlases><a id='1' name='A' members='' allScenes='false' start='true'/>"
                     "<a id='2' name='B' members='' start='true'/></atlases>"));
    EXPECT_FALSE(m.atlases.at(1)->active);
    EXPECT_TRUE(m.atlases.at(2)->active);
    EXPECT_THROW(GameModel(game("", "<atlases><a id='1' name='A' members=''/></atlases>")),
                 rt::TextError);
}

TEST(GameModel, AutotileFlagsAndPieces) {
    auto format = [](const std::string& sets) {
        GameModel m(game("", "<autotileFormats><f name='F' id='3' across='2' down='3'>" + sets +
                                 "</f></autotileFormats>"));
        return m.autotileFormats.at(3);
    };
    // The set covering flags 0 to 254 becomes piece 0 and the set with flag 255 becomes piece 1,
    // as animIndex and animCorners show. The default piece here is 1.
    auto f = format(
        "<s corners='0,0 1,0 0,1 1,1' flag='255'/><s corners='2,0 3,0 2,1 3,1' flag='0-254'/>");
    EXPECT_EQ(f->animIndex[0], 0);
    EXPECT_EQ(f->animIndex[254], 0);
    EXPECT_EQ(f->animIndex[255], 1);
    EXPECT_EQ(f->autotileArrayLength, 2);
    EXPECT_EQ(f->defaultAnimationIndex, 1);
    EXPECT_EQ(f->animCorners[0]->tl->x, 2);
    EXPECT_EQ(f->animCorners[1]->br->y, 1);
    EXPECT_EQ(f->tilesDown, 3);

    // Index 0 and the range 4 to 6; every other value maps to one extra piece without corners.
    auto g = format("<s corners='0,0 1,0 0,1 1,1' flag='0,4-6,300'/>");
    EXPECT_EQ(g->animIndex[0], 0);
    EXPECT_EQ(g->animIndex[1], 1);
    EXPECT_EQ(g->animIndex[4], 0);
    EXPECT_EQ(g->animIndex[6], 0);
    EXPECT_EQ(g->animIndex[7], 1);
    EXPECT_EQ(g->autotileArrayLength, 2);
    EXPECT_EQ(g->animCorners[1], nullptr);

    // When one set covers every flag, no extra piece is added.
    auto h = format("<s corners='0,0 1,0 0,1 1,1' flag='0-255'/>");
    EXPECT_EQ(h->autotileArrayLength, 1);
    EXPECT_EQ(h->animCorners[0]->toString(),
              "TL: (x=0, y=0), TR: (x=1, y=0), BL: (x=0, y=1), BR: (x=1, y=1)");
}

// Points are separated by '#'. Both windings come out counterclockwise, so the shoelace sum, twice
// the signed area, is positive. The unit triangle's sum of 1 becomes 3.1 * 3.1 because each
// coordinate is multiplied by 3.1, so point (1,0) becomes x = 3.1.
TEST(GameModel, TileCollisionPolygonsAreScaledAndTurnedCounterClockwise) {
    GameModel m(game(
        "", "<collisions><c id='4' pts='0,0#1,0#1,1'/><c id='5' pts='0,0#1,1#1,0'/></collisions>"));
    for (int id : {4, 5}) {
        auto& s = *m.shapes.at(id);
        ASSERT_EQ(s.getVertexCount(), 3) << id;
        double area = 0;
        for (int i = 0; i < 3; ++i) {
            auto& a = s.getVertices()[i];
            auto& b = s.getVertices()[(i + 1) % 3];
            area += a.x * b.y - b.x * a.y;
        }
        EXPECT_NEAR(area, 3.1 * 3.1, 1e-9) << id;
    }
    EXPECT_DOUBLE_EQ(m.shapes.at(4)->getVertices()[1].x, 3.1);
    // A polygon of two coincident points is refused.
    EXPECT_THROW(GameModel(game("", "<collisions><c id='1' pts='0,0#0,0'/></collisions>")),
                 rt::TextError);
}

// The fixture's attributes cover number, text, boolean, list and map. A list position with no item
// reads as null, and the attribute named Ignored is not kept.
TEST(GameModel, GameAttributesOfEveryType) {
    fixture::loadFixture();
    auto attrs = GameModel::get()->gameAttributes;
    EXPECT_EQ(attrs->get("Score").asFloat(), 12.5);
    EXPECT_EQ(attrs->get("Title").asText(), "Clatter");
    EXPECT_FALSE(attrs->get("Muted").asBool());
    EXPECT_TRUE(attrs->get("Hard").asBool());
    auto levels = attrs->get("Levels").as<rt::List>();
    ASSERT_EQ(levels->size(), 3);
    EXPECT_EQ(levels->get(0).asText(), "a");
    EXPECT_TRUE(levels->get(1).isNull());
    EXPECT_EQ(levels->get(2).asText(), "c");
    EXPECT_EQ(attrs->get("Keys").as<rt::StrMap>()->get("hit").asText(), "x");
    EXPECT_FALSE(attrs->has("Ignored"));
    // A list item with order 99999999 is refused rather than sizing the list by it.
    EXPECT_THROW(GameModel::readGameAttributes({XmlElement::parse(
                     "<list name='L'><i order='99999999' value='x'/></list>", "")}),
                 rt::TextError);
}

// loadScenes builds three scenes with scene 1 named Title, then releases the scene XML held by the
// data object.
TEST(GameModel, ScenesFromTheSceneList) {
    auto data = fixture::loadFixture();
    auto m = GameModel::get();
    m->loadScenes();
    ASSERT_EQ(m->scenes.size(), 3u);
    EXPECT_EQ(m->scenes.at(1)->name, "Title");
    EXPECT_FALSE(data->sceneListXML);
    EXPECT_FALSE(data->scenesXML);
}
