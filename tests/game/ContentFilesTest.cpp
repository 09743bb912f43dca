// Checks of the shipped game files that need no engine: the manifest, the game description, the
// preloaded art at every asset scale, the sprite and actor-type resources, the fonts and sounds.
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "GameFiles.h"

using namespace gamefiles;

namespace {

// Maps a shipped file's path to the kind the manifest must give it, by extension alone except for
// Ogg files: "rfind(prefix, 0) == 0" is a starts-with test, so only files under assets/music/ are
// MUSIC. Any other extension gives "?", which no manifest entry is expected to carry.
std::string kindOf(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    if (ext == ".xml" || ext == ".fnt") return "TEXT";
    if (ext == ".png") return "IMAGE";
    if (ext == ".scn") return "BINARY";
    if (ext == ".ogg") return path.rfind("assets/music/", 0) == 0 ? "MUSIC" : "SOUND";
    return "?";
}

// The members are initialised in declaration order, so doc is parsed before byId reads its root;
// swapping the two fields would index a document not yet loaded.
struct Resources {
    std::unique_ptr<pugi::xml_document> doc = loadXml(data("resources.xml"));
    std::map<int, pugi::xml_node> byId = gamefiles::byId(rootOf(*doc));
};

}  // namespace

// Checks both directions: every manifest entry names an existing file of the right kind, and every
// file on disk appears in the manifest.
TEST(Manifest, ListsEveryShippedFileUnderItsPathWithTheKindItsReaderAsksFor) {
    std::ifstream in(root() / "manifest");
    ASSERT_TRUE(in) << "no manifest";
    // With exceptions turned off, malformed JSON yields a discarded value instead of throwing, so
    // the is_array check below reports it as a failure.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_array());

    std::set<std::string> listed;
    for (const auto& e : list) {
        ASSERT_TRUE(e.is_object() && e.contains("id") && e.contains("path") && e.contains("type"));
        std::string id = e["id"], path = e["path"], type = e["type"];
        // insert returns false in .second for an id already seen, which flags duplicate entries.
        EXPECT_TRUE(listed.insert(id).second) << "listed twice: " << id;
        EXPECT_EQ(id, path) << "readers ask for a file by its path";
        EXPECT_TRUE(fs::is_regular_file(root() / path)) << "listed but missing: " << path;
        EXPECT_EQ(type, kindOf(path)) << path;
    }
    for (const auto& f : fs::recursive_directory_iterator(root())) {
        if (!f.is_regular_file()) continue;
        // generic_string gives forward slashes, matching the paths the manifest stores, so the
        // lookup in listed works whatever the platform's separator.
        std::string rel = fs::relative(f.path(), root()).generic_string();
        // The manifest does not list itself.
        if (rel == "manifest") continue;
        EXPECT_TRUE(listed.count(rel)) << "shipped but not in the manifest: " << rel;
    }
}

TEST(GameDescription, HasTheStageSizeTheStartSceneAndAllFiveScalesEnabled) {
    auto doc = loadXml(data("game.xml"));
    pugi::xml_node game = rootOf(*doc);
    EXPECT_EQ(missing(game, {"name", "width", "height", "awidth", "aheight", "scale"}),
              std::vector<std::string>{});
    EXPECT_EQ(intAttr(game, "width"), 1280);
    EXPECT_EQ(intAttr(game, "height"), 720);
    EXPECT_EQ(intAttr(game, "defaultSceneID"), 4);
    for (const char* child : {"collisions", "atlases", "autotileFormats", "groups", "cgroups",
                              "attributes", "projectScales", "desktopScales"})
        EXPECT_TRUE(game.child(child)) << "game.xml lacks " << child;

    std::vector<pugi::xml_node> desktop = children(game.child("desktopScales"));
    // One desktopScales child per asset scale folder, each of which must be enabled.
    ASSERT_EQ(desktop.size(), scales().size());
    for (pugi::xml_node s : desktop) EXPECT_EQ(text(s, "enabled"), "true");

    // Sprites load their images only through an active atlas; one for all scenes holds every
    // resource, and its member list ends with the separator the reader drops.
    bool everything = false;
    Resources res;
    for (pugi::xml_node atlas : children(game.child("atlases"))) {
        std::string members = text(atlas, "members");
        ASSERT_FALSE(members.empty());
        // The trailing comma lets the split loop below end cleanly: after the last id, comma + 1
        // equals members.size(). For "3,7," the loop reads 3, then 7, then stops.
        EXPECT_EQ(members.back(), ',');
        std::set<int> ids;
        for (size_t p = 0; p < members.size();) {
            size_t comma = members.find(',', p);
            ids.insert(std::stoi(members.substr(p, comma - p)));
            p = comma + 1;
        }
        bool all = true;
        // all stays true only when every resource id in resources.xml appears in this atlas's
        // member set.
        for (const auto& [id, node] : res.byId) all = all && ids.count(id);
        // Only an atlas that both covers everything and is marked for all scenes satisfies the
        // check.
        everything = everything || (all && text(atlas, "allScenes") == "true");
    }
    EXPECT_TRUE(everything) << "no atlas loaded for all scenes holds every resource";
}

