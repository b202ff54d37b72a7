// Movie decoding on libavformat and libavcodec: pictures scaled to 5-6-5 by libswscale, sound
// resampled to 48 kHz stereo by libswresample.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/AudioDevice.h"
#include "platform/movie/MovieBackends.h"

namespace qav::platform {
namespace {

// Demuxers a movie file may hold (names as libavformat knows them).
constexpr const char* kMovieFormats = "avi,mpeg,mpegts,mpegvideo,asf,mov,matroska";
// Pictures waiting while the sound is read ahead; beyond this the sound waits instead.
constexpr size_t kMaxQueuedPackets = 512;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// libav's own messages would repeat on standard error what the caller reports once.
void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

class LibavMovieDecoder final : public MovieDecoder {
public:
  LibavMovieDecoder() : packet_(av_packet_alloc()), frame_(av_frame_alloc()) {}
  ~LibavMovieDecoder() override {
    for (AVPacket* p : videoPackets_) av_packet_free(&p);
    sws_freeContext(sws_);
    swr_free(&swr_);
    av_channel_layout_uninit(&swrLayout_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_close_input(&format_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
  }
  LibavMovieDecoder(const LibavMovieDecoder&) = delete;
  LibavMovieDecoder& operator=(const LibavMovieDecoder&) = delete;

  bool Open(const std::string& path, std::string* why) override {
    QuietLibraries();
    auto fail = [why](const std::string& text) {
      if (why) *why = text;
      return false;
    };
    if (!packet_ || !frame_) return fail("out of memory");
    std::error_code ec;
    // Only a regular file: a FIFO or device would block the game or never end.
    if (!std::filesystem::is_regular_file(path, ec)) return fail("Cannot open file \"" + path + "\"");
    format_ = avformat_alloc_context();
    if (!format_) return fail("out of memory");
    format_->format_whitelist = av_strdup(kMovieFormats);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    std::string url = "file:";
    url += path;
    int rc = avformat_open_input(&format_, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return fail(AvError(rc));  // format_ is freed on failure
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) return fail(AvError(rc));

    const AVCodec* videoCodec = nullptr;
    videoIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (videoIndex_ < 0 || !videoCodec) return fail("no video that can be decoded");
    std::string error;
    video_ = OpenCodec(videoCodec, format_->streams[videoIndex_], &error);
    if (!video_) return fail(error);
    if (video_->width <= 0 || video_->height <= 0) return fail("no picture size");
    outWidth_ = std::min(video_->width, kMaxMovieSide);
    outHeight_ = std::min(video_->height, kMaxMovieSide);
    const AVRational rate = av_guess_frame_rate(format_, format_->streams[videoIndex_], nullptr);
    framesPerSecond_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    if (framesPerSecond_ < 1.0 || framesPerSecond_ > 1000.0) framesPerSecond_ = 25.0;

    // The sound is optional: a movie whose sound cannot be decoded plays silent.
    const AVCodec* audioCodec = nullptr;
    audioIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, &audioCodec, 0);
    if (audioIndex_ >= 0 && audioCodec) audio_ = OpenCodec(audioCodec, format_->streams[audioIndex_], &error);
    if (!audio_) audioIndex_ = -1;
    soundEnded_ = audio_ == nullptr;
    for (unsigned i = 0; i < format_->nb_streams; ++i)
      if (static_cast<int>(i) != videoIndex_ && static_cast<int>(i) != audioIndex_)
        format_->streams[i]->discard = AVDISCARD_ALL;
    return true;
  }

  int Width() const override { return video_ ? video_->width : 0; }
  int Height() const override { return video_ ? video_->height : 0; }
  double FramesPerSecond() const override { return framesPerSecond_; }

  void SetOutputSize(int width, int height) override {
    outWidth_ = std::clamp(width, 1, kMaxMovieSide);
    outHeight_ = std::clamp(height, 1, kMaxMovieSide);
  }

  bool NextPicture(std::vector<uint16_t>& pixels, double& timeMs) override {
    if (!video_ || videoDone_) return false;
    for (;;) {
      const int rc = avcodec_receive_frame(video_, frame_);
      if (rc == 0) {
        const bool converted = Convert(pixels);
        timeMs = PictureTime();
        ++pictures_;
        av_frame_unref(frame_);
        if (converted) return true;
        continue;
      }
      if (rc != AVERROR(EAGAIN)) {  // the end, or a decoder that cannot go on
        videoDone_ = true;
        return false;
      }
      if (!videoPackets_.empty()) {
        AVPacket* p = videoPackets_.front();
        videoPackets_.pop_front();
        avcodec_send_packet(video_, p);  // a packet that cannot be decoded is skipped
        av_packet_free(&p);
      } else if (fileEnded_) {
        if (videoFlushed_) {
          videoDone_ = true;
          return false;
        }
        videoFlushed_ = true;
        avcodec_send_packet(video_, nullptr);
      } else {
        ReadPacket();
      }
    }
  }

  void DecodeSoundUntil(double timeMs) override {
    while (!soundEnded_ && !fileEnded_ && SoundMs() < timeMs && videoPackets_.size() < kMaxQueuedPackets)
      ReadPacket();
  }

  void TakeSound(std::vector<int16_t>& out) override {
    out.insert(out.end(), sound_.begin(), sound_.end());
    sound_.clear();
  }

  bool SoundEnded() const override { return soundEnded_; }

private:
  static AVCodecContext* OpenCodec(const AVCodec* codec, const AVStream* stream, std::string* why) {
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) {
      *why = "out of memory";
      return nullptr;
    }
    int rc = avcodec_parameters_to_context(c, stream->codecpar);
    // One thread and exact arithmetic: every run and every machine decodes the same pictures.
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    c->pkt_timebase = stream->time_base;
    if (rc >= 0) rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) {
      *why = AvError(rc);
      avcodec_free_context(&c);
    }
    return c;
  }

