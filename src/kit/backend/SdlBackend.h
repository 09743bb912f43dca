#pragma once
// The real window: SDL2 with an OpenGL ES 2.0 context (or a desktop GL context offering the same
// functions when ES is not available). This header does not include SDL.

#include <memory>
#include <string>

#include "kit/backend/Backend.h"

namespace kit {

std::shared_ptr<Backend> makeSdlBackend();

// Shows SDL's message box; false when no display can show it.
bool showSdlErrorBox(const std::string& caption, const std::string& text);

}  // namespace kit
