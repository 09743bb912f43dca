#pragma once
// Registers every class of the program in the class registry, so that each can be found and
// created by its dotted name (behaviour scripts, the game's configuration, attribute types), and
// hands the game's configuration to the engine.

namespace scripts {

void registerAllClasses();

}  // namespace scripts
