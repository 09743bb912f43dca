#pragma once
// Tuning constants of the physics engine, the material-mixing rules and its assertion.

#include <cmath>

namespace physics2d::common {

class P2Settings {
public:
    static constexpr const char* VERSION = "2.1alpha";
    static constexpr double p2_pi = 3.141592653589793;
    static constexpr int p2_maxManifoldPoints = 2;
    static constexpr double p2_aabbExtension = 0.1;
    static constexpr double p2_aabbMultiplier = 2.0;
    static constexpr double p2_linearSlop = 0.005;
    static constexpr double p2_polygonRadius = 0.01;
    // Angle constants are the decimal factor times pi, kept in this form so values are bit-exact.
    static constexpr double p2_angularSlop = 0.011111111111111112 * p2_pi;
    static constexpr double p2_toiSlop = 0.04;
    static constexpr int p2_maxTOIContactsPerIsland = 32;
    static constexpr int p2_maxTOIJointsPerIsland = 32;
    static constexpr double p2_velocityThreshold = 1.0;
    static constexpr double p2_maxLinearCorrection = 0.2;
    static constexpr double p2_maxAngularCorrection = 0.044444444444444446 * p2_pi;
    static constexpr double p2_maxTranslation = 2.0;
    static constexpr double p2_maxTranslationSquared = 4.0;
    static constexpr double p2_maxRotation = p2_pi * 0.5;
    static constexpr double p2_maxRotationSquared = p2_maxRotation * p2_maxRotation;
    static constexpr double p2_contactBaumgarte = 0.2;
    static constexpr double p2_timeToSleep = 0.5;
    static constexpr double p2_linearSleepTolerance = 0.01;
    static constexpr double p2_angularSleepTolerance = 0.011111111111111112 * p2_pi;

    // Inline: the solver calls these for every contact in every step.
    // Friction of a contact between two fixtures: the geometric mean.
    static double p2MixFriction(double friction1, double friction2) {
        return std::sqrt(friction1 * friction2);
    }
    // Restitution of a contact: the larger of the two.
    static double p2MixRestitution(double restitution1, double restitution2) {
        return restitution1 > restitution2 ? restitution1 : restitution2;
    }
    // Throws rt::TextError("Assertion Failed") when a is false.
    static void p2Assert(bool a) {
        if (!a) [[unlikely]]
            assertionFailed();
    }

private:
    [[noreturn]] static void assertionFailed();
};

}  // namespace physics2d::common
