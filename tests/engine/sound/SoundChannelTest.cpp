// The engine's sound channels driven through the scripting functions: free, busy and paused
// channels, levels and fades as the mixer hears them, completion listeners, and bad input.

#include "SoundHarness.h"
#include "behavior/Script.h"
#include "scripts/ClassList.h"

using namespace soundtest;

namespace {

// Adds nothing to SoundHarness; each test starts with master volume 1.0, no device, and a mixer
// that is pulled only by run() and runUntil().
class Channels : public SoundHarness {};

// ---- choosing channels ---------------------------------------------------------------------

TEST_F(Channels, PlaySoundTakesTheFirstFreeChannelAndOnChannelReplacesWhatPlays) {
    // Both effects last 2000 ms, so both are still playing when their channels are checked.
    auto a = effect(1, "A", tone(2000));
    auto b = effect(2, "B", tone(2000));
    // playSound takes the lowest free channel, so a lands on 0 and b on 1, and channel 2 stays
    // free.
    Script::playSound(a);
    Script::playSound(b);
    EXPECT_EQ(channel(0).currentClip, a);
    EXPECT_EQ(channel(1).currentClip, b);
    EXPECT_TRUE(channel(0).currentSound && channel(1).currentSound);
    EXPECT_FALSE(channel(2).currentSound);
    // The channel keeps the kit sound of the resource it started from as its current source.
    EXPECT_EQ(channel(0).currentSource, a->src);

    // The channel number comes second; a busy channel stops what it played for the new clip.
    auto first = channel(1).currentSound;
    // Channel 1 is busy with b, so this call must finish the instance saved in first before a
    // starts there.
    Script::playSoundOnChannel(a, 1);
    EXPECT_TRUE(first->finished());
    EXPECT_EQ(channel(1).currentClip, a);
    EXPECT_FALSE(channel(1).looping);
    // Looping is a flag on the channel; a loop start on a busy channel also replaces its clip.
    Script::loopSoundOnChannel(b, 1);
    EXPECT_TRUE(channel(1).looping);
    EXPECT_EQ(channel(1).currentClip, b);

    // A null clip is ignored by the first-free-channel functions, without a trace.
    rt::TraceCapture trace;
    // With a null clip, no channel is taken and no trace line is written, as the empty channel 2
    // and the empty capture show.
    Script::playSound(nullptr);
    Script::loopSound(nullptr);
    EXPECT_FALSE(channel(2).currentSound);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(Channels, WithEveryChannelBusyNothingPlaysUntilOneEnds) {
    auto longTone = effect(1, "Long", tone(3000));
    auto shortTone = effect(2, "Short", tone(50));
    auto late = effect(3, "Late", tone(500));
    // Only channel 17 gets the 50 ms tone, so it is the one channel that can end during the later
    // 500 ms wait; every other channel holds 3000 ms.
    for (int i = 0; i < Script::CHANNELS; ++i) Script::playSound(i == 17 ? shortTone : longTone);
    // Pausing channel 5 shows that a paused channel is not free, so the full table stays full.
    Script::pauseSoundOnChannel(5);  // paused is busy too
    std::vector<kit::SoundChannelRef> before;
    // The instance of every channel is saved here and compared after the refused calls, which
    // proves that no sound was replaced.
    for (const auto& c : engine->channels) before.push_back(c->currentSound);

    rt::TraceCapture trace;
    Script::playSound(late);
    Script::loopSound(late);
    // Each refused call writes exactly one trace line, play first and loop second.
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0].unit, "Script");
    EXPECT_EQ(trace.lines()[0].line, 1987);
    EXPECT_EQ(trace.lines()[0].message, "No channels available to play sound");
    EXPECT_EQ(trace.lines()[1].line, 2010);
    EXPECT_EQ(trace.lines()[1].message, "No channels available to loop sound");
    for (int i = 0; i < Script::CHANNELS; ++i)
        EXPECT_EQ(channel(i).currentSound, before[static_cast<size_t>(i)]) << i;

    // The loop runs frames until the short tone ends on its own and frees channel 17, and fails
    // after 500 ms of clock.
    ASSERT_TRUE(runUntil([&] { return !channel(17).currentSound; }, 500));
    // Channel 17 is the only free channel afterwards; the paused channel 5 has not ended.
    for (int i = 0; i < Script::CHANNELS; ++i) EXPECT_EQ(!channel(i).currentSound, i == 17) << i;
    // With channel 17 the only free one, the first-free search must place late there.
    Script::playSound(late);
    EXPECT_EQ(channel(17).currentClip, late);
    EXPECT_TRUE(channel(17).currentSound);
}

