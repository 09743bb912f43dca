#pragma once
// A set of resource ids whose graphics are loaded and unloaded together.

#include <string>
#include <vector>

#include "rt/Runtime.h"

namespace com::vennic::models {

class Atlas : public rt::Object {
    RT_CLASS(Atlas)
public:
    Atlas(int32_t ID, std::string name, bool allScenes, std::vector<int32_t> members)
        : ID(ID),
          name(std::move(name)),
          allScenes(allScenes),
          active(allScenes),
          members(std::move(members)) {}
    int32_t ID;
    std::string name;
    bool allScenes;
    bool active;  // the members' graphics are loaded
    std::vector<int32_t> members;
};

using AtlasRef = std::shared_ptr<Atlas>;

}  // namespace com::vennic::models
