#pragma once
// The engine over the shipped game's data on the headless backend with a manual clock, its first
// scene swapped for an empty one at rest (no start-of-play fade, no tweens).

#include "BenchScene.h"

struct HeadlessEngine : bench::GameEngine {
    explicit HeadlessEngine(const char* sceneName = "Empty") {
        engine->cleanup();  // the first scene goes: an empty scene instead
        engine->scene = std::make_shared<com::vennic::models::Scene>(0, sceneName);
        kit::Tweener::stopAll();
    }
};
