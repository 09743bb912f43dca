#pragma once
// Opens an address in the user's browser. Only http and https addresses are opened; the opener
// program ("xdg-open" by default) is started directly with the address as its one argument, never
// through a shell, and not waited for.

#include <string>

namespace kit {

class Browser {
public:
    // True when the opener was started; false (with a trace line) for a refused address or when
    // the opener cannot be started.
    static bool open(const std::string& url);
    // Whether `url` is an address `open` accepts: "http://" or "https://" (any letter case)
    // followed by a host, and no control characters or spaces.
    static bool acceptable(const std::string& url);
    // The program to start (tests substitute a recorder).
    static void setOpener(const std::string& program);
};

}  // namespace kit
