#pragma once
// Class descriptions and the class registry: every registered class can be created from its dotted
// name with an argument list, can read, write and list its fields by name and can have its methods
// called by name with a fixed arity.
//
// Declaring a reflected class is one line in its body and one block beside its definition:
//
//   class Thing : public rt::Object {
//       RT_CLASS(Thing)
//   public:
//       Thing(int32_t n, rt::Value v);
//       double x = 0;
//       int32_t bump(int32_t by);
//   };
//
//   RT_DEFINE_CLASS(Thing, "com.example.Thing", rt::Object) {   // inside Thing's namespace
//       c.ctor<int32_t, rt::Value>();
//       c.field("x", &Thing::x);
//       c.method("bump", &Thing::bump);
//   }

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rt/Boxed.h"
#include "rt/Function.h"
#include "rt/Value.h"

namespace rt {

namespace detail {
// The argument type of a property setter.
template <class S>
struct SetterArg;
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
    using type = A;
};
template <class R, class Self, class A>
struct SetterArg<R (*)(Self&, A)> {
    using type = A;
};
}  // namespace detail

struct FieldInfo {
    std::string name;
    std::function<Value(Object&)> get;
    // Empty for a read-only property.
    std::function<void(Object&, const Value&)> set;
};

struct MethodInfo {
    std::string name;
    int arity;
    std::function<Value(Object&, std::span<const Value>)> call;
};

struct StaticFieldInfo {
    std::string name;
    std::function<Value()> get;
    // Empty for a read-only static.
    std::function<void(const Value&)> set;
};

struct StaticMethodInfo {
    std::string name;
    int arity;
    std::function<Value(std::span<const Value>)> call;
};

class ClassInfo {
public:
    using Factory = std::function<Ref(std::span<const Value>)>;

    ClassInfo(std::string name, const ClassInfo* base) : name_(std::move(name)), base_(base) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return name_; }
    const ClassInfo* base() const { return base_; }
    bool isEnum() const { return isEnum_; }
    // This class or one of its bases is `other`.
    bool isSubclassOf(const ClassInfo& other) const;

    // Lookups walk the base chain; the most derived declaration wins.
    const FieldInfo* findField(std::string_view name) const;
    const MethodInfo* findMethod(std::string_view name) const;
    const StaticFieldInfo* findStaticField(std::string_view name) const;
    const StaticMethodInfo* findStaticMethod(std::string_view name) const;
    // Declared instance fields, bases first, each in declaration order.
    std::vector<std::string> fieldNames() const;
    // Every name findField answers, properties included: the base's first, then the class's own
    // in name order (a name the class redeclares is listed once).
    std::vector<std::string> fieldAndPropertyNames() const;
    // Every name findStaticField answers, in the same order.
    std::vector<std::string> staticFieldNames() const;

    bool canCreate() const { return static_cast<bool>(factory_); }
    // A new instance from an argument list (missing arguments are null, extra ones ignored);
    // nullptr when the class has no constructor registered.
    Ref create(std::span<const Value> args) const { return factory_ ? factory_(args) : nullptr; }

    // Used by ClassBuilder.
    void setFactory(Factory f) { factory_ = std::move(f); }
    void addField(FieldInfo f);
    // A property is found like a field but is not a stored one: fieldNames() leaves it out.
    void addProperty(FieldInfo f);
    void addMethod(MethodInfo m);
    void addStaticField(StaticFieldInfo f);
    void addStaticMethod(StaticMethodInfo m);
    void markEnum() { isEnum_ = true; }

private:
    std::string name_;
    const ClassInfo* base_;
    bool isEnum_ = false;
    Factory factory_;
    std::vector<std::string> fieldOrder_;
    std::map<std::string, FieldInfo, std::less<>> fields_;
    std::map<std::string, MethodInfo, std::less<>> methods_;
    std::map<std::string, StaticFieldInfo, std::less<>> staticFields_;
    std::map<std::string, StaticMethodInfo, std::less<>> staticMethods_;
};

// ---- registry -------------------------------------------------------------------------------

void registerClass(const ClassInfo& info);
// The class of a dotted name; nullptr for an unknown name or an enumeration.
const ClassInfo* resolveClass(std::string_view dottedName);

// The description of an Object class or of a boxable one.
template <class T>
const ClassInfo& classOf() {
    if constexpr (Boxable<T>) {
        return boxedClass<T>();
    } else {
        return T::staticClass();
    }
}

