#pragma once
// Converters between Value and typed C++ at the by-name boundary (fields set by name, methods and
// listeners called with untyped arguments):
//   int32_t: null or a non-number -> 0, Float -> truncated toward zero (NaN -> 0, saturated),
//            Bool -> 0 or 1
//   double:  null or a non-number -> 0, Int -> its value, Bool -> 0 or 1
//   bool:    Bool -> itself, numbers -> non-zero, null and everything else -> false
//   std::string: a text -> itself, null -> "", anything else -> its text form
//   std::shared_ptr<U>: a reference to a U (or a subclass), anything else -> nullptr
//   std::optional<T>: null -> nullopt, anything else -> Conv<T>
//   Value: unchanged

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "rt/Value.h"

namespace rt {

template <class T, class = void>
struct Conv;

template <>
struct Conv<Value> {
    static Value from(const Value& v) { return v; }
    static Value to(Value v) { return v; }
};

int32_t truncToInt(double d);

template <>
struct Conv<int32_t> {
    static int32_t from(const Value& v) {
        if (v.isInt()) return v.asInt();
        if (v.isFloat()) return truncToInt(v.asFloat());
        if (v.isBool()) return v.asBool() ? 1 : 0;
        return 0;
    }
    static Value to(int32_t i) { return Value(i); }
};

template <>
struct Conv<double> {
    static double from(const Value& v) {
        if (v.isFloat()) return v.asFloat();
        if (v.isInt()) return v.asInt();
        if (v.isBool()) return v.asBool() ? 1.0 : 0.0;
        return 0.0;
    }
    static Value to(double d) { return Value(d); }
};

template <>
struct Conv<bool> {
    static bool from(const Value& v) {
        if (v.isBool()) return v.asBool();
        if (v.isInt()) return v.asInt() != 0;
        if (v.isFloat()) return v.asFloat() != 0.0 && !std::isnan(v.asFloat());
        return false;
    }
    static Value to(bool b) { return Value(b); }
};

template <>
struct Conv<std::string> {
    static std::string from(const Value& v) {
        if (v.isText()) return v.asText();
        if (v.isNull()) return {};
        return toText(v);
    }
    static Value to(std::string s) { return Value(std::move(s)); }
};

template <class U>
struct Conv<std::shared_ptr<U>, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static std::shared_ptr<U> from(const Value& v) { return v.as<U>(); }
    static Value to(std::shared_ptr<U> p) { return Value(std::move(p)); }
};

template <class T>
struct Conv<std::optional<T>> {
    static std::optional<T> from(const Value& v) {
        if (v.isNull()) return std::nullopt;
        return Conv<T>::from(v);
    }
    static Value to(const std::optional<T>& o) { return o ? Conv<T>::to(*o) : Value(); }
};

// The converter for a parameter type as written (const T&, T&&, T).
template <class T>
using ConvOf = Conv<std::remove_cv_t<std::remove_reference_t<T>>>;

}  // namespace rt
