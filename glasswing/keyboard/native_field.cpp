/*
 * Draws the runtime's text input as a one-line field and turns touches on it into caret and
 * selection changes. create builds the children once; refresh then composes the display string,
 * picks the part that fits and places the children on it. Positions come in three kinds: bytes of
 * the real text, bytes of the display text, and local x. The two byte counts differ when the text
 * is masked. refresh and positionAt share first_, so a touch is read against the scroll offset of
 * the last layout.
 */
#include "glasswing/keyboard/native_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace glasswing {

namespace {
constexpr float kInset = 8;  ///< text inset from the box's left and right edges
constexpr double kBlinkMs = 530;

// True for a UTF-8 byte of the form 10xxxxxx, which is never the first byte of a character. The
// loops below skip such bytes so that no character is cut in half.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Emits a star for each lead byte, so the result's size is also the character count: "é1" is three
// bytes and gives "**".
std::string maskedText(const std::string& text) {
  std::string out;
  for (unsigned char c : text)
    if (!continuation(c)) out += '*';
  return out;
}

NativeTextField::NativeTextField(engine::Runtime& rt, float w, float h, std::string font, float size)
    : rt_(rt), w_(w), h_(h), size_(size), font_(std::move(font)) {}

std::shared_ptr<NativeTextField> NativeTextField::create(engine::Runtime& rt, float w, float h,
                                                         const std::string& font, float size) {
  auto f = std::shared_ptr<NativeTextField>(new NativeTextField(rt, w, h, font, size));
  f->name = "glasswingTextField";
  auto bg = engine::RoundedRect::create(w, h, 6);
  bg->anchorX = bg->anchorY = 0;
  bg->x = -w / 2;
  bg->y = -h / 2;
  bg->setFillColor(1, 1, 1, 0.92f);
  bg->setStrokeColor(0.3f, 0.5f, 0.9f, 1);
  bg->strokeWidth = 2;
  f->insert(bg);
  auto sel = engine::RectShape::create(1, h * 0.7f);
  sel->anchorX = 0;
  sel->anchorY = 0.5f;
  sel->setFillColor(0.45f, 0.65f, 1, 0.5f);
  f->insert(sel);
  // The text is made at twice the size and scaled by half; measure() uses the same factor, so the
  // two must change together.
  auto txt = engine::Text::create(rt.fonts, "", font, 2 * size);
  txt->setScale(0.5f, 0.5f);
  txt->anchorX = 0;
  txt->anchorY = 0.5f;
  txt->x = -w / 2 + kInset;
  txt->color = {0.08f, 0.08f, 0.12f, 1};
  f->insert(txt);
  auto under = engine::RectShape::create(1, 2);
  under->anchorX = 0;
  under->anchorY = 0.5f;
  under->y = size * 0.6f;
  under->setFillColor(0.1f, 0.1f, 0.2f, 1);
  f->insert(under);
  auto caret = engine::RectShape::create(2, size * 1.15f);
  caret->anchorX = 0.5f;
  caret->anchorY = 0.5f;
  caret->setFillColor(0.15f, 0.35f, 0.95f, 1);
  f->insert(caret);
  // The handler is stored in the field itself, so capturing the shared pointer would make the
  // field own itself and never be freed.
  f->onTouch = [raw = f.get()](const engine::TouchEvent& e) { return raw->onTouchField(e); };
  f->refresh();
  return f;
}

float NativeTextField::measure(const std::string& s) const { return rt_.fonts.measure(font_, 2 * size_, s) / 2; }

void NativeTextField::refresh() {
  const engine::TextInput& in = rt_.textInput;
  const bool secure = in.options().secure;
  const std::string& text = in.text();
  // Converts a byte position in the real text to one in the display text. Masked, it is the number
  // of characters before it: in "é1", byte 2 becomes 1.
  auto disp = [&](size_t bytePos) {
    return secure ? maskedText(text.substr(0, bytePos)).size() : bytePos;
  };
  // The display text: the (masked) text with the pre-edit text at the caret.
  const std::string base = secure ? maskedText(text) : text;
  const size_t caretD = disp(in.caret());
  const std::string pre = secure ? maskedText(in.preedit()) : in.preedit();
  shown_ = base.substr(0, caretD) + pre + base.substr(caretD);
  const size_t preA = caretD, preB = caretD + pre.size();
  // Without pre-edit text preB equals caretD, so this is the plain caret position.
  size_t cursorD = preB;
  if (!in.preedit().empty() && in.preeditCursor() >= 0) {
    // the input method's cursor counts characters of the pre-edit text
    size_t p = preA;
    // Steps over whole characters and stops at the end of the pre-edit text if the cursor lies
    // beyond it.
    for (int n = 0; n < in.preeditCursor() && p < preB; ++n) {
      ++p;
      while (p < preB && continuation(static_cast<unsigned char>(shown_[p]))) ++p;
    }
    cursorD = p;
  }
  // These positions ignore the shift caused by pre-edit text, which does no harm because the
  // selection is hidden while there is any.
  const size_t selA = disp(in.selectionStart()), selB = disp(in.selectionEnd());

  if (text != lastText_ || in.caret() != lastCaret_) {
    blinkFrom_ = rt_.now();  // the caret shows steadily right after each edit
    lastText_ = text;
    lastCaret_ = in.caret();
  }
  auto caret = caretObject();
  // Visible for the first 530 ms of each 1060 ms cycle. This must come before the early return
  // below, or the caret would stop blinking while the text stays the same.
  caret->isVisible = in.active() && std::fmod(rt_.now() - blinkFrom_, 2 * kBlinkMs) < kBlinkMs;
  // Measuring is the costly part: lay out again only when something shown has changed.
  const std::array<size_t, 5> key{cursorD, selA, selB, preA, preB};
  if (shown_ == laidOut_ && key == laidKey_) return;
  laidOut_ = shown_;
  laidKey_ = key;

  // Scroll sideways so the caret stays in view.
  const float room = w_ - 2 * kInset;
  // The text may have become shorter than the old scroll offset. Clamp it, then step back to the
  // start of a character.
  first_ = std::min(first_, shown_.size());
  while (first_ > 0 && continuation(static_cast<unsigned char>(shown_[first_]))) --first_;
  if (cursorD < first_) first_ = cursorD;
  // Drops whole characters from the left until the stretch up to the caret fits the room.
  while (first_ < cursorD && measure(shown_.substr(first_, cursorD - first_)) > room) {
    ++first_;
    while (first_ < shown_.size() && continuation(static_cast<unsigned char>(shown_[first_]))) ++first_;
  }
  // Grows the visible part one whole character at a time, stopping before the first that would
  // overflow.
  size_t last = first_;
  while (last < shown_.size()) {
    size_t next = last + 1;
    while (next < shown_.size() && continuation(static_cast<unsigned char>(shown_[next]))) ++next;
    if (measure(shown_.substr(first_, next - first_)) > room) break;
    last = next;
  }
  // Clamping to the visible part makes a selection or underline that runs out of view end at the
  // edge of the shown text.
  auto xAt = [&](size_t d) {
    d = std::clamp(d, first_, last);
    return -w_ / 2 + kInset + measure(shown_.substr(first_, d - first_));
  };

  textObject()->setText(shown_.substr(first_, last - first_));
  auto sel = selectionObject();
  sel->isVisible = selB > selA && in.preedit().empty();
  sel->x = xAt(selA);
  sel->w = std::max(1.0f, xAt(selB) - xAt(selA));
  auto under = std::dynamic_pointer_cast<engine::RectShape>(child(4));
  under->isVisible = !in.preedit().empty();
  under->x = xAt(preA);
  under->w = std::max(1.0f, xAt(preB) - xAt(preA));
  caret->x = xAt(cursorD);
}

// Walks the text character by character, with p counting real bytes and d display bytes, and keeps
// the nearest boundary; on a tie the earlier one wins. It runs to the end of the text, not of the
// visible part, so a drag beyond the right edge can reach hidden characters.
size_t NativeTextField::positionAt(float lx) const {
  const engine::TextInput& in = rt_.textInput;
  const std::string& text = in.text();
  const bool secure = in.options().secure;
  const std::string base = secure ? maskedText(text) : text;
  size_t best = 0;
  float bestDist = 1e9f;
  size_t d = 0;  // display position of text position p
  for (size_t p = 0;; ) {
    if (d >= first_) {
      const float x = -w_ / 2 + kInset + measure(base.substr(first_, d - first_));
      if (std::fabs(x - lx) < bestDist) {
        bestDist = std::fabs(x - lx);
        best = p;
      }
    }
    if (p >= text.size()) break;
    size_t np = p + 1;
    while (np < text.size() && continuation(static_cast<unsigned char>(text[np]))) ++np;
    d += secure ? 1 : np - p;
    p = np;
  }
  return best;
}

bool NativeTextField::onTouchField(const engine::TouchEvent& e) {
  engine::TextInput& in = rt_.textInput;
  // positionAt knows nothing of pre-edit text, so touches are consumed without effect while there
  // is any.
  if (!in.active() || !in.preedit().empty()) return true;
  const engine::Point p = contentToLocal(e.x, e.y);
  if (e.phase == engine::TouchPhase::Began) {
    rt_.input.setFocus(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), e.id);
    in.setCaret(positionAt(p.x));
  } else if (e.phase == engine::TouchPhase::Moved) {
    in.setCaret(positionAt(p.x), true);
  } else {
    rt_.input.setFocus(nullptr, e.id);
  }
  refresh();
  return true;
}

}  // namespace glasswing
