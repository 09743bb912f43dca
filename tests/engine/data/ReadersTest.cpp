// The behaviour definitions reader, the behaviour-values form, the actor type reader and the
// sprite reader with its shape builder.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "io/ActorTypeReader.h"
#include "io/BehaviorReader.h"
#include "io/SpriteReader.h"
#include "io/TextParts.h"
#include "models/actor/ActorType.h"
#include "models/collision/Hitbox.h"
#include "physics2d/P2Classes.h"
#include "physics2d/collision/shapes/P2CircleShape.h"
#include "physics2d/collision/shapes/P2PolygonShape.h"
#include "physics2d/dynamics/P2Body.h"
#include "rt/Runtime.h"
#include "rt/Trace.h"

using namespace com::vennic;
using namespace com::vennic::models;
using com::vennic::io::XmlElement;
using physics2d::common::math::P2Vec2;
using physics2d::dynamics::P2Body;

namespace {
// Every test element is parsed under the file name "test.xml", so any read error raised from it
// carries that name.
XmlElement xml(const std::string& text) {
    return XmlElement::parse(text, "test.xml");
}
}  // namespace

TEST(BehaviorReader, OptionalPartsAndHiddenAttributes) {
    // The two attributes with id "1" make a duplicate key, and the later one, "c", with default 5,
    // is the one kept. The snippets, blocks and events children are accepted, but the int element
    // under snippets does not join the attributes.
    auto b = io::BehaviorReader::readBehavior(
        xml("<b id='3' name='N' type='scene'>"
            "<int id='1' name='a' fullname='A' hidden='false'/>"
            "<text id='01' name='b' fullname='B' hidden='true' defaultValue='x'/>"
            "<int id='1' name='c' fullname='C' hidden='false' defaultValue='5'/>"
            "<snippets><int id='9' name='z' fullname='Z' "
            "hidden='false'/></snippets><blocks/><events/></b>"));
    // Without classname, enabled or drawable attributes, classname reads as empty text while
    // enabled and drawable read as true.
    EXPECT_EQ(b->ID, 3);
    EXPECT_EQ(b->classname, "");
    EXPECT_FALSE(b->isEvent);
    EXPECT_TRUE(b->enabled);
    EXPECT_TRUE(b->drawable);
    ASSERT_EQ(b->attributes->size(), 2);  // "1" replaced by the later one; "01" is another key
    EXPECT_EQ(b->attribute("1")->fieldName, "c");
    EXPECT_EQ(b->attribute("1")->value.asText(), "5");
    EXPECT_EQ(b->attribute("01")->type, "text");
    EXPECT_TRUE(b->attribute("01")->hidden);

    // With attachedevent='true', every attribute is read as hidden. This holds for one marked
    // hidden='false' and for one with no hidden attribute at all. A missing defaultValue reads as
    // empty text.
    auto e = io::BehaviorReader::readBehavior(
        xml("<b id='4' name='E' type='scene' attachedevent='true'><int id='1' name='a' "
            "fullname='A' hidden='false'/>"
            "<int id='2' name='b' fullname='B'/></b>"));
    EXPECT_TRUE(e->isEvent);
    EXPECT_TRUE(e->attribute("1")->hidden);
    EXPECT_TRUE(e->attribute("2")->hidden);
    EXPECT_EQ(e->attribute("2")->value.asText(), "");

    // Two elements are rejected with a TextError: one with no type attribute, and one of type 'x'
    // whose attribute has no hidden attribute.
    EXPECT_THROW(io::BehaviorReader::readBehavior(xml("<b id='1' name='N'/>")), rt::TextError);
    EXPECT_THROW(io::BehaviorReader::readBehavior(
                     xml("<b id='1' name='N' type='x'><int id='1' name='a' fullname='A'/></b>")),
                 rt::TextError);
}

