// TestAvi.h - a small uncompressed AVI of moving grey levels for the playback tests.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <string>

// Generates an AVI with FFmpeg, one raw BGR24 frame at a time, so that tests know the pixels to
// expect. One flag, ok, links the steps: after a failure the later ones are skipped, yet the run
// still reaches the frees at the end and returns false. Frames go from the filled buffer through
// the encoder to the muxer, with this rate as the codec's time base.
inline constexpr int kTestAviFramesPerSecond = 25;

// Frame i of the file is grey level i * 20 + y (modulo 256) in row y, at 25 frames a second, 64 x 48.
inline bool WriteTestAvi(const std::string& path, int frames) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "avi", path.c_str()) < 0) return false;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = 64;
    codec->height = 48;
    codec->pix_fmt = AV_PIX_FMT_BGR24;
    codec->time_base = {1, kTestAviFramesPerSecond};
    bool ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    stream->time_base = codec->time_base;
    ok = ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(out, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    // One pass more than there are frames: the last sends a null frame, which drains the packets
    // the encoder still holds.
    for (int i = 0; ok && i <= frames; ++i) {
        if (i < frames) {
            for (int y = 0; y < frame->height; ++y)
                std::fill_n(frame->data[0] + y * frame->linesize[0], frame->width * 3, uint8_t(i * 20 + y));
            frame->pts = i;
        }
        ok = avcodec_send_frame(codec, i < frames ? frame : nullptr) >= 0;
        while (ok && avcodec_receive_packet(codec, packet) == 0) {
            // Packet times come in codec ticks of 1/25 s, but writing the header may have changed
            // the stream's time base.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            ok = av_interleaved_write_frame(out, packet) >= 0;
        }
    }
    ok = ok && av_write_trailer(out) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}
