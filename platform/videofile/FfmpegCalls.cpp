// FfmpegCalls.cpp - the FFmpeg functions the program calls, each loading FFmpeg's libraries on its first
// call instead of with the program: they bring in some sixty more libraries that a start does not need.
//
// Each function here has FFmpeg's own name and signature (the headers check them), so the code that calls
// FFmpeg is written as if it were linked to it. They are hidden in the module that holds them, so FFmpeg's
// own libraries keep calling each other directly. When a library cannot be loaded, a call fails the way
// FFmpeg reports failures: an error code, a null pointer or nothing done.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {

// Stands in for FFmpeg's C functions with forwarders that find the real ones at run time. A
// forwarder's first call goes through Function to Library, which opens the shared object named by
// this enum's value; the address found is kept in a static inside the forwarder, and later calls
// jump straight to it. A failed lookup is kept the same way, so a library or symbol missing at the
// first call stays missing until the process ends. The handle table in Library is the state the
// forwarders share, and no set-up call has to come first.
enum class Ffmpeg { Util, Codec, Format, Scale };

// The library of `which`, opened once; null (said once on standard error) when it is missing.
void* Library(Ffmpeg which) {
    // The enum's value is the index into this table, so both must keep the same order:
    // Ffmpeg::Format is 2 and picks FFMPEG_AVFORMAT_LIBRARY. The names are macros that have to be
    // defined as string literals when this is compiled.
    static const char* const kNames[] = {FFMPEG_AVUTIL_LIBRARY, FFMPEG_AVCODEC_LIBRARY,
                                         FFMPEG_AVFORMAT_LIBRARY, FFMPEG_SWSCALE_LIBRARY};
    // Handles are never closed, because the forwarders hold addresses inside these libraries in
    // their statics; a dlclose would leave those pointers dangling. A new enum value needs a
    // larger array here and in the flags below.
    static void* handles[4] = {};
    // One flag per library lets a first call into the scaler proceed while another thread is still
    // opening the codec library. Threads that race for the same library wait until its handle is
    // stored.
    static std::once_flag opened[4];
    const auto i = static_cast<size_t>(which);
    // The lambda returns normally even when the opening fails, so call_once counts the attempt as
    // done. That is why a missing library is reported once and not tried again.
    std::call_once(opened[i], [i] {
        // RTLD_NOW resolves the library's undefined symbols here, so an unmet dependency shows up
        // as a null handle and not in the middle of a later call. RTLD_LOCAL keeps its symbols out
        // of the lookup of libraries loaded afterwards.
        handles[i] = dlopen(kNames[i], RTLD_NOW | RTLD_LOCAL);
        // dlerror describes the latest failure of the dl functions and clears it when read, so it
        // is asked right after dlopen.
        if (!handles[i]) std::fprintf(stderr, "video: %s\n", dlerror());
    });
    // The plain read needs no lock: call_once returns after the handle was written and makes that
    // write visible to this thread.
    return handles[i];
}

// F is a plain function type such as int(AVFrame*, int), so F* is the pointer the forwarder calls
// through. Null comes back both when the library did not open and when it does not export the
// name; the second case prints nothing.
template <typename F>
F* Function(Ffmpeg which, const char* name) {
    void* library = Library(which);
    // The library is tested first because glibc treats a null handle as RTLD_DEFAULT, and dlsym
    // would then search the whole process instead of failing.
    return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
}

// Negative like FFmpeg's own errors, so a caller's "less than 0" test catches it. It differs from
// AVERROR(EAGAIN), which matters for loops that go on feeding a decoder as long as they get that
// code.
const int kUnavailable = AVERROR(ENOSYS);

// A custom I/O context's callbacks; FFmpeg 7 hands the bytes to write as const.
using AvioRead = int (*)(void*, uint8_t*, int);
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using AvioWrite = int (*)(void*, const uint8_t*, int);
#else
using AvioWrite = int (*)(void*, uint8_t*, int);
#endif
using AvioSeek = int64_t (*)(void*, int64_t, int);

}  // namespace

