/*
 * Loads PNG pictures as SDL textures, decoding them at the size the window's density calls for,
 * and frees them again when they go unused. A name is first probed by its file header, then turned
 * into a job that is decoded either at once in Texture or ahead on worker threads, and Upload
 * makes the result a texture. The picture table, the byte count and the SDL renderer calls stay on
 * the caller's thread, while the mutex guards the job queue and the finished results shared with
 * the workers. EndFrame has to run once a frame: it moves the clock that ages textures and
 * collects what the workers finished. A density change drops the textures, and results still under
 * way for the old density are recognised by the density they carry and thrown away.
 */
#include "SdlResources.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PictureShrink.h"
#include "platform/PngCodec.h"
#include "platform/PngReader.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace cl {

SdlResources::SdlResources(std::string assetsDir, SDL_Renderer* renderer)
    : assetsDir_(std::move(assetsDir)), renderer_(renderer) {
    // The paths below are built by plain joining, so the folder needs its closing slash; an empty
    // folder stays empty and gives relative paths.
    if (!assetsDir_.empty() && assetsDir_.back() != '/') assetsDir_ += '/';
    // "<art file> <zoom>" a line, as the build rasterised each picture.
    if (std::FILE* f = std::fopen((assetsDir_ + "art/zoom.txt").c_str(), "r")) {
        // The width 511 in the format leaves one byte for the terminating zero.
        char file[512];
        float zoom = 0;
        // Reading ends at the first line that does not give a word and a number. A zoom outside
        // (0, 16] is passed over, which matters because sizes are later divided by the zoom.
        while (std::fscanf(f, "%511s %f", file, &zoom) == 2)
            if (zoom > 0.0f && zoom <= 16.0f) zoom_[file] = zoom;
        std::fclose(f);
    }
    // SDL's software renderer hands out a locked texture's own pixels: a decode can write there,
    // and no second copy of the picture is made to become its texture.
    SDL_RendererInfo info;
    // Direct upload needs both the software renderer and RGBA32 among its formats, since decoded
    // rows are written into the locked texture in that layout. Otherwise each picture gets a
    // surface of its own and is copied into a texture.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) directUpload_ = true;
}

// Workers may be writing into locked textures, so they are stopped and joined before anything is
// freed. Textures are destroyed here without calling the drop listeners.
SdlResources::~SdlResources() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    // A result decoded in its target shares the entry's pending view, which DiscardPending frees
    // below; freeing it here as well would free it twice.
    for (auto& [name, d] : ready_)
        if (d.surface && !d.inTarget) SDL_FreeSurface(d.surface);
    for (auto& [name, e] : textures_) {
        DiscardPending(e);
        if (e.texture) SDL_DestroyTexture(e.texture);
    }
}

std::string SdlResources::TexturePath(const std::string& name) const {
    return assetsDir_ + "art/" + Resources::ArtFileOf(name) + ".png";
}

std::string SdlResources::SoundPath(const std::string& name) const { return assetsDir_ + name + ".wav"; }

namespace {

const unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Reads a big-endian number, the byte order of PNG: the bytes 00 00 01 2C give 300.
std::uint32_t Be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// A side of a picture made smaller by `scale`, as it is decoded.
int ScaledSide(int side, float scale) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale))); }

// Width and height from a PNG's header (signature and IHDR chunk); false when it is no PNG.
bool PngSize(const std::string& path, long& width, long& height) {
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, the type at 12, the width
    // at 16 and the height at 20.
    unsigned char head[24] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < sizeof head || std::memcmp(head, PngSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    width = static_cast<long>(Be32(head + 16));
    height = static_cast<long>(Be32(head + 20));
    return true;
}

// Walks every chunk of a PNG file and checks its checksum: the header first, image data, and the
// end chunk last with nothing after it. Empty when the file is whole, else what is wrong.
std::string PngWhole(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "it cannot be read";
    std::vector<unsigned char> bytes;
    unsigned char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    if (bytes.size() < 8 || std::memcmp(bytes.data(), PngSignature, 8) != 0) return "not a PNG picture";
    std::size_t at = 8;
    bool first = true, data = false;
    // The smallest chunk takes 12 bytes: length, type and checksum of 4 each, with no data between
    // them.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = Be32(&bytes[at]);
        // Compared by subtraction, which cannot wrap because the loop has made sure of the 12
        // bytes; adding a huge length to the position could overflow where sizes are 32 bits wide.
        if (length > bytes.size() - at - 12) return "it is cut short";
        const unsigned char* type = &bytes[at + 4];
        // A PNG checksum covers the type and the data but not the length field, hence length + 4
        // bytes from the type on.
        const uLong crc = crc32(0L, type, static_cast<uInt>(length + 4));
        if (crc != Be32(type + 4 + length)) return "a chunk's checksum does not match";
        if (first && std::memcmp(type, "IHDR", 4) != 0) return "not a PNG picture";
        first = false;
        if (std::memcmp(type, "IDAT", 4) == 0) data = true;
        // A header chunk at 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) return data ? "" : "it holds no image data";
    }
    return "it is cut short";
}

