// Sound resources: which file each one reads and when, what a start does when there is nothing to
// play, and stopping every channel that plays a sound.

#include "SoundHarness.h"
#include "behavior/Script.h"
#include "io/SoundReader.h"
#include "io/XmlElement.h"

using namespace soundtest;

namespace {

// Adds read(), which parses one resource element and builds a Sound from it through SoundReader.
class SoundResources : public SoundHarness {
protected:
    // A resource read from a "sound" or "music" element of the resource list.
    std::shared_ptr<Sound> read(int32_t id, const std::string& element) {
        auto xml = com::vennic::io::XmlElement::parse(element, "resources.xml");
        com::vennic::io::SoundReader reader;
        // The reader must accept the element's name, sound or music, before read is called.
        EXPECT_TRUE(reader.accepts(xml.name()));
        // The result is cast to Sound, so a reader result of any other type comes back null.
        return std::dynamic_pointer_cast<Sound>(
            reader.read(id, 0, xml.name(), xml.att("name"), xml));
    }
};

TEST_F(SoundResources, EffectsLoadOnceFromTheEffectsFolderWhateverTheirType) {
    // Only ids 3 and 4 are served; id 12 has no file behind it.
    serve("assets/sfx/sound-3.ogg", "tone-22050-mono.ogg");
    serve("assets/sfx/sound-4.ogg", "tone-8000-mono.wav");
    struct Case {
        int32_t id;
        const char* element;
        bool loaded;
    };
    // Whatever the type attribute says, mp3 or ogg, an effect reads assets/sfx/sound-<id>.ogg, and
    // a wav file served under that path still loads.
    for (Case c : {
             Case{3,
                  "<sound name='Hit' stream='false' loop='false' pan='0' volume='1' type='mp3'/>",
                  true},
             // A music element that does not stream is an effect like any other.
             Case{
                 4,
                 "<music name='Tune' stream='false' loop='true' pan='-1' volume='0.5' type='ogg'/>",
                 true},
             Case{12,
                  "<sound name='Drum' stream='false' loop='false' pan='0' volume='1' type='mp3'/>",
                  false},
         }) {
        rt::TraceCapture trace;
        auto sound = read(c.id, c.element);
        ASSERT_TRUE(sound) << c.id;
        EXPECT_FALSE(sound->streaming);
        EXPECT_EQ(sound->filePath(), "assets/sfx/sound-" + std::to_string(c.id) + ".ogg");
        EXPECT_EQ(static_cast<bool>(sound->src), c.loaded) << c.id;
        if (!c.loaded) {
            // A failed lookup traces the quoted path it looked for.
            EXPECT_TRUE(trace.contains("\"assets/sfx/sound-12.ogg\""))
                << "the registry names the file it looked for";
        } else {
            EXPECT_TRUE(trace.lines().empty());
        }
        // Played twice, it is not read again.
        auto src = sound->src;
        // Two starts reuse the same src; for id 12 they run with no src at all.
        Script::playSound(sound);
        Script::playSound(sound);
        EXPECT_EQ(sound->src, src);
    }
}

TEST_F(SoundResources, ASoundThatCannotLoadTracesAtEachStartAndLeavesTheChannelFree) {
    serve("assets/sfx/sound-13.ogg", "corrupt.ogg");
    struct Case {
        int32_t id;
        const char* name;
        const char* loadTrace;  // the kit's own line when the resource is made
    };
    for (Case c :
         {Case{12, "Drum", "assets/sfx/sound-12.ogg"}, Case{13, "Broken", "corrupt.ogg"}}) {
        rt::TraceCapture trace;
        auto sound = std::make_shared<Sound>(c.id, c.name, false, false, 0, 1, "mp3");
        // Making the resource already traces: the missing path for id 12, and the file name for
        // the corrupt id 13.
        EXPECT_TRUE(trace.contains(c.loadTrace)) << c.name;
        EXPECT_FALSE(sound->src);
        trace.clear();
        // Each start then traces this line, for example "Drum - 12", under the unit Sound.
        const std::string expected = std::string("Trying to play uninitialized sound: ") + c.name +
                                     " - " + std::to_string(c.id);
        Script::playSound(sound);
        Script::loopSoundOnChannel(sound, 5);
        // There is one line per start, from playSound and from loopSoundOnChannel.
        ASSERT_EQ(trace.lines().size(), 2u) << c.name;
        for (const auto& line : trace.lines()) {
            EXPECT_EQ(line.unit, "Sound");
            EXPECT_EQ(line.message, expected);
        }
        EXPECT_FALSE(channel(0).currentSound);
        EXPECT_FALSE(channel(0).currentClip);
        EXPECT_FALSE(channel(5).currentSound);
    }

    // A failed start on a busy channel still stops what played there.
    auto good = effect(1, "Good", tone(1000));
    auto bad = std::make_shared<Sound>(12, "Drum", false, false, 0, 1, "ogg");
    Script::playSoundOnChannel(good, 2);
    auto playing = channel(2).currentSound;
    // Starting a sound that cannot load on busy channel 2 finishes the good instance and clears
    // both sound and clip.
    Script::playSoundOnChannel(bad, 2);
    EXPECT_TRUE(playing->finished());
    EXPECT_FALSE(channel(2).currentSound);
    EXPECT_FALSE(channel(2).currentClip);
}

TEST_F(SoundResources, ATruncatedFilePlaysWhatDecodedAndThenFreesItsChannel) {
    serve("assets/sfx/sound-14.ogg", "truncated.ogg");
    auto sound = std::make_shared<Sound>(14, "Cut", false, false, 0, 1, "ogg");
    ASSERT_TRUE(sound->src);
    std::vector<std::string> log;
    engine->soundListeners->set(rt::Value(0), logger(log, "ended"));
    Script::playSound(sound);
    run(100);
    EXPECT_GT(recentPeak(), 0.1);
    // What was decoded plays, then the channel frees within 3 s and its listener runs exactly
    // once.
    ASSERT_TRUE(runUntil([&] { return !channel(0).currentSound; }, 3000));
    EXPECT_EQ(log, std::vector<std::string>{"ended"});
}

TEST_F(SoundResources, MusicIsOpenedAfreshAtEachStart) {
    serve("assets/music/sound-6.ogg", "tone-2s-stereo.ogg", "MUSIC");
    auto music = std::make_shared<Sound>(6, "Theme", true, true, 0, 1, "ogg");
    EXPECT_FALSE(music->src) << "nothing is opened before the first start";
    EXPECT_EQ(music->filePath(), "assets/music/sound-6.ogg");
    // The first start opens a streamed source for the music.
    Script::playSoundOnChannel(music, 0);
    auto first = music->src;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->streamed());
    // The second start opens another source; channel 0 keeps the first one and channel 1 gets the
    // new one.
    Script::loopSoundOnChannel(music, 1);
    ASSERT_TRUE(music->src);
    EXPECT_NE(music->src, first);
    EXPECT_EQ(channel(0).currentSource, first);
    EXPECT_EQ(channel(1).currentSource, music->src);
    run(100);
    EXPECT_GT(recentPeak(), 0.2);

