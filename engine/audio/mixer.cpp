/*
 * Mixes numbered channels into stereo output and hands finished plays back to the main thread.
 * play() starts a voice, run() renders the active voices or just moves them on when there is no
 * output buffer, and finishLocked() turns each ended play into a queued record.
 * dispatchCompletions() takes the queue under the lock but calls the handlers after letting it go,
 * so they can call back into the mixer. The mutex is not recursive: methods ending in Locked
 * expect the caller to hold it, and console lines are printed while it is free.
 */
#include "engine/audio/mixer.h"

#include <algorithm>

namespace engine::audio {

namespace {

// Frames mixed per step; bounds the scratch buffers so mix() never allocates for samples.
constexpr int kBlockFrames = 1024;

float clampUnit(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN -> 0

// Rounds to the nearest frame: 5 ms at 44100 Hz is 220.5 frames and gives 221. Zero and negative
// times give 0, which fadeOut() takes as a stop at once.
int64_t msToFrames(int64_t ms, int rate) {
  return ms <= 0 ? 0 : (ms * rate + 500) / 1000;
}

}  // namespace

Mixer::Mixer(Console& console, int channelCount, int sampleRate)
    : console_(console), sampleRate_(std::max(sampleRate, 1)),
      channels_(static_cast<size_t>(std::max(channelCount, 1))) {
  // Two floats per frame, for left and right.
  scratch_.resize(static_cast<size_t>(kBlockFrames) * 2);
  // Each channel ends at most once per play, so these rarely grow on the audio thread.
  pending_.reserve(channels_.size() * 4);
  // A channel can end only once within one run(), because starting another play needs the lock, so
  // one slot per channel is enough.
  blockEnds_.reserve(channels_.size());
  delivering_.reserve(channels_.size() * 4);
}

Mixer::~Mixer() {
  std::lock_guard lock(mutex_);
  for (Voice& v : channels_) {
    if (!v.active()) continue;
    Voice::Finished f = v.finish();
    // Handles held elsewhere can keep a sound alive after the mixer, and a stream left marked
    // would look busy for good.
    f.sound->playingChannel_ = 0;
  }
}

// --- Sounds ---------------------------------------------------------------------------------

void Mixer::logOpenFailure(const std::string& path, VorbisDecoder::OpenError error) const {
  switch (error) {
    case VorbisDecoder::OpenError::CannotOpen:
      console_.print("audio: cannot open " + path);
      break;
    case VorbisDecoder::OpenError::Empty:
      console_.print("audio: cannot read " + path + " (no samples)");
      break;
    default:
      console_.print("audio: cannot read " + path + " (not Ogg Vorbis)");
      break;
  }
}

std::shared_ptr<Sound> Mixer::loadSound(const std::string& path) {
  VorbisDecoder::OpenError error{};
  bool truncated = false;
  std::shared_ptr<Sound> s = Sound::decodeWhole(path, sampleRate_, error, truncated);
  if (!s) {
    logOpenFailure(path, error);
    return nullptr;
  }
  if (truncated) {
    console_.print("audio: " + path + " ends before its header says; loaded what it holds");
    // Marks the fault as told, so dispatchCompletions() does not log the same file again.
    s->faultReported_ = true;
  }
  return s;
}

std::shared_ptr<Sound> Mixer::loadStream(const std::string& path) {
  VorbisDecoder::OpenError error{};
  std::shared_ptr<Sound> s = Sound::openStream(path, sampleRate_, error);
  if (!s) logOpenFailure(path, error);
  return s;
}

void Mixer::release(const std::shared_ptr<Sound>& sound) {
  if (!sound) return;
  std::vector<float> samples;
  std::unique_ptr<VorbisDecoder> stream;
  {
    std::lock_guard lock(mutex_);
    // Tested under the lock that also guards the change, so the samples and stream are taken out
    // only once.
    if (sound->released_) return;
    // Plays are ended before the data is moved away, so no voice is left reading an emptied sound.
    // Their completions still carry the handle.
    for (int ch = 1; ch <= channelCount(); ++ch)
      if (channels_[ch - 1].sound() == sound) finishLocked(ch, false, pending_);
    sound->released_ = true;
    sound->frames_ = 0;
    samples.swap(sound->pcm_);
    stream = std::move(sound->stream_);
  }
  // The samples and the file are freed here, outside the lock the audio thread waits on.
}

// --- Channels -------------------------------------------------------------------------------

void Mixer::badChannel(const char* what, int channel) const {
  console_.print("audio: " + std::string(what) + ": no channel " + std::to_string(channel) +
                 " (1 to " + std::to_string(channelCount()) + ")");
}

// Plays already running on the newly reserved channels go on; only later automatic choices skip
// them.
int Mixer::reserveChannels(int n) {
  std::lock_guard lock(mutex_);
  reserved_ = std::clamp(n, 0, channelCount());
  return reserved_;
}

int Mixer::reservedChannels() const {
  std::lock_guard lock(mutex_);
  return reserved_;
}

int Mixer::findFreeLocked() const {
  // Index and channel number differ by one: with 4 reserved, the search starts at index 4, which
  // is channel 5.
  for (int i = reserved_; i < channelCount(); ++i)
    if (!channels_[i].active()) return i + 1;
  return 0;
}

// The channel must be active, as the finished sound is used without a null test. The sound's
// handle moves into the record, so its last reference is not dropped here, possibly on the audio
// thread. Stops pass pending_ directly, while run() passes blockEnds_ so that its ends can be
// sorted first.
void Mixer::finishLocked(int channel, bool completed, std::vector<Pending>& into, int offset) {
  Voice::Finished f = channels_[channel - 1].finish();
  if (f.sound->isStream()) f.sound->playingChannel_ = 0;
  into.push_back(Pending{Completion{channel, std::move(f.sound), completed}, std::move(f.handler),
                         f.decodeFault, offset});
}

int Mixer::play(const std::shared_ptr<Sound>& sound, PlayOptions options) {
  if (!sound) return 0;  // a failed load has already said so
  if (options.channel != 0 && !validChannel(options.channel)) {
    badChannel("play", options.channel);
    return 0;
  }
  // Carries the stream's channel out of the locked block, so the message is printed without making
  // the audio thread wait.
  int busyOn = 0;
  {
    std::lock_guard lock(mutex_);
    // Read under the lock because release() sets it there; a sound cannot be released between this
    // test and the start.
    if (sound->released_) return 0;
    const int ch = options.channel != 0 ? options.channel : findFreeLocked();
    if (ch == 0) return 0;
    // A busy channel is never cut off: that would click, and end a play its owner still counts on.
    if (channels_[ch - 1].active()) return 0;
    if (sound->isStream() && sound->playingChannel_ != 0) {
      busyOn = sound->playingChannel_;
    } else {
      channels_[ch - 1].start(sound, options.loops, msToFrames(options.fadeInMs, sampleRate_),
                              std::move(options.onComplete));
      if (sound->isStream()) sound->playingChannel_ = ch;
      return ch;
    }
  }
  console_.print("audio: " + sound->path() + " is already playing on channel " +
                 std::to_string(busyOn));
  return 0;
}

// Only queues the completions; the handlers run at the next dispatchCompletions(). With channel 0
// they are queued in channel order.
void Mixer::stop(int channel) {
  if (channel != 0 && !validChannel(channel)) return badChannel("stop", channel);
  std::lock_guard lock(mutex_);
  for (int ch = 1; ch <= channelCount(); ++ch)
    if ((channel == 0 || ch == channel) && channels_[ch - 1].active())
      finishLocked(ch, false, pending_);
}

void Mixer::fadeOut(int channel, int ms) {
  if (channel != 0 && !validChannel(channel)) return badChannel("fadeOut", channel);
  const int64_t frames = msToFrames(ms, sampleRate_);
  std::lock_guard lock(mutex_);
  for (int ch = 1; ch <= channelCount(); ++ch) {
    if ((channel != 0 && ch != channel) || !channels_[ch - 1].active()) continue;
    if (frames == 0)
      finishLocked(ch, false, pending_);
    else
      channels_[ch - 1].fadeOut(frames);
  }
}

bool Mixer::setVolume(int channel, float volume) {
  if (channel != 0 && !validChannel(channel)) {
    badChannel("setVolume", channel);
    return false;
  }
  const float v = clampUnit(volume);
  std::lock_guard lock(mutex_);
  // With channel 0 this covers idle and reserved channels too, so plays started later use the new
  // volume.
  for (int ch = 1; ch <= channelCount(); ++ch)
    if (channel == 0 || ch == channel) channels_[ch - 1].volume = v;
  return true;
}

float Mixer::getVolume(int channel) const {
  if (!validChannel(channel)) {
    badChannel("getVolume", channel);
    return 0.0f;
  }
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].volume;
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = clampUnit(volume);
}

float Mixer::getMasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

bool Mixer::isChannelPlaying(int channel) const {
  if (!validChannel(channel)) return false;
  std::lock_guard lock(mutex_);
  return channels_[channel - 1].active();
}

int Mixer::freeChannelCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (int i = reserved_; i < channelCount(); ++i) n += channels_[i].active() ? 0 : 1;
  return n;
}