// ---- levels and fades ------------------------------------------------------------------------

TEST_F(Channels, ChannelVolumeTimesMasterVolumeAndFadeInEndsAtFullLevel) {
    auto clip = effect(1, "Tone", tone(3000));
    // Master 0.5 and channel 0.5 multiply, so the channel transform gets 0.5 × 0.5 = 0.25.
    Script::setVolumeForAllSounds(0.5);
    Script::setVolumeForChannel(0.5, 0);
    Script::playSoundOnChannel(clip, 0);
    run(50);
    EXPECT_DOUBLE_EQ(channel(0).transform->volume, 0.25);
    EXPECT_DOUBLE_EQ(clip->volume, 0.25);  // the resource notes the level it was started at
    // The tone's amplitude of 0.5 heard at a gain of 0.25 gives a peak near 0.125.
    EXPECT_NEAR(recentPeak(), 0.5 * 0.25, 0.002);

    // Fade functions take the channel first and the seconds second; this fade-in rises over 1 s to
    // a gain of 1.0.
    Script::fadeInSoundOnChannel(0, 1.0);
    // Running 1050 ms covers the 1 s fade with a margin, so the tween has finished.
    run(1050);
    EXPECT_DOUBLE_EQ(channel(0).transform->volume, 1.0);  // neither volume nor master volume
    // The fade changes only the transform; the stored channel volume is still 0.5.
    EXPECT_DOUBLE_EQ(channel(0).volume, 0.5);
    // The peak of 0.5 is the tone's own amplitude at full gain.
    EXPECT_NEAR(recentPeak(), 0.5, 0.005);
}

TEST_F(Channels, MasterVolumeReachesPlayingChannelsUnderTheirOwnVolume) {
    auto clip = effect(1, "Tone", tone(3000));
    Script::playSoundOnChannel(clip, 3);
    Script::playSoundOnChannel(clip, 4);
    // Channel 4 gets 0.2 before the master changes, and channel 3 gets its volume after, so both
    // orders are covered.
    Script::setVolumeForChannel(0.2, 4);
    // The new master reaches channels that are already playing: channel 4 becomes 0.2 × 0.5 = 0.1.
    Script::setVolumeForAllSounds(0.5);
    // A channel volume set after the master is still multiplied by it: 1.0 × 0.5 = 0.5.
    Script::setVolumeForChannel(1.0, 3);
    EXPECT_DOUBLE_EQ(channel(3).transform->volume, 0.5);
    EXPECT_DOUBLE_EQ(channel(4).transform->volume, 0.1);
    EXPECT_DOUBLE_EQ(channel(4).volume, 0.2);
    // With channel 4 stopped, only channel 3 is heard, so the peak is 0.5 amplitude × 0.5 gain =
    // 0.25.
    Script::stopSoundOnChannel(4);
    run(50);
    EXPECT_NEAR(recentPeak(), 0.25, 0.003);

    // A free channel stores its volume and applies it with the next start.
    Script::setVolumeForChannel(0.4, 6);
    // A free channel only stores the volume; its transform stays at 1.0 until a sound starts.
    EXPECT_DOUBLE_EQ(channel(6).transform->volume, 1.0);
    Script::playSoundOnChannel(clip, 6);
    // At the start, the stored 0.4 is multiplied by the master 0.5, which gives 0.2.
    EXPECT_DOUBLE_EQ(channel(6).transform->volume, 0.2);
}

