// The FFmpeg calls the movie player makes, found at run time. FFmpeg and the
// hundred-odd libraries it pulls in take longer to load than the rest of the
// engine's start put together, and most runs play no movie at all, so the
// libraries are opened the first time a movie is, not when the program starts.
// Only the movie player includes this file.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace kit {

// X(library, function): every call the player makes, with the library that holds it.
#define ORBE_FFMPEG_CALLS(X)                                      \
    X(Util, av_log_set_level)                                     \
    X(Util, av_frame_alloc)                                       \
    X(Util, av_frame_free)                                        \
    X(Util, av_frame_unref)                                       \
    X(Util, av_frame_move_ref)                                    \
    X(Util, av_rescale)                                           \
    X(Util, av_rescale_q)                                         \
    X(Util, av_channel_layout_default)                            \
    X(Util, av_channel_layout_copy)                               \
    X(Util, av_channel_layout_uninit)                             \
    X(Codec, avcodec_alloc_context3)                              \
    X(Codec, avcodec_free_context)                                \
    X(Codec, avcodec_parameters_to_context)                       \
    X(Codec, avcodec_open2)                                       \
    X(Codec, avcodec_send_packet)                                 \
    X(Codec, avcodec_receive_frame)                               \
    X(Codec, avcodec_flush_buffers)                               \
    X(Codec, av_packet_alloc)                                     \
    X(Codec, av_packet_free)                                      \
    X(Codec, av_packet_unref)                                     \
    X(Format, avformat_open_input)                                \
    X(Format, avformat_find_stream_info)                          \
    X(Format, avformat_close_input)                               \
    X(Format, avformat_seek_file)                                 \
    X(Format, av_find_best_stream)                                \
    X(Format, av_read_frame)                                      \
    X(Format, av_seek_frame)                                      \
    X(Scale, sws_getCachedContext)                                \
    X(Scale, sws_scale)                                           \
    X(Scale, sws_freeContext)                                     \
    X(Resample, swr_alloc_set_opts2)                              \
    X(Resample, swr_init)                                         \
    X(Resample, swr_free)                                         \
    X(Resample, swr_convert)                                      \
    X(Resample, swr_get_out_samples)

struct FfmpegCalls {
#define ORBE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    ORBE_FFMPEG_CALLS(ORBE_FFMPEG_POINTER)
#undef ORBE_FFMPEG_POINTER
};

// Opens the libraries and finds every call the first time it is asked (safe
// from any thread); nullptr, then and on every later call, when a library or
// a call is missing. The libraries stay loaded until the program ends.
const FfmpegCalls* ffmpegCalls();

}  // namespace kit
