// A local store file of any content, opened as the game opens its saves: a store that cannot be
// read opens empty and says so in a trace line; one that opens is written back and read back to
// the same values.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzData.h"
#include "kit/store/JsonValue.h"
#include "kit/store/SharedObject.h"

namespace {

namespace fs = std::filesystem;
fs::path folder;

kit::SharedObjectRef reopen() {
    kit::SharedObject::setStoreFolder(folder.string());  // forgets the store opened before
    return kit::SharedObject::getLocal("save");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("clatter-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit([] { fs::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = folder / kit::SharedObject::fileNameFor("save");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    rt::TraceCapture traces;
    auto store = reopen();
    if (store->damaged()) {
        // Nothing of a damaged file is loaded, and the damage is reported.
        if (!store->data || store->data->size() != 0 || traces.lines().empty()) std::abort();
        return 0;
    }
    const std::string loaded = kit::JsonValue::write(rt::Value(store->data));
    store->flush();
    auto back = reopen();
    if (back->damaged() || kit::JsonValue::write(rt::Value(back->data)) != loaded) std::abort();
    return 0;
}
