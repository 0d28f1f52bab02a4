// The common touch handler: looks, callbacks and sounds of a touch on any widget.
#include "glasswing/core/glasswing.h"
#include "glasswing/core/widget.h"
#include "glasswing/core/window.h"

namespace glasswing {

namespace {

bool enabled(const Widget& w) { return w.prop("enabled").isTrue(); }

}  // namespace

// A touch runs from Began, which takes the focus, through Moved to Ended or Cancelled, which give
// it back. Every path returns true, also when the touch has no effect.
bool Glasswing::_OnWidgetTouch(Widget& w, const engine::TouchEvent& e) {
  auto keep = w.self();  // callbacks may remove the widget; keep it alive until we are done
  if (!w.alive()) return true;
  auto& input = rt_.input;
  // Holds the table itself, since a callback may remove the widget and w.Props may then be null,
  // while the later callbacks are still looked up in P.
  const TablePtr P = w.Props;
  const engine::Point local = w.contentToLocal(e.x, e.y);
  auto ev = Table::make({{"Widget", Value(keep)},
                         {"Props", Value(P)},
                         {"name", w.name()},
                         {"x", e.x},
                         {"y", e.y},
                         {"lx", local.x},
                         {"ly", local.y},
                         {"inside", true}});
  // Gives up the focus only if this widget holds it or nobody does; a callback may have handed it
  // to another object, which then keeps it.
  auto loseFocus = [&] {
    w.isFocus = false;
    auto f = input.focus(e.id);
    if (!f || f.get() == &w) input.setFocus(nullptr, e.id);
  };
  // Asked again after callbacks, which can disable or remove the widget; a disabled window blocks
  // its widgets too.
  auto usable = [&] {
    if (!w.alive() || !enabled(w)) return false;
    auto win = _WindowOf(w);
    return !win || enabled(*win);
  };
  auto copyState = [&] {
    if (!w.Props) return;
    ev->set("value", w.Props->get("value"));
    ev->set("toggleState", w.Props->get("toggleState"));
  };

  // While an input field is open, a new touch just closes it and does not press the widget.
  if (Input) {
    if (e.phase == engine::TouchPhase::Began) _CloseInput();
    return true;
  }
  if (!usable()) {
    loseFocus();
    return true;
  }

  if (e.phase == engine::TouchPhase::Began) {
    if (auto win = _WindowOf(w)) {
      if (win->prop("tapToFront").isTrue()) win->toFront();
      win->prop("onWidgetPress")(Value(ev));
      if (!w.alive()) {
        loseFocus();
        return true;
      }
    }
    w.inside = true;
    w.isFocus = true;
    input.setFocus(keep, e.id);
    w._drawPressed(ev);
    copyState();
    _PlayNamed("PRESS");
    P->get("onPress")(Value(ev));
    const Value tap = P->get("tapSound");
    if (!tap.absent() && !muted) _PlayNamed(tap.toText());
    if (!usable()) {
      loseFocus();
      return true;
    }
    _CloseInput();
    if (Highlight) _ShowTouch(e.x, e.y);
    return true;
  }

  // Without a Began on this widget there is no press to continue, as when a finger slides in from
  // elsewhere.
  if (!w.isFocus) return true;
  auto S = w.shape();
  // The borders count as outside: at a width of 100, x = 0 and x = 100 both fail.
  const bool inside = local.x > 0 && local.x < S->get("w").num() && local.y > 0 && local.y < S->get("h").num();
  ev->set("inside", inside);
  if (e.phase == engine::TouchPhase::Moved) {
    w.inside = inside;
    if (w.hasDrawDragged()) w._drawDragged(ev);
    copyState();
    P->get("onDrag")(Value(ev));
    return true;
  }
  // Ended and cancelled alike.
  if (inside && w.typ == TYPE_INPUT && !P->get("disableInput").isTrue() && !Input) _CreateInput(w);
  w.inside = inside;
  // The focus is released before onRelease runs, so a focus set by that callback is not cleared by
  // this step.
  w.isFocus = false;
  input.setFocus(nullptr, e.id);
  w._drawReleased(ev);
  // Read after _drawReleased, so the callback sees any value or toggle state that drawing has
  // changed.
  copyState();
  P->get("onRelease")(Value(ev));
  const Value rel = P->get("releaseSound");
  if (!rel.absent()) _PlayThemeSound(theme(P->get("theme").text()), rel);
  if (!usable()) loseFocus();
  return true;
}

}  // namespace glasswing
