#pragma once
// Image sheets (one picture cut into frames) and sprites that show and animate their frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"

namespace engine {

/// Frame rectangles of one picture, in pixels. Frames are numbered from 1.
struct ImageSheet {
  struct Frame { int x = 0, y = 0, width = 0, height = 0; };
  std::string path;
  std::vector<Frame> frames;
  int sheetWidth = 0, sheetHeight = 0;  ///< pixel size of the picture (0 when unreadable)
  bool loaded = false;

  static std::shared_ptr<ImageSheet> create(Resources& res, const std::string& path, std::vector<Frame> frames);
  int frameCount() const { return static_cast<int>(frames.size()); }
};

/// A named run of sheet frames: `count` frames from `start`, or an explicit frame list.
struct SpriteSequence {
  std::string name;
  int start = 1, count = 1;
  std::vector<int> frames;  ///< when non-empty, used instead of start/count
  double time = 0;          ///< ms for the whole sequence; 0 = one frame per app frame
  int loopCount = 0;        ///< 0 = forever
  int frameAt(int i) const { return frames.empty() ? start + i : frames[static_cast<size_t>(i)]; }
  int length() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
};

class Sprite : public Image {
public:
  static std::shared_ptr<Sprite> create(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences);
  Kind kind() const override { return Kind::Sprite; }

  /// Chooses a sequence by name (stops playing, shows its first frame). False if unknown.
  bool setSequence(const std::string& name);
  /// Shows the n-th frame of the current sequence (1-based).
  void setFrame(int n);
  void play() { playing_ = true; }
  void pause() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  /// Frame of the current sequence now shown (1-based), and the sheet frame it maps to.
  int frame() const { return frame_; }
  int sheetFrame() const;
  const std::string& sequence() const { return seq_; }
  /// Overrides the duration of the current sequence (ms for the whole run).
  void setSequenceTime(double ms);
  std::shared_ptr<ImageSheet> sheet() const { return sheet_; }

  /// Advances the animation; the stage calls this once per frame with the frame time.
  void advance(double ms, double frameMs);

private:
  Sprite() = default;
  void showSheetFrame();
  std::shared_ptr<ImageSheet> sheet_;
  std::vector<SpriteSequence> sequences_;
  std::string seq_;
  int seqIndex_ = 0;
  int frame_ = 1;
  int loopsDone_ = 0;
  double elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace engine
