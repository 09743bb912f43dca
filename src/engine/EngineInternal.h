#pragma once
// Helpers the engine's sources share.

#include <algorithm>
#include <cstdint>

#include "engine/GameConfig.h"

namespace com::vennic {

namespace {

GameConfig& config() {
    return GameConfig::current();
}

// One more than the largest id of the table's values, 0 for an empty table.
template <class Table>
int32_t nextIdOf(const Table& table) {
    int32_t top = -1;
    for (const auto& [key, value] : table)
        if (value) top = std::max(top, value->ID);
    return top + 1;
}

}  // namespace

}  // namespace com::vennic
