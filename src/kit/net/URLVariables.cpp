#include "kit/net/URLVariables.h"

namespace kit {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

URLVariables::URLVariables(const std::string& source) : vars(rt::StrMap::make()) {
    if (!source.empty()) decode(source);
}

std::string URLVariables::escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string URLVariables::unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() &&
                   hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

void URLVariables::decode(const std::string& source) {
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find('&', start);
        if (end == std::string::npos) end = source.size();
        std::string pair = source.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string name = unescape(pair.substr(0, eq));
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
        out += escape(name) + "=" + escape(value.isText() ? value.asText() : rt::toText(value));
    }
    return out;
}

RT_DEFINE_CLASS(URLVariables, "kit.URLVariables", rt::Object) {
    c.ctor<std::string>();
    c.method("decode", &URLVariables::decode);
}

}  // namespace kit
