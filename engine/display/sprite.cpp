/*
 * Turns a position in a sequence into the texture rectangle and size that the sprite shows.
 * Changes of position made by setSequence, setFrame and advance end in showSheetFrame, which
 * copies the frame's rectangle into the inherited image fields. Positions and sheet frames count
 * from 1, while frameAt takes an index from 0.
 */
#include "engine/display/sprite.h"

namespace engine {

std::shared_ptr<ImageSheet> ImageSheet::create(Resources& res, const std::string& path, std::vector<Frame> frames) {
  auto s = std::make_shared<ImageSheet>();
  s->path = path;
  s->frames = std::move(frames);
  const Resources::Size sz = res.imageSize(path);
  s->sheetWidth = sz.w;
  s->sheetHeight = sz.h;
  s->loaded = sz.ok;
  return s;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences) {
  std::shared_ptr<Sprite> sp(new Sprite());
  sp->sheet_ = std::move(sheet);
  sp->path_ = sp->sheet_ ? sp->sheet_->path : std::string();
  sp->loaded_ = sp->sheet_ && sp->sheet_->loaded;
  sp->texW = sp->sheet_ ? sp->sheet_->sheetWidth : 0;
  sp->texH = sp->sheet_ ? sp->sheet_->sheetHeight : 0;
  sp->wrapX = sp->wrapY = WrapMode::Clamp;  // neighbouring frames must not bleed in
  sp->sequences_ = std::move(sequences);
  // The current sequence is indexed without a check elsewhere, so at least one must exist. This
  // default runs over the whole sheet, one frame per app frame, forever.
  if (sp->sequences_.empty()) sp->sequences_.push_back({"", 1, sp->sheet_ ? sp->sheet_->frameCount() : 1, {}, 0, 0});
  sp->seq_ = sp->sequences_[0].name;
  sp->showSheetFrame();
  return sp;
}

bool Sprite::setSequence(const std::string& name) {
  for (size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name == name) {
      seqIndex_ = static_cast<int>(i);
      seq_ = name;
      playing_ = false;
      frame_ = 1;
      loopsDone_ = 0;
      elapsed_ = 0;
      showSheetFrame();
      return true;
    }
  }
  return false;
}

void Sprite::setFrame(int n) {
  const int len = sequences_[seqIndex_].length();
  if (len <= 0) return;
  frame_ = n < 1 ? 1 : (n > len ? len : n);
  elapsed_ = 0;
  showSheetFrame();
}

int Sprite::sheetFrame() const { return sequences_[seqIndex_].frameAt(frame_ - 1); }

void Sprite::setSequenceTime(double ms) { sequences_[seqIndex_].time = ms; }

void Sprite::showSheetFrame() {
  if (!sheet_) return;
  const int f = sheetFrame();
  // A sequence can name a frame that the sheet lacks; the previous rectangle and size then stay.
  if (f < 1 || f > sheet_->frameCount()) return;
  const ImageSheet::Frame& fr = sheet_->frames[static_cast<size_t>(f - 1)];
  u0 = static_cast<float>(fr.x);
  v0 = static_cast<float>(fr.y);
  u1 = static_cast<float>(fr.x + fr.width);
  v1 = static_cast<float>(fr.y + fr.height);
  w_ = static_cast<float>(fr.width);
  h_ = static_cast<float>(fr.height);
}

void Sprite::advance(double ms, double frameMs) {
  if (!playing_) return;
  const SpriteSequence& s = sequences_[seqIndex_];
  const int len = s.length();
  if (len <= 1) return;
  // With time 400 and 4 frames, each lasts 100 ms; an elapsed_ of 250 steps twice and carries 50
  // into the next call.
  const double per = s.time > 0 ? s.time / len : frameMs;
  elapsed_ += ms;
  while (elapsed_ >= per && playing_) {
    elapsed_ -= per;
    // loopsDone_ counts finished runs: with loopCount 2 the first end gives 1 and restarts, the
    // second gives 2 and stops on the last frame.
    if (frame_ < len) {
      ++frame_;
    } else if (s.loopCount == 0 || ++loopsDone_ < s.loopCount) {
      frame_ = 1;
    } else {
      playing_ = false;
    }
  }
  showSheetFrame();
}

}  // namespace engine
