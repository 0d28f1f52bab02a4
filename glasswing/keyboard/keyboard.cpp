/*
 * Shows the on-screen keyboard, turns touches on its keys into text and keeps the target field's
 * caption up to date. Keyboard_Show builds the panel, ties it to a field and starts the timer;
 * onKeyTouch picks a text on release and typeText carries it out, while tick handles long presses,
 * the blinking cursor and repeated deletion. When the platform's text field is free the keyboard
 * binds to it (typing is true): the text then lives there and showTyped copies it into the
 * caption. Otherwise the caption itself holds the text, with the cursor character added while it
 * blinks on.
 */
#include "glasswing/keyboard/keyboard.h"

#include <algorithm>
#include <cmath>

#include "glasswing/core/glasswing.h"
#include "glasswing/core/utf8.h"
#include "glasswing/keyboard/input_field.h"

namespace glasswing {

namespace {

// These labels are commands: they get the second key colour, stay out of the case change and show
// an icon or a word instead of the label.
bool isSpecial(const std::string& s) {
  return s == "SHIFT" || s == "DEL" || s == "OK" || s == "SPACE" || s == "CLEAR" || s == "PAGE1" || s == "PAGE2" ||
         s == "PAGE3";
}

// Widths relative to a letter key. A row of SHIFT, seven letters and DEL counts 2 + 7 + 2 = 11
// units; buildPage shares the row's width out by them.
int units(const std::string& label) {
  if (label == "SPACE") return 4;
  if (label == "SHIFT" || label == "DEL" || label == "OK") return 2;
  return 1;
}

/// What a special key shows when the theme has no icon for it.
std::string specialCaption(const std::string& label) {
  if (label == "SHIFT") return "Shift";
  if (label == "DEL") return "Del";
  if (label == "SPACE") return "Space";
  if (label == "CLEAR") return "Clear";
  if (label == "PAGE1") return "abc";
  if (label == "PAGE2") return "123";
  if (label == "PAGE3") return ":-)";
  return label;
}

std::string lowerAll(const std::string& s) {
  std::string out;
  for (const Utf8Char& c : utf8iter(s)) out += utf8lower(c.ch);
  return out;
}

/// {r, g, b[, a]} with opacity 1 when absent.
engine::Color colorOpaque(const Value& v) {
  engine::Color c = toColor(v);
  if (!v[4].isNumber()) c.a = 1;
  return c;
}

/// The number in a percentage text ("50%" → 50), or the number itself.
double heightOf(const Value& v, double physicalH) {
  // A percentage is taken of physicalH: "50%" of 480 gives 240. Text without a percent sign is
  // read as a plain number, and atof yields 0 where there is none.
  if (v.isText() && v.text().find('%') != std::string::npos) return physicalH / 100 * std::atof(v.text().c_str());
  if (v.isText()) return std::atof(v.text().c_str());
  return v.num();
}

}  // namespace

// --- module operations ---------------------------------------------------------------------------------

bool Glasswing::Keyboard_Open() const { return Keyboard != nullptr; }

// A null target asks for the cursor whatever field is being typed into. An empty answer means
// there is no cursor to strip or to let through.
std::string Glasswing::_KeyboardCursor(const Widget* target) const {
  if (!Keyboard || !Keyboard->Props) return "";
  if (target && Keyboard->Widget.lock().get() != target) return "";
  return Keyboard->cursor();
}

// Opens the keyboard, taking down one that is already up, which gives the earlier field its
// onBlur. The defaults are written into the caller's own table; a cursor given as text is left as
// it is.
void Glasswing::Keyboard_Show(TablePtr props) {
  if (Keyboard) _TakeDownKeyboard();
  if (!props) props = Table::make();
  if (!KeyboardDefaults) KeyboardDefaults = makeKeyboardDefaults();
  for (const auto& [k, v] : KeyboardDefaults->fields())
    if (props->get(k).absent() && !(k == "cursor" && props->get(k).isText())) props->set(k, v);
  // The keys are drawn with the first theme, so there must be one before build() runs.
  if (Themes.empty()) {
    error("!!! WIDGET ERROR: Keyboard_Show(): At least one theme must be loaded to use the keyboard.");
    return;
  }
  auto kb = OnScreenKeyboard::create(*this);
  kb->name = "glasswingKeyboard";
  kb->Props = props;
  kb->h = static_cast<float>(heightOf(props->get("height"), physicalH));
  // Must be set before the calls below: Keyboard_ShowPage and Keyboard_ChangeCase work on this
  // member and do nothing while it is null.
  Keyboard = kb;
  kb->build();
  Stage->insert(kb);
  Keyboard_ShowPage(1);
  Keyboard_ChangeCase(static_cast<int>(props->get("case").num()));

  const Value target = props->get("target");
  // A target that is missing or of the wrong type is reported, yet the keyboard still opens. Its
  // keys then reach onType and change no field.
  std::shared_ptr<Widget> w;
  if (target.isText()) w = GetHandle(target.text());
  else w = target.as<Widget>();
  if (!w && !target.absent()) {
    error("!!! WIDGET ERROR: Keyboard_Show(): Specified target widget does not exist.");
  } else if (w && w->typ != TYPE_INPUT) {
    _Console("!!! WIDGET ERROR: Keyboard_Show(): Specified target must be a Glasswing input text.");
  } else if (w && w->alive()) {
    auto field = std::static_pointer_cast<InputField>(w);
    kb->Widget = field;
    // The text to fall back on if a notEmpty field is empty when the keyboard closes.
    kb->oText = field->getText();
    field->report("onFocus", kb->oText);
  }
  if (Keyboard != kb) return;  // onFocus took it down again
  kb->bindTextField();

  const bool atTop = props->get("align").text() == "top";
  kb->background()->isVisible = true;
  kb->x = left;
  // Starts just beyond its edge and slides in. With physicalH and bottom at 480 and h = 240, y
  // runs from 480 to 240; at the top it runs from -240 to top.
  kb->y = atTop ? -kb->h : physicalH;
  engine::TweenSpec spec;
  spec.to.y = atTop ? top : bottom - kb->h;
  spec.time = 350;
  spec.easing = engine::Easing::OutCubic;
  rt_.tweenTo(kb, std::move(spec));

  // The timer holds the keyboard weakly, so it does not keep a removed one alive.
  std::weak_ptr<OnScreenKeyboard> weak = kb;
  kb->Timer = rt_.after(engine::Runtime::kFrameMs, [weak] {
    if (auto k = weak.lock()) k->tick();
  }, 0);
}

// Starts closing; a second call during the slide does nothing. The field gets its final text and
// onBlur in _TakeDownKeyboard, so with slide they come after the 350 ms.
void Glasswing::Keyboard_Remove(bool slide) {
  auto kb = Keyboard;
  if (!kb || kb->movingOut) return;
  kb->unbindTextField();  // physical keys type no more while it slides out
  kb->movingOut = true;
  if (kb->Timer) rt_.timers.cancel(kb->Timer);
  kb->Timer = 0;
  if (auto bg = kb->background(); bg && bg->numChildren() > 0) bg->removeChild(1);  // the touch catcher
  if (!slide) return _TakeDownKeyboard();
  engine::TweenSpec spec;
  spec.to.y = kb->Props->get("align").text() == "top" ? -kb->h : physicalH;
  spec.time = 350;
  spec.easing = engine::Easing::OutCubic;
  std::weak_ptr<OnScreenKeyboard> weak = kb;
  spec.onComplete = [this, weak] {
    // A new keyboard may have been opened during the slide; the end of the old slide must not take
    // that one down.
    if (auto k = weak.lock(); k && k == Keyboard) _TakeDownKeyboard();
  };
  rt_.tweenTo(kb, std::move(spec));
}

// Final step of closing: fetches the text, clears Keyboard, then stores the text and calls onBlur.
// In that order the callback can open a new keyboard, and the code after it still works on the old
// one through kb.
void Glasswing::_TakeDownKeyboard() {
  auto kb = Keyboard;
  if (!kb) return;
  if (kb->Timer) rt_.timers.cancel(kb->Timer);
  kb->Timer = 0;
  // Stops a slide still running, so it no longer moves a panel that is being removed.
  rt_.tweens.cancel(kb.get());
  // From the highest index down, because removing a child moves the later ones up. Pages are
  // children 2 to 4; the background is child 1.
  for (int p = 4; p >= 2; --p)
    if (kb->numChildren() >= p) kb->removeChild(p);
  auto field = kb->Widget.lock();
  const std::string text = kb->targetText();
  kb->unbindTextField();
  Keyboard = nullptr;  // from here on the field's texts carry no cursor
  if (field && field->alive()) {
    std::string result = text;
    if (result.empty() && field->prop("notEmpty").isTrue()) result = kb->oText;
    field->setText(result);
    field->report("onBlur", result);
  }
  rt_.remove(kb);
  rt_.system.collectGarbage();
}

// Any number other than 1 or 2 selects page 3.
void Glasswing::Keyboard_ShowPage(int n) {
  auto kb = Keyboard;
  if (!kb) return;
  kb->currPage = (n == 1 || n == 2) ? n : 3;
  for (int p = 1; p <= 3; ++p) {
    auto pg = kb->page(p);
    if (!pg) continue;
    const bool on = p == kb->currPage;
    pg->isVisible = on;
    pg->xScale = pg->yScale = on ? 1.0f : 0.0001f;
  }
}

// Case 0 shows small letters, 1 capitals for the next character, 2 capitals until changed; other
// values count as 0. It is kept in Props, where onKeyTouch and typeText read it.
void Glasswing::Keyboard_ChangeCase(int c) {
  auto kb = Keyboard;
  if (!kb) return;
  if (c < 0 || c > 2) c = 0;
  kb->Props->set("case", c);
  for (auto& w : kb->ShiftIcons)
    if (auto o = w.lock()) {
      // The mark on SHIFT is hidden for case 0, half opaque for 1 and fully opaque for 2.
      o->isVisible = c > 0;
      o->alpha = c == 2 ? 1.0f : 0.5f;
    }
  for (auto& ct : kb->CaseTexts)
    if (auto t = ct.text.lock()) t->setText(c == 0 ? lowerAll(ct.written) : ct.written);
}

// --- building ---------------------------------------------------------------------------------------------

std::shared_ptr<KeyboardKey> OnScreenKeyboard::key(int pageNo, const std::string& label) const {
  auto pg = page(pageNo);
  if (!pg) return nullptr;
  for (const auto& c : pg->children())
    if (auto k = std::dynamic_pointer_cast<KeyboardKey>(c); k && k->label == label) return k;
  return nullptr;
}

std::string OnScreenKeyboard::cursor() const { return Props && Props->get("cursor").isText() ? Props->get("cursor").text() : ""; }

// The field's text without cursor or pre-edit text, from the text field while typing and from the
// caption otherwise. Without a living target it is empty.
std::string OnScreenKeyboard::targetText() const {
  auto f = Widget.lock();
  if (!f || !f->alive()) return "";
  if (typing) return gui_.runtime().textInput.text();
  const std::string cur = cursor(), caption = f->caption();
  if (cur.empty()) return caption;
  std::string out;
  for (const Utf8Char& c : utf8iter(caption))
    if (c.ch != cur) out += c.ch;
  return out;
}

// The flag is up during the call so that InputField::setText stores the caption as given and does
// not send it to the platform's text field as new input.
void OnScreenKeyboard::setTargetText(const std::string& text) {
  auto f = Widget.lock();
  if (!f || !f->alive()) return;
  writing_ = true;
  f->setText(text);
  writing_ = false;
}

// --- the platform's text field ----------------------------------------------------------------------

void OnScreenKeyboard::bindTextField() {
  Glasswing& g = gui_;
  engine::Runtime& rt = g.runtime();
  auto field = Widget.lock();
  // Called from tick() again and again, so it must return quietly while bound already, while
  // closing, or while something else holds the text field. The binding is made on the first tick
  // that finds it free.
  if (typing || movingOut || !field || !field->alive() || rt.textInput.active() || g.Input) return;
  engine::TextInput::Options opt;
  opt.secure = field->prop("isSecure").isTrue();
  opt.allowedChars = field->prop("allowedChars").text();
  opt.keyboardType = field->prop("inputType").absent() ? "default" : field->prop("inputType").toText();
  const double maxChars = field->numProp("maxChars", 0);
  opt.maxBytes = maxChars > 0 ? static_cast<size_t>(maxChars) : 0;
  const engine::Bounds b = field->contentBounds();
  rt.textInput.area = {b.xMin, b.yMin, b.xMax - b.xMin, b.yMax - b.yMin};
  const std::string text = targetText();
  std::weak_ptr<OnScreenKeyboard> weak = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());
  // Before start(), because onTextField ignores phases while typing is false.
  typing = true;
  // Both start out as the present caption, so the first showTyped() does not take it for a change
  // by the application.
  shownTyped_ = captionWritten_ = field->caption();
  rt.textInput.start(text, [weak](engine::TextInput::Phase p, const std::string& t) {
    if (auto kb = weak.lock()) kb->onTextField(p, t);
  }, opt);
}

