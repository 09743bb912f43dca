/*
 * Builds an autotile format's two tables, neighbourhood value to piece number and piece number to
 * corner set, and registers the format with the runtime.
 */
#include "models/scene/AutotileFormat.h"

#include <unordered_map>

#include "rt/List.h"

namespace com::vennic::models::scene {

AutotileFormat::AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                               const std::vector<CornersRef>& corners)
    : name(std::move(name)), id(id), tilesAcross(tilesAcross), tilesDown(tilesDown) {
    std::unordered_map<const Corners*, int32_t> pieceOf;  // by identity; null is a key too
    int32_t next = 0;
    // Pieces are numbered in the order they first appear as v counts up. Example: corners [A, A,
    // B] gives v 0 and 1 piece 0, v 2 piece 1, and v 3 to 255, all null, piece 2, so next ends at
    // 3.
    for (int v = 0; v < 256; ++v) {
        const Corners* c = v < static_cast<int>(corners.size()) ? corners[v].get() : nullptr;
        auto it = pieceOf.find(c);
        if (it != pieceOf.end()) {
            animIndex[v] = it->second;
        } else {
            animIndex[v] = next;
            pieceOf.emplace(c, next++);
        }
    }
    // In that example value 255 falls in the null piece, so the default index is 2.
    defaultAnimationIndex = animIndex[255];
    autotileArrayLength = next;
    animCorners.assign(next, nullptr);
    // Every value of one piece maps to the same pointer, so the repeated writes agree; the example
    // ends as [A, B, null].
    for (int v = 0; v < 256; ++v)
        animCorners[animIndex[v]] = v < static_cast<int>(corners.size()) ? corners[v] : nullptr;
}

namespace {
rt::Value animIndexOf(AutotileFormat& f) {
    return rt::Conv<std::vector<int32_t>>::to({f.animIndex.begin(), f.animIndex.end()});
}
}  // namespace

RT_DEFINE_CLASS(AutotileFormat, "com.vennic.models.scene.AutotileFormat", rt::Object) {
    c.ctor<std::string, int32_t, int32_t, int32_t, std::vector<CornersRef>>();
    c.field("autotileArrayLength", &AutotileFormat::autotileArrayLength);
    c.field("defaultAnimationIndex", &AutotileFormat::defaultAnimationIndex);
    c.field("name", &AutotileFormat::name);
    c.field("id", &AutotileFormat::id);
    c.field("tilesAcross", &AutotileFormat::tilesAcross);
    c.field("tilesDown", &AutotileFormat::tilesDown);
    // Each tile of the format holds one piece per index the table names: read-only by name.
    c.field("animIndex", &animIndexOf, nullptr);
    c.field("animCorners", &AutotileFormat::animCorners);
}

}  // namespace com::vennic::models::scene
