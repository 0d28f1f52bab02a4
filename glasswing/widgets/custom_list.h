#pragma once
#include "glasswing/widgets/list.h"

namespace glasswing {

/// The custom list: like the list, but each item's `content` (a display object the
/// application made) is moved into the recycled row that shows it. Content objects that no
/// row shows wait hidden at the top level of the display tree; they are moved, never
/// copied, and destroyed only by deleteItem or by the list's destroy, which also empties
/// the caller's list table. Items: {content, selectable, deletable, iconL, iconR, bgColor}.
/// Minimum height 3 F. Rows without bgColor get the theme's colour at alpha 0.25.
/// A Value holds display objects weakly: until the list has taken a content object, the
/// application keeps it alive (on the stage, say); from then on the list's tree holds it.
class CustomList : public List {
public:
  static std::shared_ptr<CustomList> create() { return std::shared_ptr<CustomList>(new CustomList()); }
  /// The content holder of row k.
  std::shared_ptr<engine::Group> holder(int k) const;
  void destroy() override;

protected:
  CustomList() = default;
  const char* ctorName() const override { return "NewCustomList"; }
  std::shared_ptr<engine::DisplayObject> makeRowPart3() override;
  void fillRow(int k, int i, const Value* item) override;
  void parkContents() override;
  void dropContent(Table& record) override;
  void paintBackground(engine::RectShape& rect, const Table& record) override;

private:
  void park(const std::shared_ptr<engine::DisplayObject>& content);
};

}  // namespace glasswing
