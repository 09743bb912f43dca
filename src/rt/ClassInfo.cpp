/*
 * Implements the class registry and access by name. ClassInfo lookups walk the base chain, a
 * process-wide map finds classes by dotted name, and free functions create, read, write and call
 * members through those descriptions. Each call by name runs under guarded, which traces a throw
 * and answers a default value unless the OnThrow policy passes it on. The file also describes the
 * runtime's List, Function and map classes, finds the Box behind a Value, and keeps objects alive
 * for plain pointer members until their holder's owner ends.
 */
#include "rt/ClassInfo.h"

#include <algorithm>
#include <unordered_map>

#include "rt/List.h"
#include "rt/Map.h"
#include "rt/MemberAccess.h"
#include "rt/TextError.h"
#include "rt/Trace.h"

namespace rt {

// Starts at this class, so a class counts as a subclass of itself; the loop ends when base_ is
// null.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

// The nearest declaration wins: a name in a subclass hides the same name in a base, and so it goes
// for methods and statics below.
const FieldInfo* ClassInfo::findField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->fields_.find(name);
        if (it != c->fields_.end()) return &it->second;
    }
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->methods_.find(name);
        if (it != c->methods_.end()) return &it->second;
    }
    return nullptr;
}

const StaticFieldInfo* ClassInfo::findStaticField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->staticFields_.find(name);
        if (it != c->staticFields_.end()) return &it->second;
    }
    return nullptr;
}

const StaticMethodInfo* ClassInfo::findStaticMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->staticMethods_.find(name);
        if (it != c->staticMethods_.end()) return &it->second;
    }
    return nullptr;
}

// Base names come first, then this class's in the order they were added; properties never enter
// fieldOrder_, and a name redeclared in a subclass is listed twice.
std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> names = base_ ? base_->fieldNames() : std::vector<std::string>{};
    names.insert(names.end(), fieldOrder_.begin(), fieldOrder_.end());
    return names;
}