TEST(GameDescription, StartsTheSixRecordingsEmptyAndTheSixLimitsAtZero) {
    auto doc = loadXml(data("game.xml"));
    std::map<std::string, pugi::xml_node> attrs;
    // Attributes are keyed by their name attribute, so lookups below go by the names games use,
    // not by position.
    for (pugi::xml_node a : children(rootOf(*doc).child("attributes"))) attrs[text(a, "name")] = a;

    for (const char* name : {"Level1", "Level 2", "Level3", "Level4", "Level5", "Level6"}) {
        ASSERT_TRUE(attrs.count(name)) << name;
        // The element's tag gives the attribute's type: recordings are "list" elements, limits
        // "number" elements.
        EXPECT_STREQ(attrs[name].name(), "list") << name;
        EXPECT_TRUE(children(attrs[name]).empty()) << name << " should start empty";
    }
    for (const char* name : {"Level1_limit", "Level2_limit", "Level3_limit", "level4_limit",
                             "Level5_limit", "level6_limit"}) {
        ASSERT_TRUE(attrs.count(name)) << name;
        EXPECT_STREQ(attrs[name].name(), "number") << name;
        EXPECT_EQ(text(attrs[name], "value"), "0") << name;
    }
}

TEST(Preload, EveryPreloadedFileExistsAtEveryScaleAtTheSizeItsAnimationDeclares) {
    Resources res;
    for (const auto& [folder, factor] : scales()) {
        fs::path dir = root() / "assets" / "graphics" / folder;
        EXPECT_TRUE(fs::is_regular_file(dir / "font-17.fnt")) << folder;
        EXPECT_TRUE(pngSize(dir / "font-17.png")) << folder;
        for (const auto& [sprite, anims] : preloadedSprites()) {
            // byId's operator[] yields an empty node for an unknown id, so the animation lookup
            // below finds nothing and the assertion at that point reports it.
            pugi::xml_node spriteNode = res.byId[sprite];
            for (int anim : anims) {
                std::string file =
                    "sprite-" + std::to_string(sprite) + "-" + std::to_string(anim) + ".png";
                auto size = pngSize(dir / file);
                ASSERT_TRUE(size) << folder << "/" << file;
                pugi::xml_node a =
                    spriteNode.find_child_by_attribute("id", std::to_string(anim).c_str());
                ASSERT_TRUE(a) << "sprite " << sprite << " lacks animation " << anim;
                // Expected pixel size is the declared size times the scale factor, rounded to
                // nearest: a 64 px wide animation at factor 1.5 must be 96 px.
                EXPECT_EQ(size->width, std::lround(intAttr(a, "width") * factor))
                    << folder << "/" << file;
                EXPECT_EQ(size->height, std::lround(intAttr(a, "height") * factor))
                    << folder << "/" << file;
            }
        }
    }
}

