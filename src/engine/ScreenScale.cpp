/*
 * Decides which asset scale images are loaded at and how the root sprite is scaled, offset and
 * clipped. decide first picks the size the game is shown at. It then picks the largest asset scale
 * that fits and is enabled, and applies the configured scale mode. During the call it rewrites the
 * shared configuration's stage size to pixels and puts back a logical size at the end. The clip
 * size keeps the pixel size.
 */
#include "engine/ScreenScale.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameConfig.h"
#include "rt/Runtime.h"

namespace com::vennic {

namespace {

GameConfig& config() {
    return GameConfig::current();
}

void say(const std::string& message) {
    rt::trace("Universal", 0, message);
}
std::string num(double v) {
    return rt::floatText(v);
}
int32_t trunc(double v) {
    return rt::truncToInt(v);
}

// The asset scales above 1x, largest first, with their position in the enabled list.
struct AssetScale {
    double k;
    size_t position;
    const char* folder;
};
// Both loops in decide stop at the first match, so this largest-first order makes the biggest
// fitting scale win; position indexes ScreenScale::scales, where index 0 is 1x.
constexpr AssetScale kAssetScales[] = {{4, 4, "4x"}, {3, 3, "3x"}, {2, 2, "2x"}, {1.5, 1, "1.5x"}};

// Each flag is set when the truncated short and long sides equal one of its listed pairs; flags
// are only ever set, never cleared, so a later call cannot turn one off.
void setDeviceFlags(int32_t shortSide, int32_t longSide) {
    auto is = [&](int32_t s, int32_t l) { return shortSide == s && longSide == l; };
    if (is(320, 480) || is(640, 960)) Engine::isStandardIOS = true;
    if (is(640, 1136)) Engine::isExtendedIOS = true;
    if (is(750, 1334)) Engine::isIPhone6 = true;
    if (is(1242, 2208) || is(1125, 2001)) Engine::isIPhone6Plus = true;
    if (is(768, 1024) || is(1536, 2048)) Engine::isTabletIOS = true;
}

}  // namespace

void ScreenScale::decide() {
    // When the window just went full screen, the display's resolution is measured; when the stage
    // is off its configured width, the stage's own size is kept but decided as full screen;
    // otherwise the game is windowed, and no asset search or scale mode runs.
    bool windowed = false;
    double w = stageWidth, h = stageHeight;
    if (full) {
        w = trunc(screenResolutionX);
        h = trunc(screenResolutionY);
    } else if (config().stageWidth != stageWidth) {
        full = true;  // the window is not at the configured size: fit the game into it
    } else {
        windowed = true;
    }

    say("Stage Width: " + std::to_string(config().stageWidth));
    say("Stage Height: " + std::to_string(config().stageHeight));
    say("Screen Width: " + num(w));
    say("Screen Height: " + num(h));
    say("Screen DPI: " + num(screenDPI));

    double theoretical = 0.0;
    if (!windowed) {
        double longSide = std::max(w, h), shortSide = std::min(w, h);
        setDeviceFlags(trunc(shortSide), trunc(longSide));
        double bw, bh;
        // The base puts the long side first: a portrait 320x480 configuration gives bw 480 and bh
        // 320, and an unset size (-1) falls back to 480x320.
        if (config().stageWidth == -1 || config().stageHeight == -1) {
            bw = 480;
            bh = 320;
        } else if (config().landscape) {
            bw = config().stageWidth;
            bh = config().stageHeight;
        } else {
            bw = config().stageHeight;
            bh = config().stageWidth;
        }
        // Example: a 1920x1080 screen on a 480x320 base fails 4x (1280 > 1080) and fits 3x (1440
        // and 960), so theoretical is 3.
        auto fits = [&](double k) { return longSide >= k * bw && shortSide >= k * bh; };
        theoretical = 1;
        for (const auto& s : kAssetScales) {
            if (fits(s.k)) {
                theoretical = s.k;
                break;
            }
        }
        Engine::SCALE = 1.0;
        Engine::IMG_BASE = "1x";
        for (const auto& s : kAssetScales) {
            // A scale past the end of the list counts as disabled, so SCALE may stay below
            // theoretical.
            bool enabled = s.position < scales.size() && scales[s.position];
            if (fits(s.k) && enabled) {
                Engine::SCALE = s.k;
                Engine::IMG_BASE = s.folder;
                break;
            }
        }
        say("Theoretical Scale: " + num(theoretical));
    }
    // Only the windowed case reaches here, so its scale and folder come from the configuration.
    if (!full) {
        Engine::SCALE = config().gameScale;
        Engine::IMG_BASE = config().gameImageBase;
    }
    say("Max Scale: " + num(config().maxScale));
    say("Engine Scale: " + Engine::IMG_BASE);

    // The pixel-sized stage drives the mode arithmetic; savedW and savedH hold the logical size
    // restored at the end, which modes 1 and 5 replace with what the screen holds.
    int32_t savedW = config().stageWidth, savedH = config().stageHeight;
    config().stageWidth = trunc(config().stageWidth * config().gameScale * Engine::SCALE);
    config().stageHeight = trunc(config().stageHeight * config().gameScale * Engine::SCALE);

    if (!windowed) {
        int32_t mode = config().scaleMode;
        bool centred = false;
        auto divideByGameScale = [] {
            config().stageWidth = trunc(config().stageWidth / config().gameScale);
            config().stageHeight = trunc(config().stageHeight / config().gameScale);
        };
        if (mode != 1 && mode != 2) {
            double rx = trunc(screenResolutionX), ry = trunc(screenResolutionY);
            if (rx < ry && config().landscape) std::swap(rx, ry);
            say(num(rx));
            say(num(ry));
            say(screenResolutionX > screenResolutionY ? "true" : "false");
        }
        // Mode 0 and any value outside 1 to 5 take the integer-scaling default.
        switch (mode) {
            case 2:  // stretch to fit
                scaleX = scaleX * w / config().stageWidth;
                scaleY = scaleY * h / config().stageHeight;
                say("Algorithm: Stretch to Fit");
                break;
            case 1:  // full screen
                // Above the configured maximum the sprite is magnified and the visible area
                // shrinks: 1920 wide at 3 shows 640 stage pixels.
                if (theoretical > config().maxScale) {
                    scaleX = scaleY = theoretical;
                    w = trunc(w / theoretical);
                    h = trunc(h / theoretical);
                }
                config().stageWidth = trunc(w);
                config().stageHeight = trunc(h);
                savedW = trunc(w / Engine::SCALE);
                savedH = trunc(h / Engine::SCALE);
                say("Algorithm: Full Screen");
                break;
            case 3: {  // scale to fit, letterbox
                // Letterbox sets rather than multiplies the sprite scale, taking the smaller ratio
                // so the whole stage fits; the stage is then divided by gameScale before clipping
                // and centring.
                double s = std::min(w * config().gameScale / config().stageWidth,
                                    h * config().gameScale / config().stageHeight);
                scaleX = s;
                scaleY = scaleX;
                divideByGameScale();
                centred = true;
                say("Algorithm: Scale to Fit (Letterbox)");
                break;
            }
            case 4: {  // scale to fit, fill
                // Fill takes the larger ratio so the stage covers the screen; the overflow becomes
                // a negative centring offset and is cut by the clip.
                double s = std::max(w / config().stageWidth, h / config().stageHeight);
                scaleX = scaleX * s;
                scaleY = scaleX;
                divideByGameScale();
                centred = true;
                say("Algorithm: Scale to Fit (Fill)");
                break;
            }
            case 5: {  // scale to fit the full screen
                double s = std::min(w / config().stageWidth, h / config().stageHeight);
                scaleX = scaleX * s;
                scaleY = scaleX;
                savedW = trunc(w / (scaleY * Engine::SCALE));
                savedH = trunc(h / (scaleX * Engine::SCALE));
                config().stageWidth = trunc(w / scaleX);
                config().stageHeight = trunc(h / scaleY);
                say("Algorithm: Scale to Fit (Full Screen)");
                break;
            }
            default: {  // no scaling: a whole factor of at least 1
                // Only whole factors: a ratio of 2.7 gives 2, and a screen smaller than the stage
                // still gives 1.
                double s =
                    std::max(1, trunc(std::min(w * config().gameScale / config().stageWidth,
                                               h * config().gameScale / config().stageHeight)));
                scaleX = s;
                scaleY = scaleX;
                divideByGameScale();
                centred = true;
                say("Algorithm: No Scaling (Integer Scaling)");
                break;
            }
        }
        if (centred) {
            // Leftover space is split evenly: a 1000-wide screen around an 800-wide scaled stage
            // adds 100 to x.
            x = x + (w - scaleX * config().stageWidth) * 0.5;
            y = y + (h - scaleY * config().stageHeight) * 0.5;
        }
    }

    clipWidth = config().stageWidth;
    clipHeight = config().stageHeight;
    config().stageWidth = savedW;
    config().stageHeight = savedH;
    say("Scale X: " + num(scaleX));
    say("Scale Y: " + num(scaleY));
}

}  // namespace com::vennic
