#pragma once
// Classes that are not Objects (plain values, and structures kept lean for hot code) described to
// the class registry all the same. A Box is the Object that stands for one instance of such a
// class in by-name code; the instance keeps its own layout and costs, only the box is an Object.
//
// A boxable class is declared with RT_BOXED(Cls, Root) in its namespace, Root being the topmost
// boxable class of its hierarchy (Cls itself when it has no boxable base), and is described beside
// its definition with RT_DEFINE_BOXED, the counterpart of RT_DEFINE_CLASS. Values then carry such
// instances through these converters:
//   T (a value): to -> a box owning a copy; from -> a copy of the boxed T, or T{} for anything else
//   T*:          to -> a box borrowing the instance (its owner keeps it alive), nullptr -> null;
//                from -> the boxed instance when the box stands for a T or a subclass, else nullptr
//   shared_ptr<T>: to -> a box sharing the ownership; from -> the boxed instance, shared
// A field of boxable type read by name gives a box aliasing the member: writes through it change
// the containing instance, and the box keeps that instance's owner alive.

#include <memory>
#include <type_traits>

#include "rt/Conv.h"
#include "rt/Object.h"

namespace rt {

class Box final : public Object {
public:
    // root points at the instance's Root subobject; cls is the class the box stands for.
    Box(std::shared_ptr<void> root, const ClassInfo& cls) : root_(std::move(root)), cls_(&cls) {}

    const ClassInfo* classInfo() const override { return cls_; }
    const std::shared_ptr<void>& root() const { return root_; }
    // Makes the box stand for another instance of the class it stands for (see rebind below).
    void rebind(std::shared_ptr<void> root) { root_ = std::move(root); }

private:
    std::shared_ptr<void> root_;
    const ClassInfo* cls_;
};

// An Object is never boxed: an Object class that implements a boxable interface is described and
// converted as the Object it is.
template <class T>
concept Boxable = !std::is_base_of_v<Object, T> && requires(const T* p) {
    rtBoxedClass(p);
    rtBoxedRoot(p);
};

template <Boxable T>
const ClassInfo& boxedClass() {
    return rtBoxedClass(static_cast<const T*>(nullptr));
}
template <Boxable T>
using BoxRoot = std::remove_pointer_t<decltype(rtBoxedRoot(static_cast<const T*>(nullptr)))>;

// The class a box for p stands for. A boxable root whose instances may be of a described subclass
// declares, in its namespace, `const ::rt::ClassInfo& rtBoxedDynamicClass(const Root*)` answering
// the class of the instance itself, so that an instance handed on through a base pointer still
// reaches its own members by name; other classes stand for T.
template <Boxable T>
const ClassInfo& dynamicBoxedClass(const T* p) {
    if constexpr (requires { rtBoxedDynamicClass(p); }) {
        return rtBoxedDynamicClass(p);
    } else {
        return boxedClass<T>();
    }
}

// The box behind v when it stands for an instance of cls or a subclass, else nullptr.
const Box* boxOf(const Value& v, const ClassInfo& cls);

template <Boxable T>
T* unbox(const Box& b) {
    return static_cast<T*>(static_cast<BoxRoot<T>*>(b.root().get()));
}

// A box for p sharing p's ownership (an empty owner makes it a borrowing box).
template <Boxable T>
std::shared_ptr<Box> box(std::shared_ptr<T> p) {
    if (!p) return nullptr;
    using Plain = std::remove_const_t<T>;
    BoxRoot<Plain>* root = const_cast<Plain*>(p.get());
    const ClassInfo& cls = dynamicBoxedClass<Plain>(p.get());
    return std::make_shared<Box>(std::shared_ptr<void>(std::move(p), root), cls);
}
template <Boxable T>
std::shared_ptr<Box> borrowBox(T* p) {
    return box(std::shared_ptr<T>(std::shared_ptr<void>(), p));
}

// Makes b, a box standing for T's class, stand for p's instance from then on, sharing p's
// ownership: by-name code holding b reaches that instance. For an owner that keeps the object it is
// handed rather than a copy: the handed box becomes a view of the owner's own member.
template <Boxable T>
void rebind(Box& b, std::shared_ptr<T> p) {
    BoxRoot<T>* root = p.get();
    b.rebind(std::shared_ptr<void>(std::move(p), root));
}

// What keeps o alive: a box's owner, or o itself when a shared_ptr holds it (else nothing).
std::shared_ptr<void> ownerOf(Object& o);

template <class T>
struct Conv<T, std::enable_if_t<Boxable<T>>> {
    static T from(const Value& v) {
        const Box* b = boxOf(v, boxedClass<T>());
        return b ? *unbox<T>(*b) : T{};
    }
    static Value to(T t) { return Value(box(std::make_shared<T>(std::move(t)))); }
};

template <class T>
struct Conv<T*, std::enable_if_t<Boxable<T>>> {
    static T* from(const Value& v) {
        const Box* b = boxOf(v, boxedClass<std::remove_const_t<T>>());
        return b ? unbox<std::remove_const_t<T>>(*b) : nullptr;
    }
    static Value to(T* p) { return Value(borrowBox(p)); }
};

// A shared boxable instance: to -> a box sharing its ownership; from -> the boxed instance (kept
// alive by the box's owner) when the box stands for a T or a subclass, else nullptr.
template <class T>
struct Conv<std::shared_ptr<T>, std::enable_if_t<Boxable<std::remove_const_t<T>>>> {
    static std::shared_ptr<T> from(const Value& v) {
        const Box* b = boxOf(v, boxedClass<std::remove_const_t<T>>());
        return b ? std::shared_ptr<T>(b->root(), unbox<std::remove_const_t<T>>(*b)) : nullptr;
    }
    static Value to(std::shared_ptr<T> p) { return Value(box(std::move(p))); }
};

// A plain pointer to an Object: the object itself when a shared_ptr holds it, else null.
template <class U>
struct Conv<U*, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static U* from(const Value& v) { return v.ptr<U>(); }
    static Value to(U* p) {
        if (!p) return {};
        return Value(std::const_pointer_cast<Object>(p->weak_from_this().lock()));
    }
};

}  // namespace rt

// In the class's namespace, where by-name code converts it: declares the class boxable.
#define RT_BOXED(Cls, Root)                          \
    const ::rt::ClassInfo& rtBoxedClass(const Cls*); \
    Root* rtBoxedRoot(const Cls*);

// Beside the class's definitions, inside its namespace; the block that follows fills the
// description through the builder `c`. Base is rt::Object for a root, else the boxable base class.
#define RT_DEFINE_BOXED(Cls, DottedName, Base)                                               \
    static void rt_describe_##Cls(::rt::ClassBuilder<Cls>& c);                               \
    const ::rt::ClassInfo& rtBoxedClass(const Cls*) {                                        \
        static const ::rt::ClassInfo& info =                                                 \
            ::rt::describeClass<Cls>(DottedName, &::rt::classOf<Base>(), rt_describe_##Cls); \
        return info;                                                                         \
    }                                                                                        \
    static void rt_describe_##Cls([[maybe_unused]] ::rt::ClassBuilder<Cls>& c)
