#pragma once
// The border widget: nothing but a border, either placed like any widget or, with a
// `group`, stretched around the visible widgets of that group beside it.
#include <memory>

#include "glasswing/core/widget.h"

namespace glasswing {

class Border : public Widget {
public:
  static std::shared_ptr<Border> create() { return std::shared_ptr<Border>(new Border()); }
  void _create() override;
  void _update() override;
  bool takesTouches() const override { return false; }

private:
  Border() = default;
};

}  // namespace glasswing
