#include "models/Actor.h"

namespace com::vennic::models {

RT_DEFINE_CLASS(Actor, "com.vennic.models.Actor", kit::Sprite) {
    c.field("ID", &Actor::ID);
    c.field("groupID", &Actor::groupID);
    c.field("layerID", &Actor::layerID);
    c.field("typeID", &Actor::typeID);
    c.field("dead", &Actor::dead);
    c.field("recycled", &Actor::recycled);
}

}  // namespace com::vennic::models
