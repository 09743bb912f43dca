#pragma once
// The asset catalogue: the asset registry's "default" library. It is the kit's manifest library
// (ids mapped to paths and kinds, read from the "manifest" file in the working directory, and
// synchronous getters that load the file at once) with what the game adds to it:
// - asynchronous requests served by one worker thread. A request queues "WORK", the getter, the
//   id and the handler; the main thread's once-per-frame `__poll` starts the worker while
//   requests are outstanding, hands every finished "RESULT" to its handler on the main thread and
//   sends "EXIT" to the worker once every result has been delivered;
// - with "-livereload" among the process arguments, a repeating 2000 ms timer that re-reads the
//   manifest when its modification time has moved on and reports the "change" to the registry.

#include <cstdint>
#include <memory>
#include <string>

#include "kit/assets/ManifestLibrary.h"
#include "kit/thread/SyncQueue.h"
#include "kit/thread/Thread.h"
#include "kit/thread/Timer.h"
#include "rt/Runtime.h"

class DefaultAssetLibrary : public kit::ManifestLibrary {
    RT_CLASS(DefaultAssetLibrary)
public:
    // Reads the manifest, watching it when the process was started with "-livereload".
    DefaultAssetLibrary();
    // Reads the manifest, watching it when `liveReload`.
    explicit DefaultAssetLibrary(bool liveReload);
    ~DefaultAssetLibrary() override;

    // Modification time of "manifest" in ms when it was last read (live reload only).
    double lastModified = 0;
    // The live-reload timer, or none.
    kit::TimerRef timer;

    // Queue a request for the matching getter; the handler gets the result on the main thread.
    void loadBitmapData(const std::string& id, const rt::FunctionRef& handler) override;
    void loadBytes(const std::string& id, const rt::FunctionRef& handler) override;
    void loadFont(const std::string& id, const rt::FunctionRef& handler) override;
    void loadMusic(const std::string& id, const rt::FunctionRef& handler) override;
    void loadSound(const std::string& id, const rt::FunctionRef& handler) override;
    // `loadBytes`, the handler receiving the bytes as text (none when there are none).
    void loadText(const std::string& id, const rt::FunctionRef& handler) override;

    // Queues one request: "WORK", the operation (a callable taking the id), the id, the handler.
    void __load(const rt::FunctionRef& operation, const std::string& id,
                const rt::FunctionRef& handler);

    // The live-reload check the timer runs: re-reads a manifest whose modification time moved on
    // and calls the registry's change callback with (this catalogue, "change"). While requests
    // are outstanding the check waits for a later tick, as the worker reads the maps then.
    void checkManifest();

    // Asynchronous requests ever queued / results ever delivered (main thread only).
    static int32_t loading;
    static int32_t loaded;
    static kit::SyncQueueRef workerIncomingQueue;  // main thread -> worker
    static kit::SyncQueueRef workerResult;         // worker -> main thread
    static kit::ThreadRef workerThread;            // the worker while it exists

    // Main thread, once per frame: starts the worker when requests are outstanding and delivers
    // the finished results; otherwise tells an existing worker to end.
    static void __poll();
    // The worker thread's body: serves "WORK" until "EXIT".
    static void __doWork();

    // Start-up: the registry makes this catalogue as its "default" library on first use, and the
    // kit's frame calls `__poll`. Calling it again changes nothing.
    static void install();

    // Back to no worker and no requests: a running worker is told to end and is joined once the
    // requests queued before finish; counters and queues start afresh.
    static void resetWorker();

private:
    void watch();
    // Whether the process arguments hold "-livereload".
    static bool liveReloadAsked();
};

using DefaultAssetLibraryRef = std::shared_ptr<DefaultAssetLibrary>;
