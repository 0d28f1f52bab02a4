#pragma once
// Outlined text: a face over ten black copies set in a ring around it and a soft drop
// shadow, so that a caption stays legible on any background. Window captions use it.
#include <memory>
#include <string>

#include "engine/display/font_library.h"
#include "engine/display/group.h"
#include "engine/display/text.h"

namespace glasswing {

class OutlinedText : public engine::Group {
public:
  /// Copy 1 is the shadow, 2–11 the outline, 12 the face.
  static constexpr int kCopies = 12;

  /// Gives every copy the text (each stays centred horizontally on the origin) and the
  /// face the colour, at full opacity.
  void setText(const std::string& text, engine::Color face = {1, 1, 1, 1});
  std::shared_ptr<engine::Text> face() const { return std::static_pointer_cast<engine::Text>(child(kCopies)); }
  /// Measured width of the text (unscaled units of the copies).
  float textWidth() const;

private:
  friend std::shared_ptr<OutlinedText> createOutlinedText(engine::FontLibrary&, const std::shared_ptr<engine::Group>&,
                                                          const std::string&, float, float, const std::string&, float);
  OutlinedText() = default;
  engine::FontLibrary* fonts_ = nullptr;
};

/// Makes the group at (x, y) with twelve copies of the text and inserts it into `parent`
/// when one is given.
std::shared_ptr<OutlinedText> createOutlinedText(engine::FontLibrary& fonts, const std::shared_ptr<engine::Group>& parent,
                                                 const std::string& text, float x, float y, const std::string& font,
                                                 float size);

}  // namespace glasswing
