#pragma once
// Helpers the engine's sources share; not part of the engine's interface.

#include <algorithm>
#include <cstdint>

#include "engine/GameConfig.h"

namespace com::vennic::enginedetail {

// The game's configuration record.
inline GameConfig& config() {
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

}  // namespace com::vennic::enginedetail
