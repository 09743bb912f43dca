/*
 * Wraps a pugixml document behind XmlElement: parse copies the text into a shared Doc, and every
 * element handed out, children included, holds that Doc, so the parsed tree lives as long as any
 * element taken from it. An element stores only an opaque node pointer, which nodeOf turns back
 * into a pugi handle. Lookups that fail raise rt::TextError through where(), which names the
 * source and a line number that Doc computes from the node's offset on the first message.
 */
#include "io/XmlElement.h"

#include <algorithm>
#include <pugixml.hpp>

#include "rt/Runtime.h"

namespace com::vennic::io {

struct XmlElement::Doc {
    pugi::xml_document doc;
    std::string source;
    std::string text;                        // kept for line numbers in messages
    mutable std::vector<size_t> lineStarts;  // made on the first message

    int lineOf(ptrdiff_t offset) const {
        if (lineStarts.empty()) {
            lineStarts.push_back(0);
            for (size_t i = 0; i < text.size(); ++i)
                if (text[i] == '\n') lineStarts.push_back(i + 1);
        }
        if (offset < 0) return 0;
        return static_cast<int>(
            std::upper_bound(lineStarts.begin(), lineStarts.end(), static_cast<size_t>(offset)) -
            lineStarts.begin());
    }
};

namespace {
pugi::xml_node nodeOf(const void* p) {
    // pugi::xml_node takes a non-const pointer, hence the const_cast of the stored node.
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p)));
}

// Whether the integer at the start of `text` (decimal or 0x hexadecimal, after blanks and a sign)
// has more significant digits than 32 bits hold; the plain reading wraps such a number.
bool beyond32Bits(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool hex = text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X";
    if (hex) i += 2;
    while (i < text.size() && text[i] == '0') ++i;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit =
            hex ? rt::hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checked after each digit, so the value stays at most 0xFFFFFFFF before the next step and
        // cannot overflow 64 bits; "4294967296" returns true at its last digit, and "-4294967295"
        // false, since only the magnitude is measured.
        if (value > 0xFFFFFFFFu) return true;
    }
    return false;
}

// The attribute's text for a message: long texts are cut.
std::string shown(const std::string& text) {
    constexpr size_t kLongest = 40;
    return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
}

}  // namespace

XmlElement XmlElement::parse(std::string_view text, std::string source) {
    auto d = std::make_shared<Doc>();
    d->source = std::move(source);
    d->text.assign(text);
    pugi::xml_parse_result r = d->doc.load_buffer(d->text.data(), d->text.size(),
                                                  pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        throw rt::TextError(d->source + ": malformed XML: " + r.description() + " (line " +
                            std::to_string(d->lineOf(r.offset)) + ")");
    }
    pugi::xml_node first = d->doc.first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    if (!first) return {};
    return XmlElement(std::move(d), first.internal_object());
}

std::string XmlElement::name() const {
    return node_ ? nodeOf(node_).name() : "";
}

bool XmlElement::has(std::string_view attribute) const {
    if (!node_) return false;
    for (pugi::xml_attribute a : nodeOf(node_).attributes())
        if (attribute == a.name()) return true;
    return false;
}

std::string XmlElement::att(std::string_view attribute) const {
    if (node_) {
        for (pugi::xml_attribute a : nodeOf(node_).attributes())
            if (attribute == a.name()) return a.value();
    }
    throw rt::TextError(where() + " is missing attribute \"" + std::string(attribute) + "\"");
}

int32_t XmlElement::intAtt(std::string_view attribute) const {
    // Prefix reading through rt::leadingInt, with no range check.
    return rt::leadingInt(att(attribute));
}
double XmlElement::floatAtt(std::string_view attribute) const {
    return rt::parseFloat(att(attribute));
}
bool XmlElement::boolAtt(std::string_view attribute) const {
    return rt::parseBool(att(attribute));
}

int32_t XmlElement::intAtt(std::string_view attribute, int32_t min, int32_t max) const {
    std::string text = att(attribute);
    int32_t value = rt::leadingInt(text);
    // leadingInt wraps numbers past 32 bits, so the text itself is checked too and "4294967297"
    // cannot pass as a small value.
    if (beyond32Bits(text) || value < min || value > max)
        failRange(attribute, text, std::to_string(min), std::to_string(max));
    return value;
}

double XmlElement::floatAtt(std::string_view attribute, double min, double max) const {
    std::string text = att(attribute);
    double value = rt::parseFloat(text);
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(value >= min && value <= max))
        failRange(attribute, text, rt::floatText(min), rt::floatText(max));
    return value;
}

void XmlElement::failRange(std::string_view attribute, const std::string& text,
                           const std::string& min, const std::string& max) const {
    fail("attribute \"" + std::string(attribute) + "\" is " + shown(text) + ", out of range " +
         min + " to " + max);
}

XmlElement XmlElement::findChild(std::string_view name) const {
    if (!node_) return {};
    // Only element nodes are matched, and the result shares this element's Doc.
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlElement(doc_, c.internal_object());
    return {};
}

XmlElement XmlElement::child(std::string_view name) const {
    XmlElement c = findChild(name);
    if (!c) throw rt::TextError(where() + " is missing child element <" + std::string(name) + ">");
    return c;
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(XmlElement(doc_, c.internal_object()));
    return out;
}

bool XmlElement::hasChildElements() const {
    if (!node_) return false;
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

std::optional<std::string> XmlElement::text() const {
    if (!node_) return std::nullopt;
    pugi::xml_node first = nodeOf(node_).first_child();
    // Exactly one child node is required: an empty element, or text mixed with elements or
    // comments, gives nothing.
    if (!first || first.next_sibling()) return std::nullopt;
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return std::nullopt;
    return std::string(first.value());
}

std::string XmlElement::xml() const {
    if (!node_) return {};
    struct Text : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } text;
    // format_raw prints without indentation or added line breaks.
    nodeOf(node_).print(text, "", pugi::format_raw);
    return text.out;
}

const std::string& XmlElement::source() const {
    // A static empty string keeps the returned reference valid for an element with no document.
    static const std::string none;
    return doc_ ? doc_->source : none;
}

std::string XmlElement::where() const {
    if (!node_) return "(no element)";
    pugi::xml_node n = nodeOf(node_);
    std::string s = source().empty() ? std::string() : source() + ": ";
    s += "element <" + std::string(n.name()) + ">";
    if (doc_) {
        ptrdiff_t off = n.offset_debug();
        // offset_debug is negative when the offset is unknown, and the line is then left out.
        if (off >= 0) s += " (line " + std::to_string(doc_->lineOf(off)) + ")";
    }
    return s;
}

void XmlElement::fail(const std::string& message) const {
    throw rt::TextError(where() + ": " + message);
}

void XmlElement::rethrowWithin(const std::exception& error) const {
    std::string text = error.what();
    // rfind at position 0 tests whether the message begins with the source name; such a message is
    // thrown again unchanged, and any other is prefixed with where().
    if (!source().empty() && text.rfind(source(), 0) == 0) throw rt::TextError(text);
    fail(text);
}

}  // namespace com::vennic::io
