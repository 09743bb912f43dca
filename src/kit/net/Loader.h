#pragma once
// Loads a picture from an address: the response of an HTTP or HTTPS request (see HttpClient) is
// decoded as PNG on the main thread and shown by `content`. Reports at a later frame pump:
// "complete" once `content` holds the picture, or "ioError" (IOErrorEvent) when the request failed
// or its bytes are no PNG. A loader that is loading is kept alive until it has reported.

#include "kit/display/Bitmap.h"
#include "kit/events/EventDispatcher.h"
#include "kit/net/URLRequest.h"

namespace kit {

class Loader : public EventDispatcher {
    RT_CLASS(Loader)
public:
    Loader() = default;

    void load(const URLRequestRef& request);

    // The loaded picture; null until "complete".
    BitmapRef content;
};

using LoaderRef = std::shared_ptr<Loader>;

}  // namespace kit
