// The scripting functions of images on screen, image data and colour-filter descriptors on the
// headless engine with the game's data.

#include <gtest/gtest.h>

#include "engine/api/ApiHarness.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/fonts/BitmapFont.h"
#include "kit/assets/ByteArray.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/BitmapFilter.h"
#include "kit/net/HttpClient.h"
#include "kit/net/LocalServer.h"
#include "kit/thread/MainThread.h"
#include "models/Actor.h"
#include "models/Font.h"

namespace {

using namespace apitest;
using com::vennic::graphics::BitmapWrapper;
using com::vennic::models::Actor;
using kit::BitmapData;

// Makes a 4 by 4 bitmap inside a BitmapWrapper. The tests use it where only an image's placement,
// parent or stacking order is checked, never its pixels.
std::shared_ptr<BitmapWrapper> wrapper() {
    return std::make_shared<BitmapWrapper>(
        std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(4, 4)));
}

// The cast keeps the bit pattern, so an ARGB literal with the top bit set, such as the default
// opaque black 0xFF000000, fits the signed colour argument.
std::shared_ptr<BitmapData> image(int w, int h, uint32_t argb = 0xFF000000u) {
    return std::make_shared<BitmapData>(w, h, true, static_cast<int32_t>(argb));
}

// Reads the pixel back as unsigned so it compares directly with 0xFF... literals instead of a
// negative int.
uint32_t px(const BitmapData& img, int x, int y) {
    return static_cast<uint32_t>(img.getPixel32(x, y));
}

// Runs the body at each asset scale and puts the scale back.
template <class F>
void atScale(double scale, F body) {
    // An ASSERT that fails inside body only returns from the lambda, so the saved scale is still
    // put back and later tests see the old value.
    const double saved = Engine::SCALE;
    Engine::SCALE = scale;
    body();
    Engine::SCALE = saved;
}

