#pragma once
#include "platform/Resources.h"
#include "PictureCoverage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cl {

struct Image;

// Textures, sounds and fonts by name from the build's (or the install's) asset folder.
// Art is stored as PNG at twice the canvas size: "units/kind01" is <assets>/art/units/kind01.png.
// The logo pictures "MaterialTexture/N" are the files art/logo/N.png. A missing, damaged or
// oversized picture logs one line (each says which) and stays an empty placeholder (nothing is
// drawn for it). A picture's size is read from its header, so one larger than MaxPictureSide on
// either side is refused before it is decoded.
//
// Pictures are decoded when they are first drawn, or ahead of that on worker threads when they
// are asked for with Prefetch; a decoded picture becomes a texture and its decoded pixels are
// freed. A picture whose file holds more pixels per canvas unit than the window shows is made
// smaller to the window's density as it is decoded (the build's art/zoom.txt says at what zoom
// each file was rasterised; 2 where it does not); where the build wrote a copy of the picture
// already averaged down to that size (art/sized/<picture>-<w>x<h>.png), that copy is loaded as it
// is, and the full file only when the copy cannot be read. A texture not drawn for EvictFrames frames is
// let go (it is decoded again if it is drawn again); a screen-sized one already after
// LargeEvictFrames, so the pictures of a screen left behind do not stay beside the next one's. Sizes, Check and HasTexture read only the
// file, never decode it.
class SdlResources final : public Resources {
public:
    static constexpr float ArtScale = 2.0f;  // texture pixels per canvas unit
    static constexpr int MaxPictureSide = 8192;
    static constexpr std::uint64_t EvictFrames = 300;
    // A texture of LargeBytes or more (a picture about a screen's size) goes after LargeEvictFrames.
    static constexpr std::size_t LargeBytes = 1u << 20;
    static constexpr std::uint64_t LargeEvictFrames = 10;
    // Pixels of pictures decoded ahead that become textures in one frame (at least one picture).
    static constexpr std::size_t UploadPixelsPerFrame = 1u << 20;
    // A picture is made smaller only when that saves at least this share of its side.
    static constexpr float ShrinkBelow = 0.9f;
    static constexpr unsigned MaxWorkers = 4;
    // File pixels the workers decode at once (about two full-canvas pictures).
    static constexpr std::size_t MaxDecodingPixels = 2u * 720u * 1280u;
    // A picture made smaller is made in bands of about this many target pixels on up to
    // MaxShrinkBands threads.
    static constexpr std::size_t ShrinkBandPixels = 128u * 1024u;
    static constexpr unsigned MaxShrinkBands = 4;

    enum class Status { Ok, Missing, Damaged, TooLarge };

    explicit SdlResources(std::string assetsDir, SDL_Renderer* renderer = nullptr);
    ~SdlResources() override;
    SdlResources(const SdlResources&) = delete;
    SdlResources& operator=(const SdlResources&) = delete;

    bool HasTexture(const std::string& name) override;
    bool HasSound(const std::string& name) override;
    bool TextureSize(const std::string& name, float& width, float& height) override;
    bool ReadPicture(const std::string& name, Image& out) override;
    // Decoded ahead on the workers; a picture let go for lack of use is not asked for again
    // until it is drawn.
    void Prefetch(const std::string& name) override;
    // As Prefetch for a picture that may not show soon (under a cover, or not on screen yet): a
    // screen-sized one is left until it is drawn.
    void PrefetchHidden(const std::string& name);
    // A picture this frame is about to draw: its decode starts on a worker now, so the frame's
    // pictures decode side by side.
    void Prepare(const std::string& name);
    // A picture in this frame's draw list, shown or under a cover. A frame that decodes a
    // screen-sized picture first lets go of the screen-sized textures its list no longer holds,
    // so the screen left behind and the one arriving are not held at once.
    void Listed(const std::string& name);
    void RequestScreen() override { screenAsked_ = true; }
    bool TakeScreen(Image& out) override;
    // After a frame is drawn and before it is shown: reads the drawn pixels when they were asked for.
    void ReadScreenIfAsked();

    // The texture of a name, decoded on first use (or taken from the worker); null for a missing
    // or damaged one (logged once). `coverage`, when given, points at what its pixels let the
    // renderer leave out.
    SDL_Texture* Texture(const std::string& name, const PictureCoverage** coverage = nullptr);
    // Reads the whole file of a picture without decoding it (its header, and every chunk and its
    // checksum) and says how that went; `why` names the picture and the fault.
    Status Check(const std::string& name, std::string& why);

