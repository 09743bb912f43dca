#pragma once
// An empty local store folder of the running test's own, in use while the object lives; the
// stores opened in it are forgotten and the folder removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/store/SharedObject.h"

namespace enginetest {

struct StoreFolder {
    std::filesystem::path dir;

    explicit StoreFolder(const std::string& prefix) {
        const auto* test = ::testing::UnitTest::GetInstance();
        dir =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(test->random_seed()) +
                                                      "-" + test->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        use();
    }
    ~StoreFolder() {
        kit::SharedObject::setStoreFolder((dir / "unused").string());
        std::filesystem::remove_all(dir);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    // (Again) the store folder: the stores opened so far are forgotten, so the next open reads
    // the file.
    void use() const { kit::SharedObject::setStoreFolder(dir.string()); }
};

}  // namespace enginetest