TEST_F(Channels, MasterVolumeIsStoredUnclampedAndTheMixerKeepsTheOutputSafe) {
    struct Case {
        double master;
        double transform;  // NaN: not a number
        double maxPeak;
    };
    const double nan = std::nan("");
    // A master of 5 is stored as it is, and the mixer holds the output at or under its ceiling; a
    // master of -1 or NaN is also stored as it is, yet the output must stay silent with a peak of
    // 0.
    for (Case c :
         {Case{5.0, 5.0, kit::Mixer::CEILING}, Case{-1.0, -1.0, 0.0}, Case{nan, nan, 0.0}}) {
        // Each round makes a fresh 1000 ms tone of amplitude 0.9, which is long enough for the 200
        // ms run.
        auto clip = effect(1, "Tone", tone(1000, 0.9f));
        Script::setVolumeForAllSounds(c.master);
        Script::playSoundOnChannel(clip, 0);
        run(200);
        // NaN never compares equal, so the NaN case is checked with isnan instead of EXPECT_EQ.
        if (std::isnan(c.master)) {
            EXPECT_TRUE(std::isnan(SoundChannel::masterVolume));
            EXPECT_TRUE(std::isnan(channel(0).transform->volume));
        } else {
            EXPECT_EQ(SoundChannel::masterVolume, c.master);
            EXPECT_EQ(channel(0).transform->volume, c.transform);
        }
        // The peak over the last 4410 frames heard is bounded by the case's limit, with 1e-6
        // allowed for rounding.
        EXPECT_LE(recentPeak(4410), c.maxPeak + 1e-6) << c.master;
        if (c.master > 1) {
            // A gain of 5 is limited, not silenced, so a 0.9 tone still peaks above 0.9.
            EXPECT_GT(recentPeak(4410), 0.9) << "loud, but limited";
        }
        // Both resets let the next round start on a free channel 0 with master 1.0.
        Script::stopAllSounds();
        Script::setVolumeForAllSounds(1.0);
    }
}

TEST_F(Channels, FadeOutIsLinearOverItsTimeAndLeavesTheChannelBusy) {
    auto clip = effect(1, "Tone", tone(3000));
    Script::playSoundOnChannel(clip, 0);
    run(100);
    const double startRms = recentRms();
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2 ≈ 0.354, which is the reference level for the
    // fade.
    ASSERT_NEAR(startRms, 0.5 / std::sqrt(2.0), 0.01);

    // The fade-out over 1 s is linear, so after 500 ms the gain is about 0.5 and the RMS ratio is
    // about 0.5.
    Script::fadeOutSoundOnChannel(0, 1.0);
    run(500);
    EXPECT_NEAR(channel(0).transform->volume, 0.5, 0.02);
    // The allowed error is 5% of 0.5, that is ±0.025.
    EXPECT_NEAR(recentRms() / startRms, 0.5, 0.05 * 0.5);
    run(500);
    EXPECT_DOUBLE_EQ(channel(0).transform->volume, 0.0);
    EXPECT_LT(recentPeak(), 1e-6);
    // A finished fade-out leaves the channel silent but still busy, and its stored volume stays at
    // 1.0.
    EXPECT_TRUE(channel(0).currentSound);
    EXPECT_DOUBLE_EQ(channel(0).volume, 1.0);

    // Fades on free channels do nothing; the all-channel fade reaches every playing one.
    Script::fadeInForAllSounds(0.5);
    EXPECT_FALSE(kit::Tweener::isTweening(channel(1).transform));
    EXPECT_TRUE(kit::Tweener::isTweening(channel(0).transform));
    // Running 600 ms covers the 0.5 s fade, so the gain has reached 1.0.
    run(600);
    EXPECT_DOUBLE_EQ(channel(0).transform->volume, 1.0);
    Script::fadeOutForAllSounds(0.5);
    run(600);
    EXPECT_DOUBLE_EQ(channel(0).transform->volume, 0.0);
}

TEST_F(Channels, MuteAndUnmuteLeaveEverySoundAsItIs) {
    auto clip = effect(1, "Tone", tone(2000));
    Script::playSoundOnChannel(clip, 0);
    run(50);
    const double level = recentPeak();
    // Mute leaves the heard level unchanged within 1e-6 and the master at 1.0, and unmute leaves
    // the channel gain at 1.0.
    Script::mute();
    run(50);
    EXPECT_NEAR(recentPeak(), level, 1e-6);
    EXPECT_DOUBLE_EQ(SoundChannel::masterVolume, 1.0);
    Script::unmute();
    EXPECT_DOUBLE_EQ(channel(0).transform->volume, 1.0);
}

TEST_F(Channels, APannedSoundPlaysCentred) {
    auto clip = effect(1, "Left", tone(1000));
    // A pan of -1 is set on the resource, but the last 200 frames are the same on both sides and
    // the transform pan is 0.
    clip->panning = -1;
    Script::playSound(clip);
    run(50);
    EXPECT_GT(recentPeak(), 0.4);
    for (int64_t i = heardFrames() - 200; i < heardFrames(); ++i) ASSERT_EQ(left(i), right(i));
    EXPECT_DOUBLE_EQ(channel(0).transform->pan, 0.0);
}

