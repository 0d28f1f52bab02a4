/*
 * Encodes mono or stereo float samples into an Ogg Vorbis file with libvorbis. Samples enter the
 * analysis buffer in chunks and come out as blocks, then packets, which the Ogg stream gathers
 * into pages for writePages() to store. Arguments out of range are refused before the file is
 * opened, so an existing file survives them; a later failure can leave an empty or partial file.
 */
#include "engine/audio/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine::audio {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Without flush only the pages libogg considers full are written and the rest waits for more
// packets; with flush the remainder goes out too. Having no page to write counts as success.
bool writePages(ogg_stream_state& os, std::FILE* f, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len))
      return false;
  }
  return true;
}

}  // namespace

bool writeOgg(const std::string& path, const float* interleaved, int64_t frames, int channels,
              int sampleRate, Console& console, float quality) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || frames < 0) {
    console.print("audio: cannot write " + path + " (unsupported format)");
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    console.print("audio: cannot write " + path);
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    console.print("audio: cannot write " + path + " (encoder refuses the format)");
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4f524249);  // fixed serial number: identical bytes every run

  bool ok = true;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushed so that the audio starts on a page of its own, as Vorbis in Ogg requires.
  ok = writePages(os, file.get(), true);

  constexpr int64_t kChunk = 4096;
  for (int64_t at = 0; ok;) {
    // For 10000 frames the passes take 4096, 4096 and 1808, then one with n = 0 marks the end.
    // Zero frames go straight to that last pass.
    const int64_t n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = interleaved[(at + i) * channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    }
    while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        ok = writePages(os, file.get(), false);
      }
    }
    // Tested after the drain, because marking the end releases the last blocks, which still have
    // to be written.
    if (n <= 0) break;
  }
  ok = ok && writePages(os, file.get(), true);

  // Cleared in reverse order of setup, with vi last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // The closer ignores the result of fclose, so buffered bytes are pushed out here, where a full
  // disk can still be noticed.
  if (std::fflush(file.get()) != 0) ok = false;
  if (!ok) console.print("audio: cannot write " + path);
  return ok;
}

}  // namespace engine::audio
