// The asset manifest reader: any text yields records (each with a known kind and a path inside the
// game folder) or a text exception, never a crash.
#include <cstdint>
#include <string_view>

#include "kit/assets/AssetManifest.h"
#include "kit/assets/AssetType.h"
#include "rt/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::TraceCapture quiet;
    try {
        for (const auto& e :
             kit::AssetManifest::parse(std::string_view(reinterpret_cast<const char*>(data), size)))
            if (!kit::AssetType::known(e.type) || !kit::AssetManifest::pathStaysInside(e.path))
                __builtin_trap();
    } catch (const rt::TextError&) {
    }
    return 0;
}
