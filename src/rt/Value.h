#pragma once
// A value without a static type: null, Bool, Int (32-bit), Float (double), text, or a shared
// reference to an Object (lists, maps and functions are Objects, so they are shared by reference).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "rt/Object.h"

namespace rt {

class List;
class Function;

class Value {
public:
    using Rep = std::variant<std::monostate, bool, int32_t, double, std::string, Ref>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int32_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> r) {
        if (r) v_ = Ref(std::move(r));
    }
    // Any other integer type would be ambiguous; refuse it at compile time.
    Value(int64_t) = delete;
    Value(uint32_t) = delete;
    Value(float) = delete;

    bool isNull() const { return v_.index() == 0; }
    bool isBool() const { return v_.index() == 1; }
    bool isInt() const { return v_.index() == 2; }
    bool isFloat() const { return v_.index() == 3; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isText() const { return v_.index() == 4; }
    bool isObject() const { return v_.index() == 5; }

    bool asBool() const { return std::get<bool>(v_); }
    int32_t asInt() const { return std::get<int32_t>(v_); }
    double asFloat() const { return std::get<double>(v_); }
    // The number of an Int or Float value (0 for anything else).
    double number() const;
    const std::string& asText() const { return std::get<std::string>(v_); }
    const Ref& asObject() const { return std::get<Ref>(v_); }

    // The referenced object as T, or nullptr when this is not a reference to a T.
    template <class T>
    std::shared_ptr<T> as() const {
        if (!isObject()) return nullptr;
        return std::dynamic_pointer_cast<T>(asObject());
    }
    template <class T>
    T* ptr() const {
        if (!isObject()) return nullptr;
        return dynamic_cast<T*>(asObject().get());
    }

    const Rep& rep() const { return v_; }

private:
    Rep v_;
};

// The one text form of values: null -> "null", Bool -> "true"/"false", Int in decimal, Float
// whole values without a fraction (96.0 -> "96"), other Floats in their shortest round-trip form,
// NaN -> "NaN", lists "[a,b]", maps "{a: 1}", objects their own text.
std::string toText(const Value& v);
// The text form of a Float alone.
std::string floatText(double d);

// Equality used by searches and the listener call rule: both null, the same object, equal
// numbers (Int and Float by value), equal Bools, or equal texts.
bool dynEquals(const Value& a, const Value& b);

// Hash consistent with dynEquals (Int 1 and Float 1.0 hash alike; objects by identity).
struct ValueHash {
    size_t operator()(const Value& v) const;
};
struct ValueEq {
    bool operator()(const Value& a, const Value& b) const { return dynEquals(a, b); }
};

}  // namespace rt