// Registers each listed class (touching its description makes it resolvable by name).
template <class... T>
void registerClasses() {
    (registerClass(classOf<T>()), ...);
}

// ---- access by name -----------------------------------------------------------------------
//
// Nothing thrown inside a call by name escapes it: a constructor, field read or write, operation,
// static or bound method that throws is traced with its class and member, and the call answers
// none (nullptr, null, nothing set), so a script's mistake never ends the game. The engine's own
// typed calls are not wrapped.

// What a call by name does with an exception its member throws. A catch site that handles a
// script's text message itself (a message to behaviours, a script's init, its attribute values)
// asks for PassTextError: an rt::TextError then reaches it, and anything else is still traced.
// The start-up, whose failures end the process with their message, asks for PassAll. Calls by
// name made inside the member keep the default.
enum class OnThrow { Contain, PassTextError, PassAll };

Ref createInstance(const ClassInfo& cls, std::span<const Value> args,
                   OnThrow onThrow = OnThrow::Contain);
inline Ref createInstance(const ClassInfo& cls, std::initializer_list<Value> args) {
    return createInstance(cls, std::span<const Value>(args.begin(), args.size()));
}
// A new instance of the class with that dotted name; a name that does not resolve, or a class
// without a constructor, is traced and gives nullptr.
Ref createInstance(std::string_view dottedName, std::span<const Value> args);
inline Ref createInstance(std::string_view dottedName, std::initializer_list<Value> args) {
    return createInstance(dottedName, std::span<const Value>(args.begin(), args.size()));
}
// A declared field (of the class or a base), else null.
Value getField(Object& obj, std::string_view name, OnThrow onThrow = OnThrow::Contain);
// A declared field through its converter. A name the class does not declare is traced and
// nothing is set: a misspelt name must not pass for a write.
void setField(Object& obj, std::string_view name, const Value& v,
              OnThrow onThrow = OnThrow::Contain);
bool hasField(const Object& obj, std::string_view name);
// Declared fields, bases first.
std::vector<std::string> fieldNames(const Object& obj);

// A method of obj bound to it as a Function (holding obj weakly), or a Function-valued field;
// nullptr when obj has no such member. The bound method's calls treat what it throws as onThrow
// says.
FunctionRef getMember(const Ref& obj, std::string_view name, OnThrow onThrow = OnThrow::Contain);
bool hasMethod(const Object& obj, std::string_view name);
// Calls the named method (or Function-valued field) with the arguments. Without one the call is
// traced and gives null.
Value callMethod(Object& obj, std::string_view name, std::span<const Value> args,
                 OnThrow onThrow = OnThrow::Contain);

Value getStatic(const ClassInfo& cls, std::string_view name);
void setStatic(const ClassInfo& cls, std::string_view name, const Value& v);
bool hasStaticMethod(const ClassInfo& cls, std::string_view name);
Value callStatic(const ClassInfo& cls, std::string_view name, std::span<const Value> args,
                 OnThrow onThrow = OnThrow::Contain);

// The value refers to an instance of cls (or of a subclass).
bool isInstance(const Value& v, const ClassInfo& cls);
bool isInstance(const Object& obj, const ClassInfo& cls);

// ---- builder --------------------------------------------------------------------------------

