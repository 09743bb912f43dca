#include "Caption.h"

#include "graphics/G.h"

namespace hopper {

using com::vennic::graphics::G;

Caption::Caption(int32_t placeholder, const rt::Value& engine) : SceneScript(placeholder, engine) {}

void Caption::init() {
    // Every drawn frame, with the drawing object in screen coordinates of the game.
    addWhenDrawingListener(nullptr, fn([this](std::shared_ptr<G> g, double, double, rt::ListRef) {
                               if (!g) return;
                               g->drawString(_text, 12, 12);
                               if (landings > 0)
                                   g->drawString("Landings: " + std::to_string(landings), 12, 28);
                           }));
}

void Caption::landed() {
    ++landings;
}

RT_DEFINE_CLASS(Caption, "hopper.Caption", com::vennic::behavior::SceneScript) {
    c.ctor<int32_t, rt::Value>();
    c.field("_text", &Caption::_text);
    c.field("landings", &Caption::landings);
    c.method("landed", &Caption::landed);
}

}  // namespace hopper
