/*
 * Implements List's editing and searching: reads and writes out of range never fault. Writes grow
 * the list, inserts clamp to the ends, removals ignore bad indices, and equality goes through
 * dynEquals.
 */
#include "rt/List.h"

#include "rt/ClassInfo.h"

namespace rt {

void List::set(int i, Value v) {
    if (i < 0) return;
    // Grows to i+1 items, so set(5) on a 2-item list leaves indices 2–4 null.
    if (i >= size()) items_.resize(static_cast<size_t>(i) + 1);
    items_[i] = std::move(v);
}

Value List::pop() {
    if (items_.empty()) return {};
    Value v = std::move(items_.back());
    items_.pop_back();
    return v;
}

void List::insert(int i, Value v) {
    // A negative index inserts at the front, and one at or past the end appends.
    if (i < 0) i = 0;
    if (i >= size()) {
        items_.push_back(std::move(v));
        return;
    }
    items_.insert(items_.begin() + i, std::move(v));
}

void List::removeAt(int i) {
    if (i >= 0 && i < size()) items_.erase(items_.begin() + i);
}

bool List::remove(const Value& v) {
    // Only the first equal element is removed.
    int i = indexOf(v);
    if (i < 0) return false;
    removeAt(i);
    return true;
}

int List::indexOf(const Value& v) const {
    for (int i = 0; i < size(); ++i)
        if (dynEquals(items_[i], v)) return i;
    return -1;
}

std::string List::toString() const {
    std::string s = "[";
    for (int i = 0; i < size(); ++i) {
        if (i) s += ",";
        s += toText(items_[i]);
    }
    return s + "]";
}

}  // namespace rt
