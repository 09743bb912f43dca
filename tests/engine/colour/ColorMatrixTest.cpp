// The colour matrix: the product rule (the earlier offsets drop out), each operation's matrix on a
// fresh matrix, applying a matrix to colours and vectors, the hue rotation and the statics.

#include <gtest/gtest.h>

#include "rt/Runtime.h"
#include "scripts/ClassList.h"
#include "utils/ColorMatrix.h"

namespace {

using com::vennic::utils::ARGB;
using com::vennic::utils::ColorDeficiencyTypes;
using com::vennic::utils::ColorMatrix;
using Entries = ColorMatrix::Entries;

// Luminance weights shared by the saturation, desaturate, threshold and colorize cases; the
// expected rows are built from these same constants, so most of those cases match to within 1e-15.
constexpr double LR = 0.212671, LG = 0.71516, LB = 0.072169;

// Four rows of five entries in row order (red, green, blue, alpha), each row being four channel
// weights followed by an offset; the `set` case confirms the layout, with m15 as the fifth entry
// and m41 as the sixteenth.
const Entries kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Each case gets its own unshared matrix, so one operation cannot leak into the next case's
// expectation.
ColorMatrix::Ref fresh() {
    return std::make_shared<ColorMatrix>();
}

// Checks only the first `want.size()` entries. A tolerance of 0 asks for exact equality; anything
// else switches to EXPECT_NEAR. The message gives the failing index in row order.
void expectEntries(const ColorMatrix& m, const Entries& want, double tolerance = 0) {
    const Entries got = m.entries();
    for (size_t i = 0; i < want.size(); ++i) {
        if (tolerance == 0)
            EXPECT_EQ(got[i], want[i]) << "entry " << i;
        else
            EXPECT_NEAR(got[i], want[i], tolerance) << "entry " << i;
    }
}

// Three equal colour rows (w1, w2, w3, 0, offset) over the identity's alpha row.
Entries colourRows(double w1, double w2, double w3, double offset = 0) {
    return {w1, w2, w3, 0, offset, w1, w2, w3, 0, offset, w1, w2, w3, 0, offset, 0, 0, 0, 1, 0};
}

// Brightness 0.1 puts 0.1 × 255 = 25.5 into each colour offset. Contrast 0.2 then gives weights of
// 1.2 and an offset near -25.6, and the earlier 25.5 is gone from it.
TEST(ColorMatrix, EachProductDropsTheEarlierOffsets) {
    auto m = fresh();
    m->adjustBrightness(0.1);
    expectEntries(*m, {1, 0, 0, 0, 25.5, 0, 1, 0, 0, 25.5, 0, 0, 1, 0, 25.5, 0, 0, 0, 1, 0});
    // Operations return the matrix's own Ref, which is what lets `k` chain contrast and brightness
    // on one line.
    EXPECT_EQ(m->adjustContrast(0.2), m) << "operations chain";
    expectEntries(*m, {1.2, 0, 0,   0, -25.599999999999994, 0, 1.2, 0, 0, -25.599999999999994,
                       0,   0, 1.2, 0, -25.599999999999994, 0, 0,   0, 1, 0});
    // The later matrix's offsets go through the earlier weights: contrast 1 doubles them.
    auto k = fresh();
    // With contrast 1 the earlier weights are 2, so brightness's later offset of 25.5 comes out as
    // 2 × 25.5 = 51.
    k->adjustContrast(1)->adjustBrightness(0.1);
    EXPECT_EQ(k->m15, 51);
    EXPECT_EQ(k->m11, 2);
}

// Each operation applied to an identity matrix must produce that operation's own matrix, so these
// rows double as the definition of every operation.
TEST(ColorMatrix, OperationsOnAFreshMatrixGiveTheirOwnMatrix) {
    struct Case {
        const char* what;
        std::function<void(ColorMatrix&)> op;
        Entries want;
    };
    // The "average" case expects the literal 0.33333333 rather than 1/3, and it passes at a 1e-15
    // tolerance, so that literal is what the operation writes. A null deficiency kind leaves the
    // identity untouched.
    const Case cases[] = {
        {"contrast 0", [](ColorMatrix& m) { m.adjustContrast(0); }, kIdentity},
        {"saturation 1", [](ColorMatrix& m) { m.adjustSaturation(1); }, kIdentity},
        {"hue 0", [](ColorMatrix& m) { m.adjustHue(0); }, kIdentity},
        {"saturation 0", [](ColorMatrix& m) { m.adjustSaturation(0); }, colourRows(LR, LG, LB)},
        {"desaturate", [](ColorMatrix& m) { m.desaturate(); }, colourRows(LR, LG, LB)},
        {"achromatopsia",
         [](ColorMatrix& m) { m.applyColorDeficiency(ColorDeficiencyTypes::Achromatopsia); },
         colourRows(0.299, 0.587, 0.114)},
        {"protanopia",
         [](ColorMatrix& m) { m.applyColorDeficiency(ColorDeficiencyTypes::Protanopia); },
         {0.567, 0.433, 0, 0, 0, 0.558, 0.442, 0, 0, 0, 0, 0.242, 0.758, 0, 0, 0, 0, 0, 1, 0}},
        {"no deficiency kind", [](ColorMatrix& m) { m.applyColorDeficiency(nullptr); }, kIdentity},
        {"channels 3 3 3 8", [](ColorMatrix& m) { m.setChannels(3, 3, 3, 8); },
         colourRows(0.5, 0.5, 0)},
        {"channels 7 0 4",
         [](ColorMatrix& m) { m.setChannels(7, 0, 4); },
         {1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {"channels defaults", [](ColorMatrix& m) { m.setChannels(); }, kIdentity},
        {"threshold 0.5", [](ColorMatrix& m) { m.threshold(0.5); },
         colourRows(256 * LR, 256 * LG, 256 * LB, -128)},
        {"average", [](ColorMatrix& m) { m.average(); },
         colourRows(0.33333333, 0.33333333, 0.33333333)},
        {"invert", [](ColorMatrix& m) { m.invert(); }, {-1, 0, 0,  0, 255, 0, -1, 0, 0, 255,
                                                        0,  0, -1, 0, 255, 0, 0,  0, 1, 0}},
        {"invert alpha",
         [](ColorMatrix& m) { m.invertAlpha(); },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 255}},
        {"luminance to alpha",
         [](ColorMatrix& m) { m.luminance2Alpha(); },
         {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, LR, LG, LB, 0, 0}},
        {"clear alpha",
         [](ColorMatrix& m) { m.clearChannels(false, false, false, true); },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"multiplicators",
         [](ColorMatrix& m) { m.setMultiplicators(2, std::nullopt, 0.5); },
         {2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 1, 0}},
        {"shear green",
         [](ColorMatrix& m) { m.shearGreen(0.25, 0.5); },
         {1, 0, 0, 0, 0, 0.25, 1, 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {"colorize white", [](ColorMatrix& m) { m.colorize(0xFFFFFF); }, colourRows(LR, LG, LB)},
        {"colorize none", [](ColorMatrix& m) { m.colorize(0xFF0000, 0.0); }, kIdentity},
    };
    // SCOPED_TRACE labels any failure with the case's name; without it, a failed entry would not
    // say which operation produced it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = fresh();
        c.op(*m);
        expectEntries(*m, c.want, 1e-15);
    }
}

// The 90° rows are written to six places, hence the 1e-6 tolerance; a 360° turn has to land back
// on the identity within 1e-12.
TEST(ColorMatrix, HueRowsAndAFullTurn) {
    auto m = fresh();
    m->adjustHue(90);
    expectEntries(*m, {0,         0,       1,        0, 0, 0.355671, 0.85516, -0.210831, 0, 0,
                       -0.574658, 1.43032, 0.144338, 0, 0, 0,        0,       0,         1, 0},
                  1e-6);
    auto turned = fresh();
    turned->adjustHue(360);
    expectEntries(*turned, kIdentity, 1e-12);
}

// The identity matrix passes values straight through, so only the clamping and rounding act: 300
// is held to 255, -4 to 0, and 12.4 + 0.5 = 12.9 cuts to 12. applyMatrix returns the target it
// wrote.
TEST(ColorMatrix, ApplyingRoundsCutsAndClampsEachChannel) {
    auto target = std::make_shared<ARGB>();
    auto source = std::make_shared<ARGB>(255, 300, -4, 12.4);
    EXPECT_EQ(fresh()->applyMatrix(source, target), target);
    EXPECT_EQ(target->a, 255);
    EXPECT_EQ(target->r, 255);
    EXPECT_EQ(target->g, 0);
    EXPECT_EQ(target->b, 12);
    // 12.5 + 0.5 cuts to 13; a cleared alpha row makes the colour transparent.
    auto clear = fresh();
    // Inverting gives 255 − 10 = 245 for red, 255 − 242.5 = 12.5 for green (which rounds to 13)
    // and 255 − 0 = 255 for blue; clearing the alpha row leaves alpha at 0.
    clear->invert()->clearChannels(false, false, false, true);
    clear->applyMatrix(std::make_shared<ARGB>(255, 10, 242.5, 0), target);
    EXPECT_EQ(target->r, 245);
    EXPECT_EQ(target->g, 13);
    EXPECT_EQ(target->b, 255);
    EXPECT_EQ(target->a, 0);
}

// The inverted matrix turns (255, 0, 0) into (0, 255, 255). The absent fourth entry counts as 0
// and is passed through the alpha row, giving 0, and it is appended, so the same list comes back
// with four entries.
TEST(ColorMatrix, TransformVectorCountsMissingEntriesAsZeroAndGrowsTheVector) {
    auto m = fresh();
    m->invert();
    auto v = rt::List::make({rt::Value(255), rt::Value(0), rt::Value(0)});
    EXPECT_EQ(m->transformVector(v), v);
    ASSERT_EQ(v->size(), 4);
    const double want[] = {0, 255, 255, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v->get(i).number(), want[i]) << i;
}

// rotateHue(0) must keep all sixteen weights but set every row's offset to 0. The check on
// `before[4]` proves there was a brightness offset there to lose.
TEST(ColorMatrix, HueRotationKeepsOnlyTheWeightsAndComesRoundInAFullTurn) {
    auto withOffsets = fresh();
    withOffsets->adjustContrast(0.5)->adjustBrightness(0.2);
    const Entries before = withOffsets->entries();
    withOffsets->rotateHue(0);
    const Entries after = withOffsets->entries();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(after[row * 5 + col], before[row * 5 + col], 1e-12);
        EXPECT_EQ(after[row * 5 + 4], 0) << "offset of row " << row;
    }
    EXPECT_NE(before[4], 0);

    // A turn changes the weights; a full turn comes back to them.
    auto turned = fresh();
    // A 120° turn has to move m12 well away from the identity's 0; more than 0.1 is the bar.
    turned->rotateHue(120);
    EXPECT_GT(std::abs(turned->m12), 0.1);
    auto full = fresh();
    full->rotateHue(360);
    expectEntries(*full, kIdentity, 1e-12);
}

// initHue fills preHue and postHue once. A second initHue, and a later rotateHue, must reuse the
// same objects, and multiplying the two together gives the identity.
TEST(ColorMatrix, HueAxesAreBuiltOnce) {
    auto m = fresh();
    EXPECT_FALSE(m->hueInitialized);
    m->initHue();
    auto pre = m->preHue, post = m->postHue;
    ASSERT_TRUE(pre && post);
    m->initHue();
    m->rotateHue(30);
    EXPECT_EQ(m->preHue, pre);
    EXPECT_EQ(m->postHue, post);
    // postHue undoes preHue.
    auto both = fresh();
    ColorMatrix::mulMatrixMatrix(pre, post, both);
    expectEntries(*both, kIdentity, 1e-12);
}

// The static product must equal setEntries followed by multiply, even when the output matrix is
// also one of the inputs, in either position.
TEST(ColorMatrix, StaticProductIsTheTrueProductWhateverTheAliasing) {
    auto a = fresh(), b = fresh();
    a->adjustContrast(1)->shearRed(0.5, 0.25);
    b->adjustBrightness(0.1)->rotateBlue(30);
    auto separate = fresh();
    ColorMatrix::mulMatrixMatrix(a, b, separate);
    // As an operation: a then b's matrix.
    auto chained = fresh();
    chained->setEntries(a->entries());
    chained->multiply(b->entries());
    expectEntries(*separate, chained->entries());

    auto outIsA = fresh(), outIsB = fresh();
    outIsA->setEntries(a->entries());
    ColorMatrix::mulMatrixMatrix(outIsA, b, outIsA);
    expectEntries(*outIsA, separate->entries());
    outIsB->setEntries(b->entries());
    ColorMatrix::mulMatrixMatrix(a, outIsB, outIsB);
    expectEntries(*outIsB, separate->entries());

    auto mid = fresh();
    // Half way between identity and invert, the weights average (1 + -1)/2 = 0 and the offsets (0
    // + 255)/2 = 127.5, while the alpha row stays at 1. The blend returns its output matrix.
    EXPECT_EQ(ColorMatrix::blendMatrixMatrix(fresh(), fresh()->invert(), mid, 0.5), mid);
    expectEntries(*mid, {0, 0, 0, 0, 127.5, 0, 0, 0, 0, 127.5, 0, 0, 0, 0, 127.5, 0, 0, 0, 1, 0});
}

// set takes its twenty values in row order. toArray overwrites the list's existing first element,
// leaves exactly 20 entries, and returns the list it was given.
TEST(ColorMatrix, EntriesInRowOrderThroughSetMulAndToArray) {
    auto m = fresh();
    m->set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20);
    EXPECT_EQ(m->m15, 5);
    EXPECT_EQ(m->m41, 16);
    auto out = rt::List::make({rt::Value("kept past the end")});
    EXPECT_EQ(m->toArray(out), out);
    ASSERT_EQ(out->size(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(out->get(i).number(), i + 1);
    auto k = fresh();
    // The later offsets of 1 pass through the earlier weights of 1, and brightness's offset of 255
    // is dropped, so m15 ends as 1.
    k->adjustBrightness(1)->mul(2, 0, 0, 0, 1, 0, 2, 0, 0, 1, 0, 0, 2, 0, 1, 0, 0, 0, 1, 0);
    EXPECT_EQ(k->m11, 2);
    EXPECT_EQ(k->m15, 1) << "the brightness offset is gone";
}

// A name-made instance starts with an empty `matrix` field. createByName gives the shared
// Deuteranopia object, whose index is 2, and null for an unknown name; applyColorDeficiency called
// by name returns the instance itself.
TEST(ColorMatrix, ReachableByNameWithItsDeficiencyKindsMadeByName) {
    scripts::registerAllClasses();
    auto made = rt::createInstance("com.vennic.utils.ColorMatrix", {});
    ASSERT_TRUE(std::dynamic_pointer_cast<ColorMatrix>(made));
    EXPECT_TRUE(rt::getField(*made, "matrix").as<rt::List>()->empty());
    rt::Value kind = rt::callStatic(ColorDeficiencyTypes::staticClass(), "createByName",
                                    std::vector<rt::Value>{rt::Value("Deuteranopia")});
    EXPECT_EQ(kind.as<ColorDeficiencyTypes>(), ColorDeficiencyTypes::Deuteranopia);
    EXPECT_EQ(ColorDeficiencyTypes::Deuteranopia->index, 2);
    EXPECT_EQ(ColorDeficiencyTypes::createByName("Nope"), nullptr);
    rt::Value chained = rt::callMethod(*made, "applyColorDeficiency", std::vector<rt::Value>{kind});
    EXPECT_EQ(chained.as<ColorMatrix>(), made);
    EXPECT_EQ(rt::getField(*made, "m21").number(), 0.7);
    // Red null takes its default (red only), green takes red: the red row stays whole and the
    // green row sums the red row's weights.
    rt::callMethod(*made, "setChannels", std::vector<rt::Value>{rt::Value(), rt::Value(1)});
    // Red keeps weight 1 on red alone, and green, set to take red, copies that weight, so m21 is 1
    // and m22 is 0.
    EXPECT_NEAR(rt::getField(*made, "m11").number(), 1, 1e-15);
    EXPECT_NEAR(rt::getField(*made, "m21").number(), 1, 1e-15);
    EXPECT_EQ(rt::getField(*made, "m22").number(), 0);
}

}  // namespace
