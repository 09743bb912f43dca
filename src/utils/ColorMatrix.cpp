/*
 * Implements the 4 x 5 colour matrix. Each operation builds an operation matrix with Rows, which
 * starts from the identity and replaces some rows. multiply then folds that matrix in from the
 * right through product and stores the result in the twenty named fields with setEntries. entries
 * and setEntries are the bridge between those fields and the row-ordered arrays that product,
 * clearChannels and the blending use. rotateHue needs initHue to build the cached preHue and
 * postHue once per instance; applyMatrix and transformVector only read the matrix.
 */
#include "utils/ColorMatrix.h"

#include <bit>
#include <cmath>

#include "utils/Utils.h"

namespace com::vennic::utils {

namespace {

using Entries = ColorMatrix::Entries;
// Multiplying degrees by this gives radians; adjustHue and the three axis rotations use it.
constexpr double kDegToRad = 0.01745329251994278;

// The four rows of the identity: each channel has weight 1 on itself, 0 elsewhere, and offset 0.
Entries identityEntries() {
    return {1, 0, 0, 0, 0,  //
            0, 1, 0, 0, 0,  //
            0, 0, 1, 0, 0,  //
            0, 0, 0, 1, 0};
}

// a x b by the product rule: b's weights and offsets under a's weights; a's offsets drop out.
Entries product(const Entries& a, const Entries& b) {
    Entries out{};
    // The loop treats b as a 5 x 5 matrix whose fifth row is (0, 0, 0, 0, 1), so for column j = 4
    // the sum gives a's weights applied to b's offsets, and a[i * 5 + 4] never appears. Example: a
    // with offset 10 in row 0, times the identity, gives offset 0 in row 0.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            out[i * 5 + j] = a[i * 5] * b[j] + a[i * 5 + 1] * b[5 + j] + a[i * 5 + 2] * b[10 + j] +
                             a[i * 5 + 3] * b[15 + j];
    return out;
}

// An operation matrix: the identity with the given rows (5 entries each) replaced.
struct Rows {
    // Starting from the identity means every row that is not replaced leaves its channel as it is.
    Entries e = identityEntries();
    // i is the row (0 red, 1 green, 2 blue, 3 alpha); nothing checks it, so it must be 0..3.
    Rows& row(int i, double w1, double w2, double w3, double w4, double offset) {
        double* r = &e[size_t(i) * 5];
        r[0] = w1, r[1] = w2, r[2] = w3, r[3] = w4, r[4] = offset;
        // Returning itself lets rows chain before the caller takes .e.
        return *this;
    }
    // All three colour outputs get the same row, so they become one value; the alpha row stays as
    // it was.
    Rows& colourRows(double w1, double w2, double w3, double w4, double offset) {
        return row(0, w1, w2, w3, w4, offset)
            .row(1, w1, w2, w3, w4, offset)
            .row(2, w1, w2, w3, w4, offset);
    }
};

// The source channels of a bit set as a row of weights 1/n (n the number of channels).
void channelRow(Rows& m, int i, int32_t mask) {
    // Only the low four bits count. Example: mask 5 (red and blue) gives n = 2 and the row 0.5, 0,
    // 0.5, 0.
    int n = std::popcount(static_cast<uint32_t>(mask) & 0xFu);
    // A mask with none of the four bits gives an all-zero row, so that output is 0 and there is no
    // division by zero.
    double w = n == 0 ? 0 : 1.0 / n;
    m.row(i, (mask & 1) ? w : 0, (mask & 2) ? w : 0, (mask & 4) ? w : 0, (mask & 8) ? w : 0, 0);
}

// The colour-deficiency weights: red, green and blue rows of three weights each.
const double kDeficiency[8][9] = {
    {0.567, 0.433, 0, 0.558, 0.442, 0, 0, 0.242, 0.758},              // Protanopia
    {0.817, 0.183, 0, 0.333, 0.667, 0, 0, 0.125, 0.875},              // Protanomaly
    {0.625, 0.375, 0, 0.7, 0.3, 0, 0, 0.3, 0.7},                      // Deuteranopia
    {0.8, 0.2, 0, 0.258, 0.742, 0, 0, 0.142, 0.858},                  // Deuteranomaly
    {0.95, 0.05, 0, 0, 0.433, 0.567, 0, 0.475, 0.525},                // Tritanopia
    {0.967, 0.033, 0, 0, 0.733, 0.267, 0, 0.183, 0.817},              // Tritanomaly
    {0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114},  // Achromatopsia
    {0.618, 0.32, 0.062, 0.163, 0.775, 0.062, 0.163, 0.32, 0.516},    // Achromatomaly
};

// Truncates toward zero, then clamps to 0..255; with the 0.5 that applyMatrix adds, a non-negative
// sum rounds to nearest: 127.6 + 0.5 = 128.1 -> 128.
int32_t channelOut(double sum) {
    return static_cast<int32_t>(Utils::clamp(rt::truncToInt(sum), 0, 255));
}

}  // namespace

// The three luma weights sum to 1 (0.212671 + 0.71516 + 0.072169), so rows built from them map a
// grey (v, v, v) to v.
double ColorMatrix::LUMA_R = 0.212671;
double ColorMatrix::LUMA_G = 0.71516;
double ColorMatrix::LUMA_B = 0.072169;
// In this file these weights are read only by initHue, as the vector it transforms to find its
// shear amounts.
double ColorMatrix::LUMA_R2 = 0.3086;
double ColorMatrix::LUMA_G2 = 0.6094;
double ColorMatrix::LUMA_B2 = 0.082;
// The equal weight that averageRGB2Alpha gives each colour channel.
double ColorMatrix::INV3 = 1.0 / 3.0;

// hueInitialized starts false, so preHue and postHue stay null until rotateHue or initHue runs.
ColorMatrix::ColorMatrix() {
    setEntries(identityEntries());
    matrix = rt::List::make();
}

// shared_from_this needs the object to be owned by a shared pointer already, and every chaining
// operation returns through here.
ColorMatrix::Ref ColorMatrix::self() {
    return std::static_pointer_cast<ColorMatrix>(shared_from_this());
}

// Packs the fields in row order: m11..m15 are indices 0..4 and m41..m45 are 15..19.
Entries ColorMatrix::entries() const {
    return {m11, m12, m13, m14, m15, m21, m22, m23, m24, m25,
            m31, m32, m33, m34, m35, m41, m42, m43, m44, m45};
}

void ColorMatrix::setEntries(const Entries& e) {
    m11 = e[0], m12 = e[1], m13 = e[2], m14 = e[3], m15 = e[4];
    m21 = e[5], m22 = e[6], m23 = e[7], m24 = e[8], m25 = e[9];
    m31 = e[10], m32 = e[11], m33 = e[12], m34 = e[13], m35 = e[14];
    m41 = e[15], m42 = e[16], m43 = e[17], m44 = e[18], m45 = e[19];
}

// The current entries are read whole before setEntries overwrites them, so the product sees the
// old matrix intact.
ColorMatrix::Ref ColorMatrix::multiply(const Entries& m) {
    setEntries(product(entries(), m));
    return self();
}

// Resets all twenty entries, offsets included; preHue and postHue are left as they are.
ColorMatrix::Ref ColorMatrix::identity() {
    setEntries(identityEntries());
    return self();
}

// Each colour becomes 255 minus itself, so red 200 -> -200 + 255 = 55; alpha passes through.
ColorMatrix::Ref ColorMatrix::invert() {
    return multiply(
        Rows().row(0, -1, 0, 0, 0, 255).row(1, 0, -1, 0, 0, 255).row(2, 0, 0, -1, 0, 255).e);
}

// Mixes each channel with the luma grey. s = 1 gives the identity, s = 0 gives every colour row
// the luma weights, and s above 1 pushes colours away from grey. Each row sums to s + (1 - s) = 1.
ColorMatrix::Ref ColorMatrix::adjustSaturation(double s) {
    const double t = 1 - s;
    const double r = t * LUMA_R, g = t * LUMA_G, b = t * LUMA_B;
    return multiply(
        Rows().row(0, s + r, g, b, 0, 0).row(1, r, s + g, b, 0, 0).row(2, r, g, s + b, 0, 0).e);
}

// x is a fraction of full scale: 0.1 adds 25.5 to each colour.
ColorMatrix::Ref ColorMatrix::adjustBrightness(double x) {
    return adjustBrightnessRGB(x, x, x);
}

ColorMatrix::Ref ColorMatrix::adjustBrightnessRGB(double r, double g, double b) {
    return multiply(Rows()
                        .row(0, 1, 0, 0, 0, 255 * r)
                        .row(1, 0, 1, 0, 0, 255 * g)
                        .row(2, 0, 0, 1, 0, 255 * b)
                        .e);
}

// Applies the same factor to all three colour channels.
ColorMatrix::Ref ColorMatrix::adjustContrast(double x) {
    return adjustContrastRGB(x, x, x);
}

// Scales each colour by 1 + x about 128, because the offset 128 x (1 - (1 + x)) = -128x. Example
// with x = 0.5: 128 -> 192 - 64 = 128, and 200 -> 300 - 64 = 236.
ColorMatrix::Ref ColorMatrix::adjustContrastRGB(double r, double g, double b) {
    return multiply(Rows()
                        .row(0, 1 + r, 0, 0, 0, 128 * (1 - (1 + r)))
                        .row(1, 0, 1 + g, 0, 0, 128 * (1 - (1 + g)))
                        .row(2, 0, 0, 1 + b, 0, 128 * (1 - (1 + b)))
                        .e);
}

// With degrees 0, cos is 1 and sin is 0, so each of the three rows reduces to its identity row.
ColorMatrix::Ref ColorMatrix::adjustHue(double degrees) {
    const double a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    const double LR = LUMA_R, LG = LUMA_G, LB = LUMA_B;
    return multiply(Rows()
                        .row(0, LR + c * (1 - LR) - s * LR, LG - c * LG - s * LG,
                             LB - c * LB + s * (1 - LB), 0, 0)
                        .row(1, LR - c * LR + 0.143 * s, LG + c * (1 - LG) + 0.14 * s,
                             LB - c * LB - 0.283 * s, 0, 0)
                        .row(2, LR - c * LR - s * (1 - LR), LG - c * LG + s * LG,
                             LB + c * (1 - LB) + s * LB, 0, 0)
                        .e);
}

// All colours become 255 and alpha becomes the luma of the input colour.
ColorMatrix::Ref ColorMatrix::luminance2Alpha() {
    return multiply(Rows().colourRows(0, 0, 0, 0, 255).row(3, LUMA_R, LUMA_G, LUMA_B, 0, 0).e);
}

// Alpha alone is scaled by 1 + x about 128, as adjustContrast does for the colours.
ColorMatrix::Ref ColorMatrix::adjustAlphaContrast(double x) {
    return multiply(Rows().row(3, 0, 0, 0, 1 + x, 128 * (1 - (1 + x))).e);
}

// amount defaults to 1. Each output keeps 1 - amount of its own channel and gains amount x the
// tint component x the input's luma; amount 0 gives the identity.
ColorMatrix::Ref ColorMatrix::colorize(int32_t color, std::optional<double> amount) {
    const double am = amount.value_or(1.0);
    const double r = RGB::getRf(color), g = RGB::getGf(color), b = RGB::getBf(color);
    const double i = 1 - am;
    return multiply(Rows()
                        .row(0, i + am * r * LUMA_R, am * r * LUMA_G, am * r * LUMA_B, 0, 0)
                        .row(1, am * g * LUMA_R, i + am * g * LUMA_G, am * g * LUMA_B, 0, 0)
                        .row(2, am * b * LUMA_R, am * b * LUMA_G, i + am * b * LUMA_B, 0, 0)
                        .e);
}

// The result is K x preHue x blue rotation x postHue, so a colour passes through postHue first,
// then the rotation, then preHue, then the old weights.
ColorMatrix::Ref ColorMatrix::rotateHue(double degrees) {
    initHue();
    multiply(preHue->entries());
    rotateBlue(degrees);
    return multiply(postHue->entries());
}

ColorMatrix::Ref ColorMatrix::setChannels(std::optional<int32_t> red, std::optional<int32_t> green,
                                          std::optional<int32_t> blue,
                                          std::optional<int32_t> alpha) {
    // With the default masks 1, 2, 4 and 8 every channel maps to itself, which gives the identity.
    // Example: red = 6 makes red the mean of green and blue.
    Rows m;
    channelRow(m, 0, red.value_or(1));
    channelRow(m, 1, green.value_or(2));
    channelRow(m, 2, blue.value_or(4));
    channelRow(m, 3, alpha.value_or(8));
    return multiply(m.e);
}

// A missing weight is 0.33333333, so average() gives each colour output the mean of the three
// inputs; alpha keeps its row.
ColorMatrix::Ref ColorMatrix::average(std::optional<double> r, std::optional<double> g,
                                      std::optional<double> b) {
    return multiply(Rows()
                        .colourRows(r.value_or(0.33333333), g.value_or(0.33333333),
                                    b.value_or(0.33333333), 0, 0)
                        .e);
}

// Each colour output becomes f x (luma - t), then is clamped in applyMatrix. Example with t = 128
// and the default f = 256: luma 129 -> 256 -> 255, and luma 127 -> -256 -> 0.
ColorMatrix::Ref ColorMatrix::threshold(double t, std::optional<double> factor) {
    const double f = factor.value_or(256);
    return multiply(Rows().colourRows(f * LUMA_R, f * LUMA_G, f * LUMA_B, 0, -f * t).e);
}

// Gives the same rows as average called with the three luma weights.
ColorMatrix::Ref ColorMatrix::desaturate() {
    return multiply(Rows().colourRows(LUMA_R, LUMA_G, LUMA_B, 0, 0).e);
}

// Scales each channel on its own; a missing factor is 1.
ColorMatrix::Ref ColorMatrix::setMultiplicators(std::optional<double> r, std::optional<double> g,
                                                std::optional<double> b, std::optional<double> a) {
    return multiply(Rows()
                        .row(0, r.value_or(1), 0, 0, 0, 0)
                        .row(1, 0, g.value_or(1), 0, 0, 0)
                        .row(2, 0, 0, b.value_or(1), 0, 0)
                        .row(3, 0, 0, 0, a.value_or(1), 0)
                        .e);
}

// Edits the current entries directly instead of going through multiply, so rows that are not
// flagged keep their offsets.
ColorMatrix::Ref ColorMatrix::clearChannels(bool red, bool green, bool blue, bool alpha) {
    Entries e = entries();
    const bool flags[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i)
        if (flags[i])
            for (int j = 0; j < 5; ++j) e[size_t(i) * 5 + j] = 0;
    setEntries(e);
    return self();
}

// Alpha becomes f x (alpha - t); the colour rows are not touched.
ColorMatrix::Ref ColorMatrix::thresholdAlpha(double t, std::optional<double> factor) {
    const double f = factor.value_or(256);
    return multiply(Rows().row(3, 0, 0, 0, f, -f * t).e);
}

// Like luminance2Alpha, except that alpha is the plain mean of the three colours.
ColorMatrix::Ref ColorMatrix::averageRGB2Alpha() {
    return multiply(Rows().colourRows(0, 0, 0, 0, 255).row(3, INV3, INV3, INV3, 0, 0).e);
}

// Alpha becomes 255 minus alpha.
ColorMatrix::Ref ColorMatrix::invertAlpha() {
    return multiply(Rows().row(3, 0, 0, 0, -1, 255).e);
}

// Like luminance2Alpha, with weights chosen by the caller.
ColorMatrix::Ref ColorMatrix::rgb2Alpha(double r, double g, double b) {
    return multiply(Rows().colourRows(0, 0, 0, 0, 255).row(3, r, g, b, 0, 0).e);
}

// Scales alpha by the factor; a factor of 1 leaves it as it is.
ColorMatrix::Ref ColorMatrix::setAlpha(double alpha) {
    return multiply(Rows().row(3, 0, 0, 0, alpha, 0).e);
}

// Rotates in the green-blue plane with red fixed; rotateGreen fixes green and rotateBlue fixes
// blue.
ColorMatrix::Ref ColorMatrix::rotateRed(double degrees) {
    const double a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return multiply(Rows().row(1, 0, c, -s, 0, 0).row(2, 0, s, c, 0, 0).e);
}

ColorMatrix::Ref ColorMatrix::rotateGreen(double degrees) {
    const double a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return multiply(Rows().row(0, c, 0, s, 0, 0).row(2, -s, 0, c, 0, 0).e);
}

ColorMatrix::Ref ColorMatrix::rotateBlue(double degrees) {
    const double a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    return multiply(Rows().row(0, c, -s, 0, 0, 0).row(1, s, c, 0, 0, 0).e);
}

// Adds g x green and b x blue to red; the shears below do the same for green and blue.
ColorMatrix::Ref ColorMatrix::shearRed(double g, double b) {
    return multiply(Rows().row(0, 1, g, b, 0, 0).e);
}

ColorMatrix::Ref ColorMatrix::shearGreen(double r, double b) {
    return multiply(Rows().row(1, r, 1, b, 0, 0).e);
}

ColorMatrix::Ref ColorMatrix::shearBlue(double r, double g) {
    return multiply(Rows().row(2, r, g, 1, 0, 0).e);
}

// A kind outside 0..7 is also left alone. Otherwise the three colour rows take the nine weights in
// that kind's row of kDeficiency, and alpha is kept.
ColorMatrix::Ref ColorMatrix::applyColorDeficiency(const ColorDeficiencyTypes::Ref& kind) {
    if (!kind || kind->index < 0 || kind->index > 7) return self();
    const double* w = kDeficiency[kind->index];
    return multiply(Rows()
                        .row(0, w[0], w[1], w[2], 0, 0)
                        .row(1, w[3], w[4], w[5], 0, 0)
                        .row(2, w[6], w[7], w[8], 0, 0)
                        .e);
}

// A null source or target returns target. All four results come from copies of the source channels
// before anything is written, so source and target may be the same object.
ARGBRef ColorMatrix::applyMatrix(const ARGBRef& source, const ARGBRef& target) const {
    if (!source || !target) return target;
    const double r = source->r, g = source->g, b = source->b, a = source->a;
    const Entries e = entries();
    auto out = [&](int i) {
        const double* k = &e[size_t(i) * 5];
        // The 0.5 lets the truncation in channelOut round non-negative sums to nearest.
        return channelOut(k[0] * r + k[1] * g + k[2] * b + k[3] * a + 0.5 + k[4]);
    };
    const int32_t nr = out(0), ng = out(1), nb = out(2), na = out(3);
    target->r = nr, target->g = ng, target->b = nb, target->a = na;
    return target;
}

// A null v is returned as is; only entries 0..3 are read and written.
rt::ListRef ColorMatrix::transformVector(const rt::ListRef& v) const {
    if (!v) return v;
    double in[4];
    for (int i = 0; i < 4; ++i) in[i] = rt::Conv<double>::from(v->get(i));
    const Entries e = entries();
    for (int i = 0; i < 4; ++i) {
        const double* k = &e[size_t(i) * 5];
        // Unlike applyMatrix, the results are neither rounded nor clamped and stay doubles.
        v->set(i, rt::Value(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4]));
    }
    return v;
}

