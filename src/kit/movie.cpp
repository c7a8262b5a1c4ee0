#include "kit/movie.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/drawable.h"
#include "kit/ffmpeg_calls.h"
#include "kit/kit.h"
#include "kit/render.h"
#include "kit/sound.h"
#include "kit/sound_mixer.h"

namespace kit {

namespace {

// Only reached once kitOpenMovie has found the libraries: every other call
// needs a movie, and a movie needs them.
const FfmpegCalls& ff() { return *ffmpegCalls(); }

constexpr int32_t kHandleSlotBits = 8;                 // handle = generation << 8 | slot
constexpr int32_t kAudioRingFrames = 2 * kMixRate;     // two seconds of sound decoded ahead
// Frames left unwritten ahead of where the clock says the mixer is: a device
// may play a little behind the clock, and must not hear a refill.
constexpr uint64_t kAudioGuardFrames = kAudioRingFrames / 4;
constexpr int64_t kMaxFrameGapMs = 10000;              // a picture timestamp further ahead is taken as damaged
constexpr int64_t kDefaultFrameMs = 40;                // 25 frames a second when the movie does not say
constexpr int64_t kSoundWaitMs = 250;                  // a sound unheard this long after it started: the kit's clock leads
constexpr int32_t kMinAudioRate = 1000, kMaxAudioRate = 384000;
constexpr int32_t kMaxAudioChannels = 16;
constexpr int64_t kMaxAudioFramesPerPacket = 1 << 20;  // a damaged header may promise any count

// One stream of a movie file with its own demuxer: picture and sound are read
// independently, so neither has to queue the other's packets.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    bool inputDone = false;   // the demuxer reached the end; the decoder is being drained
    bool ended = false;
};

void closeDecoder(Decoder& d) {
    if (d.codec) ff().avcodec_free_context(&d.codec);
    if (d.format) ff().avformat_close_input(&d.format);
    if (d.packet) ff().av_packet_free(&d.packet);
    d = Decoder{};
}

bool openDecoder(const std::string& path, AVMediaType type, Decoder& d) {
    if (ff().avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) < 0) return false;
    if (ff().avformat_find_stream_info(d.format, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    d.stream = ff().av_find_best_stream(d.format, type, -1, -1, &codec, 0);
    if (d.stream < 0 || !codec) return false;
    for (unsigned i = 0; i < d.format->nb_streams; ++i)
        if (int(i) != d.stream) d.format->streams[i]->discard = AVDISCARD_ALL;
    d.codec = ff().avcodec_alloc_context3(codec);
    d.packet = ff().av_packet_alloc();
    if (!d.codec || !d.packet) return false;
    if (ff().avcodec_parameters_to_context(d.codec, d.format->streams[d.stream]->codecpar) < 0) return false;
    // One thread: the engine decodes on its own thread, and the result never depends on timing.
    d.codec->thread_count = 1;
    return ff().avcodec_open2(d.codec, codec, nullptr) >= 0;
}

// The next decoded frame of the stream; false at its end. A damaged packet is skipped.
bool nextFrame(Decoder& d, AVFrame* frame) {
    while (!d.ended) {
        int r = ff().avcodec_receive_frame(d.codec, frame);
        if (r == 0) return true;
        if (r != AVERROR(EAGAIN) || d.inputDone) {
            d.ended = true;
            break;
        }
        if (ff().av_read_frame(d.format, d.packet) < 0) {
            ff().avcodec_send_packet(d.codec, nullptr);   // drain what the decoder still holds
            d.inputDone = true;
            continue;
        }
        if (d.packet->stream_index == d.stream) ff().avcodec_send_packet(d.codec, d.packet);
        ff().av_packet_unref(d.packet);
    }
    return false;
}

bool rewindDecoder(Decoder& d) {
    if (!d.format || !d.codec) return false;
    int64_t start = d.format->start_time != AV_NOPTS_VALUE ? d.format->start_time : 0;
    bool ok = ff().avformat_seek_file(d.format, -1, INT64_MIN, start, start, 0) >= 0 ||
              ff().av_seek_frame(d.format, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
    ff().avcodec_flush_buffers(d.codec);
    d.inputDone = d.ended = false;
    return ok;
}

struct MovieEntry {
    bool used = false;
    uint32_t generation = 0;
    Decoder video, audio;
    bool hasAudio = false;
    int32_t width = 0, height = 0;
    // Pictures.
    AVFrame* current = nullptr;     // the picture shown
    AVFrame* ahead = nullptr;       // the next picture, decoded but not due yet
    bool haveAhead = false;
    bool currentConverted = false;  // current is in the drawable
    int64_t currentMs = -1, aheadMs = 0, lastMs = -1;
    int64_t frameMs = kDefaultFrameMs;
    int64_t originPts = AV_NOPTS_VALUE;
    int64_t framesDecoded = 0;
    bool videoEnded = false;
    int64_t videoEndMs = 0;
    SwsContext* scaler = nullptr;
    int32_t drawable = -1;
    // Time.
    bool playing = false;
    int64_t baseMs = 0;             // position when playing last began or paused
    int64_t startedAt = 0;          // the kit's clock when playing last began
    int64_t clockMs = 0;            // the position last given out
    // Sound: resampled to the mix rate, stereo, written into a mixer stream.
    AVFrame* audioFrame = nullptr;
    SwrContext* resampler = nullptr;
    // What the resampler was opened for: it reads every later frame as that.
    int resampledFormat = -1, resampledRate = 0, resampledChannels = 0;
    int32_t stream = -1;
    bool streamStarted = false;
    uint64_t audioWritten = 0;
    bool audioEnded = false;
    uint64_t audioEndFrame = 0;
    std::vector<int16_t> pending;   // resampled frames not yet in the ring
    size_t pendingAt = 0;           // frames of pending already written
    // The sound stream may begin before or after the first picture: its first
    // timestamp places it on the picture's time line once it is decoded.
    bool soundPlaced = false;
    uint64_t leadSilence = 0;       // frames of silence before the sound's first sample
    uint64_t skipSound = 0;         // frames of sound from before the first picture, not played
    int32_t volume = 255;
};

void freeMedia(MovieEntry& m) {
    closeDecoder(m.video);
    closeDecoder(m.audio);
    if (m.current) ff().av_frame_free(&m.current);
    if (m.ahead) ff().av_frame_free(&m.ahead);
    if (m.audioFrame) ff().av_frame_free(&m.audioFrame);
    if (m.scaler) ff().sws_freeContext(m.scaler);
    m.scaler = nullptr;
    if (m.resampler) ff().swr_free(&m.resampler);
}

}  // namespace

struct MovieSystem {
    std::array<MovieEntry, kMaxMovies> movies;
    ~MovieSystem() {
        for (MovieEntry& m : movies) freeMedia(m);
    }
};

namespace {

MovieSystem& system(Kit& kit) {
    if (!kit.movies) {
        kit.movies = std::make_shared<MovieSystem>();
        ff().av_log_set_level(AV_LOG_QUIET);   // damaged movies are the engine's to report, not FFmpeg's
    }
    return *kit.movies;
}

MovieEntry* movieAt(Kit& kit, int32_t handle) {
    if (handle < 0 || !kit.movies) return nullptr;
    int32_t slot = handle & ((1 << kHandleSlotBits) - 1);
    if (slot >= kMaxMovies) return nullptr;
    MovieEntry& m = kit.movies->movies[size_t(slot)];
    if (!m.used || m.generation != uint32_t(handle >> kHandleSlotBits)) return nullptr;
    return &m;
}

// Where a playing movie is: as far as its sound has been heard, so picture and
// sound share one clock whatever the device holds or however it keeps time.
// Until its first frame is heard the picture waits at its start; a movie
// without sound, or whose sound is not heard in time (a stalled device),
// follows the kit's clock. It never goes back.
int64_t positionMs(Kit& kit, MovieEntry& m) {
    if (!m.playing) return m.baseMs;
    int64_t pos = m.baseMs + (int64_t(kitNowMs(kit)) - m.startedAt);
    if (m.streamStarted && m.stream >= 0) {
        int64_t heard = kitStreamHeardFrames(kit, m.stream);
        if (heard >= 0) pos = heard * 1000 / kMixRate;
        else if (pos - m.baseMs < kSoundWaitMs) pos = m.baseMs;
    }
    m.clockMs = std::max(m.clockMs, pos);
    return m.clockMs;
}

uint64_t mixFramesAt(int64_t ms) { return ms <= 0 ? 0 : uint64_t(ms) * uint64_t(kMixRate) / 1000; }

// When a picture is due, in ms from the start. Missing, backward or wildly
// forward timestamps (damaged files) count one frame after the last picture.
int64_t pictureTime(MovieEntry& m, const AVFrame* frame) {
    const AVStream* s = m.video.format->streams[m.video.stream];
    int64_t ts = frame->best_effort_timestamp;
    int64_t next = m.lastMs < 0 ? 0 : m.lastMs + m.frameMs;
    int64_t ms = next;
    if (ts != AV_NOPTS_VALUE) {
        if (m.originPts == AV_NOPTS_VALUE) m.originPts = s->start_time != AV_NOPTS_VALUE ? std::min(s->start_time, ts) : ts;
        ms = ff().av_rescale_q(ts - m.originPts, s->time_base, AVRational{1, 1000});
        int64_t floor = m.lastMs < 0 ? 0 : m.lastMs;
        if (ms < floor || ms > floor + kMaxFrameGapMs) ms = next;
    }
    m.lastMs = ms;
    return ms;
}

// Decodes pictures up to position pos: the last one due becomes current.
void advancePictures(MovieEntry& m, int64_t pos) {
    while (!m.videoEnded) {
        if (!m.haveAhead) {
            if (!nextFrame(m.video, m.ahead)) {
                m.videoEnded = true;
                m.videoEndMs = m.lastMs < 0 ? 0 : m.lastMs + m.frameMs;
                return;
            }
            if (m.ahead->width <= 0 || m.ahead->height <= 0) continue;
            m.aheadMs = pictureTime(m, m.ahead);
            m.haveAhead = true;
            ++m.framesDecoded;
        }
        // The first picture shows at once, even before the movie plays.
        if (m.aheadMs > pos && m.currentMs >= 0) return;
        ff().av_frame_unref(m.current);
        ff().av_frame_move_ref(m.current, m.ahead);
        m.currentMs = m.aheadMs;
        m.haveAhead = false;
        m.currentConverted = false;
    }
}

// Converts the current picture into the movie's drawable (made again when the kit lost it).
// A picture shown again keeps its drawable's version, so a paused movie's frame counts as unchanged.
const Drawable* currentPicture(Kit& kit, MovieEntry& m) {
    const Drawable* shown = drawableAt(std::as_const(kit.renderer.drawables), m.drawable);
    if (!shown) {
        m.drawable = createBlankDrawable(kit.renderer.drawables, m.width, m.height);
        m.currentConverted = false;
    }
    if (m.currentMs < 0) return nullptr;
    if (m.currentConverted) return shown;
    Drawable* d = drawableAt(kit.renderer.drawables, m.drawable);   // a new picture: a new version
    if (!d) return nullptr;
    const AVFrame* f = m.current;
    m.scaler = ff().sws_getCachedContext(m.scaler, f->width, f->height, AVPixelFormat(f->format), m.width, m.height,
                                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scaler) return nullptr;
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(d->pixels.data()), nullptr, nullptr, nullptr};
    int strides[4] = {m.width * 4, 0, 0, 0};
    ff().sws_scale(m.scaler, f->data, f->linesize, 0, f->height, planes, strides);
    // A movie picture is opaque whatever the converter left in the alpha bytes.
    for (uint32_t& p : d->pixels) p |= 0xFF000000u;
    d->opaque = true;
    m.currentConverted = true;
    return d;
}

bool openResampler(MovieEntry& m, const AVFrame* f) {
    if (f->sample_rate < kMinAudioRate || f->sample_rate > kMaxAudioRate) return false;
    AVChannelLayout in{};
    if (f->ch_layout.nb_channels <= 0 || f->ch_layout.nb_channels > kMaxAudioChannels) return false;
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) ff().av_channel_layout_default(&in, f->ch_layout.nb_channels);
    else if (ff().av_channel_layout_copy(&in, &f->ch_layout) < 0) return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    int r = ff().swr_alloc_set_opts2(&m.resampler, &out, AV_SAMPLE_FMT_S16, kMixRate, &in, AVSampleFormat(f->format),
                                f->sample_rate, 0, nullptr);
    ff().av_channel_layout_uninit(&in);
    m.resampledFormat = f->format;
    m.resampledRate = f->sample_rate;
    m.resampledChannels = f->ch_layout.nb_channels;
    return r >= 0 && ff().swr_init(m.resampler) >= 0;
}

// The resampler would read a frame of another format, rate or channel count
// past its planes: such a frame is not given to it.
bool resamplerTakes(const MovieEntry& m, const AVFrame* f) {
    return f->format == m.resampledFormat && f->sample_rate == m.resampledRate &&
           f->ch_layout.nb_channels == m.resampledChannels && f->extended_data != nullptr;
}

// Where the sound's first frame falls on the picture's time line, from the
// first decoded frame's timestamp: sound that begins later waits in silence,
// sound from before the first picture is dropped. Without timestamps on both,
// or with a gap too wide to be meant, both begin together.
void placeSound(MovieEntry& m, const AVFrame* f) {
    m.soundPlaced = true;
    const AVStream* a = m.audio.format->streams[m.audio.stream];
    const AVStream* v = m.video.format->streams[m.video.stream];
    int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = a->start_time;
    if (ts == AV_NOPTS_VALUE || m.originPts == AV_NOPTS_VALUE) return;
    constexpr AVRational kMixTime{1, kMixRate};
    constexpr int64_t kFarOff = int64_t(1) << 52;   // damaged timestamps: far from both, and no overflow
    int64_t sound = ff().av_rescale_q(ts, a->time_base, kMixTime);
    int64_t picture = ff().av_rescale_q(m.originPts, v->time_base, kMixTime);
    if (sound < -kFarOff || sound > kFarOff || picture < -kFarOff || picture > kFarOff) return;
    int64_t offset = sound - picture;
    if (std::abs(offset) > kMaxFrameGapMs * kMixRate / 1000) return;
    if (offset > 0) m.leadSilence = uint64_t(offset);
    else m.skipSound = uint64_t(-offset);
}

// Decodes and resamples the next piece of sound into pending; false at the end.
bool decodeSound(MovieEntry& m) {
    m.pending.clear();
    m.pendingAt = 0;
    while (nextFrame(m.audio, m.audioFrame)) {
        const AVFrame* f = m.audioFrame;
        if (f->nb_samples <= 0 || f->nb_samples > kMaxAudioFramesPerPacket) continue;
        if (!m.soundPlaced) placeSound(m, f);
        if (!m.resampler && !openResampler(m, f)) return false;
        if (!resamplerTakes(m, f)) return false;   // the sound changed its format mid-way: it ends here
        int room = ff().swr_get_out_samples(m.resampler, f->nb_samples);
        if (room <= 0) continue;
        m.pending.resize(size_t(room) * 2);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m.pending.data())};
        int got = ff().swr_convert(m.resampler, out, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (got < 0) return false;
        m.pending.resize(size_t(got) * 2);
        if (got > 0) return true;
    }
    // The end: what the resampler still holds.
    if (!m.resampler) return false;
    int room = ff().swr_get_out_samples(m.resampler, 0);
    if (room <= 0) return false;
    m.pending.resize(size_t(room) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m.pending.data())};
    int got = ff().swr_convert(m.resampler, out, room, nullptr, 0);
    m.pending.resize(size_t(std::max(got, 0)) * 2);
    return got > 0;
}

