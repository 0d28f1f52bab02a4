#pragma once
// An ordered container; children draw in order (first = back) and own nothing above them.
#include <memory>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

class Group : public DisplayObject {
public:
  static std::shared_ptr<Group> create() { return std::shared_ptr<Group>(new Group()); }
  /// Children that outlive the group (held elsewhere) are left without a parent.
  ~Group() override;
  Kind kind() const override { return Kind::Group; }

  /// Appends a child (moving it from its old parent if it has one). Returns the child.
  template <class T>
  std::shared_ptr<T> insert(const std::shared_ptr<T>& child) {
    insertAt(0, child);
    return child;
  }
  /// Inserts at a 1-based position (1 = back); 0 or past the end appends.
  void insertAt(int position, const std::shared_ptr<DisplayObject>& child);

  int numChildren() const { return static_cast<int>(children_.size()); }
  /// Child at a 1-based position, or nullptr.
  std::shared_ptr<DisplayObject> child(int position) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  /// Removes (and marks removed) the child at a 1-based position.
  void removeChild(int position);
  /// Removes every child.
  void clear();
  /// Moves a child to the front (drawn last).
  void toFront(const DisplayObject* child);
  void toBack(const DisplayObject* child);


  /// Radius (local units) of the globe that map strips inside this group are projected onto;
  /// 0 (the default) draws them flat. A drawing choice only: dumps do not show it.
  float globeRadius = 0;

  /// First descendant (depth first) whose name matches, or nullptr.
  std::shared_ptr<DisplayObject> find(const std::string& name) const;

protected:
  Group() { anchorX = 0; anchorY = 0; }

private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace engine
