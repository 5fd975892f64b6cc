// The desktop's sound output started muted (--mute): no device until the game switches its sound
// on, then the device of the driver in use (the dummy driver here) plays.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SdlAudio, AMutedStartOpensTheDeviceOnlyWhenUnmuted) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    {
        cl::SdlAudio audio(CHAINLIGHT_BINARY_DIR "/assets", true);
        EXPECT_TRUE(audio.Muted());
        EXPECT_FALSE(audio.DeviceOpen());
        audio.Source(cl::AudioChannel::Sound).PlayOneShot("sfx/SoundButtonClick");
        EXPECT_FALSE(audio.Source(cl::AudioChannel::Sound).IsPlaying());
        audio.Unmute();
        EXPECT_FALSE(audio.Muted());
        EXPECT_TRUE(audio.DeviceOpen());
        audio.Source(cl::AudioChannel::Sound).PlayOneShot("sfx/SoundButtonClick");
        EXPECT_TRUE(audio.Source(cl::AudioChannel::Sound).IsPlaying());
        audio.Unmute();   // once open, a second call changes nothing
        EXPECT_TRUE(audio.DeviceOpen());
    }
    SDL_Quit();
}

} // namespace