// A function of FFmpeg's, found on its first call; `failed` is what the call gives when FFmpeg is missing.
#define FFMPEG_CALL(library, result, name, parameters, arguments, failed)              \
    extern "C" [[gnu::visibility("hidden")]] result name parameters {                  \
        static auto* const real = Function<result parameters>(Ffmpeg::library, #name); \
        if (!real) return failed;                                                      \
        return real arguments;                                                         \
    }
// The void form has no result to carry a failure, so a call without the library just returns and
// leaves the caller's pointers as they were: av_freep, for one, would not clear its pointer. As in
// the form above, the lookup runs in the initialiser of a local static, which C++ runs once even
// when several threads arrive together.
#define FFMPEG_VOID_CALL(library, name, parameters, arguments)                       \
    extern "C" [[gnu::visibility("hidden")]] void name parameters {                  \
        static auto* const real = Function<void parameters>(Ffmpeg::library, #name); \
        if (real) real arguments;                                                    \
    }

// Parameter and argument lists are wrapped in parentheses so that their commas do not split the
// macro's arguments, and the arguments must repeat the parameters in order. The av_dict_set entry,
// for example, looks up "av_dict_set" in the Util library and ends in return real(pm, key, value,
// flags). The fallback should be one that callers already take as a failure: av_guess_frame_rate
// gives 0/1, which VideoFileReader::Open rejects by testing the numerator and so keeps its default
// frame time. That value has parentheses of its own because of the comma in its braces.
FFMPEG_VOID_CALL(Util, av_free, (void* pointer), (pointer))
FFMPEG_VOID_CALL(Util, av_freep, (void* pointer), (pointer))
FFMPEG_CALL(Util, void*, av_malloc, (size_t size), (size), nullptr)
FFMPEG_VOID_CALL(Util, av_dict_free, (AVDictionary * *m), (m))
FFMPEG_CALL(Util, int, av_dict_set, (AVDictionary * *pm, const char* key, const char* value, int flags),
            (pm, key, value, flags), kUnavailable)
FFMPEG_CALL(Util, AVFrame*, av_frame_alloc, (void), (), nullptr)
FFMPEG_VOID_CALL(Util, av_frame_free, (AVFrame * *frame), (frame))
FFMPEG_CALL(Util, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align), kUnavailable)
FFMPEG_CALL(Util, int, av_frame_is_writable, (AVFrame * frame), (frame), 0)
FFMPEG_CALL(Util, int, av_frame_make_writable, (AVFrame * frame), (frame), kUnavailable)
FFMPEG_VOID_CALL(Util, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))
FFMPEG_VOID_CALL(Util, av_frame_unref, (AVFrame * frame), (frame))
FFMPEG_CALL(Util, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq), 0)

FFMPEG_CALL(Codec, AVPacket*, av_packet_alloc, (void), (), nullptr)
FFMPEG_VOID_CALL(Codec, av_packet_free, (AVPacket * *pkt), (pkt))
FFMPEG_VOID_CALL(Codec, av_packet_rescale_ts, (AVPacket * pkt, AVRational src, AVRational dst),
                 (pkt, src, dst))
FFMPEG_VOID_CALL(Codec, av_packet_unref, (AVPacket * pkt), (pkt))
FFMPEG_CALL(Codec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)
FFMPEG_CALL(Codec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id), nullptr)
FFMPEG_CALL(Codec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id), nullptr)
FFMPEG_CALL(Codec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name), nullptr)
FFMPEG_VOID_CALL(Codec, avcodec_flush_buffers, (AVCodecContext * context), (context))
FFMPEG_VOID_CALL(Codec, avcodec_free_context, (AVCodecContext * *context), (context))
FFMPEG_CALL(Codec, int, avcodec_open2,
            (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),
            (context, codec, options), kUnavailable)
FFMPEG_CALL(Codec, int, avcodec_parameters_from_context,
            (AVCodecParameters * parameters, const AVCodecContext* context), (parameters, context),
            kUnavailable)
FFMPEG_CALL(Codec, int, avcodec_parameters_to_context,
            (AVCodecContext * context, const AVCodecParameters* parameters), (context, parameters),
            kUnavailable)
FFMPEG_CALL(Codec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame),
            kUnavailable)
FFMPEG_CALL(Codec, int, avcodec_receive_packet, (AVCodecContext * context, AVPacket* packet),
            (context, packet), kUnavailable)
FFMPEG_CALL(Codec, int, avcodec_send_frame, (AVCodecContext * context, const AVFrame* frame),
            (context, frame), kUnavailable)
