/*
 * Tests SharedObject persistence inside a temporary folder made for each test. Values set on a
 * store's data are written by flush and read back through reopen, which resets the store folder so
 * the next getLocal reads the file rather than the cached object. AtomicFile's step observer
 * throws at chosen steps of a save to stand for a crash, and TearDown clears it so it cannot reach
 * the next test. Other tests check that names stay inside the folder, that damaged files are
 * traced and read as empty, that failed writes throw TextError, and that JsonValue keeps ints and
 * floats apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "kit/store/AtomicFile.h"
#include "kit/store/JsonValue.h"
#include "kit/store/SharedObject.h"

namespace fs = std::filesystem;
using kit::SharedObject;
using rt::Value;

namespace {

// Each test gets an empty store folder of its own; the cache of open stores is dropped with it.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and test name make the root unique; it is removed first so leftovers from an
        // earlier run cannot leak in.
        root = fs::temp_directory_path() /
               ("clatter-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "store";
        // The folder itself is not created here; the test at 691 relies on opening a store leaving
        // it absent.
        SharedObject::setStoreFolder(folder.string());
    }
    void TearDown() override {
        kit::AtomicFile::setStepObserver(nullptr);
        SharedObject::setStoreFolder(folder.string());  // forget the open stores
        fs::remove_all(root);
    }
    // Reopen from disk, as the next run of the game would.
    static kit::SharedObjectRef reopen(const std::string& name) {
        // Setting the same folder again drops the cached stores, as TearDown also relies on.
        SharedObject::setStoreFolder(SharedObject::storeFolder());
        return SharedObject::getLocal(name);
    }
    std::vector<fs::path> filesUnder(const fs::path& p) {
        std::vector<fs::path> out;
        for (auto& e : fs::recursive_directory_iterator(p))
            if (e.is_regular_file()) out.push_back(e.path());
        return out;
    }
    fs::path root, folder;
};

}  // namespace

TEST_F(Store, EveryValueKindSurvivesARoundTrip) {
    auto so = SharedObject::getLocal("save1");
    auto list = rt::List::make({Value(1), Value(2.5), Value("x"), Value(), Value(true)});
    auto inner = rt::StrMap::make();
    inner->set("z", Value(1));
    inner->set("a", Value(2.0));
    // A key shaped like "$float" holding plain text must come back as that text.
    inner->set("$float", Value("not a marker"));
    so->data->set("int", Value(96));
    // A whole-valued float must not turn into an Int on the way back.
    so->data->set("wholeFloat", Value(96.0));
    so->data->set("float", Value(0.1));
    so->data->set("nan", Value(std::nan("")));
    so->data->set("inf", Value(-HUGE_VAL));
    so->data->set("text", Value("é \"quoted\"\n"));
    so->data->set("yes", Value(true));
    so->data->set("none", Value());
    so->data->set("list", Value(list));
    so->data->set("map", Value(inner));
    EXPECT_EQ(so->flush(), kit::SharedObjectFlushStatus::FLUSHED);

    auto back = reopen("save1");
    // A different object than so, so the data below came from disk.
    ASSERT_NE(back, so);
    const auto& d = *back->data;
    EXPECT_EQ(d.keys(), so->data->keys()) << "fields keep their order";
    EXPECT_TRUE(d.get("int").isInt());
    EXPECT_EQ(d.get("int").asInt(), 96);
    ASSERT_TRUE(d.get("wholeFloat").isFloat()) << "96.0 stays a Float";
    EXPECT_EQ(d.get("wholeFloat").asFloat(), 96.0);
    EXPECT_EQ(d.get("float").asFloat(), 0.1);
    EXPECT_TRUE(std::isnan(d.get("nan").asFloat()));
    EXPECT_EQ(d.get("inf").asFloat(), -HUGE_VAL);
    EXPECT_EQ(d.get("text").asText(), "é \"quoted\"\n");
    EXPECT_EQ(d.get("yes").asBool(), true);
    EXPECT_TRUE(d.has("none"));
    EXPECT_TRUE(d.get("none").isNull());
    auto l = d.get("list").as<rt::List>();
    ASSERT_TRUE(l);
    ASSERT_EQ(l->size(), 5);
    EXPECT_TRUE(l->get(0).isInt());
    EXPECT_TRUE(l->get(1).isFloat());
    EXPECT_EQ(l->get(2).asText(), "x");
    EXPECT_TRUE(l->get(3).isNull());
    EXPECT_TRUE(l->get(4).asBool());
    auto m = d.get("map").as<rt::StrMap>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->keys(), (std::vector<std::string>{"z", "a", "$float"}));
    EXPECT_TRUE(m->get("a").isFloat());
    EXPECT_EQ(m->get("$float").asText(), "not a marker");
}

TEST_F(Store, OpeningTheSameNameAgainGivesTheSameStoreAndAMissingOneIsEmpty) {
    auto a = SharedObject::getLocal("scores");
    EXPECT_EQ(a->data->size(), 0);
    a->data->set("Level1", Value(3));
    auto b = SharedObject::getLocal("scores");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->data->get("Level1").asInt(), 3);
    EXPECT_FALSE(fs::exists(folder)) << "opening writes nothing";
    // An empty name is refused with a TextError.
    EXPECT_THROW(SharedObject::getLocal(""), rt::TextError);
}

TEST_F(Store, HostileNamesStayInsideTheStoreFolder) {
    // Traversal, absolute, drive-letter, backslash, control-character, percent-encoded and
    // temp-suffix names.
    const char* names[] = {
        "../escape", "../../etc/passwd", "/abs/path",       "a/b",    "C:\\win", "C:",        "..",
        ".",         "a\\..\\..\\b",     "name\nwith\0nul", "%2e%2e", "~",       "x.json.tmp"};
    int i = 0;
    for (const char* name : names) {
        auto so = SharedObject::getLocal(name);
        so->data->set("i", Value(i++));
        so->flush();
        // weakly_canonical resolves any ".." left in the path, so an escape would show as a
        // different parent.
        fs::path p = fs::weakly_canonical(so->path());
        EXPECT_EQ(p.parent_path(), fs::weakly_canonical(folder)) << name;
    }
    std::string long_(5000, 'a');
    // A 5000-character name ending in "/.." tests length and traversal together.
    auto so = SharedObject::getLocal(long_ + "/..");
    so->flush();
    EXPECT_EQ(fs::path(so->path()).parent_path(), folder);
    // Nothing was written anywhere but the folder, and every name got its own file.
    auto files = filesUnder(root);
    // One file per distinct name, plus the long one, and nothing else anywhere under root.
    EXPECT_EQ(files.size(), std::size(names) + 1);
    for (auto& f : files) EXPECT_EQ(f.parent_path(), folder) << f;
    // Names that differ only in characters the encoding replaces do not share a file.
    EXPECT_NE(SharedObject::fileNameFor("a/b"), SharedObject::fileNameFor("a\\b"));
    EXPECT_NE(SharedObject::fileNameFor("a/b"), SharedObject::fileNameFor("a%2Fb"));
    EXPECT_NE(SharedObject::fileNameFor(long_ + "1"), SharedObject::fileNameFor(long_ + "2"));
}

TEST_F(Store, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewDataWhole) {
    auto so = SharedObject::getLocal("crashy");
    so->data->set("v", Value("old"));
    so->flush();
    struct Crash {};
    using Step = kit::AtomicFile::Step;
    struct Case {
        Step step;
        const char* expect;
    };
    // A crash before the rename leaves the old file; from the rename on, the new one.
    for (Case c : {Case{Step::TempWritten, "old"}, Case{Step::TempSynced, "old"},
                   Case{Step::Renamed, "new"}, Case{Step::FolderSynced, "new"}}) {
        auto s = SharedObject::getLocal("crashy");
        s->data->set("v", Value("old"));
        // The observer is off for this setup save, so the file holds "old" before each case.
        kit::AtomicFile::setStepObserver(nullptr);
        s->flush();
        s->data->set("v", Value("new"));
        // The 1000-element list tells apart the new data, which has it, from the old, which does
        // not.
        s->data->set("extra", Value(rt::List::make(std::vector<Value>(1000, Value(1.5)))));
        kit::AtomicFile::setStepObserver([&](Step at) {
            // Throws only at the chosen step, so every earlier step of the save has completed.
            if (at == c.step) throw Crash{};
        });
        EXPECT_THROW(s->flush(), Crash);
        kit::AtomicFile::setStepObserver(nullptr);
        auto back = reopen("crashy");
        EXPECT_EQ(back->data->get("v").asText(), c.expect) << "crash after step " << c.step;
        if (std::string(c.expect) == "new")
            EXPECT_EQ(back->data->get("extra").as<rt::List>()->size(), 1000);
        else
            EXPECT_FALSE(back->data->has("extra"));
        // A save after the crash succeeds over whatever the crash left behind.
        back->data->set("v", Value("after"));
        // Overwrites whatever the interrupted save left, temp file included.
        back->flush();
        EXPECT_EQ(reopen("crashy")->data->get("v").asText(), "after");
    }
}

TEST_F(Store, ADamagedFileIsTracedReadAsEmptyAndKeptUntilTheNextSave) {
    fs::create_directories(folder);
    // Truncated JSON, a top-level array, binary bytes, an empty file, and 1000 levels of nesting.
    const std::string damaged[] = {"{\"a\": 1,", "[1, 2]", "\x89PNG\r\n", "",
                                   std::string(1000, '[') + std::string(1000, ']')};
    for (const std::string& bytes : damaged) {
        auto path = folder / SharedObject::fileNameFor("bad");
        std::ofstream(path, std::ios::binary) << bytes;
        rt::TraceCapture trace;
        auto so = reopen("bad");
        EXPECT_EQ(so->data->size(), 0);
        // Exactly one trace line per damaged open, naming the store in quotes.
        ASSERT_EQ(trace.lines().size(), 1u) << bytes.substr(0, 20);
        EXPECT_NE(trace.lines()[0].message.find("\"bad\""), std::string::npos);
        std::ifstream in(path, std::ios::binary);
        std::string still((std::istreambuf_iterator<char>(in)), {});
        // Opening leaves the damaged file untouched; only the flush below replaces it.
        EXPECT_EQ(still, bytes) << "the damaged file is left alone";
        so->data->set("ok", Value(1));
        so->flush();
        EXPECT_EQ(reopen("bad")->data->get("ok").asInt(), 1);
    }
}

TEST_F(Store, AFailedWriteThrowsAndKeepsTheValuesInMemory) {
    // The store folder cannot be made: a file is in its place.
    fs::create_directories(root);
    // A regular file sits where the folder would be created, so flush cannot create it.
    std::ofstream(folder) << "in the way";
    auto so = SharedObject::getLocal("x");
    so->data->set("kept", Value(5));
    EXPECT_THROW(so->flush(), rt::TextError);
    // getLocal returns the cached store, which still holds the value the failed flush did not
    // write.
    EXPECT_EQ(SharedObject::getLocal("x")->data->get("kept").asInt(), 5);
    // A value the store cannot hold is refused with a clear error too.
    fs::remove(folder);
    so->data->set("fn", Value(rt::fn([] {})));
    EXPECT_THROW(so->flush(), rt::TextError);
    auto self = rt::List::make();
    // A list containing itself cannot be written as JSON.
    self->push(Value(self));
    so->data->set("fn", Value(self));
    EXPECT_THROW(so->flush(), rt::TextError);
    self->clear();  // break the cycle for the leak checker
}

TEST(JsonValue, IntAndFloatStayApartAtTheEdges) {
    struct Case {
        const char* json;
        bool isInt;
        double value;
    };
    // 2147483647 is the largest Int and 2147483648 becomes a Float; a decimal point or exponent
    // always makes a Float, and "-0.0" compares equal to 0.
    for (Case c : {Case{"0", true, 0}, Case{"-2147483648", true, -2147483648.0},
                   Case{"2147483647", true, 2147483647.0}, Case{"2147483648", false, 2147483648.0},
                   Case{"1.0", false, 1.0}, Case{"1e3", false, 1000.0}, Case{"-0.0", false, 0.0}}) {
        Value v = kit::JsonValue::parse(c.json);
        EXPECT_EQ(v.isInt(), c.isInt) << c.json;
        EXPECT_EQ(v.number(), c.value) << c.json;
    }
    // A whole Float is written with ".0" so it parses back as a Float.
    EXPECT_EQ(kit::JsonValue::write(Value(1.0)), "1.0");
    EXPECT_EQ(kit::JsonValue::write(Value(1)), "1");
}
