#pragma once
// Reads "background" resource elements into image backgrounds, and a scene's "color-bg" and
// "grad-bg" elements into colour and gradient backgrounds.

#include "io/AbstractReader.h"

namespace com::vennic::io {

class BackgroundReader : public AbstractReader {
public:
    bool accepts(const std::string& type) const override { return type == "background"; }
    models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string& type,
                             const std::string& name, const XmlElement& xml) override;
};

}  // namespace com::vennic::io
