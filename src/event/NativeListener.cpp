/*
 * Delivers queued platform events to one listener function. checkEvents walks EventMaster's list
 * for the listener's kind and calls fn for each event of its type. It leaves the list untouched,
 * so every listener sees the same events until clear.
 */
#include "event/NativeListener.h"

#include "event/EventMaster.h"

namespace com::vennic::event {

void NativeListener::checkEvents(const std::shared_ptr<EventMaster>& q) {
    if (!q || !fn) return;
    rt::ListRef list = q->eventsOf(metaType);
    if (!list) return;
    // A function may post further events: only those pending at the start are delivered.
    const int count = list->size();
    // The first bound skips events posted during the walk; the second stops it if a call shortens
    // the list.
    for (int i = 0; i < count && i < list->size(); ++i) {
        auto e = list->at(i).as<VennicEvent>();
        // Entries that are not VennicEvents are skipped; a kind other than the three known ones
        // calls nothing.
        if (!e || e->type != type) continue;
        if (metaType == EventMaster::TYPE_ADS)
            fn->call({});
        else if (metaType == EventMaster::TYPE_GAMECENTER || metaType == EventMaster::TYPE_KEYBOARD)
            fn->call({rt::Value(e->data1)});
    }
}

RT_DEFINE_CLASS(NativeListener, "com.vennic.event.NativeListener", rt::Object) {
    c.ctor<int32_t, int32_t, rt::FunctionRef>();
    c.field("metaType", &NativeListener::metaType);
    c.field("type", &NativeListener::type);
    c.field("fn", &NativeListener::fn);
    c.method("checkEvents", &NativeListener::checkEvents);
}

}  // namespace com::vennic::event
