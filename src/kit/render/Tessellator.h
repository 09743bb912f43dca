#pragma once
// Turns the commands of a Graphics into triangles in the owner's coordinates, grouped by what
// they sample (plain colour, a bitmap fill or a gradient ramp).

#include <cstdint>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"

namespace kit {

struct LocalVertex {
    float x, y;
    float u, v;
    float r, g, b, a;  // straight colour 0..1
    // Where the renderer moves the vertex, in fringe widths (kEdgeFringe target pixels), and how
    // its texture coordinates change on the way: a filled outline's corners move in by one
    // width and the outer corners of its anti-aliasing fringe out by one, whatever the shape's
    // scale. Zero for every vertex off an outline.
    float ex = 0, ey = 0;
    float eu = 0, ev = 0;
};

// Half the width in target pixels of the band centred on every filled edge over which the
// coverage falls from full to none: a pixel whose centre lies on the edge is half drawn, one
// whose centre is half a pixel inside is fully drawn, so an edge on a pixel boundary stays
// crisp and a pixel the edge cuts is drawn about as much as the shape covers it.
constexpr float kEdgeFringe = 0.5f;

struct ShapePiece {
    BitmapDataRef texture;  // nullptr: plain colour
    bool smooth = false;
    bool repeat = false;
    // A radial gradient computed per pixel: u, v are the point in the gradient's space (its
    // circle of radius 1 about the origin) and the texture is the ramp of its colours.
    bool radial = false;
    float focal = 0;
    // The piece is ellipses, each one quad for a device that covers it per pixel (DrawBatch::
    // ellipse): four vertices an ellipse, the corners of its bounding box clockwise from its
    // top left (in its own axes: (-1, -1), (1, -1), (1, 1), (-1, 1)), with no fringe offsets;
    // the indices make each quad two triangles.
    bool ellipse = false;
    std::vector<LocalVertex> vertices;
    std::vector<uint32_t> indices;
};

// Makes `out` the pieces of the graphics' vector commands (tile batches are not included),
// reusing the storage of the pieces it held. With ellipseQuads, circles and ellipses filled with
// a colour, a bitmap or a radial gradient become ellipse pieces wherever no other outline of
// their fill overlaps them (an overlap can cut holes, which only their outlines show); their
// strokes are tessellated as ever.
void tessellate(const Graphics& g, std::vector<ShapePiece>& out, bool ellipseQuads = false);

// Triangulates a simple polygon (either winding) by ear clipping; falls back to a fan when the
// outline crosses itself. Appends index triples relative to the polygon's first point.
void triangulatePolygon(const std::vector<float>& xy, std::vector<uint32_t>& out);

}  // namespace kit
