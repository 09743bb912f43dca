#pragma once
// A font file known to the asset registry: its path and name. The glyphs themselves are read by
// whoever draws with it.

#include <string>

#include "rt/Runtime.h"

namespace kit {

class Font : public rt::Object {
    RT_CLASS(Font)
public:
    explicit Font(std::string path = {});

    std::string path;
    // The file name without folder and extension.
    std::string fontName;
};

using FontRef = std::shared_ptr<Font>;

}  // namespace kit
