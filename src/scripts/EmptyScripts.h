#pragma once
// The game's classes without code of their own. The data attaches them by class name, so each
// must exist: an empty scene behaviour, one empty sheet per actor type, and a holder class that
// nothing creates.

#include <cstdint>
#include <memory>

#include "behavior/ActorScript.h"
#include "behavior/SceneScript.h"
#include "scripts/MyAssets.h"

namespace scripts {

// An empty scene behaviour: no fields, the inherited `init`.
class Design_18_18_UI : public com::vennic::behavior::SceneScript {
    RT_CLASS(Design_18_18_UI)
public:
    Design_18_18_UI(int32_t placeholder, const rt::Value& engine)
        : SceneScript(placeholder, engine) {}
};

// The actor types that carry an empty sheet, in ascending order. Type 38 is the note that the
// level creates on every hit.
// clang-format off
#define CLATTER_ACTOR_SHEET_TYPES(X)                                                     \
    X(8) X(11) X(13) X(15) X(18) X(20) X(22) X(24) X(26) X(28) X(30) X(32) X(34) X(36) \
    X(38) X(43) X(45) X(47) X(52) X(57) X(62) X(64) X(72) X(77)
// clang-format on

// The empty sheet of one actor type: the actor goes to the base, `init` is the inherited one.
#define CLATTER_ACTOR_SHEET(T)                                                    \
    class ActorEvents_##T : public com::vennic::behavior::ActorScript {           \
        RT_CLASS(ActorEvents_##T)                                                 \
    public:                                                                       \
        ActorEvents_##T(int32_t placeholder,                                      \
                        const std::shared_ptr<com::vennic::models::Actor>& actor, \
                        const rt::Value& engine)                                  \
            : ActorScript(placeholder, actor, engine) {}                          \
    };
CLATTER_ACTOR_SHEET_TYPES(CLATTER_ACTOR_SHEET)
#undef CLATTER_ACTOR_SHEET

// Holds the scripting base and the game's configuration. Registered; nothing creates it or reads
// its fields.
class MyScripts : public rt::Object {
    RT_CLASS(MyScripts)
public:
    MyScripts() = default;
    std::shared_ptr<com::vennic::behavior::Script> s;
    std::shared_ptr<MyAssets> a;
};

// Registers the classes above under their dotted names.
void registerEmptyScripts();

}  // namespace scripts
