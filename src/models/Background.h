#pragma once
// What fills the area behind a scene: a colour, a gradient, or an image shown by a background
// layer.

namespace com::vennic::models {

class Background {
public:
    virtual ~Background() = default;
    virtual void update() {}
};

}  // namespace com::vennic::models