    // Once a frame, after drawing: pictures decoded ahead become textures, unused ones are let go.
    void EndFrame();
    // Output pixels per canvas unit: pictures are decoded to this density (0: as their files
    // hold them). A change lets every texture go, to be decoded again at the new density.
    void SetPixelsPerUnit(float density);
    // Called with every texture let go, before it is destroyed (for copies made from it).
    int AddDropListener(std::function<void(SDL_Texture*)> listener);
    void RemoveDropListener(int id);
    // Pixel bytes held by textures, and how many textures are held.
    std::size_t TextureBytes() const { return textureBytes_; }
    std::size_t TextureCount() const;
    // How many pictures were decoded, on the worker and on the frame's own thread.
    int DecodedAhead() const { return decodedAhead_; }
    int DecodedInFrame() const { return decodedInFrame_; }

    const std::string& AssetsDir() const { return assetsDir_; }
    std::string TexturePath(const std::string& name) const;
    std::string SoundPath(const std::string& name) const;
    std::string FontPath(const std::string& file) const { return assetsDir_ + "fonts/" + file; }

private:
    struct Entry {
        bool probed = false;
        bool checked = false;        // the whole file was read
        Status status = Status::Missing;
        std::string why;
        int width = 0, height = 0;   // from the header
        float zoom = ArtScale;       // the file's pixels per canvas unit
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;       // the texture's pixels
        PictureCoverage coverage;
        std::uint64_t lastUsed = 0;
        std::uint64_t listed = 0;    // the last frame whose draw list held it
        bool queued = false;         // handed to the worker, not yet a texture
        bool prefetchable = true;    // false once let go, until it is drawn again
        // A build-time copy averaged down to sizedWidth × sizedHeight (art/sized), probed once for
        // the size the window asks for: empty when there is none.
        std::string sizedPath;
        int sizedWidth = 0, sizedHeight = 0;
        // While queued on the software renderer: the locked texture its decode writes into, and a
        // surface over that texture's pixels.
        SDL_Texture* pending = nullptr;
        SDL_Surface* pendingView = nullptr;
    };
    struct Decoded {
        SDL_Surface* surface = nullptr;
        PictureCoverage coverage;
        std::string error;
        float density = 0.0f;
        bool inTarget = false;   // `surface` is the job's target
    };
    struct Job {
        std::string name, path;
        int width = 0, height = 0;   // from the header
        float scale = 1.0f;   // target size over file size
        float density = 0.0f;
        std::string sizedPath;   // a build-time copy at the target size, tried first
        SDL_Surface* target = nullptr;   // where the pixels go (RGBA32 at the target size), or null
    };

    Entry& Probe(const std::string& name);
    Entry& Fail(Entry& e, const std::string& name, Status status, const std::string& why);
    // Bytes of the texture of a probed picture at the window's density.
    std::size_t TargetBytes(const Entry& e) const;
    // Before a picture of `bytes` is decoded: the screen-sized textures neither drawn nor listed in
    // this frame go.
    void MakeRoomFor(std::size_t bytes);
    void Queue(const std::string& name, bool evenIfLetGo);
    Job JobFor(const std::string& name);
    static Decoded Decode(const Job& job);
    // The decode of a queued picture: taken from the queue and decoded here, or waited for.
    Decoded Await(const std::string& name);
    void Upload(Entry& e, const std::string& name, Decoded decoded);
    // The texture a decode writes straight into (software renderer): created and locked here, on
    // the renderer's thread; null where the decode makes a surface of its own.
    SDL_Surface* Target(Entry& e, const Job& job);
    void DiscardPending(Entry& e);
    // A decode that did not end as a texture: its surface freed, its target's texture destroyed.
    void Discard(Entry& e, Decoded& decoded);
    void Drop(Entry& e);
    void Work();

    std::string assetsDir_;
    SDL_Renderer* renderer_;
    bool directUpload_ = false;   // decodes write into locked textures (SDL's software renderer)
    std::unordered_map<std::string, Entry> textures_;
    std::uint64_t frame_ = 1;
    std::size_t textureBytes_ = 0;
    int decodedAhead_ = 0, decodedInFrame_ = 0;
    std::vector<std::pair<int, std::function<void(SDL_Texture*)>>> dropListeners_;
    int nextListener_ = 1;

    // The worker: jobs in order, results by name.
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;
    std::unordered_map<std::string, Decoded> ready_;
    bool stop_ = false;
    std::size_t decoding_ = 0;   // file pixels the workers are decoding
    std::vector<std::thread> workers_;
    std::unordered_map<std::string, float> zoom_;   // art file → pixels per canvas unit
    float density_ = 0.0f;

    bool screenAsked_ = false;
    bool screenReady_ = false;
    std::unique_ptr<Image> screen_;
};

} // namespace cl
