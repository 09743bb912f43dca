/*
 * Runs HTTP requests through libcurl, which is opened with dlopen on first use and resolved
 * function by function. send loads and globally initialises the library on the caller's thread,
 * then hands a closure to the Workers registry. The registry starts one thread per request; that
 * thread calls perform and passes the Response to the callback. Finished threads are joined on the
 * next send, by waitForAll, or when the static registry is destroyed at exit. The timeout is a
 * process-wide atomic that every perform reads.
 */
#include "kit/net/HttpClient.h"

// The functions are called through pointers: no checking macros in their place.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace kit {

namespace {

// The total time per request in milliseconds. setTimeoutMs keeps it at 1 or more, and perform also
// caps the connect phase at 10000.
std::atomic<int64_t> g_timeoutMs{30000};

// libcurl, loaded with the first request instead of with the program: it brings a few dozen
// libraries of its own (TLS, compression, name lookup) whose loading was part of every start-up,
// though only the web functions use them.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    std::string error;  // why it could not be loaded; empty when loaded

    // On a missing library or symbol, error is set and the affected pointers stay null, so callers
    // must check error before calling any of them.
    Curl() {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            error = std::string("the web library cannot be loaded: ") + (why ? why : "libcurl");
            return;
        }
        bool all = true;
        // Casts the raw symbol address to the exact pointer type of the field it fills, and
        // records in all whether every lookup succeeded.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        find(global_init, "curl_global_init");
        find(easy_init, "curl_easy_init");
        find(easy_cleanup, "curl_easy_cleanup");
        find(easy_setopt, "curl_easy_setopt");
        find(easy_perform, "curl_easy_perform");
        find(easy_getinfo, "curl_easy_getinfo");
        find(easy_strerror, "curl_easy_strerror");
        find(slist_append, "curl_slist_append");
        find(slist_free_all, "curl_slist_free_all");
        if (!all) error = "the web library lacks a function it should have";
    }
};

// libcurl, loaded and globally initialised once (its global set-up is not thread-safe: the first
// call is made on the thread that sends).
const Curl& curl() {
    // A function-local static, so the language makes the loading and curl_global_init run once
    // even when two threads arrive together; global_init is called only when every symbol was
    // found.
    static const Curl api = [] {
        Curl c;
        if (c.error.empty()) c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return api;
}

struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
};

// The worker threads; joined when finished (on the next send) and all at exit.
class Workers {
public:
    ~Workers() { joinAll(); }
    // The Worker is held by a unique_ptr, so the address captured by the thread stays fixed while
    // the list changes.
    void add(std::function<void()> body) {
        std::lock_guard<std::mutex> lock(mutex_);
        reapLocked();
        auto w = std::make_unique<Worker>();
        Worker* raw = w.get();
        raw->thread = std::thread([raw, body = std::move(body)] {
            body();
            raw->done = true;
        });
        list_.push_back(std::move(w));
    }
    // Swaps the list out under the lock and joins outside it, so a callback that calls send can
    // still take the lock. Threads added meanwhile go into the fresh list and are not waited for
    // here.
    void joinAll() {
        std::list<std::unique_ptr<Worker>> all;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            all.swap(list_);
        }
        for (auto& w : all)
            if (w->thread.joinable()) w->thread.join();
    }
    int pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (auto& w : list_) n += w->done ? 0 : 1;
        return n;
    }

private:
    // mutex_ must already be held. Only workers flagged done are joined, so no join waits on a
    // running request.
    void reapLocked() {
        for (auto it = list_.begin(); it != list_.end();) {
            if ((*it)->done) {
                (*it)->thread.join();
                it = list_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex mutex_;
    std::list<std::unique_ptr<Worker>> list_;
};

Workers& workers() {
    static Workers w;
    return w;
}

// The libcurl write callback. Returning anything but the byte count makes libcurl fail the
// transfer, which keeps the body within MAX_RESPONSE_BYTES even when the server announces no
// length.
size_t collect(char* data, size_t size, size_t n, void* user) {
    auto* out = static_cast<std::string*>(user);
    size_t bytes = size * n;
    if (out->size() + bytes > HttpClient::MAX_RESPONSE_BYTES) return 0;  // aborts the transfer
    out->append(data, bytes);
    return bytes;
}

}  // namespace

void HttpClient::setTimeoutMs(int64_t ms) {
    g_timeoutMs = ms > 0 ? ms : 1;
}
int64_t HttpClient::timeoutMs() {
    return g_timeoutMs;
}

HttpClient::Response HttpClient::perform(const Request& request) {
    const Curl& api = curl();
    Response r;
    if (!api.error.empty()) {
        r.error = api.error;
        return r;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> easy(api.easy_init(), api.easy_cleanup);
    if (!easy) {
        r.error = "could not start a request";
        return r;
    }
    CURL* c = easy.get();
    char errbuf[CURL_ERROR_SIZE] = {0};
    api.easy_setopt(c, CURLOPT_URL, request.url.c_str());
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // Both the first request and every redirect are limited to http and https, and at most 5
    // redirects are followed.
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // NOSIGNAL stops libcurl from using signals for its timeouts, which do not suit a program with
    // several threads.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(g_timeoutMs.load()));
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(std::min<int64_t>(g_timeoutMs.load(), 10000)));
    api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    api.easy_setopt(c, CURLOPT_USERAGENT, "clattermoor");
    struct curl_slist* headers = nullptr;
    if (request.method == "POST") {
        api.easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so request.body must outlive easy_perform; as
        // perform's argument, it does.
        api.easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
        if (!request.contentType.empty())
            headers = api.slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    }
    if (headers) api.easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    CURLcode rc = api.easy_perform(c);
    if (headers) api.slist_free_all(headers);
    // Read even after a failure, so status reports any response that did arrive; it stays 0 when
    // none did.
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (rc != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : api.easy_strerror(rc);
        r.body.clear();
        return r;
    }
    // A 4xx or 5xx response keeps its body but is not ok.
    if (r.status >= 400) {
        r.error = "HTTP status " + std::to_string(r.status);
        return r;
    }
    r.ok = true;
    return r;
}

void HttpClient::send(Request request, Done done) {
    curl();  // the global set-up is not thread-safe in libcurl: done here, on the caller's thread
    workers().add(
        [request = std::move(request), done = std::move(done)] { done(perform(request)); });
}

void HttpClient::waitForAll() {
    workers().joinAll();
}

int HttpClient::pending() {
    return workers().pending();
}

}  // namespace kit