// The whole picture of a PNG file as an RGB24 (no alpha) or RGBA32 surface, as libpng gives its
// rows; null, with `error` saying what is wrong, when it cannot be read.
SDL_Surface* ReadSurface(const std::string& path, std::string& error) {
    PngReader reader;
    if (!reader.Open(path)) {
        error = reader.Error();
        return nullptr;
    }
    // The surface format has to match the reader's row layout, as the rows are written straight
    // into its pixels, using the surface's own pitch because SDL may pad rows.
    const bool alpha = reader.BytesPerPixel() == 4;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, reader.Width(), reader.Height(), alpha ? 32 : 24,
                                                          alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!reader.ReadImage(static_cast<std::uint8_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch))) {
        SDL_FreeSurface(surface);
        error = reader.Error();
        return nullptr;
    }
    return surface;
}

// NotHandled is no error: it sends the caller on to reading the whole picture, while Failed ends
// the decode.
enum class Streamed { Done, Failed, NotHandled };

// Decodes a PNG row by row into `to` (RGBA32), shrinking the rows as they arrive, so only a few
// rows of the full picture are held at once; interlaced files are left to the whole-picture path.
Streamed StreamShrink(const std::string& path, int width, int height, SDL_Surface* to, std::string& error) {
    PngReader reader;
    if (!reader.Open(path)) {
        error = reader.Error();
        return Streamed::Failed;
    }
    if (reader.Interlaced()) return Streamed::NotHandled;
    // The target was sized from the header read at probing, so a file that has changed since then
    // is refused.
    if (reader.Width() != width || reader.Height() != height) {
        error = "its size differs from its header";
        return Streamed::Failed;
    }
    const std::size_t rowBytes = reader.RowBytes();
    const int held = PictureShrink::RowsHeld(height, to->h);
    // The ring keeps the last `held` rows, row k in slot k % held. With 3 rows held, row 7 goes
    // into slot 1 and overwrites row 4, so the shrink must not go back further than RowsHeld
    // allows for.
    std::vector<std::uint8_t> ring(rowBytes * static_cast<std::size_t>(held));
    int read = 0;
    bool ok = true;
    const auto rowAt = [&](int k) {
        // Rows can only be read in order, so asking for row k reads all those up to it. After a
        // failed read no more are read and the shrink runs on over old bytes; its output is then
        // reported as Failed.
        for (; ok && read <= k; ++read) ok = reader.ReadRow(ring.data() + rowBytes * static_cast<std::size_t>(read % held));
        return ring.data() + rowBytes * static_cast<std::size_t>(k % held);
    };
    PictureShrink::Shrink(rowAt, width, height, reader.BytesPerPixel(), static_cast<std::uint8_t*>(to->pixels), to->w, to->h, to->pitch);
    if (ok) return Streamed::Done;
    error = reader.Error();
    return Streamed::Failed;
}

} // namespace

// Records the failure in the entry, where later probes find it, and logs it under a key of its own
// for each texture.
SdlResources::Entry& SdlResources::Fail(Entry& e, const std::string& name, Status status, const std::string& why) {
    e.status = status;
    e.why = why;
    LogOnce("texture:" + name, why);
    return e;
}

