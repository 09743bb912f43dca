#pragma once
// Registers every class of the program in the class registry, so that each can be found and
// created by its dotted name (behaviour scripts, the game's configuration, attribute types), and
// hands the game's configuration to the engine. The process entry (main.cpp) calls it before
// anything starts. Each game defines it once, in its own scripts library: the engine's classes
// (com::vennic::registerEngineClasses), then the game's own, then its configuration.

namespace scripts {

void registerAllClasses();

}  // namespace scripts