// Writes sound into the ring up to frame upTo (counted from the start); silence after the end.
void fillSound(Kit& kit, MovieEntry& m, uint64_t upTo) {
    int16_t* ring = kitStreamRing(kit, m.stream);
    if (!ring) return;
    bool wrote = false;
    while (m.audioWritten < upTo) {
        size_t at = size_t(m.audioWritten % kAudioRingFrames);
        size_t room = std::min<uint64_t>(upTo - m.audioWritten, uint64_t(kAudioRingFrames) - at);
        int16_t* to = ring + at * 2;
        if (m.audioEnded) {
            std::fill(to, to + room * 2, int16_t(0));
            m.audioWritten += room;
            wrote = true;
            continue;
        }
        if (m.leadSilence > 0) {
            size_t n = size_t(std::min<uint64_t>(room, m.leadSilence));
            std::fill(to, to + n * 2, int16_t(0));
            m.leadSilence -= n;
            m.audioWritten += n;
            wrote = true;
            continue;
        }
        size_t available = m.pending.size() / 2 - m.pendingAt;
        if (available > 0 && m.skipSound > 0) {
            size_t n = size_t(std::min<uint64_t>(available, m.skipSound));
            m.pendingAt += n;
            m.skipSound -= n;
            continue;
        }
        if (available == 0) {
            if (!decodeSound(m)) {
                m.audioEnded = true;
                m.audioEndFrame = m.audioWritten;
            }
            continue;
        }
        size_t n = std::min(room, available);
        std::memcpy(to, m.pending.data() + m.pendingAt * 2, n * 4);
        m.pendingAt += n;
        m.audioWritten += n;
        wrote = true;
    }
    if (wrote) kitStreamRingWritten(kit, m.stream);
}

