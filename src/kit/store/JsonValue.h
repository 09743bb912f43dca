#pragma once
// Runtime values to JSON text and back, for the local store and the asset manifest.
//
// Int and Float stay apart: an Int is written as a JSON integer and a Float always with a fraction
// or exponent (1.0, not 1), and read back the same way. Floats JSON cannot hold (NaN, infinities)
// are written as {"$float": "NaN"}; a map key that starts with "$" is written with one more "$" in
// front, so no stored map is mistaken for such a marker. Text-keyed maps keep their order.

#include <string>
#include <string_view>

#include "rt/Runtime.h"

namespace kit {

class JsonValue {
public:
    // Deepest nesting of lists and maps accepted either way.
    static constexpr int MAX_DEPTH = 200;

    // The JSON text of a value made of null, Bool, Int, Float, text, List and text-keyed maps.
    // Throws TextError for anything else (a function, another object, a list that contains
    // itself, nesting beyond MAX_DEPTH). `indent` < 0 gives one line.
    static std::string write(const rt::Value& v, int indent = -1);
    // The value of a JSON text. Throws TextError naming the fault for text that is not JSON or
    // nests too deeply.
    static rt::Value parse(std::string_view text);
};

}  // namespace kit
