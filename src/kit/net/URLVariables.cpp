/*
 * Parses and writes form-encoded text to and from the string map held in vars. decode splits on
 * "&" and "=" and unescapes each part; toString escapes each name and value and joins the pairs
 * with "&".
 */
#include "kit/net/URLVariables.h"

namespace kit {

URLVariables::URLVariables(const std::string& source) : vars(rt::StrMap::make()) {
    if (!source.empty()) decode(source);
}

std::string URLVariables::escape(const std::string& s) {
    return rt::percentEncode(s, "-_.~");
}

std::string URLVariables::unescape(const std::string& s) {
    std::string out;
    // A "%" needs two hex digits after it, so a trailing "%4" or a "%zz" is copied as it is;
    // "a%20b+c" gives "a b c".
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && rt::hexDigit(s[i + 1]) >= 0 &&
                   rt::hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(rt::hexDigit(s[i + 1]) * 16 + rt::hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void URLVariables::decode(const std::string& source) {
    size_t start = 0;
    // The <= lets the loop reach the empty segment after a trailing "&", which is skipped like the
    // empty pairs that "&&" produces.
    while (start <= source.size()) {
        size_t end = source.find('&', start);
        if (end == std::string::npos) end = source.size();
        std::string pair = source.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string name = unescape(pair.substr(0, eq));
            // A pair without "=" gets an empty value: "flag" sets flag to "".
            std::string value = eq == std::string::npos ? "" : unescape(pair.substr(eq + 1));
            vars->set(name, value);
        }
        start = end + 1;
    }
}

std::string URLVariables::toString() const {
    std::string out;
    for (const auto& [name, value] : vars->entries()) {
        if (!out.empty()) out += '&';
        // Values that are not text are written through rt::toText.
        out += escape(name) + "=" + escape(value.isText() ? value.asText() : rt::toText(value));
    }
    return out;
}

RT_DEFINE_CLASS(URLVariables, "kit.URLVariables", rt::Object) {
    c.ctor<std::string>();
    c.method("decode", &URLVariables::decode);
}

}  // namespace kit
