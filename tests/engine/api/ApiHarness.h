#pragma once
// The headless engine with the game's data and no transition running, and the scripting
// functions called by name, with untyped arguments, as scripts call them.

#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/core/EngineHarness.h"

namespace apitest {

using namespace enginetest;

inline rt::Value byName(std::string_view name, std::initializer_list<rt::Value> args = {}) {
    return rt::callStatic(Script::staticClass(), name,
                          std::span<const rt::Value>(args.begin(), args.size()));
}

class ApiHarness : public EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        withoutTransitions();
    }
};

}  // namespace apitest
