#pragma once
// The asset registry: the game asks it for assets by id, and it asks the library the id belongs
// to. An id "name:rest" whose prefix names a registered library is looked up as "rest" there;
// every other id goes to the library named "default".
//
// Before each synchronous request the registry asks the library whether it holds the id as that
// kind (`exists`) and whether it is local (`isLocal`); when not, the request answers null and a
// trace line names the kind and id. Images, sounds and fonts are cached by id unless the caller
// turns the cache off; a library's "change" empties the caches.
//
// The application may give a factory for the "default" library: the registry then makes that
// library the first time any asset is asked for while no "default" library is registered.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/assets/AssetLibrary.h"

namespace kit {

class Assets {
public:
    static void registerLibrary(const std::string& name, const AssetLibraryRef& library);
    static void unloadLibrary(const std::string& name);
    static AssetLibraryRef getLibrary(const std::string& name);
    // Makes the "default" library on first use (an empty function: no longer).
    static void setDefaultLibraryFactory(std::function<AssetLibraryRef()> factory);

    static bool exists(const std::string& id, const std::string& type = {});
    // The ids of the default library holding assets of that kind (all when empty).
    static rt::ListRef list(const std::string& type = {});
    static rt::Value getPath(const std::string& id);

    static rt::Value getText(const std::string& id);
    static ByteArrayRef getBytes(const std::string& id);
    static BitmapDataRef getBitmapData(const std::string& id, bool useCache = true);
    static SoundRef getSound(const std::string& id, bool useCache = true);
    static SoundRef getMusic(const std::string& id, bool useCache = true);
    static FontRef getFont(const std::string& id, bool useCache = true);

    // Asynchronous forms: the library's load, the handler receiving the result.
    static void loadBitmapData(const std::string& id, const rt::FunctionRef& handler);
    static void loadBytes(const std::string& id, const rt::FunctionRef& handler);
    static void loadText(const std::string& id, const rt::FunctionRef& handler);
    static void loadSound(const std::string& id, const rt::FunctionRef& handler);
    static void loadMusic(const std::string& id, const rt::FunctionRef& handler);
    static void loadFont(const std::string& id, const rt::FunctionRef& handler);

    // Drops every cached asset.
    static void clearCache();

    // Loads images and sounds ahead of their requests, on worker threads. Each (kind, id) of
    // `assets`, kind AssetType::IMAGE or AssetType::SOUND, is loaded by its library's getter as a
    // request of getBitmapData or getSound would load it. The next such request for that id takes
    // the result instead of loading (waiting for it when it is not ready yet), and the trace lines
    // the load made are traced then, on the requesting thread: what a request answers and traces,
    // and in which order, is the same as without the prefetch. Ids that the library does not
    // hold as that kind are not loaded. One prefetch at a time: a new one drops the last.
    static void prefetch(const std::vector<std::pair<std::string, std::string>>& assets);
    // Waits for the loads still running and forgets the results that no request took.
    static void dropPrefetched();
};

}  // namespace kit
