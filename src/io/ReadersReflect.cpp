// The resource readers and the behaviour reader by their dotted names. By name, the operations
// that read an element take it as its XML text (see XmlByName.h).

#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/BehaviorReader.h"
#include "io/FontReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"
#include "io/TilesetReader.h"
#include "io/XmlByName.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "models/collision/Hitbox.h"
#include "physics2d/P2Classes.h"
#include "rt/ClassInfo.h"
#include "rt/Runtime.h"
#include "rt/TextError.h"
#include "rt/Trace.h"

namespace com::vennic::io {

namespace {
models::ResourceRef readByName(AbstractReader& r, int32_t ID, int32_t atlasID,
                               const std::string& type, const std::string& name,
                               const std::string& xml) {
    auto element = parseByName(xml, "read");
    return element ? r.read(ID, atlasID, type, name, *element) : nullptr;
}
}  // namespace

RT_DEFINE_BOXED(AbstractReader, "com.vennic.io.AbstractReader", rt::Object) {
    c.method("accepts", &AbstractReader::accepts);
    c.method("read", &readByName);
}

RT_DEFINE_BOXED(ActorTypeReader, "com.vennic.io.ActorTypeReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(BackgroundReader, "com.vennic.io.BackgroundReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(FontReader, "com.vennic.io.FontReader", AbstractReader) {
    c.ctor<>();
}
RT_DEFINE_BOXED(SoundReader, "com.vennic.io.SoundReader", AbstractReader) {
    c.ctor<>();
}
namespace {
using Vertices = SpriteReader::Vertices;
using physics2d::common::math::P2Vec2;

// A shape by name: a physics shape, or for "wireframe" the map 0 -> the edges in order,
// 1 -> the outline's width, 2 -> its height; none for any other kind. A description that makes no
// valid shape is traced and gives none. The image size left out is -1 (no image).
rt::Value createShapeByName(std::string kind, std::vector<std::string> params, double x, double y,
                            rt::Value imgWidth, rt::Value imgHeight) {
    try {
        if (kind == "wireframe") {
            SpriteReader::Wireframe outline = SpriteReader::createWireframe(params);
            auto parts = rt::IntMap::make();
            parts->set(0, rt::Conv<decltype(outline.edges)>::to(outline.edges));
            parts->set(1, rt::Value(outline.width));
            parts->set(2, rt::Value(outline.height));
            return rt::Value(parts);
        }
        auto size = [](const rt::Value& v) { return v.isNull() ? -1 : rt::Conv<double>::from(v); };
        return rt::Conv<SpriteReader::ShapeRef>::to(
            SpriteReader::createShape(kind, params, x, y, size(imgWidth), size(imgHeight)));
    } catch (const rt::TextError& e) {
        rt::trace("SpriteReader", 0, e.text());
        return {};
    }
}

// The vertex operations that reorder a list work on the list's own vertex objects: the
// coordinates move between them, the objects stay where they are.
void writeBack(const Vertices& v, const rt::ListRef& vertices) {
    for (size_t i = 0; i < v.size(); ++i)
        if (P2Vec2* vertex = rt::Conv<P2Vec2*>::from(vertices->items()[i])) *vertex = v[i];
}
bool ensureDirectionByName(rt::ListRef vertices) {
    if (!vertices) return true;
    Vertices v = rt::Conv<Vertices>::from(rt::Value(vertices));
    bool kept = SpriteReader::EnsureCorrectVertexDirection(v);
    if (!kept) writeBack(v, vertices);
    return kept;
}
models::actor::AnimationRef readAnimationByName(
    SpriteReader& r, const std::string& xml, const std::shared_ptr<models::actor::Sprite>& sprite) {
    auto element = parseByName(xml, "readAnimation");
    if (!element) return nullptr;
    if (!sprite) {
        rt::trace("SpriteReader", 0, "readAnimation: no sprite given");
        return nullptr;
    }
    return r.readAnimation(*element, *sprite);
}
auto readSimpleShapesByName(SpriteReader& r, const std::string& xml, double width, double height) {
    auto element = parseByName(xml, "readSimpleShapes");
    return element ? r.readSimpleShapes(*element, width, height)
                   : std::map<int32_t, models::collision::HitboxRef>{};
}
auto readShapesByName(SpriteReader& r, const std::string& xml, double width, double height) {
    auto element = parseByName(xml, "readShapes");
    return element ? r.readShapes(*element, width, height)
                   : std::map<int32_t, models::actor::Animation::FixtureDefRef>{};
}
void reverseByName(rt::ListRef vertices) {
    if (!vertices) return;
    Vertices v = rt::Conv<Vertices>::from(rt::Value(vertices));
    SpriteReader::ReverseVertices(v);
    writeBack(v, vertices);
}
}  // namespace

RT_DEFINE_BOXED(SpriteReader, "com.vennic.io.SpriteReader", AbstractReader) {
    c.ctor<>();
    c.method("readAnimation", &readAnimationByName);
    c.method("readSimpleShapes", &readSimpleShapesByName);
    c.method("readShapes", &readShapesByName);
    c.staticMethod("createShape", &createShapeByName);
    c.staticMethod("CheckVertexDirection", &SpriteReader::CheckVertexDirection);
    c.staticMethod("EnsureCorrectVertexDirection", &ensureDirectionByName);
    c.staticMethod("ReverseVertices", &reverseByName);
    c.staticMethod("getWidth", &SpriteReader::getWidth);
    c.staticMethod("getHeight", &SpriteReader::getHeight);
}
RT_DEFINE_BOXED(TilesetReader, "com.vennic.io.TilesetReader", AbstractReader) {
    c.ctor<>();
}

RT_DEFINE_BOXED(BehaviorReader, "com.vennic.io.BehaviorReader", rt::Object) {}

}  // namespace com::vennic::io