TEST(ActorTypeReader, BehaviourValues) {
    // Snippet 1 is disabled and snippet 2 has no values. List 1 builds a list from children ranked
    // by their order attribute. List 2 builds a string map keyed by each child's key attribute,
    // with nested list and map children. Value b has list='1' but no children, and keeps its val
    // text.
    auto values = io::ActorTypeReader::readBehaviors(
        xml("<snippets>"
            "<s enabled='false' id='1'><v id='0' val='x'/></s>"
            "<s enabled='true' id='2'/>"
            "<s enabled='true' id='3'>"
            "  <v id='a' val='plain'/>"
            "  <v id='b' val='kept' list='1'/>"
            "  <v id='c' val='' list='1'><text order='2' value='A'/><text order='0' value='B'/>"
            "     <TEXT order='1' value='C'/><odd order='0' value='skip'/></v>"
            "  <v id='d' val='' list='2'><NUMBER key='k' value='2.5'/><bool key='t' value='true'/>"
            "     <list key='l'><i order='2' value='z'/></list><map key='m'><e key='q' "
            "value='r'/></map></v>"
            "  <v id='e' val='' list='1'><number order='-5' value='1'/><number order='-1' "
            "value='2'/></v>"
            "</s></snippets>"));
    // A disabled behaviour is left out of the result entirely, while an enabled one with no values
    // is present with an empty value map.
    EXPECT_FALSE(values->has("1"));
    ASSERT_TRUE(values->has("2"));
    EXPECT_EQ(values->get("2").as<behavior::BehaviorInstance>()->values->size(), 0);
    auto v = values->get("3").as<behavior::BehaviorInstance>();
    EXPECT_EQ(v->behaviorID, 3);
    EXPECT_TRUE(v->enabled);
    EXPECT_EQ(v->values->get("a").asText(), "plain");
    EXPECT_EQ(v->values->get("b").asText(), "kept");
    // Orders 2, 0 and 1 place A, B and C as [B,C,A]. The uppercase TEXT tag is read like text. The
    // odd tag, though it also claims order 0, neither replaces B nor adds an item.
    EXPECT_EQ(rt::toText(v->values->get("c")), "[B,C,A]");
    auto m = v->values->get("d").as<rt::StrMap>();
    EXPECT_EQ(m->get("k").asFloat(), 2.5);
    EXPECT_TRUE(m->get("t").asBool());
    auto nested = m->get("l").as<rt::List>();
    // The nested list holds one item at order 2, yet its size is 3: the item lands at index 2 and
    // the positions before it are filled.
    ASSERT_EQ(nested->size(), 3);
    EXPECT_EQ(nested->get(2).asText(), "z");
    EXPECT_EQ(m->get("m").as<rt::StrMap>()->get("q").asText(), "r");
    // Negative orders are not ranked ascending: -5 holding 1 and -1 holding 2 give [2,1].
    EXPECT_EQ(rt::toText(v->values->get("e")), "[2,1]");
}

TEST(ActorTypeReader, ActorTypes) {
    auto data = fixture::loadFixture();
    // Resource 2 of the shared fixture is the Drummer actor type. Its body definition and
    // behaviour values come from the fixture's resources.xml.
    auto drummer = std::static_pointer_cast<actor::ActorType>(data->resource(2));
    EXPECT_EQ(drummer->toString(), "Drummer");
    EXPECT_EQ(drummer->groupID, 4);
    EXPECT_EQ(drummer->spriteID, 1);
    EXPECT_EQ(drummer->physicsMode, 0);
    EXPECT_TRUE(drummer->autoScale);
    EXPECT_FALSE(drummer->ignoreGravity);
    EXPECT_EQ(drummer->bodyDef->type, P2Body::p2_dynamicBody);
    EXPECT_TRUE(drummer->bodyDef->fixedRotation);
    EXPECT_FALSE(drummer->bodyDef->allowSleep);
    EXPECT_EQ(drummer->bodyDef->friction, 0.5);
    EXPECT_EQ(drummer->behaviorValues->size(), 1);
    auto values = drummer->behaviorValues->get("1").as<behavior::BehaviorInstance>()->values;
    // Behaviour 1's value "3" is a list read from the fixture, printed as its two items.
    EXPECT_EQ(rt::toText(values->get("3")), "[first,1.5]");

    auto wall = std::static_pointer_cast<actor::ActorType>(data->resource(10));
    EXPECT_EQ(wall->bodyDef->type, P2Body::p2_staticBody);
    EXPECT_TRUE(wall->ignoreGravity);  // static bodies ignore gravity
    // The wall's event behaviour, id 2, appears among its behaviour values as an instance with no
    // values of its own.
    auto event = wall->behaviorValues->get("2").as<behavior::BehaviorInstance>();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->behaviorID, 2);
    EXPECT_EQ(event->values->size(), 0);
}