void topUpSound(Kit& kit, MovieEntry& m) {
    if (!m.hasAudio || m.stream < 0) return;
    fillSound(kit, m, mixFramesAt(positionMs(kit, m)) + kAudioRingFrames - kAudioGuardFrames);
}

// A fresh mixer stream for the sound from its start.
void restartSound(Kit& kit, MovieEntry& m) {
    if (m.stream >= 0) kitCloseStream(kit, m.stream);
    m.stream = -1;
    m.streamStarted = false;
    m.audioWritten = 0;
    m.audioEnded = false;
    m.audioEndFrame = 0;
    m.pending.clear();
    m.pendingAt = 0;
    m.soundPlaced = false;
    m.leadSilence = m.skipSound = 0;
    if (m.resampler) ff().swr_free(&m.resampler);
    if (!m.hasAudio) return;
    m.stream = kitOpenStream(kit, kMixRate, 2, kAudioRingFrames);
    if (m.stream < 0) return;
    kitSetStreamLinearVolume(kit, m.stream, m.volume);
}

bool soundDone(Kit& kit, const MovieEntry& m, int64_t pos) {
    if (!m.hasAudio || m.stream < 0) return true;
    return m.audioEnded && mixFramesAt(pos) >= m.audioEndFrame;
}

int64_t frameDurationMs(const AVStream* s) {
    AVRational rate = s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return kDefaultFrameMs;
    int64_t ms = ff().av_rescale(1000, rate.den, rate.num);
    return std::clamp<int64_t>(ms, 1, 1000);
}

}  // namespace