// The order matters: the text is fetched while typing still points targetText() at the text field,
// then typing is cleared so the phase sent by stop() is ignored, and last the caption gets the
// text without a cursor.
void OnScreenKeyboard::unbindTextField() {
  if (!typing) return;
  const std::string text = targetText();
  typing = false;
  gui_.runtime().textInput.stop();
  setTargetText(text);
}

// Builds the caption from the text before the caret, the pre-edit text, the cursor if it is on,
// and the rest. Text "abc" with the caret at 1 and "|" as the cursor shows as "a|bc".
void OnScreenKeyboard::showTyped() {
  if (!typing) return;
  engine::TextInput& ti = gui_.runtime().textInput;
  auto f = Widget.lock();
  if (!f || !f->alive()) return;
  // A caption that differs from the one written last came from outside. During pre-edit this check
  // waits, as taking over a new text would break off the composition.
  if (const std::string caption = f->caption(); ti.preedit().empty() && caption != captionWritten_) {
    // The application changed the caption itself (gui.Set): typing goes on from there.
    std::string plain;
    for (const Utf8Char& c : utf8iter(caption))
      if (cursor().empty() || c.ch != cursor()) plain += c.ch;
    if (plain != ti.text()) {
      ti.setText(plain);
      ti.setCaret(plain.size());
    }
  }
  const std::string& text = ti.text();
  // Limits the caret to the text's length; substr throws for a start beyond the end.
  const size_t caret = std::min(ti.caret(), text.size());
  const bool blink = lastState == 1 && !cursor().empty();
  const std::string shown = text.substr(0, caret) + ti.preedit() + (blink ? cursor() : "") + text.substr(caret);
  // Compared with what was shown last, not with the caption: a field that filters its
  // characters may show less, and would be written again every frame.
  if (shown == shownTyped_) return;
  shownTyped_ = shown;
  setTargetText(shown);
  // Read back, not copied from shown: the field may have dropped characters, and the shorter
  // caption would look like a change from outside on the next call.
  captionWritten_ = f->caption();
}

