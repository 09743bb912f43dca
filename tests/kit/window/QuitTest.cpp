// Closing the window (SDL's quit event, as the window manager's close sends it) ends the loop of
// Lib::create, which then closes the sound device on its way out.
#include <SDL.h>
#include <gtest/gtest.h>

#include "kit/app/Lib.h"
#include "kit/backend/SdlAudio.h"
#include "kit/sound/PcmData.h"
#include "kit/sound/Sound.h"

TEST(WindowQuit, AQuitEventEndsTheLoopAndClosesTheSound) {
    kit::Lib::useBackend(nullptr);  // the SDL backend, on the tests' offscreen video driver
    bool loaded = false, soundOpen = false;
    kit::Lib::create(
        [&] {
            loaded = true;
            auto pcm = std::make_shared<kit::PcmData>();
            pcm->samples.assign(44100 * 2 * 5, 0.1f);  // five seconds: still playing at the quit
            kit::Sound::fromPcm(pcm, "hum")->play();
            soundOpen = kit::SdlAudio::isOpen();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        },
        320, 240, 60, 0, 0, "quit");
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(soundOpen) << "the sound played on the device";
    EXPECT_FALSE(kit::SdlAudio::isOpen()) << "the orderly stop closed the device";
}
