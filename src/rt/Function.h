#pragma once
// A callable value with a fixed arity. Functions are Objects, so they are shared by reference and
// compared by identity; two bound methods of the same object and method compare equal.

#include <functional>
#include <span>
#include <tuple>
#include <utility>

#include "rt/Conv.h"
#include "rt/Value.h"

namespace rt {

class Function : public Object {
    RT_CLASS(Function)
public:
    // The body receives the arguments as given; the typed wrappers pad missing ones with null and
    // ignore extra ones.
    using Body = std::function<Value(std::span<const Value>)>;

    Function(int arity, Body body, const void* boundTarget = nullptr,
             const void* boundMember = nullptr)
        : arity_(arity), body_(std::move(body)), target_(boundTarget), member_(boundMember) {}

    std::string toString() const override { return "<function>"; }

    int arity() const { return arity_; }
    // A function with an owner runs only while its owner lives: once the owner is gone a call
    // does nothing and gives null. The owner is held for the length of the call.
    Value call(std::span<const Value> args) const {
        if (!hasOwner_) return body_(args);
        Ref keep = owner_.lock();
        if (!keep) return {};
        return body_(args);
    }
    Value call(std::initializer_list<Value> args) const {
        return call(std::span<const Value>(args.begin(), args.size()));
    }
    // Ties the function to an object that it uses without owning (a script whose members its body
    // calls). The first owner given stays.
    void setOwner(const std::weak_ptr<Object>& owner) {
        if (hasOwner_) return;
        owner_ = owner;
        hasOwner_ = true;
    }
    bool hasOwner() const { return hasOwner_; }
    // The owner is gone: calls do nothing.
    bool orphaned() const { return hasOwner_ && owner_.expired(); }
    // True when both are bindings of the same member to the same object.
    bool sameBinding(const Function& other) const {
        return target_ && target_ == other.target_ && member_ == other.member_;
    }

private:
    int arity_;
    Body body_;
    const void* target_;
    const void* member_;
    std::weak_ptr<Object> owner_;
    bool hasOwner_ = false;
};

using FunctionRef = std::shared_ptr<Function>;

// Argument i of a call, or null when it was not given.
inline const Value& argAt(std::span<const Value> args, size_t i) {
    static const Value none;
    return i < args.size() ? args[i] : none;
}

namespace detail {
template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

// Calls f with each argument converted from the untyped list, and converts the result.
template <class R, class... A, class F, size_t... I>
Value invokeTyped(F& f, std::span<const Value> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(ConvOf<A>::from(argAt(args, I))...);
        return {};
    } else {
        return ConvOf<R>::to(f(ConvOf<A>::from(argAt(args, I))...));
    }
}
template <class R, class Tuple>
struct TypedCaller;
template <class R, class... A>
struct TypedCaller<R, std::tuple<A...>> {
    static constexpr int arity = sizeof...(A);
    template <class F>
    static Value call(F& f, std::span<const Value> args) {
        return invokeTyped<R, A...>(f, args, std::index_sequence_for<A...>{});
    }
};
}  // namespace detail

// Wraps a typed lambda (or function pointer) as a Function; its parameters are converted from the
// untyped arguments with Conv, its result back to a Value.
template <class F>
FunctionRef fn(F f) {
    using Traits = detail::CallableTraits<std::decay_t<F>>;
    using Caller = detail::TypedCaller<typename Traits::Result, typename Traits::Args>;
    return std::make_shared<Function>(
        Caller::arity,
        [f = std::move(f)](std::span<const Value> args) mutable { return Caller::call(f, args); });
}

}  // namespace rt
