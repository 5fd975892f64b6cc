/*
 * Looks up clips by id and plays them on three sources: two looping music layers and one for
 * effects. One on/off switch gates the playing and stopping calls, but music requests are
 * remembered even while it is off, so that switching on can start a track that never began. Music
 * is silenced by volume rather than stopped, which keeps its clip in place for a later return.
 */
#include "bridges/AudioManager.h"

#include "platform/AudioOut.h"

AudioManager* AudioManager::instance = nullptr;

// The position in this list is the effect id, so the order must match the constants in the header.
// An entry added in the middle would shift every later id; a new one belongs at the end, together
// with a higher EffectCount.
const std::vector<std::string>& AudioManager::EffectResources() {
    static const std::vector<std::string> names = {
        "sfx/SoundButtonClick",                                           // 0
        "sfx/SoundYF1", "sfx/SoundYF2", "sfx/SoundYF3", "sfx/SoundYF4",   // 1-4
        "sfx/SoundYF5", "sfx/SoundYF6", "sfx/SoundYF7", "sfx/SoundYF8",   // 5-8
        "sfx/SoundYF9", "sfx/SoundYF10",                                  // 9-10
        "sfx/Sound11",                                                    // 11
        "sfx/SoundGameWinBest", "sfx/SoundGameWin", "sfx/SoundGameLose",  // 12-14
        "sfx/SoundShoot", "sfx/SoundClickBall", "sfx/SoundLogo",          // 15-17
        "sfx/SoundChuanBoom", "sfx/SoundEnd2Boom",                        // 18-19
        "sfx/SoundStoneClickHit", "sfx/SoundStoneBoom", "sfx/SoundEndXian", // 20-22
        "sfx/SoundGetSound", "sfx/SoundGetSoundMost",                     // 23-24
        "sfx/SoundLockBoom", "sfx/SoundLockClick", "sfx/SoundBigo",       // 25-27
        "sfx/SoundWin150", "sfx/SoundButtonStartHandler",                 // 28-29
        "sfx/SoundButtonStartDowning", "sfx/SoundRight",                  // 30-31
        "sfx/SoundRightEnd", "sfx/SoundRightScendEnd",                    // 32-33
        "sfx/SoundBigLevel", "sfx/SoundSmallLevel", "sfx/SoundBtnStart",  // 34-36
        "sfx/SoundTips", "sfx/SoundStep", "sfx/SoundUIShow",              // 37-39
        "sfx/SoundStarUI", "sfx/SoundClear",                              // 40-41
        "sfx/HomeKingEat", "sfx/HomeItemDown",                            // 42-43
        "sfx/BuffWu", "sfx/BuffFeng", "sfx/BuffLeiji", "sfx/BuffBileizhen", // 44-47
        "sfx/BuffMofabang", "sfx/BuffSnake", "sfx/BuffBushu",             // 48-50
        "sfx/BuffChuizi", "sfx/SoundLuoDi", "sfx/BuffSnakeEnd",           // 51-53
        "sfx/BuffSnakeHart", "sfx/SoundItemTu", "sfx/SoundNumAdd",        // 54-56
    };
    return names;
}

// Indexed by the main track constants: 0 is the UI track and 3 is MusicGameWM.
const std::vector<std::string>& AudioManager::MusicResources() {
    static const std::vector<std::string> names = {
        "sfx/MusicUI", "sfx/MusicGame0", "sfx/MusicGame1", "sfx/MusicGameWM"};
    return names;
}

const std::vector<std::string>& AudioManager::Music2Resources() {
    static const std::vector<std::string> names = {"sfx/Music2GameRain"};
    return names;
}

// Keeps pointers to the output and its sources, so the output must outlive this object. The clip
// lists are copied from the static tables.
AudioManager::AudioManager(cl::AudioOut& audio)
    : soundState(audio.Muted() ? 0 : 1),
      audioSourceMusic(&audio.Source(cl::AudioChannel::Music)),
      audioSourceMusic2(&audio.Source(cl::AudioChannel::Music2)),
      audioSourceSound(&audio.Source(cl::AudioChannel::Sound)),
      audioClipsMusic(MusicResources()),
      audioClipsMusic2(Music2Resources()),
      audioClipsOne(EffectResources()),
      out_(&audio) {
    // Base settings of the sources: both music layers loop, effects do not.
    audioSourceMusic->SetLoop(true);
    audioSourceMusic2->SetLoop(true);
    audioSourceSound->SetLoop(false);
    instance = this;
}

