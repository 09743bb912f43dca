#pragma once
// Reads behaviour definitions (templates) from the behaviour definitions file.

#include "behavior/Behavior.h"
#include "io/XmlElement.h"
#include "rt/Boxed.h"

namespace com::vennic::io {

class BehaviorReader {
public:
    static behavior::BehaviorRef readBehavior(const XmlElement& element);
    // `forceHidden` is the behaviour's isEvent: every attribute of an attached event is hidden.
    static behavior::AttributeRef readAttribute(const XmlElement& element, bool forceHidden);
};

// Named by its dotted name (ReadersReflect.cpp); it has only statics.
RT_BOXED(BehaviorReader, BehaviorReader)

}  // namespace com::vennic::io
