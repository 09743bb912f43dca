#pragma once
// The local store: named sets of values that live across runs of the game. Each store is one JSON
// file in the store folder, named after the store name in an encoding that cannot leave that
// folder (every byte outside letters, digits, "_" and "-" is written as "%" and two hex digits,
// so no "..", separator or drive letter survives). A store is read when it is first opened;
// `flush` writes it whole, replacing the old file atomically.
//
// A store file that cannot be read or parsed is reported by a trace line and opened as empty;
// the damaged file stays as it is until the next successful flush replaces it.

#include <cstdint>
#include <optional>
#include <string>

#include "rt/Runtime.h"

namespace kit {

class SharedObjectFlushStatus {
public:
    static constexpr int32_t FLUSHED = 0;
    static constexpr int32_t PENDING = 1;
};

class SharedObject : public rt::Object {
    RT_CLASS(SharedObject)
public:
    // The store of that name (and local path, which is part of the name when given). Opening a
    // name again in the same run gives the same object, with whatever was set in it since.
    // Throws TextError for an empty name.
    static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                  const std::optional<std::string>& localPath = {},
                                                  bool secure = false);

    // The stored fields by name, in the order they were first set.
    rt::StrMapRef data;

    // Writes the store to its file. Returns SharedObjectFlushStatus::FLUSHED; throws TextError
    // with the reason when the file cannot be written (the values stay in memory).
    int32_t flush(int32_t minDiskSpace = 0);
    // Empties the store and removes its file.
    void clear();

    const std::string& name() const { return name_; }
    // The store's file was there but could not be read or parsed, so the store opened empty; a
    // successful flush, which replaces the file, ends this.
    bool damaged() const { return damaged_; }
    // The store's file.
    const std::string& path() const { return path_; }

    // The folder of the store files: CLATTER_STORE_DIR when set, else $XDG_DATA_HOME/<app>, else
    // ~/.local/share/<app>, where <app> is the registered application file name in lower case
    // ("clattermoor" when none is registered). Setting it (tests) also forgets the stores opened
    // so far.
    static std::string storeFolder();
    static void setStoreFolder(const std::string& folder);
    // The file name (without folder) a store name is kept under.
    static std::string fileNameFor(const std::string& key);

    // Largest store file read back.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

    SharedObject(std::string name, std::string path);

private:
    void load();

    std::string name_;
    std::string path_;
    bool damaged_ = false;
};

using SharedObjectRef = std::shared_ptr<SharedObject>;

}  // namespace kit
