#pragma once
// The root of the display tree and the facts about the content area it fills.
#include <memory>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/resources.h"

namespace engine {

class Stage {
public:
  explicit Stage(Resources& res);

  /// The root group; everything drawn hangs below it.
  const std::shared_ptr<Group>& root() const { return root_; }
  Resources& resources() { return res_; }

  /// Size of the whole screen in content units (at least the content area).
  float deviceW = 480, deviceH = 860;

  /// Objects that the point hits, front to back, keeping only those that pass `want`.
  /// Invisible and fully transparent objects are skipped (unless isHitTestable), and so
  /// is any point outside the mask of an object or of one of its ancestors.
  template <class Pred>
  std::vector<std::shared_ptr<DisplayObject>> hits(float x, float y, Pred want) {
    std::vector<std::shared_ptr<DisplayObject>> out;
    collect(root_, Affine{}, x, y, [&](const DisplayObject& o) { return want(o); }, out);
    return out;
  }

  /// Advances every playing sprite by ms (called once per frame).
  void advanceSprites(double ms, double frameMs);
  /// Number of objects in the tree (root excluded).
  int countObjects() const;

private:
  using Want = std::function<bool(const DisplayObject&)>;
  bool collect(const std::shared_ptr<DisplayObject>& o, const Affine& parent, float x, float y, const Want& want,
               std::vector<std::shared_ptr<DisplayObject>>& out);
  bool insideMask(const DisplayObject& o, const Point& local);
  Resources& res_;
  std::shared_ptr<Group> root_;
};

}  // namespace engine
