// A kit window of 1280 x 720 with full screen asked: the stage is filled with one colour and a
// marker square is drawn in each of its corners. Prints "stage W H" once it is built, then runs
// until it is stopped.
#include <cstdio>
#include <memory>

#include "kit/app/Lib.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"

int main() {
    using namespace kit;
    Lib::create(
        [] {
            auto stage = Lib::stage();
            const int w = stage->stageWidth(), h = stage->stageHeight();
            constexpr int kScene = 0x2080C0, kMarker = 0xE04020, kSide = 48;
            auto picture = std::make_shared<Shape>();
            Graphics& g = *picture->graphics;
            g.beginFill(kScene);
            g.drawRect(0, 0, w, h);
            g.endFill();
            g.beginFill(kMarker);
            for (int x : {0, w - kSide})
                for (int y : {0, h - kSide}) g.drawRect(x, y, kSide, kSide);
            g.endFill();
            Lib::current()->addChild(picture);
            std::printf("stage %d %d\n", w, h);
            std::fflush(stdout);
        },
        1280, 720, 60, 0, Lib::FULLSCREEN | Lib::HARDWARE | Lib::VSYNC, "probe", {}, {});
    return 0;
}
