#pragma once
// Sound effects by key and the two endless music schedules.
//
// Channels: 1–2 the base music (the two sides of a cross-fade), 3–4 hit sounds, 5–6 the
// planets' ambience loops; effects play on any free channel from 7 on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/runtime/runtime.h"
#include "shell/options.h"

namespace shell {

class SoundSystem {
public:
  using Random = std::function<int(int lo, int hi)>;  ///< whole number lo..hi inclusive

  /// Reads volumes from `options` at the moment each sound starts.
  SoundSystem(engine::Runtime& rt, const Options& options, Random random);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  static constexpr int kReservedChannels = 6;
  static constexpr int kBaseTracks = 19, kHitTracks = 21;

  // --- effects -------------------------------------------------------------------------------
  std::vector<std::string> soundList;  ///< entries "KEY|file" loaded from "snd/<file>.ogg"
  std::map<std::string, std::shared_ptr<engine::audio::Sound>> Sounds;  ///< the registry by key
  std::map<const engine::audio::Sound*, int> sndPlaying;  ///< copies of each sound now sounding
  int soundsLoaded = 0;  ///< entries taken by the step-by-step loader

  /// Loads every entry of soundList.
  void loadSounds();
  /// Replaces soundList for the step-by-step loader.
  void setSoundList(std::vector<std::string> list);
  /// Loads the next entry; false once all are loaded.
  bool loadNextSound();
  /// Plays the effect under `key` after `delayMs` (0 = now), unless `limit` (> 0) copies of it
  /// already sound or no unreserved channel is free. Unknown keys are ignored with one line.
  void playSound(const std::string& key, double delayMs = 0, int limit = 0);

  // --- music ---------------------------------------------------------------------------------
  std::shared_ptr<engine::audio::Sound> SndBase, SndBaseLast, SndHit;
  /// Next step of the base layer: cross-fades channels 1 and 2 over 8000 ms to a random
  /// track, then schedules itself again in 25–50 s.
  void nextBaseSound();
  /// Next hit on channel 3 (or 4 when 3 still sounds), then schedules itself in 6–12 s.
  void nextHitSound();

private:
  void loadEntry(const std::string& entry);
  engine::Runtime& rt_;
  const Options& options_;
  Random random_;
  engine::TimerId baseTimer_ = 0, hitTimer_ = 0, releaseTimer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // timers outliving us do nothing
};

}  // namespace shell
