/*
 * Builds a caption as a stack of text objects in one group and later rewrites them together. The
 * order of creation fixes the child indices that setText and face() rely on: shadow first, then
 * the ring, the face last and so in front. Inserting anything between the copies would shift those
 * indices.
 */
#include "glasswing/core/outlined_text.h"

#include <cmath>

namespace glasswing {

std::shared_ptr<OutlinedText> createOutlinedText(engine::FontLibrary& fonts, const std::shared_ptr<engine::Group>& parent,
                                                 const std::string& text, float x, float y, const std::string& font,
                                                 float size) {
  // The constructor is private, so std::make_shared could not reach it; this friend function can.
  std::shared_ptr<OutlinedText> g(new OutlinedText());
  g->fonts_ = &fonts;
  g->x = x;
  g->y = y;
  auto add = [&](float dx, float dy, engine::Color c) {
    auto t = engine::Text::create(fonts, text, font, size);
    t->anchorX = 0.5f;
    t->x = dx;
    t->y = dy;
    t->color = c;
    g->insert(t);
  };
  add(7, 7, {0, 0, 0, 0.5f});
  // The ring's angles are 36·k radians (not degrees), which scatters the ten copies
  // irregularly around the face; that look is the caption's.
  for (int k = 1; k <= 10; ++k)
    add(static_cast<float>(3 * std::sin(36.0 * k)), static_cast<float>(3 * std::cos(36.0 * k)), {0, 0, 0, 1});
  add(0, 0, {1, 1, 1, 1});
  if (parent) parent->insert(g);
  return g;
}

void OutlinedText::setText(const std::string& text, engine::Color face) {
  for (int i = 1; i <= kCopies; ++i) {
    auto t = std::static_pointer_cast<engine::Text>(child(i));
    t->setText(text);
    t->anchorX = 0.5f;
  }
  // The ring and shadow keep the colours given at creation; the passed colour reaches the face
  // alone.
  face.a = 1;
  this->face()->color = face;
}

// Measures the face to stand for all copies, which share text, font and size; the ring and shadow
// offsets are not added.
float OutlinedText::textWidth() const {
  auto f = face();
  return fonts_ ? fonts_->measure(f->font(), f->size(), f->text()) : 0;
}

}  // namespace glasswing
