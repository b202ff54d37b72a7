// Movie writing on libavcodec's MPEG-1 video encoder: MPG (with MP2 sound) or AVI (with PCM sound).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "platform/movie/MovieBackends.h"

namespace qav::platform {
namespace {

// Encodes painted pictures and optional interleaved stereo samples into a movie file. WriteMovie
// makes one Writer per call; its Write sets up the streams, opens the file and writes the header,
// then encodes whichever of picture or sound is due next, drains the encoders and writes the
// trailer. Pictures and sound share one frame and one packet object, and both pass through Send,
// which moves encoder output into the container. A failing step stores its message and ends the
// run with false.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Sample frames per sound packet of a PCM stream (MP2 has its own, 1152).
constexpr int kPcmFrameSize = 1024;

// One stream being written: its encoder, its stream in the file, the next time stamp.
struct Track {
  AVCodecContext* codec = nullptr;
  // Owned by the container context; only the codec context is freed here.
  AVStream* stream = nullptr;
  int64_t next = 0;  // in the codec's time base
  ~Track() { avcodec_free_context(&codec); }
};

class Writer {
public:
  Writer(const MovieFormat& format, std::string* why) : format_(format), why_(why) {}
  ~Writer() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(sws_);
    if (file_) {
      // The output handle is reached through the context, so it is closed before the context is
      // freed.
      if (!(file_->oformat->flags & AVFMT_NOFILE)) avio_closep(&file_->pb);
      avformat_free_context(file_);
    }
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Needs a fresh Writer, since the container, packet and frame are allocated without releasing
  // earlier ones. The encoders are opened before the header is written because the header stores
  // their parameters.
  bool Write(const std::string& path, int frameCount, const MoviePainter& paint, std::span<const int16_t> sound) {
    // 4:2:0 pictures keep one colour sample per 2x2 pixels, hence the even sides.
    if (format_.width <= 0 || format_.height <= 0 || format_.width % 2 || format_.height % 2)
      return Fail("the picture size must be even and positive");
    // With no format given, libavformat picks the container from the file name's extension.
    int rc = avformat_alloc_output_context2(&file_, nullptr, nullptr, path.c_str());
    if (rc < 0 || !file_) return Fail("no container for \"" + path + "\"");
    file_->flags |= AVFMT_FLAG_BITEXACT;
    const bool avi = std::strcmp(file_->oformat->name, "avi") == 0;
    if (!AddVideo()) return false;
    // Fewer than two values make no stereo frame, and the file then gets no sound stream.
    const bool withSound = sound.size() >= 2;
    if (withSound && !AddSound(avi ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP2)) return false;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return Fail("out of memory");
    if (!(file_->oformat->flags & AVFMT_NOFILE) && (rc = avio_open(&file_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
      return Fail(AvError(rc));
    if ((rc = avformat_write_header(file_, nullptr)) < 0) return Fail(AvError(rc));

    // Pictures and sound in time order, so the file interleaves them.
    const size_t soundFrames = sound.size() / 2;
    size_t soundDone = 0;
    int picture = 0;
    for (;;) {
      const bool picturesLeft = picture < frameCount;
      const bool soundLeft = withSound && soundDone < soundFrames;
      if (!picturesLeft && !soundLeft) break;
      // The stream that is behind goes next, pictures winning ties. At 25 pictures per second and
      // 44100 Hz MP2, picture 0 and sound 0 tie at 0 ms; the next sound packet (26.1 ms) precedes
      // picture 1 (40 ms), which precedes the third sound packet (52.2 ms).
      const bool pictureFirst =
          picturesLeft && (!soundLeft || av_compare_ts(video_.next, video_.codec->time_base, audio_.next,
                                                       audio_.codec->time_base) <= 0);
      if (pictureFirst) {
        if (!EncodePicture(picture++, paint)) return false;
      } else {
        const size_t n = std::min(soundFrames - soundDone, static_cast<size_t>(SoundFrameSize()));
        // soundDone counts stereo frames, so offsets into the samples are doubled.
        if (!EncodeSound(sound.subspan(2 * soundDone, 2 * n))) return false;
        soundDone += n;
      }
    }
    // A null frame drains the encoder; packets it still holds must reach the file before the
    // trailer.
    if (!Send(video_, nullptr)) return false;
    if (withSound && !Send(audio_, nullptr)) return false;
    if ((rc = av_write_trailer(file_)) < 0) return Fail(AvError(rc));
    return true;
  }

private:
  // Returns false so that callers can report and leave in one statement.
  bool Fail(const std::string& text) {
    if (why_) *why_ = text;
    return false;
  }

  // Flags must be set before avcodec_open2, and the stream's parameters are copied after it, when
  // the encoder has filled in its own, such as the global header data.
  bool Open(Track& t) {
    if (file_->oformat->flags & AVFMT_GLOBALHEADER) t.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    t.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    t.codec->thread_count = 1;
    int rc = avcodec_open2(t.codec, t.codec->codec, nullptr);
    if (rc >= 0) rc = avcodec_parameters_from_context(t.stream->codecpar, t.codec);
    if (rc < 0) return Fail(AvError(rc));
    // Only a proposal: avformat_write_header may choose another time base, which is why Send
    // rescales.
    t.stream->time_base = t.codec->time_base;
    return true;
  }

  bool AddVideo() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!codec) return Fail("no MPEG-1 video encoder");
    video_.stream = avformat_new_stream(file_, nullptr);
    video_.codec = avcodec_alloc_context3(codec);
    if (!video_.stream || !video_.codec) return Fail("out of memory");
    AVCodecContext* c = video_.codec;
    c->width = format_.width;
    c->height = format_.height;
    // One tick per picture, so time stamps are simply picture numbers.
    c->time_base = AVRational{1, format_.framesPerSecond};
    c->framerate = AVRational{format_.framesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 15;
    // Without B-frames no picture waits for a later one, and packets come out in display order.
    c->max_b_frames = 0;
    // A fixed quantiser: small files for our soft generated pictures, without rate control.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    // The quality is given in lambda units; the factor turns quantiser 4 into them.
    c->global_quality = FF_QP2LAMBDA * 4;
    c->bit_rate = 0;
    return Open(video_);
  }

  bool AddSound(AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return Fail("no sound encoder");
    audio_.stream = avformat_new_stream(file_, nullptr);
    audio_.codec = avcodec_alloc_context3(codec);
    if (!audio_.stream || !audio_.codec) return Fail("out of memory");
    AVCodecContext* c = audio_.codec;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = format_.soundRate;
    c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c->time_base = AVRational{1, format_.soundRate};
    // PCM needs no such setting, its rate following from sample format, rate and channels.
    if (id == AV_CODEC_ID_MP2) c->bit_rate = 128000;
    return Open(audio_);
  }

  // PCM encoders report a frame size of 0 because they accept any length.
  int SoundFrameSize() const { return audio_.codec->frame_size > 0 ? audio_.codec->frame_size : kPcmFrameSize; }

  bool EncodePicture(int index, const MoviePainter& paint) {
    rgb_.assign(static_cast<size_t>(format_.width) * static_cast<size_t>(format_.height) * 3, 0);
    paint(index, rgb_);
    // sws_scale reads height rows of 3 * width bytes, so the size is restored in case the painter
    // changed it.
    rgb_.resize(static_cast<size_t>(format_.width) * static_cast<size_t>(format_.height) * 3);
    av_frame_unref(frame_);
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = format_.width;
    frame_->height = format_.height;
    // A new buffer for each picture, as the encoder may still hold a reference to the previous
    // one.
    int rc = av_frame_get_buffer(frame_, 0);
    if (rc < 0) return Fail(AvError(rc));
    sws_ = sws_getCachedContext(sws_, format_.width, format_.height, AV_PIX_FMT_RGB24, format_.width, format_.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr,
                                nullptr);
    if (!sws_) return Fail("no colour converter");
    const uint8_t* source[1] = {rgb_.data()};
    const int stride[1] = {format_.width * 3};
    sws_scale(sws_, source, stride, 0, format_.height, frame_->data, frame_->linesize);
    frame_->pts = video_.next++;
    return Send(video_, frame_);
  }

  // Takes at most SoundFrameSize() stereo frames, a limit Write keeps; more would overrun the
  // buffer.
  bool EncodeSound(std::span<const int16_t> samples) {
    const int n = static_cast<int>(samples.size() / 2);
    av_frame_unref(frame_);
    frame_->format = AV_SAMPLE_FMT_S16;
    frame_->sample_rate = format_.soundRate;
    frame_->nb_samples = SoundFrameSize();  // the last packet is padded with silence
    av_channel_layout_copy(&frame_->ch_layout, &audio_.codec->ch_layout);
    int rc = av_frame_get_buffer(frame_, 0);
    if (rc < 0) return Fail(AvError(rc));
    // Four bytes per stereo frame. One second at 44100 Hz in packets of 1152 fills 38 and leaves
    // 324 frames, so the last packet ends with 828 silent ones.
    std::memset(frame_->data[0], 0, static_cast<size_t>(frame_->nb_samples) * 4);
    std::memcpy(frame_->data[0], samples.data(), static_cast<size_t>(n) * 4);
    frame_->pts = audio_.next;
    audio_.next += frame_->nb_samples;
    return Send(audio_, frame_);
  }

  // Gives the encoder a frame (null: the end) and writes every packet it has ready.
  bool Send(Track& t, AVFrame* frame) {
    int rc = avcodec_send_frame(t.codec, frame);
    if (rc < 0) return Fail(AvError(rc));
    for (;;) {
      rc = avcodec_receive_packet(t.codec, packet_);
      // EAGAIN means the encoder wants more input, EOF that draining is complete. Emptying it here
      // leaves room for the next frame.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail(AvError(rc));
      // Picture 3 at 25 per second becomes 10800 in a stream counting 1/90000 s.
      av_packet_rescale_ts(packet_, t.codec->time_base, t.stream->time_base);
      packet_->stream_index = t.stream->index;
      // Takes over the packet's data and leaves it blank, ready for the next receive.
      rc = av_interleaved_write_frame(file_, packet_);
      if (rc < 0) return Fail(AvError(rc));
    }
  }

  MovieFormat format_;
  // Borrowed from the caller and may be null.
  std::string* why_;
  AVFormatContext* file_ = nullptr;
  Track video_;
  Track audio_;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  // Packed 24-bit RGB, kept between pictures to reuse its memory.
  std::vector<uint8_t> rgb_;
};

}  // namespace

bool WriteMovie(const std::string& path, const MovieFormat& format, int frameCount, const MoviePainter& paint,
                std::span<const int16_t> sound, std::string* why) {
  // The libraries' own notes (buffer sizes and the like) would only clutter the output.
  av_log_set_level(AV_LOG_QUIET);
  // Its destructor closes the file and frees the encoders on success and failure alike.
  Writer writer(format, why);
  return writer.Write(path, frameCount, paint, sound);
}

}  // namespace qav::platform
