#pragma once
// The scenes' caption: a line of text in the default font at the top left of the screen, and
// below it, once the hopper has landed, how many times it did. The hopper's behaviour reports
// each landing with the message "landed", delivered by name.

#include <string>

#include "behavior/SceneScript.h"

namespace hopper {

class Caption : public com::vennic::behavior::SceneScript {
    RT_CLASS(Caption)
public:
    // How the engine makes a scene behaviour's script by name: two placeholders.
    Caption(int32_t placeholder, const rt::Value& engine);

    std::string _text;  // the attribute "Text", set from the scene's file
    int32_t landings = 0;

    void init() override;
    // The message "landed".
    void landed();
};

}  // namespace hopper
