#include "kit/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace kit {

namespace {

std::atomic<int64_t> g_timeoutMs{30000};

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
};

// The worker threads; joined when finished (on the next send) and all at exit.
class Workers {
public:
    ~Workers() { joinAll(); }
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
    globalInit();
    Response r;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        r.error = "could not start a request";
        return r;
    }
    CURL* c = curl.get();
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(g_timeoutMs.load()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min<int64_t>(g_timeoutMs.load(), 10000)));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "clattermoor");
    struct curl_slist* headers = nullptr;
    if (request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        if (!request.contentType.empty())
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    }
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    CURLcode rc = curl_easy_perform(c);
    if (headers) curl_slist_free_all(headers);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (rc != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        r.body.clear();
        return r;
    }
    if (r.status >= 400) {
        r.error = "HTTP status " + std::to_string(r.status);
        return r;
    }
    r.ok = true;
    return r;
}

void HttpClient::send(Request request, Done done) {
    globalInit();  // not thread-safe in libcurl: done here, on the caller's thread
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
