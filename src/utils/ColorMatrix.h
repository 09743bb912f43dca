#pragma once
// A 4 x 5 colour transformation: output red, green, blue and alpha (rows 1 to 4), each a weighted
// sum of the input red, green, blue and alpha (columns 1 to 4) plus an offset on the 0..255 scale
// (column 5). Most operations multiply the matrix from the right by an operation matrix M:
// new K[i][j] = sum over k of K[i][k] x M[k][j], so that M applies to a colour first and K's
// weights after it. K's own offsets do not enter the product: each such operation replaces them by
// K's weights applied to M's offsets. Those operations return the matrix itself so that calls
// chain; a matrix must therefore be held by a shared pointer.

#include <array>
#include <cstdint>
#include <optional>

#include "rt/Runtime.h"
#include "utils/ARGB.h"
#include "utils/ColorDeficiencyTypes.h"

namespace com::vennic::utils {

class ColorMatrix : public rt::Object {
    RT_CLASS(ColorMatrix)
public:
    using Ref = std::shared_ptr<ColorMatrix>;
    // The 20 entries in row order.
    using Entries = std::array<double, 20>;

    // The identity.
    ColorMatrix();

    double m11, m12, m13, m14, m15;
    double m21, m22, m23, m24, m25;
    double m31, m32, m33, m34, m35;
    double m41, m42, m43, m44, m45;
    // Made empty by the constructor; no operation uses it.
    rt::ListRef matrix;
    ColorMatrix::Ref preHue, postHue;
    bool hueInitialized = false;

    static double LUMA_R, LUMA_G, LUMA_B, LUMA_R2, LUMA_G2, LUMA_B2, INV3;

    virtual Ref identity();
    virtual Ref invert();
    virtual Ref adjustSaturation(double s);
    virtual Ref adjustBrightness(double x);
    virtual Ref adjustBrightnessRGB(double r, double g, double b);
    virtual Ref adjustContrast(double x);
    virtual Ref adjustContrastRGB(double r, double g, double b);
    virtual Ref adjustHue(double degrees);
    virtual Ref luminance2Alpha();
    virtual Ref adjustAlphaContrast(double x);
    virtual Ref colorize(int32_t color, std::optional<double> amount = std::nullopt);
    // Conjugated rotation of the weights about the grey axis; clears the offsets.
    virtual Ref rotateHue(double degrees);
    // Each argument is a bit set of source channels (1 red, 2 green, 4 blue, 8 alpha) averaged
    // into that output channel.
    virtual Ref setChannels(std::optional<int32_t> red = std::nullopt,
                            std::optional<int32_t> green = std::nullopt,
                            std::optional<int32_t> blue = std::nullopt,
                            std::optional<int32_t> alpha = std::nullopt);
    virtual Ref average(std::optional<double> r = std::nullopt,
                        std::optional<double> g = std::nullopt,
                        std::optional<double> b = std::nullopt);
    virtual Ref threshold(double t, std::optional<double> factor = std::nullopt);
    virtual Ref desaturate();
    virtual Ref setMultiplicators(std::optional<double> r = std::nullopt,
                                  std::optional<double> g = std::nullopt,
                                  std::optional<double> b = std::nullopt,
                                  std::optional<double> a = std::nullopt);
    // Zeroes the whole rows of the flagged channels (no product).
    virtual Ref clearChannels(bool red = false, bool green = false, bool blue = false,
                              bool alpha = false);
    virtual Ref thresholdAlpha(double t, std::optional<double> factor = std::nullopt);
    virtual Ref averageRGB2Alpha();
    virtual Ref invertAlpha();
    virtual Ref rgb2Alpha(double r, double g, double b);
    virtual Ref setAlpha(double alpha);
    virtual Ref rotateRed(double degrees);
    virtual Ref rotateGreen(double degrees);
    virtual Ref rotateBlue(double degrees);
    virtual Ref shearRed(double g, double b);
    virtual Ref shearGreen(double r, double b);
    virtual Ref shearBlue(double r, double g);
    // A null kind leaves the matrix as it is.
    virtual Ref applyColorDeficiency(const ColorDeficiencyTypes::Ref& kind);
    // Reads the source's channels as values on the 0..255 scale; each output is the weighted sum
    // plus 0.5 plus the offset, cut toward zero and clamped to 0..255. Returns target.
    virtual ARGBRef applyMatrix(const ARGBRef& source, const ARGBRef& target) const;
    // v as (red, green, blue, alpha), a missing entry counting as 0; writes the four results
    // into v (growing it to four entries) and returns it.
    virtual rt::ListRef transformVector(const rt::ListRef& v) const;
    // Builds preHue and postHue once.
    virtual void initHue();
    virtual rt::ListRef toArray(const rt::ListRef& out) const;
    virtual void set(double a11, double a12, double a13, double a14, double a15, double a21,
                     double a22, double a23, double a24, double a25, double a31, double a32,
                     double a33, double a34, double a35, double a41, double a42, double a43,
                     double a44, double a45);
    virtual Ref mul(double a11, double a12, double a13, double a14, double a15, double a21,
                    double a22, double a23, double a24, double a25, double a31, double a32,
                    double a33, double a34, double a35, double a41, double a42, double a43,
                    double a44, double a45);

    // out = a x (1 - t) + b x t entry by entry; returns out.
    static Ref blendMatrixMatrix(const Ref& a, const Ref& b, const Ref& out, double t);
    // out = a x b by the product rule; any of the three may be the same matrix. Returns out.
    static Ref mulMatrixMatrix(const Ref& a, const Ref& b, const Ref& out);

    // Typed access for the engine: the entries in row order, and replacing them.
    Entries entries() const;
    void setEntries(const Entries& e);
    // K = K x M by the product rule; returns the matrix.
    Ref multiply(const Entries& m);

private:
    Ref self();
};

using ColorMatrixRef = ColorMatrix::Ref;

}  // namespace com::vennic::utils