// Captures everything f prints to standard output and returns it, so a test can check the message
// the engine prints when it refuses input.
std::string traced(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

class ImageFunctions : public ApiHarness {};

// ---- images on screen ----

TEST_F(ImageFunctions, AttachingToAnActorOffsetsByHalfItsSizeScaledOnce) {
    // The expected offsets are (position - half the actor's size) * scale. For x: (10 - 32 / 2) *
    // 1 = -6, and for y: (10 - 16 / 2) * 1 = 2. At scale 2 these become -12 and 4, so the half
    // size is applied only once, not scaled twice.
    struct Case {
        double scale;
        double imgX, imgY;
    } cases[] = {{1, -6, 2}, {2, -12, 4}};
    for (const auto& c : cases) {
        atScale(c.scale, [&] {
            auto actor = std::make_shared<Actor>();
            actor->cacheWidth = 32;
            actor->cacheHeight = 16;
            auto front = wrapper(), behind = wrapper();
            Script::attachImageToActor(front, actor, 10, 10);
            EXPECT_EQ(front->imgX, c.imgX) << "scale " << c.scale;
            EXPECT_EQ(front->imgY, c.imgY) << "scale " << c.scale;
            // Without an order argument, the image goes on top of the actor's children.
            EXPECT_EQ(Script::getOrderForImage(front), actor->numChildren() - 1);
            // Called through its script name with a fifth argument of 2, the image lands at order
            // 0, under the first image.
            byName("attachImageToActor", {rt::Value(behind), rt::Value(actor), rt::Value(10),
                                          rt::Value(10), rt::Value(2)});
            EXPECT_EQ(Script::getOrderForImage(behind), 0);
            ASSERT_EQ(actor->attachedImages.size(), 2u);
            // Removing an image detaches it, so its order reads -1, and drops it from
            // attachedImages, leaving only the other image.
            Script::removeImage(front);
            EXPECT_EQ(Script::getOrderForImage(front), -1);
            ASSERT_EQ(actor->attachedImages.size(), 1u);
            EXPECT_EQ(actor->attachedImages[0], behind);
        });
    }
    // A null actor or a null image must return without crashing; nothing else is checked.
    Script::attachImageToActor(wrapper(), nullptr, 0, 0);  // nothing to attach to
    Script::attachImageToActor(nullptr, std::make_shared<Actor>(), 0, 0);
}

TEST_F(ImageFunctions, HudAndLayerImagesArePlacedInDevicePixels) {
    atScale(2, [&] {
        auto img = wrapper();
        // At scale 2, logical (10, 20) becomes device (20, 40), and the image's parent is the
        // engine's HUD layer.
        Script::attachImageToHUD(img, 10, 20);
        EXPECT_EQ(img->parent(), engine->hudLayer.get());
        EXPECT_EQ(img->imgX, 20);
        EXPECT_EQ(img->imgY, 40);
        // The x value is multiplied by the scale without rounding: 1.25 * 2 = 2.5.
        Script::setXForImage(img, 1.25);
        EXPECT_EQ(img->imgX, 2.5) << "not cut";
    });
    // Reference type 0 looks a layer up by its ID, given as text.
    auto layerID = std::to_string(Script::getTopLayer());
    auto layer = Script::getLayer(0, layerID);
    ASSERT_TRUE(layer);
    auto back = wrapper(), front = wrapper();
    Script::attachImageToLayer(front, 0, layerID, 3, 4);
    // An order argument of 2 again puts the image at order 0, under the one attached before it.
    Script::attachImageToLayer(back, 0, layerID, 3, 4, 2);
    EXPECT_EQ(Script::getOrderForImage(back), 0);
    EXPECT_EQ(Script::getOrderForImage(front), layer->numChildren() - 1);
    auto orphan = wrapper();
    // No layer has the ID 999, so the image stays unattached and its order reads -1.
    Script::attachImageToLayer(orphan, 0, "999", 0, 0);
    EXPECT_EQ(Script::getOrderForImage(orphan), -1);
}

TEST_F(ImageFunctions, StackingStaysWithinTheParentsChildren) {
    auto a = wrapper(), b = wrapper(), c = wrapper();
    auto parent = std::make_shared<kit::Sprite>();
    // The three images start at orders 0, 1 and 2 in the order they were added.
    for (const auto& w : {a, b, c}) parent->addChild(w);
    // Moving back the child that is already at the bottom leaves it at 0.
    Script::bringImageBack(a);
    EXPECT_EQ(Script::getOrderForImage(a), 0);
    // An order past the last child (there are three) leaves the image where it is; it is not
    // clamped to 2.
    Script::setOrderForImage(a, 5);
    EXPECT_EQ(Script::getOrderForImage(a), 0);
    Script::bringImageForward(a);
    EXPECT_EQ(Script::getOrderForImage(a), 1);
    // The script name is spelled with a lower-case "to", as the function is.
    byName("bringImagetoFront", {rt::Value(a)});
    EXPECT_EQ(Script::getOrderForImage(a), 2);
    // The child already on top stays at 2.
    Script::bringImageForward(a);
    EXPECT_EQ(Script::getOrderForImage(a), 2);
    // The order is b, c, a before this call, and c, b, a after it.
    Script::bringImageToBack(c);
    EXPECT_EQ(Script::getOrderForImage(c), 0);
    // One step back from the top moves a from 2 to 1, giving c, a, b.
    Script::bringImageBack(a);
    EXPECT_EQ(Script::getOrderForImage(a), 1);
    auto single = wrapper();
    std::make_shared<kit::Sprite>()->addChild(single);
    // Bringing a parent's only child to the front must not fail. A null image reads as order -1.
    Script::bringImagetoFront(single);
    EXPECT_EQ(Script::getOrderForImage(nullptr), -1);
}

TEST_F(ImageFunctions, TweensReachTheirTargetsAfterTheirDuration) {
    atScale(2, [&] {
        auto img = wrapper();
        img->set_imgX(100);
        // At scale 2 the move of (10, 5) logical pixels becomes (20, 10) device pixels from the
        // start x of 100, so x is 110 half way through and 120 at the end.
        Script::moveImageBy(img, 10, 5);
        Script::growImageTo(img);
        img->scaleX = img->scaleY = 3;
        // This second grow leaves x out and takes y to 2 over half a second, so y has reached 2
        // when 500 ms have passed.
        Script::growImageTo(img, std::nullopt, 2.0, 0.5);
        Script::spinImageTo(img, 90);
        Script::fadeImageTo(img, 0.25, 2.0);
        // The test clock moves forward, and Tweener::update applies every running tween at the new
        // time.
        clock += 500;
        kit::Tweener::update();
        EXPECT_NEAR(img->imgX, 110, 1e-9) << "half way";
        EXPECT_EQ(img->scaleY, 2);
        EXPECT_EQ(img->scaleX, 1);
        clock += 600;
        kit::Tweener::update();
        EXPECT_EQ(img->imgX, 120);
        EXPECT_EQ(img->imgY, 10);
        // The tween's writes by name went through the setters, which place the bitmap.
        EXPECT_EQ(img->x, img->offsetX + 120);
        EXPECT_EQ(img->y, img->offsetY + 10);
        EXPECT_EQ(img->rotation, 90);
        // spinImageBy starts from the rotation at the call.
        Script::spinImageBy(img, 90);
        // Both calls see a rotation of 90, so both aim at 180 rather than one reaching 270.
        Script::spinImageBy(img, 90);
        clock += 1000;
        kit::Tweener::update();
        EXPECT_EQ(img->rotation, 180);
        // By now 3100 ms have passed in all, more than the two seconds of the fade to 0.25.
        clock += 1000;
        kit::Tweener::update();
        EXPECT_EQ(img->alpha, 0.25);
    });
    // Each function is called by its script name with a null image and two numbers.
    for (const char* f : {"fadeImageTo", "growImageTo", "spinImageTo", "spinImageBy", "moveImageTo",
                          "moveImageBy", "setOriginForImage", "setXForImage"})
        byName(f, {rt::Value(), rt::Value(1), rt::Value(1)});  // a null image does nothing
}

TEST_F(ImageFunctions, ImageFiltersAreOnlyCleared) {
    auto img = wrapper();
    auto matrix = std::make_shared<kit::ColorMatrixFilter>();
    img->filters.push_back(matrix);
    // Setting a filter descriptor leaves the image's filter list as it was: the matrix added by
    // hand is still the only entry.
    Script::setFilterForImage(img, rt::Value(Script::createNegativeFilter()));
    ASSERT_EQ(img->filters.size(), 1u);
    EXPECT_EQ(img->filters[0], matrix);
    // Only clearing empties the list.
    Script::clearFiltersForImage(img);
    EXPECT_TRUE(img->filters.empty());
}

// ---- image data ----

TEST_F(ImageFunctions, Base64PadsToFourAndDecodesBack) {
    // Standard Base64: 1 byte gives 2 characters plus "==", 2 bytes give 3 plus "=", and 3 bytes
    // give 4 with no padding. Empty input gives empty text. The last case needs both '+' and '/'
    // from the alphabet.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {{{0x4D}, "TQ=="},
                 {{0x4D, 0x61}, "TWE="},
                 {{0x4D, 0x61, 0x6E}, "TWFu"},
                 {{}, ""},
                 {{0xFB, 0xFF, 0xBF, 0x00}, "+/+/AA=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Script::toBase64(std::make_shared<kit::ByteArray>(c.bytes)), c.text);
        auto back = Script::fromBase64(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->bytes(), c.bytes) << c.text;
    }
    // Each bad text is refused with null and a printed "Not Base64 text". The cases are: a length
    // that is not a multiple of four ("T", "TWFuT"), a character outside the alphabet, data after
    // the padding, and a multi-byte UTF-8 character.
    for (const char* bad : {"T", "TQ*=", "TQ==TQ", "T\xC3\xA9Q", "TWFuT"}) {
        std::string out = traced([&] { EXPECT_EQ(Script::fromBase64(bad), nullptr) << bad; });
        EXPECT_NE(out.find("Not Base64 text"), std::string::npos) << bad;
    }
}

TEST_F(ImageFunctions, ImageTextRoundTripsAndRefusesBadText) {
    auto red = image(1, 1, 0xFFFF0000u);
    // The text holds the width, then the height, then the pixel payload, separated by semicolons.
    EXPECT_EQ(Script::imageToText(red), "1;1;//8AAA==");
    auto back = Script::imageFromText("1;1;//8AAA==");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1);
    EXPECT_EQ(px(*back, 0, 0), 0xFFFF0000u);

    auto mixed = image(7, 5, 0x00000000u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            mixed->setPixel32(x, y, static_cast<int32_t>(0x01020304u * (x + 7 * y + 1)));
    // The round trip also goes through the script name, so the result must come back as a
    // BitmapData value.
    auto again = byName("imageFromText", {rt::Value(Script::imageToText(mixed))}).as<BitmapData>();
    ASSERT_TRUE(again);
    ASSERT_EQ(again->width(), 7);
    ASSERT_EQ(again->height(), 5);
    EXPECT_EQ(again->getPixels(*again->rect()), mixed->getPixels(*mixed->rect()));

    // Each text is refused with null and "Not an image text". The cases are: empty text, a missing
    // payload, a width that is not a number, a negative height, a size the payload does not match
    // ("2;1" with the one-pixel payload that "1;1" accepts), a bad Base64 character, a payload too
    // short for 99999 pixels, a very large size with no payload, and a space inside a number.
    for (const char* bad : {"", "1;1", "x;1;//8AAA==", "1;-1;", "2;1;//8AAA==", "1;1;//8A*A==",
                            "99999;1;AAAA", "16384;16384;", "1 ;1;//8AAA=="}) {
        std::string out = traced([&] { EXPECT_EQ(Script::imageFromText(bad), nullptr) << bad; });
        EXPECT_NE(out.find("Not an image text"), std::string::npos) << bad;
    }
}

TEST_F(ImageFunctions, SubImagesCopyTheRectangleOrGiveOnePixel) {
    auto src = image(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) src->setPixel(x, y, x * 16 + y);
    // The 4 by 4 part starts at (2, 2): part (0, 0) is source (2, 2) = 34, and part (3, 1) is
    // source (5, 3) = 83.
    auto part = Script::getSubImage(src, 2, 2, 4, 4);
    ASSERT_EQ(part->width(), 4);
    ASSERT_EQ(part->height(), 4);
    EXPECT_EQ(part->getPixel(0, 0), 2 * 16 + 2);
    EXPECT_EQ(part->getPixel(3, 1), 5 * 16 + 3);
    struct Bad {
        int x, y, w, h;
    } bad[] = {{0, 0, 0, 5}, {-1, 0, 2, 2}, {0, 0, 2, -2}, {10, 0, 1, 1}, {0, 10, 1, 1}};
    for (const auto& b : bad) {
        auto one = Script::getSubImage(src, b.x, b.y, b.w, b.h);
        EXPECT_EQ(one->width(), 1);
        EXPECT_EQ(one->height(), 1);
    }
    // A null source also gives a 1 by 1 image.
    EXPECT_EQ(Script::getSubImage(nullptr, 0, 0, 2, 2)->width(), 1);
    atScale(2, [&] {
        // At scale 2 the logical rectangle (1, 1, 2, 2) is device (2, 2, 4, 4), so the part is 4
        // wide and starts at source pixel (2, 2).
        auto scaled = Script::getSubImage(src, 1, 1, 2, 2);
        ASSERT_EQ(scaled->width(), 4);
        EXPECT_EQ(scaled->getPixel(0, 0), 2 * 16 + 2);
    });
}

TEST_F(ImageFunctions, PixelEditsAddressEveryDevicePixelOfALogicalPixel) {
    // The device pixels trunc(x * scale) to trunc((x + 1) * scale) - 1 each way, for x = y = 1.
    struct Case {
        double scale;
        int from, to;
    } cases[] = {{1, 1, 1}, {1.5, 1, 2}, {2, 2, 3}, {3, 3, 5}, {4, 4, 7}};
    for (const auto& c : cases) {
        atScale(c.scale, [&] {
            auto img = image(12, 12);
            Script::imageSetPixel(img, 1, 1, 0xFF0000);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    bool inside = x >= c.from && x <= c.to && y >= c.from && y <= c.to;
                    // getPixel leaves out alpha, so the opaque black fill reads 0 and the set
                    // colour reads 0xFF0000.
                    EXPECT_EQ(img->getPixel(x, y), inside ? 0xFF0000 : 0)
                        << c.scale << ": " << x << ", " << y;
                }
            // Reading the logical pixel (1, 1) gives back the colour that was set.
            EXPECT_EQ(Script::imageGetPixel(img, 1, 1), 0xFF0000);
        });
    }
    // With a null image, setting does nothing and reading gives 0.
    Script::imageSetPixel(nullptr, 0, 0, 1);
    EXPECT_EQ(Script::imageGetPixel(nullptr, 0, 0), 0);
}

