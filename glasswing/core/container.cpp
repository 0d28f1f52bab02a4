// The container: a label (keeping the label kind) that folds the widgets of its group
// away and back, framed by a border around the group.
#include "glasswing/core/border.h"
#include "glasswing/core/glasswing.h"
#include "glasswing/core/window.h"
#include "glasswing/widgets/label.h"

namespace glasswing {

// Makes the border first, because the label keeps its name for later lookups. The props table is
// then reused for the label, with `border` replaced by titleBorder. If the label cannot be made,
// the border is destroyed so that it does not stay behind alone.
std::shared_ptr<Label> Glasswing::NewContainer(TablePtr props) {
  if (!props) props = Table::make();
  if (!_CheckCreateTheme("NewContainer", props) || !_CheckCreateName("NewContainer", props)) return nullptr;
  auto border = NewBorder(Table::make({{"parentGroup", props->get("parentGroup")},
                                       {"theme", props->get("theme")},
                                       {"group", props->get("group")},
                                       {"border", props->get("groupBorder")}}));
  if (!border) return nullptr;
  props->set("collapsed", false);
  props->set("border", props->get("titleBorder"));
  auto label = NewLabel(props);
  if (!label) {
    border->destroy();
    return nullptr;
  }
  label->isContainer = true;
  label->borderName = border->name();
  label->iconOpen = props->get("icon");
  label->iconClosed = props->get("iconClosed").absent() ? props->get("icon") : props->get("iconClosed");
  label->homeGroup = props->get("group");
  Label* raw = label.get();
  // Captures a plain pointer: a shared one stored in the label's own handler would keep the label
  // alive for good.
  label->onTap = [raw](const engine::TapEvent&) {
    if (!raw->alive()) return true;
    // Holds the label until the handler ends, even if it is destroyed on the way.
    auto keep = raw->self();
    if (raw->prop("tapSound").isNumber() && raw->numProp("tapSound") > 0)
      raw->gui()._PlayThemeSound(raw->theme(), raw->prop("tapSound"));
    raw->collapse();
    return true;
  };
  print("--> Widgets.NewContainer(): Created new container '" + label->name() + "'.");
  return label;
}

// Folds or unfolds the group; without an argument it toggles. The result is true on every path,
// including when nothing changes.
bool Label::collapse(std::optional<bool> state) {
  if (!alive() || !isContainer) return true;
  auto keep = self();
  const bool now = prop("collapsed").isTrue();
  const bool target = state ? *state : !now;
  if (target == now) return true;
  Glasswing& g = gui();
  if (target) {
    // Folded, a label named "menu" moves to group "GRP_menu". The border follows below, so it
    // frames the label and not the hidden members.
    Props->set("group", "GRP_" + name());
    Props->set("icon", iconClosed);
  } else {
    Props->set("group", homeGroup);
    Props->set("icon", iconOpen);
  }
  auto border = g.GetHandle(borderName);
  if (border && border->alive()) border->Props->set("group", prop("group"));
  if (engine::Group* p = parent()) {
    // A copy, so the loop stays valid if a call inside it alters the parent's list.
    const auto children = p->children();
    for (const auto& c : children) {
      auto w = std::dynamic_pointer_cast<Widget>(c);
      if (!w || w.get() == this || w == border || !w->alive() || !(w->prop("group") == homeGroup)) continue;
      const std::string n = w->name();
      if (target) {
        // Saved before it is overwritten, so a member that was outside the layout returns to that
        // state when unfolded.
        folded[n] = w->prop("includeInLayout");
        g.Show(n, false);
        w->Props->set("includeInLayout", false);
      } else {
        g.Show(n, true);
        auto it = folded.find(n);
        // A member with no saved value, such as one that joined the group while it was folded,
        // gets true.
        w->Props->set("includeInLayout", it != folded.end() ? it->second : Value(true));
        if (it != folded.end()) folded.erase(it);
      }
    }
  }
  Props->set("collapsed", target);
  _update();
  // Inside a window the whole layout is redone; elsewhere only the border needs to be fitted
  // again.
  if (auto win = g._WindowOf(*this)) win->layout(false);
  else if (border && border->alive()) border->_update();
  return true;
}

}  // namespace glasswing
