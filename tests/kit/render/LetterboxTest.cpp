// The picture's place in a window of another size: as large as fits, aspect kept, centred.
#include <gtest/gtest.h>

#include "kit/render/Letterbox.h"

using kit::Letterbox;

TEST(Letterbox, FitsThePictureCentredWithItsAspectKept) {
    struct Case {
        int pw, ph, ww, wh;
        int x, y, w, h;
        bool identity;
    } cases[] = {
        {1920, 1080, 1920, 1080, 0, 0, 1920, 1080, true},   // same size: one to one
        {1920, 1080, 1280, 720, 0, 0, 1280, 720, false},    // same aspect, smaller
        {1920, 1080, 800, 720, 0, 135, 800, 450, false},    // narrower: bars above and below
        {1280, 720, 1920, 1200, 0, 60, 1920, 1080, false},  // larger and taller: bars
        {1280, 720, 1000, 1000, 0, 218, 1000, 563, false},  // 562.5 rounds up; bars of 218 and 219
        {0, 0, 640, 480, 0, 0, 640, 480, true},             // no picture size yet: whole window
    };
    for (const Case& c : cases) {
        Letterbox b = Letterbox::fit(c.pw, c.ph, c.ww, c.wh);
        SCOPED_TRACE(::testing::Message() << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.width, c.w);
        EXPECT_EQ(b.height, c.h);
        EXPECT_EQ(b.identity(), c.identity);
    }
}

TEST(Letterbox, MapsWindowPositionsBackToThePicture) {
    Letterbox b = Letterbox::fit(1920, 1080, 800, 720);
    EXPECT_DOUBLE_EQ(b.toPictureX(0), 0);
    EXPECT_DOUBLE_EQ(b.toPictureY(135), 0);
    EXPECT_DOUBLE_EQ(b.toPictureX(800), 1920);
    EXPECT_DOUBLE_EQ(b.toPictureY(585), 1080);
    EXPECT_DOUBLE_EQ(b.toPictureX(400), 960);
}