int Mixer::findFreeChannel() const {
  std::lock_guard lock(mutex_);
  return findFreeLocked();
}

// --- Time -----------------------------------------------------------------------------------

void Mixer::run(float* out, int frames) {
  std::lock_guard lock(mutex_);
  // A request for 2500 frames runs as blocks of 1024, 1024 and 452. An end at offset 100 of the
  // second block is recorded as frame 1124, so ends from different blocks can be compared.
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlockFrames, frames - done);
    float* block = out ? out + 2 * done : nullptr;
    if (block) std::fill(block, block + 2 * n, 0.0f);
    for (int ch = 1; ch <= channelCount(); ++ch) {
      Voice& v = channels_[ch - 1];
      if (!v.active()) continue;
      const Voice::End end = v.render(block, n, scratch_.data());
      if (end.ended) finishLocked(ch, end.completed, blockEnds_, done + end.offset);
    }
    if (block) {
      // The limit comes after the master gain, so a sum of 1.6 at master 0.5 gives 0.8 and is not
      // clipped.
      for (int i = 0; i < 2 * n; ++i) block[i] = std::clamp(block[i] * master_, -1.0f, 1.0f);
    }
    done += n;
  }
  // Channels are rendered one after another, so order this call's ends by the frame at which
  // they happened (ties by channel number) before queueing them.
  std::stable_sort(blockEnds_.begin(), blockEnds_.end(),
                   [](const Pending& a, const Pending& b) { return a.offset < b.offset; });
  // Appended behind what is already queued, which keeps the order across calls.
  for (Pending& p : blockEnds_) pending_.push_back(std::move(p));
  blockEnds_.clear();
}

