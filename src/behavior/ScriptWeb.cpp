// The scripting functions of the web: opening addresses in the browser, GET and POST requests
// whose handlers run on the main thread, the status-update page, and the "~x" escapes that the
// bitmap fonts draw for characters outside ASCII.

#include <cstdio>

#include "behavior/Script.h"
#include "behavior/TimedTask.h"
#include "engine/Engine.h"
#include "kit/app/Lib.h"
#include "kit/events/Event.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLRequestMethod.h"
#include "kit/net/URLVariables.h"

namespace com::vennic::behavior {

std::string Script::statusPageURL = "http://twitter.com/";

namespace {

constexpr const char* kUnit = "Script";
constexpr int kHandlerLine = 3654, kVisitLine = 3701, kPostLine = 3742;
// The loader's close runs this long after a post is sent (it leaves a later response alone).
constexpr int32_t kCloseDelayMs = 500;

// Makes a loader that calls fn (or the default handler) with its completion event, traces its
// failure instead, and starts it on the request. A text error on the way is traced and gives
// null: no handler is called then.
kit::URLLoaderRef startLoader(const kit::URLRequestRef& request, const rt::FunctionRef& fn,
                              int line) {
    auto loader = std::make_shared<kit::URLLoader>();
    loader->addEventListener(kit::Event::COMPLETE,
                             fn ? fn : rt::fn([](rt::Value e) { Script::defaultURLHandler(e); }));
    loader->addEventListener(
        kit::IOErrorEvent::IO_ERROR, rt::fn([line](rt::Value e) {
            auto error = e.as<kit::IOErrorEvent>();
            rt::trace(kUnit, line, "Cannot open URL. " + (error ? error->text : std::string()));
        }));
    try {
        loader->load(request);
    } catch (const rt::TextError&) {
        rt::trace(kUnit, line, "Cannot open URL.");
        return nullptr;
    }
    return loader;
}

void appendEscape(std::string& out, uint32_t codePoint) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "~x%04X", static_cast<unsigned>(codePoint));
    out += buf;
}

}  // namespace

void Script::defaultURLHandler(const rt::Value& event) {
    rt::Value data;
    if (auto e = event.as<kit::Event>())
        if (auto loader = rt::Value(e->target).as<kit::URLLoader>()) data = loader->data;
    rt::trace(kUnit, kHandlerLine, "Visited URL: " + rt::toText(data));
}

void Script::openURLInBrowser(const std::string& URL) {
    kit::Lib::getURL(std::make_shared<kit::URLRequest>(URL));
}

void Script::visitURL(const std::string& URL, const rt::FunctionRef& fn) {
    auto request = std::make_shared<kit::URLRequest>(URL);
    request->method = kit::URLRequestMethod::GET;
    startLoader(request, fn, kVisitLine);
}

void Script::postToURL(const std::string& URL, const std::optional<std::string>& data,
                       const rt::FunctionRef& fn) {
    auto request = std::make_shared<kit::URLRequest>(URL);
    request->method = kit::URLRequestMethod::POST;
    if (data) request->data = rt::Value(std::make_shared<kit::URLVariables>(*data));
    kit::URLLoaderRef loader = startLoader(request, fn, kPostLine);
    if (!loader || !engine) return;
    engine->addTask(std::make_shared<TimedTask>(rt::fn([loader](rt::Value) { loader->close(); }),
                                                kCloseDelayMs, false));
}

std::string Script::convertToPseudoUnicode(const std::string& internationalString) {
    const std::string& s = internationalString;
    const size_t n = s.size();
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Each top bit after the first of the lead byte takes one continuation byte (10xxxxxx).
        size_t extra = 0;
        if ((lead & 0xE0) == 0xC0)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3;
        bool whole = extra > 0 && i + extra < n;
        for (size_t k = 1; whole && k <= extra; ++k)
            whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            // A stray continuation byte, a lead byte of no UTF-8 form, or a sequence cut short:
            // this one byte is a replacement character and decoding goes on with the next.
            appendEscape(out, 0xFFFD);
            ++i;
            continue;
        }
        uint32_t codePoint = lead & (0x7Fu >> (extra + 1));
        for (size_t k = 1; k <= extra; ++k)
            codePoint = codePoint << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        appendEscape(out, codePoint);
        i += extra + 1;
    }
    return out;
}

void Script::simpleTweet(const std::string& message, const std::string& URL) {
    kit::Lib::getURL(std::make_shared<kit::URLRequest>(
        statusPageURL + "home?status=" + kit::URLVariables::escape(message + " " + URL)));
}

void Script::describeWebFunctions(rt::ClassBuilder<Script>& c) {
    c.staticField("statusPageURL", &Script::statusPageURL);
    c.staticMethod("defaultURLHandler", &Script::defaultURLHandler);
    c.staticMethod("openURLInBrowser", &Script::openURLInBrowser);
    c.staticMethod("visitURL", &Script::visitURL);
    c.staticMethod("postToURL", &Script::postToURL);
    c.staticMethod("convertToPseudoUnicode", &Script::convertToPseudoUnicode);
    c.staticMethod("simpleTweet", &Script::simpleTweet);
}

}  // namespace com::vennic::behavior
