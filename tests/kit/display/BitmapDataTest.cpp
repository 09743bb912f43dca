/*
 * Checks BitmapData: construction and size limits, pixel reads and writes at and beyond the edges,
 * rectangle fills, pixel, channel and threshold copies, raw byte access, colour transforms, PNG
 * round trips with named errors, and drawing display objects with a matrix, colour transform, clip
 * and blend mode. Pixels are 32-bit ARGB values; px() reads them unsigned so they compare with hex
 * literals, and fixture() resolves files in the display fixtures folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"

using namespace kit;

namespace {

// getPixel32 returns a signed int; the cast lets colours with a high alpha byte compare directly
// with unsigned literals.
uint32_t px(const BitmapData& b, int x, int y) {
    return static_cast<uint32_t>(b.getPixel32(x, y));
}

std::string fixture(const std::string& name) {
    return std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/kit_display/" + name;
}

TEST(BitmapData, ConstructionFillsAndChecksSizes) {
    BitmapData white(3, 2);
    EXPECT_EQ(px(white, 2, 1), 0xFFFFFFFFu);
    BitmapData clear(2, 2, true, 0x00FFFFFF);
    EXPECT_EQ(px(clear, 0, 0), 0x00FFFFFFu);
    BitmapData opaque(2, 2, false, 0x00123456);  // opaque surfaces keep alpha at 255
    EXPECT_EQ(px(opaque, 1, 1), 0xFF123456u);
    BitmapData grey(1, 1, true, static_cast<int32_t>(0xFF888888u));
    EXPECT_EQ(grey.getPixel(0, 0), 0x888888);
    // Negative sizes throw, and so do 20000 by 1 and 16384 by 16384.
    for (auto [w, h] : {std::pair{-1, 5}, {5, -1}, {20000, 1}, {16384, 16384}})
        EXPECT_THROW(BitmapData(w, h), rt::TextError) << w << " x " << h;
    // A 0 by 0 surface is allowed, and a read from it answers 0.
    BitmapData empty(0, 0);
    EXPECT_EQ(empty.getPixel32(0, 0), 0);
}

TEST(BitmapData, PixelAccessOutsideIsHarmless) {
    BitmapData b(2, 2, true, 0);
    b.setPixel32(1, 0, static_cast<int32_t>(0x80FF0000u));
    b.setPixel(1, 0, 0x00FF00);  // keeps alpha
    EXPECT_EQ(px(b, 1, 0), 0x8000FF00u);
    // Writes outside the surface are ignored and reads outside answer 0.
    b.setPixel32(-1, 0, -1);
    b.setPixel32(2, 0, -1);
    EXPECT_EQ(b.getPixel32(2, 0), 0);
    EXPECT_EQ(b.getPixel(0, -1), 0);
    EXPECT_EQ(b.getPixel32(1, 0), static_cast<int32_t>(0x8000FF00u));  // signed Int form
}

TEST(BitmapData, FillRectIsClippedToTheSurface) {
    BitmapData b(4, 4, true, 0);
    // The rectangle spans x 2 to 11 and y -1 to 0, so only columns 2 and 3 of row 0 are filled.
    b.fillRect(Rectangle(2, -1, 10, 2), static_cast<int32_t>(0xFF0000FFu));
    EXPECT_EQ(px(b, 3, 0), 0xFF0000FFu);
    EXPECT_EQ(px(b, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(px(b, 1, 0), 0u);
    EXPECT_EQ(px(b, 3, 1), 0u);
}

TEST(BitmapData, CopyPixelsReplacesOrMergesAlpha) {
    BitmapData src(2, 1, true, 0);
    src.setPixel32(0, 0, static_cast<int32_t>(0x80FF0000u));  // half red
    src.setPixel32(1, 0, static_cast<int32_t>(0x00000000u));  // fully clear
    struct Case {
        bool merge;
        uint32_t at0, at1;
    };
    // Without merge the source replaces the destination, alpha included; with merge, half red over
    // opaque blue gives about 0x7F red, 0x7F blue and full alpha, and a fully clear source pixel
    // leaves the blue untouched.
    for (Case c : {Case{false, 0x80FF0000u, 0x00000000u}, Case{true, 0xFF7F007Fu, 0xFF0000FFu}}) {
        BitmapData dst(3, 1, true, static_cast<int32_t>(0xFF0000FFu));
        dst.copyPixels(src, Rectangle(0, 0, 2, 1), Point(1, 0), nullptr, nullptr, c.merge);
        EXPECT_EQ(px(dst, 0, 0), 0xFF0000FFu);
        // Red is compared with a tolerance of 1 for the rounding of half alpha.
        EXPECT_NEAR(double(px(dst, 1, 0) >> 16 & 0xFF), double(c.at0 >> 16 & 0xFF), 1) << c.merge;
        EXPECT_EQ(px(dst, 1, 0) >> 24, c.at0 >> 24) << c.merge;
        EXPECT_EQ(px(dst, 2, 0), c.at1) << c.merge;
    }
}

TEST(BitmapData, CopyPixelsClipsBothSidesAndHandlesOverlap) {
    BitmapData b(4, 1, true, 0);
    for (int i = 0; i < 4; ++i) b.setPixel32(i, 0, static_cast<int32_t>(0xFF000000u | uint32_t(i)));
    // The source overlaps the destination, so the copy must read every source pixel before
    // writing: values 0,1,2,3 become 0,0,1,2.
    b.copyPixels(b, Rectangle(0, 0, 3, 1), Point(1, 0));  // overlapping shift right
    EXPECT_EQ(px(b, 1, 0) & 0xFF, 0u);
    EXPECT_EQ(px(b, 2, 0) & 0xFF, 1u);
    EXPECT_EQ(px(b, 3, 0) & 0xFF, 2u);
    BitmapData small(2, 2, true, -1);
    // Source column 1 would land at -1: clipped; column 2 lands at 0.
    small.copyPixels(b, Rectangle(1, 0, 100, 100), Point(-1, 0));
    EXPECT_EQ(px(small, 0, 0) & 0xFF, 1u);
}

TEST(BitmapData, ChannelsThresholdAndRawPixels) {
    BitmapData src(2, 1, true, 0);
    src.setPixel32(0, 0, static_cast<int32_t>(0xFF112233u));
    src.setPixel32(1, 0, static_cast<int32_t>(0x00445566u));
    BitmapData dst(2, 1, true, static_cast<int32_t>(0xFF000000u));
    dst.copyChannel(src, Rectangle(0, 0, 2, 1), Point(0, 0), 8, 8);  // alpha into alpha
    EXPECT_EQ(px(dst, 0, 0), 0xFF000000u);
    EXPECT_EQ(px(dst, 1, 0), 0x00000000u);
    dst.copyChannel(src, Rectangle(0, 0, 2, 1), Point(0, 0), 1, 4);  // red into blue
    // The source's red, 0x11, lands in blue, while the full alpha copied by the step above stays.
    EXPECT_EQ(px(dst, 0, 0), 0xFF000011u);

    BitmapData out(2, 1, true, 0);
    // Pixels whose full colour equals 0xFF112233 get white and the count is returned; with
    // copySource true the others take the source pixel.
    int n = out.threshold(src, Rectangle(0, 0, 2, 1), Point(0, 0),
                          "==", static_cast<int32_t>(0xFF112233u),
                          static_cast<int32_t>(0xFFFFFFFFu), -1, true);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(px(out, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(px(out, 1, 0), 0x00445566u);  // copied source
    // An unknown operation matches no pixel and returns 0.
    EXPECT_EQ(out.threshold(src, Rectangle(0, 0, 2, 1), Point(0, 0), "bogus", 0), 0);

    auto bytes = src.getPixels(Rectangle(0, 0, 2, 1));
    // Each pixel comes out as four bytes in A, R, G, B order.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66}));
    BitmapData back(2, 1, true, 0);
    // Six bytes fill the first pixel; the second has only two bytes and stays 0.
    back.setPixels(Rectangle(0, 0, 2, 1), std::span<const uint8_t>(bytes.data(), 6));  // short data
    EXPECT_EQ(px(back, 0, 0), 0xFF112233u);
    EXPECT_EQ(px(back, 1, 0), 0u);
}

TEST(BitmapData, ColorTransformCloneAndDispose) {
    BitmapData b(1, 1, true, static_cast<int32_t>(0xFF804020u));
    // Red 0x80 * 0.5 + 10 = 0x4A, green 0x40 * 1 = 0x40, blue 0x20 * 2 = 0x40, alpha 0xFF - 128 =
    // 0x7F.
    b.colorTransform(Rectangle(0, 0, 1, 1), ColorTransform(0.5, 1, 2, 1, 10, 0, 0, -128));
    EXPECT_EQ(px(b, 0, 0), 0x7F4A4040u);
    // The clone is independent: writing to it leaves the original as it was.
    auto c = b.clone();
    c->setPixel32(0, 0, 0);
    EXPECT_EQ(px(b, 0, 0), 0x7F4A4040u);
    // After dispose the width is 0 and reads answer 0.
    b.dispose();
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0);
}

TEST(BitmapData, PngRoundTripAndClearErrors) {
    BitmapData b(3, 2, true, 0);
    b.setPixel32(0, 0, static_cast<int32_t>(0xFF102030u));
    b.setPixel32(2, 1, static_cast<int32_t>(0x80FFFFFFu));
    auto back = BitmapData::loadFromBytes(b.encodePng(), "mem");
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(px(*back, x, y), px(b, x, y));

    // Each failure must throw a TextError whose text names the file.
    auto expectError = [](const std::function<void()>& f, const std::string& name) {
        try {
            f();
            ADD_FAILURE() << "no error for " << name;
        } catch (const rt::TextError& e) {
            EXPECT_NE(e.text().find(name), std::string::npos) << e.text();
        }
    };
    expectError([] { BitmapData::load(fixture("missing.png")); }, "missing.png");
    expectError([] { BitmapData::load(fixture("truncated.png")); }, "truncated.png");
    expectError([] { BitmapData::load(fixture("not-a-png.png")); }, "not-a-png.png");
    expectError([] { BitmapData::load(fixture("huge-header.png")); }, "huge-header.png");
    auto ok = BitmapData::load(fixture("two-by-two.png"));
    EXPECT_EQ(px(*ok, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(px(*ok, 1, 1), 0x800000FFu);
}

TEST(BitmapData, DrawRendersADisplayObjectWithMatrixAndColour) {
    auto shape = std::make_shared<Shape>();
    shape->graphics->beginFill(0x00FF00);
    shape->graphics->drawRect(0, 0, 2, 2);
    shape->x = 100;  // the source's own position does not count
    BitmapData b(6, 4, true, 0);
    auto m = std::make_shared<Matrix>();
    // Shifted by (3, 1), the 2x2 square covers x 3 to 4 and y 1 to 2; the columns beside it stay
    // clear.
    m->translate(3, 1);
    b.draw(shape, m);
    EXPECT_EQ(px(b, 3, 1), 0xFF00FF00u);
    EXPECT_EQ(px(b, 4, 2), 0xFF00FF00u);
    EXPECT_EQ(px(b, 2, 1), 0u);
    EXPECT_EQ(px(b, 5, 1), 0u);
    // With no matrix the shape draws at the origin, and the offsets +255 red and -255 green turn
    // its green into red.
    b.draw(shape, nullptr, std::make_shared<ColorTransform>(1, 1, 1, 1, 255, -255, 0, 0));
    EXPECT_EQ(px(b, 0, 0), 0xFFFF0000u);
    // Drawing a surface onto itself reads the old pixels.
    b.draw(std::static_pointer_cast<rt::Object>(b.clone()), m);
    EXPECT_EQ(px(b, 3, 1), 0xFFFF0000u);
}

TEST(BitmapData, DrawHonoursClipAndEraseBlend) {
    BitmapData b(4, 1, true, static_cast<int32_t>(0xFFFFFFFFu));
    auto s = std::make_shared<Shape>();
    s->graphics->beginFill(0);
    s->graphics->drawRect(0, 0, 4, 1);
    // ERASE clears alpha where the shape covers, and the clip keeps it to columns 1 and 2.
    b.draw(s, nullptr, nullptr, BlendMode::ERASE, std::make_shared<Rectangle>(1, 0, 2, 1));
    EXPECT_EQ(px(b, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(px(b, 1, 0) >> 24, 0u);
    EXPECT_EQ(px(b, 2, 0) >> 24, 0u);
    EXPECT_EQ(px(b, 3, 0), 0xFFFFFFFFu);
}

}  // namespace
