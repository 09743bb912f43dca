#pragma once
// An actor's animation display: a sprite that draws one tile of a tile sheet, the tile of its
// current frame, into its own graphics, centred on its parent's origin. It keeps its own frame
// timer, or follows the shared timer of a synchronised strip given as its model.

#include <array>
#include <string>

#include "graphics/FrameClock.h"
#include "kit/display/Sprite.h"
#include "kit/display/Tilesheet.h"

namespace com::vennic::graphics {

class SheetAnimation : public kit::Sprite, public FrameClock {
    RT_CLASS(SheetAnimation)
public:
    SheetAnimation(kit::TilesheetRef tilesheet,
                   std::shared_ptr<const std::vector<int32_t>> durations, int32_t width,
                   int32_t height, bool looping, std::shared_ptr<models::actor::Animation> model);

    bool tint = false;
    double redValue = 0, greenValue = 0, blueValue = 0;
    std::string blendName = "NORMAL";
    int32_t framesAcross = 0;  // set by the owner right after construction
    int32_t frameWidth;
    int32_t frameHeight;
    kit::TilesheetRef tilesheet;
    // The tile record: x, y, tile index, then red, green, blue (or angle, alpha when drawing
    // through a drawing object).
    std::array<double, 6> data{};

    // The tile flags of the frame redraw: colour always, and the blend of blendName (compared
    // exactly) unless tinted.
    int32_t tileFlags() const;

    void updateBitmap() override;
    // Draws the current frame into the drawing object's graphics at (x, y), physical pixels as
    // given, turned by angle (radians) with the alpha.
    void draw(G& g, double x, double y, double angle, double alpha) override;
    // A copy of the current frame's pixels, the size the sprite now shows.
    std::shared_ptr<kit::BitmapData> getCurrentImage() override;
    // The image the tile sheet was made from.
    std::shared_ptr<kit::BitmapData> getBitmap() const;
};

using SheetAnimationRef = std::shared_ptr<SheetAnimation>;

}  // namespace com::vennic::graphics