// ---- pause, resume, loops and ends --------------------------------------------------------

TEST_F(Channels, ResumedLoopPlaysTheRestOnceThenFullLoopsFromTheStart) {
    // The ramp is 2000 ms long, and each left sample heard names the frame of the sound it came
    // from.
    auto clip = effect(1, "Ramp", ramp(2000));
    std::vector<std::string> log;
    // This listener is keyed by channel 0, and a looping sound must never call it.
    engine->soundListeners->set(rt::Value(0), logger(log, "channel"));
    Script::loopSoundOnChannel(clip, 0);
    run(1500);
    Script::pauseSoundOnChannel(0);
    // The saved position is in milliseconds, so it is near 1500 after 1500 ms of play.
    const double saved = channel(0).position;
    EXPECT_NEAR(saved, 1500, 30);
    EXPECT_TRUE(channel(0).currentSound) << "a paused channel stays busy";
    EXPECT_NEAR(Script::getPositionForChannel(0), saved, 1e-9);
    run(100);
    // A second pause keeps the first saved position and does not store a later time.
    Script::pauseSoundOnChannel(0);  // again: the saved position stays
    EXPECT_EQ(channel(0).position, saved);

    // This marks the place in the heard buffer from which the resumed sound is searched.
    const int64_t resumedAt = heardFrames();
    Script::resumeSoundOnChannel(0);
    run(50);
    // The first sample heard after the pause is the frame the pause saved.
    int64_t first = resumedAt;
    while (first < heardFrames() && left(first) == 0) ++first;
    // Some nonzero sample must appear after the resume.
    ASSERT_LT(first, heardFrames());
    // rampFrame inverts the ramp as left / (1e-5 × gain) − 1; the result must equal the frame of
    // the saved 1500 ms within one frame.
    EXPECT_NEAR(rampFrame(first), static_cast<double>(frames(saved)), 1);

    // The rest (500 ms) plays once; then the loop starts over from frame 0 and keeps looping.
    run(700);
    int64_t end = -1;  // the first frame after the rest: silence or the new loop
    // Within a pass the ramp only rises, so the first drop of the left side marks the end of the
    // rest.
    for (int64_t i = first + 1; i < heardFrames() && end < 0; ++i)
        if (left(i) < left(i - 1)) end = i;
    ASSERT_GE(end, 0);
    // The rest spans frames(2000) − frames(saved), about 500 ms worth, within two frames.
    EXPECT_NEAR(static_cast<double>(end - first), static_cast<double>(frames(2000) - frames(saved)),
                2);
    // Any silent frames between the rest and the new pass are skipped here.
    int64_t restart = end;
    while (restart < heardFrames() && left(restart) == 0) ++restart;
    ASSERT_LT(restart, heardFrames());
    // The first sample of the new pass is ramp frame 0, so the loop restarts at the start of the
    // sound and not at the pause point.
    EXPECT_NEAR(rampFrame(restart), 0, 0.01) << "the loop starts over at its first frame";
    EXPECT_TRUE(channel(0).looping);
    EXPECT_TRUE(channel(0).currentSound);
    // Running 2100 ms is longer than a full 2000 ms pass, so at least one more loop boundary is
    // crossed.
    run(2100);
    EXPECT_TRUE(channel(0).currentSound) << "a loop goes on past its length";
    EXPECT_TRUE(log.empty()) << "a loop never reports an end";
}

