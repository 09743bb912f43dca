#pragma once
// Counts heap allocations made by this process while an AllocCounter lives, so benchmarks can
// report allocations per iteration of their steady state. Include in exactly one source file of
// each benchmark executable.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

inline void* countedAlloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t n) {
    return countedAlloc(n);
}
void* operator new[](std::size_t n) {
    return countedAlloc(n);
}
// The no-throw forms too, so that every allocation the replaced deletes free came from malloc
// (libraries such as the GL driver use them).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

class AllocCounter {
public:
    AllocCounter() : start_(g_allocations.load()) {}
    long count() const { return g_allocations.load() - start_; }
    double perIteration(const benchmark::State& state) const {
        return state.iterations() ? static_cast<double>(count()) / state.iterations() : 0.0;
    }

private:
    long start_;
};
