#pragma once
// The single object that loads the game's data files and keeps what they describe: the game
// description, the resources made by the resource readers, the behaviour definitions, the scene
// list and the cache of loaded images.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AssetLoader.h"
#include "io/XmlElement.h"
#include "models/Resource.h"

namespace com::vennic::behavior {
class Behavior;
using BehaviorRef = std::shared_ptr<Behavior>;
}  // namespace com::vennic::behavior
namespace com::vennic::io {
class AbstractReader;
}
namespace kit {
class BitmapData;
}
namespace com::vennic::models::actor {
class ActorType;
using ActorTypeRef = std::shared_ptr<ActorType>;
}  // namespace com::vennic::models::actor

namespace com::vennic {

class Data : public rt::Object {
    RT_CLASS(Data)
public:
    static std::shared_ptr<Data> instance;
    static std::shared_ptr<AssetLoader> theLoader;

    // The data object, created and loaded on the first call. Calls made while it loads receive the
    // same, partly loaded object.
    static std::shared_ptr<Data> get();

    // Reads the text of "assets/data/game.xml"; raises when it is empty.
    Data();
    // Out of line: the readers are destroyed where their type is complete.
    ~Data() override;

    std::shared_ptr<AssetLoader> loader;
    std::vector<std::unique_ptr<io::AbstractReader>> readers;
    io::XmlElement gameXML;
    io::XmlElement resourceListXML;
    io::XmlElement sceneListXML;
    io::XmlElement behaviorListXML;
    std::shared_ptr<std::map<int32_t, std::string>> scenesXML;  // scene id -> name
    std::map<int32_t, models::ResourceRef>
        resources;  // an id whose element no reader accepted holds null
    std::unordered_map<std::string, models::ResourceRef> resourceMap;
    std::unordered_map<std::string, rt::Value> resourceAssets;  // asset key -> image or text
    std::map<int32_t, behavior::BehaviorRef> behaviors;

    virtual void updatePreloader(int32_t progress) {}
    virtual void loadAll();
    virtual void loadReaders();
    virtual void loadBehaviors();
    virtual void loadResources();
    virtual void readResourceXML(const io::XmlElement& list);
    virtual models::ResourceRef readResource(int32_t ID, int32_t atlasID, const std::string& type,
                                             const std::string& name, const io::XmlElement& xml);

    // Every resource that is a T (subclasses included), in id order.
    template <class T>
    std::vector<std::shared_ptr<T>> getResourcesOfType() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [id, r] : resources)
            if (auto t = std::dynamic_pointer_cast<T>(r)) out.push_back(t);
        return out;
    }
    std::vector<models::ResourceRef> getResourcesOfType(const rt::ClassInfo& cls) const;
    std::vector<models::actor::ActorTypeRef> getAllActorTypes() const;

    // The image cached under key, loaded from path first when the key holds none.
    virtual std::shared_ptr<kit::BitmapData> getGraphicAsset(const std::string& key,
                                                             const std::string& path);
    virtual void loadAtlas(int32_t atlasID);
    virtual void unloadAtlas(int32_t atlasID);

    // The resource under ID, or null.
    models::ResourceRef resource(int32_t ID) const;

    // Every id by which one resource or data file names a resource is resolved here: the resource
    // under ID when it is a T (subclasses included), else null. The kind is checked on every call,
    // so no reference is followed into a resource of another kind (an actor type whose sprite id
    // is its own id is refused, not loaded as its own sprite). When the result is null and
    // `problem` is given, *problem tells why, starting with the id: "7 names no resource", "7
    // names the Sound 7,Kick, not a Sprite", or "7 is the ActorType 7,Hero itself, not a
    // Sprite" when it names `from`, the resource that holds the reference.
    template <class T>
    std::shared_ptr<T> resourceOfKind(int32_t ID, std::string* problem = nullptr,
                                      const models::Resource* from = nullptr) const {
        models::ResourceRef r = resource(ID);
        auto typed = std::dynamic_pointer_cast<T>(r);
        if (!typed && problem) *problem = kindProblem(ID, r.get(), T::staticClass(), from);
        return typed;
    }
    // The resource filed in resourceMap under `name` (a sprite under "Sprite_" + its name) when it
    // is a T (subclasses included), else null.
    template <class T>
    std::shared_ptr<T> resourceOfKind(const std::string& name) const {
        auto it = resourceMap.find(name);
        return it == resourceMap.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }
    static std::string kindProblem(int32_t ID, const models::Resource* found,
                                   const rt::ClassInfo& wanted, const models::Resource* from);
    // Traces, naming `owner`, each behaviour of `values` (behaviour id text -> BehaviorInstance)
    // whose id no behaviour definition holds: the engine attaches nothing for it. Of the others,
    // traces each attribute value that names no resource or scene of the attribute's kind: the
    // script gets none for it.
    void checkBehaviors(const io::XmlElement& owner, const rt::StrMapRef& values) const;
    // Whether scenes.xml lists scene `id`: from the game model's scenes once they are made, and
    // before that (while the resources are read) from the list itself.
    bool sceneListed(int32_t id) const;

    // Text of an asset through the asset registry; none when it cannot be read.
    static std::optional<std::string> assetText(const std::string& id);
    static std::optional<std::vector<uint8_t>> assetBytes(const std::string& id);

private:
    io::XmlElement readXML(const std::string& id);
    // Traces what the resource read from `e` names that is missing or of another kind: its atlas
    // and, for an actor type, its sprite and group.
    void checkReferences(const io::XmlElement& e, const models::Resource& r) const;
    // The (kind, id) of the images and sounds that loading the resources loads.
    std::vector<std::pair<std::string, std::string>> assetsLoadedWithResources() const;
};

using DataRef = std::shared_ptr<Data>;

}  // namespace com::vennic
