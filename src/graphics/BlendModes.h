#pragma once
// The blend-mode names of the scene description ("add", "multiply" ...) and the display list's
// blend modes they stand for. Names match exactly, in lower case.

#include <map>
#include <optional>
#include <string>

#include "rt/Runtime.h"

namespace com::vennic::graphics {

class BlendModes : public rt::Object {
    RT_CLASS(BlendModes)
public:
    static const std::map<std::string, std::string> stringBlendMap;

    // The kit's blend mode of a name; none for a name not in the map.
    static std::optional<std::string> get(const std::string& name);
};

}  // namespace com::vennic::graphics
