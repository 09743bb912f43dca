#pragma once
// Loads a URLRequest on a worker thread (see HttpClient) and reports on the main thread, at the
// next frame pump: "complete" with `data` set, or "ioError" (IOErrorEvent) when the request
// failed. Loading starts when the loader is made with a request (`create`), or by `load`. A
// loader that is
// loading is kept alive until it has reported, even when nobody else holds it.
//
// `data` is the response as text, or by `dataFormat`: "binary" gives a ByteArray and "variables"
// URLVariables decoded from the text.

#include "kit/events/EventDispatcher.h"
#include "kit/net/URLRequest.h"

namespace kit {

class URLLoader : public EventDispatcher {
    RT_CLASS(URLLoader)
public:
    URLLoader() = default;
    // A loader that starts loading the request at once (when one is given).
    static std::shared_ptr<URLLoader> create(const URLRequestRef& request);

    void load(const URLRequestRef& request);
    // Does nothing: a response that arrives later is still delivered.
    void close() {}

    rt::Value data;
    std::string dataFormat = "text";
    int32_t bytesLoaded = 0;
    int32_t bytesTotal = 0;
    // The HTTP status of the last response (0 when none arrived).
    int32_t status = 0;
};

using URLLoaderRef = std::shared_ptr<URLLoader>;

}  // namespace kit
