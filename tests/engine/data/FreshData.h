#pragma once
// Forgets the loaded game between test cases.

#include "engine/Data.h"
#include "models/GameModel.h"

namespace testdata {

// Forgets the loaded data, the data loader and the game model: the next Data::get() loads the
// working directory's game afresh.
inline void freshData() {
    com::vennic::Data::instance = nullptr;
    com::vennic::Data::theLoader = nullptr;
    com::vennic::models::GameModel::instance = nullptr;
}

}  // namespace testdata
