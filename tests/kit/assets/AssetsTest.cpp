/*
 * Checks the asset registry (Assets), its manifest-backed ManifestLibrary and ByteArray against
 * real files on disk. Each GameFolder test builds a fresh temporary folder with a text file, a
 * binary scene, a wav copied from the fixtures, a PNG encoded from a BitmapData and a JSON
 * manifest of six ids. It then makes that folder the working directory so the manifest and its
 * relative paths resolve there. Tests either register a library under "default" through
 * defaultLibrary() or let the default factory make one. TearDown unloads "default", restores the
 * old working directory and deletes the folder, so no registry state carries over between tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/assets/AssetManifest.h"
#include "kit/assets/AssetType.h"
#include "kit/assets/Assets.h"
#include "kit/assets/ByteArray.h"
#include "kit/assets/ManifestLibrary.h"

namespace fs = std::filesystem;
using kit::Assets;
using kit::ManifestLibrary;
using rt::Value;

namespace {

// A game folder in a temporary directory, made the working directory for the test.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep the folders of concurrent runs and of different tests
        // apart; remove_all clears anything an earlier aborted run left behind.
        dir = fs::temp_directory_path() /
              ("clatter-assets-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "data");
        fs::create_directories(dir / "assets" / "sfx");
        // The previous working directory is kept so TearDown can step back out before the folder
        // is deleted.
        old = fs::current_path();
        fs::current_path(dir);
        // The é is written as UTF-8 bytes, so reads later check that text comes back byte for
        // byte.
        write("assets/data/game.xml", "<game name=\"é\"/>");
        fs::create_directories(dir / "assets" / "graphics");
        // A 3x2 surface in one colour: after decoding, a single pixel and the width are enough to
        // check the image.
        auto img = std::make_shared<kit::BitmapData>(3, 2, true, static_cast<int32_t>(0xFF112233u));
        write("assets/graphics/a.png", pngOf(*img));
        // The explicit length of 4 is needed because the literal starts with a NUL byte, where the
        // char-pointer constructor would stop.
        write("assets/data/scene-0.scn", std::string("\x00\x01\xff\xfe", 4));
        fs::copy_file(std::string(CLATTER_SOURCE_DIR) + "/tests/fixtures/sound/tone-8000-mono.wav",
                      "assets/sfx/sound-1.wav");
        // The MUSIC id points at the same wav as the SOUND id, and the FONT entry names a file
        // that is never written; later tests depend on both.
        write("manifest", R"([
            {"id": "assets/data/game.xml", "path": "assets/data/game.xml", "type": "TEXT"},
            {"id": "assets/data/scene-0.scn", "path": "assets/data/scene-0.scn", "type": "BINARY"},
            {"id": "assets/sfx/sound-1.wav", "path": "assets/sfx/sound-1.wav", "type": "SOUND"},
            {"id": "assets/music/sound-2.ogg", "path": "assets/sfx/sound-1.wav", "type": "MUSIC"},
            {"id": "assets/graphics/a.png", "path": "assets/graphics/a.png", "type": "IMAGE"},
            {"id": "assets/fonts/f.fnt", "path": "assets/fonts/f.fnt", "type": "FONT"}
        ])");
    }
    void TearDown() override {
        // Assets is used through static calls, so the registration must be undone here or the
        // library and its caches would reach the next test.
        Assets::unloadLibrary("default");
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static std::string pngOf(const kit::BitmapData& b) {
        auto bytes = b.encodePng();
        return std::string(bytes.begin(), bytes.end());
    }
    static void write(const std::string& p, const std::string& content) {
        // Binary mode keeps the bytes unchanged; the temporary stream is flushed and closed at the
        // end of the statement.
        std::ofstream(p, std::ios::binary) << content;
    }
    // The manifest is read from the current directory, the game folder, before registration, so
    // Assets sees a full library.
    kit::ManifestLibraryRef defaultLibrary() {
        auto lib = std::make_shared<ManifestLibrary>();
        lib->loadManifest();
        Assets::registerLibrary("default", lib);
        return lib;
    }
    fs::path dir, old;
};

// Turns a runtime list into strings so whole lists can be compared with EXPECT_EQ.
std::vector<std::string> texts(const rt::ListRef& l) {
    std::vector<std::string> out;
    for (const auto& v : l->items()) out.push_back(v.asText());
    return out;
}

}  // namespace

TEST_F(GameFolder, KindsMatchByTheCatalogueRules) {
    auto lib = defaultLibrary();
    struct Case {
        const char* id;
        std::string asked;
        bool exists;
    };
    using T = kit::AssetType;
    // The cases show the matching rules: SOUND and MUSIC accept each other, a BINARY entry is
    // accepted as TEXT, an IMAGE as BINARY, an empty type matches any kind, while IMAGE and TEXT
    // refuse each other and an unlisted id never exists.
    const Case cases[] = {
        {"assets/sfx/sound-1.wav", T::MUSIC, true},   {"assets/sfx/sound-1.wav", T::SOUND, true},
        {"assets/music/sound-2.ogg", T::SOUND, true}, {"assets/data/scene-0.scn", T::TEXT, true},
        {"assets/graphics/a.png", T::TEXT, false},    {"assets/graphics/a.png", T::BINARY, true},
        {"assets/graphics/a.png", "", true},          {"assets/data/game.xml", T::IMAGE, false},
        {"assets/data/game.xml", T::TEXT, true},      {"nothing", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib->exists(c.id, c.asked), c.exists) << c.id << " " << c.asked;
    // Without a filter all six ids are listed; with SOUND the MUSIC id is included too, in
    // manifest order.
    EXPECT_EQ(texts(Assets::list()).size(), 6u);
    EXPECT_EQ(texts(Assets::list(T::SOUND)),
              (std::vector<std::string>{"assets/sfx/sound-1.wav", "assets/music/sound-2.ogg"}));
}

TEST_F(GameFolder, TheRegistryLoadsTextBytesSoundsAndFontsByIdAndCachesThem) {
    defaultLibrary();
    EXPECT_EQ(Assets::getText("assets/data/game.xml").asText(), "<game name=\"é\"/>");
    auto bytes = Assets::getBytes("assets/data/scene-0.scn");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->length(), 4u);
    // A BINARY asset read as text keeps all four bytes, the leading NUL included.
    EXPECT_EQ(Assets::getText("assets/data/scene-0.scn").asText().size(), 4u)
        << "binary read as text";

    auto s1 = Assets::getSound("assets/sfx/sound-1.wav");
    ASSERT_TRUE(s1);
    EXPECT_NEAR(s1->length(), 250, 1);
    EXPECT_EQ(Assets::getSound("assets/sfx/sound-1.wav"), s1) << "cached";
    // Passing false skips the cache, so a new object comes back; the comparisons are by pointer
    // identity.
    EXPECT_NE(Assets::getSound("assets/sfx/sound-1.wav", false), s1) << "cache off: loaded afresh";
    auto img = Assets::getBitmapData("assets/graphics/a.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 3);
    EXPECT_EQ(static_cast<uint32_t>(img->getPixel32(1, 1)), 0xFF112233u);
    EXPECT_EQ(Assets::getBitmapData("assets/graphics/a.png"), img) << "cached";
    EXPECT_NE(Assets::getBitmapData("assets/graphics/a.png", false), img) << "cache off";
    // The .fnt file was never written, yet a font named after the id's file stem is returned.
    auto font = Assets::getFont("assets/fonts/f.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName, "f");

    // A change of the library empties the caches.
    auto lib = Assets::getLibrary("default");
    // Calls the callback Assets installed on the library at registration, as the library would on
    // a "change" event; handling it empties the caches, so the next getSound gives a new object.
    lib->eventCallback->call({Value(lib), Value("change")});
    EXPECT_NE(Assets::getSound("assets/sfx/sound-1.wav"), s1);
}

TEST_F(GameFolder, UnknownIdsAndMissingFilesAnswerNullWithATrace) {
    defaultLibrary();
    // TraceCapture gathers trace lines while it lives, so the messages can be checked.
    rt::TraceCapture trace;
    EXPECT_TRUE(Assets::getText("assets/data/missing.xml").isNull());
    EXPECT_TRUE(trace.contains("There is no TEXT asset with an ID of \"assets/data/missing.xml\""));
    EXPECT_FALSE(Assets::getSound("assets/data/game.xml")) << "a text is not a sound";
    fs::remove("assets/data/game.xml");
    // The id is still in the manifest, so the null here comes only from the failed file read.
    EXPECT_TRUE(Assets::getText("assets/data/game.xml").isNull()) << "listed but gone";
    fs::remove("assets/sfx/sound-1.wav");
    EXPECT_FALSE(Assets::getSound("assets/sfx/sound-1.wav"));
    write("assets/graphics/a.png", "not a png");
    trace.clear();
    // The trace must name the path of the undecodable file.
    EXPECT_FALSE(Assets::getBitmapData("assets/graphics/a.png", false));
    EXPECT_TRUE(trace.contains("assets/graphics/a.png"));
    int answered = 0;
    // The callback has run by the time loadText returns, since the count is checked right after.
    Assets::loadText("assets/data/missing.xml", rt::fn([&](Value v) {
                         ++answered;
                         EXPECT_TRUE(v.isNull());
                     }));
    EXPECT_EQ(answered, 1) << "an asynchronous request for an unknown id is answered with null";
}

TEST_F(GameFolder, PrefetchedAssetsAnswerAndTraceAtTheirRequestsAsLoadsWould) {
    write("assets/graphics/bad.png", "not a png");
    // Four ids: a good image, an undecodable image, a listed image with no file, and the sound.
    write("manifest", R"([
        {"id": "assets/sfx/sound-1.wav", "path": "assets/sfx/sound-1.wav", "type": "SOUND"},
        {"id": "assets/graphics/a.png", "path": "assets/graphics/a.png", "type": "IMAGE"},
        {"id": "assets/graphics/bad.png", "path": "assets/graphics/bad.png", "type": "IMAGE"},
        {"id": "assets/graphics/gone.png", "path": "assets/graphics/gone.png", "type": "IMAGE"}
    ])");
    defaultLibrary();
    using T = kit::AssetType;
    // The requests of a start-up, with lines of the requesting thread between them.
    struct Answers {
        std::vector<std::string> lines;
        kit::BitmapDataRef image;
        kit::SoundRef sound;
    };
    // Runs one fixed sequence of requests and records each trace line as unit:line: message, so
    // two runs compare line for line; the two markers pin where each failure's trace falls among
    // the requests.
    auto request = [] {
        Answers a;
        rt::TraceCapture trace;
        rt::trace("Test", 1, "first");
        EXPECT_FALSE(Assets::getBitmapData("assets/graphics/bad.png", false));
        rt::trace("Test", 2, "between");
        EXPECT_FALSE(Assets::getBitmapData("assets/graphics/gone.png", false));
        a.image = Assets::getBitmapData("assets/graphics/a.png", false);
        EXPECT_FALSE(Assets::getBitmapData("assets/graphics/none.png", false));
        a.sound = Assets::getSound("assets/sfx/sound-1.wav", false);
        for (const auto& l : trace.lines())
            a.lines.push_back(l.unit + ":" + std::to_string(l.line) + ": " + l.message);
        return a;
    };
    const Answers loaded = request();
    ASSERT_TRUE(loaded.image && loaded.sound);
    // The successful loads trace nothing: two markers, bad.png, gone.png and the unknown none.png
    // make five.
    ASSERT_EQ(loaded.lines.size(), 5u) << "two markers, two failed images, one unknown id";

    // Besides the good assets, the unknown id and a SOUND request for an image id are prefetched,
    // so failed prefetches are covered as well.
    Assets::prefetch({{T::IMAGE, "assets/graphics/a.png"},
                      {T::IMAGE, "assets/graphics/bad.png"},
                      {T::IMAGE, "assets/graphics/gone.png"},
                      {T::SOUND, "assets/sfx/sound-1.wav"},
                      {T::IMAGE, "assets/graphics/none.png"},
                      {T::SOUND, "assets/graphics/a.png"}});
    // The workers are done before the requests: a line they traced themselves instead of at the
    // request would come before the first marker.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The same sequence now takes prefetched results; its lines must equal the plain run's, so
    // failures are traced at the request and not by the workers.
    const Answers ahead = request();
    EXPECT_EQ(ahead.lines, loaded.lines);
    ASSERT_TRUE(ahead.image && ahead.sound);
    EXPECT_EQ(ahead.image->width(), loaded.image->width());
    EXPECT_EQ(ahead.image->height(), loaded.image->height());
    // Pixels are compared, not pointers, because a prefetched image is a different object from the
    // earlier load.
    EXPECT_EQ(ahead.image->getPixels(*ahead.image->rect()),
              loaded.image->getPixels(*loaded.image->rect()));
    EXPECT_EQ(ahead.sound->length(), loaded.sound->length());

    // A result is taken once: the next request loads afresh.
    EXPECT_NE(Assets::getBitmapData("assets/graphics/a.png", false), ahead.image);
    // Results no request took are forgotten; requests then load as usual.
    Assets::prefetch({{T::IMAGE, "assets/graphics/a.png"}});
    Assets::dropPrefetched();
    EXPECT_TRUE(Assets::getBitmapData("assets/graphics/a.png", false));
    // A cached request still answers from the cache.
    auto cached = Assets::getBitmapData("assets/graphics/a.png");
    // A prefetch for an id already cached does not change what a cached request returns.
    Assets::prefetch({{T::IMAGE, "assets/graphics/a.png"}});
    EXPECT_EQ(Assets::getBitmapData("assets/graphics/a.png"), cached);
    // Discards the pending prefetch so it does not outlive the test.
    Assets::dropPrefetched();
}

TEST_F(GameFolder, ManifestProblemsAreTracedAndPathsLeavingTheFolderRefused) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* trace;
    };
    // Each case must yield exactly one warning and an empty library; a missing file and an empty
    // one both report that bytes was null.
    for (Case c : {Case{nullptr, "Warning: Could not load asset manifest (bytes was null)"},
                   Case{"", "Warning: Could not load asset manifest (bytes was null)"},
                   Case{"[{\"id\": \"a\", \"path\": ",
                        "Warning: Could not load asset manifest (Invalid JSON"},
                   Case{"{\"id\": \"a\"}",
                        "Warning: Could not load asset manifest (the manifest is not a list"}}) {
        fs::remove("manifest");
        if (c.content) write("manifest", c.content);
        rt::TraceCapture trace;
        ManifestLibrary lib;
        lib.loadManifest();
        EXPECT_EQ(lib.type->size(), 0);
        ASSERT_EQ(trace.lines().size(), 1u);
        // rfind with position 0 returning 0 means the message starts with the expected text.
        EXPECT_EQ(trace.lines()[0].message.rfind(c.trace, 0), 0u) << trace.lines()[0].message;
    }
    // Only "ok" and "dots" may survive: upward, absolute, drive and backslash paths, the unknown
    // type and the missing type are refused with one trace each, seven in all, while "..data" is a
    // plain name rather than a parent step.
    write("manifest", R"([
        {"id": "ok", "path": "assets/data/game.xml", "type": "TEXT"},
        {"id": "up", "path": "../secret.txt", "type": "TEXT"},
        {"id": "deep", "path": "assets/../../secret.txt", "type": "TEXT"},
        {"id": "abs", "path": "/etc/passwd", "type": "TEXT"},
        {"id": "drive", "path": "C:/boot.ini", "type": "TEXT"},
        {"id": "back", "path": "assets\\..\\..\\x", "type": "TEXT"},
        {"id": "kind", "path": "assets/data/game.xml", "type": "VIDEO"},
        {"id": "short", "path": "assets/data/game.xml"},
        {"id": "dots", "path": "assets/..data/game.xml", "type": "TEXT"}
    ])");
    rt::TraceCapture trace;
    ManifestLibrary lib;
    lib.loadManifest();
    // The surviving ids keep their manifest order.
    EXPECT_EQ(lib.type->keys(), (std::vector<std::string>{"ok", "dots"}));
    EXPECT_EQ(trace.lines().size(), 7u);
    EXPECT_TRUE(trace.contains("Refused asset \"up\""));
}

TEST_F(GameFolder, AReloadReplacesEntriesAndKeepsIdsNoLongerListed) {
    auto lib = defaultLibrary();
    // The new manifest retypes an existing id and adds one new id.
    write("manifest",
          R"([{"id": "assets/data/game.xml", "path": "assets/data/scene-0.scn", "type": "BINARY"},
                          {"id": "new", "path": "assets/data/game.xml", "type": "TEXT"}])");
    lib->loadManifest();
    // Six first entries plus "new" make seven: ids the new manifest no longer lists are kept.
    EXPECT_EQ(lib->type->size(), 7);
    EXPECT_EQ(lib->getPath("assets/data/game.xml").asText(), "assets/data/scene-0.scn");
    EXPECT_EQ(lib->getPath("assets/fonts/f.fnt").asText(), "assets/fonts/f.fnt");
}

TEST_F(GameFolder, TheDefaultLibraryIsMadeByTheFactoryOnTheFirstRequestOnly) {
    int made = 0;
    // The factory counts its calls so the test can check it runs lazily and only once.
    Assets::setDefaultLibraryFactory([&] {
        ++made;
        auto lib = std::make_shared<ManifestLibrary>();
        lib->loadManifest();
        return lib;
    });
    // The destructor clears the factory even when an ASSERT ends the test early, so other tests
    // never see it.
    struct Reset {
        ~Reset() { Assets::setDefaultLibraryFactory({}); }
    } reset;
    EXPECT_EQ(made, 0) << "nothing is made before an asset is asked for";
    EXPECT_TRUE(Assets::exists("assets/data/game.xml", kit::AssetType::TEXT));
    EXPECT_EQ(Assets::getText("assets/data/game.xml").asText(), "<game name=\"é\"/>");
    auto lib = Assets::getLibrary("default");
    EXPECT_EQ(Assets::list()->size(), 6);
    // The several requests above together made one library.
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->eventCallback) << "registered like any library";

    // A registered "default" library is used as it is; the factory serves again once it is gone.
    auto other = std::make_shared<ManifestLibrary>();
    // An empty library registered as "default" is used as it is, so the id is unknown and the
    // factory is not called.
    Assets::registerLibrary("default", other);
    EXPECT_TRUE(Assets::getText("assets/data/game.xml").isNull());
    Assets::unloadLibrary("default");
    EXPECT_FALSE(Assets::getText("assets/data/game.xml").isNull());
    // Once "default" is unloaded, the next request calls the factory again, the second time in
    // all.
    EXPECT_EQ(made, 2);

    // Without a factory there is no library, and requests answer null with a trace.
    Assets::unloadLibrary("default");
    Assets::setDefaultLibraryFactory({});
    rt::TraceCapture trace;
    EXPECT_TRUE(Assets::getText("assets/data/game.xml").isNull());
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);
    EXPECT_TRUE(trace.contains("There is no TEXT asset"));
}

// Reads are big-endian by default: FF FE gives -2, 00 01 gives 1 and 80 00 00 00 gives INT32_MIN.
TEST(ByteArray, BigEndianReadsOfSignedNumbersAndTheEndOfFile) {
    kit::ByteArray b({0xFF, 0xFE, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 'h', 'i'});
    EXPECT_EQ(b.readShort(), -2);
    EXPECT_EQ(b.readShort(), 1);
    EXPECT_EQ(b.readInt(), INT32_MIN);
    EXPECT_EQ(b.readUTFBytes(2), "hi");
    // All ten bytes are used, so any further read throws.
    EXPECT_THROW(b.readByte(), rt::TextError);
    b.position = 8;
    EXPECT_THROW(b.readInt(), rt::TextError);
    // At position 8 only two bytes remain, so a four-byte read throws and the position stays.
    EXPECT_EQ(b.position, 8u) << "a failed read does not move";
    EXPECT_THROW(b.readUTFBytes(3), rt::TextError);
    EXPECT_THROW(b.readUTFBytes(-1), rt::TextError);
    // An out-of-range position can be assigned; the read after it throws.
    b.position = 100;
    EXPECT_THROW(b.readByte(), rt::TextError);
}

TEST(ByteArray, WritesReadBackInEitherByteOrder) {
    // Each byte order must round-trip every type; the sizes add up to 4 + 2 + 8 + 4 + 3 = 21
    // bytes.
    for (const std::string& order : {kit::ByteArray::BIG, kit::ByteArray::LITTLE}) {
        kit::ByteArray b;
        b.endian = order;
        b.writeInt(-123456);
        b.writeShort(-3);
        b.writeDouble(0.1);
        b.writeFloat(1.5);
        b.writeUTFBytes("end");
        EXPECT_EQ(b.length(), 4u + 2 + 8 + 4 + 3);
        b.position = 0;
        EXPECT_EQ(b.readInt(), -123456);
        EXPECT_EQ(b.readShort(), -3);
        // Exact equality works because the double's bytes are written and read back unchanged, and
        // 1.5 is exact as a float.
        EXPECT_EQ(b.readDouble(), 0.1);
        EXPECT_EQ(b.readFloat(), 1.5);
        EXPECT_EQ(b.readUTFBytes(3), "end");
    }
    kit::ByteArray big;
    big.writeInt(1);
    // A fresh ByteArray is big-endian: 1 is written most significant byte first.
    EXPECT_EQ(big.bytes(), (std::vector<uint8_t>{0, 0, 0, 1}));
    EXPECT_FALSE(kit::ByteArray::readFile("/nonexistent/file"));
    // readFile gives an empty result for a missing path and for a directory alike.
    EXPECT_FALSE(kit::ByteArray::readFile("/tmp")) << "a folder is not a file";
}
