/*
 * Draws the input field and runs the overlay in which its text is edited. NewInput sets a field
 * up, and _update redraws it from its properties whenever the caption changes through setText.
 * _CreateInput opens the overlay and starts the platform's text field, whose phases go to _OnInput
 * and from there into the caption; _RemoveInput ends the edit and reports it. The on-screen
 * keyboard uses the same platform text field, so getText and setText first ask whether it is
 * typing into this field.
 */
#include "glasswing/keyboard/input_field.h"

#include <cmath>

#include "glasswing/core/glasswing.h"
#include "glasswing/core/utf8.h"
#include "glasswing/core/window.h"
#include "glasswing/keyboard/keyboard.h"
#include "glasswing/keyboard/native_field.h"

namespace glasswing {

std::shared_ptr<InputField> Glasswing::NewInput(TablePtr props) {
  auto w = InputField::create();
  if (!props) props = Table::make();
  Theme* t = themeOf(props);
  // Without a theme the frame size, and with it each size derived from it, is 0.
  const double F = t ? t->num("widgetFrameSize") : 0;
  // When _BeginWidget declines, the half-made widget is let go and the caller gets null, which it
  // must check for.
  if (!_BeginWidget(w, "NewInput", props, TYPE_INPUT, std::round(F * 2.1), F, 9999, F)) return nullptr;
  w->attachTouch(true);
  w->_create();
  print("--> Widgets.NewInput(): Created new widget '" + w->name() + "'.");
  return w;
}

// Builds the children from nothing, in the order slice() and textObject() count on. Inserting
// anything between them shifts those indices.
void InputField::_create() {
  if (!alive()) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  clear();
  // An empty group that holds place 1 for the border layer, so the frame parts start at child 2.
  insert(engine::Group::create());
  // The right cap is anchored at its right edge, so _update can set its x to the full width W; the
  // other two are anchored at the left.
  const std::pair<const char*, float> keys[] = {{"Frame_Input_L", 0.0f}, {"Frame_Input_M", 0.0f}, {"Frame_Input_R", 1.0f}};
  for (const auto& [key, anchorX] : keys) {
    auto s = g.newSprite(t->Set, t->frame(key));
    s->anchorX = anchorX;
    s->anchorY = 0;
    insert(s);
  }
  insert(makeCaptionText(caption(), t->text("WidgetFont")));
  _update();
  fadeInOnce();
}

// Redraws from the properties. With fewer than five children _create has not finished, and the
// slices and the text may not be there.
void InputField::_update() {
  if (!alive() || numChildren() < 5) return;
  Theme* t = theme();
  if (!t) return;
  Glasswing& g = gui();
  const float F = static_cast<float>(t->num("widgetFrameSize"));
  applyAlphaAndScale();
  engine::Color tint = toColor(prop("color"));
  tint.a = 1;
  for (int i = 0; i < 3; ++i) slice(i)->tint = tint;
  g._AddBorder(*this);
  const float W = static_cast<float>(shape()->get("w").num());
  auto l = slice(0), m = slice(1), r = slice(2);
  l->x = l->y = 0;
  m->x = F;
  m->y = 0;
  // Stretches the middle part over what the two caps leave: for W = 200 and F = 32 the scale is
  // (200 - 64) / 32 = 4.25.
  m->xScale = (W - 2 * F) / F;
  r->x = W;
  r->y = 0;

  // Empty unless the on-screen keyboard is typing into this very field, so other fields treat the
  // same character as ordinary text.
  const std::string cursor = g._KeyboardCursor(this);
  std::string caption = this->caption();
  const std::string allowed = prop("allowedChars").text();
  // Drops characters that are not listed and stores the result, so the property matches what is
  // shown: with digits allowed, "12a3" becomes "123". The keyboard's cursor is let through, or it
  // could not blink in a field limited to digits.
  if (!allowed.empty()) {
    std::string kept;
    for (const Utf8Char& c : utf8iter(caption))
      if (allowed.find(c.ch) != std::string::npos || (!cursor.empty() && c.ch == cursor)) kept += c.ch;
    caption = kept;
    Props->set("caption", caption);
  }
  std::string shown = caption;
  // One star a character, not a byte: "Grüße" is 7 bytes long and shows 5 stars. The cursor stays
  // readable among them.
  if (prop("isSecure").isTrue()) {
    shown.clear();
    for (const Utf8Char& c : utf8iter(caption)) shown += (!cursor.empty() && c.ch == cursor) ? c.ch : "*";
  }
  auto txt = textObject();
  txt->setText(shown);
  engine::Color color = toColor(prop("textColor"), t->colorOf("InputTextColor"));
  color.a = 1;
  txt->color = color;
  g._WrapGadgetText(*txt, W - F - 4);
  txt->anchorX = 0;
  txt->anchorY = 0.5f;
  txt->x = static_cast<float>(t->num("InputMarginX"));
  txt->y = F / 2;

  if (g.Input && g.Input->MyObject.lock().get() == this && g.runtime().textInput.text() != caption)
    g.runtime().textInput.setText(caption);
}

// While the keyboard types through the platform's text field, that field holds the current text
// and the caption is just a picture of it, with cursor and pre-edit text mixed in. Otherwise the
// caption counts, with the cursor character taken out.
std::string InputField::getText() const {
  if (alive()) {
    const auto& kb = gui().Keyboard;
    if (kb && kb->typing && kb->Widget.lock().get() == this) return gui().runtime().textInput.text();
  }
  const std::string caption = this->caption();
  const std::string cursor = alive() ? gui()._KeyboardCursor(this) : "";
  if (cursor.empty()) return caption;
  std::string out;
  for (const Utf8Char& c : utf8iter(caption))
    if (c.ch != cursor) out += c.ch;
  return out;
}

// The check of writing() tells the application's calls from the keyboard's own: showTyped() ends
// up here too, and without the check the two would call each other.
void InputField::setText(const std::string& text) {
  if (!alive()) return;
  // The application sets the text while the on-screen keyboard types into this field
  // through the platform's text field: the text field takes it, then the caption follows.
  if (const auto kb = gui().Keyboard; kb && kb->typing && !kb->writing() && kb->Widget.lock().get() == this) {
    // A cursor copied from an earlier caption must not become part of the typed text.
    const std::string cursor = kb->cursor();
    std::string plain;
    for (const Utf8Char& c : utf8iter(text))
      if (cursor.empty() || c.ch != cursor) plain += c.ch;
    gui().runtime().textInput.setText(plain);
    gui().runtime().textInput.setCaret(plain.size());
    return kb->showTyped();
  }
  Props->set("caption", text);
  _update();
}

void InputField::report(const char* callback, const std::string& value) {
  if (!alive()) return;
  auto ev = Table::make();
  ev->set("Widget", Value(self()));
  ev->set("Props", Props);
  ev->set("name", name());
  ev->set("value", value);
  prop(callback)(Value(ev));
}

// --- the text-entry overlay ------------------------------------------------------------------

void Glasswing::_CloseInput() { _RemoveInput(); }

// Takes down overlay and keyboard without storing a text or calling onBlur, unlike _RemoveInput
// and _TakeDownKeyboard. Input, Keyboard and typing are cleared before stop(), so a phase reported
// from within it finds nothing to act on.
void Glasswing::_DropTextEntry() {
  if (auto ov = Input) {
    Input = nullptr;
    rt_.textInput.stop();
    if (ov->frameListener) rt_.removeEnterFrame(ov->frameListener);
    for (auto o : {std::static_pointer_cast<engine::DisplayObject>(ov->Txt),
                   std::static_pointer_cast<engine::DisplayObject>(ov->QuitTxt),
                   std::static_pointer_cast<engine::DisplayObject>(ov->Border)})
      if (o) rt_.remove(o);
  }
  if (auto kb = Keyboard) {
    Keyboard = nullptr;
    if (kb->typing) {
      kb->typing = false;
      rt_.textInput.stop();
    }
    if (kb->Timer) rt_.timers.cancel(kb->Timer);
    rt_.remove(kb);
  }
}

// Opens the overlay for a living input field; other widgets are ignored. An overlay already open
// is closed first, which calls its field's onBlur, hence the second check of alive().
void Glasswing::_CreateInput(Widget& widget) {
  if (widget.typ != TYPE_INPUT || !widget.alive()) return;
  auto field = std::static_pointer_cast<InputField>(widget.self());
  Theme* t = field->theme();
  if (!t) return;
  _RemoveInput();
  if (!field->alive()) return;  // closing the last overlay may have removed this field

  auto win = _WindowOf(*field);
  const float s = static_cast<float>(win ? win->numProp("scale", 1) : field->numProp("scale", 1));
  const float fontSize = static_cast<float>(field->numProp("fontSize", 16));
  const float u = fontSize + 8;
  const float dw = rt_.stage.deviceW, vh = rt_.stage.deviceH / 100;
  const float bw = 0.8f * dw;
  // Centre of the box, which is (u + 20) * s high. With fontSize 16 and s = 1, u is 24: the centre
  // lies at top + 34 and the box reaches from top + 12 to top + 56.
  const float yc = top + (u + 10) * s;
  const float cx = left + dw / 2;

  auto ov = std::make_shared<InputOverlay>();
  ov->MyObject = field;
  // Kept for _RemoveInput, which puts it back on discard or when a notEmpty field ends up empty.
  ov->oText = field->getText();
  if (field->caption() != ov->oText) field->setText(ov->oText);  // no keyboard cursor in the text edited
  Input = ov;

  // The fader may already be up for another modal window. The count raised here is lowered in
  // _RemoveInput, and the two must stay paired.
  if (!Fader) _createFader(true);
  ++numModals;
  // The tap that ends the opening touch arrives after the overlay is up: it is no touch elsewhere.
  ov->openedAt = rt_.input.touchCount();
  Fader->onTap = [this](const engine::TapEvent&) {
    if (!Input || Input->openedAt != rt_.input.touchCount()) _CloseInput();
    return true;
  };

  ov->Border = engine::RoundedRect::create(bw, (u + 20) * s, 8);
  ov->Border->x = cx;
  ov->Border->y = yc;
  ov->Border->strokeWidth = rt_.stage.deviceW / 100;
  ov->Border->setFillColor(1, 1, 1, 0.5f);
  ov->Border->setStrokeColor(1, 1, 1, 0.75f);
  ov->Border->name = "glasswingInputBox";
  // A touch on the box is no touch elsewhere.
  ov->Border->onTouch = [](const engine::TouchEvent&) { return true; };
  ov->Border->onTap = [](const engine::TapEvent&) { return true; };
  Stage->insert(ov->Border);

  const float fh = 8 * vh;
  ov->Txt = NativeTextField::create(rt_, bw - 20, fh, t->text("WidgetFont"), fontSize);
  ov->Txt->x = cx;
  ov->Txt->y = yc;
  ov->Txt->onTap = [](const engine::TapEvent&) { return true; };
  Stage->insert(ov->Txt);

  ov->QuitTxt = engine::Text::create(rt_.fonts, field->prop("quitCaption").text(), t->text("WidgetFont"), 2 * fontSize);
  ov->QuitTxt->setBoxWidth(bw);  // in the text's own units: half of that on screen
  ov->QuitTxt->setScale(0.5f * s, 0.5f * s);
  ov->QuitTxt->anchorX = ov->QuitTxt->anchorY = 0;
  ov->QuitTxt->x = left + (dw - bw) / 2;
  ov->QuitTxt->y = yc + fh + vh;
  ov->QuitTxt->name = "glasswingInputHint";
  Stage->insert(ov->QuitTxt);

  engine::TextInput::Options opt;
  opt.secure = field->prop("isSecure").isTrue();
  opt.allowedChars = field->prop("allowedChars").text();
  opt.keyboardType = field->prop("inputType").absent() ? "default" : field->prop("inputType").toText();
  const double maxChars = field->numProp("maxChars", 0);
  // Zero or a negative maxChars passes 0, so a negative number is not turned into a huge size_t.
  opt.maxBytes = maxChars > 0 ? static_cast<size_t>(maxChars) : 0;
  // The area is given by its top left corner, while cx and yc are the centre of the box.
  rt_.textInput.area = {cx - (bw - 20) / 2, yc - fh / 2, bw - 20, fh};
  // The callbacks hold the overlay weakly and compare it with Input, so a late phase from a closed
  // overlay does not reach the one opened after it.
  std::weak_ptr<InputOverlay> weak = ov;
  rt_.textInput.start(field->getText(), [this, weak](engine::TextInput::Phase p, const std::string&) {
    if (weak.lock() == Input) _OnInput(p);
  }, opt);
  ov->frameListener = rt_.addEnterFrame([this, weak] {
    if (auto o = weak.lock(); o && o->Txt) o->Txt->refresh();
  });

  // Last, because the callback may close the overlay or remove the field; nothing after it relies
  // on either.
  field->report("onFocus", field->caption());
}

// Applies the field's limits to the typed text and stores it. Editing reports onChange; the phases
// left after Began and Editing end the edit.
void Glasswing::_OnInput(engine::TextInput::Phase phase) {
  auto ov = Input;
  if (!ov) return;
  auto field = ov->MyObject.lock();
  if (!field || !field->alive()) return;
  if (phase == engine::TextInput::Phase::Began) return;
  std::string text = rt_.textInput.text();
  const double maxChars = field->numProp("maxChars", 0);
  // Cut at whole characters: a limit inside a character keeps the text before it.
  if (maxChars > 0 && text.size() > static_cast<size_t>(maxChars)) {
    // Steps back while the first byte to be cut continues a character. For "aü" (3 bytes) and a
    // limit of 2, text[2] is the second byte of "ü", so n drops to 1 and "a" stays.
    size_t n = static_cast<size_t>(maxChars);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
  }
  const std::string allowed = field->prop("allowedChars").text();
  if (!allowed.empty()) {
    std::string kept;
    for (const Utf8Char& c : utf8iter(text))
      if (allowed.find(c.ch) != std::string::npos) kept += c.ch;
    text = kept;
  }
  field->set("caption", text);
  if (!field->alive()) return;
  if (ov->Txt) ov->Txt->refresh();
  if (phase == engine::TextInput::Phase::Editing) {
    _PlayThemeSound(field->theme(), field->prop("changeSound"));
    field->report("onChange", text);
  } else {
    _RemoveInput();
  }
}

// Ends the edit: text back into the field, onBlur, then the overlay's parts go. With discard,
// onBlur is still called, with the old text.
bool Glasswing::_RemoveInput(bool discard) {
  auto ov = Input;
  if (!ov) return true;
  // Cleared first, so phases sent by stop() are ignored by _OnInput and onBlur may open a new
  // overlay at once.
  Input = nullptr;
  auto field = ov->MyObject.lock();
  std::string result = rt_.textInput.text();
  rt_.textInput.stop();
  if (field && field->alive()) {
    if ((result.empty() && field->prop("notEmpty").isTrue()) || discard) result = ov->oText;
    field->set("caption", result);
    if (field->alive()) field->report("onBlur", result);
  }
  if (ov->frameListener) rt_.removeEnterFrame(ov->frameListener);
  for (auto o : {std::static_pointer_cast<engine::DisplayObject>(ov->Txt),
                 std::static_pointer_cast<engine::DisplayObject>(ov->QuitTxt),
                 std::static_pointer_cast<engine::DisplayObject>(ov->Border)})
    if (o) rt_.remove(o);
  // The fader goes with the last modal. If onBlur opened another overlay, the count went from 1 to
  // 2 and is now 1 again, so the fader stays for it.
  if (numModals > 0 && --numModals == 0 && Fader) {
    rt_.remove(Fader);
    Fader = nullptr;
  }
  return true;
}

}  // namespace glasswing
