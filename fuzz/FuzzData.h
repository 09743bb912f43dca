#pragma once
// What the fuzz targets share: quiet traces, and the fixture data set loaded once so that readers
// that look resources and atlases up find them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Data.h"
#include "engine/data/DataFixture.h"
#include "engine/data/FixtureAssets.h"
#include "models/GameModel.h"
#include "models/actor/Animation.h"
#include "rt/Runtime.h"

namespace fuzzdata {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Loads the data set of `dir` (working directory: that folder).
inline void loadDataSet(const std::string& dir) {
    rt::registerClasses<scripts::MyAssets>();
    fixture::useDataSet(dir);
    rt::TraceCapture quiet;
    com::vennic::Data::get();
    com::vennic::models::GameModel::get();
}

// Loads the fixture data set.
inline void loadFixture() {
    loadDataSet(fixture::dataDir());
}

// Runs one input through `body` with trace lines silenced; the text error that bad input raises
// is an expected outcome, anything else (a crash, a sanitizer report) is a finding.
template <class Body>
void quietly(Body&& body) {
    rt::TraceCapture quiet;
    try {
        body();
    } catch (const rt::TextError&) {
    }
}

// Drops what a run left in process-wide lists.
inline void forgetRun() {
    com::vennic::models::actor::Animation::allAnimations.clear();
}

}  // namespace fuzzdata
