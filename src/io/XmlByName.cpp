// Elements handed over by name as their XML text.

#include "io/XmlByName.h"

#include "rt/TextError.h"
#include "rt/Trace.h"

namespace com::vennic::io {

std::optional<XmlElement> parseByName(std::string_view text, const std::string& operation) {
    try {
        // Only rt::TextError is caught and traced; any other exception passes to the caller.
        return XmlElement::parse(text, operation);
    } catch (const rt::TextError& e) {
        rt::trace("XmlElement", __LINE__, e.text());
        return std::nullopt;
    }
}

std::optional<std::vector<XmlElement>> parseEachByName(const std::vector<std::string>& texts,
                                                       const std::string& operation) {
    std::vector<XmlElement> elements;
    elements.reserve(texts.size());
    for (const std::string& text : texts) {
        std::optional<XmlElement> e = parseByName(text, operation);
        // One malformed text discards the elements already parsed; an empty list gives an empty
        // vector, not none.
        if (!e) return std::nullopt;
        elements.push_back(std::move(*e));
    }
    return elements;
}

}  // namespace com::vennic::io