void OnScreenKeyboard::onTextField(engine::TextInput::Phase phase, const std::string& text) {
  Glasswing& g = gui_;
  auto self = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());
  // Phases that arrive after unbinding, or for a keyboard that has been replaced, are dropped.
  if (!typing || g.Keyboard != self) return;
  auto field = Widget.lock();
  switch (phase) {
    case engine::TextInput::Phase::Began:
      return;
    case engine::TextInput::Phase::Editing:
      // While quiet_ is set, typeText or tick is making the change and reports onChange itself;
      // reporting here too would call it twice.
      showTyped();
      if (!quiet_ && field && field->alive()) field->report("onChange", text);
      return;
    case engine::TextInput::Phase::Submitted:
      return typeText("OK");  // Return is the OK key
    case engine::TextInput::Phase::Ended:
      // Escape (the field still active) closes the keyboard; another field taking the
      // text field (the target's own overlay) only takes it away until it is free again.
      typing = false;
      setTargetText(text);
      if (g.runtime().textInput.active()) g.Keyboard_Remove(true);
      return;
  }
}

// Child 1 is the background with touch catcher, shadow, panel and top line; the three pages
// follow. The background stays hidden until Keyboard_Show has placed it.
void OnScreenKeyboard::build() {
  Glasswing& g = gui_;
  Theme* t = g.Themes.front().second.get();
  const bool atTop = Props->get("align").text() == "top";
  const float W = g.physicalW, H = g.physicalH;

  auto bg = engine::Group::create();
  bg->isVisible = false;
  auto catcher = g.newSprite(t->Set, t->frame("Frame_Transparent"));
  const float fs = static_cast<float>(t->Set.frameSize > 0 ? t->Set.frameSize : 1);
  catcher->anchorX = catcher->anchorY = 0;
  catcher->xScale = W / fs;
  catcher->yScale = H / fs;
  // The catcher covers the whole screen though it belongs to the panel: with H = 480 and h = 240
  // the open panel stands at y = 240, and h - H = -240 brings the catcher back to 0.
  catcher->y = atTop ? 0 : h - H;
  std::weak_ptr<OnScreenKeyboard> weak = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());
  // A touch that begins outside the panel closes the keyboard. Returning true keeps touches from
  // what lies behind it, also between the keys.
  catcher->onTouch = [weak, atTop](const engine::TouchEvent& e) {
    auto kb = weak.lock();
    if (!kb) return true;
    Glasswing& gg = kb->gui();
    const bool outside = atTop ? e.y > kb->h : e.y < gg.physicalH - kb->h;
    if (e.phase == engine::TouchPhase::Began && outside) gg.Keyboard_Remove(true);
    return true;
  };
  bg->insert(catcher);
  auto shadow = g.newSprite(t->Set, t->frame("Frame_TopShadow"));
  shadow->anchorX = 0.5f;
  shadow->anchorY = 1;
  shadow->xScale = 1.2f * W / fs;
  shadow->x = W / 2;
  shadow->y = 1;
  bg->insert(shadow);
  auto panel = engine::RectShape::create(W, h);
  panel->anchorX = panel->anchorY = 0;
  panel->fill = engine::Paint::solid(colorOpaque(Props->get("bgColor")));
  bg->insert(panel);
  auto line = engine::RectShape::create(W, 1);
  line->anchorX = line->anchorY = 0;
  line->setFillColor(1, 1, 1, 0.25f);
  bg->insert(line);
  insert(bg);

  const TablePtr layout = Props->get("layout").table();
  for (const char* name : {"page1", "page2", "page3"}) {
    auto pg = engine::Group::create();
    const TablePtr rows = layout ? layout->get(name).table() : nullptr;
    if (!rows || rows->size() == 0) {
      g._Console("!!! WIDGET ERROR: Keyboard_Show(): Invalid layout specified.");
      pg->isVisible = false;
    } else {
      buildPage(rows, *pg);
    }
    insert(pg);  // an empty page keeps its place, so pages stay children 2, 3 and 4
  }
}

