#pragma once
// Fonts by name, text measurement and rasterisation (FreeType), all on the CPU so that
// layout and tests need no GPU. Font names map to files in the resource folder.
// Each character is drawn by the first font of a chain that has it: the text's own font,
// then the glyph fallbacks in order (a general font, then one for emoji and symbols).
// Measuring and drawing walk the same chain, so widths always match the pixels.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/display/resources.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A rasterised block of text: one alpha byte per pixel, rows top to bottom.
struct TextBitmap {
  int pixelW = 0, pixelH = 0;
  std::vector<unsigned char> alpha;
  float width = 0, height = 0;  ///< size in content units
  int lineCount = 0;
};

class FontLibrary {
public:
  explicit FontLibrary(Resources& res);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// Maps a font name ("Font_handgotn") to a file in the resource folder.
  void registerFont(const std::string& name, const std::string& file);
  /// Font used for names that are not registered.
  void setFallback(const std::string& file);
  /// Fonts tried in order for a character the text's own font lacks (files as for
  /// registerFont; a file that cannot be read is reported once and skipped). A character
  /// no font has shows the own font's missing-glyph box.
  void setGlyphFallbacks(std::vector<std::string> files);
  /// The file that draws `cp` in `font` ("" when no font of the chain has it).
  std::string fontFileFor(const std::string& font, char32_t cp);
  /// Pixels per content unit used for rasterising (the window's scale), default 1.
  void setRasterScale(float s) {
    const float n = s > 0 ? s : 1;
    if (n != rasterScale_) { rasterScale_ = n; ++generation_; }
  }
  /// Changes whenever texts must be rasterised again (the raster scale changed).
  unsigned generation() const { return generation_; }
  float rasterScale() const { return rasterScale_; }

  struct Layout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;
    float width = 0, height = 0, lineHeight = 0, ascent = 0;
  };
  /// Lays out text: wraps at wrapWidth (content units, 0 = no wrapping) on spaces,
  /// and at explicit "\n".
  Layout layout(const std::string& font, float size, const std::string& text, float wrapWidth);
  /// Width of one line of text in content units.
  float measure(const std::string& font, float size, const std::string& text);
  /// Rasterises text laid out as above, aligned in a box of boxWidth (0 = widest line).
  std::shared_ptr<TextBitmap> render(const std::string& font, float size, const std::string& text, float wrapWidth,
                                     TextAlign align, float boxWidth, float boxHeight);

private:
  struct Face;
  struct Chain;
  struct FontFile;
  Face* faceForFile(const std::string& file, int px);
  std::string fileOf(const std::string& font) const;
  Chain chain(const std::string& font, float pixelSize);
  float advance(const Chain& c, const std::string& text);
  Resources& res_;
  std::map<std::string, std::string> files_;
  std::string fallback_;
  std::vector<std::string> glyphFallbacks_;
  std::map<std::string, std::unique_ptr<Face>> faces_;  // by file and pixel size
  std::map<std::string, std::shared_ptr<const FontFile>> fileBytes_;  // by file
  void* ft_ = nullptr;  // FT_Library
  float rasterScale_ = 1;
  unsigned generation_ = 0;
  std::mutex mu_;
};

/// Decodes one UTF-8 code point at text[i], advancing i; invalid bytes yield U+FFFD.
char32_t decodeUtf8(const std::string& text, size_t& i);

}  // namespace engine
