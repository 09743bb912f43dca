#pragma once
// A group of the game: id and name.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::models {

class GroupDef : public rt::Object {
    RT_CLASS(GroupDef)
public:
    GroupDef(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}
    int32_t ID;
    std::string name;
};

}  // namespace com::vennic::models
