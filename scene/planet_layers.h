#pragma once
// Small building blocks shared by the sphere and the flat view: named pictures scaled to a
// size, tints from catalogue colours, opacities held within 0..1.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/resources.h"
#include "scene/planet_data.h"

namespace scene::layers {

/// A picture with a role name for dumps; a missing file gives an empty picture (logged once).
std::shared_ptr<engine::Image> picture(engine::Resources& res, const std::string& path, const char* role);

/// Uniform scale that makes the picture `h` units high (`w` wide); 1 for an unreadable one.
float scaleForHeight(const engine::Image& img, float h);
float scaleForWidth(const engine::Image& img, float w);
inline void scaleToHeight(engine::Image& img, float h) { img.xScale = img.yScale = scaleForHeight(img, h); }
inline void scaleToWidth(engine::Image& img, float w) { img.xScale = img.yScale = scaleForWidth(img, w); }

inline engine::Color tint(const std::optional<Rgb>& c, Rgb fallback = {}) {
  return c.value_or(fallback).withAlpha(1);
}
inline float opacity(double a) { return static_cast<float>(std::clamp(a, 0.0, 1.0)); }

}  // namespace scene::layers
