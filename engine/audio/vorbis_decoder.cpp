#include "engine/audio/vorbis_decoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cstring>

namespace engine::audio {

namespace {
// Source frames decoded per step: small enough that one step on the audio thread stays well
// under a millisecond, large enough that stb's per-call overhead does not matter.
constexpr int kChunkFrames = 1024;
}  // namespace

VorbisDecoder::~VorbisDecoder() { close(); }

bool VorbisDecoder::open(const std::string& path, int outputRate) {
  close();
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
  if (!v) {
    error_ = err == VORBIS_file_open_failure ? OpenError::CannotOpen : OpenError::NotVorbis;
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const unsigned int samples = stb_vorbis_stream_length_in_samples(v);
  if (samples == 0 || info.sample_rate == 0 || info.channels <= 0 || outputRate <= 0) {
    stb_vorbis_close(v);
    error_ = OpenError::Empty;
    return false;
  }
  vorbis_ = v;
  error_ = OpenError::None;
  outputRate_ = outputRate;
  sourceRate_ = static_cast<int>(info.sample_rate);
  sourceChannels_ = info.channels;
  sourceLength_ = samples;
  // Output frame i samples the source at i * sourceRate / outputRate; the pass ends at the first
  // output frame that would fall past the last source frame.
  length_ = (sourceLength_ * outputRate_ + sourceRate_ - 1) / sourceRate_;
  position_ = 0;
  faulted_ = false;
  buffer_.assign(static_cast<size_t>(kChunkFrames + 2) * 2, 0.0f);
  bufferStart_ = 0;
  bufferFrames_ = 0;
  planar_.assign(static_cast<size_t>(kChunkFrames) * sourceChannels_, 0.0f);
  planarPtr_.resize(sourceChannels_);
  for (int c = 0; c < sourceChannels_; ++c) planarPtr_[c] = planar_.data() + c * kChunkFrames;
  return true;
}

void VorbisDecoder::close() {
  if (vorbis_) stb_vorbis_close(vorbis_);
  vorbis_ = nullptr;
  sourceRate_ = sourceChannels_ = 0;
  sourceLength_ = length_ = position_ = 0;
  bufferStart_ = 0;
  bufferFrames_ = 0;
}

bool VorbisDecoder::seek(int64_t frame) {
  if (!vorbis_) return false;
  frame = std::clamp<int64_t>(frame, 0, length_);
  position_ = frame;
  bufferFrames_ = 0;
  const int64_t source = frame * sourceRate_ / outputRate_;
  bufferStart_ = source;
  if (frame == length_) return true;  // nothing left to read in this pass
  const int ok = source == 0 ? stb_vorbis_seek_start(vorbis_)
                             : stb_vorbis_seek(vorbis_, static_cast<unsigned int>(source));
  if (!ok) {
    faulted_ = true;
    return false;
  }
  return true;
}

// Appends one chunk of decoded source frames, first dropping those before the frame the next
// output frame needs. Keeps bufferStart_ + bufferFrames_ equal to the decoder's next frame.
bool VorbisDecoder::decodeChunk() {
  const int64_t keepFrom = position_ * sourceRate_ / outputRate_;
  const int drop = static_cast<int>(std::clamp<int64_t>(keepFrom - bufferStart_, 0, bufferFrames_));
  if (drop > 0) {
    std::memmove(buffer_.data(), buffer_.data() + drop * 2,
                 sizeof(float) * 2 * static_cast<size_t>(bufferFrames_ - drop));
    bufferStart_ += drop;
    bufferFrames_ -= drop;
  }
  const int room = static_cast<int>(buffer_.size() / 2) - bufferFrames_;
  const int want = std::min(kChunkFrames, room);
  if (want <= 0) return false;
  const int got = stb_vorbis_get_samples_float(vorbis_, sourceChannels_, planarPtr_.data(), want);
  if (got <= 0) return false;
  mapToStereo(got);
  return true;
}

void VorbisDecoder::mapToStereo(int frames) {
  // Vorbis channel order puts the right front channel third for 3, 5 and more channels
  // (L, C, R, ...) and second for 2 and 4.
  const float* left = planarPtr_[0];
  const float* right = sourceChannels_ == 1   ? planarPtr_[0]
                       : sourceChannels_ == 2 || sourceChannels_ == 4 ? planarPtr_[1]
                                                                      : planarPtr_[2];
  float* out = buffer_.data() + static_cast<size_t>(bufferFrames_) * 2;
  for (int i = 0; i < frames; ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  bufferFrames_ += frames;
}

int VorbisDecoder::read(float* stereo, int frames) {
  if (!vorbis_ || frames <= 0) return 0;
  const int total = static_cast<int>(std::min<int64_t>(frames, length_ - position_));
  int n = 0;
  if (sourceRate_ == outputRate_) {
    while (n < total) {
      const int64_t end = bufferStart_ + bufferFrames_;
      if (position_ >= end && !decodeChunk()) break;
      const int avail = static_cast<int>(bufferStart_ + bufferFrames_ - position_);
      const int k = std::min(avail, total - n);
      std::memcpy(stereo + 2 * n, buffer_.data() + (position_ - bufferStart_) * 2,
                  sizeof(float) * 2 * static_cast<size_t>(k));
      n += k;
      position_ += k;
    }
  } else {
    // Linear interpolation between neighbouring source frames; the last frame is held rather
    // than blended with silence, so a looped pass joins the next one without a dip.
    while (n < total) {
      const int64_t num = position_ * sourceRate_;
      const int64_t s0 = num / outputRate_;
      const int64_t s1 = std::min(s0 + 1, sourceLength_ - 1);
      if (s1 >= bufferStart_ + bufferFrames_ && !decodeChunk()) break;
      if (s1 >= bufferStart_ + bufferFrames_) continue;  // a short packet; decode further
      const float t = static_cast<float>(num % outputRate_) / static_cast<float>(outputRate_);
      const float* a = buffer_.data() + (s0 - bufferStart_) * 2;
      const float* b = buffer_.data() + (s1 - bufferStart_) * 2;
      stereo[2 * n] = a[0] + (b[0] - a[0]) * t;
      stereo[2 * n + 1] = a[1] + (b[1] - a[1]) * t;
      ++n;
      ++position_;
    }
  }
  if (n < total) {
    // The file ended before its header said it would: pad with silence so that the pass keeps
    // its declared length (timing and completions stay exact) and remember the fault.
    faulted_ = true;
    std::fill(stereo + 2 * n, stereo + 2 * total, 0.0f);
    position_ += total - n;
    n = total;
  }
  return n;
}

}  // namespace engine::audio
