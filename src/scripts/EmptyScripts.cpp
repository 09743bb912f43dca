/*
 * Describes the empty classes to the class registry and registers them. Each actor sheet gets the
 * three-argument constructor through `actorSheet`. `registerEmptyScripts` expands the same type
 * list that declares the sheets, so each declared sheet is also registered.
 */
#include "scripts/EmptyScripts.h"

#include "models/Actor.h"

namespace scripts {

using com::vennic::behavior::ActorScript;
using com::vennic::behavior::SceneScript;

RT_DEFINE_CLASS(Design_18_18_UI, "scripts.Design_18_18_UI", SceneScript) {
    c.ctor<int32_t, rt::Value>();
}

namespace {
// An actor sheet is made by name with the actor-script placeholders and the actor.
template <class T>
void actorSheet(rt::ClassBuilder<T>& c) {
    // `c` depends on `T`, so the `template` keyword is needed for `ctor<...>` to parse as a
    // template call.
    c.template ctor<int32_t, std::shared_ptr<com::vennic::models::Actor>, rt::Value>();
}
}  // namespace

// One definition per entry of CLATTER_ACTOR_SHEET_TYPES, 24 in all and in the same order.
RT_DEFINE_CLASS(ActorEvents_8, "scripts.ActorEvents_8", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_11, "scripts.ActorEvents_11", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_13, "scripts.ActorEvents_13", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_15, "scripts.ActorEvents_15", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_18, "scripts.ActorEvents_18", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_20, "scripts.ActorEvents_20", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_22, "scripts.ActorEvents_22", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_24, "scripts.ActorEvents_24", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_26, "scripts.ActorEvents_26", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_28, "scripts.ActorEvents_28", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_30, "scripts.ActorEvents_30", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_32, "scripts.ActorEvents_32", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_34, "scripts.ActorEvents_34", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_36, "scripts.ActorEvents_36", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_38, "scripts.ActorEvents_38", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_43, "scripts.ActorEvents_43", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_45, "scripts.ActorEvents_45", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_47, "scripts.ActorEvents_47", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_52, "scripts.ActorEvents_52", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_57, "scripts.ActorEvents_57", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_62, "scripts.ActorEvents_62", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_64, "scripts.ActorEvents_64", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_72, "scripts.ActorEvents_72", ActorScript) {
    actorSheet(c);
}
RT_DEFINE_CLASS(ActorEvents_77, "scripts.ActorEvents_77", ActorScript) {
    actorSheet(c);
}

// Only the default constructor and the two fields, `s` and `a`, are exposed by name.
RT_DEFINE_CLASS(MyScripts, "scripts.MyScripts", rt::Object) {
    c.ctor<>();
    c.field("s", &MyScripts::s);
    c.field("a", &MyScripts::a);
}

void registerEmptyScripts() {
// Each listed type T becomes `rt::registerClass(ActorEvents_T::staticClass());`. Example: 38
// registers `ActorEvents_38`, the sheet of the note.
#define CLATTER_REGISTER_ACTOR_SHEET(T) rt::registerClass(ActorEvents_##T::staticClass());
    CLATTER_ACTOR_SHEET_TYPES(CLATTER_REGISTER_ACTOR_SHEET)
#undef CLATTER_REGISTER_ACTOR_SHEET
    rt::registerClasses<Design_18_18_UI, MyScripts>();
}

}  // namespace scripts
