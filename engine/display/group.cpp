/*
 * Keeps the child list and each child's parent_ pointer in step. The group owns its children
 * through shared_ptr, while parent_ is a plain pointer that must be cleared or redirected whenever
 * a child leaves. Moving a child between groups does not mark it removed; detach does.
 */
#include "engine/display/group.h"

#include <algorithm>

namespace engine {

Group::~Group() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insertAt(int position, const std::shared_ptr<DisplayObject>& child) {
  if (!child || child.get() == this || child->removed()) return;
  for (const Group* p = this; p; p = p->parent())  // a group cannot contain its own ancestor
    if (p == child.get()) return;
  std::shared_ptr<DisplayObject> keep = child;
  if (child->parent_) {
    auto& sib = child->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
  }
  child->parent_ = this;
  // The position counts after the child has left its old place: moving the first of three to
  // position 3 finds two left and appends it.
  if (position <= 0 || position > numChildren()) children_.push_back(std::move(keep));
  else children_.insert(children_.begin() + (position - 1), std::move(keep));
}

std::shared_ptr<DisplayObject> Group::child(int position) const {
  if (position < 1 || position > numChildren()) return nullptr;
  return children_[position - 1];
}

// Does nothing for an object that is not a child. The parent link is cleared before markRemoved
// runs.
void Group::detach(DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == children_.end()) return;
  std::shared_ptr<DisplayObject> keep = *it;  // alive until the end of this call
  children_.erase(it);
  keep->parent_ = nullptr;
  keep->markRemoved();
}

void Group::removeChild(int position) {
  if (auto c = child(position)) c->removeSelf();
}

// Relies on removeSelf taking the child out of children_, or the loop would not end. Working from
// the back shifts no other child.
void Group::clear() {
  while (!children_.empty()) children_.back()->removeSelf();
}

void Group::toFront(const DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == children_.end()) return;
  auto keep = *it;
  children_.erase(it);
  children_.push_back(keep);
}

void Group::toBack(const DisplayObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == children_.end()) return;
  auto keep = *it;
  children_.erase(it);
  children_.insert(children_.begin(), keep);
}

// A child is tested before its own descendants, and those before its next sibling. The group's own
// name is not tested.
std::shared_ptr<DisplayObject> Group::find(const std::string& n) const {
  for (const auto& c : children_) {
    if (c->name == n) return c;
    if (c->kind() == Kind::Group || c->kind() == Kind::Snapshot)
      if (auto f = static_cast<Group*>(c.get())->find(n)) return f;
  }
  return nullptr;
}

}  // namespace engine