TEST(ActorTypeReader, BodyTypeIsComparedAsText) {
    io::ActorTypeReader reader;
    // Builds an actor element around the given bodytype, ignoreg and eventsnippetid texts. It
    // always carries continuous='true' and one attached snippet, id 12, holding one value.
    auto read = [&](const std::string& bodytype, const std::string& ignoreg,
                    const std::string& event) {
        auto e = xml(
            "<actor fixedrot='false' bodytype='" + bodytype +
            "' ldamp='0' adamp='0' fric='0' rest='0' mass='0' inertia='0' ignoreg='" + ignoreg +
            "' continuous='true' sprite='1' gid='3' physicsMode='2' ascale='false' pausable='true' "
            "eventsnippetid='" +
            event +
            "'><snippets><s enabled='true' id='12'><v id='0' val='1'/></s></snippets></actor>");
        return std::static_pointer_cast<actor::ActorType>(reader.read(5, 0, "actor", "T", e));
    };
    struct Case {
        std::string bodytype, ignoreg;
        int type;
        bool ignoresGravity;
    };
    // bodytype is matched as exact text. "0" gives a static body and "1" a kinematic one. "2",
    // "00" and "kinematic" all give a dynamic body, so "00" is not read as the number zero. Static
    // and kinematic bodies ignore gravity even with ignoreg='false'. A dynamic body ignores it
    // only when ignoreg is 'true'.
    for (const Case& c : {Case{"0", "false", P2Body::p2_staticBody, true},
                          Case{"1", "false", P2Body::p2_kinematicBody, true},
                          Case{"2", "false", P2Body::p2_dynamicBody, false},
                          Case{"00", "false", P2Body::p2_dynamicBody, false},
                          Case{"kinematic", "false", P2Body::p2_dynamicBody, false},
                          Case{"2", "true", P2Body::p2_dynamicBody, true}}) {
        auto t = read(c.bodytype, c.ignoreg, "");
        EXPECT_EQ(t->bodyDef->type, c.type) << c.bodytype;
        EXPECT_EQ(t->ignoreGravity, c.ignoresGravity) << c.bodytype << c.ignoreg;
        // continuous='true' in every built element shows up as the bullet flag of the body
        // definition.
        EXPECT_TRUE(t->bodyDef->bullet);
    }
    // An event id replaces the attachment of the same id.
    auto t = read("2", "false", "12");
    // The attachment 12 carried one value. After event id 12 replaces it, the instance under "12"
    // has none.
    EXPECT_EQ(t->behaviorValues->get("12").as<behavior::BehaviorInstance>()->values->size(), 0);
    // An event id of "-1" adds no instance, leaving only the attached snippet 12.
    EXPECT_EQ(read("2", "false", "-1")->behaviorValues->size(), 1);
    // An actor element lacking the body attributes is rejected with a TextError, not read with
    // defaults.
    EXPECT_THROW(reader.read(5, 0, "actor", "T", xml("<actor fixedrot='false'/>")), rt::TextError);
}