namespace {
// The keys of a member table after those of the base's, each name once.
template <class Table>
void appendNames(std::vector<std::string>& names, const Table& table) {
    // Names come in the table's own iteration order and skip any name already present, so a
    // redeclared member appears once.
    for (const auto& [name, member] : table)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
}  // namespace

// Unlike fieldNames, this includes properties, since addProperty also writes into fields_.
std::vector<std::string> ClassInfo::fieldAndPropertyNames() const {
    std::vector<std::string> names =
        base_ ? base_->fieldAndPropertyNames() : std::vector<std::string>{};
    appendNames(names, fields_);
    return names;
}

std::vector<std::string> ClassInfo::staticFieldNames() const {
    std::vector<std::string> names = base_ ? base_->staticFieldNames() : std::vector<std::string>{};
    appendNames(names, staticFields_);
    return names;
}

// Adding a name again replaces its description but keeps its first position in fieldOrder_.
void ClassInfo::addField(FieldInfo f) {
    if (!fields_.count(f.name)) fieldOrder_.push_back(f.name);
    std::string key = f.name;
    fields_.insert_or_assign(std::move(key), std::move(f));
}
// A property shares fields_ with fields, so findField reaches it, but it stays out of fieldOrder_.
void ClassInfo::addProperty(FieldInfo f) {
    std::string key = f.name;
    fields_.insert_or_assign(std::move(key), std::move(f));
}
void ClassInfo::addMethod(MethodInfo m) {
    std::string key = m.name;
    methods_.insert_or_assign(std::move(key), std::move(m));
}
void ClassInfo::addStaticField(StaticFieldInfo f) {
    std::string key = f.name;
    staticFields_.insert_or_assign(std::move(key), std::move(f));
}
void ClassInfo::addStaticMethod(StaticMethodInfo m) {
    std::string key = m.name;
    staticMethods_.insert_or_assign(std::move(key), std::move(m));
}

// ---- registry ---------------------------------------------------------------------------------

namespace {
// A function-local static exists before any description registers into it; std::less<> lets find
// take a string_view.
std::map<std::string, const ClassInfo*, std::less<>>& registry() {
    static std::map<std::string, const ClassInfo*, std::less<>> classes;
    return classes;
}
}  // namespace

void registerClass(const ClassInfo& info) {
    // A later class with the same name replaces the earlier entry.
    registry()[info.name()] = &info;
}

const ClassInfo* resolveClass(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    // Enum descriptions share the registry but are not resolved as classes.
    if (it == r.end() || it->second->isEnum()) return nullptr;
    return it->second;
}

// ---- access by name ---------------------------------------------------------------------------

namespace {
constexpr std::string_view kUnit = "ClassInfo";

std::string quoted(std::string_view name) {
    std::string s;
    s.reserve(name.size() + 2);
    s += '"';
    s += name;
    s += '"';
    return s;
}

// Which member of which class a call by name reaches, for the trace of what it throws.
struct Reached {
    const char* kind;  // "Field", "Method", "Static", or "Constructor" (no member name)
    const ClassInfo& cls;
    std::string_view member;
    const char* outcome;  // what the caller gets instead
};

// The output reads like: Method "push" of class rt.List threw "x"; the call gives null.
void traceThrown(const Reached& r, std::string_view what) {
    std::string subject = r.member.empty() ? std::string(r.kind) + " of class " + r.cls.name()
                                           : std::string(r.kind) + " " + quoted(r.member) +
                                                 " of class " + r.cls.name();
    trace(kUnit, 0, subject + " threw " + quoted(what) + "; " + r.outcome);
}

// Runs one call by name: what it throws is traced and the call answers none (R's default), but
// goes on to a caller that asked for it.
template <class F, class R = std::invoke_result_t<F>>
R guarded(const Reached& r, OnThrow onThrow, F&& body) {
    // A TextError is contained only under Contain; other throws are contained under any policy but
    // PassAll.
    try {
        return body();
    } catch (const TextError& e) {
        if (onThrow != OnThrow::Contain) throw;
        traceThrown(r, e.text());
    } catch (const std::exception& e) {
        if (onThrow == OnThrow::PassAll) throw;
        traceThrown(r, e.what());
    } catch (...) {
        if (onThrow == OnThrow::PassAll) throw;
        traceThrown(r, "an exception of unknown type");
    }
    // This is reached only after a contained throw, and gives a default R, or nothing when R is
    // void.
    return R();
}

constexpr const char* kGivesNull = "the call gives null";
constexpr const char* kNothingSet = "the write stops there";
}  // namespace

Ref createInstance(const ClassInfo& cls, std::span<const Value> args, OnThrow onThrow) {
    return guarded({"Constructor", cls, {}, "nothing is made"}, onThrow,
                   [&] { return cls.create(args); });
}

// Unlike the ClassInfo overload, this one traces an unknown or non-creatable class before trying,
// and passes no policy.
Ref createInstance(std::string_view dottedName, std::span<const Value> args) {
    const ClassInfo* cls = resolveClass(dottedName);
    if (!cls) {
        trace(kUnit, 0, "No class named " + quoted(dottedName) + " to make");
        return nullptr;
    }
    if (!cls->canCreate()) {
        trace(kUnit, 0, "Class " + cls->name() + " has no constructor to make it by name");
        return nullptr;
    }
    return createInstance(*cls, args);
}

Value getField(Object& obj, std::string_view name, OnThrow onThrow) {
    const FieldInfo* f = obj.classInfo()->findField(name);
    // A missing field answers null without a trace, whereas setField traces it.
    if (!f) return {};
    return guarded({"Field", *obj.classInfo(), name, "the read gives null"}, onThrow,
                   [&] { return f->get(obj); });
}

void setField(Object& obj, std::string_view name, const Value& v, OnThrow onThrow) {
    if (const FieldInfo* f = obj.classInfo()->findField(name)) {
        // A field with no setter is treated as read-only, so the value is dropped with a trace.
        if (f->set)
            guarded({"Field", *obj.classInfo(), name, kNothingSet}, onThrow,
                    [&] { f->set(obj, v); });
        else
            trace(kUnit, 0,
                  "Property " + quoted(name) + " of class " + obj.classInfo()->name() +
                      " is read-only; nothing is set");
        return;
    }
    trace(kUnit, 0,
          "No field " + quoted(name) + " in class " + obj.classInfo()->name() + "; nothing is set");
}

bool hasField(const Object& obj, std::string_view name) {
    return obj.classInfo()->findField(name) != nullptr;
}

std::vector<std::string> fieldNames(const Object& obj) {
    return obj.classInfo()->fieldNames();
}

namespace {
Value callGuarded(Object& obj, const MethodInfo& m, std::span<const Value> args, OnThrow onThrow) {
    return guarded({"Method", *obj.classInfo(), m.name, kGivesNull}, onThrow,
                   [&] { return m.call(obj, args); });
}
}  // namespace

FunctionRef getMember(const Ref& obj, std::string_view name, OnThrow onThrow) {
    if (!obj) return nullptr;
    if (const MethodInfo* m = obj->classInfo()->findMethod(name)) {
        // The function holds the object weakly and does not keep it alive; once the object is
        // gone, calls answer null.
        std::weak_ptr<Object> weak = obj;
        return std::make_shared<Function>(
            m->arity,
            [weak, m, onThrow](std::span<const Value> args) -> Value {
                Ref self = weak.lock();
                return self ? callGuarded(*self, *m, args, onThrow) : Value();
            },
            obj.get(), m);
    }
    // When there is no described method, the value of a field of that name is used as a Function.
    return getField(*obj, name, onThrow).as<Function>();
}

bool hasMethod(const Object& obj, std::string_view name) {
    return obj.classInfo()->findMethod(name) != nullptr;
}

Value callMethod(Object& obj, std::string_view name, std::span<const Value> args, OnThrow onThrow) {
    // Lookup order is a described method, then a field holding a Function, then a trace and null.
    if (const MethodInfo* m = obj.classInfo()->findMethod(name))
        return callGuarded(obj, *m, args, onThrow);
    if (auto f = getField(obj, name, onThrow).as<Function>())
        return guarded({"Method", *obj.classInfo(), name, kGivesNull}, onThrow,
                       [&] { return f->call(args); });
    trace(kUnit, 0,
          "No method " + quoted(name) + " in class " + obj.classInfo()->name() +
              "; the call gives null");
    return {};
}

Value getStatic(const ClassInfo& cls, std::string_view name) {
    const StaticFieldInfo* f = cls.findStaticField(name);
    if (!f) return {};
    // Static reads always contain throws; there is no policy argument.
    return guarded({"Static", cls, name, "the read gives null"}, OnThrow::Contain,
                   [&] { return f->get(); });
}

void setStatic(const ClassInfo& cls, std::string_view name, const Value& v) {
    const StaticFieldInfo* f = cls.findStaticField(name);
    // A missing static is ignored silently, while a read-only one is traced.
    if (f && f->set)
        guarded({"Static", cls, name, kNothingSet}, OnThrow::Contain, [&] { f->set(v); });
    else if (f)
        trace(
            kUnit, 0,
            "Static " + quoted(name) + " of class " + cls.name() + " is read-only; nothing is set");
}

bool hasStaticMethod(const ClassInfo& cls, std::string_view name) {
    return cls.findStaticMethod(name) != nullptr;
}

Value callStatic(const ClassInfo& cls, std::string_view name, std::span<const Value> args,
                 OnThrow onThrow) {
    const StaticMethodInfo* m = cls.findStaticMethod(name);
    if (!m) return {};
    return guarded({"Static", cls, name, kGivesNull}, onThrow, [&] { return m->call(args); });
}

bool isInstance(const Object& obj, const ClassInfo& cls) {
    const ClassInfo* c = obj.classInfo();
    // An object without a class description is an instance of nothing.
    return c && c->isSubclassOf(cls);
}

bool isInstance(const Value& v, const ClassInfo& cls) {
    // A value that is not an object is never an instance.
    return v.isObject() && isInstance(*v.asObject(), cls);
}

// ---- the runtime's own classes ---------------------------------------------------------------

RT_DEFINE_CLASS(List, "rt.List", Object) {
    // The no-argument constructor lets rt.List be made by name; length narrows size() to int32_t.
    c.ctor<>();
    c.method(
        "push", +[](List& l, Value v) { l.push(std::move(v)); });
    c.method("copy", &List::copy);
    c.method("indexOf", &List::indexOf);
    c.method("remove", &List::remove);
    c.method(
        "length", +[](List& l) { return static_cast<int32_t>(l.size()); });
}

RT_DEFINE_CLASS(Function, "rt.Function", Object) {}

namespace {
template <class M>
const ClassInfo& mapClass(const char* name) {
    // There is one description per M, built and registered on the first classInfo() call for that
    // map type; name counts only on that first call.
    static const ClassInfo& info = [name]() -> const ClassInfo& {
        auto* i = new ClassInfo(name, &Object::staticClass());  // lives for the whole process
        ClassBuilder<M> b(*i);
        b.template ctor<>();
        registerClass(*i);
        return *i;
    }();
    return info;
}
}  // namespace

template <>
const ClassInfo* OrderedMap<std::string>::classInfo() const {
    return &mapClass<StrMap>("rt.StrMap");
}
template <>
const ClassInfo* OrderedMap<int32_t>::classInfo() const {
    return &mapClass<IntMap>("rt.IntMap");
}
template <>
const ClassInfo* OrderedMap<Value>::classInfo() const {
    return &mapClass<ValueMap>("rt.ValueMap");
}

// ---- boxes -------------------------------------------------------------------------------------

const Box* boxOf(const Value& v, const ClassInfo& cls) {
    // The class test runs before the cast, so a value standing for another class gives null even
    // when it is a Box.
    if (!isInstance(v, cls)) return nullptr;
    return dynamic_cast<const Box*>(v.asObject().get());
}

std::shared_ptr<void> ownerOf(Object& o) {
    // For a box, its root's owner is returned, which is empty for a borrowing box.
    if (auto* b = dynamic_cast<Box*>(&o)) return b->root();
    return o.weak_from_this().lock();
}

namespace {
struct Kept {
    std::weak_ptr<void> holder;  // the holder's owner, when it has one
    bool owned;
    std::shared_ptr<void> object;
};
// The objects kept for plain pointer members, by the member's address; those of holders that have
// ended are dropped at the next look.
std::unordered_map<const void*, Kept>& keptTable() {
    static std::unordered_map<const void*, Kept> table;
    // Pruning runs on every access, but entries whose holder had no owner are never dropped here.
    std::erase_if(table, [](const auto& entry) {
        return entry.second.owned && entry.second.holder.expired();
    });
    return table;
}
}  // namespace

void keepFor(const void* member, std::shared_ptr<void> kept,
             const std::shared_ptr<void>& holderOwner) {
    auto& table = keptTable();
    // A borrowing box's owner is empty: its holder is kept by its world or its owner's code.
    const bool owned = holderOwner.use_count() > 0;
    // An instance pointing into what keeps itself alive needs nothing kept, and keeping it would
    // keep it for ever.
    const bool own = owned && !kept.owner_before(holderOwner) && !holderOwner.owner_before(kept);
    // An empty kept pointer, or one sharing the holder's own control block, clears the entry
    // instead of storing it.
    if (!kept || own) {
        table.erase(member);
        return;
    }
    // The holder is held weakly, so the entry goes once the last owner of the containing instance
    // is released.
    table[member] = {holderOwner, owned, std::move(kept)};
}

std::shared_ptr<void> keptFor(const void* member) {
    auto& table = keptTable();
    auto it = table.find(member);
    // Null when nothing was kept, or when the holder's entry was pruned during this lookup.
    return it == table.end() ? nullptr : it->second.object;
}

}  // namespace rt
