// Layers: lookups by id, name and drawing order, and inserting, removing and reordering them.

#include <algorithm>

#include "engine/Engine.h"
#include "kit/display/Sprite.h"
#include "models/scene/Layer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "rt/Parse.h"

namespace com::vennic {

// ---- layers ----------------------------------------------------------------------------------

namespace {
int32_t layerIdAt(const rt::OrderedTable<
                      int32_t, std::shared_ptr<models::scene::layers::RegularLayer>>& layersToDraw,
                  int32_t order) {
    auto layer = layersToDraw.get(order);
    return layer ? layer->ID : -1;
}
}  // namespace

int32_t Engine::getTopLayer() const {
    return layerIdAt(layersToDraw, topLayer);
}
int32_t Engine::getBottomLayer() const {
    return layerIdAt(layersToDraw, bottomLayer);
}
int32_t Engine::getMiddleLayer() const {
    return layerIdAt(layersToDraw, middleLayer);
}

std::shared_ptr<models::scene::layers::RegularLayer> Engine::getLayer(
    int32_t refType, const std::string& ref) const {
    if (refType == 0) return layers.get(rt::parseInt(ref).value_or(0));
    return layersByName.get(ref);
}

int32_t Engine::getNumberOfActorsWithinLayer(int32_t refType, const std::string& ref) const {
    auto l = std::dynamic_pointer_cast<models::scene::Layer>(getLayer(refType, ref));
    return l && l->actorContainer ? l->actorContainer->numChildren() : 0;
}

int32_t Engine::getNumberOfLayers() const {
    return master ? master->numChildren() : 0;
}

int32_t Engine::getOrderOfLayer(int32_t refType, const std::string& ref) const {
    auto l = getLayer(refType, ref);
    return l ? l->order : -1;
}

void Engine::moveLayerToOrder(int32_t refType, const std::string& ref, int32_t order) {
    auto l = getLayer(refType, ref);
    if (!l || !master || master->numChildren() == 0) return;
    order = std::min(std::max(order, 0), master->numChildren() - 1);
    if (l->order == order) return;
    master->setChildIndex(l, order);
    refreshLayers();
}

int32_t Engine::getNextLayerID() const {
    int32_t largest = -1;
    for (const auto& [id, layer] : layers) largest = std::max(largest, id);
    return largest + 1;
}

void Engine::insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer,
                         int32_t order) {
    if (!layer) return;
    master->addChildAt(layer, std::min(std::max(order, 0), master->numChildren()));
    if (auto b = std::dynamic_pointer_cast<models::scene::layers::BackgroundLayer>(layer))
        backgroundLayers.push_back(b);
    else if (auto l = std::dynamic_pointer_cast<models::scene::Layer>(layer))
        interactiveLayers.push_back(l);
    layers.set(layer->ID, layer);
    layersByName.set(layer->layerName, layer);
    refreshLayers();
}

void Engine::removeLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) {
    if (!layer) return;
    if (layer->parent() == master.get()) master->removeChild(layer);
    std::erase(backgroundLayers,
               std::dynamic_pointer_cast<models::scene::layers::BackgroundLayer>(layer));
    std::erase(interactiveLayers, std::dynamic_pointer_cast<models::scene::Layer>(layer));
    if (layers.get(layer->ID) == layer) layers.remove(layer->ID);
    if (layersByName.get(layer->layerName) == layer) layersByName.remove(layer->layerName);
    refreshLayers();
}

void Engine::refreshLayers() {
    // Entries past the last child would name layers no longer on the stack.
    layersToDraw.clear();
    int32_t seen = 0;
    bool bottomSet = false, middleSet = false;
    const int32_t middle = static_cast<int32_t>(interactiveLayers.size() * 0.5);
    for (int32_t i = 0; i < master->numChildren(); ++i) {
        auto layer =
            std::dynamic_pointer_cast<models::scene::layers::RegularLayer>(master->getChildAt(i));
        if (!layer) continue;
        layer->order = i;
        layersToDraw.set(i, layer);
        if (!std::dynamic_pointer_cast<models::scene::Layer>(layer)) continue;
        if (!bottomSet) {
            bottomSet = true;
            bottomLayer = i;
        }
        if (!middleSet && seen == middle) {
            middleSet = true;
            middleLayer = i;
        }
        ++seen;
        topLayer = i;
    }
}

void Engine::setScrollFactor(int32_t layerID, double amountX, std::optional<double> amountY) {
    auto l = layers.get(layerID);
    if (!l) return;
    l->scrollFactorX = amountX;
    l->scrollFactorY = amountY.value_or(amountX);
}

}  // namespace com::vennic