// Looks at the file once per name and keeps the answer, good or bad, so a file that appears later
// under a failed name is not noticed. Only the header is read here; damage further in shows up in
// Check or in decoding.
SdlResources::Entry& SdlResources::Probe(const std::string& name) {
    Entry& e = textures_[name];
    if (e.probed) return e;
    e.probed = true;
    // The name becomes part of a file path, so it is checked before any path is built from it.
    if (!SafeName(name)) return Fail(e, name, Status::Missing, "missing texture '" + name + "' (not a valid name)");
    const std::string path = TexturePath(name);
    // With an error code the file test reports trouble as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Fail(e, name, Status::Missing, "missing texture '" + name + "' (" + path + ")");
    long w = 0, h = 0;
    if (!PngSize(path, w, h) || w <= 0 || h <= 0)
        return Fail(e, name, Status::Damaged, "damaged texture '" + name + "' (" + path + "): not a PNG picture");
    if (w > MaxPictureSide || h > MaxPictureSide)
        return Fail(e, name, Status::TooLarge,
                    "texture '" + name + "' (" + path + ") is " + std::to_string(w) + " x " + std::to_string(h) +
                        ", larger than " + std::to_string(MaxPictureSide) + " x " + std::to_string(MaxPictureSide) +
                        "; not loaded");
    e.width = static_cast<int>(w);
    e.height = static_cast<int>(h);
    if (const auto it = zoom_.find(Resources::ArtFileOf(name)); it != zoom_.end()) e.zoom = it->second;
    e.status = Status::Ok;
    return e;
}

// Copies all that a decode needs into the job, so that a worker does not have to read the entry.
// The name must have been probed already, as `at` throws for an unknown one. With a zoom of 2 and
// a density of 1 the scale is 0.5, provided 1 lies below 2 * ShrinkBelow; otherwise the picture
// keeps its full size.
SdlResources::Job SdlResources::JobFor(const std::string& name) {
    Entry& e = textures_.at(name);
    Job job{name, TexturePath(name), e.width, e.height, 1.0f, density_, ""};
    if (density_ > 0.0f && density_ < e.zoom * ShrinkBelow) job.scale = density_ / e.zoom;
    if (job.scale < 1.0f) {
        const int w = ScaledSide(job.width, job.scale);
        const int h = ScaledSide(job.height, job.scale);
        // The search for a ready-made copy opens a file, so its outcome, found or not, is kept
        // until the target size changes.
        if (e.sizedWidth != w || e.sizedHeight != h) {
            e.sizedWidth = w;
            e.sizedHeight = h;
            const std::string path = assetsDir_ + "art/sized/" + Resources::ArtFileOf(name) + "-" + std::to_string(w) + "x" +
                                     std::to_string(h) + ".png";
            long fw = 0, fh = 0;
            e.sizedPath = PngSize(path, fw, fh) && fw == w && fh == h ? path : "";
        }
        job.sizedPath = e.sizedPath;
    }
    return job;
}

