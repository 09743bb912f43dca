#pragma once
// Reads behaviour definitions (templates) from the behaviour definitions file.

#include "behavior/Behavior.h"
#include "io/XmlElement.h"

namespace com::vennic::io {

class BehaviorReader {
public:
    static behavior::BehaviorRef readBehavior(const XmlElement& element);
    // `forceHidden` is the behaviour's isEvent: every attribute of an attached event is hidden.
    static behavior::AttributeRef readAttribute(const XmlElement& element, bool forceHidden);
};

}  // namespace com::vennic::io
