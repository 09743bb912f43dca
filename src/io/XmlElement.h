#pragma once
// Read access to one element of a parsed XML document, with the data files' rules: an attribute or
// child element read by name is required (its absence raises an rt::TextError naming the file, the
// element and the attribute), children are all child elements in document order, and numbers are
// parsed by prefix (see rt/Parse.h).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace com::vennic::io {

class XmlElement {
public:
    // No element ("no value").
    XmlElement() = default;

    // Parses `text` and returns its first element. `source` names the text in error messages
    // (a file name). Malformed XML raises an rt::TextError naming the source, the reason and the
    // line (a text without any element is malformed too).
    static XmlElement parse(std::string_view text, std::string source);

    explicit operator bool() const { return node_ != nullptr; }

    std::string name() const;
    bool has(std::string_view attribute) const;
    // The attribute's text; raises when it is missing.
    std::string att(std::string_view attribute) const;
    // Integer, real and boolean readings of a required attribute.
    int32_t intAtt(std::string_view attribute) const;
    double floatAtt(std::string_view attribute) const;
    bool boolAtt(std::string_view attribute) const;
    // Bounded readings for numbers that become a size, a count or a loop bound: a value outside
    // min to max (an integer beyond 32 bits or a real that is not a number included) raises an
    // rt::TextError naming the file, the element, the attribute and the value as written.
    int32_t intAtt(std::string_view attribute, int32_t min, int32_t max) const;
    double floatAtt(std::string_view attribute, double min, double max) const;
    // The first child element of that name; raises when there is none.
    XmlElement child(std::string_view name) const;
    // The first child element of that name, or no element.
    XmlElement findChild(std::string_view name) const;
    // Every child element in document order.
    std::vector<XmlElement> children() const;
    bool hasChildElements() const;
    // The element's content when it is exactly one text (or CDATA) node; nothing otherwise.
    std::optional<std::string> text() const;
    // The element as XML text, with everything inside it; empty for no element.
    std::string xml() const;

    // The name of the text the element came from.
    const std::string& source() const;
    // "file: element <name> (line n)" for messages.
    std::string where() const;
    // Raises an rt::TextError of where() followed by the message.
    [[noreturn]] void fail(const std::string& message) const;
    // Raises `error` again, prefixed with where() unless it already names this file.
    [[noreturn]] void rethrowWithin(const std::exception& error) const;

private:
    [[noreturn]] void failRange(std::string_view attribute, const std::string& text,
                                const std::string& min, const std::string& max) const;

    struct Doc;
    XmlElement(std::shared_ptr<const Doc> doc, const void* node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const Doc> doc_;
    const void* node_ = nullptr;  // a pugi::xml_node_struct of doc_
};

}  // namespace com::vennic::io