TEST(Sprites, HaveExactlyThePreloadedAnimationsNamedByTheirIds) {
    Resources res;
    for (const auto& [sprite, anims] : preloadedSprites()) {
        pugi::xml_node s = res.byId[sprite];
        ASSERT_STREQ(s.name(), "sprite") << sprite;
        std::vector<int> ids;
        for (pugi::xml_node a : children(s)) {
            ids.push_back(intAttr(a, "id"));
            EXPECT_EQ(text(a, "name"), text(a, "id")) << "sprite " << sprite;
            EXPECT_EQ(missing(a, {"id", "name", "width", "height", "originx", "originy",
                                  "numframes", "across", "down", "loop", "sync", "durations"}),
                      std::vector<std::string>{});
            int frames = intAttr(a, "numframes"), across = intAttr(a, "across"),
                down = intAttr(a, "down");
            // The sheet grid must have room for every frame: 3 across by 2 down holds up to 6
            // frames.
            EXPECT_GE(across * down, frames);
            // An animation's declared width is the sprite's frame width times the frames across:
            // 32 px frames, 4 across, give 128.
            EXPECT_EQ(intAttr(a, "width"), intAttr(s, "width") * across) << "sprite " << sprite;
            EXPECT_EQ(intAttr(a, "height"), intAttr(s, "height") * down) << "sprite " << sprite;
            std::string durations = text(a, "durations");
            int count = 0;
            // Splits a comma list with no trailing comma: the last item ends at size(), then p
            // becomes size() + 1 and the loop stops. "100,100,200" yields three durations.
            for (size_t p = 0; p <= durations.size();) {
                size_t comma = std::min(durations.find(',', p), durations.size());
                int ms = std::stoi(durations.substr(p, comma - p));
                // Each frame duration must be positive and a whole multiple of 10 ms.
                EXPECT_TRUE(ms > 0 && ms % 10 == 0) << "sprite " << sprite << ": " << durations;
                ++count;
                p = comma + 1;
            }
            EXPECT_EQ(count, frames) << "sprite " << sprite;
            for (pugi::xml_node shape : children(a))
                EXPECT_EQ(missing(shape, {"id", "sensor", "data", "density", "fric", "rest"}),
                          std::vector<std::string>{})
                    << "sprite " << sprite;
        }
        // Compares in document order, so the animations must appear in the same order as the
        // preloaded list, not just the same set.
        EXPECT_EQ(ids, anims) << "sprite " << sprite;
    }
    // The heart has only animation 1, so that must be its default.
    EXPECT_EQ(intAttr(res.byId[16], "defaultAnimation"), 1);
}

TEST(ActorTypes, EachUsesTheNextSpriteAKinematicBodyAndItsOwnActorSheet) {
    Resources res;
    auto behaviours = loadXml(data("behaviors.xml"));
    std::map<int, pugi::xml_node> sheets = byId(rootOf(*behaviours));
    for (int type : actorTypes()) {
        pugi::xml_node a = res.byId[type];
        ASSERT_STREQ(a.name(), "actor") << type;
        EXPECT_EQ(missing(a, {"fixedrot", "bodytype", "ldamp", "adamp", "fric", "rest", "mass",
                              "inertia", "ignoreg", "continuous", "sprite", "gid", "physicsMode",
                              "ascale", "pausable", "eventsnippetid"}),
                  std::vector<std::string>{})
            << type;
        EXPECT_TRUE(a.child("snippets")) << type;
        // Each actor type's sprite is the resource whose id is one greater than the type's own id.
        EXPECT_EQ(intAttr(a, "sprite"), type + 1);
        EXPECT_EQ(intAttr(a, "physicsMode"), 0) << type;
        EXPECT_EQ(text(a, "bodytype"), "1") << type;
        EXPECT_EQ(text(a, "ignoreg"), "true") << type;
        // An eventsnippetid with no matching sheet gives an empty node, whose empty class text
        // fails the next check.
        pugi::xml_node sheet = sheets[intAttr(a, "eventsnippetid")];
        EXPECT_EQ(text(sheet, "class"), "scripts.ActorEvents_" + std::to_string(type));
        EXPECT_EQ(text(sheet, "type"), "actor") << type;
    }
}

namespace {

struct Glyph {
    int x, y, width, height, yoffset, xadvance;
};

// Reads each glyph of a bitmap font's XML description, keyed by character code; a repeated id
// overwrites the earlier entry.
std::map<int, Glyph> glyphsOf(const fs::path& fnt) {
    std::map<int, Glyph> out;
    auto doc = loadXml(fnt);
    for (pugi::xml_node c : children(rootOf(*doc).child("chars")))
        out[intAttr(c, "id")] = {intAttr(c, "x"),       intAttr(c, "y"),
                                 intAttr(c, "width"),   intAttr(c, "height"),
                                 intAttr(c, "yoffset"), intAttr(c, "xadvance")};
    return out;
}

}  // namespace

