#pragma once
// The gallery: a tour of the toolkit, one page per family of kinds. Every page shows its
// kinds in a realistic use inside one window, with a note naming the calls that made it;
// Previous and Next (or a script tapping them) turn the pages.
//
// A new page: one file page_<family>.cpp defining `Page page<Family>()`, and one line in
// the list of pages.cpp.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "glasswing/core/glasswing.h"

namespace glasswing::gallery {

/// What a page builds into: the toolkit and the name of the page's window (its parent).
struct PageContext {
  Glasswing& gui;
  std::string window;
};

struct Page {
  const char* id;     ///< short name for --page and the state dump ("buttons")
  const char* title;  ///< the window caption
  const char* note;   ///< the calls that made the page, shown under the caption
  void (*build)(PageContext& page);
};

/// Every page of the tour, in order.
const std::vector<Page>& pages();

class Gallery {
public:
  explicit Gallery(Glasswing& gui) : gui_(gui) {}

  /// Loads "theme_1" from themes/theme_1/, tints it, builds the page turner and the first
  /// page. False (the toolkit has logged why) when the theme cannot be loaded.
  bool build(const Value& tint);
  /// Shows page `index` (0-based, wraps around); the one shown before is removed whole.
  void show(int index);
  void next() { show(current_ + 1); }
  void previous() { show(current_ - 1); }
  /// Index of the page with that id, or -1.
  static int find(const std::string& id);
  int current() const { return current_; }

  /// The page, and every widget with its kind, place on screen and chief properties.
  nlohmann::json state() const;

private:
  void removePage();
  Glasswing& gui_;
  int current_ = -1;
  std::set<std::string> chrome_;  ///< widgets that stay while pages turn
};

}  // namespace glasswing::gallery
