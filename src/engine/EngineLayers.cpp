// Layers: stacking the scene's layers, lookups by id, name and drawing order, and inserting,
// removing and reordering them.

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "kit/display/Sprite.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "models/scene/Tile.h"
#include "models/scene/TileLayer.h"
#include "models/scene/layers/BackgroundLayer.h"
#include "models/scene/layers/RegularLayer.h"
#include "rt/Parse.h"

namespace com::vennic {

// ---- layers ----------------------------------------------------------------------------------

namespace {
// The id of the layer drawn at the given order, or -1 when no layer sits at that order.
int32_t layerIdAt(const rt::OrderedTable<
                      int32_t, std::shared_ptr<models::scene::layers::RegularLayer>>& layersToDraw,
                  int32_t order) {
    auto layer = layersToDraw.get(order);
    return layer ? layer->ID : -1;
}
}  // namespace

// initLayers and refreshLayers set the top, middle and bottom orders; each getter turns its order
// back into a layer id.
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
    // Type 0 reads the reference as an id, and text that does not parse as an integer looks up id
    // 0; any other type looks the layer up by name.
    if (refType == 0) return layers.get(rt::parseInt(ref).value_or(0));
    return layersByName.get(ref);
}

int32_t Engine::getNumberOfActorsWithinLayer(int32_t refType, const std::string& ref) const {
    auto l = std::dynamic_pointer_cast<models::scene::Layer>(getLayer(refType, ref));
    // Only interactive layers hold actors, so a background layer or an unknown reference counts 0.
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
    // Clamped to an existing index: with 4 layers, order 9 becomes 3 and -2 becomes 0.
    order = std::min(std::max(order, 0), master->numChildren() - 1);
    if (l->order == order) return;
    master->setChildIndex(l, order);
    // Renumbers every layer's order and the top, middle and bottom marks after the stack changed.
    refreshLayers();
}

int32_t Engine::getNextLayerID() const {
    int32_t largest = -1;
    // Goes by the table's keys, whether or not their values are set; an empty table gives 0.
    for (const auto& [id, layer] : layers) largest = std::max(largest, id);
    return largest + 1;
}

void Engine::insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer,
                         int32_t order) {
    // master must already exist, since it is used here without a check.
    if (!layer) return;
    // An order equal to the child count appends the layer on top: 7 with 3 children inserts at
    // index 3.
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
    // Only an entry that names this very layer is removed, so another layer registered under the
    // same id or name keeps its entry.
    if (layers.get(layer->ID) == layer) layers.remove(layer->ID);
    if (layersByName.get(layer->layerName) == layer) layersByName.remove(layer->layerName);
    refreshLayers();
}

void Engine::refreshLayers() {
    // Entries past the last child would name layers no longer on the stack.
    layersToDraw.clear();
    int32_t seen = 0;
    bool bottomSet = false, middleSet = false;
    // Truncated: 5 interactive layers give 2, making the middle the third interactive layer from
    // the bottom; a single one gives 0, the same layer as the bottom.
    const int32_t middle = static_cast<int32_t>(interactiveLayers.size() * 0.5);
    for (int32_t i = 0; i < master->numChildren(); ++i) {
        auto layer =
            std::dynamic_pointer_cast<models::scene::layers::RegularLayer>(master->getChildAt(i));
        if (!layer) continue;
        // Orders follow child indices, and a child that is no regular layer is skipped but still
        // uses up its index.
        layer->order = i;
        layersToDraw.set(i, layer);
        // Background layers are drawn but never become top, middle or bottom; with no interactive
        // layer on the stack these three keep their previous values.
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
    // A missing vertical amount takes the horizontal one.
    l->scrollFactorY = amountY.value_or(amountX);
}

void Engine::initLayers() {
    using models::scene::Layer;
    using models::scene::layers::BackgroundLayer;
    using models::scene::layers::RegularLayer;
    setColorBackground(scene->colorBackground);
    animatedTiles = scene->animatedTiles;
    // Animated tiles restart from their first frame for the new scene.
    for (const auto& tile : animatedTiles) {
        tile->currFrame = 0;
        tile->currTime = 0;
        tile->updateSource = true;
    }
    layers.clear();
    layersToDraw.clear();
    layersByName.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    for (const auto& [id, layer] : scene->layers) layers.set(id, layer);

    // Orders are reversed: the file's order 0 is drawn last, on top. A gap in the file's orders
    // is closed up, so every order from 0 up names a layer.
    std::map<int32_t, std::shared_ptr<RegularLayer>> byOrder;
    for (const auto& [id, layer] : layers) {
        if (!layer) continue;
        byOrder[layer->order] = layer;
        layersByName.set(layer->layerName, layer);
        if (auto l = std::dynamic_pointer_cast<Layer>(layer))
            interactiveLayers.push_back(l);
        else if (auto b = std::dynamic_pointer_cast<BackgroundLayer>(layer))
            backgroundLayers.push_back(b);
    }
    const int32_t count = static_cast<int32_t>(byOrder.size());
    int32_t k = 0;
    // byOrder runs from the smallest file order upward: file orders 0, 2 and 5 (count 3) become 2,
    // 1 and 0.
    for (auto it = byOrder.begin(); it != byOrder.end(); ++it, ++k) {
        it->second->order = count - 1 - k;
        layersToDraw.set(it->second->order, it->second);
    }
    int32_t handled = 0;
    const int32_t middle = static_cast<int32_t>(interactiveLayers.size() * 0.5);
    defaultGroup = nullptr;
    // Layers go onto master lowest order first, each on top of those before it.
    for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<RegularLayer> layer = layersToDraw.get(i);
        if (auto b = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
            b->load();
            master->addChild(b);
        } else if (auto l = std::dynamic_pointer_cast<Layer>(layer)) {
            if (handled == 0) bottomLayer = i;
            if (handled == middle) middleLayer = i;
            master->addChild(l);
            actorsPerLayer.set(l->ID, l->actorContainer);
            topLayer = i;
            // Overwritten for each interactive layer in turn, so the default group ends as the
            // topmost one's actor container.
            defaultGroup = l->actorContainer;
            // Only when physics is off is the tile layer's grid mounted here.
            if (NO_PHYSICS && l->tiles) l->tiles->mountGrid();
            ++handled;
        } else if (layer) {
            master->addChild(layer);
        }
    }
    // With no interactive layer, an empty regular layer is stacked, so defaultGroup is never left
    // null.
    if (!defaultGroup) {
        auto fallback = std::make_shared<RegularLayer>(0, "", 0, 1, 1, 1, std::nullopt);
        master->addChild(fallback);
        defaultGroup = fallback;
    }
}

}  // namespace com::vennic
