#pragma once
// The playback state of one mixer channel and its rendering. Used only by the mixer, under its
// lock; nothing here calls out.
#include <cstdint>
#include <memory>

#include "engine/audio/play_options.h"
#include "engine/audio/sound.h"

namespace engine::audio {

class Voice {
public:
  /// How a render call ended the voice, if it did.
  struct End {
    bool ended = false;
    bool completed = false;  // ran to its end rather than faded out
    int offset = 0;          // frame of the render call at which it ended
  };

  /// Channel volume, 0 to 1, default 1. A property of the channel: it survives plays.
  float volume = 1.0f;

  bool active() const { return sound_ != nullptr; }
  const std::shared_ptr<Sound>& sound() const { return sound_; }

  /// Starts `sound` from its first frame. `loops` as in PlayOptions; `fadeInFrames` >= 0.
  void start(std::shared_ptr<Sound> sound, int loops, int64_t fadeInFrames,
             CompletionHandler onComplete);
  /// Ramps linearly from the present gain to silence over `frames` (> 0) and then ends.
  void fadeOut(int64_t frames);
  /// What a finished play hands back for its completion.
  struct Finished {
    std::shared_ptr<Sound> sound;
    CompletionHandler handler;
    bool decodeFault = false;  // a stream came up short of its declared length
  };
  /// Ends playback and leaves the voice idle.
  Finished finish();

  /// Adds `frames` frames, scaled by volume and fade gain, into `out` (interleaved stereo), or
  /// only moves time on when `out` is null. `scratch` holds at least 2 * frames floats. The
  /// voice stays active in the returned End; the caller finishes it.
  End render(float* out, int frames, float* scratch);

  /// Fade gain now, 0 to 1 (1 when no fade runs).
  float fadeGain() const;

private:
  bool settle(int offset, End& end);
  void addSamples(float* out, int frames, float* scratch);

  std::shared_ptr<Sound> sound_;
  CompletionHandler handler_;
  int64_t pos_ = 0;    // frame within the current pass
  int loopsLeft_ = 0;  // -1 forever
  double fadeFrom_ = 1.0, fadeTo_ = 1.0;
  int64_t fadeLen_ = 0;  // 0: no fade runs
  int64_t fadeAt_ = 0;
  bool stopAtFadeEnd_ = false;
  bool fault_ = false;
};

}  // namespace engine::audio
