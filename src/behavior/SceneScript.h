#pragma once
// Base of the scripts of scene behaviours. Made by name with (integer placeholder, engine
// placeholder); both carry nothing, the engine is reached through Script::engine.

#include "behavior/Script.h"

namespace com::vennic::behavior {

class SceneScript : public Script {
    RT_CLASS(SceneScript)
public:
    SceneScript() = default;
    SceneScript(int32_t /*placeholder*/, const rt::Value& /*engine placeholder*/) {}
};

using SceneScriptRef = std::shared_ptr<SceneScript>;

}  // namespace com::vennic::behavior