TEST(SpriteReader, ShapesOnFrames) {
    fixture::loadFixture();
    using io::SpriteReader;
    auto split = [](const std::string& s) { return io::split(s, ','); };
    struct Case {
        std::string kind, data;
        double w, h;
        std::vector<P2Vec2> vertices;
    };
    // Data is a vertex count followed by x,y pairs in pixels. Each vertex is moved so the image
    // centre is the origin, then divided by 10. For the 32-pixel image, x=0 gives (0-16)/10 = -1.6
    // and x=16 gives 0. For the 16-pixel image the same square gives -0.8 and 0.8.
    const Case cases[] = {
        {"poly", "4,0,0,16,0,16,16,0,16", 32, 32, {{-1.6, -1.6}, {0, -1.6}, {0, 0}, {-1.6, 0}}},
        {"poly",
         "4,0,0,16,0,16,16,0,16",
         16,
         16,
         {{-0.8, -0.8}, {0.8, -0.8}, {0.8, 0.8}, {-0.8, 0.8}}},
        // Given clockwise on screen (y down), the vertices are turned to counter-clockwise.
        {"poly", "3,0,0,0,16,16,0", 16, 16, {{0.8, -0.8}, {-0.8, 0.8}, {-0.8, -0.8}}},
    };
    for (const Case& c : cases) {
        // A polygon kind must come back as a P2PolygonShape. The dynamic cast yields null for any
        // other shape, which the next assertion catches.
        auto shape = std::dynamic_pointer_cast<physics2d::collision::shapes::P2PolygonShape>(
            SpriteReader::createShape(c.kind, split(c.data), 0, 0, c.w, c.h));
        ASSERT_TRUE(shape) << c.data;
        ASSERT_EQ(shape->getVertexCount(), static_cast<int>(c.vertices.size())) << c.data;
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_NEAR(shape->getVertices()[i].x, c.vertices[i].x, 1e-12) << c.data << " " << i;
            EXPECT_NEAR(shape->getVertices()[i].y, c.vertices[i].y, 1e-12) << c.data << " " << i;
        }
    }
    // For the circle "8,0,0" on a 32-pixel image, the radius is 8/10 = 0.8. The position comes
    // from the circle's centre, (0+8) pixels, less the half width 16, over 10: (8-16)/10 = -0.8 on
    // each axis.
    auto circle = std::dynamic_pointer_cast<physics2d::collision::shapes::P2CircleShape>(
        SpriteReader::createShape("circle", split("8,0,0"), 0, 0, 32, 32));
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->getRadius(), 0.8);
    EXPECT_DOUBLE_EQ(circle->getLocalPosition().x, -0.8);
    EXPECT_DOUBLE_EQ(circle->getLocalPosition().y, -0.8);
    // An unknown kind yields null rather than an error.
    EXPECT_EQ(SpriteReader::createShape("hexagon", split("1,2")), nullptr);
    // A declared count of 5 with only two pairs of numbers throws a TextError. So does a count far
    // beyond the given numbers, so a huge count does not size anything.
    EXPECT_THROW(SpriteReader::createShape("poly", split("5,0,0,1,1")), rt::TextError);
    EXPECT_THROW(SpriteReader::createShape("poly", split("2000000000,0,0")), rt::TextError);
}

TEST(SpriteReader, WireframeClosesItsOutline) {
    // The three vertices (0,0), (10,0) and (10,20) are scaled by 1/10 to (0,0), (1,0) and (1,2).
    // The outline is closed by an edge from the last vertex back to the first.
    auto w = io::SpriteReader::createWireframe(io::split("3,0,0,10,0,10,20", ','));
    ASSERT_EQ(w.edges.size(), 3u);
    EXPECT_EQ(w.edges[0]->getVertex1().x, 0);
    EXPECT_EQ(w.edges[0]->getVertex2().x, 1);
    EXPECT_EQ(w.edges[2]->getVertex2().x, 0);  // the last edge returns to the first vertex
    // Each edge carries its neighbouring vertices, vertex0 before and vertex3 after. In a triangle
    // both neighbours of an edge are the third vertex, (1,2), hence y = 2.
    EXPECT_TRUE(w.edges[0]->hasVertex0());
    EXPECT_EQ(w.edges[0]->getVertex0().y,
              2);  // both neighbours of a triangle's edge are the third vertex
    EXPECT_EQ(w.edges[0]->getVertex3().y, 2);
    // Width and height are the extents of the scaled vertices: x spans 0 to 1 and y spans 0 to 2.
    EXPECT_DOUBLE_EQ(w.width, 1);
    EXPECT_DOUBLE_EQ(w.height, 2);
}

TEST(SpriteReader, VertexDirection) {
    using io::SpriteReader;
    std::vector<P2Vec2> v = {{0, 0}, {1, 0}, {2, 0}, {2, -1}};
    // These points turn the wrong way, so the check fails. EnsureCorrectVertexDirection returns
    // false to report it had to act, and reverses the vector in place, so (2,-1) moves to the
    // front.
    EXPECT_FALSE(SpriteReader::CheckVertexDirection(v));
    EXPECT_FALSE(SpriteReader::EnsureCorrectVertexDirection(v));
    EXPECT_EQ(v[0].x, 2);
    EXPECT_EQ(v[0].y, -1);
    EXPECT_TRUE(SpriteReader::CheckVertexDirection(v));
    std::vector<P2Vec2> line = {{0, 0}, {1, 0}, {2, 0}};
    // Three collinear points count as correctly directed.
    EXPECT_TRUE(SpriteReader::CheckVertexDirection(line));
}

