#pragma once
// One autotile layout: which piece answers which neighbourhood, and each piece's corners.

#include <array>
#include <string>
#include <vector>

#include "models/scene/Corners.h"

namespace com::vennic::models::scene {

class AutotileFormat : public rt::Object {
    RT_CLASS(AutotileFormat)
public:
    // `corners[v]` is the corner set serving neighbourhood v (shared by all the values one set
    // lists); a shorter list or a null entry means no corner set. Pieces are numbered by their
    // lowest neighbourhood value.
    AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                   const std::vector<CornersRef>& corners);

    int32_t autotileArrayLength = 0;
    int32_t defaultAnimationIndex = 0;
    std::string name;
    int32_t id;
    int32_t tilesAcross;
    int32_t tilesDown;
    std::array<int32_t, 256> animIndex{};
    // Piece index to its corners; null for the piece of neighbourhoods no corner set lists.
    std::vector<CornersRef> animCorners;
};

using AutotileFormatRef = std::shared_ptr<AutotileFormat>;

}  // namespace com::vennic::models::scene
