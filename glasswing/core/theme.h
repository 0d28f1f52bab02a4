#pragma once
// A loaded theme: the definition's keys (with vw/vh already evaluated against the device)
// plus what loading adds: the two sheets, the interface sounds, the folder and the tint.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/sprite.h"
#include "engine/display/types.h"
#include "glasswing/core/value.h"

namespace glasswing {

/// An image sheet cut into square frames with its one sequence "all" over every frame.
struct SheetSet {
  std::shared_ptr<engine::ImageSheet> sheet;
  engine::SpriteSequence seq;
  int frameSize = 0;  ///< side of one frame, sheet units
};

struct Theme {
  std::string name;
  /// Every key of the definition, read afresh at load.
  TablePtr def = Table::make();
  /// Interface sounds, one handle per entry of `SoundFiles` (0: could not be loaded).
  std::vector<int> Sounds;
  SheetSet Set;       ///< widget parts
  SheetSet SetIcons;  ///< icons
  std::string folderPath;  ///< folder given to LoadTheme, ending in "/"
  /// Tint {r, g, b[, a]}, components 0..1; {1, 1, 1, 1} after loading.
  Value color;

  Value get(const std::string& key) const { return def->get(key); }
  double num(const std::string& key, double otherwise = 0) const { return def->get(key).num(otherwise); }
  std::string text(const std::string& key) const { return def->get(key).text(); }
  /// Frame number of a sheet key (0 when the key is missing).
  int frame(const std::string& key) const { return static_cast<int>(num(key, 0)); }
  /// Colour of a key; `otherwise` when the key is missing.
  engine::Color colorOf(const std::string& key, engine::Color otherwise = {1, 1, 1, 1}) const;
};

/// A colour from a list {r, g, b[, a]}; `otherwise` for anything else.
engine::Color toColor(const Value& v, engine::Color otherwise = {1, 1, 1, 1});
/// Blend mode by name ("normal", "add", "multiply", "screen"); Normal for unknown names.
engine::BlendMode toBlend(const std::string& name);

/// Evaluates a theme expression such as "4.75 * vh" or "-0.4*vh" (numbers, vw, vh,
/// + - * / and parentheses). False for anything else.
bool evalThemeExpression(const std::string& expr, double vw, double vh, double& out);

}  // namespace glasswing