// Runs on workers and on the caller's thread alike, so it takes its sizes and density from the job
// and not from the entries or density_, which change without the lock. It tries the ready-made
// copy first, then the row-by-row shrink, then the whole picture. A null surface in the result
// means failure, with the reason in `error`.
SdlResources::Decoded SdlResources::Decode(const Job& job) {
    Decoded d;
    d.density = job.density;
    const int w = ScaledSide(job.width, job.scale);
    const int h = ScaledSide(job.height, job.scale);
    // A surface for the target size: the job's target, or one of its own.
    const auto targetSurface = [&] { return job.target ? job.target : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32); };
    // The job's target belongs to its entry and is freed there, so only a surface made here is
    // freed.
    const auto release = [&](SDL_Surface* s) {
        if (s != job.target) SDL_FreeSurface(s);
    };
    const auto done = [&](SDL_Surface* s) {
        d.surface = s;
        d.inTarget = s == job.target;
        d.coverage = PictureCoverage(*s);
        return d;
    };
    // A picture read at the target size ends in the job's target when it has one (freed either way).
    const auto intoTarget = [&](SDL_Surface* s) {
        // SDL blends surfaces with alpha by default, which would mix the picture with what the
        // target holds; without blending, the pixels and their alpha are copied as they are.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        const bool copied = SDL_BlitSurface(s, nullptr, job.target, nullptr) == 0;
        if (!copied) d.error = SDL_GetError();
        SDL_FreeSurface(s);
        return copied;
    };
    if (!job.sizedPath.empty()) {
        // The build's copy at the target size; a copy that cannot be read leaves the full file.
        std::string why;
        if (SDL_Surface* sized = ReadSurface(job.sizedPath, why)) {
            if (sized->w != w || sized->h != h) SDL_FreeSurface(sized);
            else if (!job.target) return done(sized);
            else if (intoTarget(sized)) return done(job.target);
        }
        LogOnce("texture:" + job.sizedPath, "damaged texture copy '" + job.sizedPath + "': the full picture is used instead");
    }
    if (job.scale < 1.0f) {
        SDL_Surface* small = targetSurface();
        if (!small) {
            d.error = SDL_GetError();
            return d;
        }
        // A failed stream ends the decode, since the file itself is at fault; an interlaced one
        // gives its surface back and goes on to the whole-picture path.
        switch (StreamShrink(job.path, job.width, job.height, small, d.error)) {
        case Streamed::Done: return done(small);
        case Streamed::Failed: release(small); return d;
        case Streamed::NotHandled: release(small); break;
        }
    }
    SDL_Surface* surface = ReadSurface(job.path, d.error);
    if (!surface) return d;
    if (surface->w != job.width || surface->h != job.height) {
        SDL_FreeSurface(surface);
        d.error = "its size differs from its header";
        return d;
    }
    if (job.scale < 1.0f) {
        // An interlaced file, whole: the shrink reads its three or four bytes a pixel, alpha last.
        SDL_Surface* small = targetSurface();
        if (!small) {
            SDL_FreeSurface(surface);
            d.error = SDL_GetError();
            return d;
        }
        const int bytes = surface->format->BytesPerPixel;
        // A large picture is made smaller in bands of rows side by side (the first screen waits
        // for its full-canvas picture); every row comes out as from one pass.
        const auto band = [&](int first, int end) {
            PictureShrink::Shrink(static_cast<const std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch, bytes,
                                  static_cast<std::uint8_t*>(small->pixels), w, h, small->pitch, first, end);
        };
        // One band for each ShrinkBandPixels of the target, at least one and at most
        // MaxShrinkBands, so a small picture starts no helper threads.
        const int bands = std::clamp(static_cast<int>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) / ShrinkBandPixels), 1,
                                     static_cast<int>(MaxShrinkBands));
        std::vector<std::thread> helpers;
        // Each band ends where the next begins, whatever the rounding: 100 rows in 3 bands give 0
        // to 33, 33 to 66 and 66 to 100. This thread takes the first band itself.
        for (int b = 1; b < bands; ++b) helpers.emplace_back(band, h * b / bands, h * (b + 1) / bands);
        band(0, h / bands);
        // The helpers read `surface` and write `small`, so they must be finished before either is
        // freed or handed on.
        for (std::thread& helper : helpers) helper.join();
        SDL_FreeSurface(surface);
        return done(small);
    }
    if (!job.target) return done(surface);
    return intoTarget(surface) ? done(job.target) : d;
}

// Makes a locked texture and a surface over its pixels for the decode to write into. The texture
// stays locked, held as pending in the entry, until Upload or DiscardPending unlocks it. Null is
// no failure: the decode then makes a surface of its own.
SDL_Surface* SdlResources::Target(Entry& e, const Job& job) {
    if (!directUpload_) return nullptr;
    const int w = ScaledSide(job.width, job.scale), h = ScaledSide(job.height, job.scale);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Surface* view = nullptr;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0)
        view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (!view) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    e.pending = texture;
    e.pendingView = view;
    return view;
}

void SdlResources::DiscardPending(Entry& e) {
    if (!e.pending) return;
    // The view only borrows the locked pixels, so it goes before the lock that keeps them valid.
    SDL_FreeSurface(e.pendingView);
    SDL_UnlockTexture(e.pending);
    SDL_DestroyTexture(e.pending);
    e.pending = nullptr;
    e.pendingView = nullptr;
}

// Throws away a result and its pending texture. A surface in the target is the entry's pending
// view, so it is left to DiscardPending.
void SdlResources::Discard(Entry& e, Decoded& decoded) {
    if (decoded.surface && !decoded.inTarget) SDL_FreeSurface(decoded.surface);
    decoded.surface = nullptr;
    DiscardPending(e);
}