// A part of the instance behind o (a member, or an element of one) as a live object by name: a
// box aliasing the part that keeps o's owner alive, as a field of boxable type reads.
template <Boxable M>
Value partOf(Object& o, M& part) {
    return Value(box(std::shared_ptr<M>(ownerOf(o), &part)));
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class... A>
    void ctor() {
        info_.setFactory([](std::span<const Value> args) -> Ref {
            return make<A...>(args, std::index_sequence_for<A...>{});
        });
    }

    // A constructor by name through a function of the converted arguments, for a class whose own
    // constructor takes what a script does not hold as it is (a plain back-link, a shared table).
    template <class... A>
    void ctor(std::shared_ptr<T> (*maker)(A...)) {
        info_.setFactory([maker](std::span<const Value> args) -> Ref {
            return makeWith(maker, args, std::index_sequence_for<A...>{});
        });
    }

    // A field of boxable type reads as a box aliasing the member (see Boxed.h).
    template <class C, class M>
    void field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.addField({std::move(name),
                        [member](Object& o) -> Value {
                            if constexpr (Boxable<M>) {
                                return Value(
                                    box(std::shared_ptr<M>(ownerOf(o), &(self(o).*member))));
                            } else {
                                return ConvOf<M>::to(self(o).*member);
                            }
                        },
                        setterOf(member)});
    }

    // A member that cannot be assigned (a non-copyable structure) is a read-only field.
    template <class C, class M>
    static std::function<void(Object&, const Value&)> setterOf(M C::*member) {
        if constexpr (std::is_copy_assignable_v<M>) {
            return [member](Object& o, const Value& v) { self(o).*member = ConvOf<M>::from(v); };
        } else {
            return {};
        }
    }

    // A field read and written through functions, for members a converter cannot carry as they
    // are (fixed arrays, counted lists). A null setter makes it read-only.
    void field(std::string name, Value (*get)(T&), void (*set)(T&, const Value&)) {
        std::function<void(Object&, const Value&)> setter;
        if (set) setter = [set](Object& o, const Value& v) { set(self(o), v); };
        info_.addField(
            {std::move(name), [get](Object& o) { return get(self(o)); }, std::move(setter)});
    }

    // A field whose getter answers parts of the instance as live objects (see partOf): it is given
    // the object as by-name code holds it besides the instance. A null setter makes it read-only.
    void field(std::string name, Value (*get)(Object&, T&), void (*set)(T&, const Value&)) {
        std::function<void(Object&, const Value&)> setter;
        if (set) setter = [set](Object& o, const Value& v) { set(self(o), v); };
        info_.addField(
            {std::move(name), [get](Object& o) { return get(o, self(o)); }, std::move(setter)});
    }

    // A field as above whose setter is also given the object as by-name code holds it (to hand the
    // instance's parts to what is written, see partOf and rebind).
    template <class S>
    requires std::is_invocable_v<S, Object&, T&, const Value&>
    void field(std::string name, Value (*get)(Object&, T&), S set) {
        info_.addField({std::move(name), [get](Object& o) { return get(o, self(o)); },
                        [set](Object& o, const Value& v) { set(o, self(o), v); }});
    }

    // A property: read by name through the getter, written by name through the setter (whose
    // result is dropped). Either accessor is a member function or a free function taking the
    // object first.
    template <class G, class S>
    void property(std::string name, G getter, S setter) {
        using Arg = typename detail::SetterArg<S>::type;
        info_.addProperty({std::move(name), getterOf(getter), [setter](Object& o, const Value& v) {
                               std::invoke(setter, self(o), ConvOf<Arg>::from(v));
                           }});
    }
    // A read-only property: a write by name is traced and changes nothing.
    template <class G>
    void property(std::string name, G getter) {
        info_.addProperty({std::move(name), getterOf(getter), {}});
    }

    template <class C, class R, class... A>
    void method(std::string name, R (C::*m)(A...)) {
        addMethod<R, A...>(std::move(name), m);
    }
    template <class C, class R, class... A>
    void method(std::string name, R (C::*m)(A...) const) {
        addMethod<R, A...>(std::move(name), m);
    }

    // A free function taking the object first, offered as a method of the class.
    template <class R, class... A>
    void method(std::string name, R (*f)(T&, A...)) {
        info_.addMethod({std::move(name), static_cast<int>(sizeof...(A)),
                         [f](Object& o, std::span<const Value> args) -> Value {
                             T& me = self(o);
                             auto bound = [&](auto&&... a) -> decltype(auto) {
                                 return f(me, std::forward<decltype(a)>(a)...);
                             };
                             return detail::invokeTyped<R, A...>(bound, args,
                                                                 std::index_sequence_for<A...>{});
                         }});
    }

    // A free function taking the object as by-name code holds it, then the instance, offered as a
    // method of the class: for operations answering parts of the instance as live objects.
    template <class R, class... A>
    void method(std::string name, R (*f)(Object&, T&, A...)) {
        info_.addMethod({std::move(name), static_cast<int>(sizeof...(A)),
                         [f](Object& o, std::span<const Value> args) -> Value {
                             T& me = self(o);
                             auto bound = [&](auto&&... a) -> decltype(auto) {
                                 return f(o, me, std::forward<decltype(a)>(a)...);
                             };
                             return detail::invokeTyped<R, A...>(bound, args,
                                                                 std::index_sequence_for<A...>{});
                         }});
    }

    // A static variable; a constant one reads by name and a write to it is traced.
    template <class V>
    void staticField(std::string name, V* var) {
        std::function<void(const Value&)> set;
        if constexpr (!std::is_const_v<V>)
            set = [var](const Value& v) { *var = ConvOf<V>::from(v); };
        info_.addStaticField(
            {std::move(name), [var]() -> Value { return ConvOf<V>::to(*var); }, std::move(set)});
    }
    // A read-only static whose by-name value the getter gives (for a static held in a form that
    // has no by-name conversion of its own).
    template <class G>
    void staticProperty(std::string name, G getter) {
        info_.addStaticField(
            {std::move(name),
             [getter]() -> Value { return ConvOf<std::invoke_result_t<G>>::to(getter()); },
             {}});
    }

    // A static property: read by name through the getter, written by name through the setter
    // (whose result is dropped).
    template <class G, class A, class R>
    void staticProperty(std::string name, G getter, R (*setter)(A)) {
        info_.addStaticField(
            {std::move(name),
             [getter]() -> Value { return ConvOf<std::invoke_result_t<G>>::to(getter()); },
             [setter](const Value& v) { setter(ConvOf<A>::from(v)); }});
    }

    template <class R, class... A>
    void staticMethod(std::string name, R (*f)(A...)) {
        info_.addStaticMethod({std::move(name), static_cast<int>(sizeof...(A)),
                               [f](std::span<const Value> args) -> Value {
                                   return detail::invokeTyped<R, A...>(
                                       f, args, std::index_sequence_for<A...>{});
                               }});
    }

    void markEnum() { info_.markEnum(); }