// Lays out a page in rows of equal height, with key widths shared out by units().
void OnScreenKeyboard::buildPage(const TablePtr& rows, engine::Group& into) {
  Glasswing& g = gui_;
  Theme* t = g.Themes.front().second.get();
  const float m = static_cast<float>(Props->get("margin").num(4));
  const float W = g.physicalW;
  const int r = rows->size();
  // One margin is taken off first, and each key's face is m smaller than its cell, which leaves
  // the gaps. With h = 244, m = 4 and four rows, rh is 60 and a face 56 high.
  const float rh = (h - m) / static_cast<float>(r);
  const bool allowCase = rows->get("allowCase").truthy();
  const float fontSize = static_cast<float>(Props->get("fontSize").num(t->num("KeyboardFontSize", 22)));
  const float corners = static_cast<float>(Props->get("corners").num(2));
  const float S = static_cast<float>(Props->get("subTextSize").num(45));
  const std::string font = t->text("KeyboardFont");
  const Value stroke = Props->get("keyStroke");
  const engine::Color strokeColor{static_cast<float>(stroke[2].num(1)), static_cast<float>(stroke[3].num(1)),
                                  static_cast<float>(stroke[4].num(1)), static_cast<float>(stroke[5].num(1))};
  const float strokeW = static_cast<float>(stroke[1].num(0));
  const TablePtr icons = Props->get("icons").table();
  const int iconFrames = t->SetIcons.sheet ? t->SetIcons.sheet->frameCount() : 0;
  const engine::Color c1 = colorOpaque(Props->get("charColor1"));
  auto caseText = [&](const std::shared_ptr<engine::Text>& txt, const std::string& written) {
    // Remembers the text as written, for Keyboard_ChangeCase; small letters are derived from it,
    // so capitals come back unchanged.
    if (allowCase) CaseTexts.push_back({txt, written});
  };
  std::weak_ptr<OnScreenKeyboard> weak = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());

  float y = m;
  for (const Value& rowV : rows->items()) {
    const TablePtr row = rowV.table();
    if (!row) continue;
    int total = 0;
    for (const Value& k : row->items()) total += units(k[1].toText());
    float x = m;
    for (const Value& kv : row->items()) {
      const TablePtr texts = kv.table();
      if (!texts || texts->size() == 0) continue;
      auto key = KeyboardKey::create();
      key->label = texts->at(1).toText();
      // The first text is the key itself; the others become the choices in its popup.
      for (int i = 2; i <= texts->size(); ++i) key->extras.push_back(texts->at(i).toText());
      key->allowCase = allowCase;
      // With W = 324, m = 4 and 10 units in the row, a unit is 32 wide and SPACE takes 128.
      const float kw = (W - m) / static_cast<float>(std::max(1, total)) * static_cast<float>(units(key->label));
      key->kw = kw;
      key->rh = rh;
      key->x = x;
      key->y = y;
      const bool special = isSpecial(key->label);
      const bool digit = key->label.size() == 1 && key->label[0] >= '0' && key->label[0] <= '9';

      key->face = engine::RoundedRect::create(kw - m, rh - m, corners);
      key->face->anchorX = key->face->anchorY = 0;
      key->face->strokeWidth = strokeW;
      key->face->strokeColor = strokeColor;
      key->face->fill = engine::Paint::solid(colorOpaque(Props->get(digit || special ? "keyColor2" : "keyColor1")));
      key->insert(key->face);
      // Holds child 2 between the face and the caption. onKeyTouch inserts the press overlay at 3,
      // so it lies over the face and under the caption.
      key->insert(engine::Group::create());

      // A label without an icon, or a number beyond the theme's sheet, falls through to a written
      // caption.
      const int icon = icons ? static_cast<int>(icons->get(key->label).num(0)) : 0;
      if (icon > 0 && icon <= iconFrames) {
        auto s = g.newSprite(t->SetIcons, icon);
        s->tint = c1;
        const float ih = s->height() > 0 ? s->height() : 1;
        const float sc = std::min(1.0f, (rh - m) / ih);
        s->xScale = s->yScale = sc;
        s->anchorX = s->anchorY = 0.5f;
        s->x = kw / 2;
        s->y = rh / 2 - m / 2;
        key->insert(s);
      } else {
        const std::string written = special ? specialCaption(key->label) : key->label;
        auto txt = engine::Text::create(g.runtime().fonts, written, font, 2 * fontSize * (special ? 0.75f : 1.0f));
        // A special key's word shrinks to fit a narrow key rather than spill over its edge.
        const float room = kw - m - 4, wide = g._Measure(*txt) / 2;
        // The text is made at twice its size and shown at half, hence the half above. With room 30
        // and a word 40 wide, fit is 0.75 and the scale 0.375.
        const float fit = special && wide > room && wide > 0 ? room / wide : 1.0f;
        txt->setScale(0.5f * fit, 0.5f * fit);
        txt->color = c1;
        txt->x = kw / 2;
        txt->y = rh / 2;
        key->insert(txt);
        if (!special) caseText(txt, written);
      }

      if (key->hasExtras()) {
        const size_t n = key->extras.size() + 1;
        // Picks the middle choice as the small hint, the earlier one of two: of 3 extras the 2nd,
        // of 4 also the 2nd.
        const size_t pos = static_cast<size_t>(std::ceil((static_cast<double>(n) - 1) / 2));  // 1-based among extras
        auto hint = engine::Text::create(g.runtime().fonts, key->extras[pos - 1], font, 2 * fontSize);
        hint->setScale(0.375f, 0.375f);
        hint->color = toColor(Props->get("charColor2"));
        hint->anchorX = 1;
        hint->anchorY = 0;
        hint->x = kw - m;
        hint->y = m;
        key->insert(hint);
        caseText(hint, key->extras[pos - 1]);
      }

      if (Props->get("glossy").truthy()) {
        const float gr = std::ceil(corners / 2);
        auto gloss = engine::RoundedRect::create(kw - m - 2 * gr - 1, 0.3f * rh, gr);
        gloss->anchorX = gloss->anchorY = 0;
        gloss->x = gloss->y = gr + 1;
        gloss->setFillColor(1, 1, 1, 0.25f);
        key->insert(gloss);
      }

      if (key->label == "SHIFT") {
        auto mark = g.newSprite(t->Set, t->frame("Frame_PressHighlight"));
        const float mh = mark->height() > 0 ? mark->height() : 1;
        mark->xScale = mark->yScale = (rh - m) / mh;
        mark->anchorX = mark->anchorY = 0.5f;
        mark->x = (kw - m) / 2;
        mark->y = (rh - m) / 2;
        mark->tint = {0.8f, 0.8f, 1, 1};
        mark->blend = engine::BlendMode::Screen;
        key->insert(mark);
        // Each page may have its own SHIFT key, so the marks are collected and switched together.
        ShiftIcons.push_back(mark);
      }

      if (key->hasExtras()) {
        const float k = static_cast<float>(key->extras.size());
        // S for each choice plus 4 on either side: three choices at S = 45 give 143 by 53. The
        // panel starts at -4, so cell i begins at exactly i * S, which onKeyTouch relies on.
        key->popupW = k * S + 8;
        key->popupH = S + 8;
        auto popup = engine::Group::create();
        auto sh = engine::RoundedRect::create(key->popupW, key->popupH, corners);
        sh->anchorX = sh->anchorY = 0;
        sh->y = -8;
        sh->setFillColor(0, 0, 0, 0.4f);
        popup->insert(sh);
        auto pan = engine::RoundedRect::create(key->popupW, key->popupH, corners);
        pan->anchorX = pan->anchorY = 0;
        pan->x = pan->y = -4;
        pan->strokeWidth = strokeW;
        pan->strokeColor = strokeColor;
        engine::Color kc = toColor(Props->get(digit || special ? "keyColor2" : "keyColor1"));
        // Opaque even where the key colour is not, so the keys below do not show through.
        kc.a = 1;
        pan->fill = engine::Paint::solid(kc);
        popup->insert(pan);
        key->marker = engine::RectShape::create(S, S);
        key->marker->anchorX = key->marker->anchorY = 0;
        key->marker->setFillColor(1, 1, 1, 0.25f);
        key->marker->isVisible = false;
        popup->insert(key->marker);
        for (size_t i = 0; i < key->extras.size(); ++i) {
          auto ch = engine::Text::create(g.runtime().fonts, key->extras[i], font, 2 * S);
          ch->setScale(0.5f, 0.5f);
          ch->color = c1;
          ch->x = S / 2 + static_cast<float>(i) * S;
          ch->y = S / 2;
          popup->insert(ch);
          caseText(ch, key->extras[i]);
        }
        popup->isVisible = false;
        popup->xScale = popup->yScale = 0.0001f;
        key->popup = popup;
        key->insert(popup);
      }

      // The handler belongs to the key, so a raw pointer lives long enough; a shared one would
      // make the key hold itself.
      key->onTouch = [weak, raw = key.get()](const engine::TouchEvent& e) {
        auto kb = weak.lock();
        return kb ? kb->onKeyTouch(*raw, e) : true;
      };
      into.insert(key);
      x += kw;
    }
    y += rh;
  }
}

