#pragma once
// The widget: a display group carrying its kind, its property record and the methods
// every kind answers. Kinds subclass it and provide the hooks (_create, _update, the
// looks during a touch). After removal every method is a no-op.
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.h"
#include "engine/timer/timer_manager.h"
#include "engine/tween/tween_manager.h"
#include "glasswing/core/value.h"

namespace engine { class Text; }

namespace glasswing {

class Glasswing;
struct Theme;

class Widget : public engine::Group {
public:
  /// Kind, one of the TYPE_ constants.
  int typ = 0;
  /// The property record: the caller's own table. nullptr once the widget is removed.
  TablePtr Props;

  /// This widget holds the touch focus.
  bool isFocus = false;
  /// The last touch point lay inside it.
  bool inside = false;
  /// Running show/hide tween (0: none).
  engine::TweenId FadeTrans = 0;
  /// True while a show/hide fade runs; _update then leaves alpha alone.
  bool isFading = false;

  /// Dragging (makeDraggable): on/off, limits in the parent's units, grab offset.
  bool dragEnabled = false;
  double dragMinX = 0, dragMinY = 0, dragMaxX = 0, dragMaxY = 0;
  double ox = 0, oy = 0;

  // --- common methods ---------------------------------------------------------------------
  void show(bool visible, const Value& fade = {});
  void enable(bool enabled);
  void set(const std::string& key, Value value);
  void set(const TablePtr& pairs, Value flag = {});
  Value get(const Value& keys = {});
  /// Flow layout of a window (or the placement of this one widget in its window).
  void layout(bool reposition = false);
  void setPos(Value x, Value y);
  TablePtr getShape();
  std::shared_ptr<Widget> getHandle();
  virtual void destroy();
  void update() { if (alive()) _update(); }
  std::optional<int> getDepth();
  /// Moves to the front of its parent and keeps that depth in `zindex`.
  std::shared_ptr<Widget> toFront();
  /// Switches dragging on within the limits (parent units, whole unscaled rectangle).
  virtual void makeDraggable(double minX, double minY, double maxX, double maxY);
  /// Switches dragging off.
  virtual void makeDraggable();

  // --- hooks of the kind ---------------------------------------------------------------------
  virtual void _create() {}
  virtual void _update() {}
  virtual void _drawPressed(const TablePtr& /*event*/) {}
  /// event may be nullptr (a redraw without a touch).
  virtual void _drawReleased(const TablePtr& /*event*/) {}
  virtual bool hasDrawDragged() const { return false; }
  virtual void _drawDragged(const TablePtr& /*event*/) {}
  /// Whether the common touch handler is attached (removal detaches it).
  virtual bool takesTouches() const { return true; }

  // --- toolkit internals ------------------------------------------------------------------------
  /// Methods are attached (between construction and removal).
  bool alive() const { return methods_ && Props != nullptr; }
  std::string name() const;
  Glasswing& gui() const { return *gui_; }
  /// The widget's theme, or nullptr when it is not loaded.
  Theme* theme() const;
  /// Property shortcuts (nil-safe).
  Value prop(const std::string& key) const { return Props ? Props->get(key) : Value(); }
  double numProp(const std::string& key, double otherwise = 0) const { return prop(key).num(otherwise); }
  TablePtr shape() const;
  /// The resting alpha: `alpha`, times the theme's WidgetDisabledAlpha while disabled.
  float restAlpha() const;
  /// The standard start of every _update: enabled look (unless fading) and scale.
  void applyAlphaAndScale();
  /// Releasing a toggle button of a kind: an event inside flips `toggleState`; a button that
  /// is now on turns off every other toggled-on button of the same kind and `toggleGroup`.
  void releaseToggle(const TablePtr& event);
  /// `width` "auto" of a captioned kind: the caption's measured width plus `padding`, times
  /// `scale`, for this completion only ("auto" again afterwards). False when the widget was
  /// removed on the way.
  bool fitAutoWidth(engine::Text& caption, const std::string& text, double padding);
  /// A button caption's colour: `textColor`, else the theme's ButtonTextColor, else its
  /// WidgetTextColor; always at full opacity.
  engine::Color buttonTextColor(const Theme& t) const;
  /// Places a caption (anchored at its left edge, `shown` units wide) and an icon (centred,
  /// 2 × `halfIcon` wide) by `textAlign` in a row `W` wide with side margin `M`. With both
  /// showing, the icon stands beside the caption, `rightGap` apart on a right-aligned row.
  void alignCaptionAndIcon(engine::DisplayObject& caption, float shown, engine::DisplayObject& icon, float halfIcon,
                           bool both, float W, float M, float rightGap = 4) const;
  /// Attaches the common touch handler (and keeps the drag handler chained after it).
  void attachTouch(bool common);

  /// End of every _create: a given `fadeInTime` hides the widget and fades it in once.
  void fadeInOnce();
  /// A widget text: made at twice `fontSize` and shown at half scale, so it stays crisp
  /// when the widget is scaled up.
  std::shared_ptr<engine::Text> makeCaptionText(const std::string& text, const std::string& font);
  void _Bind(Glasswing& gui) { gui_ = &gui; }
  void _ApplyWidgetMethods() { methods_ = true; }
  void _StripMethods() { methods_ = false; }
  /// The shared_ptr this widget is owned by.
  std::shared_ptr<Widget> self() { return std::static_pointer_cast<Widget>(shared_from_this()); }

protected:
  Widget() = default;
  bool onDragTouch(const engine::TouchEvent& e);
  Glasswing* gui_ = nullptr;
  bool methods_ = false;
  bool commonTouch_ = false;
};

}  // namespace glasswing
