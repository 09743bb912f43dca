// The asset catalogue's manifest reader: any text adds records or traces a warning.
#include "FuzzData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto lib = [] {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        rt::TraceCapture quiet;
        return std::make_shared<DefaultAssetLibrary>();
    }();
    rt::TraceCapture quiet;
    lib->path.clear();
    lib->type.clear();
    lib->readManifest(fuzzdata::text(data, size));
    for (const auto& id : lib->list()) lib->exists(id, "TEXT");
    return 0;
}
