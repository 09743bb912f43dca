/*
 * Binds the fallback root sprite to the kit's current stage and registers its default constructor.
 */
#include "engine/DocumentClass.h"

#include "kit/app/Lib.h"

std::shared_ptr<kit::Stage> DocumentClass::get_stage() const {
    return kit::Lib::current()->stageRef();
}

RT_DEFINE_CLASS(DocumentClass, "DocumentClass", Universal) {
    c.ctor<>();
}
