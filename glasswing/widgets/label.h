#pragma once
// The label: one line of text with a soft drop shadow and an optional icon, one frame
// tall, taking no touches. A container is a label that folds a group of widgets away.
#include <map>
#include <memory>
#include <string>

#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "glasswing/core/widget.h"

namespace glasswing {

class Label : public Widget {
public:
  static std::shared_ptr<Label> create() { return std::shared_ptr<Label>(new Label()); }

  // Children, in this order: 1 border layer, 2 shadow text, 3 caption text, 4 icon.
  std::shared_ptr<engine::Text> shadowText() const { return std::dynamic_pointer_cast<engine::Text>(child(2)); }
  std::shared_ptr<engine::Text> captionText() const { return std::dynamic_pointer_cast<engine::Text>(child(3)); }
  std::shared_ptr<engine::Sprite> iconSprite() const { return std::dynamic_pointer_cast<engine::Sprite>(child(4)); }

  void _create() override;
  void _update() override;
  bool takesTouches() const override { return false; }
  void destroy() override;

  std::string getText() const { return prop("caption").toText(); }
  /// Stores the caption and redraws, without completing the properties first.
  void setText(const std::string& text);

  // --- container -----------------------------------------------------------------------------
  /// Folds (true), unfolds (false) or toggles (nothing) the group; answers true.
  bool collapse(std::optional<bool> state = std::nullopt);
  /// This label is a container's title.
  bool isContainer = false;
  std::string borderName;       ///< the container's border widget
  Value iconOpen, iconClosed;   ///< icons while unfolded / folded
  Value homeGroup;              ///< the label's group at creation
  /// includeInLayout of each folded widget, by name, to give back on unfolding.
  std::map<std::string, Value> folded;

private:
  Label() = default;
};

}  // namespace glasswing
