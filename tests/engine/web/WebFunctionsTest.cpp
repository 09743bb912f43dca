// The scripting functions of the web against a local HTTP server, on the headless engine:
// handlers in a later frame on the main thread, the post's close task, failures, the "~x"
// escapes and the pages opened in the browser.

#include <chrono>
#include <functional>
#include <thread>

#include "behavior/TimedTask.h"
#include "engine/api/ApiHarness.h"
#include "kit/events/Event.h"
#include "kit/net/HttpClient.h"
#include "kit/net/LocalServer.h"
#include "kit/net/RecordingOpener.h"
#include "kit/net/URLLoader.h"
#include "kit/thread/MainThread.h"

using namespace apitest;
using com::vennic::behavior::TimedTask;
using rt::Value;

namespace {

// What a handler was called with: the finished loader's data, and on which thread.
struct Calls {
    // Each handler call appends once to both vectors, so their sizes stay equal and threads[i] is
    // the thread of the call that produced data[i].
    std::vector<std::string> data;
    std::vector<std::thread::id> threads;
    rt::FunctionRef handler() {
        // The lambda captures this, so the Calls object must outlive every call the engine makes
        // to the handler; each test keeps it on its stack until its frames have delivered the
        // answers.
        return rt::fn([this](Value e) {
            auto event = e.as<kit::Event>();
            // An event with no URLLoader target records "no loader" instead of failing, so a wrong
            // event shows up as a mismatch in the data comparison.
            auto loader = event ? Value(event->target).as<kit::URLLoader>() : nullptr;
            data.push_back(loader ? rt::toText(loader->data) : "no loader");
            threads.push_back(std::this_thread::get_id());
        });
    }
};

class WebFunctions : public ApiHarness {
protected:
    // As a member, the server is destroyed only after TearDown has waited for every request, so no
    // request loses its server midway.
    LocalServer server;

    void SetUp() override {
        ApiHarness::SetUp();
        withScene();  // the fixed steps, and with them the timed tasks, run
    }
    void TearDown() override {
        // Requests must finish before runPosted, or an answer that completes later would be posted
        // after the last delivery and reach a torn-down engine.
        kit::HttpClient::waitForAll();
        kit::MainThread::runPosted();  // deliver what is left while the engine still stands
        ApiHarness::TearDown();
    }

