#pragma once
// Reads "actor" elements into actor types, and the behaviour-values form ("snippets") shared with
// scene files.

#include "behavior/BehaviorInstance.h"
#include "io/AbstractReader.h"

namespace com::vennic::io {

class ActorTypeReader : public AbstractReader {
public:
    bool accepts(const std::string& type) const override { return type == "actor"; }
    models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string& type,
                             const std::string& name, const XmlElement& xml) override;

    // Behaviour id text -> BehaviorInstance, from the children of a "snippets" element.
    static rt::StrMapRef readBehaviors(const XmlElement& element);
    static behavior::BehaviorInstanceRef readBehavior(const XmlElement& element);
    static rt::ListRef readList(const XmlElement& element);
    static rt::StrMapRef readMap(const XmlElement& element);
};

}  // namespace com::vennic::io
