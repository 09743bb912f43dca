/*
 * One process-wide record, made on first use and shared by every caller.
 */
#include "engine/GameConfig.h"

namespace com::vennic {

GameConfig& GameConfig::current() {
    static GameConfig config;
    return config;
}

}  // namespace com::vennic