int32_t kitOpenMovie(Kit& kit, const std::string& path) {
    if (path.empty() || !ffmpegCalls()) return -1;
    MovieSystem& sys = system(kit);
    auto free = std::find_if(sys.movies.begin(), sys.movies.end(), [](const MovieEntry& m) { return !m.used; });
    if (free == sys.movies.end()) return -1;
    MovieEntry& m = *free;
    uint32_t generation = m.generation;
    m = MovieEntry{};
    m.generation = generation % 0x7FFFFF + 1;
    m.current = ff().av_frame_alloc();
    m.ahead = ff().av_frame_alloc();
    m.audioFrame = ff().av_frame_alloc();
    bool ok = m.current && m.ahead && m.audioFrame && openDecoder(path, AVMEDIA_TYPE_VIDEO, m.video);
    if (ok) {
        m.width = m.video.codec->width;
        m.height = m.video.codec->height;
        ok = m.width > 0 && m.height > 0 && m.width <= kMaxImageSide && m.height <= kMaxImageSide;
    }
    if (ok) {
        m.frameMs = frameDurationMs(m.video.format->streams[m.video.stream]);
        // The first picture must decode whole: a file that only looks like a movie is no movie.
        advancePictures(m, 0);
        ok = m.currentMs >= 0 && !(m.current->flags & AV_FRAME_FLAG_CORRUPT) && m.current->decode_error_flags == 0;
    }
    if (!ok) {
        freeMedia(m);
        return -1;
    }
    m.hasAudio = openDecoder(path, AVMEDIA_TYPE_AUDIO, m.audio);
    if (!m.hasAudio) closeDecoder(m.audio);
    m.used = true;
    restartSound(kit, m);
    return int32_t(m.generation << kHandleSlotBits) | int32_t(free - sys.movies.begin());
}

