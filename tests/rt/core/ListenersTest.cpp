/*
 * Checks how rt::invokeListeners and its numbered variants walk a list of functions while the
 * listeners change that same list. Walk builds listeners that log "name:value" and can run an
 * extra step on the list mid-call, so each test compares the logged order with the expected one. A
 * listener removing itself does not cause the next one to be skipped, but removing a later one
 * does. A listener appended mid-walk runs in the same walk. An rt::TextError is traced and the
 * walk goes on, while any other exception leaves the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "rt/Runtime.h"

using rt::Value;

namespace {

// A list of listeners and a log of which ones were called, with what.
struct Walk {
    rt::ListRef list = rt::List::make();
    std::vector<std::string> calls;

    // Wraps a two-parameter listener that logs its name and the text of the first argument. It
    // checks by pointer identity that the second argument is this Walk's list, then runs extra
    // with that list so a test can push or remove entries during the walk. The lambda captures
    // this, so each listener made here is tied to this Walk object.
    rt::FunctionRef named(const std::string& name,
                          std::function<void(const rt::ListRef&)> extra = nullptr) {
        return rt::fn([this, name, extra](Value a, rt::ListRef self) {
            calls.push_back(name + ":" + rt::toText(a));
            EXPECT_EQ(self, list) << "the list itself comes last";
            if (extra) extra(self);
        });
    }
};

}  // namespace

TEST(Listeners, SelfRemovalDoesNotSkipTheNext) {
    Walk w;
    rt::FunctionRef l1;
    // l1 is declared first and captured by reference so the listener can remove itself from the
    // list.
    l1 = w.named("L1", [&](const rt::ListRef& l) { l->remove(Value(l1)); });
    w.list->push(Value(l1));
    w.list->push(Value(w.named("L2")));
    w.list->push(Value(w.named("L3")));
    rt::invokeListeners2(w.list, Value(1));
    // All three run, although L1 left the list before L2's turn came.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L1:1", "L2:1", "L3:1"}));
    // Only L1 was removed.
    EXPECT_EQ(w.list->size(), 2);
    l1.reset();
}

TEST(Listeners, RemovingTheNextOneSkipsIt) {
    Walk w;
    auto l2 = w.named("L2");
    // L1 removes L2 before L2's turn comes, so L2 is never called.
    w.list->push(Value(w.named("L1", [&](const rt::ListRef& l) { l->remove(Value(l2)); })));
    w.list->push(Value(l2));
    rt::invokeListeners2(w.list, Value("x"));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L1:x"}));
}

TEST(Listeners, AppendedDuringTheWalkRunsInTheSameWalk) {
    Walk w;
    bool added = false;
    w.list->push(Value(w.named("L1", [&](const rt::ListRef& l) {
        // The flag makes L1 append L4 only once; L4 joins the end and is reached after L2.
        if (!added) l->push(Value(w.named("L4")));
        added = true;
    })));
    w.list->push(Value(w.named("L2")));
    rt::invokeListeners2(w.list, Value(true));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L1:true", "L2:true", "L4:true"}));
}

TEST(Listeners, TextErrorIsTracedAndTheWalkGoesOn) {
    Walk w;
    // TraceCapture collects trace lines for as long as it lives.
    rt::TraceCapture traces;
    w.list->push(Value(w.named("L1", [](const rt::ListRef&) { throw rt::TextError("oops"); })));
    w.list->push(Value(w.named("L2")));
    rt::invokeListeners2(w.list, Value(5));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L1:5", "L2:5"}));
    ASSERT_EQ(traces.lines().size(), 1u);
    // A TextError thrown by a listener is traced under the unit "Engine" with its own message.
    EXPECT_EQ(traces.lines()[0].unit, "Engine");
    EXPECT_EQ(traces.lines()[0].message, "oops");
}

TEST(Listeners, SelfRemovalThenTextErrorStillReachesTheNext) {
    Walk w;
    rt::TraceCapture traces;
    rt::FunctionRef l1;
    l1 = w.named("L1", [&](const rt::ListRef& l) {
        l->remove(Value(l1));
        throw rt::TextError("after removal");
    });
    w.list->push(Value(l1));
    w.list->push(Value(w.named("L2")));
    w.list->push(Value(w.named("L3")));
    rt::invokeListeners2(w.list, Value(0));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L1:0", "L2:0", "L3:0"}));
    EXPECT_TRUE(traces.contains("after removal"));
    l1.reset();
}

TEST(Listeners, OtherErrorsStopTheWalk) {
    Walk w;
    w.list->push(Value(w.named("L1", [](const rt::ListRef&) { throw std::runtime_error("bad"); })));
    w.list->push(Value(w.named("L2")));
    // A std::runtime_error escapes invokeListeners2, and L2 is never reached.
    EXPECT_THROW(rt::invokeListeners2(w.list, Value(0)), std::runtime_error);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L1:0"}));
}

TEST(Listeners, SameListenerTwiceIsCalledTwice) {
    Walk w;
    auto l = w.named("L");
    w.list->push(Value(l));
    // The same function pushed twice stays two entries.
    w.list->push(Value(l));
    rt::invokeListeners2(w.list, Value(9));
    EXPECT_EQ(w.calls, (std::vector<std::string>{"L:9", "L:9"}));
}

TEST(Listeners, EveryArityPassesValuesThenTheList) {
    auto list = rt::List::make();
    std::vector<std::string> seen;
    // Six parameters, more than any variant fills, so the unfilled ones show as null.
    list->push(Value(rt::fn([&](Value a, Value b, Value c, Value d, Value e, Value f) {
        std::string row;
        for (const Value& v : {a, b, c, d, e, f})
            row += (v.as<rt::List>() == list ? std::string("L") : rt::toText(v)) + " ";
        seen.push_back(row);
    })));
    // invokeListeners passes only the list, and invokeListeners3 passes two values then the list.
    // invokeListeners6 passes five values then the list. For example, the second call fills a=1,
    // b=2 and c=list, leaving d to f null.
    rt::invokeListeners(list);
    rt::invokeListeners3(list, Value(1), Value(2));
    rt::invokeListeners6(list, Value(1), Value(2), Value(3), Value(4), Value(5));
    EXPECT_EQ(seen, (std::vector<std::string>{"L null null null null null ",
                                              "1 2 L null null null ", "1 2 3 4 5 L "}));
}