TEST(Fonts, CoverPrintableAsciiInsideTheirSheetsWithAMovingSpaceAndShortLines) {
    struct Case {
        fs::path fnt, png;
        double scale;
    };
    // The default font is checked at scale 1 and font 17 once per asset scale folder, each against
    // its own sheet image.
    std::vector<Case> cases = {{root() / "assets/graphics/default-font.fnt",
                                root() / "assets/graphics/default-font.png", 1.0}};
    for (const auto& [folder, factor] : scales())
        cases.push_back({root() / "assets/graphics" / folder / "font-17.fnt",
                         root() / "assets/graphics" / folder / "font-17.png", factor});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fnt.string());
        std::map<int, Glyph> glyphs = glyphsOf(c.fnt);
        auto sheet = pngSize(c.png);
        ASSERT_TRUE(sheet);
        int lineHeight = 0;
        for (int code = 32; code <= 126; ++code) {
            ASSERT_TRUE(glyphs.count(code)) << "no glyph for " << code;
            const Glyph& g = glyphs[code];
            // Every glyph rectangle must lie wholly inside the sheet image.
            EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= int(sheet->width) &&
                        g.y + g.height <= int(sheet->height))
                << "glyph " << code;
            // A glyph's lowest pixel is its yoffset plus its height; the space, which draws
            // nothing, counts as height plus 1. The maximum over printable ASCII must stay under
            // the 40 px line spacing times the scale.
            lineHeight = std::max(lineHeight, g.height + (code == 32 ? 1 : g.yoffset));
        }
        // A space with zero advance would run words together.
        EXPECT_GT(glyphs[32].xadvance, 0);
        // The title's two lines stand 40 px apart, as do the credits lines.
        EXPECT_LT(lineHeight, 40 * c.scale);
    }
}

TEST(Fonts, TheTitleAndCreditsLinesFitOnTheStageInFontSeventeen) {
    // Lines drawn with font 17 and the x at which they start.
    const std::vector<std::pair<std::string, int>> lines = {
        {"Space = Make Sound     Up/Down = Change sound", 300},
        {"Press Space to Start", 300},
        {"THE END", 32},
        {"Code: Orin Talbeck", 32},
        {"Art: Wes Maribor and Dario Fenwick", 32},
        {"Sound Design: Cal Ostrander", 32},
        {"Concept Art: Tobi Marchetti-Lowe", 32}};
    for (const auto& [folder, factor] : scales()) {
        std::map<int, Glyph> glyphs = glyphsOf(root() / "assets/graphics" / folder / "font-17.fnt");
        for (const auto& [line, x] : lines) {
            int width = 0;
            // Width is the sum of advances; the unsigned char keeps codes above 127 from becoming
            // negative keys, and a character with no glyph adds a default zero advance.
            for (unsigned char ch : line) width += glyphs[ch].xadvance;
            // The room left after the start x, in scaled pixels: a line starting at x 300 at
            // factor 2 may be 1960 px wide.
            EXPECT_LE(width, (1280 - x) * factor) << folder << ": " << line;
        }
    }
}

TEST(Sounds, EverySoundTheGamePlaysIsAShortMonoEffectOrTheSixteenSecondTitleTune) {
    Resources res;
    // Lane sounds of the six levels, the closing scenes' sounds and the title tune.
    std::vector<int> used = {1,  10, 5,  59, 60, 61, 49, 50, 51, 54,
                             55, 56, 74, 75, 66, 69, 70, 71, 76, 80};
    for (int id : used) {
        pugi::xml_node s = res.byId[id];
        ASSERT_TRUE(std::string(s.name()) == "sound" || std::string(s.name()) == "music") << id;
        EXPECT_EQ(missing(s, {"stream", "loop", "pan", "volume", "type"}),
                  std::vector<std::string>{})
            << id;
        // Effects are loaded whole, not streamed.
        EXPECT_EQ(text(s, "stream"), "false") << id;
        auto info = oggInfo(root() / ("assets/sfx/sound-" + std::to_string(id) + ".ogg"));
        ASSERT_TRUE(info) << id;
        EXPECT_EQ(info->channels, 1) << id;
        EXPECT_EQ(info->rate, 44100u) << id;
        EXPECT_GT(info->seconds(), 0.05) << id;
        // The upper bound keeps effects short enough that repeated hits do not hold channels.
        EXPECT_LT(info->seconds(), 0.6) << "hits must free their channels quickly: " << id;
    }
    pugi::xml_node tune = res.byId[79];
    EXPECT_EQ(text(tune, "stream"), "true");
    auto info = oggInfo(root() / "assets/music/sound-79.ogg");
    ASSERT_TRUE(info);
    // Eight bars at 120 beats a minute, to the sample, so that the loop keeps the beat.
    EXPECT_EQ(info->samples, 16u * info->rate);
}

