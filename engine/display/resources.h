#pragma once
// Where the app's read-only files live, and what the display tree needs to know of them
// without a GPU (picture sizes). A missing file is reported once, by name.
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/types.h"
#include "engine/system/console.h"

namespace engine {

class Resources {
public:
  Resources(Console& console, std::string resourceDir);

  /// Full path of a resource ("gfx/x.png" → "<dir>/gfx/x.png"); absolute paths pass through.
  std::string path(const std::string& rel) const;
  const std::string& dir() const { return dir_; }

  struct Size { int w = 0, h = 0; bool ok = false; };
  /// Pixel size of a picture; {0,0,false} and one console line when it cannot be read or is
  /// larger than maxPictureSide (told from its header, before anything is decoded).
  Size imageSize(const std::string& rel);
  /// True when the picture can be read and is within maxPictureSide; decoders ask first.
  bool pictureFits(const std::string& rel) { return imageSize(rel).ok; }

  /// Largest width or height of a picture, pixels. Default 4096: what phone GPUs hold, 64 MB
  /// decoded; the app's own pictures are at most 1024. Larger pictures are refused by name.
  int maxPictureSide = 4096;
  /// Logs one line naming the file, once per file.
  void reportMissing(const std::string& rel, const char* what = "cannot read");

  Console& console() { return console_; }

  /// Wrapping given to textures created from now on (the platform default is repeat).
  WrapMode defaultWrapX = WrapMode::Repeat, defaultWrapY = WrapMode::Repeat;

  /// A mask from a picture, with its pixel size filled in and the wrap given.
  Mask makeMask(const std::string& rel, WrapMode wrapX = WrapMode::Clamp, WrapMode wrapY = WrapMode::Clamp);
  /// Alpha 0..1 of a picture at texel (px, py) (its brightness when it has no alpha channel),
  /// for hit tests against masks; 0 when unreadable.
  float alphaAt(const std::string& rel, int px, int py);

private:
  Console& console_;
  std::string dir_;
  std::mutex mu_;
  std::unordered_map<std::string, Size> sizes_;
  std::set<std::string> reported_;
  struct AlphaMap { int w = 0, h = 0; std::vector<unsigned char> a; };
  std::unordered_map<std::string, AlphaMap> alpha_;
};

}  // namespace engine
