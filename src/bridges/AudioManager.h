#pragma once
#include <string>
#include <vector>

namespace cl {
class AudioOut;
class AudioSource;
} // namespace cl

// Plays all music and effects. Other code names an effect by its id and a track by its number;
// this class owns the three sources, the id tables and the one on/off switch. It registers
// itself as the class-wide instance while it lives.
class AudioManager {
public:
    // Main music tracks (PlayMusic).
    static constexpr int MusicUI = 0;
    static constexpr int MusicGame0 = 1;
    static constexpr int MusicGame1 = 2;
    static constexpr int MusicGameWM = 3;

    // Second-layer tracks (PlayMusic2).
    static constexpr int Music2GameRain = 0;

    // Effects (PlaySound).
    static constexpr int SoundButtonClick = 0;
    static constexpr int SoundYF1 = 1;
    static constexpr int SoundYF2 = 2;
    static constexpr int SoundYF3 = 3;
    static constexpr int SoundYF4 = 4;
    static constexpr int SoundYF5 = 5;
    static constexpr int SoundYF6 = 6;
    static constexpr int SoundYF7 = 7;
    static constexpr int SoundYF8 = 8;
    static constexpr int SoundYF9 = 9;
    static constexpr int SoundYF10 = 10;
    // 11 has no name and is never played.
    static constexpr int SoundGameWinBest = 12;
    static constexpr int SoundGameWin = 13;
    static constexpr int SoundGameLose = 14;
    static constexpr int SoundShoot = 15;
    static constexpr int SoundClickBall = 16;
    static constexpr int SoundLogo = 17;
    static constexpr int SoundChuanBoom = 18;
    static constexpr int SoundEnd2Boom = 19;
    static constexpr int SoundStoneClickHit = 20;
    static constexpr int SoundStoneBoom = 21;
    static constexpr int SoundEndXian = 22;
    static constexpr int SoundGetSound = 23;
    static constexpr int SoundGetSoundMost = 24;
    static constexpr int SoundLockBoom = 25;
    static constexpr int SoundLockClick = 26;
    static constexpr int SoundBigo = 27;
    static constexpr int SoundWin150 = 28;
    static constexpr int SoundButtonStartHandler = 29;
    static constexpr int SoundButtonStartDowning = 30;
    static constexpr int SoundRight = 31;
    static constexpr int SoundRightEnd = 32;
    static constexpr int SoundRightScendEnd = 33;
    static constexpr int SoundBigLevel = 34;
    static constexpr int SoundSmallLevel = 35;
    static constexpr int SoundBtnStart = 36;
    static constexpr int SoundTips = 37;
    static constexpr int SoundStep = 38;
    static constexpr int SoundUIShow = 39;
    static constexpr int SoundStarUI = 40;
    static constexpr int SoundClear = 41; // requested but never heard
    static constexpr int HomeKingEat = 42;
    static constexpr int HomeItemDown = 43;
    static constexpr int BuffWu = 44;
    static constexpr int BuffFeng = 45;
    static constexpr int BuffLeiji = 46;
    static constexpr int BuffBileizhen = 47;
    static constexpr int BuffMofabang = 48;
    static constexpr int BuffSnake = 49;
    static constexpr int BuffBushu = 50;
    static constexpr int BuffChuizi = 51;
    static constexpr int SoundLuoDi = 52;
    static constexpr int BuffSnakeEnd = 53;
    static constexpr int BuffSnakeHart = 54;
    static constexpr int SoundItemTu = 55;
    static constexpr int SoundNumAdd = 56;

    static constexpr int EffectCount = 57;
    static constexpr int MusicCount = 4;
    static constexpr int Music2Count = 1;

    // Resource names of the clips, indexed by id ("sfx/SoundClickBall").
    static const std::vector<std::string>& EffectResources();
    static const std::vector<std::string>& MusicResources();
    static const std::vector<std::string>& Music2Resources();

    explicit AudioManager(cl::AudioOut& audio);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // The living instance, or null before the scene creates one.
    static AudioManager* GetInstance() { return instance; }
    // An effect on the living instance's player; nothing without one (the level tool, bare tests).
    static void PlayEffect(int id)
    {
        if (instance) instance->PlaySound(id);
    }

    void PlaySound(int id);
    void PlayMusic(int id);
    void PlayMusic2(int id);
    void StopMusic();
    void StopMusic2();
    void RePlayMusic();
    void StopSound();
    void StopSound(int id);
    void SetSoundState();

    static AudioManager* instance;

    // 1 on, 0 off; not stored, so every launch starts with sound on, unless the output was
    // started muted (--mute): then with sound off until the player switches it on.
    int soundState = 1;

    cl::AudioSource* audioSourceMusic = nullptr;
    cl::AudioSource* audioSourceMusic2 = nullptr;
    cl::AudioSource* audioSourceSound = nullptr;

    std::vector<std::string> audioClipsMusic;
    std::vector<std::string> audioClipsMusic2;
    std::vector<std::string> audioClipsOne;

private:
    static const std::string* ClipAt(const std::vector<std::string>& clips, int id);

    cl::AudioOut* out_;
    // The tracks last asked for, also while switched off (-1: none): switched on, a source that
    // never had a track starts the one the game is at.
    int wantedMusic_ = -1;
    int wantedMusic2_ = -1;
};
