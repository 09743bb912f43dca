// The scripting functions of values: comparisons, conversions and type tests of dynamic values,
// and groups by name.

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "models/actor/Group.h"

namespace com::vennic::behavior {

// Equality is exactly what rt::dynEquals decides.
bool Script::sameAs(const rt::Value& one, const rt::Value& two) {
    return rt::dynEquals(one, two);
}

// Short-circuits, so two is not compared once one matches.
bool Script::sameAsAny(const rt::Value& o, const rt::Value& one, const rt::Value& two) {
    return sameAs(o, one) || sameAs(o, two);
}

// Null is false and a Bool is its own value. Any other value is true only when its text form is
// exactly "true".
bool Script::asBoolean(const rt::Value& o) {
    if (o.isNull()) return false;
    if (o.isBool()) return o.asBool();
    return rt::toText(o) == "true";
}

// A negative direction asks whether one sorts before two; any other direction, 0 included, asks
// whether it sorts after. Equal strings give false both ways.
bool Script::strCompare(const std::string& one, const std::string& two, int32_t direction) {
    return direction < 0 ? one < two : one > two;
}

bool Script::strCompareBefore(const std::string& a, const std::string& b) {
    return strCompare(a, b, -1);
}
bool Script::strCompareAfter(const std::string& a, const std::string& b) {
    return strCompare(a, b, 1);
}

// Null gives 0 and Bool gives 1 or 0. Text, or any other value's text form, goes through
// rt::parseFloat.
double Script::asNumber(const rt::Value& o) {
    if (o.isNull()) return 0.0;
    if (o.isNumber()) return o.number();
    if (o.isBool()) return o.asBool() ? 1.0 : 0.0;
    return rt::parseFloat(o.isText() ? o.asText() : rt::toText(o));
}

bool Script::isPrimitive(const rt::Value& o) {
    return o.isBool() || o.isNumber();
}

// Numbers and Bools always count as having a value, even 0 and false. Text counts only when it is
// not empty; any other non-null value counts.
bool Script::hasValue(const rt::Value& o) {
    if (isPrimitive(o)) return true;
    if (o.isText()) return !o.asText().empty();
    return !o.isNull();
}

// Bool, Float, Int and Text each give their own zero value; anything else gives null.
rt::Value Script::getDefaultValue(const rt::Value& o) {
    if (o.isBool()) return rt::Value(false);
    if (o.isFloat()) return rt::Value(0.0);
    if (o.isInt()) return rt::Value(0);
    if (o.isText()) return rt::Value(std::string());
    return {};
}

std::shared_ptr<models::actor::Group> Script::getGroupByName(const std::string& groupName) {
    return engine ? engine->getGroupByName(groupName) : nullptr;
}

void Script::describeValueFunctions(rt::ClassBuilder<Script>& c) {
    c.staticMethod("sameAs", &Script::sameAs);
    c.staticMethod("sameAsAny", &Script::sameAsAny);
    c.staticMethod("asBoolean", &Script::asBoolean);
    c.staticMethod("strCompare", &Script::strCompare);
    c.staticMethod("strCompareBefore", &Script::strCompareBefore);
    c.staticMethod("strCompareAfter", &Script::strCompareAfter);
    c.staticMethod("asNumber", &Script::asNumber);
    c.staticMethod("hasValue", &Script::hasValue);
    c.staticMethod("isPrimitive", &Script::isPrimitive);
    c.staticMethod("getDefaultValue", &Script::getDefaultValue);
    c.staticMethod("getGroupByName", &Script::getGroupByName);
}

}  // namespace com::vennic::behavior
