#include "engine/audio/voice.h"

#include <algorithm>

namespace engine::audio {

void Voice::start(std::shared_ptr<Sound> sound, int loops, int64_t fadeInFrames,
                  CompletionHandler onComplete) {
  sound_ = std::move(sound);
  handler_ = std::move(onComplete);
  pos_ = 0;
  loopsLeft_ = loops < 0 ? -1 : loops;
  fadeFrom_ = 0.0;
  fadeTo_ = 1.0;
  fadeLen_ = std::max<int64_t>(fadeInFrames, 0);
  fadeAt_ = 0;
  stopAtFadeEnd_ = false;
  fault_ = false;
}

void Voice::fadeOut(int64_t frames) {
  fadeFrom_ = fadeGain();
  fadeTo_ = 0.0;
  fadeLen_ = std::max<int64_t>(frames, 1);
  fadeAt_ = 0;
  stopAtFadeEnd_ = true;
}

Voice::Finished Voice::finish() {
  Finished f{std::move(sound_), std::move(handler_), fault_};
  sound_.reset();
  handler_ = nullptr;
  fadeLen_ = 0;
  fadeTo_ = 1.0;
  stopAtFadeEnd_ = false;
  return f;
}

float Voice::fadeGain() const {
  if (fadeLen_ <= 0) return static_cast<float>(fadeTo_);
  return static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<double>(fadeAt_) /
                                            static_cast<double>(fadeLen_));
}

// Handles what happens exactly at the current frame: the end of a pass (loop or end) and the
// end of a fade (full gain reached, or the fade-out's stop). True when the voice has ended.
bool Voice::settle(int offset, End& end) {
  const int64_t length = sound_->frames();
  if (pos_ >= length) {
    // A sound without frames ends at once even when looping, rather than spinning forever.
    if (loopsLeft_ == 0 || length == 0) {
      end = {true, true, offset};
      return true;
    }
    if (loopsLeft_ > 0) --loopsLeft_;
    pos_ = 0;
  }
  if (fadeLen_ > 0 && fadeAt_ >= fadeLen_) {
    if (stopAtFadeEnd_) {
      end = {true, false, offset};
      return true;
    }
    fadeLen_ = 0;  // fade-in done: fadeTo_ is the gain from here on
  }
  return false;
}

Voice::End Voice::render(float* out, int frames, float* scratch) {
  End end;
  if (!sound_) return end;
  int done = 0;
  while (done < frames) {
    if (settle(done, end)) return end;
    int64_t k = std::min<int64_t>(frames - done, sound_->frames() - pos_);
    if (fadeLen_ > 0) k = std::min(k, fadeLen_ - fadeAt_);
    const int n = static_cast<int>(k);
    if (out) addSamples(out + 2 * done, n, scratch);
    pos_ += n;
    if (fadeLen_ > 0) fadeAt_ += n;
    done += n;
  }
  // Settle once more so that a sound whose last frame was the last one rendered here ends in
  // this call, not at the start of the next.
  settle(frames, end);
  return end;
}

void Voice::addSamples(float* out, int frames, float* scratch) {
  const float* src;
  if (VorbisDecoder* dec = sound_->stream_.get()) {
    // The decoder lags behind after a wrap, a fresh start or time moved on without samples.
    if (dec->position() != pos_) dec->seek(pos_);
    dec->read(scratch, frames);
    if (dec->faulted()) fault_ = true;
    src = scratch;
  } else {
    src = sound_->pcm_.data() + pos_ * 2;
  }
  if (fadeLen_ <= 0) {
    const float g = volume * static_cast<float>(fadeTo_);
    for (int i = 0; i < 2 * frames; ++i) out[i] += src[i] * g;
    return;
  }
  const double step = (fadeTo_ - fadeFrom_) / static_cast<double>(fadeLen_);
  for (int i = 0; i < frames; ++i) {
    const float g =
        volume * static_cast<float>(fadeFrom_ + step * static_cast<double>(fadeAt_ + i));
    out[2 * i] += src[2 * i] * g;
    out[2 * i + 1] += src[2 * i + 1] * g;
  }
}

}  // namespace engine::audio
