// Ogg Vorbis encoding on libvorbisenc and Opus encoding on libopusenc, into memory.
#include "platform/audio/OggEncoders.h"

#include <opusenc.h>
#include <vorbis/vorbisenc.h>

#include <cstdlib>

namespace qav::platform {
namespace {

// Turns interleaved 16-bit stereo into complete Ogg files held in a vector. EncodeVorbis drives
// each stage itself, from samples to blocks, packets and pages, and Append copies every finished
// page to the result. EncodeOpus leaves those stages to libopusenc, which delivers its bytes
// through a callback.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeVorbis(std::span<const int16_t> stereo, int rate) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Nothing but info exists yet, so it is all there is to clear before returning the empty result.
  if (vorbis_encode_init_vbr(&info, 2, rate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // A Vorbis stream must begin with these three packets in this order: identification, comment,
  // codebooks.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing the headers forces out even a part-filled page, so the audio starts on a page of its
  // own as the format demands.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  const size_t frames = stereo.size() / 2;
  for (size_t at = 0;;) {
    // Feeds at most 1024 frames a pass: 2500 frames go in as 1024, 1024 and 452, and then a pass
    // with 0 ends the stream.
    const size_t n = std::min<size_t>(frames - at, 1024);
    if (n == 0) {
      // Zero frames tells the encoder that the input is over, so it gives out what it still holds
      // and marks the last packet as the end.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        // Scales to the encoder's float range: -32768 becomes -1.0 and 16384 becomes 0.5.
        buffer[0][i] = stereo[2 * (at + i)] / 32768.0f;
        buffer[1][i] = stereo[2 * (at + i) + 1] / 32768.0f;
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    bool ended = false;
    // A pass may yield no block or several, since the encoder keeps samples back until it has
    // enough to choose a block size.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (n == 0 || ended) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
  // Torn down in reverse order of setup; dsp and block refer to info, so it is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<uint8_t> EncodeOpus(std::span<const int16_t> stereo) {
  std::vector<uint8_t> out;
  OpusEncCallbacks callbacks = {
      [](void* user, const unsigned char* data, opus_int32 len) {
        // The user pointer is the address of `out`, given when the encoder is created. Returning 0
        // reports success to the library.
        auto* o = static_cast<std::vector<uint8_t>*>(user);
        o->insert(o->end(), data, data + len);
        return 0;
      },
      [](void*) { return 0; }};
  OggOpusComments* comments = ope_comments_create();
  int error = 0;
  OggOpusEnc* enc = ope_encoder_create_callbacks(&callbacks, &out, comments, 48000, 2, 0, &error);
  if (enc != nullptr) {
    ope_encoder_write(enc, stereo.data(), static_cast<int>(stereo.size() / 2));
    // Draining pushes out the buffered tail and the final page; destroying the encoder without it
    // would lose them.
    ope_encoder_drain(enc);
    ope_encoder_destroy(enc);
  }
  ope_comments_destroy(comments);
  return out;
}

}  // namespace qav::platform
