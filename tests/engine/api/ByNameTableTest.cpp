// Every dotted class name and every field and operation of the classes that scripts and data may
// name, resolved by name against the class registry, row by row from ByNameTable.tsv: the class
// is found, a field reads (and where writable, takes a new value and gives it back), an operation
// is found with its arity, and a class made by name is of its own class. A row with a reason is
// one that cannot be reached by name: the test checks that it indeed is not, so that reaching it
// later makes the row's reason go. Every class has a ctor row: made by name, or the reason why a
// script cannot make it. Every failing row is reported, each with its text.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "ApiHarness.h"
#include "behavior/Behavior.h"
#include "graphics/BitmapWrapper.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "models/Actor.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/scene/Layer.h"
#include "rt/Trace.h"
#include "utils/Utils.h"

using namespace apitest;
using rt::Value;

namespace {

struct Row {
    int line;
    std::string cls, kind, member, arity, reason;
    std::string text;  // the row as written, for the failure message
};

std::vector<Row> readTable() {
    std::ifstream in(std::string(CLATTER_SOURCE_DIR) + "/tests/engine/api/ByNameTable.tsv");
    std::vector<Row> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
        cells.resize(5);
        rows.push_back({n, cells[0], cells[1], cells[2], cells[3], cells[4], line});
    }
    return rows;
}

bool isNumber(const Value& v) {
    return v.isInt() || v.isFloat();
}

// A value of the same kind that differs from v, for a write that must read back; none for a value
// the test cannot make another of (an object or null is written back as it is).
std::optional<Value> another(const Value& v) {
    if (v.isBool()) return Value(!v.asBool());
    if (v.isInt()) return Value(v.asInt() == 1 ? 2 : 1);
    if (v.isFloat()) return Value(v.asFloat() == 0.25 ? 0.5 : 0.25);
    if (v.isText()) return Value(v.asText() + "X");
    return std::nullopt;
}

bool same(const Value& a, const Value& b) {
    if (isNumber(a) && isNumber(b)) return rt::Conv<double>::from(a) == rt::Conv<double>::from(b);
    if (a.isObject() && b.isObject()) return a.asObject() == b.asObject();
    return rt::toText(a) == rt::toText(b);
}

class ByNameTable : public ApiHarness {
protected:
    // Instances of the classes that are not made by name: those the running game holds.
    std::map<std::string, std::function<rt::Ref()>> held() {
        namespace models = com::vennic::models;
        return {
            {"com.vennic.Engine", [&] { return engine; }},
            {"com.vennic.Data", [] { return com::vennic::Data::get(); }},
            {"com.vennic.models.GameModel", [] { return models::GameModel::get(); }},
            {"com.vennic.models.Scene", [&] { return engine->scene; }},
            {"com.vennic.models.Actor",
             [&] {
                 return Script::createActor(Script::getActorTypeByName("Drum"), 10, 20,
                                            Script::FRONT);
             }},
            {"com.vennic.models.scene.Layer",
             [&]() -> rt::Ref {
                 for (const auto& l : engine->layers.values())
                     if (std::dynamic_pointer_cast<models::scene::Layer>(l)) return l;
                 return nullptr;
             }},
            {"com.vennic.models.scene.TileLayer",
             [&]() -> rt::Ref {
                 for (const auto& l : engine->layers.values())
                     if (auto layer = std::dynamic_pointer_cast<models::scene::Layer>(l))
                         return layer->tiles;
                 return nullptr;
             }},
        };
    }

    static std::shared_ptr<kit::BitmapData> image() {
        return std::make_shared<kit::BitmapData>(4, 4, true, 0xFF000000);
    }

    // Arguments for the constructors that need more than nulls and zeros.
    static std::vector<Value> argsFor(const std::string& cls) {
        static const std::map<std::string, std::function<std::vector<Value>()>> args = {
            {"com.vennic.models.collision.Grid",
             [] {
                 return std::vector<Value>{Value(64), Value(64), Value(32), Value(32)};
             }},
            {"com.vennic.models.collision.Pixelmask",
             [] { return std::vector<Value>{Value(image())}; }},
            {"com.vennic.graphics.BitmapWrapper",
             [] { return std::vector<Value>{Value(std::make_shared<kit::Bitmap>(image()))}; }},
        };
        auto it = args.find(cls);
        return it == args.end() ? std::vector<Value>{} : it->second();
    }

    // A new instance of cls made by name; null (and what the runtime traced) when that fails.
    static rt::Ref make(const rt::ClassInfo& cls, std::string& error) {
        rt::TraceCapture trace;
        rt::Ref made = rt::createInstance(cls, argsFor(cls.name()));
        if (!trace.lines().empty()) error = trace.lines().front().message;
        return made;
    }

