#pragma once
// What a sheet picture's descriptor tells: where each frame lies and what it is called.
// Frame numbers start at 1 and follow the names sorted as texts ("icon_10" before "icon_2").
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/sprite.h"

namespace scene {

class SheetDescriptor {
public:
  /// The frame layout handed to the engine when the image sheet is made.
  struct Sheet {
    /// One rectangle per frame, in frame-number order; pixels of the sheet picture.
    std::vector<engine::ImageSheet::Frame> frames;
    int sheetContentWidth = 0;   ///< pixel width of the sheet picture
    int sheetContentHeight = 0;  ///< pixel height of the sheet picture
  };

  /// `named` lists (name, frame) pairs; they are numbered in the sorted order of the names.
  SheetDescriptor(int contentWidth, int contentHeight,
                  std::vector<std::pair<std::string, engine::ImageSheet::Frame>> named);

  Sheet sheet;
  /// Frame name → frame number (1-based).
  std::map<std::string, int> frameIndex;

  const Sheet& getSheet() const { return sheet; }
  /// The frame number of a name; nothing for a name the sheet does not have.
  std::optional<int> getFrameIndex(const std::string& name) const;
  /// Frame count.
  int count() const { return static_cast<int>(sheet.frames.size()); }
};

/// A plain picture showing one frame of an image sheet (frame numbers from 1); draws
/// nothing for a frame the sheet does not have.
std::shared_ptr<engine::Image> newSheetImage(engine::Resources& res, const engine::ImageSheet& sheet, int frame);

}  // namespace scene