TEST_F(ImageFunctions, FillsSwapsAndFlipsWorkOnOpaqueColours) {
    auto img = image(2, 1, 0x00000000u);
    // The fill's alpha of 0x12 is replaced by 0xFF, so the pixel comes out opaque. imageGetPixel
    // then drops the alpha again and returns 0x00FF00.
    Script::fillImage(img, static_cast<int32_t>(0x1200FF00u));
    EXPECT_EQ(px(*img, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(Script::imageGetPixel(img, 0, 0), 0x00FF00);

    auto pair = image(2, 1);
    pair->setPixel32(0, 0, static_cast<int32_t>(0xFFFF0000u));
    pair->setPixel32(1, 0, static_cast<int32_t>(0xFF0000FFu));
    Script::flipImageHorizontal(pair);
    EXPECT_EQ(px(*pair, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(px(*pair, 1, 0), 0xFFFF0000u);
    // After the flip, red is at x = 1 and becomes green; the blue pixel is left alone.
    Script::imageSwapColor(pair, 0xFF0000, 0x00FF00);
    EXPECT_EQ(px(*pair, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(px(*pair, 0, 0), 0xFF0000FFu);

    auto column = image(1, 2);
    column->setPixel32(0, 0, static_cast<int32_t>(0xFFFF0000u));
    // The bottom pixel is half-transparent blue, and the vertical flip carries its alpha of 0x80
    // over unchanged.
    column->setPixel32(0, 1, static_cast<int32_t>(0x800000FFu));
    Script::flipImageVertical(column);
    EXPECT_EQ(px(*column, 0, 0), 0x800000FFu);
    EXPECT_EQ(px(*column, 0, 1), 0xFFFF0000u);

    // Clearing the rectangle x = 1, y = 0, 1 by 1 makes that pixel fully transparent 0 and keeps
    // its neighbour.
    Script::clearImagePartially(pair, 1, 0, 1, 1);
    EXPECT_EQ(px(*pair, 1, 0), 0u);
    EXPECT_EQ(px(*pair, 0, 0), 0xFF0000FFu);
    Script::clearImage(pair);
    EXPECT_EQ(px(*pair, 0, 0), 0u);

    auto kept = image(2, 2, 0xFF123456u);
    // Filtering with a negative-filter descriptor leaves the pixels exactly as they were.
    Script::filterImage(kept, rt::Value(Script::createNegativeFilter()));
    EXPECT_EQ(px(*kept, 1, 1), 0xFF123456u);
}

TEST_F(ImageFunctions, DrawingAnImageOnAnotherPlacesItTheSameWayInEveryMode) {
    for (const char* mode : {"NORMAL", "MULTIPLY"}) {
        auto dest = image(6, 6, 0xFFFFFFFFu);
        // The 2 by 2 source at (3, 1) covers (3..4, 1..2), while (2, 1) and (5, 3) stay white. On
        // white, MULTIPLY gives back the source colour, so the expected values are the same in
        // both modes.
        Script::drawImageOnImage(image(2, 2, 0xFF00FF00u), dest, 3, 1, mode);
        EXPECT_EQ(px(*dest, 3, 1), 0xFF00FF00u) << mode;
        EXPECT_EQ(px(*dest, 4, 2), 0xFF00FF00u) << mode;
        EXPECT_EQ(px(*dest, 2, 1), 0xFFFFFFFFu) << mode;
        EXPECT_EQ(px(*dest, 5, 3), 0xFFFFFFFFu) << mode;
    }
}

TEST_F(ImageFunctions, MasksClearOrRetainWhereTheMaskIsOpaque) {
    auto dest = image(4, 4, 0xFFFF0000u);
    // Only the alpha byte is checked: under the opaque 2 by 2 mask at (1, 1), pixels (1..2, 1..2)
    // become fully transparent, and the corners outside keep opaque red.
    Script::clearImageUsingMask(dest, image(2, 2, 0xFFFFFFFFu), 1, 1);
    EXPECT_EQ(px(*dest, 1, 1) >> 24, 0u);
    EXPECT_EQ(px(*dest, 2, 2) >> 24, 0u);
    EXPECT_EQ(px(*dest, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(px(*dest, 3, 3), 0xFFFF0000u);

    auto kept = image(4, 4, 0xFFFF0000u);
    auto mask = image(2, 1, 0x00000000u);
    mask->setPixel32(1, 0, static_cast<int32_t>(0x80000000u));
    // Retaining sets each pixel under the mask to the mask's alpha: 0 at (1, 1) and 0x80 at (2,
    // 1). Pixels outside the mask keep their values.
    Script::retainImageUsingMask(kept, mask, 1, 1);
    EXPECT_EQ(px(*kept, 1, 1) >> 24, 0u);
    EXPECT_EQ(px(*kept, 2, 1) >> 24, 0x80u);
    EXPECT_EQ(px(*kept, 0, 0), 0xFFFF0000u);
}

TEST_F(ImageFunctions, ResizingScalesTheImage) {
    auto src = image(2, 2, 0xFF0000FFu);
    // Scaling 2 by 2.0 and 1.5 gives 4 by 3, and the far corner (3, 2) keeps the source colour.
    auto big = Script::resizeImage(src, 2.0, 1.5, false);
    ASSERT_EQ(big->width(), 4);
    ASSERT_EQ(big->height(), 3);
    EXPECT_EQ(px(*big, 3, 2), 0xFF0000FFu);
    // With no factors the size stays 2 by 2, and a null image gives null.
    auto same = Script::resizeImage(src);
    EXPECT_EQ(same->width(), 2);
    EXPECT_EQ(Script::resizeImage(nullptr), nullptr);
}

TEST_F(ImageFunctions, OutsideAddressesAndPathsAreRefused) {
    // Each path is refused: a parent-directory step, an absolute path, a network share, a drive
    // letter, or a parent step with backslashes. The call returns null and prints the path.
    for (const char* path : {"../secret.png", "a/../../b.png", "/etc/passwd", "\\\\server\\x.png",
                             "C:/x.png", "a\\..\\..\\b.png"}) {
        std::string out =
            traced([&] { EXPECT_EQ(Script::getExternalImage(path), nullptr) << path; });
        EXPECT_NE(out.find(path), std::string::npos) << out;
    }
    bool called = false;
    // Every address that is not http or https, including an empty one, is refused with a message
    // that names it.
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/a.png", "javascript:x", ""}) {
        std::string out = traced(
            [&] { Script::loadImageFromURL(url, rt::fn([&](rt::Value) { called = true; })); });
        EXPECT_NE(out.find("Not an http or https address: " + std::string(url)), std::string::npos)
            << out;
    }
    // Running the main thread's queue shows that a refused load never queues the callback.
    kit::MainThread::runPosted();
    EXPECT_FALSE(called);
}

TEST_F(ImageFunctions, PicturesFromTheWebReachTheCallbackOnTheMainThread) {
    LocalServer server;
    std::shared_ptr<BitmapData> got;
    int calls = 0;
    auto keep = rt::fn([&](std::shared_ptr<BitmapData> img) {
        ++calls;
        got = img;
    });
    // This first load sits outside traced, so only the two failing loads print into out.
    Script::loadImageFromURL(server.url("/png"), keep);
    std::string out = traced([&] {
        Script::loadImageFromURL(server.url("/text"), keep);     // not a picture
        Script::loadImageFromURL(server.url("/missing"), keep);  // 404
        // waitForAll lets the requests finish, but the callback only runs when the main thread
        // runs its queue.
        kit::HttpClient::waitForAll();
        EXPECT_EQ(calls, 0) << "nothing before the main thread's turn";
        kit::MainThread::runPosted();
    });
    // Only the picture reaches the callback. The text reply and the 404 each print "Error loading"
    // with their address and never call it.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->width(), 2);
    EXPECT_EQ(px(*got, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(px(*got, 1, 0), 0xFF0000FFu);
    EXPECT_NE(out.find("Error loading " + server.url("/text")), std::string::npos) << out;
    EXPECT_NE(out.find("Error loading " + server.url("/missing")), std::string::npos) << out;
}

TEST_F(ImageFunctions, TextDrawingLeavesTheFlagClearEvenWithoutAFont) {
    auto img = image(8, 8);
    // With a null font, the call must still leave BitmapFont::skipFlags false.
    Script::drawTextOnImage(img, "A", 0, 0, nullptr);
    EXPECT_FALSE(com::vennic::graphics::fonts::BitmapFont::skipFlags);
    auto font = Script::getFont(17);
    ASSERT_TRUE(font);
    auto canvas = image(64, 32, 0x00000000u);
    // The canvas is fully transparent, so any pixel with non-zero alpha was drawn by the text.
    Script::drawTextOnImage(canvas, "HI", 2, 2, font);
    EXPECT_FALSE(com::vennic::graphics::fonts::BitmapFont::skipFlags);
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) drawn += (px(*canvas, x, y) >> 24) != 0;
    EXPECT_GT(drawn, 5);
    // The text is drawn at (2, 2), so (0, 0) stays transparent.
    EXPECT_EQ(px(*canvas, 0, 0), 0u) << "the text starts at (2, 2)";
}

// ---- filter descriptors ----

TEST_F(ImageFunctions, FilterDescriptorsNameTheFilterThenItsParameters) {
    // Turns a list of values into the same text form as a descriptor, so whole descriptors can be
    // compared as text.
    auto list = [](std::initializer_list<rt::Value> v) {
        return rt::toText(rt::Value(rt::List::make(v)));
    };
    // The colour 0xFF8040 splits into 255, 128 and 64, with a default amount of 1.0. In the next
    // call, 0x102030 gives 16, 32 and 48.
    EXPECT_EQ(rt::toText(rt::Value(Script::createTintFilter(0xFF8040))),
              list({"TintFilter", 255, 128, 64, 1.0}));
    EXPECT_EQ(rt::toText(byName("createTintFilter", {rt::Value(0x102030), rt::Value(0.5)})),
              list({"TintFilter", 16, 32, 48, 0.5}));
    EXPECT_EQ(rt::toText(rt::Value(Script::createGrayscaleFilter())), list({"GrayscaleFilter"}));
    EXPECT_EQ(rt::toText(rt::Value(Script::createNegativeFilter())), list({"NegativeFilter"}));

    // Twenty numbers in four rows of five: ones on the diagonal, and zero in the fifth column of
    // each row.
    const std::vector<double> identity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                          0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    auto numbers = [](const rt::ListRef& d) {
        std::vector<double> out;
        // Index 0 holds the filter's name, so only the numbers after it are collected.
        for (int i = 1; i < d->size(); ++i) out.push_back(d->get(i).number());
        return out;
    };
    EXPECT_EQ(numbers(Script::createSaturationFilter(100)), identity);
    EXPECT_EQ(numbers(Script::createBrightnessFilter(0)), identity);
    auto bright = numbers(Script::createBrightnessFilter(50));
    auto brightWant = identity;
    // Brightness 50 puts 127.5, half of 255, in the last column of the red, green and blue rows;
    // the alpha row's entry, index 19, stays 0.
    brightWant[4] = brightWant[9] = brightWant[14] = 127.5;
    EXPECT_EQ(bright, brightWant);
    auto hue = Script::createHueFilter(0);
    EXPECT_EQ(hue->get(0).asText(), "HueFilter");
    EXPECT_EQ(numbers(hue), identity);
    auto sepia = Script::createSepiaFilter();
    // The sepia descriptor is a name followed by 20 numbers; only a few entries are checked.
    ASSERT_EQ(sepia->size(), 21);
    EXPECT_EQ(sepia->get(0).asText(), "SepiaFilter");
    EXPECT_EQ(sepia->get(5).number(), 30);
    EXPECT_EQ(sepia->get(10).number(), 20);
    EXPECT_EQ(sepia->get(1).number(), 0.34);
    // The descriptors are compared by pointer, so each call must return a new list.
    EXPECT_NE(Script::createSepiaFilter(), sepia) << "a new array each call";
    EXPECT_NE(Script::createGrayscaleFilter(), Script::createGrayscaleFilter());
}

}  // namespace
