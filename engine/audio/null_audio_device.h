#pragma once
// The device for runs without sound hardware (headless runs on a virtual clock): no thread;
// each advance(ms) moves the mixer on by that many ms of frames, so audio time follows the
// clock exactly and completions still arrive.
#include <cstdint>

#include "engine/audio/audio_device.h"

namespace engine::audio {

class NullAudioDevice final : public AudioDevice {
public:
  explicit NullAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  const char* name() const override { return "null"; }
  bool isRealTime() const override { return false; }
  /// Negative durations count as 0. Fractions of a frame carry over to the next call.
  void advance(double ms) override;
  /// Total ms advanced so far.
  double elapsedMs() const { return elapsedMs_; }

private:
  Mixer& mixer_;
  double elapsedMs_ = 0.0;
  int64_t framesDone_ = 0;
};

}  // namespace engine::audio