FFMPEG_CALL(Codec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet),
            (context, packet), kUnavailable)

FFMPEG_CALL(Format, int, av_find_best_stream,
            (AVFormatContext * context, enum AVMediaType type, int wanted, int related,
             const AVCodec** decoder, int flags),
            (context, type, wanted, related, decoder, flags), kUnavailable)
FFMPEG_CALL(Format, AVRational, av_guess_frame_rate,
            (AVFormatContext * context, AVStream* stream, AVFrame* frame), (context, stream, frame),
            (AVRational{0, 1}))
FFMPEG_CALL(Format, int, av_interleaved_write_frame, (AVFormatContext * context, AVPacket* packet),
            (context, packet), kUnavailable)
FFMPEG_CALL(Format, int, av_read_frame, (AVFormatContext * context, AVPacket* packet), (context, packet),
            kUnavailable)
FFMPEG_CALL(Format, int, av_seek_frame, (AVFormatContext * context, int stream, int64_t timestamp, int flags),
            (context, stream, timestamp, flags), kUnavailable)
FFMPEG_CALL(Format, int, av_write_frame, (AVFormatContext * context, AVPacket* packet), (context, packet),
            kUnavailable)
FFMPEG_CALL(Format, int, av_write_trailer, (AVFormatContext * context), (context), kUnavailable)
FFMPEG_CALL(Format, int, avformat_alloc_output_context2,
            (AVFormatContext * *context, const AVOutputFormat* format, const char* formatName,
             const char* fileName),
            (context, format, formatName, fileName), kUnavailable)
FFMPEG_VOID_CALL(Format, avformat_close_input, (AVFormatContext * *context), (context))
FFMPEG_CALL(Format, int, avformat_find_stream_info, (AVFormatContext * context, AVDictionary** options),
            (context, options), kUnavailable)
FFMPEG_VOID_CALL(Format, avformat_free_context, (AVFormatContext * context), (context))
FFMPEG_CALL(Format, AVStream*, avformat_new_stream, (AVFormatContext * context, const AVCodec* codec),
            (context, codec), nullptr)
FFMPEG_CALL(Format, int, avformat_open_input,
            (AVFormatContext * *context, const char* url, const AVInputFormat* format,
             AVDictionary** options),
            (context, url, format, options), kUnavailable)
FFMPEG_CALL(Format, int, avformat_write_header, (AVFormatContext * context, AVDictionary** options),
            (context, options), kUnavailable)
FFMPEG_CALL(Format, AVFormatContext*, avformat_alloc_context, (void), (), nullptr)
FFMPEG_CALL(Format, AVIOContext*, avio_alloc_context,
            (unsigned char* buffer, int size, int writeFlag, void* opaque, AvioRead read, AvioWrite write,
             AvioSeek seek),
            (buffer, size, writeFlag, opaque, read, write, seek), nullptr)
FFMPEG_VOID_CALL(Format, avio_context_free, (AVIOContext * *context), (context))
FFMPEG_CALL(Format, int, avio_closep, (AVIOContext * *context), (context), kUnavailable)
FFMPEG_VOID_CALL(Format, avio_flush, (AVIOContext * context), (context))
FFMPEG_CALL(Format, int, avio_open, (AVIOContext * *context, const char* url, int flags),
            (context, url, flags), kUnavailable)
FFMPEG_CALL(Format, int, avio_open2,
            (AVIOContext * *context, const char* url, int flags, const AVIOInterruptCB* interrupt,
             AVDictionary** options),
            (context, url, flags, interrupt, options), kUnavailable)

FFMPEG_VOID_CALL(Scale, sws_freeContext, (SwsContext * context), (context))
FFMPEG_CALL(Scale, SwsContext*, sws_getCachedContext,
            (SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
             enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
             const double* param),
            (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param),
            nullptr)
FFMPEG_CALL(Scale, SwsContext*, sws_getContext,
            (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
             enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
             const double* param),
            (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param), nullptr)
FFMPEG_CALL(Scale, int, sws_scale,
            (SwsContext * context, const uint8_t* const source[], const int sourceStride[], int sliceY,
             int sliceHeight, uint8_t* const destination[], const int destinationStride[]),
            (context, source, sourceStride, sliceY, sliceHeight, destination, destinationStride),
            kUnavailable)