TEST_F(Channels, NaturalEndsRunTheListenersOnceAndStopRunsNone) {
    auto clip = effect(1, "Short", tone(100));
    auto other = effect(2, "Other", tone(100));
    std::vector<std::string> log;
    engine->soundListeners->set(rt::Value(2), logger(log, "channel 2"));
    // Both listeners run on a natural end, the channel's first and then the clip's, as the
    // expected logs show.
    engine->soundListeners->set(rt::Value(clip), logger(log, "clip"));

    struct Case {
        const char* what;
        std::function<void()> act;  // after 30 ms of playing
        std::vector<std::string> expected;
    };
    // A natural end runs both listeners once; a stop, single or for all channels, frees the
    // channel and runs none.
    const std::vector<Case> cases = {
        {"played to its end", [] {}, {"channel 2", "clip"}},
        {"stopped", [] { Script::stopSoundOnChannel(2); }, {}},
        {"stopped by stopAllSounds", [] { Script::stopAllSounds(); }, {}},
        // The end of a resumed sound frees the channel too, and is reported once.
        {"paused and resumed",
         [this] {
             // The 100 ms tone is paused for 30 ms of clock, then resumed, and its later end is
             // still reported exactly once.
             Script::pauseSoundOnChannel(2);
             run(30);
             Script::resumeSoundOnChannel(2);
         },
         {"channel 2", "clip"}},
        // A resume of a channel that is not paused changes nothing.
        {"resumed while playing", [] { Script::resumeSoundOnChannel(2); }, {"channel 2", "clip"}},
    };
    // Each case plays the clip on channel 2 again, and the 300 ms run is long enough for the tone
    // to end even with a 30 ms pause.
    for (const Case& c : cases) {
        log.clear();
        Script::playSoundOnChannel(clip, 2);
        run(30);
        c.act();
        run(300);
        EXPECT_EQ(log, c.expected) << c.what;
        // In every case, channel 2 is free at the end.
        EXPECT_FALSE(channel(2).currentSound) << c.what;
    }

    // The listeners of a clip follow the clip, not the channel.
    log.clear();
    // Channel 3 has no listener and other has none either; clip on channel 4 is not on channel 2,
    // so only the clip's listener runs.
    Script::playSoundOnChannel(other, 3);
    Script::playSoundOnChannel(clip, 4);
    run(300);
    EXPECT_EQ(log, std::vector<std::string>{"clip"});
}

TEST_F(Channels, StopSoundFreesTheChannelButKeepsClipAndVolume) {
    auto clip = effect(1, "Tone", tone(1000));
    // The volume is set while channel 0 is free, then a loop starts there at that volume.
    Script::setVolumeForChannel(0.3, 0);
    Script::loopSoundOnChannel(clip, 0);
    run(100);
    // A stop clears the instance, the source and the position, but keeps the clip, the looping
    // flag and the volume.
    Script::stopSoundOnChannel(0);
    EXPECT_FALSE(channel(0).currentSound);
    EXPECT_FALSE(channel(0).currentSource);
    EXPECT_EQ(channel(0).position, 0);
    EXPECT_EQ(channel(0).currentClip, clip);
    EXPECT_TRUE(channel(0).looping);
    EXPECT_DOUBLE_EQ(channel(0).volume, 0.3);
    // Nothing is left to resume.
    Script::resumeSoundOnChannel(0);
    // After a stop there is no paused instance, so resume starts nothing.
    EXPECT_FALSE(channel(0).currentSound);
    run(50);
    // Silence over the next 50 ms confirms that nothing was restarted.
    EXPECT_LT(recentPeak(), 1e-6);
}

TEST_F(Channels, PositionAndLengthOfWhatPlays) {
    auto clip = effect(1, "Tone", tone(2000));
    // A channel that was never used reports a length and a position of 0.
    EXPECT_EQ(Script::getSoundLengthForChannel(0), 0);
    EXPECT_EQ(Script::getPositionForChannel(0), 0);
    Script::playSoundOnChannel(clip, 0);
    run(400);
    // The position is in milliseconds; the 30 ms margin allows for run() ending on the first frame
    // past its target.
    EXPECT_NEAR(Script::getPositionForChannel(0), 400, 30);
    EXPECT_NEAR(Script::getSoundLengthForChannel(0), 2000, 0.1);
    EXPECT_NEAR(Script::getSoundLength(clip), 2000, 0.1);
    // A null clip gives a length of 0, and so does a clip whose src has been cleared.
    EXPECT_EQ(Script::getSoundLength(nullptr), 0);
    clip->src = nullptr;
    EXPECT_EQ(Script::getSoundLength(clip), 0);
}

// ---- bad channel numbers ---------------------------------------------------------------------