// By name a wireframe comes as the map of its edges, width and height; a description that makes
// no shape is traced and gives none; the vertex operations reorder the list's own vertex objects.
TEST(SpriteReader, ShapesAndVertexOperationsByName) {
    // The reader's registered class info lets its static methods be called by name with runtime
    // values, as scripts would call them.
    const rt::ClassInfo& reader = rt::classOf<io::SpriteReader>();
    auto texts = [](std::initializer_list<const char*> items) {
        auto l = rt::List::make();
        for (const char* t : items) l->push(rt::Value(t));
        return rt::Value(l);
    };
    auto call = [&](const char* name, std::vector<rt::Value> args) {
        return rt::callStatic(reader, name, args);
    };
    auto outline =
        call("createShape", {rt::Value("wireframe"), texts({"3", "0", "0", "10", "0", "10", "20"})})
            .as<rt::IntMap>();
    ASSERT_TRUE(outline);
    auto edges = outline->get(0).as<rt::List>();
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->size(), 3);
    EXPECT_DOUBLE_EQ(outline->get(1).asFloat(), 1);
    EXPECT_DOUBLE_EQ(outline->get(2).asFloat(), 2);

    // Without an image size the square is placed as the typed call without one places it.
    auto square = texts({"4", "0", "0", "16", "0", "16", "16", "0", "16"});
    // The by-name call passes no image size, and the typed call relies on createShape's default
    // size. Equal vertices show both paths place the square the same way.
    auto byName = rt::Conv<std::shared_ptr<physics2d::collision::shapes::P2PolygonShape>>::from(
        call("createShape", {rt::Value("poly"), square}));
    auto typed = std::static_pointer_cast<physics2d::collision::shapes::P2PolygonShape>(
        io::SpriteReader::createShape("poly", io::split("4,0,0,16,0,16,16,0,16", ',')));
    ASSERT_TRUE(byName && typed);
    ASSERT_EQ(byName->getVertexCount(), typed->getVertexCount());
    for (int i = 0; i < typed->getVertexCount(); ++i) {
        EXPECT_DOUBLE_EQ(byName->getVertices()[i].x, typed->getVertices()[i].x);
        EXPECT_DOUBLE_EQ(byName->getVertices()[i].y, typed->getVertices()[i].y);
    }

    // The capture collects trace lines while it lives. The data "3,0,0" announces three vertices
    // but gives one, so the call returns null and leaves a traced message.
    rt::TraceCapture trace;
    EXPECT_TRUE(call("createShape", {rt::Value("poly"), texts({"3", "0", "0"})}).isNull());
    EXPECT_FALSE(trace.lines().empty());

    auto vertices = rt::List::make();
    for (P2Vec2 v : std::vector<P2Vec2>{{0, 0}, {1, 0}, {2, 0}, {2, -1}})
        vertices->push(rt::Conv<P2Vec2>::to(v));
    // The address of the first vertex object is kept so that later checks can tell whether the
    // list's objects were moved or rewritten in place.
    const P2Vec2* first = rt::Conv<P2Vec2*>::from(vertices->get(0));
    // Reversal by name rewrites the values inside the existing vertex objects. So after it, the
    // object at index 0 is the same one, now holding (2,-1).
    EXPECT_FALSE(call("EnsureCorrectVertexDirection", {rt::Value(vertices)}).asBool());
    EXPECT_EQ(rt::Conv<P2Vec2*>::from(vertices->get(0)), first) << "the objects stay in place";
    EXPECT_EQ(first->x, 2);
    EXPECT_EQ(first->y, -1);
    EXPECT_TRUE(call("CheckVertexDirection", {rt::Value(vertices)}).asBool());
    // Reversing again puts (0,0) back into that same first object.
    call("ReverseVertices", {rt::Value(vertices)});
    EXPECT_EQ(first->x, 0);
    // getWidth is the span of the x values, 0 to 2.
    EXPECT_DOUBLE_EQ(call("getWidth", {rt::Value(vertices)}).asFloat(), 2);
}