bool kitPlayMovie(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m) return false;
    if (m->playing) return true;
    m->playing = true;
    m->startedAt = kitNowMs(kit);
    if (m->stream >= 0) {
        topUpSound(kit, *m);
        kitPlayStream(kit, m->stream, true);   // the ring turns; silence is written after the end
        m->streamStarted = true;
    }
    return true;
}

void kitPauseMovie(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m || !m->playing) return;
    m->baseMs = positionMs(kit, *m);
    m->playing = false;
    if (m->stream >= 0) kitPauseStream(kit, m->stream);
}

bool kitSeekMovieToStart(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m) return false;
    bool ok = rewindDecoder(m->video);
    m->haveAhead = false;
    m->lastMs = -1;
    m->videoEnded = !ok;
    m->videoEndMs = 0;
    // The picture shown stays until the first one of the new pass is decoded.
    m->currentMs = -1;
    m->currentConverted = false;
    if (m->hasAudio && !rewindDecoder(m->audio)) m->hasAudio = false;
    m->baseMs = m->clockMs = 0;
    m->startedAt = kitNowMs(kit);
    restartSound(kit, *m);
    if (m->playing && m->stream >= 0) {
        topUpSound(kit, *m);
        kitPlayStream(kit, m->stream, true);
        m->streamStarted = true;
    }
    if (ok) advancePictures(*m, 0);
    return ok;
}

