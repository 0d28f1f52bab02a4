#pragma once
// Where the mixer's output goes. The engine owns one device for the run and calls advance()
// once per frame with the frame's duration; a real-time device ignores it and pulls from the
// mixer on its own thread, the null device moves the mixer's time on by exactly that much.
#include <memory>

#include "engine/audio/mixer.h"
#include "engine/system/console.h"

namespace engine::audio {

class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  /// A short name for diagnostics ("sdl", "null").
  virtual const char* name() const = 0;
  /// True when the device pulls samples on its own thread in real time.
  virtual bool isRealTime() const = 0;
  /// The frame's duration in ms (>= 0); see above.
  virtual void advance(double ms) = 0;
};

/// SDL's audio device when one opens, else the null device after one console line. The device
/// must be destroyed before the mixer.
std::unique_ptr<AudioDevice> openAudioDevice(Mixer& mixer, Console& console);

}  // namespace engine::audio
