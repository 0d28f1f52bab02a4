#pragma once
// The engine's software mixer: numbered channels that play whole sounds or streams with
// per-channel and master volume, loops, linear fades and completion events.
//
// Threading. Two threads touch a mixer: the main (frame) thread, which calls everything except
// mix(), and the audio device's thread, which calls mix() (with the null device the main thread
// calls advance() instead). One mutex guards all channel state; mix() holds it for the length of
// one device buffer, the main thread only for a state change or read, so reads such as
// isChannelPlaying() always see a consistent mixer. Streams decode inside mix(), in chunks of
// about 1024 frames per stream, on the audio thread: that is the thread that needs the samples,
// it keeps timing exact and deterministic (no ring buffer to underrun), and one chunk costs far
// less than one buffer's time. The main thread never decodes audio: loadStream() only opens the
// file and reads its headers, and advance() moves time on without producing samples.
// Code outside the mixer is never called from the audio thread: a play that ends there queues
// its completion, and dispatchCompletions(), called once per frame by the engine, delivers the
// queue on the main thread in the order the plays ended. Sounds are never freed on the audio
// thread either; a finished play's handle travels back with its completion.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/play_options.h"
#include "engine/audio/sound.h"
#include "engine/audio/voice.h"
#include "engine/system/console.h"

namespace engine::audio {

class Mixer {
public:
  /// `channelCount` channels numbered 1 .. channelCount (at least 1); `sampleRate` in Hz
  /// (at least 1): the rate of every sound it plays and of mix() output. Failures are written
  /// to `console` as one line each; the console must outlive the mixer.
  explicit Mixer(Console& console, int channelCount = 32, int sampleRate = 44100);
  /// Pending completions are dropped without calling them. Close the device first.
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int channelCount() const { return static_cast<int>(channels_.size()); }
  int sampleRate() const { return sampleRate_; }

  // --- Sounds ---------------------------------------------------------------------------------
  /// Decodes an Ogg Vorbis file whole, converted to this mixer's rate in stereo. nullptr and one
  /// console line when the file is missing or unreadable. A file shorter than its header says
  /// loads what it holds and logs one line.
  std::shared_ptr<Sound> loadSound(const std::string& path);
  /// Opens an Ogg Vorbis file for streaming; nothing is decoded until it plays. nullptr and one
  /// console line when the file is missing or unreadable.
  std::shared_ptr<Sound> loadStream(const std::string& path);
  /// Stops every channel playing the sound (completed = false), frees its samples or closes its
  /// file; it plays no more. Releasing nullptr or twice does nothing.
  void release(const std::shared_ptr<Sound>& sound);

  // --- Channels -------------------------------------------------------------------------------
  /// Reserves channels 1 .. n (clamped to 0 .. channelCount) for explicit use: play() with
  /// channel 0, findFreeChannel() and freeChannelCount() skip them. Answers the number reserved.
  /// Default 0.
  int reserveChannels(int n);
  int reservedChannels() const;

  /// Starts `sound` and answers the channel (1 .. channelCount), or 0 when it was not played:
  /// no free unreserved channel, the given channel busy or not a channel, nullptr or a released
  /// sound, or a stream already playing (a stream has one read position). A play that answered
  /// 0 never completes; every other play completes exactly once.
  int play(const std::shared_ptr<Sound>& sound, PlayOptions options = {});
  /// Stops the channel at once (0 = every channel); its completion has completed = false.
  void stop(int channel = 0);
  /// Fades the channel (0 = every channel) from its present gain to silence over `ms`
  /// (0 stops at once), then stops it with completed = false; a sound that ends first completes
  /// with completed = true. Idle channels are left alone.
  void fadeOut(int channel, int ms);

  /// Channel volume, 0 to 1 (clamped), default 1; 0 = every channel. Kept across plays.
  /// false and one line for a bad channel number.
  bool setVolume(int channel, float volume);
  /// The channel's volume; 0 and one line for a bad channel number (0 included).
  float getVolume(int channel) const;
  /// Gain applied to the whole mix, 0 to 1 (clamped), default 1.
  void setMasterVolume(float volume);
  float getMasterVolume() const;

  /// True while a play runs on the channel, through its fade-out; false for a bad number.
  bool isChannelPlaying(int channel) const;
  /// The number of free unreserved channels.
  int freeChannelCount() const;
  /// The lowest free unreserved channel, or 0 when none is free.
  int findFreeChannel() const;

  // --- Time -----------------------------------------------------------------------------------
  /// Renders `frames` interleaved stereo frames into `out` (overwritten), clamped to -1 .. 1.
  /// Called by the audio device's thread, or by tests.
  void mix(float* out, int frames);
  /// Moves time on by `frames` exactly as mix() would, without producing samples (the null
  /// device: positions, fades, loops and completions advance; nothing is decoded).
  void advance(int64_t frames);
  /// Calls the handlers of the plays that ended since the last call, in the order they ended,
  /// and answers how many ended. Main thread only; handlers may play, stop and load. A call from
  /// inside a handler does nothing.
  int dispatchCompletions();

private:
  struct Pending {
    Completion completion;
    CompletionHandler handler;
    bool decodeFault = false;
    int offset = 0;  // frame within the mix block at which it ended (orders one block's ends)
  };

  bool validChannel(int channel) const { return channel >= 1 && channel <= channelCount(); }
  void badChannel(const char* what, int channel) const;
  int findFreeLocked() const;
  void finishLocked(int channel, bool completed, std::vector<Pending>& into, int offset = 0);
  void run(float* out, int frames);
  void logOpenFailure(const std::string& path, VorbisDecoder::OpenError error) const;

  Console& console_;
  const int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> channels_;  // index = channel - 1
  int reserved_ = 0;
  float master_ = 1.0f;
  std::vector<Pending> pending_;     // ended, not yet delivered
  std::vector<Pending> blockEnds_;   // ends within one block, before ordering (audio thread)
  std::vector<Pending> delivering_;  // the batch being delivered (main thread)
  std::vector<float> scratch_;       // decoded stream frames for one block
  bool dispatching_ = false;         // main thread only
};

}  // namespace engine::audio
