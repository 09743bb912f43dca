#pragma once
// Name and value pairs of a form: made from text "a=1&b=two" (percent-encoded, "+" for space)
// and written back in the same form, in the order the names were first set.

#include <string>

#include "rt/Runtime.h"

namespace kit {

class URLVariables : public rt::Object {
    RT_CLASS(URLVariables)
public:
    explicit URLVariables(const std::string& source = {});

    // Adds the pairs of a text; a later value of a name replaces the earlier one.
    void decode(const std::string& source);
    std::string toString() const override;

    void set(const std::string& name, const std::string& value) { vars->set(name, value); }
    rt::Value get(const std::string& name) const { return vars->get(name); }

    rt::StrMapRef vars;

    // Percent-encoding of every byte but letters, digits and "-_.~".
    static std::string escape(const std::string& s);
    // The reverse, also taking "+" as a space; malformed escapes are kept as they are.
    static std::string unescape(const std::string& s);
};

using URLVariablesRef = std::shared_ptr<URLVariables>;

}  // namespace kit