private:
    // The instance behind an object of this class: the object itself, or the boxed instance.
    static T& self(Object& o) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T&>(o);
        } else {
            return *unbox<T>(static_cast<Box&>(o));
        }
    }

    template <class G>
    static std::function<Value(Object&)> getterOf(G getter) {
        return [getter](Object& o) -> Value {
            return ConvOf<std::invoke_result_t<G, T&>>::to(std::invoke(getter, self(o)));
        };
    }

    template <class... A, size_t... I>
    static Ref make([[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return std::make_shared<T>(ConvOf<A>::from(argAt(args, I))...);
        } else {
            return box(std::make_shared<T>(ConvOf<A>::from(argAt(args, I))...));
        }
    }

    template <class... A, size_t... I>
    static Ref makeWith(std::shared_ptr<T> (*maker)(A...),
                        [[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
        std::shared_ptr<T> made = maker(ConvOf<A>::from(argAt(args, I))...);
        if constexpr (std::is_base_of_v<Object, T>) {
            return made;
        } else {
            return made ? box(std::move(made)) : nullptr;
        }
    }

    template <class R, class... A, class M>
    void addMethod(std::string name, M m) {
        info_.addMethod({std::move(name), static_cast<int>(sizeof...(A)),
                         [m](Object& o, std::span<const Value> args) -> Value {
                             T& me = self(o);
                             auto bound = [&](auto&&... a) -> decltype(auto) {
                                 return (me.*m)(std::forward<decltype(a)>(a)...);
                             };
                             return detail::invokeTyped<R, A...>(bound, args,
                                                                 std::index_sequence_for<A...>{});
                         }});
    }

    ClassInfo& info_;
};

// Builds and registers the description of T once.
template <class T>
const ClassInfo& describeClass(const char* name, const ClassInfo* base,
                               void (*describe)(ClassBuilder<T>&)) {
    auto* info = new ClassInfo(name, base);  // lives for the whole process
    ClassBuilder<T> b(*info);
    describe(b);
    registerClass(*info);
    return *info;
}

}  // namespace rt

// Beside the class's definitions, inside its namespace; the block that follows fills the
// description through the builder `c`.
#define RT_DEFINE_CLASS(Cls, DottedName, Base)                                             \
    static void rt_describe_##Cls(::rt::ClassBuilder<Cls>& c);                             \
    const ::rt::ClassInfo& Cls::staticClass() {                                            \
        static const ::rt::ClassInfo& info =                                               \
            ::rt::describeClass<Cls>(DottedName, &Base::staticClass(), rt_describe_##Cls); \
        return info;                                                                       \
    }                                                                                      \
    static void rt_describe_##Cls([[maybe_unused]] ::rt::ClassBuilder<Cls>& c)