bool kitMoviePlaying(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m || !m->playing) return false;
    int64_t pos = positionMs(kit, *m);
    advancePictures(*m, pos);
    if (m->videoEnded && pos >= m->videoEndMs && soundDone(kit, *m, pos)) {
        m->baseMs = pos;
        m->playing = false;
        if (m->stream >= 0) kitPauseStream(kit, m->stream);
    }
    return m->playing;
}

void kitSetMovieVolume(Kit& kit, int32_t movie, int32_t volume) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m) return;
    m->volume = std::clamp(volume, 0, 255);
    if (m->stream >= 0) kitSetStreamLinearVolume(kit, m->stream, m->volume);
}

int32_t kitMovieVolume(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    return m ? m->volume : -1;
}

void kitDeleteMovie(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m) return;
    if (m->stream >= 0) kitCloseStream(kit, m->stream);
    kitDeleteDrawable(kit, m->drawable);
    freeMedia(*m);
    uint32_t generation = m->generation;
    *m = MovieEntry{};
    m->generation = generation;
}

void kitDeleteAllMovies(Kit& kit) {
    if (!kit.movies) return;
    for (size_t i = 0; i < kit.movies->movies.size(); ++i) {
        MovieEntry& m = kit.movies->movies[i];
        if (m.used) kitDeleteMovie(kit, int32_t(m.generation << kHandleSlotBits) | int32_t(i));
    }
}

bool kitMovieSize(Kit& kit, int32_t movie, int32_t& width, int32_t& height) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m) return false;
    width = m->width;
    height = m->height;
    return true;
}

int32_t kitDrawMovie(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    if (!m) return -1;
    advancePictures(*m, positionMs(kit, *m));
    if (!currentPicture(kit, *m)) return -1;
    return kitDrawStretched(kit, x1, y1, x2, y2, m->drawable, false);
}

int64_t kitMovieFrameTime(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    return m ? m->currentMs : -1;
}

int64_t kitMovieFramesDecoded(Kit& kit, int32_t movie) {
    MovieEntry* m = movieAt(kit, movie);
    return m ? m->framesDecoded : 0;
}

void kitAdvanceMovies(Kit& kit) {
    if (!kit.movies) return;
    for (MovieEntry& m : kit.movies->movies)
        if (m.used && m.playing) topUpSound(kit, m);
}

}  // namespace kit
