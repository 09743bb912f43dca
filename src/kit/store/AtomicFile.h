#pragma once
// Replaces a file's content so that a crash at any moment leaves either the old or the new
// content whole: the bytes go to a temporary file beside it, which is flushed and synced, then
// renamed over the old file, and then the folder is synced so that the rename itself is durable.

#include <functional>
#include <string>
#include <string_view>

namespace kit {

class AtomicFile {
public:
    enum Step { TempWritten, TempSynced, Renamed, FolderSynced };

    // Writes `data` to `path`, creating the folder when needed. Throws TextError with the reason
    // (and leaves the old file as it was) when any step fails.
    static void write(const std::string& path, std::string_view data);

    // Reads a whole file; false when it cannot be opened or read, or is larger than `maxBytes`.
    static bool read(const std::string& path, std::string& out, size_t maxBytes);

    // Called after each step of `write` (tests simulate a crash by throwing from it).
    static void setStepObserver(std::function<void(Step)> observer);
};

}  // namespace kit
