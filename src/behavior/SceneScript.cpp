/*
 * Registers SceneScript by name with its two-argument constructor.
 */
#include "behavior/SceneScript.h"

namespace com::vennic::behavior {

RT_DEFINE_CLASS(SceneScript, "com.vennic.behavior.SceneScript", Script) {
    c.ctor<int32_t, rt::Value>();
}

}  // namespace com::vennic::behavior
