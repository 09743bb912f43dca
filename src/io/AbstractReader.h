#pragma once
// A resource reader: turns one element of the resource list into a resource.

#include <memory>
#include <string>

#include "io/XmlElement.h"
#include "models/Resource.h"
#include "rt/Boxed.h"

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

// Readers are described by name (ReadersReflect.cpp) without being objects of the runtime.
RT_BOXED(AbstractReader, AbstractReader)
class ActorTypeReader;
class BackgroundReader;
class FontReader;
class SoundReader;
class SpriteReader;
class TilesetReader;
RT_BOXED(ActorTypeReader, AbstractReader)
RT_BOXED(BackgroundReader, AbstractReader)
RT_BOXED(FontReader, AbstractReader)
RT_BOXED(SoundReader, AbstractReader)
RT_BOXED(SpriteReader, AbstractReader)
RT_BOXED(TilesetReader, AbstractReader)

}  // namespace com::vennic::io
