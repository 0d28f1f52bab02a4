#pragma once
// Runs the real app for a long stretch of virtual time (no drawing) and keeps the highest
// counts of what a leak would pile up: display objects, tweens, timers, open files (the
// streamed music and ambience keep one each) and busy audio channels.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness/app_harness.h"

namespace soak {

struct Counts {
  int objects = 0;         ///< display objects in the whole tree
  int sceneObjects = 0;    ///< the same without the asteroid and info layers (which come and go)
  int tweens = 0;
  int timers = 0;
  int openFiles = 0;       ///< file descriptors of the process
  int busyChannels = 0;
  int asteroidLayer = 0;   ///< objects in GrpAsteroids

  void max(const Counts& o) {
    objects = std::max(objects, o.objects);
    sceneObjects = std::max(sceneObjects, o.sceneObjects);
    tweens = std::max(tweens, o.tweens);
    timers = std::max(timers, o.timers);
    openFiles = std::max(openFiles, o.openFiles);
    busyChannels = std::max(busyChannels, o.busyChannels);
    asteroidLayer = std::max(asteroidLayer, o.asteroidLayer);
  }
  std::string text() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "objects %d (scene %d), tweens %d, timers %d, open files %d, busy channels %d",
                  objects, sceneObjects, tweens, timers, openFiles, busyChannels);
    return buf;
  }
};

inline int openFileCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    --n;  // the directory being read
  }
  return n;
}

inline int subtreeSize(const engine::DisplayObject& o) {
  int n = 1;
  if (o.kind() == engine::Kind::Group || o.kind() == engine::Kind::Snapshot)
    for (const auto& c : static_cast<const engine::Group&>(o).children()) n += subtreeSize(*c);
  return n;
}

inline Counts sample(harness::AppHarness& h) {
  Counts c;
  auto& rt = *h.rt;
  c.objects = rt.stage.countObjects();
  c.asteroidLayer = subtreeSize(*h.app->GrpAsteroids) - 1;
  c.sceneObjects = c.objects - subtreeSize(*h.app->GrpAsteroids) - subtreeSize(*h.app->GrpInfo);
  c.tweens = rt.tweens.count();
  c.timers = rt.timers.count();
  c.openFiles = openFileCount();
  for (int ch = 1; ch <= rt.mixer.channelCount(); ++ch) c.busyChannels += rt.mixer.isChannelPlaying(ch) ? 1 : 0;
  return c;
}

/// Highest counts in each window of `windowMs` of virtual time, over `totalMs`.
inline std::vector<Counts> run(harness::AppHarness& h, double totalMs, double windowMs) {
  std::vector<Counts> windows;
  const double start = h.rt->now();
  while (h.rt->now() - start < totalMs) {
    Counts w;
    const double end = std::min(h.rt->now() + windowMs, start + totalMs);
    int f = 0;
    while (h.rt->now() < end) {
      h.rt->step();
      if (++f % 30 == 0) w.max(sample(h));  // once a second
    }
    windows.push_back(w);
  }
  return windows;
}

}  // namespace soak