AudioManager::~AudioManager() {
    if (instance == this) instance = nullptr;
}

// Clip of an id, or null for an id outside the list (ignored like any other bad request).
const std::string* AudioManager::ClipAt(const std::vector<std::string>& clips, int id) {
    // Negative ids are refused before the cast to an unsigned type. With 57 effects, 56 is the
    // last id that gives a clip.
    if (id < 0 || static_cast<size_t>(id) >= clips.size()) return nullptr;
    return &clips[static_cast<size_t>(id)];
}

void AudioManager::PlaySound(int id) {
    // SoundClear has a valid entry in the table, so the range check alone would let it play.
    if (soundState != 1 || id == SoundClear) return;
    if (const std::string* clip = ClipAt(audioClipsOne, id)) audioSourceSound->PlayOneShot(*clip);
}

void AudioManager::PlayMusic(int id) {
    const std::string* clip = ClipAt(audioClipsMusic, id);
    // Stored before the switch is tested, so a request made while sound is off is not lost. A bad
    // id leaves the earlier wish as it was.
    if (clip) wantedMusic_ = id;
    if (soundState != 1 || !clip) return;
    // StopMusic leaves the volume at 0, so a new track has to raise it again to be heard.
    audioSourceMusic->SetVolume(1.0f);
    audioSourceMusic->SetClip(*clip);
    audioSourceMusic->Play();
}

void AudioManager::PlayMusic2(int id) {
    const std::string* clip = ClipAt(audioClipsMusic2, id);
    if (clip) wantedMusic2_ = id;
    if (soundState != 1 || !clip) return;
    // The second layer follows the main one: started while StopMusic holds the main volume at 0,
    // it starts silent too, and RePlayMusic raises both.
    audioSourceMusic2->SetVolume(audioSourceMusic->Volume());
    audioSourceMusic2->SetClip(*clip);
    audioSourceMusic2->Play();
}

// Clips and remembered tracks stay, so RePlayMusic can bring the music back without choosing a
// track.
void AudioManager::StopMusic() {
    if (soundState != 1) return;
    audioSourceMusic->SetVolume(0.0f);
    audioSourceMusic2->SetVolume(0.0f);
}

void AudioManager::StopMusic2() {
    // Forgotten even while sound is off; otherwise a layer that was stopped in that time would
    // start when the player switches sound on.
    wantedMusic2_ = -1;
    if (soundState != 1) return;
    audioSourceMusic2->SetVolume(0.0f);
}

void AudioManager::RePlayMusic() {
    if (soundState != 1) return;
    audioSourceMusic->SetVolume(1.0f);
    audioSourceMusic2->SetVolume(1.0f);
}

void AudioManager::StopSound() {
    if (soundState != 1) return;
    audioSourceSound->Stop();
}

// The id only chooses the clip set on the shared effect source. The stop follows in either case,
// also for an id outside the list.
void AudioManager::StopSound(int id) {
    if (soundState != 1) return;
    if (const std::string* clip = ClipAt(audioClipsOne, id)) audioSourceSound->SetClip(*clip);
    audioSourceSound->Stop();
}

void AudioManager::SetSoundState() {
    // Flipped first, because PlayMusic and PlayMusic2 below return early unless the state is
    // already 1.
    soundState = soundState == 1 ? 0 : 1;
    if (soundState == 1) out_->Unmute();
    float volume = soundState == 1 ? 1.0f : 0.0f;
    audioSourceMusic->SetVolume(volume);
    audioSourceMusic2->SetVolume(volume);
    if (soundState != 1) return;
    // Off since the start (--mute): the music the game is at begins now.
    if (audioSourceMusic->Clip().empty() && wantedMusic_ >= 0) PlayMusic(wantedMusic_);
    // Example: started muted, PlayMusic2(0) only stores 0 and the clip stays empty; switching on
    // then plays track 0. The main volume is already 1 here, and PlayMusic2 copies it.
    if (audioSourceMusic2->Clip().empty() && wantedMusic2_ >= 0) PlayMusic2(wantedMusic2_);
}