// Returns at once after the first call, so the two matrices are built once per instance.
void ColorMatrix::initHue() {
    if (hueInitialized) return;
    hueInitialized = true;
    preHue = std::make_shared<ColorMatrix>();
    preHue->rotateRed(45);
    preHue->rotateGreen(-39.182655);
    auto v = rt::List::make(
        {rt::Value(LUMA_R2), rt::Value(LUMA_G2), rt::Value(LUMA_B2), rt::Value(1.0)});
    preHue->transformVector(v);
    // v is transformed in place; the shear amounts are its red and green divided by its blue.
    const double z = rt::Conv<double>::from(v->get(2));
    const double red = rt::Conv<double>::from(v->get(0)) / z;
    const double green = rt::Conv<double>::from(v->get(1)) / z;
    // The shear is multiplied last, so it acts on a colour before the two rotations.
    preHue->shearBlue(red, green);
    // postHue multiplies the inverse of each preHue step in reverse order, which makes it preHue's
    // inverse; rotateHue(0) therefore leaves the weights as they were, up to rounding.
    postHue = std::make_shared<ColorMatrix>();
    postHue->shearBlue(-red, -green);
    postHue->rotateGreen(39.182655);
    postHue->rotateRed(-45);
}

// A null out is returned as is; otherwise it gets the entries in row order at indices 0..19.
rt::ListRef ColorMatrix::toArray(const rt::ListRef& out) const {
    if (!out) return out;
    const Entries e = entries();
    for (int i = 0; i < 20; ++i) out->set(i, rt::Value(e[size_t(i)]));
    return out;
}