TEST_F(Channels, ChannelNumbersOutsideTheTableDoNothingButTrace) {
    auto clip = effect(1, "Tone", tone(1000));
    Script::playSoundOnChannel(clip, 0);
    // These queries return 0 for the numbers 40, -1 and 32, which all count as outside the table.
    EXPECT_EQ(Script::getPositionForChannel(40), 0);
    EXPECT_EQ(Script::getSoundLengthForChannel(-1), 0);
    EXPECT_EQ(Script::getSoundLengthForChannel(32), 0);

    struct Case {
        const char* function;
        std::function<void(int)> call;
    };
    const std::vector<Case> cases = {
        {"playSoundOnChannel", [&](int n) { Script::playSoundOnChannel(clip, n); }},
        {"loopSoundOnChannel", [&](int n) { Script::loopSoundOnChannel(clip, n); }},
        {"stopSoundOnChannel", [](int n) { Script::stopSoundOnChannel(n); }},
        {"pauseSoundOnChannel", [](int n) { Script::pauseSoundOnChannel(n); }},
        {"resumeSoundOnChannel", [](int n) { Script::resumeSoundOnChannel(n); }},
        {"setVolumeForChannel", [](int n) { Script::setVolumeForChannel(0.1, n); }},
        {"fadeInSoundOnChannel", [](int n) { Script::fadeInSoundOnChannel(n, 1); }},
        {"fadeOutSoundOnChannel", [](int n) { Script::fadeOutSoundOnChannel(n, 1); }},
    };
    // Each function is called with -1, 32 and 40, and each call writes exactly one line that names
    // the function and the number.
    for (const Case& c : cases) {
        for (int n : {-1, 32, 40}) {
            rt::TraceCapture trace;
            c.call(n);
            ASSERT_EQ(trace.lines().size(), 1u) << c.function << " " << n;
            EXPECT_EQ(trace.lines()[0].message,
                      std::string(c.function) + ": no sound channel " + std::to_string(n));
        }
    }
    // After all the bad calls, channel 0 still plays its clip, every other channel is free, and
    // every stored volume is still 1.0.
    EXPECT_EQ(channel(0).currentClip, clip);
    EXPECT_FALSE(channel(0).currentSound->finished());
    for (int i = 1; i < Script::CHANNELS; ++i) EXPECT_FALSE(channel(i).currentSound) << i;
    for (const auto& c : engine->channels) EXPECT_DOUBLE_EQ(c->volume, 1.0);
}

// ---- by name ---------------------------------------------------------------------------------

TEST_F(Channels, ScriptsReachTheFunctionsAndChannelsByName) {
    auto clip = effect(1, "Tone", tone(1000));
    const rt::ClassInfo& script = Script::staticClass();
    // Channel numbers given as floating point are cut toward zero; the argument orders hold.
    rt::Value play[] = {rt::Value(clip), rt::Value(2.9)};
    rt::callStatic(script, "playSoundOnChannel", play);
    EXPECT_EQ(channel(2).currentClip, clip);
    // By name too, setVolumeForChannel takes the volume first and the channel second.
    rt::Value vol[] = {rt::Value(0.5), rt::Value(2)};
    rt::callStatic(script, "setVolumeForChannel", vol);
    EXPECT_DOUBLE_EQ(channel(2).volume, 0.5);
    // Something that is not a sound arrives as none, which plays nothing.
    rt::Value notASound[] = {rt::Value(std::make_shared<kit::Sprite>())};
    rt::callStatic(script, "playSound", notASound);
    EXPECT_FALSE(channel(0).currentSound);
    rt::Value ch[] = {rt::Value(2)};
    // The result comes back as a number: the length of the 1000 ms tone now on channel 2.
    EXPECT_NEAR(rt::callStatic(script, "getSoundLengthForChannel", ch).number(), 1000, 0.1);

    // A channel made by its class name, as a script would.
    scripts::registerAllClasses();
    const rt::ClassInfo* cls = rt::resolveClass("com.vennic.models.SoundChannel");
    ASSERT_TRUE(cls);
    // The constructor takes an engine reference and the channel number 7.
    auto made =
        rt::createInstance(*cls, {rt::Value(rt::Ref(rt::Ref(), engine.get())), rt::Value(7)});
    auto madeChannel = std::dynamic_pointer_cast<SoundChannel>(made);
    ASSERT_TRUE(madeChannel);
    EXPECT_EQ(madeChannel->channelNum, 7);
    EXPECT_EQ(madeChannel->engine, engine.get());
    // A new channel starts with a volume of 1.0 and a transform gain of 1.0.
    EXPECT_DOUBLE_EQ(madeChannel->volume, 1.0);
    EXPECT_DOUBLE_EQ(madeChannel->transform->volume, 1.0);
    // masterVolume can be read as a static field of the class, and it is still 1.0.
    EXPECT_DOUBLE_EQ(rt::getStatic(*cls, "masterVolume").number(), 1.0);
}

}  // namespace
