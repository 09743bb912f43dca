/*
 * Registers the neighbour bits by name for scripts. For example, a cell whose left and top sides
 * differ has the neighbourhood 16 + 32 = 48.
 */
#include "models/scene/Autotile.h"

#include "rt/ClassInfo.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(Autotile, "com.vennic.models.scene.Autotile", rt::Object) {
    c.staticField("NO_AUTOTILE_DATA", &Autotile::NO_AUTOTILE_DATA);
    c.staticField("CORNER_TL", &Autotile::CORNER_TL);
    c.staticField("CORNER_TR", &Autotile::CORNER_TR);
    c.staticField("CORNER_BR", &Autotile::CORNER_BR);
    c.staticField("CORNER_BL", &Autotile::CORNER_BL);
    c.staticField("SIDE_L", &Autotile::SIDE_L);
    c.staticField("SIDE_T", &Autotile::SIDE_T);
    c.staticField("SIDE_R", &Autotile::SIDE_R);
    c.staticField("SIDE_B", &Autotile::SIDE_B);
}

}  // namespace com::vennic::models::scene
