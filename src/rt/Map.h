#pragma once
// Shared maps of values that keep their insertion order: text-keyed (StrMap), Int-keyed (IntMap)
// and Value-keyed (ValueMap: numbers by value, texts by content, objects by identity).

#include <unordered_map>
#include <utility>
#include <vector>

#include "rt/Value.h"

namespace rt {

namespace detail {
template <class K>
struct KeyTraits {
    using Hash = std::hash<K>;
    using Eq = std::equal_to<K>;
};
template <>
struct KeyTraits<Value> {
    using Hash = ValueHash;
    using Eq = ValueEq;
};
// Text of a key for the map's text form.
inline std::string keyText(const std::string& k) { return k; }
inline std::string keyText(int32_t k) { return std::to_string(k); }
inline std::string keyText(const Value& k) { return toText(k); }
}  // namespace detail

template <class K>
class OrderedMap : public Object {
public:
    using Entry = std::pair<K, Value>;

    const ClassInfo* classInfo() const override;
    std::string toString() const override {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, v] : entries_) {
            if (!first) s += ", ";
            first = false;
            s += detail::keyText(k) + ": " + toText(v);
        }
        return s + "}";
    }

    static std::shared_ptr<OrderedMap> make() { return std::make_shared<OrderedMap>(); }

    int size() const { return static_cast<int>(entries_.size()); }
    bool has(const K& k) const { return index_.count(k) != 0; }
    // The value under k, or null.
    Value get(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? Value() : entries_[it->second].second;
    }
    const Value* find(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    Value* find(const K& k) {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    void set(const K& k, Value v) {
        auto it = index_.find(k);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(v);
            return;
        }
        index_.emplace(k, entries_.size());
        entries_.emplace_back(k, std::move(v));
    }
    bool remove(const K& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        size_t i = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto& [key, pos] : index_)
            if (pos > i) --pos;
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    std::vector<K> keys() const {
        std::vector<K> ks;
        ks.reserve(entries_.size());
        for (const auto& e : entries_) ks.push_back(e.first);
        return ks;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    std::shared_ptr<OrderedMap> copy() const {
        auto m = make();
        m->entries_ = entries_;
        m->index_ = index_;
        return m;
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, typename detail::KeyTraits<K>::Hash,
                       typename detail::KeyTraits<K>::Eq>
        index_;
};

template <>
const ClassInfo* OrderedMap<std::string>::classInfo() const;
template <>
const ClassInfo* OrderedMap<int32_t>::classInfo() const;
template <>
const ClassInfo* OrderedMap<Value>::classInfo() const;

using StrMap = OrderedMap<std::string>;
using IntMap = OrderedMap<int32_t>;
using ValueMap = OrderedMap<Value>;
using StrMapRef = std::shared_ptr<StrMap>;
using IntMapRef = std::shared_ptr<IntMap>;
using ValueMapRef = std::shared_ptr<ValueMap>;

}  // namespace rt
