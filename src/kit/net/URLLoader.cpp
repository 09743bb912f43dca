/*
 * Turns a URLRequest into an HttpClient request and sends it. On the main thread it then stores
 * the status, sizes and data before dispatching complete or ioError. create builds the loader
 * inside a shared_ptr before load runs, which load's shared_from_this requires.
 */
#include "kit/net/URLLoader.h"

#include "kit/assets/ByteArray.h"
#include "kit/net/HttpClient.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/net/URLVariables.h"
#include "kit/thread/MainThread.h"

namespace kit {

namespace {
// URLVariables give their form-encoded text, null gives an empty text, and any other value gives
// its text form.
std::string formText(const rt::Value& data) {
    if (auto vars = data.as<URLVariables>()) return vars->toString();
    if (data.isNull()) return {};
    return data.isText() ? data.asText() : rt::toText(data);
}
}  // namespace

std::shared_ptr<URLLoader> URLLoader::create(const URLRequestRef& request) {
    auto loader = std::make_shared<URLLoader>();
    if (request) loader->load(request);
    return loader;
}

void URLLoader::load(const URLRequestRef& request) {
    if (!request) throw rt::TextError("URLLoader.load: no request");
    HttpClient::Request r;
    r.url = request->url;
    // Any method other than exactly "POST" is sent as GET.
    r.method = request->method == "POST" ? "POST" : "GET";
    std::string form = formText(request->data);
    if (r.method == "POST") {
        r.body = form;
        r.contentType = request->contentType;
    } else if (!form.empty()) {
        // For GET the form goes into the query: "a.php" with a=1 becomes "a.php?a=1", and
        // "a.php?x=2" becomes "a.php?x=2&a=1".
        r.url += (r.url.find('?') == std::string::npos ? "?" : "&") + form;
    }
    auto self = std::static_pointer_cast<URLLoader>(shared_from_this());
    // The address without the appended query is kept for the error text.
    std::string url = request->url;
    HttpClient::send(std::move(r), [self, url](HttpClient::Response resp) {
        // Hand the result to the main thread; `self` keeps the loader until then.
        auto shared = std::make_shared<HttpClient::Response>(std::move(resp));
        MainThread::post([self, shared, url] {
            // Set before the ok check, so a failed request that got a 404 still leaves 404 here.
            self->status = static_cast<int32_t>(shared->status);
            if (!shared->ok) {
                self->dispatchEvent(
                    std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
                                                   "Error loading " + url + ": " + shared->error));
                return;
            }
            int32_t n = static_cast<int32_t>(shared->body.size());
            // Both sizes are the full body length and are set only on success.
            self->bytesLoaded = self->bytesTotal = n;
            // Any dataFormat other than "binary" or "variables" gives the body as text.
            if (self->dataFormat == "binary")
                self->data = std::make_shared<ByteArray>(
                    std::vector<uint8_t>(shared->body.begin(), shared->body.end()));
            else if (self->dataFormat == "variables")
                self->data = std::make_shared<URLVariables>(shared->body);
            else
                self->data = shared->body;
            self->dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
        });
    });
}

RT_DEFINE_CLASS(URLLoader, "kit.URLLoader", EventDispatcher) {
    c.staticMethod("create", &URLLoader::create);
    c.field("data", &URLLoader::data);
    c.field("dataFormat", &URLLoader::dataFormat);
    c.field("bytesLoaded", &URLLoader::bytesLoaded);
    c.field("bytesTotal", &URLLoader::bytesTotal);
    c.method("load", &URLLoader::load);
    c.method("close", &URLLoader::close);
}

}  // namespace kit
