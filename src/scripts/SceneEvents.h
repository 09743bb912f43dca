#pragma once
// The scenes' event sheets: one scene behaviour per scene, made by name from the scene's
// behaviour list. Its `init` sets some actors' animations, starts sounds and registers the
// listeners and timed tasks that give the scene its life: the title's tune, rocking art and
// instructions; the instrument scenes' art that moves while Space is held; the closing scenes'
// timed hand-over to the next scene; the credits.
//
// Every function a sheet registers does nothing while the sheet's behaviour is disabled, except
// the follow-up tasks that another of its functions starts.

#include <cstdint>

#include "behavior/SceneScript.h"
#include "scripts/ScriptFields.h"

namespace scripts {

using SceneScript = com::vennic::behavior::SceneScript;

// A sheet whose `init` is its own; the constructor's placeholders carry nothing.
#define CLATTER_SCENE_SHEET(Name)                                                                \
    class Name : public SceneScript {                                                            \
        RT_CLASS(Name)                                                                           \
    public:                                                                                      \
        Name(int32_t placeholder, const rt::Value& engine) : SceneScript(placeholder, engine) {} \
        void init() override;                                                                    \
    };

// Data may set "left= true"; nothing reads it.
#define CLATTER_SCENE_EVENTS_0_FIELDS(X) X(bool, _lefttrue, "left= true")

// "Drum Scene_1": two lane icons; the drum tips back while Space is held.
class SceneEvents_0 : public SceneScript {
    RT_CLASS(SceneEvents_0)
public:
    SceneEvents_0(int32_t placeholder, const rt::Value& engine);
    CLATTER_SCENE_EVENTS_0_FIELDS(CLATTER_FIELD_MEMBER)
    void init() override;
};

// "Guitar Scene 3": the lane icons' pictures.
CLATTER_SCENE_SHEET(SceneEvents_2)
// "CowBell Scene 2": two lane icons; the cowbell tips forward while Space is held.
CLATTER_SCENE_SHEET(SceneEvents_3)
// "Title": the looping tune at half volume, the rocking title art, the instructions; Space starts
// the first level.
CLATTER_SCENE_SHEET(SceneEvents_4)
// "piano Scene 4": two lane icons; the piano tips while Space is held.
CLATTER_SCENE_SHEET(SceneEvents_5)
// "Lips Scene 6": the lips open while Space is held.
CLATTER_SCENE_SHEET(SceneEvents_6)

// "Banana Scene 5": nothing of its own.
class SceneEvents_7 : public SceneScript {
    RT_CLASS(SceneEvents_7)
public:
    SceneEvents_7(int32_t placeholder, const rt::Value& engine)
        : SceneScript(placeholder, engine) {}
};

// "af": false until the scene has run two seconds; Space is ignored until then.
#define CLATTER_SCENE_EVENTS_8_FIELDS(X) X(bool, _af, "af")

// "FINAL": two seconds after the scene starts, Space ends the playback and hands over to
// "Final 2" through a white fade.
class SceneEvents_8 : public SceneScript {
    RT_CLASS(SceneEvents_8)
public:
    SceneEvents_8(int32_t placeholder, const rt::Value& engine);
    CLATTER_SCENE_EVENTS_8_FIELDS(CLATTER_FIELD_MEMBER)
    void init() override;
};

// "Final 2": a short shake, the spinning art that slides off, a last sound, then the credits.
CLATTER_SCENE_SHEET(SceneEvents_9)
// "Credits": the closing sound and five lines of text.
CLATTER_SCENE_SHEET(SceneEvents_10)

#undef CLATTER_SCENE_SHEET

// Registers the ten sheets under their dotted names.
void registerSceneSheets();

}  // namespace scripts