// --- popups ---------------------------------------------------------------------------------------------------

void OnScreenKeyboard::showSubText(KeyboardKey& key) {
  if (!key.popup) return;
  Glasswing& g = gui_;
  // Later keys are drawn over earlier ones and would cover the popup.
  if (engine::Group* pg = key.parent()) pg->toFront(&key);
  auto& p = *key.popup;
  p.isVisible = true;
  p.xScale = p.yScale = 1;
  p.x = key.kw / 2 - key.popupW / 2;
  // The panel inside the popup starts at -4, so its lower edge meets the top of the key.
  p.y = 4 - key.popupH;
  const engine::Point origin = key.localToContent(0, 0);
  // Moves the popup left until it ends at the screen's edge. With right = 320, a key at 290 and
  // popupW = 143, x becomes -113: the popup spans 177 to 320.
  if (origin.x + p.x + key.popupW >= g.right) p.x = g.right - origin.x - key.popupW;
  else if (origin.x + p.x < g.left) p.x = static_cast<float>(Props->get("margin").num(4));
  // Without room above, the popup opens below the key's face.
  if (origin.y + p.y <= g.top) p.y = key.face->h + 4;
  if (key.marker) key.marker->isVisible = false;
}

void OnScreenKeyboard::hideSubText(KeyboardKey& key) {
  if (!key.popup) return;
  key.popup->x = key.popup->y = 0;
  key.popup->xScale = key.popup->yScale = 0.0001f;
  key.popup->isVisible = false;
}

