#pragma once
// The shipped game on the headless engine, entered at one of its scenes and then run one fixed
// step per frame, with a log of every sound the engine's channels started: on which step, on which
// channel, which sound resource.

#include <gtest/gtest.h>

#include <vector>

#include "behavior/Behavior.h"
#include "behavior/BehaviorManager.h"
#include "engine/core/EngineHarness.h"
#include "graphics/transitions/Transition.h"
#include "models/Sound.h"
#include "models/SoundChannel.h"

namespace gametest {

struct SoundStart {
    int step;
    int channel;
    int32_t sound;
    bool operator==(const SoundStart& o) const {
        return step == o.step && channel == o.channel && sound == o.sound;
    }
};

inline std::ostream& operator<<(std::ostream& os, const SoundStart& s) {
    return os << "{step " << s.step << ", channel " << s.channel << ", sound " << s.sound << "}";
}

class SceneSteps : public enginetest::EngineHarness {
protected:
    int steps = 0;  // fixed steps run since the scene was entered
    std::vector<SoundStart> started;

    // Switches to the scene in silence and waits, running no fixed step, until it is loaded and
    // its behaviours have started; the step count starts from there. The scene's fade-in is cut
    // short, since only a step would end it and the level's own switch waits for none.
    void enter(int32_t sceneID) {
        for (int i = 0; i < 200 && engine->leave; ++i) idle();
        ASSERT_FALSE(engine->leave);
        finishFadeIn();
        withoutStartScripts();  // the title's tune and its master volume of 0.5 stay behind
        engine->switchScene(sceneID);
        for (int i = 0;
             i < 200 && (engine->leave || !engine->scene || engine->scene->ID != sceneID); ++i)
            idle();
        ASSERT_TRUE(engine->scene);
        ASSERT_EQ(engine->scene->ID, sceneID);
        finishFadeIn();
        ASSERT_FALSE(engine->isTransitioning());
        steps = 0;
        started.clear();
        lastSound.assign(engine->channels.size(), nullptr);
        noteStarts();
        started.clear();  // what the scene found already playing is no start of its own
    }

    // Frames of one fixed step each; the sounds they started are logged.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine->acc = 1;  // the frame's 10 ms then add up to exactly one step
            frame(10);
            ++steps;
            noteStarts();
        }
    }

    // A key that goes down before the next step and up after it.
    void tap(int32_t code) {
        key(true, code);
        step();
        key(false, code);
    }

    // The scene behaviour of that name.
    com::vennic::behavior::BehaviorRef sceneBehavior(const std::string& name) const {
        return engine->behaviors ? engine->behaviors->cache->get(name) : nullptr;
    }

    std::vector<SoundStart> startsOf(int32_t sound) const {
        std::vector<SoundStart> out;
        for (const auto& s : started)
            if (s.sound == sound) out.push_back(s);
        return out;
    }

private:
    // A frame that runs no fixed step: the transitions advance by the clock alone.
    void idle() {
        engine->acc = 0;
        frame(10);
    }

    // Ends the scene's fade-in as the engine does when it completes.
    void finishFadeIn() {
        if (!engine->enter) return;
        engine->enter->deactivate();
        engine->enter->cleanup();
        engine->enter = nullptr;
    }

    void noteStarts() {
        for (size_t i = 0; i < engine->channels.size(); ++i) {
            const auto& channel = *engine->channels[i];
            // Each start makes a new playing instance; the one kept here cannot be reused for it.
            if (channel.currentSound && channel.currentSound != lastSound[i] && channel.currentClip)
                started.push_back({steps, static_cast<int>(i), channel.currentClip->ID});
            lastSound[i] = channel.currentSound;
        }
    }

    std::vector<std::shared_ptr<kit::SoundChannel>> lastSound;
};

}  // namespace gametest
