/*
 * Sends only the request's address through HttpClient. On the main thread it decodes the body with
 * BitmapData::loadFromBytes, stores it as a Bitmap in content and dispatches complete. Otherwise
 * it dispatches an IOErrorEvent naming the address and the reason.
 */
#include "kit/net/Loader.h"

#include <span>

#include "kit/net/HttpClient.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/thread/MainThread.h"
#include "rt/TextError.h"

namespace kit {

void Loader::load(const URLRequestRef& request) {
    if (!request) throw rt::TextError("Loader.load: no request");
    HttpClient::Request r;
    r.url = request->url;
    // shared_from_this needs the loader to be owned by a shared_ptr already; the captured copy
    // keeps the loader alive until the posted task has run.
    auto self = std::static_pointer_cast<Loader>(shared_from_this());
    std::string url = request->url;
    HttpClient::send(std::move(r), [self, url](HttpClient::Response resp) {
        // Decoding and the report happen on the main thread; `self` keeps the loader until then.
        auto shared = std::make_shared<HttpClient::Response>(std::move(resp));
        MainThread::post([self, shared, url] {
            auto fail = [&](const std::string& why) {
                self->dispatchEvent(std::make_shared<IOErrorEvent>(
                    IOErrorEvent::IO_ERROR, false, false, "Error loading " + url + ": " + why));
            };
            if (!shared->ok) return fail(shared->error);
            BitmapDataRef picture;
            try {
                const auto* bytes = reinterpret_cast<const uint8_t*>(shared->body.data());
                picture = BitmapData::loadFromBytes(
                    std::span<const uint8_t>(bytes, shared->body.size()), url);
            } catch (const rt::TextError& e) {
                return fail(e.what());
            }
            self->content = std::make_shared<Bitmap>(picture);
            self->dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
        });
    });
}

RT_DEFINE_CLASS(Loader, "kit.Loader", EventDispatcher) {
    c.ctor<>();
    c.field("content", &Loader::content);
    c.method("load", &Loader::load);
}

}  // namespace kit