    // One display frame: what the loaders posted is delivered, then the engine steps.
    void webFrame() {
        frame(16);
        kit::MainThread::pump(clock);
        // The short real-time sleep lets the server and client threads progress between frames, so
        // a waiting loop does not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Frames until done() holds or ten seconds of real time passed.
    void framesUntil(const std::function<bool()>& done) {
        // The limit is wall-clock, not a frame count: at 2 ms of sleep or more per frame this is
        // at most about five thousand frames. A test whose answer never comes stops waiting, and
        // its next EXPECT fails instead of hanging.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) webFrame();
    }
    // A server opened and closed in an inner scope yields a port that now has no listener, so a
    // request to it is expected to fail to connect.
    std::string closedPortURL() {
        int port;
        {
            LocalServer gone;
            port = gone.port();
        }
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }
};

TEST_F(WebFunctions, AGetBodyReachesTheHandlerInALaterFrameOnTheMainThread) {
    Calls calls;
    byName("visitURL", {Value(server.url("/text")), Value(calls.handler())});
    // The request has completed here, yet the handler has not run: answers reach it only through
    // the main-thread pump in webFrame.
    kit::HttpClient::waitForAll();
    EXPECT_TRUE(calls.data.empty()) << "the answer waits for a frame";
    framesUntil([&] { return !calls.data.empty(); });
    EXPECT_EQ(calls.data, std::vector<std::string>{"hello, world"});
    ASSERT_EQ(calls.threads.size(), 1u);
    EXPECT_EQ(calls.threads[0], std::this_thread::get_id());
    // seen() joins method, path and body with spaces; a GET has an empty body, hence the trailing
    // space in "GET /text ".
    EXPECT_EQ(server.seen(), std::vector<std::string>{"GET /text "});
}

TEST_F(WebFunctions, APostSendsItsVariablesAsTheBodyAndAddsOneCloseTask) {
    struct Case {
        Value data;
        std::string body;
    };
    // The second case passes a null Value as the data, which must send an empty body and so echo
    // as "POST /echo " with a trailing space.
    for (const Case& c : {Case{Value("a=1&b=two"), "a=1&b=two"}, Case{Value(), ""}}) {
        const size_t before = engine->tasks.size();
        Calls calls;
        byName("postToURL", {Value(server.url("/echo")), c.data, Value(calls.handler())});
        // Counting the tasks before and after shows each post adds exactly one task: 500 ms, run
        // once, bound to no actor.
        ASSERT_EQ(engine->tasks.size(), before + 1);
        const auto& task = engine->tasks.back();
        EXPECT_EQ(task->interval, 500);
        EXPECT_FALSE(task->repeats);
        EXPECT_EQ(task->actor, nullptr);
        framesUntil([&] { return !calls.data.empty(); });
        // The /echo route answers with the request it saw, so the handler's data proves which body
        // was sent.
        EXPECT_EQ(calls.data, std::vector<std::string>{"POST /echo " + c.body});
    }
}

TEST_F(WebFunctions, TheCloseTaskCutsNoReplyThatArrivesAfterIt) {
    Calls calls;
    Script::postToURL(server.url("/late"), std::nullopt, calls.handler());
    // The shared_ptr is kept so the task can still be watched after the engine drops it from its
    // list.
    std::shared_ptr<TimedTask> task = engine->tasks.back();
    framesUntil([&] { return task->done; });
    ASSERT_TRUE(task->done) << "the close ran after 500 ms of game time";
    EXPECT_TRUE(calls.data.empty()) << "the server answers after 800 ms";
    // The close task ran first, yet the later reply still reaches the handler.
    framesUntil([&] { return !calls.data.empty(); });
    EXPECT_EQ(calls.data, std::vector<std::string>{"late reply"});
}

TEST_F(WebFunctions, TheDefaultHandlerTracesTheLoadersData) {
    rt::TraceCapture trace;
    // With no handler given, both calls fall back to the default handler, which traces "Visited
    // URL: " followed by the loader's data.
    Script::visitURL(server.url("/text"));
    byName("postToURL", {Value(server.url("/echo")), Value("x=1")});
    framesUntil([&] { return trace.lines().size() >= 2; });
    std::vector<std::string> lines;
    for (const auto& l : trace.lines()) {
        EXPECT_EQ(l.unit, "Script");
        // Both traces carry the same unit and source line, showing visit and post trace from one
        // place.
        EXPECT_EQ(l.line, 3654);
        lines.push_back(l.message);
    }
    // The answers may arrive in either order. Sorting puts "Visited URL: POST…" first because 'P'
    // (0x50) sorts before 'h' (0x68).
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Visited URL: POST /echo x=1",
                                               "Visited URL: hello, world"}));
}

TEST_F(WebFunctions, AFailedRequestIsTracedWithTheReasonAndTheHandlerIsNotCalled) {
    struct Case {
        std::string url;
        bool post;
        int line;
        std::string why;
    };
    const std::string closed = closedPortURL();
    // Cases: a refused connection for a visit and for a post, which trace from different lines; a
    // 404 from the live server; and an unsupported scheme. The `why` field is a substring the
    // message must contain; for the closed port it is the URL itself.
    for (const Case& c : {Case{closed, false, 3701, closed}, Case{closed, true, 3742, closed},
                          Case{server.url("/missing"), false, 3701, "404"},
                          Case{"ftp://127.0.0.1/", false, 3701, "ftp"}}) {
        rt::TraceCapture trace;
        Calls calls;
        if (c.post)
            Script::postToURL(c.url, std::string("a=1"), calls.handler());
        else
            Script::visitURL(c.url, calls.handler());
        framesUntil([&] { return !trace.lines().empty(); });
        kit::HttpClient::waitForAll();
        // Forty frames of 16 ms are 640 ms of game time, past the post's 500 ms close task, so any
        // late handler call or second trace would show.
        for (int i = 0; i < 40; ++i) webFrame();  // the close task of a post has run too
        EXPECT_TRUE(calls.data.empty()) << c.url;
        ASSERT_EQ(trace.lines().size(), 1u) << c.url;
        const auto& l = trace.lines()[0];
        EXPECT_EQ(l.line, c.line);
        // rfind(prefix, 0) returns 0 only when the message starts with the prefix.
        EXPECT_EQ(l.message.rfind("Cannot open URL. ", 0), 0u) << l.message;
        EXPECT_NE(l.message.find(c.why), std::string::npos) << l.message;
    }
}

