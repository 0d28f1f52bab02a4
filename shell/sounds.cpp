/*
 * Plays effects by key and runs two layers of music that reschedule themselves on fixed mixer
 * channels. List entries become registry sounds with a count of sounding copies: playSound raises
 * it once the mixer grants a channel, the completion callback lowers it, and the limit is checked
 * against it. Each music step picks a random track and sets the timer for its successor, so one
 * call starts an endless chain. Timer callbacks first check a shared flag that the destructor
 * clears.
 */
#include "shell/sounds.h"


namespace shell {

using engine::audio::PlayOptions;

SoundSystem::SoundSystem(engine::Runtime& rt, const Options& options, Random random)
    : rt_(rt), options_(options), random_(std::move(random)) {}

// Delayed effects keep no timer id, so the cancels below cannot reach them; clearing the flag
// makes their callbacks return without touching the destroyed object.
SoundSystem::~SoundSystem() {
  *alive_ = false;
  rt_.timers.cancel(baseTimer_);
  rt_.timers.cancel(hitTimer_);
  rt_.timers.cancel(releaseTimer_);
}

void SoundSystem::loadEntry(const std::string& entry) {
  // Splits at the first bar: "BOOM|big" gives the key BOOM and the file snd/big.ogg.
  const size_t bar = entry.find('|');
  if (bar == std::string::npos) {
    rt_.console.print("loadSounds(): bad entry " + entry);
    return;
  }
  const std::string key = entry.substr(0, bar), file = entry.substr(bar + 1);
  auto snd = rt_.mixer.loadSound(rt_.resources.path("snd/" + file + ".ogg"));
  // Loading a key again drops the old sound's count, so a late completion of that sound finds no
  // entry and changes nothing.
  if (auto old = Sounds.find(key); old != Sounds.end() && old->second) sndPlaying.erase(old->second.get());
  Sounds[key] = snd;
  if (snd) sndPlaying[snd.get()] = 0;
}

void SoundSystem::loadSounds() {
  for (const auto& e : soundList) loadEntry(e);
}

void SoundSystem::setSoundList(std::vector<std::string> list) {
  soundList = std::move(list);
  soundsLoaded = 0;
}

bool SoundSystem::loadNextSound() {
  if (soundsLoaded >= static_cast<int>(soundList.size())) return false;
  loadEntry(soundList[static_cast<size_t>(soundsLoaded++)]);
  return true;
}

void SoundSystem::playSound(const std::string& key, double delayMs, int limit) {
  if (delayMs > 0) {
    std::weak_ptr<bool> alive = alive_;
    rt_.after(delayMs, [this, alive, key, limit] {
      if (alive.lock() && *alive.lock()) playSound(key, 0, limit);
    });
    return;
  }
  auto it = Sounds.find(key);
  if (it == Sounds.end()) {
    rt_.console.print("playSound(): no sound " + key);
    return;
  }
  if (!it->second) return;  // its file could not be read; that was reported at load
  if (rt_.mixer.freeChannelCount() <= 0) return;
  const auto* raw = it->second.get();
  // With limit 2 and two copies sounding, a third call is dropped; limit 0 skips the check.
  if (limit > 0 && sndPlaying[raw] >= limit) return;
  std::weak_ptr<bool> alive = alive_;
  const int ch = rt_.mixer.play(it->second, PlayOptions().setOnComplete([this, alive, raw](const auto&) {
    if (auto a = alive.lock(); a && *a) {
      auto c = sndPlaying.find(raw);
      if (c != sndPlaying.end() && c->second > 0) --c->second;
    }
  }));
  // Channel 0 means nothing started, so the count must stay as it is.
  if (ch == 0) return;
  ++sndPlaying[raw];
  rt_.mixer.setVolume(ch, static_cast<float>(options_.fxVolume()));
}

void SoundSystem::nextBaseSound() {
  auto& mx = rt_.mixer;
  const bool onePlaying = mx.isChannelPlaying(1);
  // The idle side takes the new track; on the first call neither side sounds, so channel 1 does.
  const int newSide = onePlaying ? 2 : 1, oldSide = onePlaying ? 1 : 2;
  mx.fadeOut(oldSide, 8000);
  SndBaseLast = SndBase;
  rt_.timers.cancel(releaseTimer_);
  std::weak_ptr<bool> alive = alive_;
  // Released 10 ms after the 8000 ms fade ends, and well before the next scheduled step, at least
  // 25000 ms away, reuses SndBaseLast.
  releaseTimer_ = rt_.after(8010, [this, alive] {
    if (!alive.lock() || !*alive.lock()) return;
    if (SndBaseLast) rt_.mixer.release(SndBaseLast);
    SndBaseLast.reset();
  });
  const int n = random_(1, kBaseTracks);
  SndBase = mx.loadStream(rt_.resources.path("snd/base" + std::to_string(n) + ".ogg"));
  mx.stop(newSide);  // what is left there is the tail of an older fade
  mx.setVolume(newSide, static_cast<float>(options_.musicVolume()));
  if (SndBase) mx.play(SndBase, PlayOptions().setChannel(newSide).setLoops(-1).setFadeInMs(8000));
  baseTimer_ = rt_.after(random_(25000, 50000), [this, alive] {
    if (alive.lock() && *alive.lock()) nextBaseSound();
  });
}

void SoundSystem::nextHitSound() {
  auto& mx = rt_.mixer;
  const int ch = mx.isChannelPlaying(3) ? 4 : 3;
  const int n = random_(1, kHitTracks);
  std::weak_ptr<bool> alive = alive_;
  // With both hit channels still sounding this hit is left out rather than cutting one off.
  if (!mx.isChannelPlaying(ch)) {
    SndHit = mx.loadStream(rt_.resources.path("snd/hit" + std::to_string(n) + ".ogg"));
    mx.setVolume(ch, static_cast<float>(options_.musicVolume() * 0.5));
    // A finished hit stream is released when it ends; the other hit channel may still need its own.
    if (SndHit)
      mx.play(SndHit, PlayOptions().setChannel(ch).setFadeInMs(500).setOnComplete([this](const auto& c) {
        rt_.mixer.release(c.sound);
        if (SndHit == c.sound) SndHit.reset();
      }));
  }
  hitTimer_ = rt_.after(random_(6000, 12000), [this, alive] {
    if (alive.lock() && *alive.lock()) nextHitSound();
  });
}

}  // namespace shell