    // One the game holds, else a new instance made by name; null when neither is possible.
    rt::Ref instanceOf(const rt::ClassInfo& cls, bool creatable, std::string& error) {
        auto h = held();
        if (auto it = h.find(cls.name()); it != h.end()) return it->second();
        return creatable && cls.canCreate() ? make(cls, error) : nullptr;
    }

    void checkField(const Row& row, const rt::ClassInfo& cls, const rt::Ref& obj) {
        const bool constant = row.kind == "const" || row.kind == "readonly";
        const bool readOnlyByReason = row.reason.rfind("read-only", 0) == 0;
        const rt::FieldInfo* f = cls.findField(row.member);
        const rt::StaticFieldInfo* sf = cls.findStaticField(row.member);
        if (!f && !sf) {
            ADD_FAILURE() << "line " << row.line << ": no such member: " << row.text;
            return;
        }
        const bool writable = f ? static_cast<bool>(f->set) : static_cast<bool>(sf->set);
        // A field is written by name; a static may be fixed (only a constant must be).
        if (row.kind == "field" && !readOnlyByReason && !writable) {
            ADD_FAILURE() << "line " << row.line << ": read-only by name: " << row.text;
            return;
        }
        if (constant || readOnlyByReason) {
            EXPECT_FALSE(writable) << "line " << row.line << ": writable by name: " << row.text;
        }
        if (f && !obj) return;  // an instance field of a class with no instance here
        auto read = [&] {
            return f ? rt::getField(*obj, row.member) : rt::getStatic(cls, row.member);
        };
        auto write = [&](const Value& v) {
            if (f)
                rt::setField(*obj, row.member, v);
            else
                rt::setStatic(cls, row.member, v);
        };
        const Value before = read();
        // Fields whose writes take only well-formed values (a polygon's vertex list, a count
        // bounded by what exists) cannot write back what a new instance reads; the row says why.
        if (!writable || row.reason.rfind("write not round-tripped", 0) == 0) return;
        std::optional<Value> next = another(before);
        rt::TraceCapture trace;
        write(next.value_or(before));
        const Value after = read();
        EXPECT_TRUE(trace.lines().empty()) << "line " << row.line << ": the write traced \""
                                           << trace.lines().front().message << "\": " << row.text;
        if (next) {
            EXPECT_TRUE(same(after, *next))
                << "line " << row.line << ": wrote " << rt::toText(*next) << ", read back "
                << rt::toText(after) << ": " << row.text;
            write(before);
        }
    }
};

TEST_F(ByNameTable, EveryRowResolvesByNameOrCarriesItsReason) {
    const std::vector<Row> rows = readTable();
    ASSERT_FALSE(rows.empty()) << "no rows read from ByNameTable.tsv";

    std::map<std::string, rt::Ref> instances;
    std::map<std::string, bool> creatable;
    for (const Row& row : rows)
        if (row.kind == "ctor") creatable[row.cls] = row.reason.empty();
    // Every class says how a script makes it: its ctor row follows its class row.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool ctorFollows =
            i + 1 < rows.size() && rows[i + 1].kind == "ctor" && rows[i + 1].cls == row.cls;
        if (row.kind == "class" && row.reason.empty() && !ctorFollows)
            ADD_FAILURE() << "line " << row.line << ": no ctor row follows: " << row.text;
    }

    for (const Row& row : rows) {
        const rt::ClassInfo* cls = rt::resolveClass(row.cls);
        const bool reached = [&] {
            if (row.kind == "class") return cls != nullptr;
            if (!cls) return false;
            if (row.kind == "ctor") return cls->canCreate();
            if (row.kind == "method")
                return cls->findMethod(row.member) || cls->findStaticMethod(row.member);
            return cls->findField(row.member) || cls->findStaticField(row.member);
        }();
        if (!row.reason.empty() && row.reason.rfind("read-only", 0) != 0 &&
            row.reason.rfind("write not round-tripped", 0) != 0) {
            EXPECT_FALSE(reached) << "line " << row.line
                                  << ": reached by name, yet the row gives a reason: " << row.text;
            continue;
        }
        if (!reached) {
            ADD_FAILURE() << "line " << row.line << ": not reached by name: " << row.text;
            continue;
        }
        if (row.kind == "class") {
            EXPECT_EQ(cls->name(), row.cls) << "line " << row.line << ": " << row.text;
        } else if (row.kind == "ctor") {
            std::string error;
            rt::Ref made = make(*cls, error);
            EXPECT_TRUE(made && made->classInfo() == cls)
                << "line " << row.line << ": not made by name " << error << ": " << row.text;
        } else if (row.kind == "method") {
            if (row.arity.empty()) continue;
            const int arity = cls->findMethod(row.member)
                                  ? cls->findMethod(row.member)->arity
                                  : cls->findStaticMethod(row.member)->arity;
            EXPECT_EQ(std::to_string(arity), row.arity)
                << "line " << row.line << ": arity " << arity << ": " << row.text;
        } else {
            auto [it, fresh] = instances.try_emplace(row.cls);
            std::string error;
            if (fresh) it->second = instanceOf(*cls, creatable[row.cls], error);
            try {
                checkField(row, *cls, it->second);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "line " << row.line << ": threw \"" << e.what()
                              << "\": " << row.text;
            }
        }
    }
}

