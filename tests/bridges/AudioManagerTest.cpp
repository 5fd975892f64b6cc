/*
 * Drives AudioManager against a RecordingAudio backend and checks what reaches the Sound, Music
 * and Music2 channels. The fixture builds the backend first and the manager on top of it; a test
 * then calls the manager, moves time on with Advance where an effect has to run or end, and asks
 * the backend what is sounding. Running and audible music are told apart: a track at volume 0
 * still runs. Requests also depend on soundState, the switch that SetSoundState flips.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bridges/AudioManager.h"
#include "platform/headless/RecordingAudio.h"

namespace {

using cl::AudioChannel;
using Op = cl::RecordingAudio::Op;

// The three lookups give the clip name expected for an id. They use at(), so an id outside its
// table, negative ones included, throws instead of reading past the end.
std::string Effect(int id) { return AudioManager::EffectResources().at(static_cast<size_t>(id)); }
std::string Track(int id) { return AudioManager::MusicResources().at(static_cast<size_t>(id)); }
std::string Layer(int id) { return AudioManager::Music2Resources().at(static_cast<size_t>(id)); }

class AudioManagerTest : public ::testing::Test {
protected:
    float Volume(AudioChannel c) { return audio.Source(c).Volume(); }
    void Advance(float seconds) { audio.Update(seconds); }

    // Must stay above manager: members are built in this order and destroyed in reverse, so the
    // manager's audio reference is valid for its whole life.
    cl::RecordingAudio audio{0.5f};
    AudioManager manager{audio};
};

TEST_F(AudioManagerTest, RegistersAsTheInstanceWhileItLives) {
    EXPECT_EQ(AudioManager::GetInstance(), &manager);
    {
        cl::RecordingAudio other;
        // A newer manager takes the instance over from the fixture's. When it dies the instance
        // becomes null and does not fall back to the older manager, although that one is still
        // alive.
        AudioManager second(other);
        EXPECT_EQ(AudioManager::GetInstance(), &second);
    }
    EXPECT_EQ(AudioManager::GetInstance(), nullptr) << "a destroyed manager must not stay reachable";
}

TEST(AudioManagerTables, EveryIdHasItsOwnClipNamedAfterItsConstant) {
    const auto& effects = AudioManager::EffectResources();
    ASSERT_EQ(effects.size(), 57u);
    ASSERT_EQ(AudioManager::MusicResources().size(), 4u);
    ASSERT_EQ(AudioManager::Music2Resources().size(), 1u);
    // A set drops duplicates, so its size reaches 57 + 4 + 1 = 62 only if no clip name occurs
    // twice, within a table or across tables.
    std::set<std::string> all(effects.begin(), effects.end());
    all.insert(AudioManager::MusicResources().begin(), AudioManager::MusicResources().end());
    all.insert(AudioManager::Music2Resources().begin(), AudioManager::Music2Resources().end());
    EXPECT_EQ(all.size(), 57u + 4u + 1u) << "two ids share a clip";

    const struct {
        int id;
        const char* clip;
    } named[] = {
        {AudioManager::SoundButtonClick, "sfx/SoundButtonClick"}, {AudioManager::SoundYF1, "sfx/SoundYF1"},
        {AudioManager::SoundYF10, "sfx/SoundYF10"},               {AudioManager::SoundGameWinBest, "sfx/SoundGameWinBest"},
        {AudioManager::SoundClickBall, "sfx/SoundClickBall"},     {AudioManager::SoundBigo, "sfx/SoundBigo"},
        {AudioManager::SoundButtonStartDowning, "sfx/SoundButtonStartDowning"},
        {AudioManager::SoundRight, "sfx/SoundRight"},             {AudioManager::SoundRightEnd, "sfx/SoundRightEnd"},
        {AudioManager::SoundRightScendEnd, "sfx/SoundRightScendEnd"}, {AudioManager::SoundClear, "sfx/SoundClear"},
        {AudioManager::HomeKingEat, "sfx/HomeKingEat"},           {AudioManager::BuffWu, "sfx/BuffWu"},
        {AudioManager::BuffChuizi, "sfx/BuffChuizi"},             {AudioManager::BuffSnakeHart, "sfx/BuffSnakeHart"},
        {AudioManager::SoundNumAdd, "sfx/SoundNumAdd"},
    };
    for (const auto& n : named) EXPECT_EQ(Effect(n.id), n.clip) << n.id;
    EXPECT_EQ(Track(AudioManager::MusicUI), "sfx/MusicUI");
    EXPECT_EQ(Track(AudioManager::MusicGameWM), "sfx/MusicGameWM");
    EXPECT_EQ(Layer(AudioManager::Music2GameRain), "sfx/Music2GameRain");
}

TEST_F(AudioManagerTest, EffectsOverlapOnTheEffectSource) {
    manager.PlaySound(AudioManager::SoundClickBall);
    Advance(0.1f);
    manager.PlaySound(AudioManager::SoundYF3);
    EXPECT_TRUE(audio.IsSounding(Effect(AudioManager::SoundClickBall)));
    EXPECT_TRUE(audio.IsSounding(Effect(AudioManager::SoundYF3)));
    EXPECT_EQ(audio.RunningMusic(AudioChannel::Music), "") << "effects never touch the music sources";
}

TEST_F(AudioManagerTest, ClearIsNeverHeardAndBadIdsAreIgnored) {
    audio.ClearEvents();
    for (int id : {AudioManager::SoundClear, -1, 57, 1000}) manager.PlaySound(id);
    // The tables hold 4 tracks and 1 layer, so 4 and 1 are the first ids past their ends, as 57 is
    // for the effects.
    for (int id : {-1, 4}) manager.PlayMusic(id);
    for (int id : {-1, 1}) manager.PlayMusic2(id);
    EXPECT_TRUE(audio.Events().empty()) << "nothing reaches any source";
    // The neighbours of 41 and the unnamed 11 do play.
    for (int id : {11, 40, 42}) manager.PlaySound(id);
    EXPECT_EQ(audio.OneShots(), (std::vector<std::string>{Effect(11), Effect(40), Effect(42)}));
}

TEST_F(AudioManagerTest, PlayMusicReplacesTheTrackAtFullVolume) {
    manager.PlayMusic(AudioManager::MusicGame0);
    // Leaves the source at volume 0 on purpose: the next PlayMusic has to bring it back to 1, or
    // the new track would run unheard.
    manager.StopMusic();
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music), "");
    manager.PlayMusic(AudioManager::MusicGame1);
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music), Track(AudioManager::MusicGame1));
    EXPECT_FLOAT_EQ(Volume(AudioChannel::Music), 1.0f);
    EXPECT_TRUE(audio.Source(AudioChannel::Music).Loop());
    EXPECT_TRUE(audio.Source(AudioChannel::Music2).Loop());
    EXPECT_FALSE(audio.Source(AudioChannel::Sound).Loop());
    // Played from the start: the last request on the source is Play with the new clip.
    const auto events = audio.EventsOf(AudioChannel::Music);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().op, Op::Play);
    EXPECT_EQ(events.back().clip, Track(AudioManager::MusicGame1));
}

TEST_F(AudioManagerTest, StopMusicSilencesBothLayersButKeepsThemRunning) {
    manager.PlayMusic(AudioManager::MusicGame0);
    manager.PlayMusic2(AudioManager::Music2GameRain);
    // Stopping music mutes it: the volume goes to 0 while the clip keeps running, which is why
    // RePlayMusic can bring both layers back without being told an id.
    manager.StopMusic();
    for (AudioChannel c : {AudioChannel::Music, AudioChannel::Music2}) {
        EXPECT_FLOAT_EQ(Volume(c), 0.0f);
        EXPECT_EQ(audio.AudibleMusic(c), "");
    }
    EXPECT_EQ(audio.RunningMusic(AudioChannel::Music), Track(AudioManager::MusicGame0));
    EXPECT_EQ(audio.RunningMusic(AudioChannel::Music2), Layer(AudioManager::Music2GameRain));
    manager.RePlayMusic();
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music), Track(AudioManager::MusicGame0));
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music2), Layer(AudioManager::Music2GameRain));
}

TEST_F(AudioManagerTest, StopMusic2SilencesOnlyTheRain) {
    manager.PlayMusic(AudioManager::MusicGame0);
    manager.PlayMusic2(AudioManager::Music2GameRain);
    manager.StopMusic2();
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music), Track(AudioManager::MusicGame0));
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music2), "");
    EXPECT_EQ(audio.RunningMusic(AudioChannel::Music2), Layer(AudioManager::Music2GameRain));
}

TEST_F(AudioManagerTest, RainCopiesTheMainVolume) {
    // PlayMusic2 takes over the volume the Music source has at that moment: 1 while the track
    // plays, 0 after StopMusic, when the rain runs but is silent. Both cases can share one manager
    // because PlayMusic at the top of the loop sets the volume back to 1.
    const struct {
        bool stopFirst;
        float expect;
    } cases[] = {{false, 1.0f}, {true, 0.0f}};
    for (const auto& c : cases) {
        manager.PlayMusic(AudioManager::MusicGame0);
        if (c.stopFirst) manager.StopMusic();
        manager.PlayMusic2(AudioManager::Music2GameRain);
        EXPECT_FLOAT_EQ(Volume(AudioChannel::Music2), c.expect) << "stopped first: " << c.stopFirst;
        EXPECT_EQ(audio.RunningMusic(AudioChannel::Music2), Layer(AudioManager::Music2GameRain));
    }
}

TEST_F(AudioManagerTest, StopSoundCutsEveryRunningEffect) {
    // At 1.8 s the clip is far from over when the stop comes after 0.05 s, so its silence can come
    // only from StopSound.
    audio.SetLength(Effect(AudioManager::SoundButtonStartDowning), 1.8f);
    for (bool withId : {false, true}) {
        manager.PlaySound(AudioManager::SoundButtonClick);
        manager.PlaySound(AudioManager::SoundButtonStartDowning);
        Advance(0.05f);
        ASSERT_EQ(audio.SoundingEffects().size(), 2u);
        if (withId) {
            manager.StopSound(AudioManager::SoundButtonStartDowning);
            // The id does not narrow the stop: the button click is cut as well. The source is also
            // left holding the clip of that id.
            EXPECT_EQ(audio.Source(AudioChannel::Sound).Clip(), Effect(AudioManager::SoundButtonStartDowning));
        } else {
            manager.StopSound();
        }
        EXPECT_TRUE(audio.SoundingEffects().empty()) << "with id: " << withId;
    }
}

TEST_F(AudioManagerTest, SwitchedOffBlocksEveryRequest) {
    manager.PlayMusic(AudioManager::MusicGame0);
    manager.SetSoundState();
    EXPECT_EQ(manager.soundState, 0);
    audio.ClearEvents();
    manager.PlaySound(AudioManager::SoundButtonClick);
    manager.PlayMusic(AudioManager::MusicGame1);
    manager.PlayMusic2(AudioManager::Music2GameRain);
    manager.StopMusic();
    manager.StopMusic2();
    manager.RePlayMusic();
    manager.StopSound();
    manager.StopSound(AudioManager::SoundButtonStartDowning);
    EXPECT_TRUE(audio.Events().empty()) << "a switched-off player passes nothing on";
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music), "");
}

TEST_F(AudioManagerTest, SwitchingBackOnRestoresTheOldTrack) {
    manager.PlayMusic(AudioManager::MusicGame0);
    manager.SetSoundState();
    // Asked for while switched off, so it is dropped and not remembered: switching on brings back
    // MusicGame0.
    manager.PlayMusic(AudioManager::MusicGame1);
    manager.SetSoundState();
    EXPECT_EQ(manager.soundState, 1);
    EXPECT_EQ(audio.AudibleMusic(AudioChannel::Music), Track(AudioManager::MusicGame0));
    EXPECT_FLOAT_EQ(Volume(AudioChannel::Music), 1.0f);
    EXPECT_FLOAT_EQ(Volume(AudioChannel::Music2), 1.0f);
}

TEST_F(AudioManagerTest, SwitchingOffLetsRunningEffectsFinish) {
    manager.PlaySound(AudioManager::SoundGameWin);
    // The switch mutes the two music channels but leaves the effect source alone, so an effect
    // that has started plays to its end.
    manager.SetSoundState();
    EXPECT_FLOAT_EQ(Volume(AudioChannel::Music), 0.0f);
    EXPECT_FLOAT_EQ(Volume(AudioChannel::Music2), 0.0f);
    EXPECT_TRUE(audio.IsSounding(Effect(AudioManager::SoundGameWin)));
    Advance(1.0f);
    EXPECT_FALSE(audio.IsSounding(Effect(AudioManager::SoundGameWin)));
}

TEST(AudioManagerLaunch, EveryLaunchStartsWithSoundOn) {
    cl::RecordingAudio audio;
    {
        // The scope ends the first manager before the next is built on the same audio, as a
        // restart would. The switched-off state must go with the manager, or next would start at
        // 0.
        AudioManager first(audio);
        first.SetSoundState();
        ASSERT_EQ(first.soundState, 0);
    }
    AudioManager next(audio);
    EXPECT_EQ(next.soundState, 1);
    next.PlaySound(AudioManager::SoundTips);
    EXPECT_EQ(audio.CountOneShots(Effect(AudioManager::SoundTips)), 1);
}

} // namespace
