#pragma once
// Reads "sound" and "music" elements into sound resources.

#include "io/AbstractReader.h"

namespace com::vennic::io {

class SoundReader : public AbstractReader {
public:
    bool accepts(const std::string& type) const override {
        return type == "sound" || type == "music";
    }
    models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string& type,
                             const std::string& name, const XmlElement& xml) override;
};

}  // namespace com::vennic::io