// Replaces the matrix outright, offsets included, with no product.
void ColorMatrix::set(double a11, double a12, double a13, double a14, double a15, double a21,
                      double a22, double a23, double a24, double a25, double a31, double a32,
                      double a33, double a34, double a35, double a41, double a42, double a43,
                      double a44, double a45) {
    setEntries({a11, a12, a13, a14, a15, a21, a22, a23, a24, a25,
                a31, a32, a33, a34, a35, a41, a42, a43, a44, a45});
}

// Multiplies from the right, like every chaining operation.
ColorMatrix::Ref ColorMatrix::mul(double a11, double a12, double a13, double a14, double a15,
                                  double a21, double a22, double a23, double a24, double a25,
                                  double a31, double a32, double a33, double a34, double a35,
                                  double a41, double a42, double a43, double a44, double a45) {
    return multiply({a11, a12, a13, a14, a15, a21, a22, a23, a24, a25,
                     a31, a32, a33, a34, a35, a41, a42, a43, a44, a45});
}

// t = 0 gives a, t = 1 gives b and 0.5 gives the mean; t outside 0..1 extrapolates. Offsets blend
// like the other entries, and any null argument returns out unchanged.
ColorMatrix::Ref ColorMatrix::blendMatrixMatrix(const Ref& a, const Ref& b, const Ref& out,
                                                double t) {
    if (!a || !b || !out) return out;
    const Entries ea = a->entries(), eb = b->entries();
    Entries e{};
    for (size_t i = 0; i < e.size(); ++i) e[i] = ea[i] * (1 - t) + eb[i] * t;
    out->setEntries(e);
    return out;
}

