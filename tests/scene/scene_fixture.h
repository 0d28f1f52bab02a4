#pragma once
// Shared steps of the scene tests: the real app on the harness, run up to its first
// director frame (the scene is built then).
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "scene/anim.h"
#include "tests/harness/app_harness.h"

namespace scenetest {

inline void toFirstFrame(harness::AppHarness& h) {
  h.start();
  while (!h.app->directorAttached() || h.app->Anim->justStarted) h.rt->step();
}

/// Children of a group with a given name.
inline std::vector<std::shared_ptr<engine::DisplayObject>> named(const engine::Group& g, const std::string& name) {
  std::vector<std::shared_ptr<engine::DisplayObject>> out;
  for (const auto& c : g.children())
    if (c->name == name) out.push_back(c);
  return out;
}

/// Copies of the effect `key` sounding now.
inline int sounding(const app::App& a, const std::string& key) {
  const auto it = a.audio->Sounds.find(key);
  if (it == a.audio->Sounds.end() || !it->second) return -1;
  const auto n = a.audio->sndPlaying.find(it->second.get());
  return n == a.audio->sndPlaying.end() ? 0 : n->second;
}

}  // namespace scenetest
