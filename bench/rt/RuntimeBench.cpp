// By-name method calls and listener walks: the two paths every behaviour goes through.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "rt/Runtime.h"

namespace {

class Target : public rt::Object {
    RT_CLASS(Target)
public:
    double total = 0;
    double add(int32_t a, double b) { return total += a + b; }
};
RT_DEFINE_CLASS(Target, "bench.Target", rt::Object) {
    c.ctor<>();
    c.method("add", &Target::add);
}

// One call before counting starts leaves first-call costs out; the same argument array is reused,
// and each result goes through DoNotOptimize.
void ByNameMethodCall(benchmark::State& state) {
    auto obj = rt::createInstance(Target::staticClass(), {});
    rt::Value args[] = {rt::Value(1), rt::Value(0.5)};
    rt::callMethod(*obj, "add", args);
    AllocCounter allocs;
    for (auto _ : state) benchmark::DoNotOptimize(rt::callMethod(*obj, "add", args));
    state.counters["allocs/iter"] = allocs.perIteration(state);
}
BENCHMARK(ByNameMethodCall);

// Each of the 100 listeners captures sum by reference and adds the 10.0 it is passed; the walk
// before the AllocCounter leaves first-walk costs uncounted.
void ListenerWalk100(benchmark::State& state) {
    auto list = rt::List::make();
    double sum = 0;
    for (int i = 0; i < 100; ++i)
        list->push(
            rt::Value(rt::fn([&sum](double elapsed, const rt::ListRef&) { sum += elapsed; })));
    rt::callListeners(list, 10.0);
    AllocCounter allocs;
    for (auto _ : state) rt::callListeners(list, 10.0);
    benchmark::DoNotOptimize(sum);
    state.counters["allocs/iter"] = allocs.perIteration(state);
}
BENCHMARK(ListenerWalk100);

}  // namespace

BENCHMARK_MAIN();
