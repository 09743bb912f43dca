#pragma once
// Reads "font" elements into font resources (no further attributes).

#include "io/AbstractReader.h"
#include "models/Font.h"

namespace com::vennic::io {

class FontReader : public AbstractReader {
public:
    bool accepts(const std::string& type) const override { return type == "font"; }
    models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string&,
                             const std::string& name, const XmlElement&) override {
        return std::make_shared<models::Font>(ID, atlasID, name, false);
    }
};

}  // namespace com::vennic::io