TEST(SpriteReader, SpritesAnimationsAndSimpleShapes) {
    auto data = fixture::loadFixture();
    // The fixture's sprite 1 has one animation, "Idle", of two frames at 200 ms each. Its simple
    // shapes and physics shapes are read from the same resources.xml.
    auto sprite = std::static_pointer_cast<actor::Sprite>(data->resource(1));
    EXPECT_EQ(sprite->width, 32);
    ASSERT_EQ(sprite->animations.size(), 1u);
    auto anim = sprite->animations.at(0);
    EXPECT_EQ(anim->animName, "Idle");
    EXPECT_EQ(anim->parentID, 1);
    EXPECT_EQ(anim->durations, (std::vector<int32_t>{200, 200}));
    EXPECT_EQ(anim->frameCount, 2);
    ASSERT_EQ(anim->simpleShapes.size(), 1u);
    auto hit = anim->simpleShapes.at(0);
    EXPECT_EQ(hit->_width, 32);
    // A hitbox with no gid of its own takes the INHERIT_ID marker as its group. The sensor physics
    // shape, by contrast, carries group 0.
    EXPECT_EQ(hit->groupID, GameModel::INHERIT_ID);
    EXPECT_TRUE(hit->solid);
    ASSERT_EQ(anim->physicsShapes.size(), 2u);
    EXPECT_TRUE(anim->physicsShapes.at(1)->isSensor);
    EXPECT_EQ(anim->physicsShapes.at(1)->groupID, 0);
    EXPECT_EQ(std::static_pointer_cast<actor::Sprite>(data->resource(8))->defaultAnimation, 0);

    io::SpriteReader reader;
    // Only the four-vertex poly is read as a hitbox: the triangle and the circle give no simple
    // shape. Its data spans x 4 to 12 and y 2 to 10, giving an 8 x 8 box at (4,2). sensor='true'
    // makes it not solid, and gid 4 becomes its group.
    auto shapes = reader.readSimpleShapes(
        xml("<a><poly id='1' gid='4' sensor='true' data='4,4,2,12,2,12,10,4,10' density='0' "
            "fric='0' rest='0'/>"
            "<poly id='2' sensor='false' data='3,0,0,1,0,1,1' density='0' fric='0' rest='0'/>"
            "<circle id='3' sensor='false' data='1,0,0' density='0' fric='0' rest='0'/></a>"),
        16, 16);
    ASSERT_EQ(shapes.size(), 1u);
    // The map is keyed by the shape element's id attribute, 1.
    auto box = shapes.at(1);
    EXPECT_EQ(box->_width, 8);
    EXPECT_EQ(box->_height, 8);
    EXPECT_EQ(box->_x, 4);
    EXPECT_EQ(box->_y, 2);
    EXPECT_FALSE(box->solid);
    EXPECT_EQ(box->groupID, 4);
}

// By name a reader takes an element as its XML text and reads it as the typed call reads the
// parsed element; malformed text is traced and reads nothing.
TEST(SpriteReader, ElementsByNameAreGivenAsTheirXmlText) {
    // The boxed instance lets methods be called by name. A method that takes an element is given
    // its XML text, which it parses itself.
    auto reader = rt::box(std::make_shared<io::SpriteReader>());
    auto call = [&](const char* name, std::vector<rt::Value> args) {
        return rt::callMethod(*reader, name, args);
    };
    const std::string shapes =
        "<a><poly id='1' gid='4' sensor='true' data='4,4,2,12,2,12,10,4,10' density='0' "
        "fric='0' rest='0'/></a>";
    auto map = call("readSimpleShapes", {rt::Value(shapes), rt::Value(16), rt::Value(16)})
                   .as<rt::IntMap>();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 1);
    auto box = map->get(1).as<collision::Hitbox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->_width, 8);
    EXPECT_EQ(box->groupID, 4);

    rt::TraceCapture trace;
    // Truncated XML is traced under the method's name. readShapes still returns a map, only an
    // empty one.
    map = call("readShapes", {rt::Value("<a><poly id='1'"), rt::Value(16), rt::Value(16)})
              .as<rt::IntMap>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), 0);
    EXPECT_TRUE(trace.contains("readShapes"));
    trace.clear();
    // read given text that is not XML returns null, and the trace names read.
    EXPECT_TRUE(call("read", {rt::Value(1), rt::Value(0), rt::Value("sprite"), rt::Value("S"),
                              rt::Value("not xml")})
                    .isNull());
    EXPECT_TRUE(trace.contains("read"));
}

