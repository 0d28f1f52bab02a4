// The text widget (own word wrap, one embossed text object a line) and the simple text
// (one engine text box).
#include "glasswing/widgets/text.h"

#include <algorithm>
#include <cmath>

#include "glasswing/core/glasswing.h"

namespace glasswing {

namespace {

bool autoHeight(const Widget& w) {
  const Value h = w.prop("height");
  return (h.isText() && h.text() == "auto") || (h.isNumber() && h.num() == 0);
}

// Paragraphs split at "|": a bar at the very end opens no further one; two in a row give an
// empty one; a single space at the very end of the caption is dropped.
std::vector<std::string> paragraphsOf(std::string caption) {
  if (!caption.empty() && caption.back() == ' ') caption.pop_back();
  std::vector<std::string> out;
  size_t start = 0;
  while (start < caption.size()) {
    const size_t bar = caption.find('|', start);
    if (bar == std::string::npos) {
      out.push_back(caption.substr(start));
      break;
    }
    out.push_back(caption.substr(start, bar - start));
    start = bar + 1;
  }
  return out;
}

// Words run up to and including the next space, hyphen, semicolon or comma.
std::vector<std::string> wordsOf(const std::string& paragraph) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < paragraph.size()) {
    const size_t end = paragraph.find_first_of(" -;,", start);
    const size_t stop = end == std::string::npos ? paragraph.size() : end + 1;
    out.push_back(paragraph.substr(start, stop - start));
    start = stop;
  }
  return out;
}

std::string rstrip(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

double minHeightOf(const Theme* t) { return std::floor((t ? t->num("WidgetFontSize") : 0) * 1.5); }

}  // namespace

// --- construction ---------------------------------------------------------------------------

std::shared_ptr<TextWidget> Glasswing::NewText(TablePtr props) {
  auto w = TextWidget::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  if (!_BeginWidget(w, "NewText", props, TYPE_TEXT, F, minHeightOf(t), 9999, 9999)) return nullptr;
  w->_create();
  print("--> Widgets.NewText(): Created new widget '" + w->name() + "'.");
  return w;
}

std::shared_ptr<TextSimpleWidget> Glasswing::NewTextSimple(TablePtr props) {
  auto w = TextSimpleWidget::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  const double F = t ? t->num("widgetFrameSize") : 0;
  // Both kinds report their errors in the same words.
  if (!_BeginWidget(w, "NewText", props, TYPE_TEXT_SIMPLE, F, minHeightOf(t), 9999, 9999)) return nullptr;
  w->_create();
  print("--> Widgets.NewTextSimple(): Created new widget '" + w->name() + "'.");
  return w;
}

// --- text widget ------------------------------------------------------------------------------

void TextWidget::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  clear();
  lineY_.clear();
  insert(engine::Group::create());

  auto S = shape();
  const double W = S->get("w").num(), H = S->get("h").num();
  const double fontSize = numProp("fontSize");
  const double D = fontSize + numProp("lineSpacing");
  const bool grow = autoHeight(*this);
  // Lines are made at twice their shown size, so the limit is in those units too.
  const double limit = 2 * W - 2 * fontSize;
  const std::string font = prop("font").absent() ? t->text("WidgetFont") : prop("font").toText();
  const std::string caption = prop("caption").toText();

  double y = 2;
  std::shared_ptr<engine::Text> current;
  auto newLine = [&](const std::string& text) {
    current = engine::Text::create(g.runtime().fonts, text, font, static_cast<float>(2 * fontSize));
    current->embossed = true;
    current->highlight = {0, 0, 0, 1};
    current->shadow = {0, 0, 0, 1};
    insert(current);
    lineY_.push_back(static_cast<float>(y));
  };

  for (const std::string& para : paragraphsOf(caption)) {
    if (!grow && y + D > H) break;
    if (!para.empty()) newLine("");
    y += D;
    for (const std::string& word : wordsOf(para)) {
      const std::string before = current->text();  // a non-empty paragraph has its line
      current->setText(before + word);
      if (g._Measure(*current) <= limit) continue;
      current->setText(rstrip(before));
      if (!grow && y + D > H) break;
      newLine(word);
      y += D;
    }
  }

  if (grow) {
    double h = 0;
    if (current) h = lineY_.back() + current->height() * 0.5 + 2;
    const double minH = numProp("minHeight") / numProp("scale", 1);
    S->set("h", std::max(h, minH));
  }
  builtCaption_ = caption;
  builtW_ = S->get("w").num();
  builtH_ = S->get("h").num();
  _update();
  fadeInOnce();
}

void TextWidget::_update() {
  if (!alive() || numChildren() < 1) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  applyAlphaAndScale();
  auto S = shape();
  if (prop("caption").toText() != builtCaption_ || S->get("w").num() != builtW_ || S->get("h").num() != builtH_) {
    _create();
    return;
  }
  g._AddBorder(*this);

  const float W = static_cast<float>(S->get("w").num());
  const float fontSize = static_cast<float>(numProp("fontSize"));
  engine::Color color = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  color.a = 1;
  const std::string align = prop("textAlign").toText();
  for (int i = 1; i <= lineCount(); ++i) {
    auto l = line(i);
    l->color = color;
    l->anchorX = l->anchorY = 0;
    l->setScale(0.5f, 0.5f);
    l->y = lineY_[static_cast<size_t>(i - 1)];
    const float shown = g._Measure(*l) / 2;
    if (align == "center") l->x = W / 2 - shown / 2;
    else if (align == "right") l->x = W - shown - fontSize / 2;
    else l->x = fontSize / 2;
  }

  // A widget placed by its parent's centre or bottom follows its new height, and the
  // window around it flows again.
  setPos(prop("x"), prop("y"));
  if (!alive()) return;
  if (!prop("blend").absent()) {
    const engine::BlendMode b = toBlend(prop("blend").toText());
    for (int i = 1; i <= lineCount(); ++i) line(i)->blend = b;
  }
}

// --- simple text ----------------------------------------------------------------------------------

void TextSimpleWidget::_create() {
  if (!alive()) return;
  clear();
  insert(engine::Group::create());
  _update();
  fadeInOnce();
}

void TextSimpleWidget::_update() {
  if (!alive() || numChildren() < 1) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  applyAlphaAndScale();

  std::string caption = prop("caption").toText();
  std::replace(caption.begin(), caption.end(), '|', '\n');
  Props->set("caption", caption);

  while (numChildren() > 1) removeChild(2);
  auto S = shape();
  const float W = static_cast<float>(S->get("w").num()), H = static_cast<float>(S->get("h").num());
  const bool grow = prop("height").isText() && prop("height").text() == "auto";
  engine::Color color = toColor(prop("textColor"), t->colorOf("WidgetTextColor"));
  color.a = 1;
  auto text = engine::Text::create(g.runtime().fonts, caption, t->text("WidgetFont"),
                                   static_cast<float>(numProp("fontSize")), std::max(1.0f, W - 8),
                                   grow ? 0.0f : std::max(1.0f, H - 8));
  text->anchorX = text->anchorY = 0;
  text->x = text->y = 4;
  text->color = color;
  insert(text);
  if (grow) {
    // The kind's minimum height holds for a fitted box as for a set one.
    const double minH = numProp("minHeight") / numProp("scale", 1);
    S->set("h", std::max<double>(text->height() + 8, minH));
  }

  setPos(prop("x"), prop("y"));
  if (!alive()) return;
  g._AddBorder(*this);
  if (!prop("blend").absent()) text->blend = toBlend(prop("blend").toText());
}

}  // namespace glasswing
