#pragma once
// A loaded sound: either decoded whole into memory (effects) or a stream that is decoded bit by
// bit while it plays (music). Made by Mixer::loadSound / Mixer::loadStream, or from samples
// with fromPcm; shared by handle, so a channel playing it keeps it alive.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/vorbis_decoder.h"

namespace engine::audio {

class Sound {
public:
  /// A whole sound from interleaved stereo frames (left, right, left, ...) at the rate of the
  /// mixer that plays it; values nominally -1 to 1. An odd trailing value is dropped. For
  /// synthesised tones and tests; `name` only labels it in console lines.
  static std::shared_ptr<Sound> fromPcm(std::vector<float> interleavedStereo,
                                        std::string name = "pcm");

  /// True for a stream (decoded while playing; plays on one channel at a time).
  bool isStream() const { return stream_ != nullptr; }
  /// The file it came from, or the name given to fromPcm.
  const std::string& path() const { return path_; }
  /// Length of one pass in mixer frames; 0 once released.
  int64_t frames() const { return frames_; }
  /// True after Mixer::release; a released sound no longer plays.
  bool isReleased() const { return released_; }
  /// Whole sounds only: the decoded interleaved stereo frames (empty for streams).
  const std::vector<float>& samples() const { return pcm_; }

private:
  friend class Mixer;
  friend class Voice;
  Sound() = default;
  // Builders for the mixer, which reports failures; nullptr when the file cannot be used.
  static std::shared_ptr<Sound> decodeWhole(const std::string& path, int rate,
                                            VorbisDecoder::OpenError& error, bool& truncated);
  static std::shared_ptr<Sound> openStream(const std::string& path, int rate,
                                           VorbisDecoder::OpenError& error);

  std::string path_;
  int64_t frames_ = 0;
  std::vector<float> pcm_;                 // whole sounds
  std::unique_ptr<VorbisDecoder> stream_;  // streams; touched only under the mixer's lock
  int playingChannel_ = 0;                 // streams: the channel playing it, 0 when none
  bool released_ = false;
  bool faultReported_ = false;  // a short decode has been logged once
};

}  // namespace engine::audio
