#include "engine/ScreenScale.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "rt/Runtime.h"
#include "scripts/MyAssets.h"

namespace com::vennic {

namespace {

using Config = scripts::MyAssets;

void say(const std::string& message) { rt::trace("Universal", 0, message); }
std::string num(double v) { return rt::floatText(v); }
int32_t trunc(double v) { return rt::truncToInt(v); }

// The asset scales above 1x, largest first, with their position in the enabled list.
struct AssetScale {
    double k;
    size_t position;
    const char* folder;
};
constexpr AssetScale kAssetScales[] = {
    {4, 4, "4x"}, {3, 3, "3x"}, {2, 2, "2x"}, {1.5, 1, "1.5x"}};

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
    bool windowed = false;
    double w = stageWidth, h = stageHeight;
    if (full) {
        w = trunc(screenResolutionX);
        h = trunc(screenResolutionY);
    } else if (Config::stageWidth != stageWidth) {
        full = true;  // the window is not at the configured size: fit the game into it
    } else {
        windowed = true;
    }

    say("Stage Width: " + std::to_string(Config::stageWidth));
    say("Stage Height: " + std::to_string(Config::stageHeight));
    say("Screen Width: " + num(w));
    say("Screen Height: " + num(h));
    say("Screen DPI: " + num(screenDPI));

    double theoretical = 0.0;
    if (!windowed) {
        double longSide = std::max(w, h), shortSide = std::min(w, h);
        setDeviceFlags(trunc(shortSide), trunc(longSide));
        double bw, bh;
        if (Config::stageWidth == -1 || Config::stageHeight == -1) {
            bw = 480;
            bh = 320;
        } else if (Config::landscape) {
            bw = Config::stageWidth;
            bh = Config::stageHeight;
        } else {
            bw = Config::stageHeight;
            bh = Config::stageWidth;
        }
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
            bool enabled = s.position < scales.size() && scales[s.position];
            if (fits(s.k) && enabled) {
                Engine::SCALE = s.k;
                Engine::IMG_BASE = s.folder;
                break;
            }
        }
        say("Theoretical Scale: " + num(theoretical));
    }
    if (!full) {
        Engine::SCALE = Config::gameScale;
        Engine::IMG_BASE = Config::gameImageBase;
    }
    say("Max Scale: " + num(Config::maxScale));
    say("Engine Scale: " + Engine::IMG_BASE);

    int32_t savedW = Config::stageWidth, savedH = Config::stageHeight;
    Config::stageWidth = trunc(Config::stageWidth * Config::gameScale * Engine::SCALE);
    Config::stageHeight = trunc(Config::stageHeight * Config::gameScale * Engine::SCALE);

    if (!windowed) {
        int32_t mode = Config::scaleMode;
        bool centred = false;
        auto divideByGameScale = [] {
            Config::stageWidth = trunc(Config::stageWidth / Config::gameScale);
            Config::stageHeight = trunc(Config::stageHeight / Config::gameScale);
        };
        if (mode != 1 && mode != 2) {
            double rx = trunc(screenResolutionX), ry = trunc(screenResolutionY);
            if (rx < ry && Config::landscape) std::swap(rx, ry);
            say(num(rx));
            say(num(ry));
            say(screenResolutionX > screenResolutionY ? "true" : "false");
        }
        switch (mode) {
            case 2:  // stretch to fit
                scaleX = scaleX * w / Config::stageWidth;
                scaleY = scaleY * h / Config::stageHeight;
                say("Algorithm: Stretch to Fit");
                break;
            case 1:  // full screen
                if (theoretical > Config::maxScale) {
                    scaleX = scaleY = theoretical;
                    w = trunc(w / theoretical);
                    h = trunc(h / theoretical);
                }
                Config::stageWidth = trunc(w);
                Config::stageHeight = trunc(h);
                savedW = trunc(w / Engine::SCALE);
                savedH = trunc(h / Engine::SCALE);
                say("Algorithm: Full Screen");
                break;
            case 3: {  // scale to fit, letterbox
                double s = std::min(w * Config::gameScale / Config::stageWidth,
                                    h * Config::gameScale / Config::stageHeight);
                scaleX = s;
                scaleY = scaleX;
                divideByGameScale();
                centred = true;
                say("Algorithm: Scale to Fit (Letterbox)");
                break;
            }
            case 4: {  // scale to fit, fill
                double s = std::max(w / Config::stageWidth, h / Config::stageHeight);
                scaleX = scaleX * s;
                scaleY = scaleX;
                divideByGameScale();
                centred = true;
                say("Algorithm: Scale to Fit (Fill)");
                break;
            }
            case 5: {  // scale to fit the full screen
                double s = std::min(w / Config::stageWidth, h / Config::stageHeight);
                scaleX = scaleX * s;
                scaleY = scaleX;
                savedW = trunc(w / (scaleY * Engine::SCALE));
                savedH = trunc(h / (scaleX * Engine::SCALE));
                Config::stageWidth = trunc(w / scaleX);
                Config::stageHeight = trunc(h / scaleY);
                say("Algorithm: Scale to Fit (Full Screen)");
                break;
            }
            default: {  // no scaling: a whole factor of at least 1
                double s = std::max(1, trunc(std::min(w * Config::gameScale / Config::stageWidth,
                                                      h * Config::gameScale / Config::stageHeight)));
                scaleX = s;
                scaleY = scaleX;
                divideByGameScale();
                centred = true;
                say("Algorithm: No Scaling (Integer Scaling)");
                break;
            }
        }
        if (centred) {
            x = x + (w - scaleX * Config::stageWidth) * 0.5;
            y = y + (h - scaleY * Config::stageHeight) * 0.5;
        }
    }

    clipWidth = Config::stageWidth;
    clipHeight = Config::stageHeight;
    Config::stageWidth = savedW;
    Config::stageHeight = savedH;
    say("Scale X: " + num(scaleX));
    say("Scale Y: " + num(scaleY));
}

}  // namespace com::vennic
