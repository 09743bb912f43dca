#pragma once
// HTTP and HTTPS requests on worker threads through libcurl: only the http and https schemes
// (also for redirects), certificate and host verification on, a bounded total time, a bounded
// response size. Each request runs on a thread of its own; the threads are joined when they are
// done, and at the latest when the process ends.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

class HttpClient {
public:
    struct Request {
        std::string url;
        std::string method = "GET";  // "GET" or "POST"
        std::string body;            // POST only
        std::string contentType;
    };
    struct Response {
        bool ok = false;  // a response with a status below 400 arrived
        long status = 0;  // 0 when none arrived
        std::string body;
        std::string error;  // why not ok
    };
    using Done = std::function<void(Response)>;

    // Starts the request; `done` is called once, on the worker thread.
    static void send(Request request, Done done);
    // Runs a request on the calling thread.
    static Response perform(const Request& request);

    // Bounds for every request (milliseconds; bytes).
    static void setTimeoutMs(int64_t ms);
    static int64_t timeoutMs();
    static constexpr size_t MAX_RESPONSE_BYTES = 64u << 20;

    // Waits for every request started so far to finish.
    static void waitForAll();
    // Requests not yet finished.
    static int pending();
};

}  // namespace kit
