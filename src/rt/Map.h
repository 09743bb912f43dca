#pragma once
// Shared maps of values that keep their insertion order: text-keyed (StrMap), Int-keyed (IntMap)
// and Value-keyed (ValueMap: numbers by value, texts by content, objects by identity).

#include <map>
#include <string>
#include <unordered_map>

#include "rt/Conv.h"
#include "rt/OrderedTable.h"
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
inline std::string keyText(const std::string& k) {
    return k;
}
inline std::string keyText(int32_t k) {
    return std::to_string(k);
}
inline std::string keyText(const Value& k) {
    return toText(k);
}
}  // namespace detail

template <class K>
class OrderedMap : public Object,
                   public OrderedTable<K, Value, typename detail::KeyTraits<K>::Hash,
                                       typename detail::KeyTraits<K>::Eq> {
public:
    using Table = OrderedTable<K, Value, typename detail::KeyTraits<K>::Hash,
                               typename detail::KeyTraits<K>::Eq>;
    using Entry = typename Table::Entry;

    const ClassInfo* classInfo() const override;
    std::string toString() const override {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, v] : this->entries()) {
            if (!first) s += ", ";
            first = false;
            s += detail::keyText(k) + ": " + toText(v);
        }
        return s + "}";
    }

    static std::shared_ptr<OrderedMap> make() { return std::make_shared<OrderedMap>(); }

    std::shared_ptr<OrderedMap> copy() const {
        auto m = make();
        static_cast<Table&>(*m) = static_cast<const Table&>(*this);
        return m;
    }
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

// Typed tables keyed by integers or texts at the by-name boundary: a copy as the map of that key
// (in key order for a sorted table, in insertion order for an ordered one), entry by entry through
// the value's converter; anything but such a map reads as an empty table.
template <class K, class T, class Table>
struct TableConv {
    static Table from(const Value& v) {
        Table out;
        if (auto map = v.as<OrderedMap<K>>())
            for (const auto& [k, item] : map->entries()) out[k] = Conv<T>::from(item);
        return out;
    }
    static Value to(const Table& table) {
        auto map = OrderedMap<K>::make();
        for (const auto& [k, item] : table) map->set(k, Conv<T>::to(item));
        return Value(map);
    }
};
template <class T>
struct Conv<std::map<int32_t, T>> : TableConv<int32_t, T, std::map<int32_t, T>> {};
template <class T>
struct Conv<std::map<std::string, T>> : TableConv<std::string, T, std::map<std::string, T>> {};
template <class T>
struct Conv<std::unordered_map<int32_t, T>>
    : TableConv<int32_t, T, std::unordered_map<int32_t, T>> {};
template <class T>
struct Conv<std::unordered_map<std::string, T>>
    : TableConv<std::string, T, std::unordered_map<std::string, T>> {};
template <class T>
struct Conv<OrderedTable<int32_t, T>> : TableConv<int32_t, T, OrderedTable<int32_t, T>> {};
template <class T>
struct Conv<OrderedTable<std::string, T>>
    : TableConv<std::string, T, OrderedTable<std::string, T>> {};

}  // namespace rt
