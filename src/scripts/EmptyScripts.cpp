#include "scripts/EmptyScripts.h"

#include "models/Actor.h"

namespace scripts {

using com::vennic::behavior::ActorScript;
using com::vennic::behavior::SceneScript;

RT_DEFINE_CLASS(Design_18_18_UI, "scripts.Design_18_18_UI", SceneScript) {
    c.ctor<int32_t, rt::Value>();
}

#define CLATTER_DEFINE_ACTOR_SHEET(T)                                              \
    RT_DEFINE_CLASS(ActorEvents_##T, "scripts.ActorEvents_" #T, ActorScript) {     \
        c.ctor<int32_t, std::shared_ptr<com::vennic::models::Actor>, rt::Value>(); \
    }
CLATTER_ACTOR_SHEET_TYPES(CLATTER_DEFINE_ACTOR_SHEET)
#undef CLATTER_DEFINE_ACTOR_SHEET

RT_DEFINE_CLASS(MyScripts, "scripts.MyScripts", rt::Object) {
    c.ctor<>();
    c.field("s", &MyScripts::s);
    c.field("a", &MyScripts::a);
}

void registerEmptyScripts() {
#define CLATTER_REGISTER_ACTOR_SHEET(T) rt::registerClass(ActorEvents_##T::staticClass());
    CLATTER_ACTOR_SHEET_TYPES(CLATTER_REGISTER_ACTOR_SHEET)
#undef CLATTER_REGISTER_ACTOR_SHEET
    rt::registerClasses<Design_18_18_UI, MyScripts>();
}

}  // namespace scripts
