#pragma once
// One attribute value of a behaviour: its type name and the conversion of the stored text into
// the value that the script receives.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::behavior {

class Attribute : public rt::Object {
    RT_CLASS(Attribute)
public:
    // `parent` is accepted and not stored (see getRealValue for "thisactor").
    Attribute(int32_t ID, std::string fieldName, std::string fullName, rt::Value value,
              std::string type, rt::Value parent, bool hidden);

    int32_t ID;
    std::string fieldName;
    std::string fullName;
    std::string type;
    std::string defaultValue;  // declared; left empty
    rt::Value value;           // the text from the data files, or a list or text-keyed map
    rt::Value realValue;       // the converted value; null until getRealValue yields one
    rt::Value parent;          // the owner "thisactor" stands for
    bool hidden;

    // The value converted by type, cached once a conversion yields a value.
    virtual rt::Value getRealValue();

    std::shared_ptr<Attribute> copy() const;

    // Why `value`, given for an attribute of type `type` ("sound", "actortype", "font" or
    // "scene"), reaches the script as none: "9 names no resource", "9 names the Sound 9,Bump,
    // not a Font", "scene 7 names no scene". Empty when it names what the type asks for, when
    // the value is none on purpose (absent, "" or "null"), and for every other type.
    static std::string unresolved(const std::string& type, const rt::Value& value);

private:
    rt::Value convert() const;
};

using AttributeRef = std::shared_ptr<Attribute>;

}  // namespace com::vennic::behavior