void Mixer::mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  run(out, frames);
}

void Mixer::advance(int64_t frames) {
  while (frames > 0) {
    // run() counts in int, so a long jump is cut into pieces of about 24 seconds at 44100 Hz. The
    // lock is let go between pieces.
    const int n = static_cast<int>(std::min<int64_t>(frames, 1 << 20));
    run(nullptr, n);
    frames -= n;
  }
}

int Mixer::dispatchCompletions() {
  // A nested call would swap the very vector that the outer loop is walking through.
  if (dispatching_) return 0;
  {
    std::lock_guard lock(mutex_);
    // delivering_ is empty here, so pending_ starts afresh. Plays that a handler stops land there
    // and are delivered by the next call.
    delivering_.swap(pending_);
  }
  dispatching_ = true;
  for (Pending& p : delivering_) {
    Sound& s = *p.completion.sound;
    if (p.decodeFault && !s.faultReported_) {
      s.faultReported_ = true;
      console_.print("audio: " + s.path() + " ends before its header says; played silence");
    }
    if (p.handler) p.handler(p.completion);
  }
  dispatching_ = false;
  // Counted before the clear, and includes plays that had no handler.
  const int n = static_cast<int>(delivering_.size());
  delivering_.clear();  // the last handles may free sounds here, on the main thread
  return n;
}

}  // namespace engine::audio
