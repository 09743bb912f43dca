/*
 * Registers BehaviorInstance with the runtime, so data can build it from an ID and a value map and
 * reach its three fields by name.
 */
#include "behavior/BehaviorInstance.h"

namespace com::vennic::behavior {

RT_DEFINE_CLASS(BehaviorInstance, "com.vennic.behavior.BehaviorInstance", rt::Object) {
    c.ctor<int32_t, rt::StrMapRef>();
    c.field("behaviorID", &BehaviorInstance::behaviorID);
    c.field("values", &BehaviorInstance::values);
    c.field("enabled", &BehaviorInstance::enabled);
}

}  // namespace com::vennic::behavior
