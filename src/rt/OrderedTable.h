#pragma once
// A map that keeps its entries in insertion order, with typed keys and values. Setting an
// existing key replaces its value in place (the entry keeps its position); removing a key closes
// the gap, so the entries after it move up by one. A missing key reads as a value-initialised V
// (a null pointer for pointer values).
//
// The engine holds its own objects in these tables (actors by id, layers by id, groups by id and
// by name ...); the shared, reflected maps of values (rt::StrMap, rt::IntMap) are built on it.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedTable {
public:
    using Entry = std::pair<K, V>;

    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    bool has(const K& k) const { return index_.count(k) != 0; }

    // The value under k, or a value-initialised V.
    V get(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? V{} : entries_[it->second].second;
    }
    const V* find(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* find(const K& k) {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // The value under k, created value-initialised at the end of the order when absent.
    V& operator[](const K& k) {
        auto it = index_.find(k);
        if (it != index_.end()) return entries_[it->second].second;
        addIndex(k, entries_.size());
        entries_.emplace_back(k, V{});
        return entries_.back().second;
    }

    void set(const K& k, V v) {
        auto it = index_.find(k);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(v);
            return;
        }
        addIndex(k, entries_.size());
        entries_.emplace_back(k, std::move(v));
    }
    bool remove(const K& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        size_t i = it->second;
        spare_.nodes.push_back(index_.extract(it));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto& [key, pos] : index_)
            if (pos > i) --pos;
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
        spare_.nodes.clear();
    }

    std::vector<K> keys() const {
        std::vector<K> ks;
        ks.reserve(entries_.size());
        for (const auto& e : entries_) ks.push_back(e.first);
        return ks;
    }
    std::vector<V> values() const {
        std::vector<V> vs;
        vs.reserve(entries_.size());
        for (const auto& e : entries_) vs.push_back(e.second);
        return vs;
    }
    const std::vector<Entry>& entries() const { return entries_; }

    // Entries in order. Do not set new keys or remove keys while iterating; walk a copy of
    // keys() (or values()) when the walk may change the table.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    using Index = std::unordered_map<K, size_t, Hash, Eq>;

    void addIndex(const K& k, size_t pos) {
        if (spare_.nodes.empty()) {
            index_.emplace(k, pos);
            return;
        }
        typename Index::node_type node = std::move(spare_.nodes.back());
        spare_.nodes.pop_back();
        node.key() = k;
        node.mapped() = pos;
        index_.insert(std::move(node));
    }

    // Index nodes of removed keys; a copy of the table starts without any.
    struct SpareNodes {
        std::vector<typename Index::node_type> nodes;
        SpareNodes() = default;
        SpareNodes(const SpareNodes&) {}
        SpareNodes(SpareNodes&&) noexcept = default;
        SpareNodes& operator=(const SpareNodes&) { return *this; }
        SpareNodes& operator=(SpareNodes&&) noexcept = default;
    };

    std::vector<Entry> entries_;
    Index index_;
    SpareNodes spare_;
};

}  // namespace rt
