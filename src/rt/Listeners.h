#pragma once
// The call rule of every listener list. A listener list is a shared List of Functions; each
// listener is called with the call's values followed by the list itself, so that it can change
// the list while it is walked:
//   - the walk re-reads the length on every pass, so listeners appended during it also run;
//   - after a call the walk moves on only if the listener just called is still in the list, so
//     the one that moved into the place of a listener that removed itself is not skipped;
//   - a listener that throws a TextError has the text traced (unit "Engine") and the walk goes on
//     by the same rule; any other exception leaves the walk.

#include "rt/Function.h"
#include "rt/List.h"

namespace rt {

void walkListeners(const ListRef& list, Value* args, size_t count);

// The helper every call site uses: callListeners(list, a, b) calls each listener with (a, b, list).
template <class... A>
void callListeners(const ListRef& list, const A&... values) {
    if (!list || list->empty()) return;
    Value args[] = {Value(values)..., Value(list)};
    walkListeners(list, args, sizeof...(A) + 1);
}

void invokeListeners(const ListRef& list);
void invokeListeners2(const ListRef& list, const Value& a);
void invokeListeners3(const ListRef& list, const Value& a, const Value& b);
void invokeListeners4(const ListRef& list, const Value& a, const Value& b, const Value& c);
void invokeListeners5(const ListRef& list, const Value& a, const Value& b, const Value& c,
                      const Value& d);
void invokeListeners6(const ListRef& list, const Value& a, const Value& b, const Value& c,
                      const Value& d, const Value& e);

}  // namespace rt