// Turns a finished decode into the entry's texture, or marks the entry damaged when there is no
// surface. It takes over the surface, and clears `queued` in either case.
void SdlResources::Upload(Entry& e, const std::string& name, Decoded decoded) {
    e.queued = false;
    if (!decoded.surface) {
        DiscardPending(e);
        Fail(e, name, Status::Damaged, "damaged texture '" + name + "' (" + TexturePath(name) + "): " + decoded.error);
        return;
    }
    e.coverage = decoded.coverage;
    // Counts as a use, so a picture decoded ahead is not evicted before it had a chance to be
    // drawn.
    e.lastUsed = frame_;
    if (decoded.inTarget) {
        // The pixels are in the texture already.
        e.bytes = static_cast<std::size_t>(decoded.surface->w) * static_cast<std::size_t>(decoded.surface->h) * 4u;
        textureBytes_ += e.bytes;
        SDL_FreeSurface(e.pendingView);
        SDL_UnlockTexture(e.pending);
        e.texture = e.pending;
        e.pending = nullptr;
        e.pendingView = nullptr;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        return;
    }
    DiscardPending(e);
    if (renderer_) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            e.bytes = static_cast<std::size_t>(decoded.surface->w) * static_cast<std::size_t>(decoded.surface->h) * 4u;
            textureBytes_ += e.bytes;
        } else {
            LogOnce("texture:" + name, "texture '" + name + "' could not be created: " + SDL_GetError());
        }
    }
    SDL_FreeSurface(decoded.surface);
}

// Frees the texture but keeps the entry with its size and status, so the picture can be decoded
// again.
void SdlResources::Drop(Entry& e) {
    if (!e.texture) return;
    // Listeners hear of it while the texture still exists, so they can let go of what they made
    // from it. They are called from a walk over the list and should not add or remove listeners
    // meanwhile.
    for (auto& [id, listener] : dropListeners_) listener(e.texture);
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.coverage = PictureCoverage();
    textureBytes_ -= e.bytes;
    e.bytes = 0;
    // Keeps Prefetch from bringing an evicted picture straight back; drawing it through Texture
    // allows it again, and Prepare ignores the flag.
    e.prefetchable = false;
}

// Reads the whole file once to verify its checksums, without decoding any pixels; later calls
// return the stored result.
SdlResources::Status SdlResources::Check(const std::string& name, std::string& why) {
    Entry& e = Probe(name);
    if (e.status == Status::Ok && !e.checked) {
        e.checked = true;
        const std::string path = TexturePath(name);
        if (const std::string fault = PngWhole(path); !fault.empty())
            Fail(e, name, Status::Damaged, "damaged texture '" + name + "' (" + path + "): " + fault);
    }
    why = e.why;
    return e.status;
}

bool SdlResources::HasTexture(const std::string& name) { return Probe(name).status == Status::Ok; }

// Gives the size in canvas units, whatever size is decoded: a file 400 pixels wide with a zoom of
// 2 is 200 wide. The outputs are left untouched on failure.
bool SdlResources::TextureSize(const std::string& name, float& width, float& height) {
    const Entry& e = Probe(name);
    if (e.status != Status::Ok) return false;
    width = static_cast<float>(e.width) / e.zoom;
    height = static_cast<float>(e.height) / e.zoom;
    return true;
}

// Returns the picture's texture, decoding it on the spot if needed, so a first draw can hold up
// the frame. The coverage pointer leads into the entry, whose coverage is reset when the texture
// is dropped.
SDL_Texture* SdlResources::Texture(const std::string& name, const PictureCoverage** coverage) {
    if (name.empty()) return nullptr;
    Entry& e = Probe(name);
    if (e.status == Status::Ok) {
        e.lastUsed = frame_;
        e.prefetchable = true;
        if (!e.texture) {
            Decoded decoded;
            if (e.queued) {
                decoded = Await(name);
            } else {
                MakeRoomFor(TargetBytes(e));
                Job job = JobFor(name);
                job.target = Target(e, job);
                decoded = Decode(job);
            }
            // A queued job may have been set up before the density changed. The new job has no
            // target, so its pixels come in a surface of their own.
            if (decoded.density != density_) {
                Discard(e, decoded);
                decoded = Decode(JobFor(name));
            }
            ++decodedInFrame_;
            Upload(e, name, std::move(decoded));
        }
    }
    if (coverage) *coverage = &e.coverage;
    return e.texture;
}

