/*
 * Turns named rectangles into numbered frames, and cuts single frames out of a sheet as pictures.
 * The constructor sorts by name, then fills the frame list and the name lookup in one pass, so
 * both agree on the numbers.
 */
#include "scene/sheet_descriptor.h"

#include <algorithm>

namespace scene {

SheetDescriptor::SheetDescriptor(int contentWidth, int contentHeight,
                                 std::vector<std::pair<std::string, engine::ImageSheet::Frame>> named) {
  sheet.sheetContentWidth = contentWidth;
  sheet.sheetContentHeight = contentHeight;
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [name, frame] : named) {
    sheet.frames.push_back(frame);
    // The size after the push is the 1-based number, so the first name gets 1.
    frameIndex[name] = static_cast<int>(sheet.frames.size());
  }
}

std::optional<int> SheetDescriptor::getFrameIndex(const std::string& name) const {
  const auto it = frameIndex.find(name);
  if (it == frameIndex.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<engine::Image> newSheetImage(engine::Resources& res, const engine::ImageSheet& sheet, int frame) {
  auto img = engine::Image::create(res, sheet.path);
  if (frame < 1 || frame > sheet.frameCount()) {
    img->setSize(0, 0);
    return img;
  }
  const auto& f = sheet.frames[static_cast<size_t>(frame - 1)];
  // The texture window is given in sheet pixels, not in fractions of the picture.
  img->u0 = static_cast<float>(f.x);
  img->v0 = static_cast<float>(f.y);
  img->u1 = static_cast<float>(f.x + f.width);
  img->v1 = static_cast<float>(f.y + f.height);
  img->setSize(static_cast<float>(f.width), static_cast<float>(f.height));
  img->wrapX = img->wrapY = engine::WrapMode::Clamp;  // neighbouring frames must not bleed in
  return img;
}

}  // namespace scene
