#pragma once
// SDL's default audio output at the mixer's rate, stereo 32-bit float; SDL's audio thread pulls
// one buffer at a time from Mixer::mix. With SDL_AUDIODRIVER=dummy it runs in real time without
// hardware.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_device.h"

namespace engine::audio {

class SdlAudioDevice final : public AudioDevice {
public:
  /// Initialises SDL audio and opens the default device, started; nullptr and one console line
  /// when either fails.
  static std::unique_ptr<SdlAudioDevice> open(Mixer& mixer, Console& console);
  /// Closes the device: after it returns the mixer is no longer called.
  ~SdlAudioDevice() override;

  const char* name() const override { return "sdl"; }
  bool isRealTime() const override { return true; }
  void advance(double) override {}
  /// Frames per device buffer that SDL granted.
  int bufferFrames() const { return bufferFrames_; }

private:
  SdlAudioDevice(Mixer& mixer, uint32_t id, int bufferFrames)
      : mixer_(mixer), id_(id), bufferFrames_(bufferFrames) {}
  static void callback(void* self, uint8_t* stream, int bytes);

  Mixer& mixer_;
  uint32_t id_;
  int bufferFrames_;
};

}  // namespace engine::audio
