// The scripting functions of colour filters: descriptors that name a filter and carry its
// parameters, for Actor::setFilter.

#include "behavior/Script.h"
#include "utils/ColorMatrix.h"

namespace com::vennic::behavior {

using utils::ColorMatrix;

namespace {

// The name followed by the matrix's 20 entries in row order.
rt::ListRef matrixDescriptor(const char* name, const ColorMatrix& m) {
    // The name goes first, so a reader of the list takes index 0 as the filter's kind and indices
    // 1 to 20 as the matrix.
    auto out = rt::List::make({rt::Value(std::string(name))});
    for (double e : m.entries()) out->push(rt::Value(e));
    return out;
}

}  // namespace

// The grayscale and negative descriptors carry no parameters, so the list holds only the name.
rt::ListRef Script::createGrayscaleFilter() {
    return rt::List::make({rt::Value(std::string("GrayscaleFilter"))});
}

rt::ListRef Script::createSepiaFilter() {
    auto m = std::make_shared<ColorMatrix>();
    // Each colour row sums to 1.0, so the three channels are blended with nearly equal weights.
    // The fifth column adds 30 to red and 20 to green, which gives the warm cast. The alpha row
    // passes alpha through unchanged.
    m->set(0.34, 0.33, 0.33, 0, 30,  //
           0.33, 0.34, 0.33, 0, 20,  //
           0.33, 0.33, 0.34, 0, 0,   //
           0, 0, 0, 1, 0);
    return matrixDescriptor("SepiaFilter", *m);
}

rt::ListRef Script::createNegativeFilter() {
    return rt::List::make({rt::Value(std::string("NegativeFilter"))});
}

rt::ListRef Script::createTintFilter(int32_t color, std::optional<double> amount) {
    // The colour is split into its red, green and blue bytes, and any high byte is masked away.
    // For example, 0xFF8000 gives 255, 128 and 0. A missing amount becomes 1.0.
    return rt::List::make({rt::Value(std::string("TintFilter")), rt::Value((color >> 16) & 0xFF),
                           rt::Value((color >> 8) & 0xFF), rt::Value(color & 0xFF),
                           rt::Value(amount.value_or(1.0))});
}

rt::ListRef Script::createHueFilter(double h) {
    auto m = std::make_shared<ColorMatrix>();
    m->adjustHue(h)->adjustSaturation(1);
    return matrixDescriptor("HueFilter", *m);
}

rt::ListRef Script::createSaturationFilter(double s) {
    auto m = std::make_shared<ColorMatrix>();
    // Scripts give saturation as a percentage, so 50 reaches the matrix as 0.5.
    m->adjustSaturation(s / 100);
    return matrixDescriptor("SaturationFilter", *m);
}

rt::ListRef Script::createBrightnessFilter(double b) {
    auto m = std::make_shared<ColorMatrix>();
    // Brightness is also a percentage here, so -25 is passed on as -0.25.
    m->adjustBrightness(b / 100);
    return matrixDescriptor("BrightnessFilter", *m);
}

// Each creator is registered as a static script method under the name that scripts call it by.
void Script::describeFilterFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("createGrayscaleFilter", &Script::createGrayscaleFilter);
    c.staticMethod("createSepiaFilter", &Script::createSepiaFilter);
    c.staticMethod("createNegativeFilter", &Script::createNegativeFilter);
    c.staticMethod("createTintFilter", &Script::createTintFilter);
    c.staticMethod("createHueFilter", &Script::createHueFilter);
    c.staticMethod("createSaturationFilter", &Script::createSaturationFilter);
    c.staticMethod("createBrightnessFilter", &Script::createBrightnessFilter);
}

}  // namespace com::vennic::behavior