// --- key touches ---------------------------------------------------------------------------------------------

bool OnScreenKeyboard::onKeyTouch(KeyboardKey& key, const engine::TouchEvent& e) {
  Glasswing& g = gui_;
  engine::Runtime& rt = g.runtime();
  if (movingOut) return true;
  // keep and self hold the key and the keyboard until the end of the call, as callbacks run from
  // typeText may take both down.
  auto keep = std::static_pointer_cast<KeyboardKey>(key.shared_from_this());
  auto self = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());
  const engine::Point l = key.contentToLocal(e.x, e.y);
  const float S = static_cast<float>(Props->get("subTextSize").num(45));
  int cell = 1;
  bool onPopup = false;
  if (key.hasExtras()) {
    // Turns the finger's x into a choice counted from 1. At 100 from the popup's left with S = 45,
    // floor(2.22) + 1 is 3; positions beyond either end give the first or last choice.
    cell = std::clamp(static_cast<int>(std::floor((l.x - key.popup->x) / S)) + 1, 1, static_cast<int>(key.extras.size()));
    onPopup = key.popupOpen() && l.x > key.popup->x && l.x < key.popup->x + key.popupW && l.y > key.popup->y &&
              l.y < key.popup->y + key.popupH;
  }
  Theme* t = g.Themes.empty() ? nullptr : g.Themes.front().second.get();
  const bool focused = rt.input.focus(e.id).get() == &key;

  if (e.phase == engine::TouchPhase::Began) {
    // With the focus set, moves and the release come to this key even when the finger has left it.
    rt.input.setFocus(keep, e.id);
    if (key.hasExtras()) {
      // Starts the clock for the long press; tick() opens the popup when subTextDelay has passed.
      touchStart = rt.now();
      CurrKey = keep;
    }
    g._PlayThemeSound(t, Props->get("tapSound"));
    key.pressOverlay = engine::RoundedRect::create(key.face->w, key.face->h, static_cast<float>(Props->get("corners").num(2)));
    key.pressOverlay->anchorX = key.pressOverlay->anchorY = 0;
    key.pressOverlay->fill = engine::Paint::solid(toColor(Props->get("pressColor")));
    key.insertAt(3, key.pressOverlay);
    if (g.Highlight) g._ShowTouch(e.x, e.y);
    delPressed = key.label == "DEL";
    // Zero marks a fresh press, which tick() answers with a deletion at once and a longer pause
    // after it.
    lastDel = 0;
    return true;
  }
  if (!focused) return true;
  if (e.phase == engine::TouchPhase::Moved) {
    if (key.marker) {
      key.marker->isVisible = onPopup;
      key.marker->x = static_cast<float>(cell - 1) * S;
    }
    return true;
  }

  rt.input.setFocus(nullptr, e.id);
  CurrKey.reset();
  touchStart = 0;
  delPressed = false;
  if (key.pressOverlay) {
    key.pressOverlay->removeSelf();
    key.pressOverlay = nullptr;
  }
  std::string chosen;
  // A release on the popup takes the choice under the finger. Otherwise the key counts if the
  // finger is still within its width; sliding off sideways types nothing.
  if (onPopup) chosen = key.extras[static_cast<size_t>(cell - 1)];
  else if (l.x > 0 && l.x < key.face->w) chosen = key.label;
  if (key.hasExtras()) hideSubText(key);
  if (chosen.empty()) return true;

  // Labels and choices hold the written form, so small letters are made here, to match what
  // Keyboard_ChangeCase shows.
  if (Props->get("case").num() == 0 && key.allowCase && !isSpecial(chosen)) chosen = lowerAll(chosen);
  if (chosen != "DEL") g._PlayThemeSound(t, Props->get("releaseSound"));
  typeText(chosen);
  return true;
}