  double SoundMs() const { return static_cast<double>(soundFrames_) * 1000.0 / kAudioRate; }

  // The picture's time from the first picture's: its own time stamp, else one picture after
  // the last (AVI stores no presentation times, and a decoder that holds a picture back
  // pairs it with a later packet's decoding time).
  double PictureTime() {
    const AVStream* s = format_->streams[videoIndex_];
    double time = pictures_ == 0 ? 0.0 : lastTime_ + 1000.0 / framesPerSecond_;
    if (frame_->pts != AV_NOPTS_VALUE) {
      if (firstPts_ == AV_NOPTS_VALUE) firstPts_ = frame_->pts;
      // In floating point: time stamps from a damaged file may be anything.
      const double stamped =
          (static_cast<double>(frame_->pts) - static_cast<double>(firstPts_)) * av_q2d(s->time_base) * 1000.0;
      if (std::isfinite(stamped)) time = stamped;
    }
    lastTime_ = time;
    return time;
  }

  // Reads one packet: a picture's is queued, a sound's is decoded at once. At the end of
  // the file the sound decoder gives what it still holds.
  void ReadPacket() {
    const int rc = av_read_frame(format_, packet_);
    if (rc < 0) {
      fileEnded_ = true;
      if (audio_) {
        avcodec_send_packet(audio_, nullptr);
        ReceiveSound();
        Resample(nullptr, 0);
      }
      soundEnded_ = true;
      return;
    }
    if (packet_->stream_index == videoIndex_) {
      if (!videoDone_)
        if (AVPacket* copy = av_packet_clone(packet_)) videoPackets_.push_back(copy);
    } else if (packet_->stream_index == audioIndex_) {
      if (avcodec_send_packet(audio_, packet_) >= 0) ReceiveSound();
    }
    av_packet_unref(packet_);
  }

  void ReceiveSound() {
    while (avcodec_receive_frame(audio_, frame_) == 0) {
      if (PrepareResampler()) Resample(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
      av_frame_unref(frame_);
    }
  }

  // A resampler from the frame's kind of sound to 48 kHz stereo 16-bit, made again when
  // the kind changes.
  bool PrepareResampler() {
    AVChannelLayout layout{};
    if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame_->ch_layout.nb_channels <= 0) {
      const int channels = frame_->ch_layout.nb_channels > 0 ? frame_->ch_layout.nb_channels : 2;
      av_channel_layout_default(&layout, channels);
    } else if (av_channel_layout_copy(&layout, &frame_->ch_layout) < 0) {
      return false;
    }
    const bool same = swr_ && swrFormat_ == frame_->format && swrRate_ == frame_->sample_rate &&
                      av_channel_layout_compare(&swrLayout_, &layout) == 0;
    if (same) {
      av_channel_layout_uninit(&layout);
      return true;
    }
    if (swr_) Resample(nullptr, 0);  // the old kind's last samples
    swr_free(&swr_);
    av_channel_layout_uninit(&swrLayout_);
    swrLayout_ = layout;
    swrFormat_ = frame_->format;
    swrRate_ = frame_->sample_rate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swrRate_ <= 0 ||
        swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &swrLayout_,
                            static_cast<AVSampleFormat>(swrFormat_), swrRate_, 0, nullptr) < 0 ||
        swr_init(swr_) < 0) {
      swr_free(&swr_);
      return false;
    }
    return true;
  }

  // Converts `count` samples (none: what the resampler still holds) onto the sound.
  void Resample(const uint8_t** input, int count) {
    if (!swr_) return;
    const int room = swr_get_out_samples(swr_, count);
    if (room <= 0) return;
    const size_t before = sound_.size();
    sound_.resize(before + 2 * static_cast<size_t>(room));
    uint8_t* out = reinterpret_cast<uint8_t*>(sound_.data() + before);
    const int made = swr_convert(swr_, &out, room, input, count);
    sound_.resize(before + 2 * static_cast<size_t>(std::max(made, 0)));
    soundFrames_ += std::max(made, 0);
  }

  bool Convert(std::vector<uint16_t>& pixels) {
    if (frame_->width <= 0 || frame_->height <= 0 || frame_->format < 0) return false;
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                outWidth_, outHeight_, AV_PIX_FMT_RGB565, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND,
                                nullptr, nullptr, nullptr);
    if (!sws_) return false;
    pixels.assign(static_cast<size_t>(outWidth_) * static_cast<size_t>(outHeight_), 0);
    uint8_t* dest[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    int destStride[4] = {outWidth_ * 2, 0, 0, 0};
    return sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dest, destStride) > 0;
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVChannelLayout swrLayout_{};
  int swrFormat_ = -1;
  int swrRate_ = 0;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  int outWidth_ = 0;
  int outHeight_ = 0;
  double framesPerSecond_ = 25.0;
  int64_t firstPts_ = AV_NOPTS_VALUE;
  int64_t pictures_ = 0;
  double lastTime_ = 0.0;
  int64_t soundFrames_ = 0;
  std::deque<AVPacket*> videoPackets_;
  std::vector<int16_t> sound_;
  bool fileEnded_ = false;
  bool videoFlushed_ = false;
  bool videoDone_ = false;  // NextPicture gave its last: later picture packets are dropped
  bool soundEnded_ = true;
};

}  // namespace

std::unique_ptr<MovieDecoder> MakeMovieDecoder() { return std::make_unique<LibavMovieDecoder>(); }

}  // namespace qav::platform
