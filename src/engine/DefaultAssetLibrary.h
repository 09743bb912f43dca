#pragma once
// The asset catalogue: maps asset ids to file paths and kinds, read from the "manifest" file in
// the working directory (a JSON list of {"id", "path", "type"} records). It answers synchronous
// requests by loading the file at once, serves asynchronous requests through one worker thread
// whose results are delivered on the main thread by __poll, and, with "-livereload" among the
// process arguments, re-reads the manifest when its modification time changes (checked every
// 2000 ms from __poll).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/display/BitmapData.h"
#include "rt/Runtime.h"

class DefaultAssetLibrary : public rt::Object {
    RT_CLASS(DefaultAssetLibrary)
public:
    // The asset kinds by name: "BINARY", "FONT", "IMAGE", "MOVIE_CLIP", "MUSIC", "SOUND",
    // "TEMPLATE", "TEXT".
    static bool isKind(const std::string& name);

    // Reads the manifest; `liveReload` starts the modification-time watch.
    explicit DefaultAssetLibrary(bool liveReload = false);
    ~DefaultAssetLibrary() override;

    // The process's catalogue, made on first use (live reload when the process arguments hold
    // "-livereload").
    static std::shared_ptr<DefaultAssetLibrary> get();
    // Replaces the process's catalogue (for a new working directory); null drops it.
    static void set(std::shared_ptr<DefaultAssetLibrary> library);

    std::map<std::string, std::string> path;  // id -> file path
    std::map<std::string, std::string> type;  // id -> kind name
    double lastModified = 0;                   // ms, live reload only
    bool liveReload = false;
    // Called with (this catalogue, "change") after a live reload.
    std::function<void(DefaultAssetLibrary&, const std::string&)> onChange;

    // Whether the id is known and its kind serves the requested kind (empty: any kind).
    virtual bool exists(const std::string& id, const std::string& kind = "") const;
    virtual std::optional<std::string> getPath(const std::string& id) const;
    virtual std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& id) const;
    virtual std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const;
    virtual std::optional<std::string> getText(const std::string& id) const;
    virtual bool isLocal(const std::string& id, const std::string& kind = "") const { return true; }
    virtual std::vector<std::string> list(const std::string& kind = "") const;

    // Queue a request for the matching getter; the handler receives the result on the main thread.
    using Handler = std::function<void(const rt::Value&)>;
    virtual void loadBitmapData(const std::string& id, Handler handler);
    virtual void loadBytes(const std::string& id, Handler handler);
    virtual void loadText(const std::string& id, Handler handler);

    // Re-reads the manifest; ids no longer in it keep their entries.
    virtual void loadManifest();
    // Adds the records of a manifest text; a damaged text keeps the records read before the damage.
    void readManifest(const std::string& text);
    // Queues one request: "WORK", the operation, the id and the handler.
    virtual void __load(rt::FunctionRef operation, const std::string& id, rt::FunctionRef handler);

    // Main thread, once per frame: starts the worker when requests are outstanding, delivers
    // finished results, tells an idle worker to end, and runs the live-reload check.
    static void __poll();
    // The worker thread's body.
    static void __doWork();

    // Asynchronous requests ever queued / results ever delivered.
    static int32_t loading;
    static int32_t loaded;

    // Live-reload check (the repeating 2000 ms timer): re-reads a manifest that changed.
    void checkManifest();

private:
    double lastCheck_ = 0;
};
