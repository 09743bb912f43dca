/*
 * Checks rt::OrderedTable, a keyed table that keeps insertion order. Replacing a value keeps its
 * key's place, while removing a key and setting it again moves it to the end. Lookups stay right
 * after keys come and go, copies are separate tables, and a missing key reads as a
 * default-constructed value. The last test checks that rt::IntMap, a shared map of Values, follows
 * the same rules.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rt/OrderedTable.h"
#include "rt/Runtime.h"

namespace {

// Held through a shared pointer, so a missing key reads as nullptr.
struct Thing {
    int n;
};
using ThingRef = std::shared_ptr<Thing>;

}  // namespace

TEST(OrderedTable, KeepsInsertionOrderThroughReplaceAndRemove) {
    rt::OrderedTable<int32_t, ThingRef> t;
    for (int32_t id : {30, 10, 20, 40}) t.set(id, std::make_shared<Thing>(Thing{id}));
    auto replacement = std::make_shared<Thing>(Thing{11});
    t.set(10, replacement);
    EXPECT_EQ(t.keys(), (std::vector<int32_t>{30, 10, 20, 40})) << "a replaced key keeps its place";
    EXPECT_EQ(t.get(10), replacement);

    // remove reports whether the key was there, so a second remove of 30 gives false.
    EXPECT_TRUE(t.remove(30));
    EXPECT_FALSE(t.remove(30));
    t.set(30, std::make_shared<Thing>(Thing{31}));
    EXPECT_EQ(t.keys(), (std::vector<int32_t>{10, 20, 40, 30})) << "a key set again goes last";

    // Every entry after a removed one is still found under its own key.
    t.remove(10);
    for (int32_t id : {20, 40}) {
        // find returns a pointer to the stored value, or nullptr when the key is missing.
        ASSERT_NE(t.find(id), nullptr) << id;
        EXPECT_EQ((*t.find(id))->n, id);
    }
    EXPECT_EQ(t.get(30)->n, 31);
    EXPECT_EQ(t.size(), 3);
}

// Keys removed and others set in their place (as actors are recycled and reused) are found under
// their own values, in a copy of the table too.
TEST(OrderedTable, KeysComingAndGoingStayFoundUnderTheirValues) {
    rt::OrderedTable<int32_t, int32_t> t;
    for (int32_t k = 0; k < 8; ++k) t.set(k, k * 10);
    for (int round = 1; round <= 3; ++round) {
        // Round 1 removes 1, 4 and 6 and adds 101, 104 and 106. Round 2 removes those and adds
        // 201, 204 and 206, and round 3 ends with 301, 304 and 306. Each value is key*10, so every
        // value can be checked against its own key.
        for (int32_t k : {1, 4, 6}) EXPECT_TRUE(t.remove(k + (round - 1) * 100));
        for (int32_t k : {1, 4, 6}) t.set(k + round * 100, (k + round * 100) * 10);
    }
    EXPECT_EQ(t.keys(), (std::vector<int32_t>{0, 2, 3, 5, 7, 301, 304, 306}));
    // A value copy: removing 2 and adding 9 to it leave t unchanged, as the has checks below show.
    auto copy = t;
    copy.remove(2);
    copy.set(9, 90);
    for (const auto* table : {&t, &copy})
        for (const auto& [k, v] : table->entries()) EXPECT_EQ(table->get(k), k * 10) << k;
    for (int32_t gone : {1, 4, 101, 206}) EXPECT_FALSE(t.has(gone)) << gone;
    EXPECT_TRUE(t.has(2));
    EXPECT_FALSE(copy.has(2));
    t.clear();
    t.set(5, 50);
    EXPECT_EQ(t.get(5), 50);
    EXPECT_EQ(t.size(), 1);
}

TEST(OrderedTable, MissingKeysReadAsEmptyValues) {
    rt::OrderedTable<std::string, ThingRef> t;
    EXPECT_EQ(t.get("none"), nullptr);
    EXPECT_EQ(t.find("none"), nullptr);
    EXPECT_FALSE(t.has("none"));
    EXPECT_TRUE(t.empty());

    rt::OrderedTable<int32_t, std::vector<int32_t>> lists;
    // operator[] inserts an empty vector for a missing key at the end and returns a reference to
    // the stored value.
    lists[5].push_back(1);
    lists[2].push_back(2);
    lists[5].push_back(3);
    EXPECT_EQ(lists.keys(), (std::vector<int32_t>{5, 2})) << "operator[] adds a missing key last";
    EXPECT_EQ(lists.get(5), (std::vector<int32_t>{1, 3}));
    lists.clear();
    EXPECT_EQ(lists.size(), 0);
    EXPECT_FALSE(lists.has(5));
}

TEST(OrderedTable, TheSharedMapsOfValuesFollowTheSameRules) {
    auto m = rt::IntMap::make();
    for (int32_t k : {3, 1, 2}) m->set(k, rt::Value(k * 10));
    m->remove(1);
    EXPECT_EQ(m->keys(), (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(m->get(2).asInt(), 20);
    EXPECT_TRUE(m->get(1).isNull());
    auto copy = m->copy();
    copy->set(9, rt::Value(90));
    copy->remove(3);
    EXPECT_EQ(m->keys(), (std::vector<int32_t>{3, 2})) << "a copy is a separate map";
    EXPECT_EQ(copy->keys(), (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(copy->get(9).asInt(), 90);
    // The text form lists entries in insertion order, not key order.
    EXPECT_EQ(m->toString(), "{3: 30, 2: 20}");
}