void SdlResources::Prefetch(const std::string& name) { Queue(name, false); }

std::size_t SdlResources::TargetBytes(const Entry& e) const {
    // Must follow the same rule as JobFor, or the memory estimate no longer fits what is decoded.
    // A 1000 x 500 file at scale 0.5 takes 4 * 500 * 250 = 500000 bytes.
    const float scale = density_ > 0.0f && density_ < e.zoom * ShrinkBelow ? density_ / e.zoom : 1.0f;
    return 4u * static_cast<std::size_t>(ScaledSide(e.width, scale)) * static_cast<std::size_t>(ScaledSide(e.height, scale));
}

// Leaves out pictures of LargeBytes or more, which Prefetch would queue.
void SdlResources::PrefetchHidden(const std::string& name) {
    if (name.empty()) return;
    const Entry& e = Probe(name);
    if (e.status == Status::Ok && TargetBytes(e) < LargeBytes) Queue(name, false);
}

void SdlResources::Listed(const std::string& name) {
    if (name.empty()) return;
    if (const auto it = textures_.find(name); it != textures_.end()) it->second.listed = frame_;
}

// Before a large picture is allocated, drops the large ones neither listed nor used in the current
// frame, so that old and new need not be in memory together. Small requests drop nothing.
void SdlResources::MakeRoomFor(std::size_t bytes) {
    if (bytes < LargeBytes) return;
    for (auto& [name, e] : textures_)
        if (e.texture && e.bytes >= LargeBytes && e.listed < frame_ && e.lastUsed < frame_) Drop(e);
}

void SdlResources::Prepare(const std::string& name) { Queue(name, true); }

void SdlResources::Queue(const std::string& name, bool evenIfLetGo) {
    if (name.empty()) return;
    Entry& e = Probe(name);
    // A picture already loaded or on its way is not queued twice; Await and the entry's single
    // pending texture rely on that.
    if (e.status != Status::Ok || e.texture || e.queued || (!e.prefetchable && !evenIfLetGo)) return;
    e.queued = true;
    MakeRoomFor(TargetBytes(e));
    Job job = JobFor(name);
    // The texture is made and locked here because SDL's renderer is not to be called from the
    // workers, which only write pixels.
    job.target = Target(e, job);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (workers_.empty()) {
            // One core is left for the calling thread: 4 cores give 3 workers, if MaxWorkers
            // allows. An unknown core count is reported as 0 and gives one.
            const unsigned cores = std::thread::hardware_concurrency();
            const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, MaxWorkers);
            for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
        }
    }
    wake_.notify_one();
}

// Gets the result of a queued picture. It must have been queued and not yet collected, or the wait
// would never end.
SdlResources::Decoded SdlResources::Await(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
        if (it->name != name) continue;
        // Not started yet: decoded here rather than waited for behind the others.
        const Job job = std::move(*it);
        jobs_.erase(it);
        // Decoding can take long, so the lock is released for workers to go on with other jobs.
        lock.unlock();
        return Decode(job);
    }
    done_.wait(lock, [&] { return ready_.count(name) > 0; });
    Decoded d = std::move(ready_[name]);
    ready_.erase(name);
    return d;
}

