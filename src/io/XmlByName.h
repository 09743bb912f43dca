#pragma once
// Elements handed over by name. Scripts and data hold no parsed XML: an operation reached by name
// that reads an element takes it as its XML text, and a list of elements as a list of texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/XmlElement.h"

namespace com::vennic::io {

// The first element of `text`; malformed text is traced with the operation's name and the parser's
// reason and line, and gives none.
std::optional<XmlElement> parseByName(std::string_view text, const std::string& operation);
// Every text parsed; none at all when one of them is malformed (traced as above).
std::optional<std::vector<XmlElement>> parseEachByName(const std::vector<std::string>& texts,
                                                       const std::string& operation);

}  // namespace com::vennic::io