// Page and case keys return before onType. The others report to it, except OK, which has onOK:
// first the keyboard's own, then the field's.
void OnScreenKeyboard::typeText(const std::string& chosen) {
  Glasswing& g = gui_;
  auto self = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());
  auto field = Widget.lock();
  if (field && !field->alive()) field = nullptr;
  auto rec = Table::make();
  if (field) rec->set("Widget", Value(std::static_pointer_cast<glasswing::Widget>(field)));
  rec->set("char", chosen == "SPACE" ? std::string(" ") : chosen);

  if (chosen == "PAGE1") return g.Keyboard_ShowPage(1);
  if (chosen == "PAGE2") return g.Keyboard_ShowPage(2);
  if (chosen == "PAGE3") return g.Keyboard_ShowPage(3);
  if (chosen == "SHIFT") return g.Keyboard_ChangeCase((static_cast<int>(Props->get("case").num()) + 1) % 3);
  if (chosen == "DEL") return;  // the timer deletes
  if (chosen == "OK") {
    Props->get("onOK")(Value(rec));
    if (field && field->alive()) field->prop("onOK")(Value(rec));
    // An onOK callback may have closed this keyboard or opened another, which must stay up.
    if (g.Keyboard == self) g.Keyboard_Remove(true);
    return;
  }
  if (chosen == "CLEAR") {
    if (typing) {
      g.runtime().textInput.setText("");
      showTyped();
    } else {
      setTargetText("");
    }
    Props->get("onType")(Value(rec));
    if (field && field->alive()) field->report("onChange", targetText());
    return;
  }
  // Case 1 holds for one character, a space included; case 2 stays.
  if (Props->get("case").num() == 1) g.Keyboard_ChangeCase(0);
  const std::string ch = chosen == "SPACE" ? " " : chosen;
  if (field && typing) {
    // At the caret, through the field's limits, as a physical key would type it.
    quiet_ = true;
    g.runtime().textInput.commit(ch);
    quiet_ = false;
  } else if (field) {
    std::string text = targetText() + ch;
    // The field's byte limit holds for keys too: a character that does not fit is left out.
    const double maxChars = field->numProp("maxChars", 0);
    // With a limit of 3, "aü" already fills 3 bytes, so a further "b" is left out and the text
    // stays.
    if (maxChars > 0 && text.size() > static_cast<size_t>(maxChars)) text = targetText();
    setTargetText(text);
  }
  Props->get("onType")(Value(rec));
  if (field && field->alive()) field->report("onChange", targetText());
}

