/*
 * Derives a font's name from its path and tells which asset kind names the registry recognises.
 */
#include "kit/assets/Font.h"

#include "kit/assets/AssetType.h"

namespace kit {

Font::Font(std::string p) : path(std::move(p)) {
    // For "fonts/Sans.Bold.ttf" the name is "Sans.Bold": only the last dot splits off, and a file
    // name without a dot is kept whole.
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    fontName = dot == std::string::npos ? file : file.substr(0, dot);
}

bool AssetType::known(const std::string& n) {
    return n == BINARY || n == FONT || n == IMAGE || n == MOVIE_CLIP || n == MUSIC || n == SOUND ||
           n == TEMPLATE || n == TEXT;
}

RT_DEFINE_CLASS(Font, "kit.Font", rt::Object) {
    c.ctor<std::string>();
    c.field("fontName", &Font::fontName);
}

}  // namespace kit
