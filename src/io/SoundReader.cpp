/*
 * Builds a sound resource from the element's stream, loop, pan and volume attributes and its own
 * "type" attribute, then sets the atlas id on the result, which the constructor call does not
 * take.
 */
#include "io/SoundReader.h"

#include "models/Sound.h"

namespace com::vennic::io {

models::ResourceRef SoundReader::read(int32_t ID, int32_t atlasID, const std::string& type,
                                      const std::string& name, const XmlElement& xml) {
    bool stream = xml.boolAtt("stream");
    bool loop = xml.boolAtt("loop");
    double pan = xml.floatAtt("pan");
    double volume = xml.floatAtt("volume");
    std::string ext = xml.att("type");
    auto s = std::make_shared<models::Sound>(ID, name, stream, loop, pan, volume, ext);
    s->atlasID = atlasID;
    return s;
}

}  // namespace com::vennic::io
