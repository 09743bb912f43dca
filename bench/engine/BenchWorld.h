#pragma once
// The engine benchmarks' world: the headless engine at rest in an empty scene, with one update
// listener and the space control.

#include "engine/HeadlessEngine.h"
#include "engine/Input.h"

namespace benchengine {

using com::vennic::Engine;

struct World : HeadlessEngine {
    World() {
        engine->whenUpdatedListeners->push(rt::Value(rt::fn([](double) {})));
        com::vennic::Input::define("space", rt::List::make({rt::Value(32)}));
    }
};

}  // namespace benchengine