void SdlResources::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Decoded pixels are held at the file's size until they are made smaller: the workers take
    // the next job only while what they hold stays under MaxDecodingPixels (one job always runs).
    const auto fits = [&] {
        const Job& next = jobs_.front();
        // Counts the file's full size, not the target's. Only the front job is considered, so a
        // large one that does not fit yet holds back those behind it and the order is kept.
        return decoding_ == 0 || decoding_ + static_cast<std::size_t>(next.width) * static_cast<std::size_t>(next.height) <= MaxDecodingPixels;
    };
    while (true) {
        wake_.wait(lock, [&] { return stop_ || (!jobs_.empty() && fits()); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        const std::size_t pixels = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
        decoding_ += pixels;
        lock.unlock();
        Decoded d = Decode(job);
        lock.lock();
        decoding_ -= pixels;
        ready_[job.name] = std::move(d);
        done_.notify_all();
        // Finishing lowers decoding_, so a job that did not fit before may fit now, and the
        // waiting workers have to look again.
        wake_.notify_all();
    }
}

void SdlResources::EndFrame() {
    ++frame_;
    std::vector<std::pair<std::string, Decoded>> arrived;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t pixels = 0;
        // The limit is tested before a picture is added, so one larger than the whole allowance
        // still gets through. Failed decodes cost nothing.
        for (auto it = ready_.begin(); it != ready_.end() && pixels < UploadPixelsPerFrame;) {
            if (it->second.surface) pixels += static_cast<std::size_t>(it->second.surface->w) * static_cast<std::size_t>(it->second.surface->h);
            arrived.emplace_back(it->first, std::move(it->second));
            it = ready_.erase(it);
        }
    }
    // The uploads run after the lock is released, so workers can hand in results meanwhile.
    for (auto& [name, decoded] : arrived) {
        Entry& e = textures_[name];
        if (decoded.density != density_) {
            // Decoded for a window density that has since changed: decoded again when drawn.
            Discard(e, decoded);
            e.queued = false;
            continue;
        }
        ++decodedAhead_;
        Upload(e, name, std::move(decoded));
    }
    // The search for unused textures runs on every fifth frame, so one can outlive its limit by a
    // few frames.
    if (frame_ % 5 != 0) return;
    for (auto& [name, e] : textures_)
        if (e.texture && e.lastUsed + (e.bytes >= LargeBytes ? LargeEvictFrames : EvictFrames) < frame_) Drop(e);
}

// Sets how many pixels a canvas unit takes and drops textures made for the old value. Jobs under
// way are not called back; their results fail the density test in Texture or EndFrame.
void SdlResources::SetPixelsPerUnit(float density) {
    if (density == density_) return;
    const bool first = density_ == 0.0f;
    density_ = density;
    if (first) return;   // nothing was decoded for a window yet
    for (auto& [name, e] : textures_) {
        // Drop clears the flag as for an eviction, but these pictures are still in use, so it is
        // put back to let Prefetch load them at the new size.
        const bool wanted = e.prefetchable;
        Drop(e);
        e.prefetchable = wanted;
    }
}

int SdlResources::AddDropListener(std::function<void(SDL_Texture*)> listener) {
    dropListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SdlResources::RemoveDropListener(int id) {
    std::erase_if(dropListeners_, [id](const auto& l) { return l.first == id; });
}

std::size_t SdlResources::TextureCount() const {
    std::size_t n = 0;
    for (const auto& [name, e] : textures_) n += e.texture ? 1 : 0;
    return n;
}

// Gives the file's full pixels, with no scaling to the window, and leaves the texture and its
// status alone.
bool SdlResources::ReadPicture(const std::string& name, Image& out) {
    if (Probe(name).status != Status::Ok) return false;
    if (PngCodec::DecodeFile(TexturePath(name), out)) return true;
    LogOnce("picture:" + name, "damaged picture '" + name + "' (" + TexturePath(name) + "): its pixels cannot be read");
    return false;
}

// Reads the drawn frame back from the renderer. It belongs after drawing and before presenting,
// since SDL does not keep the contents defined after that.
void SdlResources::ReadScreenIfAsked() {
    if (!screenAsked_ || !renderer_) return;
    // Cleared before the attempt, so a failed read is not repeated every frame.
    screenAsked_ = false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        LogOnce("screen-read", std::string("the screen cannot be read: ") + SDL_GetError());
        return;
    }
    auto image = std::make_unique<Image>();
    image->width = w;
    image->height = h;
    image->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), w * 4) != 0) {
        LogOnce("screen-read", std::string("the screen cannot be read: ") + SDL_GetError());
        return;
    }
    // The screen is opaque, whatever the drawing left in the alpha channel.
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    screen_ = std::move(image);
    screenReady_ = true;
}

// Hands the picture over by moving it, so a second call returns false until another screen has
// been read.
bool SdlResources::TakeScreen(Image& out) {
    if (!screenReady_ || !screen_) return false;
    out = std::move(*screen_);
    screen_.reset();
    screenReady_ = false;
    return true;
}

bool SdlResources::HasSound(const std::string& name) { return SoundFileExists(name, SoundPath(name)); }

} // namespace cl
