#include "rt/Listeners.h"

#include "rt/TextError.h"
#include "rt/Trace.h"

namespace rt {

namespace {
// Whether `listener` is still in the list; the common case (still at its index) is checked first.
bool stillListed(const List& list, int index, const Value& listener) {
    if (index < list.size() && dynEquals(list.at(index), listener)) return true;
    return list.contains(listener);
}
}  // namespace

void walkListeners(const ListRef& list, Value* args, size_t count) {
    std::span<const Value> span(args, count);
    int i = 0;
    while (i < list->size()) {
        Value listener = list->at(i);
        const Function* f = listener.ptr<Function>();
        if (!f) {
            ++i;  // not callable: nothing to call
            continue;
        }
        try {
            f->call(span);
        } catch (const TextError& e) {
            trace("Engine", 0, e.text());
        }
        // A listener that removed itself (also one that then threw) leaves its successor at i.
        if (stillListed(*list, i, listener)) ++i;
    }
}

void invokeListeners(const ListRef& list) {
    callListeners(list);
}
void invokeListeners2(const ListRef& list, const Value& a) {
    callListeners(list, a);
}
void invokeListeners3(const ListRef& list, const Value& a, const Value& b) {
    callListeners(list, a, b);
}
void invokeListeners4(const ListRef& list, const Value& a, const Value& b, const Value& c) {
    callListeners(list, a, b, c);
}
void invokeListeners5(const ListRef& list, const Value& a, const Value& b, const Value& c,
                      const Value& d) {
    callListeners(list, a, b, c, d);
}
void invokeListeners6(const ListRef& list, const Value& a, const Value& b, const Value& c,
                      const Value& d, const Value& e) {
    callListeners(list, a, b, c, d, e);
}

}  // namespace rt
