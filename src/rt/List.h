#pragma once
// A shared, growable list of values. Reading past the end gives null; writing past the end fills
// the gap with null.

#include <memory>
#include <unordered_set>
#include <vector>

#include "rt/Conv.h"
#include "rt/Value.h"

namespace rt {

class List : public Object {
    RT_CLASS(List)
public:
    List() = default;
    explicit List(std::vector<Value> items) : items_(std::move(items)) {}
    static std::shared_ptr<List> make(std::vector<Value> items = {}) {
        return std::make_shared<List>(std::move(items));
    }

    std::string toString() const override;

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    Value get(int i) const { return i >= 0 && i < size() ? items_[i] : Value(); }
    const Value& at(int i) const { return items_[i]; }
    void set(int i, Value v);
    void push(Value v) { items_.push_back(std::move(v)); }
    Value pop();
    void insert(int i, Value v);
    void removeAt(int i);
    // Removes the first element equal to v (dynEquals); false when none was.
    bool remove(const Value& v);
    int indexOf(const Value& v) const;
    bool contains(const Value& v) const { return indexOf(v) >= 0; }
    void clear() { items_.clear(); }
    std::shared_ptr<List> copy() const { return make(items_); }

    std::vector<Value>& items() { return items_; }
    const std::vector<Value>& items() const { return items_; }

private:
    std::vector<Value> items_;
};

using ListRef = std::shared_ptr<List>;

// Typed lists at the by-name boundary, item by item through the item's converter: anything but a
// list reads as an empty list. A shared constant list (one that several owners read, such as the
// frame durations of a strip) reads as a new list of its own, and null as none.
template <class T>
struct Conv<std::vector<T>> {
    static std::vector<T> from(const Value& v) {
        std::vector<T> out;
        if (auto list = v.as<List>()) {
            out.reserve(list->items().size());
            for (const Value& item : list->items()) out.push_back(Conv<T>::from(item));
        }
        return out;
    }
    static Value to(const std::vector<T>& items) {
        auto list = List::make();
        list->items().reserve(items.size());
        for (const T& item : items) list->push(Conv<T>::to(item));
        return Value(list);
    }
};

// A list the owner shares with others (a table's list of actors) reads as a new list of its own;
// a write gives the owner a new shared list, and null gives none.
template <class T>
struct Conv<std::shared_ptr<std::vector<T>>> {
    static std::shared_ptr<std::vector<T>> from(const Value& v) {
        if (v.isNull()) return nullptr;
        return std::make_shared<std::vector<T>>(Conv<std::vector<T>>::from(v));
    }
    static Value to(const std::shared_ptr<std::vector<T>>& items) {
        return items ? Conv<std::vector<T>>::to(*items) : Value();
    }
};

// A set of ids reads as a list of them, in no set order; a write keeps each id once.
template <class T>
struct Conv<std::unordered_set<T>> {
    static std::unordered_set<T> from(const Value& v) {
        std::vector<T> items = Conv<std::vector<T>>::from(v);
        return {items.begin(), items.end()};
    }
    static Value to(const std::unordered_set<T>& items) {
        return Conv<std::vector<T>>::to({items.begin(), items.end()});
    }
};

template <class T>
struct Conv<std::shared_ptr<const std::vector<T>>> {
    static std::shared_ptr<const std::vector<T>> from(const Value& v) {
        if (v.isNull()) return nullptr;
        return std::make_shared<const std::vector<T>>(Conv<std::vector<T>>::from(v));
    }
    static Value to(const std::shared_ptr<const std::vector<T>>& items) {
        return items ? Conv<std::vector<T>>::to(*items) : Value();
    }
};

}  // namespace rt
