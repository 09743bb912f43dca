#pragma once
// The attachment of a behaviour to a scene or an actor type, with the attribute values given there.

#include "rt/Runtime.h"

namespace com::vennic::behavior {

class BehaviorInstance : public rt::Object {
    RT_CLASS(BehaviorInstance)
public:
    BehaviorInstance(int32_t behaviorID, rt::StrMapRef values)
        : behaviorID(behaviorID), values(values ? std::move(values) : rt::StrMap::make()) {}

    int32_t behaviorID;
    rt::StrMapRef values;  // attribute key -> text, real, boolean, list or text-keyed map
    bool enabled = true;
};

using BehaviorInstanceRef = std::shared_ptr<BehaviorInstance>;

}  // namespace com::vennic::behavior