// Sizes, counts and origins of a sprite are bounded as they are read: a damaged value is named
// with its file and element instead of making later code loop or allocate by it.
TEST(SpriteReader, SizesAndCountsAreBoundedAsRead) {
    fixture::loadFixture();
    auto sprite = [](const std::string& size, const std::string& anim) {
        // Builds a sprite of id 90 with one animation. size goes on the sprite element, and anim
        // holds the animation's size, origin and frame attributes.
        return "<sprite id='90' name='S' " + size +
               ">\n<anim id='0' name='A' loop='true' sync='false' durations='100' " + anim +
               "/></sprite>";
    };
    const std::string fine = "width='32' height='32'";
    const std::string frames = "originx='8' originy='8' numframes='2' across='2' down='1'";
    // The element is parsed under the resources file path, so every error text must start with
    // that path and the offending element.
    auto read = [](const std::string& text) {
        io::SpriteReader reader;
        return reader.read(90, 0, "sprite", "S",
                           XmlElement::parse(text, "assets/data/resources.xml"));
    };
    // The largest strip allowed: 4096 frames of 128 x 128 pixels.
    EXPECT_TRUE(read(sprite(fine,
                            "width='8192' height='8192' originx='0' originy='0' "
                            "numframes='4096' across='64' down='64'")));
    const std::string huge = "99999999999";
    struct Case {
        std::string text, element, message;
    };
    // Each case damages one value, and the expected message quotes the attribute with the value as
    // written. In the last case every value is damaged, yet only the sprite's width is reported:
    // it is checked before anything in the animation.
    const Case cases[] = {
        {sprite("width='" + huge + "' height='32'", "width='64' height='32' " + frames), "sprite",
         "attribute \"width\" is 99999999999"},
        {sprite(fine, "width='64' height='-1' " + frames), "anim", "attribute \"height\" is -1"},
        {sprite(fine, "width='64' height='32' originx='" + huge +
                          "' originy='8' numframes='2' across='2' down='1'"),
         "anim", "attribute \"originx\" is 99999999999"},
        {sprite(fine, "width='64' height='32' originx='8' originy='8' numframes='" + huge +
                          "' across='2' down='1'"),
         "anim", "attribute \"numframes\" is 99999999999"},
        {sprite(fine,
                "width='64' height='32' originx='8' originy='8' numframes='2' across='0' "
                "down='1'"),
         "anim", "attribute \"across\" is 0"},
        {sprite(fine,
                "width='64' height='32' originx='8' originy='8' numframes='2' across='2' "
                "down='5000'"),
         "anim", "attribute \"down\" is 5000"},
        // Each value within its bounds, but 4096 frames of a whole 16384 x 4096 strip each.
        {sprite(fine,
                "width='16384' height='4096' originx='8' originy='8' numframes='4096' "
                "across='1' down='1'"),
         "anim", "is too large (at most 67108864 pixels)"},
        // The damaged file as a user left it: every value at 99999999999.
        {sprite("width='" + huge + "' height='" + huge + "'",
                "width='" + huge + "' height='" + huge + "' originx='" + huge + "' originy='" +
                    huge + "' numframes='" + huge + "' across='" + huge + "' down='" + huge + "'"),
         "sprite", "attribute \"width\" is 99999999999"},
    };
    // A case passes only if reading throws a TextError. The error text must start with the file
    // and element and contain the case's message. Returning normally is itself a failure.
    for (const Case& c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const rt::TextError& e) {
            // rfind with start 0 can only match at the beginning, so a result of 0 means the text
            // starts with that prefix.
            EXPECT_EQ(e.text().rfind("assets/data/resources.xml: element <" + c.element + ">", 0),
                      0u)
                << e.text();
            EXPECT_NE(e.text().find(c.message), std::string::npos) << e.text();
        }
    }
}

TEST(SpriteReader, LoopingAnimationsShareATimerList) {
    // allAnimations is a static list, so it is cleared first. The size check then counts only what
    // this load adds.
    actor::Animation::allAnimations.clear();
    fixture::loadFixture();
    // Sprite 1's looping two-frame animation; sprite 8's single frame does not loop.
    ASSERT_EQ(actor::Animation::allAnimations.size(), 1u);
    EXPECT_EQ(actor::Animation::allAnimations[0]->animName, "Idle");
}
