// Colour values: byte rounding of the fractions, packing and unpacking of packed colours, and
// which setters mask their values.

#include <gtest/gtest.h>

#include "rt/Runtime.h"
#include "scripts/ClassList.h"
#include "utils/ARGB.h"
#include "utils/RGB.h"

namespace {

using com::vennic::utils::ARGB;
using com::vennic::utils::RGB;

// One step of an 8-bit channel as a fraction, 1/255, used to write the expected fractions as byte
// counts.
constexpr double kByte = 0.00392156862745098;

// Reinterprets an unsigned hex literal as the signed packed form the colour API takes.
int32_t packed(uint32_t v) {
    return static_cast<int32_t>(v);
}

// The 8-bit getters compute fraction × 255 rounded half away from zero, with no clamping. get24
// packs those results without masking, so a value of -1 or 256 spills into the neighbouring bits,
// as the table's own comments trace.
TEST(ColourValues, InstanceGettersRoundHalfAwayFromZeroWithoutClampingOrMasking) {
    struct Case {
        double r, g, b;
        int32_t r8, g8, b8;
        uint32_t get24;
    } cases[] = {
        {1, 0.5, 0, 255, 128, 0, 0xFF8000u},    // 127.5 becomes 128
        {0, -0.002, 0, 0, -1, 0, 0xFFFFFF00u},  // -0.51 - 0.5 cuts to -1: every bit from green up
        {0, 0, 1.002, 0, 0, 256, 0x000100u},    // 255.51 + 0.5 cuts to 256: spills into green
        {0.2, 0.4, 0.6, 51, 102, 153, 0x336699u},
    };
    for (const auto& c : cases) {
        RGB rgb(c.r, c.g, c.b);
        ARGB argb(1, c.r, c.g, c.b);
        EXPECT_EQ(rgb.getR8(), c.r8);
        EXPECT_EQ(rgb.getG8(), c.g8);
        EXPECT_EQ(rgb.getB8(), c.b8);
        EXPECT_EQ(static_cast<uint32_t>(rgb.get24()), c.get24) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(static_cast<uint32_t>(argb.get24()), c.get24);
    }
    // An alpha of 0.5 × 255 = 127.5 rounds to 128, which is 0x80, in the top byte.
    EXPECT_EQ(static_cast<uint32_t>(ARGB(0.5, 1, 0, 0.25).get32()), 0x80FF0040u);
}

// The RGB setters mask to eight bits. ARGB's setB, setG and setRGB do not: 511 is 0x1FF, and its
// ninth bit reaches the next channel up, turning green 0x56 into 0x57. ARGB's setR and setA do
// mask.
TEST(ColourValues, StaticSettersMaskOrNotAsEachClassDoes) {
    const int32_t c = packed(0x12345678u);
    struct Case {
        const char* what;
        int32_t got;
        uint32_t want;
    } cases[] = {
        {"RGB.setB 511 keeps green", RGB::setB(c, 511), 0x123456FFu},
        {"ARGB.setB 511 reaches bit 8", ARGB::setB(c, 511), 0x123457FFu},
        {"RGB.setG 511", RGB::setG(c, 511), 0x1234FF78u},
        {"ARGB.setG 511 reaches red", ARGB::setG(c, 511), 0x1235FF78u},
        {"ARGB.setR masks", ARGB::setR(c, 0x1FF), 0x12FF5678u},
        {"ARGB.setA masks", ARGB::setA(c, 0x180), 0x80345678u},
        {"ARGB.setRGB unmasked", ARGB::setRGB(c, 1, 2, 0x1FF), 0x120103FFu},
        {"RGB.setRf 2.0 clamps", RGB::setRf(c, 2.0), 0x12FF5678u},
        {"RGB.setRf -1 clamps", RGB::setRf(c, -1), 0x12005678u},
        {"RGB.setGf 0.5", RGB::setGf(c, 0.5), 0x12348078u},
        {"ARGB.setAf 2", ARGB::setAf(c, 2), 0xFF345678u},
        {"RGB.setRGBi masks", RGB::setRGBi(0x1AB, 0xCD, -1), 0xABCDFFu},
        {"RGB.setRGBf clamps", RGB::setRGBf(-3, 0.5, 7), 0x0080FFu},
        {"ARGB.setARGBi", ARGB::setARGBi(0x1FF, 1, 2, 3), 0xFF010203u},
        {"ARGB.setARGBf", ARGB::setARGBf(1, 0, 1, 0.5), 0xFF00FF80u},
        {"ARGB.getRGB", ARGB::getRGB(c), 0x00345678u},
    };
    // Compares as unsigned so each expectation reads as the packed hex it stands for.
    for (const auto& k : cases) EXPECT_EQ(static_cast<uint32_t>(k.got), k.want) << k.what;
}

// An alpha byte of 0x80 comes back as 128 rather than a negative number, even though the packed
// value is negative as an int32.
TEST(ColourValues, UnpackingReadsAlphaAsAnUnsignedByte) {
    const int32_t c = packed(0x80FF0000u);
    EXPECT_EQ(ARGB::getA(c), 128);
    EXPECT_EQ(ARGB::getR(c), 255);
    EXPECT_DOUBLE_EQ(ARGB::getAf(c), 128 * kByte);
    auto v = ARGB::toARGB(c);
    EXPECT_DOUBLE_EQ(v->a, 128 * kByte);
    EXPECT_DOUBLE_EQ(v->r, 1);
    EXPECT_EQ(v->g, 0);
    EXPECT_EQ(v->b, 0);
    EXPECT_EQ(v->get32(), c);
    EXPECT_EQ(RGB::getG(packed(0x00ABCDEFu)), 0xCD);
    EXPECT_DOUBLE_EQ(RGB::getBf(packed(0x000000FFu)), 1);
}

// ARGB's white is all 32 bits set, which reads as -1 when signed. Each ARGB constant is its RGB
// counterpart with 0xFF alpha on top.
TEST(ColourValues, ConstantsAreOpaqueInARGBOnly) {
    EXPECT_EQ(ARGB::WHITE, -1);
    EXPECT_EQ(RGB::WHITE, 0xFFFFFF);
    const std::pair<int32_t, int32_t> pairs[] = {
        {RGB::BLACK, ARGB::BLACK},  {RGB::RED, ARGB::RED},   {RGB::GREEN, ARGB::GREEN},
        {RGB::BLUE, ARGB::BLUE},    {RGB::CYAN, ARGB::CYAN}, {RGB::MAGENTA, ARGB::MAGENTA},
        {RGB::YELLOW, ARGB::YELLOW}};
    for (auto [rgb, argb] : pairs)
        EXPECT_EQ(static_cast<uint32_t>(argb), 0xFF000000u | static_cast<uint32_t>(rgb));
    EXPECT_EQ(RGB::MAGENTA, 0xFF00FF);
    EXPECT_EQ(RGB::YELLOW, 0xFFFF00);
}

// set24 keeps the low eight bits, so 0x180 becomes 0x80 = 128/255. set32 does the same to alpha,
// so 0x1FF becomes 255, a fraction of 1, and 51/255 = 0.2.
TEST(ColourValues, SettersCopiesAndLerpsWriteFractions) {
    ARGB half(0.5, 0, 0, 0);
    half.set24(255, 0x180, 0);  // low 8 bits: 0x80
    EXPECT_DOUBLE_EQ(half.a, 0.5);
    EXPECT_DOUBLE_EQ(half.r, 1);
    EXPECT_DOUBLE_EQ(half.g, 128 * kByte);
    half.set32(0x1FF, 0, 0, 51);
    EXPECT_DOUBLE_EQ(half.a, 1);
    EXPECT_DOUBLE_EQ(half.b, 0.2);

    // The two classes order lerp's arguments differently; both write the midpoint.
    auto from = std::make_shared<RGB>(0, 0.2, 1), to = std::make_shared<RGB>(1, 0.4, 0);
    auto target = std::make_shared<RGB>();
    from->lerp(to, target, 0.5);
    EXPECT_DOUBLE_EQ(target->r, 0.5);
    EXPECT_DOUBLE_EQ(target->g, 0.30000000000000004);
    EXPECT_DOUBLE_EQ(target->b, 0.5);
    auto a1 = std::make_shared<ARGB>(0, 0, 0, 1), a2 = std::make_shared<ARGB>(1, 1, 0.5, 0);
    auto at = std::make_shared<ARGB>();
    a1->lerp(a2, 0.5, at);
    EXPECT_DOUBLE_EQ(at->a, 0.5);
    EXPECT_DOUBLE_EQ(at->g, 0.25);
    EXPECT_DOUBLE_EQ(at->b, 0.5);

    auto copy = std::make_shared<ARGB>();
    // copy returns the object it copied into, and the two must pack to the same 32-bit value.
    EXPECT_EQ(at->copy(copy), copy);
    EXPECT_EQ(copy->get32(), at->get32());
}

// Constructor arguments that are not passed become 0, so only a and r are set. Lerping `argb`
// toward itself at 0.5 leaves r at 0.5, and setB called by name masks 511 down to 255.
TEST(ColourValues, ReachableByNameWithMissingArgumentsAsZero) {
    scripts::registerAllClasses();
    auto made = rt::createInstance("com.vennic.utils.ARGB", {rt::Value(1.0), rt::Value(0.5)});
    auto argb = std::dynamic_pointer_cast<ARGB>(made);
    ASSERT_TRUE(argb);
    EXPECT_EQ(argb->a, 1);
    EXPECT_EQ(argb->r, 0.5);
    EXPECT_EQ(argb->b, 0);
    rt::Value lerpTarget = rt::createInstance("com.vennic.utils.ARGB", {});
    rt::callMethod(*argb, "lerp",
                   std::vector<rt::Value>{rt::Value(made), rt::Value(0.5), lerpTarget});
    EXPECT_EQ(rt::getField(*lerpTarget.as<ARGB>(), "r").number(), 0.5);
    EXPECT_EQ(rt::callStatic(RGB::staticClass(), "setB",
                             std::vector<rt::Value>{rt::Value(0), rt::Value(511)})
                  .number(),
              255);
    EXPECT_EQ(rt::getStatic(ARGB::staticClass(), "WHITE").number(), -1);
}

}  // namespace
