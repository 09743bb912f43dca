#pragma once
// The classes that the engine, its platform layer, the physics library and the runtime offer to
// scripts and data by their dotted names. Every game's class registration calls this first, then
// registers its own classes (scripts/ClassList.h).

namespace com::vennic {

// Makes every such class resolvable by its dotted name.
void registerEngineClasses();

}  // namespace com::vennic