    // Only the channels of the latest opening match it.
    music->stopInstances();
    EXPECT_TRUE(channel(0).currentSound);
    EXPECT_FALSE(channel(1).currentSound);
    // Unloading music changes nothing.
    music->unloadGraphics();
    EXPECT_TRUE(music->src);
    EXPECT_TRUE(channel(0).currentSound);
}

TEST_F(SoundResources, UnloadingAnEffectStopsEveryChannelThatPlaysIt) {
    auto shared = effect(1, "Shared", tone(2000));
    auto other = effect(2, "Other", tone(2000));
    Script::playSound(shared);
    Script::playSound(other);
    // loopSound takes channel 2, so one src now has two separate instances, on channels 0 and 2.
    Script::loopSound(shared);
    auto src = shared->src;
    auto a = channel(0).currentSound, b = channel(2).currentSound;
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "two independent instances";
    run(50);

    // Unloading clears src, unloads the kit sound and finishes both instances, while channel 1
    // with the other sound plays on.
    shared->unloadGraphics();
    EXPECT_FALSE(shared->src);
    EXPECT_FALSE(src->loaded());
    EXPECT_TRUE(a->finished() && b->finished());
    EXPECT_FALSE(channel(0).currentSound);
    EXPECT_FALSE(channel(2).currentSound);
    EXPECT_TRUE(channel(1).currentSound);
    EXPECT_FALSE(channel(1).currentSound->finished());

    // Loading it again reads the file afresh; a start without a file says so.
    rt::TraceCapture trace;
    // The reload finds no served file for id 1, so the next start traces the uninitialized line
    // and leaves channel 0 free.
    shared->loadGraphics();
    Script::playSound(shared);
    EXPECT_TRUE(trace.contains("Trying to play uninitialized sound: Shared - 1"));
    EXPECT_FALSE(channel(0).currentSound);
}

}  // namespace
