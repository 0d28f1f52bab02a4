#include "engine/audio/null_audio_device.h"

#include <cmath>

namespace engine::audio {

void NullAudioDevice::advance(double ms) {
  if (!(ms > 0.0)) return;
  elapsedMs_ += ms;
  // Derived from the running total, not summed per call, so rounding never drifts.
  const auto target =
      static_cast<int64_t>(std::floor(elapsedMs_ * mixer_.sampleRate() / 1000.0 + 1e-6));
  if (target > framesDone_) {
    mixer_.advance(target - framesDone_);
    framesDone_ = target;
  }
}

}  // namespace engine::audio
