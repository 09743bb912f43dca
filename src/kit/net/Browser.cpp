/*
 * Checks an address for an http or https scheme, a host and no spaces or control characters. It
 * then starts the opener program with posix_spawnp, passing the address as its only argument, and
 * reaps the child on a detached thread. The opener name is process-wide state, kept in a
 * function-local static that setOpener replaces.
 */
#include "kit/net/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <vector>

#include "rt/Runtime.h"

extern char** environ;

namespace kit {

namespace {
std::string& opener() {
    static std::string program = "xdg-open";
    return program;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}
}  // namespace

void Browser::setOpener(const std::string& program) {
    opener() = program;
}

bool Browser::acceptable(const std::string& url) {
    size_t rest;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool Browser::open(const std::string& url) {
    if (!acceptable(url)) {
        rt::trace("Browser", 0, "Refused to open address: " + url);
        return false;
    }
    std::string program = opener();
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        rt::trace("Browser", 0, "Could not start " + program + " for " + url);
        return false;
    }
    // Reap the opener when it ends, without holding up the caller.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace kit
