/*
 * Implements number reads, the text form, dynamic equality with its matching hash, and saturating
 * truncation to Int. ValueHash has to agree with dynEquals for ValueMap keys: Int and Float values
 * compare by value and both hash through std::hash<double>, so 1 and 1.0 land in one bucket.
 */
#include "rt/Value.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "rt/Conv.h"
#include "rt/Function.h"

namespace rt {

double Value::number() const {
    if (isInt()) return asInt();
    if (isFloat()) return asFloat();
    return 0.0;
}

std::string floatText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (d == 0) return "0";
    char buf[64];
    // Zero returned earlier, so -0.0 prints "0". Whole values below 1e21 in magnitude print in
    // fixed form with no fraction (96.0 gives "96"); the rest take the shortest round-trip form,
    // such as "0.5" or "1e+21".
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string toText(const Value& v) {
    switch (v.rep().index()) {
        case 0:
            return "null";
        case 1:
            return v.asBool() ? "true" : "false";
        case 2:
            return std::to_string(v.asInt());
        case 3:
            return floatText(v.asFloat());
        case 4:
            return v.asText();
        default:
            return v.asObject()->toString();
    }
}

bool dynEquals(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        // Mixed Int and Float compare as doubles, so Int 1 equals Float 1.0, and a NaN equals
        // nothing, not even itself.
        return a.number() == b.number();
    }
    if (a.rep().index() != b.rep().index()) return false;
    switch (a.rep().index()) {
        case 0:
            return true;
        case 1:
            return a.asBool() == b.asBool();
        case 4:
            return a.asText() == b.asText();
        default: {
            const Ref& x = a.asObject();
            const Ref& y = b.asObject();
            if (x == y) return true;
            auto* fx = dynamic_cast<const Function*>(x.get());
            // Two distinct objects are equal only when both are Functions and sameBinding reports
            // true.
            auto* fy = fx ? dynamic_cast<const Function*>(y.get()) : nullptr;
            return fx && fy && fx->sameBinding(*fy);
        }
    }
}

size_t ValueHash::operator()(const Value& v) const {
    switch (v.rep().index()) {
        case 0:
            return 0;
        case 1:
            return v.asBool() ? 1 : 2;
        case 2:
            return std::hash<double>()(static_cast<double>(v.asInt()));
        case 3:
            return std::hash<double>()(v.asFloat());
        case 4:
            return std::hash<std::string>()(v.asText());
        default: {
            // Bound methods of one object hash alike, so they can be equal as keys.
            auto* f = dynamic_cast<const Function*>(v.asObject().get());
            if (f && f->sameBinding(*f)) return 7;
            return std::hash<const void*>()(v.asObject().get());
        }
    }
}

// Clamps instead of overflowing: NaN gives 0, 3e9 gives 2147483647 and -3e9 gives -2147483648; in
// range the cast truncates toward zero, so -2.7 gives -2.
int32_t truncToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(d);
}

}  // namespace rt