ColorMatrix::Ref ColorMatrix::mulMatrixMatrix(const Ref& a, const Ref& b, const Ref& out) {
    // A null argument leaves out unchanged and returns it.
    if (!a || !b || !out) return out;
    // Both operands are read whole before out is written, so out may be either of them.
    out->setEntries(product(a->entries(), b->entries()));
    return out;
}

// Registers the constructor, every field including the hue cache, the statics and the listed
// methods under these names for the runtime.
RT_DEFINE_CLASS(ColorMatrix, "com.vennic.utils.ColorMatrix", rt::Object) {
    c.ctor<>();
    c.field("m11", &ColorMatrix::m11);
    c.field("m12", &ColorMatrix::m12);
    c.field("m13", &ColorMatrix::m13);
    c.field("m14", &ColorMatrix::m14);
    c.field("m15", &ColorMatrix::m15);
    c.field("m21", &ColorMatrix::m21);
    c.field("m22", &ColorMatrix::m22);
    c.field("m23", &ColorMatrix::m23);
    c.field("m24", &ColorMatrix::m24);
    c.field("m25", &ColorMatrix::m25);
    c.field("m31", &ColorMatrix::m31);
    c.field("m32", &ColorMatrix::m32);
    c.field("m33", &ColorMatrix::m33);
    c.field("m34", &ColorMatrix::m34);
    c.field("m35", &ColorMatrix::m35);
    c.field("m41", &ColorMatrix::m41);
    c.field("m42", &ColorMatrix::m42);
    c.field("m43", &ColorMatrix::m43);
    c.field("m44", &ColorMatrix::m44);
    c.field("m45", &ColorMatrix::m45);
    c.field("matrix", &ColorMatrix::matrix);
    c.field("preHue", &ColorMatrix::preHue);
    c.field("postHue", &ColorMatrix::postHue);
    c.field("hueInitialized", &ColorMatrix::hueInitialized);
    c.staticField("LUMA_R", &ColorMatrix::LUMA_R);
    c.staticField("LUMA_G", &ColorMatrix::LUMA_G);
    c.staticField("LUMA_B", &ColorMatrix::LUMA_B);
    c.staticField("LUMA_R2", &ColorMatrix::LUMA_R2);
    c.staticField("LUMA_G2", &ColorMatrix::LUMA_G2);
    c.staticField("LUMA_B2", &ColorMatrix::LUMA_B2);
    c.staticField("INV3", &ColorMatrix::INV3);
    c.method("identity", &ColorMatrix::identity);
    c.method("invert", &ColorMatrix::invert);
    c.method("adjustSaturation", &ColorMatrix::adjustSaturation);
    c.method("adjustBrightness", &ColorMatrix::adjustBrightness);
    c.method("adjustBrightnessRGB", &ColorMatrix::adjustBrightnessRGB);
    c.method("adjustContrast", &ColorMatrix::adjustContrast);
    c.method("adjustContrastRGB", &ColorMatrix::adjustContrastRGB);
    c.method("adjustHue", &ColorMatrix::adjustHue);
    c.method("luminance2Alpha", &ColorMatrix::luminance2Alpha);
    c.method("adjustAlphaContrast", &ColorMatrix::adjustAlphaContrast);
    c.method("colorize", &ColorMatrix::colorize);
    c.method("rotateHue", &ColorMatrix::rotateHue);
    c.method("setChannels", &ColorMatrix::setChannels);
    c.method("average", &ColorMatrix::average);
    c.method("threshold", &ColorMatrix::threshold);
    c.method("desaturate", &ColorMatrix::desaturate);
    c.method("setMultiplicators", &ColorMatrix::setMultiplicators);
    c.method("clearChannels", &ColorMatrix::clearChannels);
    c.method("thresholdAlpha", &ColorMatrix::thresholdAlpha);
    c.method("averageRGB2Alpha", &ColorMatrix::averageRGB2Alpha);
    c.method("invertAlpha", &ColorMatrix::invertAlpha);
    c.method("rgb2Alpha", &ColorMatrix::rgb2Alpha);
    c.method("setAlpha", &ColorMatrix::setAlpha);
    c.method("rotateRed", &ColorMatrix::rotateRed);
    c.method("rotateGreen", &ColorMatrix::rotateGreen);
    c.method("rotateBlue", &ColorMatrix::rotateBlue);
    c.method("shearRed", &ColorMatrix::shearRed);
    c.method("shearGreen", &ColorMatrix::shearGreen);
    c.method("shearBlue", &ColorMatrix::shearBlue);
    c.method("applyColorDeficiency", &ColorMatrix::applyColorDeficiency);
    c.method("applyMatrix", &ColorMatrix::applyMatrix);
    c.method("transformVector", &ColorMatrix::transformVector);
    c.method("initHue", &ColorMatrix::initHue);
    c.method("toArray", &ColorMatrix::toArray);
    c.method("set", &ColorMatrix::set);
    c.method("mul", &ColorMatrix::mul);
    c.staticMethod("blendMatrixMatrix", &ColorMatrix::blendMatrixMatrix);
    c.staticMethod("mulMatrixMatrix", &ColorMatrix::mulMatrixMatrix);
}

}  // namespace com::vennic::utils
