#pragma once
// What a caller passes to Mixer::play and what it gets back when the sound ends.
#include <functional>
#include <memory>

namespace engine::audio {

class Sound;

/// Delivered on the main thread by Mixer::dispatchCompletions, once per play that started.
struct Completion {
  /// The channel it played on, 1 .. channel count.
  int channel = 0;
  /// The sound that played (kept alive until the handler returns).
  std::shared_ptr<Sound> sound;
  /// True when it ran to its end (after all its loops); false when stopped, faded out or
  /// released.
  bool completed = false;
};

using CompletionHandler = std::function<void(const Completion&)>;

struct PlayOptions {
  /// Channel to play on, 1 .. channel count (reserved ones included); 0 (default) takes the
  /// lowest free unreserved channel. A busy channel given explicitly is not interrupted: the
  /// play is refused (stop the channel first to replace what it plays).
  int channel = 0;
  /// Extra passes: 0 (default) plays once, n plays n + 1 times, -1 loops until stopped.
  int loops = 0;
  /// Linear fade from silence to full gain over this many ms; 0 (default) starts at full gain.
  int fadeInMs = 0;
  /// Called on the main thread when the play ends; may be empty.
  CompletionHandler onComplete;

  // Chainable setters: PlayOptions().setChannel(1).setLoops(-1).setFadeInMs(8000).
  PlayOptions& setChannel(int c) { channel = c; return *this; }
  PlayOptions& setLoops(int n) { loops = n; return *this; }
  PlayOptions& setFadeInMs(int ms) { fadeInMs = ms; return *this; }
  PlayOptions& setOnComplete(CompletionHandler h) { onComplete = std::move(h); return *this; }
};

}  // namespace engine::audio
