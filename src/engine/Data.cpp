/*
 * Loads the game's data once into one shared object: it parses four XML lists from the assets,
 * reads the behaviour definitions, lets the configuration object fill the preloaded assets and the
 * scene map, and turns each resource element into a model through the first reader that accepts
 * its tag. get makes the object and runs loadAll, whose steps depend on one another's results.
 * Broken references between resources, atlases, groups and behaviours are traced as warnings
 * rather than thrown. Atlases load and unload their members' graphics on demand, and the free
 * functions at the end let scripts reach members by name, with XML elements crossing as text.
 */
#include "engine/Data.h"

#include <algorithm>

#include "behavior/Behavior.h"
#include "behavior/BehaviorInstance.h"
#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/BehaviorReader.h"
#include "io/FontReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"
#include "io/TilesetReader.h"
#include "io/XmlByName.h"
#include "kit/assets/AssetType.h"
#include "kit/assets/Assets.h"
#include "kit/display/BitmapData.h"
#include "models/EngineLink.h"
#include "models/GameModel.h"
#include "models/actor/ActorType.h"
#include "models/actor/Animation.h"
#include "models/actor/Sprite.h"
#include "rt/MemberAccess.h"

namespace com::vennic {

// Set by get before loading starts, so a call to get made while loading is under way returns this
// same object.
std::shared_ptr<Data> Data::instance;
// Also held statically so that scripts can reach the configuration object through the theLoader
// property.
std::shared_ptr<AssetLoader> Data::theLoader;

namespace {
const char* const GAME_XML = "assets/data/game.xml";
const char* const RESOURCES_XML = "assets/data/resources.xml";
const char* const SCENES_XML = "assets/data/scenes.xml";
const char* const BEHAVIORS_XML = "assets/data/behaviors.xml";
}  // namespace

// Gives none when what the kit holds under id is not text.
std::optional<std::string> Data::assetText(const std::string& id) {
    rt::Value text = kit::Assets::getText(id);
    if (!text.isText()) return std::nullopt;
    return text.asText();
}

std::optional<std::vector<uint8_t>> Data::assetBytes(const std::string& id) {
    kit::ByteArrayRef bytes = kit::Assets::getBytes(id);
    if (!bytes) return std::nullopt;
    return bytes->bytes();
}

// The constructor throws first if game.xml is missing or empty; only then is the class
// scripts.MyAssets resolved. If it cannot be resolved or made, a text error is thrown.
std::shared_ptr<Data> Data::get() {
    if (instance) return instance;
    instance = std::make_shared<Data>();
    const rt::ClassInfo* cls = rt::resolveClass("scripts.MyAssets");
    rt::Ref made = cls ? rt::createInstance(*cls, {}) : nullptr;
    if (!made)
        throw rt::TextError(
            "Data - the game configuration class scripts.MyAssets is not available");
    auto loader = std::make_shared<AssetLoader>(made);
    theLoader = loader;
    instance->loader = loader;
    instance->loadAll();
    return instance;
}

// Only checks that game.xml has text. Parsing it is left to loadAll.
Data::Data() {
    std::optional<std::string> text = assetText(GAME_XML);
    if (!text || text->empty())
        throw rt::TextError(
            "Data - Could not load game. Check your logs for a possible cause (likely a bad MP3 "
            "file).");
}

Data::~Data() = default;

// Throws when the asset has no text, or when the parse yields no root element. The id goes to the
// parser with the text.
io::XmlElement Data::readXML(const std::string& id) {
    std::optional<std::string> text = assetText(id);
    if (!text) throw rt::TextError("Data - Could not load " + id);
    io::XmlElement root = io::XmlElement::parse(*text, id);
    if (!root) throw rt::TextError("Data - " + id + " holds no element");
    return root;
}

// The order matters: the readers must exist before loadResources dispatches elements to them, and
// the behaviour definitions must be read before the resource checks look ids up in them. The
// preloader moves 5, 15, 65 (inside loadResources), 90, 100.
void Data::loadAll() {
    gameXML = readXML(GAME_XML);
    resourceListXML = readXML(RESOURCES_XML);
    sceneListXML = readXML(SCENES_XML);
    behaviorListXML = readXML(BEHAVIORS_XML);
    updatePreloader(5);
    loadReaders();
    loadBehaviors();
    updatePreloader(15);
    loadResources();
    updatePreloader(90);
    scenesXML = std::make_shared<std::map<int32_t, std::string>>();
    loader->loadScenes(*scenesXML);
    updatePreloader(100);
    // Only the resource and behaviour lists are released. The scene list stays because sceneListed
    // scans it until the model has its scenes. Once released, the getters of these two lists give
    // null.
    resourceListXML = io::XmlElement();
    behaviorListXML = io::XmlElement();
}

// The order is the dispatch order: readResource takes the first reader whose accepts returns true
// for the tag.
void Data::loadReaders() {
    readers.clear();
    readers.push_back(std::make_unique<io::BackgroundReader>());
    readers.push_back(std::make_unique<io::SoundReader>());
    readers.push_back(std::make_unique<io::TilesetReader>());
    readers.push_back(std::make_unique<io::ActorTypeReader>());
    readers.push_back(std::make_unique<io::SpriteReader>());
    readers.push_back(std::make_unique<io::FontReader>());
}

void Data::loadBehaviors() {
    behaviors.clear();
    // Definitions are keyed by their id attribute; a repeated id replaces the earlier definition
    // without a warning.
    for (const io::XmlElement& e : behaviorListXML.children())
        behaviors[e.intAtt("id")] = io::BehaviorReader::readBehavior(e);
}

void Data::loadResources() {
    // The preloads and the resources read below load their images and sounds one after another;
    // the files are decoded on worker threads meanwhile, and each load takes its decoded result.
    kit::Assets::prefetch(assetsLoadedWithResources());
    // Prefetched data is dropped when this function ends, whether it returns or throws from the
    // configuration or a reader.
    struct DropPrefetched {
        ~DropPrefetched() { kit::Assets::dropPrefetched(); }
    } drop;
    resourceAssets.clear();
    loader->loadResources(resourceAssets);
    updatePreloader(65);
    readResourceXML(resourceListXML);
    resourceMap.clear();
    // Sprites go under "Sprite_" plus their name, so a sprite named Hero ("Sprite_Hero") and an
    // actor type named Hero ("Hero") do not overwrite each other. Two resources of other kinds
    // sharing a name still collide, and one replaces the other. Entries holding no resource are
    // skipped.
    for (const auto& [id, r] : resources) {
        if (!r) continue;
        if (std::dynamic_pointer_cast<models::actor::Sprite>(r))
            resourceMap["Sprite_" + r->name] = r;
        else
            resourceMap[r->name] = r;
    }
}

// Matching is a prefix test: rfind(prefix, 0) == 0 is true only when the id starts with the
// prefix. An image under another scale folder is not prefetched, and neither is a sound outside
// assets/sfx/.
std::vector<std::pair<std::string, std::string>> Data::assetsLoadedWithResources() const {
    // The configuration preloads the images of the current scale folder; every sound read from
    // the list loads its effect.
    const std::string images = "assets/graphics/" + models::engine_link::imgBase() + "/";
    std::vector<std::pair<std::string, std::string>> out;
    const rt::ListRef imageIds = kit::Assets::list(kit::AssetType::IMAGE);
    for (const rt::Value& v : imageIds->items())
        if (v.asText().rfind(images, 0) == 0) out.emplace_back(kit::AssetType::IMAGE, v.asText());
    const rt::ListRef soundIds = kit::Assets::list(kit::AssetType::SOUND);
    for (const rt::Value& v : soundIds->items())
        if (v.asText().rfind("assets/sfx/", 0) == 0)
            out.emplace_back(kit::AssetType::SOUND, v.asText());
    return out;
}

void Data::readResourceXML(const io::XmlElement& list) {
    // A new list replaces the old one whole, with the shared timers of its animation records.
    resources.clear();
    // Animation records are cleared with the resources, because the sprites read below register
    // their animations anew.
    models::actor::Animation::allAnimations.clear();
    std::vector<std::pair<io::XmlElement, models::ResourceRef>> read;
    for (const io::XmlElement& e : list.children()) {
        // An element without atlasID belongs to atlas 0.
        int32_t atlasID = e.has("atlasID") ? e.intAtt("atlasID") : 0;
        int32_t ID = e.intAtt("id");
        // Reused ids and unknown kinds would silently lose a resource; they are reported.
        if (resources.count(ID))
            rt::trace("Data", 0,
                      "Warning: " + e.where() + ": resource id " + std::to_string(ID) +
                          " is used twice; this element replaces the earlier one");
        models::ResourceRef r = readResource(ID, atlasID, e.name(), e.att("name"), e);
        if (!r)
            rt::trace("Data", 0,
                      "Warning: " + e.where() + ": no reader reads <" + e.name() + ">; id " +
                          std::to_string(ID) + " holds no resource");
        // An element that no reader accepts still occupies its id, holding null, so that
        // resource(ID) finds nothing for it.
        resources[ID] = r;
        // Element and result are kept in pairs for the second pass, since the element is needed
        // for where() in the warnings.
        read.emplace_back(e, r);
    }
    // A reference may name a resource further down the list: they are checked once all are read.
    for (const auto& [e, r] : read)
        if (r) checkReferences(e, *r);
}

// The atlas check applies to every resource; only actor types are also checked for behaviours, a
// sprite and a group. The type is passed as the source, so a sprite id that names the type itself
// is reported as such.
void Data::checkReferences(const io::XmlElement& e, const models::Resource& r) const {
    auto model = models::GameModel::get();
    if (!model->atlases.count(r.atlasID))
        rt::trace("Data", 0,
                  "Warning: " + e.where() + ": atlasID " + std::to_string(r.atlasID) +
                      " names no atlas; its graphics never load");
    const auto* type = dynamic_cast<const models::actor::ActorType*>(&r);
    if (!type) return;
    checkBehaviors(e, type->behaviorValues);
    std::string problem;
    if (!resourceOfKind<models::actor::Sprite>(type->spriteID, &problem, type))
        rt::trace("Data", 0,
                  "Warning: " + e.where() + ": sprite " + problem +
                      "; actors of this type have no sprite");
    const auto& groups = model->groups;
    // A group matches by its ID field; null entries in the group list are ignored.
    if (std::none_of(groups.begin(), groups.end(),
                     [&](const auto& g) { return g && g->ID == type->groupID; }))
        rt::trace("Data", 0,
                  "Warning: " + e.where() + ": gid " + std::to_string(type->groupID) +
                      " names no group; actors of this type join none");
}

// Gives null when no reader accepts the tag; readResourceXML turns that into a warning.
models::ResourceRef Data::readResource(int32_t ID, int32_t atlasID, const std::string& type,
                                       const std::string& name, const io::XmlElement& xml) {
    for (auto& reader : readers)
        if (reader->accepts(type)) return reader->read(ID, atlasID, type, name, xml);
    return nullptr;
}

// Matches by rt::isInstance against the given class. The result follows the iteration order of
// resources and skips ids that hold null.
std::vector<models::ResourceRef> Data::getResourcesOfType(const rt::ClassInfo& cls) const {
    std::vector<models::ResourceRef> out;
    for (const auto& [id, r] : resources)
        if (r && rt::isInstance(*r, cls)) out.push_back(r);
    return out;
}

std::vector<models::actor::ActorTypeRef> Data::getAllActorTypes() const {
    return getResourcesOfType<models::actor::ActorType>();
}

// Gives null both for an unknown id and for an id that no reader could read.
models::ResourceRef Data::resource(int32_t ID) const {
    auto it = resources.find(ID);
    return it == resources.end() ? nullptr : it->second;
}

// Values that are not behaviour instances are skipped. An unknown behaviour id gets a warning. A
// definition without attributes is not checked further, and an attribute name the definition lacks
// raises nothing. Attribute::unresolved returns "" when the value fits its type.
void Data::checkBehaviors(const io::XmlElement& owner, const rt::StrMapRef& values) const {
    if (!values) return;
    for (const auto& [key, v] : values->entries()) {
        auto instance = v.as<behavior::BehaviorInstance>();
        if (!instance) continue;
        auto found = behaviors.find(instance->behaviorID);
        if (found == behaviors.end()) {
            rt::trace("Data", 0,
                      "Warning: " + owner.where() + ": behaviour " +
                          std::to_string(instance->behaviorID) +
                          " names no behaviour definition; it is not attached");
            continue;
        }
        if (!found->second || !found->second->attributes) continue;
        const behavior::Behavior& def = *found->second;
        for (const auto& [attrKey, value] : instance->values->entries()) {
            auto a = def.attributes->get(attrKey).as<behavior::Attribute>();
            std::string problem = a ? behavior::Attribute::unresolved(a->type, value) : "";
            if (!problem.empty())
                rt::trace("Data", 0,
                          "Warning: " + owner.where() + ": behaviour " + def.name + " (" +
                              std::to_string(def.ID) + "), attribute " + a->fieldName + " (" +
                              a->type + "): " + problem + "; the script gets none");
        }
    }
}

bool Data::sceneListed(int32_t id) const {
    auto model = models::GameModel::get();
    // Once the model holds scenes, they alone decide. Before that, the raw list's id attributes
    // are parsed and compared one by one.
    if (!model->scenes.empty()) return model->scenes.count(id) > 0;
    // A malformed id is reported when the list is read; here it names nothing.
    for (const io::XmlElement& e : sceneListXML.children())
        if (e.has("id") && rt::parseInt(e.att("id")) == id) return true;
    return false;
}

namespace {
// The last part of a class's dotted name: "Sprite" for com.vennic.models.actor.Sprite.
std::string kindName(const rt::ClassInfo& cls) {
    const std::string& n = cls.name();
    size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(dot + 1);
}

// "a Sprite", "an ActorType".
std::string aKind(const rt::ClassInfo& cls) {
    std::string kind = kindName(cls);
    // Only an uppercase first letter counts as a vowel, so an "ActorType" gets "an" while a kind
    // starting with a lowercase vowel gets "a".
    bool vowel = !kind.empty() && std::string("AEIOU").find(kind[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + kind;
}
}  // namespace

// There are three cases. An id with no resource gives "12 names no resource". A resource that is
// the checked one itself gives "12 is the ActorType <sID> itself, not a Sprite". Any other kind
// gives "12 names the <kind> <sID>, not a Sprite".
std::string Data::kindProblem(int32_t ID, const models::Resource* found,
                              const rt::ClassInfo& wanted, const models::Resource* from) {
    std::string id = std::to_string(ID);
    if (!found) return id + " names no resource";
    std::string kind = kindName(*found->classInfo());
    if (found == from)
        return id + " is the " + kind + " " + found->sID + " itself, not " + aKind(wanted);
    return id + " names the " + kind + " " + found->sID + ", not " + aKind(wanted);
}

// Caches under key in resourceAssets, the same map the configuration preloaded. The file at path
// is loaded only when the key is absent or holds null, so a load that gave null is retried on the
// next call. A value that is not a bitmap, such as font text, gives null.
std::shared_ptr<kit::BitmapData> Data::getGraphicAsset(const std::string& key,
                                                       const std::string& path) {
    auto it = resourceAssets.find(key);
    if (it == resourceAssets.end() || it->second.isNull()) {
        rt::Value loaded(kit::Assets::getBitmapData(path, false));
        if (it == resourceAssets.end())
            it = resourceAssets.emplace(key, loaded).first;
        else
            it->second = loaded;
    }
    return it->second.as<kit::BitmapData>();
}

void Data::loadAtlas(int32_t atlasID) {
    rt::trace("Data", 324, "Load Atlas: " + std::to_string(atlasID));
    auto& atlases = models::GameModel::get()->atlases;
    auto it = atlases.find(atlasID);
    // The active flag makes a second load of the same atlas do nothing. An unknown atlas id does
    // nothing beyond the trace above.
    if (it == atlases.end() || !it->second || it->second->active) return;
    it->second->active = true;
    for (int32_t id : it->second->members) {
        std::string problem;
        // resourceOfKind with the base class rejects only ids that name nothing; each of these
        // gets a warning instead of a load.
        if (auto r = resourceOfKind<models::Resource>(id, &problem))
            r->loadGraphics();
        else
            rt::trace("Data", 0,
                      "Warning: atlas " + std::to_string(atlasID) + " (" + it->second->name +
                          "): member " + problem);
    }
}

void Data::unloadAtlas(int32_t atlasID) {
    rt::trace("Data", 347, "Unload Atlas: " + std::to_string(atlasID));
    auto& atlases = models::GameModel::get()->atlases;
    auto it = atlases.find(atlasID);
    // Only an active atlas is unloaded, so loadAtlas can make it active again later. Member ids
    // that name nothing are skipped silently here.
    if (it == atlases.end() || !it->second || !it->second->active) return;
    it->second->active = false;
    for (int32_t id : it->second->members)
        if (auto r = resource(id)) r->unloadGraphics();
}

namespace {

// The configuration object the loader stands for, which is what scripts know by name.
rt::Ref configOf(const std::shared_ptr<AssetLoader>& loader) {
    // Scripts see the configuration object itself, never the wrapper around it.
    return loader ? loader->object : nullptr;
}
rt::Ref theLoaderObject() {
    return configOf(Data::theLoader);
}
rt::Value loaderOf(rt::Object&, Data& d) {
    return rt::Value(configOf(d.loader));
}

// The readers in dispatch order, each a live object kept alive by the data object.
rt::Value readersOf(rt::Object& o, Data& d) {
    auto list = rt::List::make();
    for (const auto& reader : d.readers)
        list->push(rt::Conv<std::shared_ptr<io::AbstractReader>>::to(
            std::shared_ptr<io::AbstractReader>(rt::ownerOf(o), reader.get())));
    return rt::Value(list);
}

// The scene list crosses as a copy; none stays none.
rt::Value scenesXMLOf(Data& d) {
    // The scene map is copied to the script side. Writing null clears the map, and any other value
    // is converted into a new map.
    return d.scenesXML ? rt::Conv<std::map<int32_t, std::string>>::to(*d.scenesXML) : rt::Value();
}
void setScenesXML(Data& d, const rt::Value& v) {
    d.scenesXML = v.isNull() ? nullptr
                             : std::make_shared<std::map<int32_t, std::string>>(
                                   rt::Conv<std::map<int32_t, std::string>>::from(v));
}

// By name an element is given as its XML text; malformed text is traced and reads nothing.
void readResourceXMLByName(Data& d, const std::string& list) {
    // When the text does not parse, the current resources stay untouched.
    if (auto element = io::parseByName(list, "readResourceXML")) d.readResourceXML(*element);
}
models::ResourceRef readResourceByName(Data& d, int32_t ID, int32_t atlasID,
                                       const std::string& type, const std::string& name,
                                       const std::string& xml) {
    auto element = io::parseByName(xml, "readResource");
    return element ? d.readResource(ID, atlasID, type, name, *element) : nullptr;
}

// By name the class is given by its dotted name; a name that names no class is traced and gives
// an empty list.
std::vector<models::ResourceRef> resourcesOfTypeByName(Data& d, const std::string& className) {
    const rt::ClassInfo* cls = rt::resolveClass(className);
    if (!cls) {
        rt::trace("Data", 0, "getResourcesOfType: no class named " + className);
        return {};
    }
    return d.getResourcesOfType(*cls);
}

// By name a parsed file reads as its XML text (null for none) and is written from one; malformed
// text is traced and leaves the element as it was.
template <io::XmlElement Data::*Member>
rt::Value xmlOf(Data& d) {
    // An empty element reads as null.
    return d.*Member ? rt::Value((d.*Member).xml()) : rt::Value();
}
template <io::XmlElement Data::*Member>
void setXml(Data& d, const rt::Value& v) {
    if (v.isNull()) {
        d.*Member = io::XmlElement();
        return;
    }
    // Text that does not parse leaves the member as it was; only null empties it.
    if (auto element = io::parseByName(rt::toText(v), "Data")) d.*Member = std::move(*element);
}

}  // namespace

// readResourceXML, readResource and getResourcesOfType are registered through the wrappers above,
// which take text and class names instead of elements and class records.
RT_DEFINE_CLASS(Data, "com.vennic.Data", rt::Object) {
    c.method("updatePreloader", &Data::updatePreloader);
    c.method("loadAtlas", &Data::loadAtlas);
    c.method("unloadAtlas", &Data::unloadAtlas);
    c.method("loadAll", &Data::loadAll);
    c.method("loadReaders", &Data::loadReaders);
    c.method("loadBehaviors", &Data::loadBehaviors);
    c.method("loadResources", &Data::loadResources);
    c.method("readResourceXML", &readResourceXMLByName);
    c.method("readResource", &readResourceByName);
    c.method("getResourcesOfType", &resourcesOfTypeByName);
    c.method("getAllActorTypes", &Data::getAllActorTypes);
    c.method("getGraphicAsset", &Data::getGraphicAsset);
    c.field("gameXML", &xmlOf<&Data::gameXML>, &setXml<&Data::gameXML>);
    c.field("resourceListXML", &xmlOf<&Data::resourceListXML>, &setXml<&Data::resourceListXML>);
    c.field("sceneListXML", &xmlOf<&Data::sceneListXML>, &setXml<&Data::sceneListXML>);
    c.field("behaviorListXML", &xmlOf<&Data::behaviorListXML>, &setXml<&Data::behaviorListXML>);
    c.field("scenesXML", &scenesXMLOf, &setScenesXML);
    c.field("resourceAssets", &Data::resourceAssets);
    // Read-only by name: the one data object and its configuration object, made once by the first
    // get; the readers, resources and behaviour definitions, fixed once loading ends and looked up
    // by id and name across the game.
    c.staticField("instance", static_cast<const std::shared_ptr<Data>*>(&Data::instance));
    c.staticProperty("theLoader", &theLoaderObject);
    c.field("loader", &loaderOf, nullptr);
    c.field("readers", &readersOf, nullptr);
    // These members are registered with a getter and no setter.
    c.field("resources", &rt::readMember<&Data::resources>, nullptr);
    c.field("resourceMap", &rt::readMember<&Data::resourceMap>, nullptr);
    c.field("behaviors", &rt::readMember<&Data::behaviors>, nullptr);
}

}  // namespace com::vennic
