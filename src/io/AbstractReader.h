#pragma once
// A resource reader: turns one element of the resource list into a resource.

#include <memory>
#include <string>

#include "io/XmlElement.h"
#include "models/Resource.h"

namespace com::vennic::io {

class AbstractReader {
public:
    virtual ~AbstractReader() = default;
    // Whether this reader reads elements named `type` (whole name, case included).
    virtual bool accepts(const std::string& type) const = 0;
    // The resource the element describes, or nullptr.
    virtual models::ResourceRef read(int32_t ID, int32_t atlasID, const std::string& type,
                                     const std::string& name, const XmlElement& xml) = 0;
};

}  // namespace com::vennic::io
