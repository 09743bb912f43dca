/*
 * Writes a file through a temporary copy in the order temp write, sync, rename, folder sync, and
 * reads a whole file up to a size bound. Both work on POSIX descriptors held by the local Fd
 * guard, so every early return or throw closes them. When an observer is set, it is told of each
 * Step as write passes it. fail builds the thrown TextError from the current errno.
 */
#include "kit/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "rt/Runtime.h"

namespace kit {

namespace {
std::function<void(AtomicFile::Step)>& observer() {
    // A function-local static, so there is one observer for the whole process and every write
    // reports to it.
    static std::function<void(AtomicFile::Step)> o;
    return o;
}
void reached(AtomicFile::Step s) {
    if (observer()) observer()(s);
}
[[noreturn]] void fail(const std::string& what, const std::string& path) {
    // errno is read when fail runs, which is why callers that unlink first save and restore it.
    throw rt::TextError(what + " " + path + ": " + std::strerror(errno));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Handing the descriptor over lets close be called explicitly with its result checked, while
    // the destructor no longer closes it.
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};
}  // namespace

void AtomicFile::setStepObserver(std::function<void(Step)> o) {
    observer() = std::move(o);
}

void AtomicFile::write(const std::string& path, std::string_view data) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec)
            throw rt::TextError("Could not create folder " + folder.string() + ": " + ec.message());
    }
    // The temp sits in the same folder as the target, so rename stays within one filesystem.
    std::string temp = path + ".tmp";
    {
        // O_TRUNC discards whatever an interrupted earlier write left in the temp. The new file is
        // readable and writable by its owner only.
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) fail("Could not create", temp);
        const char* p = data.data();
        size_t left = data.size();
        while (left > 0) {
            // A write may take fewer bytes than asked, so the loop advances by what was written
            // until nothing is left.
            ssize_t n = ::write(fd.get(), p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                int saved = errno;
                ::unlink(temp.c_str());
                errno = saved;
                fail("Could not write", temp);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        reached(TempWritten);
        if (::fsync(fd.get()) != 0) {
            int saved = errno;
            ::unlink(temp.c_str());
            errno = saved;
            fail("Could not sync", temp);
        }
        if (::close(fd.release()) != 0) fail("Could not close", temp);
        reached(TempSynced);
    }
    // rename replaces the target in one step, so readers see either the old file or the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        fail("Could not replace", path);
    }
    reached(Renamed);
    // An empty parent means a bare file name in the current directory.
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) fail("Could not sync folder of", path);
    reached(FolderSynced);
}

bool AtomicFile::read(const std::string& path, std::string& out, size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The size is checked before reading and again while reading, in case the file grows in
    // between.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) return false;
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        // After out has been cleared, a false result can leave part of the file in out.
        if (out.size() + static_cast<size_t>(n) > maxBytes) return false;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace kit