namespace {

// Decodes an Ogg Vorbis file to its first channel's samples in [-1, 1].
std::vector<float> decode(const fs::path& path) {
    std::vector<float> out;
    OggVorbis_File vf;
    // ov_fopen returns 0 on success; on failure the test is marked failed and an empty vector
    // returned, which callers' size checks then also catch.
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return out;
    }
    float** pcm = nullptr;
    int section = 0;
    long n;
    // ov_read_float returns samples per channel, at most 4096 here, 0 at end of stream and a
    // negative value on error; both end the loop. Only channel 0 is kept.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        out.insert(out.end(), pcm[0], pcm[0] + n);
    ov_clear(&vf);
    return out;
}

float peak(const std::vector<float>& x) {
    float p = 0;
    // Peak is the largest absolute sample, so negative excursions count too.
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

float effectPeak(int id) {
    return peak(decode(root() / ("assets/sfx/sound-" + std::to_string(id) + ".ogg")));
}

}  // namespace

TEST(Sounds, TheSixRecordingsPlayedTogetherAndTheLouderMomentsStayUnderFullScale) {
    // The closing scene plays every level at once, level 3 at half volume; each level's loudest
    // sound may coincide with the others'.
    struct Level {
        std::vector<int> sounds;
        double volume;
    };
    const std::vector<Level> levels = {{{1, 10, 5}, 1.0},   {{59, 60, 61}, 1.0},
                                       {{49, 50, 51}, 0.5}, {{54, 55, 56}, 1.0},
                                       {{74, 75, 66}, 1.0}, {{69, 70, 71}, 1.0}};
    double together = 0;
    for (const Level& lv : levels) {
        float loudest = 0;
        for (int id : lv.sounds) loudest = std::max(loudest, effectPeak(id));
        EXPECT_GT(loudest, 0.05f) << "a level too quiet to hear";
        // Worst case is all levels' loudest sounds landing together, each scaled by its level's
        // volume: five levels peaking at 0.15 plus level 3's 0.15 halved sum to 0.825, which fits.
        together += loudest * lv.volume;
    }
    EXPECT_LE(together, 1.0);
    // After the closing scene the master volume stays at 2.0 for the fanfare, the last lip pop
    // and the credits jingle; the title tune plays at 0.5.
    for (int id : {76, 69, 80}) EXPECT_LE(2.0 * effectPeak(id), 1.0) << id;
    std::vector<float> tune = decode(root() / "assets/music/sound-79.ogg");
    ASSERT_FALSE(tune.empty());
    EXPECT_LE(0.5 * peak(tune), 1.0);
}

TEST(Sounds, StartAndEndAtSilenceAndTheTitleTuneJoinsItsEndToItsStart) {
    for (int id : {1, 10, 5, 59, 60, 61, 49, 50, 51, 54, 55, 56, 74, 75, 66, 69, 70, 71, 76, 80}) {
        std::vector<float> x = decode(root() / ("assets/sfx/sound-" + std::to_string(id) + ".ogg"));
        ASSERT_GT(x.size(), 2u);
        // A sample far from zero at either end would be heard as a click when the sound starts or
        // is cut.
        EXPECT_LT(std::fabs(x.front()), 0.01f) << "click at the start of " << id;
        EXPECT_LT(std::fabs(x.back()), 0.01f) << "click at the end of " << id;
    }
    // Across the loop point the tune moves no more than it does between neighbouring samples
    // inside the music.
    std::vector<float> tune = decode(root() / "assets/music/sound-79.ogg");
    ASSERT_GT(tune.size(), 2u);
    std::vector<float> steps;
    for (size_t i = 1; i < tune.size(); ++i) steps.push_back(std::fabs(tune[i] - tune[i - 1]));
    // nth_element places the 99th-percentile step at that index without a full sort: with 1000
    // steps it is index 990.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    float p99 = steps[steps.size() * 99 / 100];
    // The jump from the last sample back to the first, as the loop plays it, must be no larger
    // than that percentile step.
    EXPECT_LE(std::fabs(tune.back() - tune.front()), p99);
}