// --- the keyboard timer -------------------------------------------------------------------------------------

void OnScreenKeyboard::tick() {
  Glasswing& g = gui_;
  engine::Runtime& rt = g.runtime();
  auto self = std::static_pointer_cast<OnScreenKeyboard>(shared_from_this());
  const double now = rt.now();
  Theme* t = g.Themes.empty() ? nullptr : g.Themes.front().second.get();

  // Opens the popup once a press: CurrKey is cleared, while the finger may stay down.
  if (auto k = CurrKey.lock(); k && now - touchStart >= Props->get("subTextDelay").num(350)) {
    g._PlayThemeSound(t, Props->get("subTextSound"));
    showSubText(*k);
    CurrKey.reset();
  }

  // Brings the panel back to the front when something was inserted over it; the touch highlight
  // alone may lie above it.
  if (engine::Group* par = parent()) {
    const int n = par->numChildren();
    const bool front = par->child(n).get() == this ||
                       (g.Highlight && par->child(n) == g.Highlight && n > 1 && par->child(n - 1).get() == this);
    if (!front) {
      par->toFront(this);
      if (g.Highlight && g.Highlight->parent() == par) par->toFront(g.Highlight.get());
    }
  }

  auto field = Widget.lock();
  bindTextField();  // once the overlay that had the text field closed
  // While the field's own text entry is open its caret shows; a cursor character in the
  // caption would end up in the text being edited.
  const bool entryOpen = field && g.Input && g.Input->MyObject.lock() == field;
  if (field && field->alive() && !cursor().empty() && !entryOpen) {
    // 1 while the sine is positive, 0 for the other half: at 0.01 a millisecond a full blink takes
    // about 628 ms.
    const int state = static_cast<int>(std::fabs(std::ceil(std::sin(now * 0.01))));
    if (state != lastState) {
      lastState = state;
      // While typing, showTyped() below draws the cursor from lastState; here it is added at the
      // end of the caption.
      if (!typing) setTargetText(targetText() + (state == 1 ? cursor() : ""));
    }
  }
  // Caret moves and the input method's pre-edit text change nothing the field reports.
  if (!entryOpen) showTyped();

  if (delPressed && now - lastDel >= 100) {
    // The first deletion is silent, as the touch itself has already played this sound.
    if (lastDel != 0) g._PlayThemeSound(t, Props->get("tapSound"));
    if (field && field->alive() && typing) {
      quiet_ = true;
      g.runtime().textInput.backspace();
      quiet_ = false;
      showTyped();
      field->report("onChange", targetText());
    } else if (field && field->alive()) {
      std::string text = targetText();
      if (!text.empty()) {
        // Goes back to the first byte of the last character, so "aü" loses both bytes of "ü" and
        // becomes "a".
        size_t p = text.size() - 1;
        while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) --p;
        text.resize(p);
      }
      const bool blink = lastState == 1 && !cursor().empty();
      setTargetText(text + (blink ? cursor() : ""));
      field->report("onChange", text);
    }
    // The onChange callback may have closed this keyboard; nothing more is reported for it then.
    if (g.Keyboard != self) return;
    auto rec = Table::make();
    rec->set("char", "DEL");
    Props->get("onType")(Value(rec));
    // A time in the future delays the first repeat. Deleting at 1000 sets 1500, so the next one is
    // due at 1600, and from then on every 100 ms.
    lastDel = lastDel == 0 ? now + 500 : now;
  }
}

}  // namespace glasswing
