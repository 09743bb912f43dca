/*
 * Tests the loader and the browser opener against a LocalServer. `start` wires a loader's complete
 * and ioError listeners to an Outcome, and `pumpUntil` pumps the main thread until one of them
 * fires. The listeners hold the Outcome by reference, so it must outlive every pump that can
 * deliver to it. TearDown waits for all HTTP work, delivers what is still posted and puts back the
 * 30000 ms timeout, so nothing from one test reaches the next. The Browser test records which
 * addresses reach the opener and counts a trace line for each refused one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LocalServer.h"
#include "RecordingOpener.h"
#include "kit/net/Browser.h"
#include "kit/net/HttpClient.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLVariables.h"
#include "kit/thread/MainThread.h"

using kit::URLLoader;
using kit::URLRequest;
using rt::Value;

namespace {

// What a loader reported, as seen by its listeners on the main thread.
struct Outcome {
    int completes = 0;
    int errors = 0;
    std::string errorText;
    // Thread that ran the last listener; tests compare it with their own to prove delivery on the
    // main thread.
    std::thread::id thread;
};

// The loader is returned but need not be kept; the failure test drops it at once and still expects
// a report.
std::shared_ptr<URLLoader> start(const std::string& url, Outcome& o,
                                 const std::string& method = "GET", Value data = {}) {
    auto req = std::make_shared<URLRequest>(url);
    req->method = method;
    req->data = data;
    auto loader = std::make_shared<URLLoader>();
    loader->addEventListener("complete", rt::fn([&o](Value) {
                                 ++o.completes;
                                 o.thread = std::this_thread::get_id();
                             }));
    loader->addEventListener("ioError", rt::fn([&o](Value e) {
                                 ++o.errors;
                                 o.errorText = e.as<kit::IOErrorEvent>()->text;
                                 o.thread = std::this_thread::get_id();
                             }));
    loader->load(req);
    return loader;
}

// Pumps frames until the loader reported or `seconds` passed.
void pumpUntil(const Outcome& o, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Stops at the first report of either kind, so a request that never ends costs at most
    // `seconds`.
    while (o.completes + o.errors == 0 && std::chrono::steady_clock::now() < until) {
        kit::MainThread::pump(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class Web : public ::testing::Test {
protected:
    void TearDown() override {
        kit::HttpClient::waitForAll();
        kit::MainThread::runPosted();  // deliver what is left, so nothing outlives the test
        // Undoes the 300 ms set by the timeout test.
        kit::HttpClient::setTimeoutMs(30000);
    }
    LocalServer server;
};

}  // namespace

TEST_F(Web, GetDeliversTheBodyOnTheMainThreadAtTheNextPump) {
    Outcome o;
    auto loader = start(server.url("/text"), o);
    // The request has finished here, so only the missing pump can hold back delivery.
    kit::HttpClient::waitForAll();
    EXPECT_EQ(o.completes, 0) << "nothing is delivered before the main thread pumps";
    kit::MainThread::pump(0);
    EXPECT_EQ(o.completes, 1);
    EXPECT_EQ(o.thread, std::this_thread::get_id());
    EXPECT_EQ(loader->data.asText(), "hello, world");
    // 12 is the byte length of "hello, world".
    EXPECT_EQ(loader->bytesLoaded, 12);
    EXPECT_EQ(loader->status, 200);
}

TEST_F(Web, GetAndPostCarryTheirVariables) {
    // '+' reads as a space, so "Ann+Lee" comes back out as "Ann%20Lee"; "é" goes out as its UTF-8
    // bytes %C3%A9.
    auto vars = std::make_shared<kit::URLVariables>("name=Ann+Lee&score=12");
    vars->set("note", "a&b=c é");
    struct Case {
        const char* method;
        Value data;
        const char* expect;
    };
    // /echo answers with method, path with query, a space, then the body. GET carries the
    // variables in the query and POST in the body, and a POST without data sends an empty body.
    for (const Case& c :
         {Case{"GET", Value(vars), "GET /echo?name=Ann%20Lee&score=12&note=a%26b%3Dc%20%C3%A9 "},
          Case{"POST", Value(vars), "POST /echo name=Ann%20Lee&score=12&note=a%26b%3Dc%20%C3%A9"},
          Case{"POST", Value(), "POST /echo "},
          Case{"POST", Value("raw text"), "POST /echo raw text"}}) {
        Outcome o;
        auto loader = start(server.url("/echo"), o, c.method, c.data);
        pumpUntil(o);
        ASSERT_EQ(o.completes, 1) << c.expect << o.errorText;
        EXPECT_EQ(loader->data.asText(), c.expect);
    }
    // The server saw the form body as sent, decodable back to the same pairs.
    auto back = kit::URLVariables(kit::URLVariables(vars->toString()).toString());
    EXPECT_EQ(back.get("note").asText(), "a&b=c é");
    EXPECT_EQ(back.get("name").asText(), "Ann Lee");
}

TEST_F(Web, FailuresArriveAsIOErrorsAndALoaderNobodyHoldsStillReports) {
    // A port with nothing listening on it.
    int closedPort;
    {
        // The server closes when this block ends, leaving a port that most likely refuses
        // connections.
        LocalServer gone;
        closedPort = gone.port();
    }
    struct Case {
        std::string url;
        const char* why;
    };
    for (const Case& c : {Case{server.url("/missing"), "404"},
                          Case{"http://127.0.0.1:" + std::to_string(closedPort) + "/", "127.0.0.1"},
                          Case{"file:///etc/passwd", "file"}, Case{"ftp://127.0.0.1/", "ftp"},
                          Case{"not an address", "not"}}) {
        Outcome o;
        // The returned loader is discarded; the test expects it to report anyway.
        start(c.url, o);  // the loader is dropped at once
        pumpUntil(o);
        EXPECT_EQ(o.errors, 1) << c.url;
        EXPECT_EQ(o.completes, 0) << c.url;
        // Each `why` is a fragment the error text is expected to contain, such as the status 404
        // or the refused scheme.
        EXPECT_NE(o.errorText.find(c.why), std::string::npos) << o.errorText;
    }
}

TEST_F(Web, ARequestThatGetsNoAnswerEndsAtTheTimeout) {
    kit::HttpClient::setTimeoutMs(300);
    Outcome o;
    auto t0 = std::chrono::steady_clock::now();
    start(server.url("/slow"), o);
    pumpUntil(o, 10);
    EXPECT_EQ(o.errors, 1);
    // Under 5 s shows that the 300 ms timeout ended the request, not the 10 s limit of the pump.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

TEST(Browser, OnlyHttpAndHttpsAreOpenedAndWithoutAShell) {
    RecordingOpener opener;
    // Collects trace lines; each refused address is expected to add exactly one.
    rt::TraceCapture trace;
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {{"https://example.org/page?q=1", true},
                          {"HTTP://example.org/$(id);ls|cat", true},
                          {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false},
                          {"ftp://example.org/", false},
                          {"/usr/bin/xterm", false},
                          {"http://", false},
                          {"https://evil.org/\n--help", false},
                          {"https://a b", false},
                          {"", false}};
    int opened = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(kit::Browser::open(c.url), c.opened) << c.url;
        opened += c.opened;
    }
    // Ten cases with two opened give eight trace lines.
    EXPECT_EQ(trace.lines().size(), std::size(cases) - opened);
    // Sorted, so the upper-case "HTTP" line comes before "https".
    const std::vector<std::string> lines = opener.waitFor(static_cast<size_t>(opened));
    EXPECT_EQ(lines, (std::vector<std::string>{"HTTP://example.org/$(id);ls|cat",
                                               "https://example.org/page?q=1"}));
}