// The scripting API's `engine` by name is the running engine, and a script's `wrapper` by name is
// the behaviour that runs it.
TEST_F(ByNameTable, ScriptEngineAndWrapperAreTheLiveObjects) {
    const rt::ClassInfo& script = Script::staticClass();
    EXPECT_EQ(rt::getStatic(script, "engine").asObject(), engine);

    ASSERT_TRUE(engine->behaviors && engine->behaviors->behaviors);
    std::shared_ptr<com::vennic::behavior::Behavior> running;
    for (const auto& b : *engine->behaviors->behaviors)
        if (b && b->script) running = b;
    ASSERT_TRUE(running) << "the start scene runs no scene behaviour";
    EXPECT_EQ(rt::getField(*running->script, "wrapper").asObject(), running);

    // A script made by name belongs to no behaviour.
    rt::Ref plain = rt::createInstance("com.vennic.behavior.SceneScript", {});
    ASSERT_TRUE(plain);
    EXPECT_TRUE(rt::getField(*plain, "wrapper").isNull());
}

// A property that a setter defines is written through that setter by name, with its effects.
TEST_F(ByNameTable, WritesByNameGoThroughTheSetters) {
    const rt::ClassInfo& utils = com::vennic::utils::Utils::staticClass();
    rt::setStatic(utils, "time", Value(12.5));
    EXPECT_EQ(com::vennic::utils::Utils::_time, 12.5);
    rt::setStatic(utils, "volume", Value(-2.0));
    EXPECT_EQ(rt::getStatic(utils, "volume").asFloat(), 0.0) << "clamped at 0 by the setter";
    rt::setStatic(utils, "pan", Value(3.0));
    EXPECT_EQ(com::vennic::utils::Utils::_pan, 1.0) << "clamped to 1 by the setter";
    rt::setStatic(utils, "volume", Value(1.0));
    rt::setStatic(utils, "pan", Value(0.0));

    auto image = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(4, 4, true, 0));
    auto img = std::make_shared<com::vennic::graphics::BitmapWrapper>(image);
    img->setOrigin(2, 3);
    rt::setField(*img, "imgX", Value(10.0));
    rt::setField(*img, "imgY", Value(20.0));
    EXPECT_EQ(img->x, 12.0);
    EXPECT_EQ(img->y, 23.0);
    rt::setField(*img, "smoothing", Value(true));
    EXPECT_TRUE(image->smoothing);
}

// A name no class has, or a member the class lacks, is traced and gives nothing.
TEST_F(ByNameTable, UnknownNamesAndMembersAreTraced) {
    rt::TraceCapture trace;
    EXPECT_EQ(rt::createInstance("com.vennic.graphics.NoSuchDisplay", {}), nullptr);
    EXPECT_TRUE(trace.contains("com.vennic.graphics.NoSuchDisplay"));
    // An interface has no constructor: it is reached only through an instance.
    trace.clear();
    EXPECT_EQ(rt::createInstance("com.vennic.graphics.AbstractAnimation", {}), nullptr);
    EXPECT_FALSE(trace.lines().empty());
    trace.clear();
    rt::Ref group = rt::createInstance("com.vennic.models.GroupDef", {Value(1), Value("A")});
    ASSERT_TRUE(group);
    rt::setField(*group, "nmae", Value("B"));
    EXPECT_TRUE(trace.contains("nmae"));
    EXPECT_EQ(rt::getField(*group, "name").asText(), "A");
    trace.clear();
    EXPECT_TRUE(rt::callMethod(*group, "noSuchCall", {}).isNull());
    EXPECT_TRUE(trace.contains("noSuchCall"));
}

}  // namespace
