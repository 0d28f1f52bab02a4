// The custom list: rows that show display objects of the application's making.
#include <string>

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "glasswing/gallery/gallery.h"
#include "glasswing/widgets/custom_list.h"

namespace glasswing::gallery {

namespace {

// Shows a custom list whose rows are display groups drawn here, one for each celestial body.
// build() turns every Body into a card with a disc and two texts, parks the card on the stage, and
// pushes it with its row colour into the table that the list finally receives. The fixed positions
// inside a card are laid out for the list's item height of 64, so the two must change together.
struct Body {
  const char* name;
  const char* line;
  engine::Color colour;
};

void build(PageContext& p) {
  Glasswing& gui = p.gui;
  engine::Runtime& rt = gui.runtime();
  const Body bodies[] = {
      {"Mercury", "88 days around the Sun", {0.7f, 0.65f, 0.6f, 1}},   {"Venus", "hottest of all", {0.95f, 0.8f, 0.45f, 1}},
      {"Earth", "one moon, much water", {0.3f, 0.55f, 0.95f, 1}},     {"Mars", "two small moons", {0.9f, 0.4f, 0.25f, 1}},
      {"Jupiter", "the largest planet", {0.85f, 0.7f, 0.5f, 1}},      {"Saturn", "rings of ice", {0.95f, 0.85f, 0.6f, 1}},
      {"Uranus", "rolls on its side", {0.6f, 0.9f, 0.95f, 1}},        {"Neptune", "the windiest", {0.3f, 0.4f, 0.95f, 1}},
      {"Pluto", "a dwarf planet", {0.85f, 0.75f, 0.7f, 1}},           {"Ceres", "in the asteroid belt", {0.6f, 0.6f, 0.6f, 1}},
  };
  // The theme may be absent; the font name is then left empty and the cards are still built.
  const Theme* t = gui.theme("theme_1");
  const std::string font = t ? t->text("WidgetFont") : "";
  auto list = Table::make();
  for (const Body& b : bodies) {
    // The application's own row content: a planet disc, its name and a line about it.
    auto card = engine::Group::create();
    auto disc = engine::Circle::create(20);
    // The second gradient colour is the body's own at 30 percent, so Mercury's red of 0.7 becomes
    // 0.21, which shades the disc like a ball.
    disc->fill = engine::Paint::radial(b.colour, {b.colour.r * 0.3f, b.colour.g * 0.3f, b.colour.b * 0.3f, 1}, 0.1f, 0.5f,
                                       0.35f, 0.35f);
    disc->x = 24;
    disc->y = 32;
    card->insert(disc);
    auto name = engine::Text::create(rt.fonts, b.name, font, 28);
    // Anchored at the left edge, so names of different length all begin at x 56, to the right of
    // the disc.
    name->anchorX = 0;
    name->anchorY = 0.5f;
    name->x = 56;
    name->y = 20;
    name->color = {0.08f, 0.08f, 0.12f, 1};
    card->insert(name);
    auto line = engine::Text::create(rt.fonts, b.line, font, 20);
    line->anchorX = 0;
    line->anchorY = 0.5f;
    line->x = 56;
    line->y = 46;
    line->color = {0.2f, 0.22f, 0.3f, 1};
    card->insert(line);
    gui.Stage->insert(card);  // held by the tree until the list takes it
    list->push(Value(Table::make({{"content", Value(card)}, {"iconR", 11},
                                  {"bgColor", Value::list({b.colour.r, b.colour.g, b.colour.b})}})));
  }
  // Ten rows of 64 need 640 units, more than the height of 448, so the list has something to
  // scroll.
  gui.NewCustomList(Table::make({{"name", "GAL_CARDS"}, {"parentGroup", Value(p.window)}, {"width", "100%"},
                                 {"height", 448}, {"itemHeight", 64}, {"caption", "Planets"}, {"list", Value(list)},
                                 {"scrollbar", "onScroll"}, {"allowDelete", true}, {"readyCaption", "Done"}}));
}

}  // namespace

Page pageCustomList() {
  return {"customlist", "Custom list",
          "gui.NewCustomList({itemHeight, list = {{content = group, iconR, bgColor}}}): the list moves each "
          "item's own display group into its recycled rows; nothing is copied.",
          build};
}

}  // namespace glasswing::gallery