TEST(PseudoUnicode, EveryCharacterAboveAsciiBecomesItsEscapeAndBadBytesAReplacement) {
    struct Case {
        std::string in, out;
    };
    // Expected outputs are "~x" followed by at least four upper-case hex digits, five for the last
    // non-ASCII case ("~x1F600"); ASCII bytes pass through unchanged.
    const Case cases[] = {
        {"abc 123", "abc 123"},
        {"", ""},
        {"\xC3\xA9", "~x00E9"},
        {"\xE2\x82\xAC", "~x20AC"},
        {"\xF0\x9F\x98\x80", "~x1F600"},
        {"a\xC3\xA9"
         "b\xE2\x82\xAC",
         "a~x00E9b~x20AC"},
        {"\xC3\xA9\xC3\xA9", "~x00E9~x00E9"},
        {"\xC0\x80", "~x0000"},
        // Bad sequences: one replacement a byte, and decoding goes on after it.
        {"\x80", "~xFFFD"},
        {"a\xA9z", "a~xFFFDz"},
        {"\xC3", "~xFFFD"},
        {"x\xE2\x82", "x~xFFFD~xFFFD"},
        {"\xE2\x82"
         "a",
         "~xFFFD~xFFFDa"},
        {"\xF0\x9F\x98", "~xFFFD~xFFFD~xFFFD"},
        {"\xFF\xC3\xA9", "~xFFFD~x00E9"},
        {"\xF8\x88\x80\x80\x80", "~xFFFD~xFFFD~xFFFD~xFFFD~xFFFD"},
    };
    for (const Case& c : cases) {
        // The C++ function and the script call by name must give the same text for every case.
        EXPECT_EQ(Script::convertToPseudoUnicode(c.in), c.out) << c.in;
        EXPECT_EQ(byName("convertToPseudoUnicode", {Value(c.in)}).asText(), c.out) << c.in;
    }
}

TEST_F(WebFunctions, TheBrowserOpensTheStatusPageAndOnlyWebAddresses) {
    // The opener collects the addresses it is asked to open, so nothing reaches a real browser;
    // waitFor(3) returns the first three.
    RecordingOpener opener;
    rt::TraceCapture trace;
    Script::simpleTweet("hi", "http://x.y");
    byName("openURLInBrowser", {Value("https://example.org/a?b=1")});
    byName("openURLInBrowser", {Value("file:///etc/passwd")});
    Script::openURLInBrowser("javascript:alert(1)");
    const std::string page = "https://status.example/";
    // A static set through the runtime changes the page for later calls. A null link still adds
    // the encoded space, giving "a%26b%20".
    rt::setStatic(Script::staticClass(), "statusPageURL", Value(page));
    byName("simpleTweet", {Value("a&b"), Value()});
    // This puts the default page back for the tests that follow in the same process.
    Script::statusPageURL = "http://twitter.com/";
    // Only the http and https addresses reach the opener, in call order; the other two schemes are
    // dropped.
    EXPECT_EQ(opener.waitFor(3),
              (std::vector<std::string>{"http://twitter.com/home?status=hi%20http%3A%2F%2Fx.y",
                                        "https://example.org/a?b=1",
                                        "https://status.example/home?status=a%26b%20"}));
    EXPECT_EQ(trace.lines().size(), 2u) << "the two other schemes are refused with a trace";
    EXPECT_TRUE(trace.contains("file:///etc/passwd"));
    EXPECT_TRUE(trace.contains("javascript:alert(1)"));
}

}  // namespace
