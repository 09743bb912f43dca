// The debug-drawing colour and the physics settings by name, for scripts and data.

#include <algorithm>
#include <string>

#include "physics2d/P2Classes.h"
#include "physics2d/common/P2Color.h"
#include "physics2d/common/P2Settings.h"
#include "rt/MemberAccess.h"

namespace physics2d::common {

namespace {
// The channels r, g and b are written by name and not read: a read answers null.
rt::Value unread(P2Color&) {
    return {};
}

// A channel written by name holds 0..255, as the setters store it: the packed colour shifts it.
template <int P2Color::*Channel>
void writeChannel(P2Color& color, const rt::Value& v) {
    color.*Channel = std::clamp(rt::Conv<int32_t>::from(v), 0, 255);
}
}  // namespace

RT_DEFINE_BOXED(P2Color, "physics2d.common.P2Color", rt::Object) {
    c.ctor<double, double, double>();
    c.property("r", unread, &P2Color::set_r);
    c.property("g", unread, &P2Color::set_g);
    c.property("b", unread, &P2Color::set_b);
    c.property("color", &P2Color::get_color);
    c.field("_r", &rt::readMember<&P2Color::_r>, writeChannel<&P2Color::_r>);
    c.field("_g", &rt::readMember<&P2Color::_g>, writeChannel<&P2Color::_g>);
    c.field("_b", &rt::readMember<&P2Color::_b>, writeChannel<&P2Color::_b>);
    c.method("set", &P2Color::set);
    c.method("set_r", &P2Color::set_r);
    c.method("set_g", &P2Color::set_g);
    c.method("set_b", &P2Color::set_b);
    c.method("get_color", &P2Color::get_color);
}

// Every member is a constant or a function of the class: none is written by name.
RT_DEFINE_BOXED(P2Settings, "physics2d.common.P2Settings", rt::Object) {
    c.staticProperty("VERSION", [] { return std::string(P2Settings::VERSION); });
    c.staticField("p2_pi", &P2Settings::p2_pi);
    c.staticField("p2_maxManifoldPoints", &P2Settings::p2_maxManifoldPoints);
    c.staticField("p2_aabbExtension", &P2Settings::p2_aabbExtension);
    c.staticField("p2_aabbMultiplier", &P2Settings::p2_aabbMultiplier);
    c.staticField("p2_linearSlop", &P2Settings::p2_linearSlop);
    c.staticField("p2_polygonRadius", &P2Settings::p2_polygonRadius);
    c.staticField("p2_angularSlop", &P2Settings::p2_angularSlop);
    c.staticField("p2_toiSlop", &P2Settings::p2_toiSlop);
    c.staticField("p2_maxTOIContactsPerIsland", &P2Settings::p2_maxTOIContactsPerIsland);
    c.staticField("p2_maxTOIJointsPerIsland", &P2Settings::p2_maxTOIJointsPerIsland);
    c.staticField("p2_velocityThreshold", &P2Settings::p2_velocityThreshold);
    c.staticField("p2_maxLinearCorrection", &P2Settings::p2_maxLinearCorrection);
    c.staticField("p2_maxAngularCorrection", &P2Settings::p2_maxAngularCorrection);
    c.staticField("p2_maxTranslation", &P2Settings::p2_maxTranslation);
    c.staticField("p2_maxTranslationSquared", &P2Settings::p2_maxTranslationSquared);
    c.staticField("p2_maxRotation", &P2Settings::p2_maxRotation);
    c.staticField("p2_maxRotationSquared", &P2Settings::p2_maxRotationSquared);
    c.staticField("p2_contactBaumgarte", &P2Settings::p2_contactBaumgarte);
    c.staticField("p2_timeToSleep", &P2Settings::p2_timeToSleep);
    c.staticField("p2_linearSleepTolerance", &P2Settings::p2_linearSleepTolerance);
    c.staticField("p2_angularSleepTolerance", &P2Settings::p2_angularSleepTolerance);
    c.staticMethod("p2MixFriction", &P2Settings::p2MixFriction);
    c.staticMethod("p2MixRestitution", &P2Settings::p2MixRestitution);
    // A false argument throws "Assertion Failed", as the engine's own assertions do.
    c.staticMethod("p2Assert", &P2Settings::p2Assert);
}

}  // namespace physics2d::common
