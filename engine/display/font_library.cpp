/*
 * Turns text into lines, widths and alpha bitmaps. A font name resolves to a file, a file and
 * pixel size to a cached FreeType face, and the faces to a chain that walkLine follows glyph by
 * glyph; layout takes widths from it, render takes pixels. The text and registration calls lock
 * mu_ on entry, and the private helpers expect it held, because they share the caches and the
 * faces' glyph slots. FreeType works in pixels (content units times rasterScale_), so measured
 * results are divided back by the scale.
 */
#include "engine/display/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

namespace engine {

/// A font file's bytes, mapped read-only: only the pages FreeType touches (the tables and the
/// glyphs drawn) become resident, and they are clean, so a large fallback font costs little.
/// Read into memory where the file cannot be mapped.
struct FontLibrary::FontFile {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  // Set only when mmap succeeded; the destructor unmaps by it, and size must then still be the
  // mapped length.
  void* mapped = nullptr;
  std::vector<unsigned char> copy;

  explicit FontFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Leaves size 0, which faceForFile takes as unreadable.
    if (fd < 0) return;
    struct stat st {};
    // A zero length cannot be mapped, so an empty file goes to the read below and ends with size
    // 0.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      size = static_cast<size_t>(st.st_size);
      void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        mapped = p;
        bytes = static_cast<const unsigned char*>(p);
      }
    }
    ::close(fd);
    if (!bytes) {
      std::ifstream in(path, std::ios::binary);
      if (in) copy.assign(std::istreambuf_iterator<char>(in), {});
      bytes = copy.data();
      size = copy.size();
    }
  }
  ~FontFile() { if (mapped) ::munmap(mapped, size); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
};

// One file opened at one pixel size. The destructor body runs before the members are destroyed, so
// FreeType lets go of the face while data still holds its bytes.
struct FontLibrary::Face {
  FT_Face face = nullptr;
  std::shared_ptr<const FontFile> data;  // read by FreeType for the face's lifetime; shared by every size
  float pixelSize = 0;
  std::string file;
  ~Face() { if (face) FT_Done_Face(face); }
};

/// The loaded faces a text is drawn with, its own font first.
struct FontLibrary::Chain {
  // Not owned: faces_ holds them and drops none before the library is destroyed.
  std::vector<Face*> faces;
  std::vector<FT_Face> ftFaces() const {
    std::vector<FT_Face> out;
    for (Face* f : faces) out.push_back(f->face);
    return out;
  }
};

// Needs i < s.size(). The lead byte gives the number of continuation bytes, and each of those adds
// six bits. For E2 82 AC, n is 2, the lead leaves 2, then (2 << 6) | 2 = 0x82 and (0x82 << 6) |
// 0x2C = 0x20AC, and i moves by 3.
char32_t decodeUtf8(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (b0 < 0x80) { ++i; return b0; }
  int n = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (n < 0) { ++i; return 0xFFFD; }
  char32_t cp = b0 & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    // Skips only the lead byte, so a valid character right after a cut-off sequence is still
    // decoded.
    if (!cont(i + k)) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

// If FreeType cannot start, ft_ stays null, chains come out empty and layout falls back to
// estimated line heights.
FontLibrary::FontLibrary(Resources& res) : res_(res) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) ft_ = lib;
  else res_.console().print("font: FreeType could not start; text will not be drawn");
}

FontLibrary::~FontLibrary() {
  // Faces go first: FT_Done_FreeType also destroys the faces still open, and ~Face would then
  // release them a second time.
  faces_.clear();
  if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
}

// Registering a name again replaces its file. Faces are cached by file, so the next lookup follows
// the new mapping.
void FontLibrary::registerFont(const std::string& name, const std::string& file) {
  std::lock_guard<std::mutex> lk(mu_);
  files_[name] = file;
}

void FontLibrary::setFallback(const std::string& file) {
  std::lock_guard<std::mutex> lk(mu_);
  fallback_ = file;
}

void FontLibrary::setGlyphFallbacks(std::vector<std::string> files) {
  std::lock_guard<std::mutex> lk(mu_);
  glyphFallbacks_ = std::move(files);
}

// An unregistered name containing a dot is taken as a file name itself; other unknown names, and
// names mapped to an empty file, get the fallback.
std::string FontLibrary::fileOf(const std::string& font) const {
  auto it = files_.find(font);
  std::string file = it != files_.end() ? it->second : (font.find('.') != std::string::npos ? font : fallback_);
  return file.empty() ? fallback_ : file;
}

// Returns the cached face for "file@px", opening it on first use. It is null only without
// FreeType; an unreadable file gives a Face whose inner face is null, so callers must test both.
FontLibrary::Face* FontLibrary::faceForFile(const std::string& file, int px) {
  if (!ft_) return nullptr;
  const std::string key = file + "@" + std::to_string(px);
  auto f = faces_.find(key);
  if (f != faces_.end()) return f->second.get();
  auto face = std::make_unique<Face>();
  face->file = file;
  // One copy of the bytes serves every pixel size of the file.
  auto& bytes = fileBytes_[file];
  if (!bytes) bytes = std::make_shared<const FontFile>(res_.path(file));
  face->data = bytes;
  if (face->data->size == 0 ||
      FT_New_Memory_Face(static_cast<FT_Library>(ft_), face->data->bytes, static_cast<FT_Long>(face->data->size), 0,
                         &face->face) != 0) {
    res_.reportMissing(file, "cannot read font");
    // Keeps ~Face from releasing a face that was never opened.
    face->face = nullptr;
  } else {
    // Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(px));
  }
  face->pixelSize = static_cast<float>(px);
  Face* raw = face.get();
  // Failures are stored too, so a bad file is not opened again for this size.
  faces_[key] = std::move(face);
  return raw;
}

// Pixel sizes are rounded to whole pixels, at least 1: size 15 at scale 1.5 is 22.5 and loads at
// 23. When the own font cannot be read, the first readable glyph fallback leads the chain and
// supplies the metrics and the missing-glyph box.
FontLibrary::Chain FontLibrary::chain(const std::string& font, float pixelSize) {
  Chain c;
  const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
  const std::string own = fileOf(font);
  if (Face* f = faceForFile(own, px); f && f->face) c.faces.push_back(f);
  for (const std::string& file : glyphFallbacks_) {
    // The own font is already first.
    if (file == own) continue;
    if (Face* f = faceForFile(file, px); f && f->face) c.faces.push_back(f);
  }
  return c;
}

namespace {

/// Characters that only steer shaping or choose a presentation (zero-width joiners and
/// spaces, variation selectors, the byte order mark, the soft hyphen): never drawn, no
/// width, and never a reason to show a missing-glyph box.
bool invisible(char32_t cp) {
  return cp == 0x00AD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || (cp >= 0xE0100 && cp <= 0xE01EF);
}

struct Placed {
  FT_Face face;
  FT_UInt index;
};

/// The first face of the chain that has cp; the primary face's missing glyph otherwise.
Placed place(const std::vector<FT_Face>& faces, char32_t cp) {
  for (FT_Face f : faces)
    if (const FT_UInt gi = FT_Get_Char_Index(f, cp)) return {f, gi};
  return {faces.front(), 0};
}

/// Walks one line through the chain: kerning between neighbours of the same face, each
/// glyph loaded with `loadFlags` and handed to `onGlyph(slot, pen)` before the pen moves
/// on. Answers the line's width in pixels. Measuring and drawing both come through here.
template <class OnGlyph>
float walkLine(const std::vector<FT_Face>& faces, const std::string& text, FT_Int32 loadFlags, OnGlyph&& onGlyph) {
  if (faces.empty()) return 0;
  float pen = 0;
  Placed prev{nullptr, 0};
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = decodeUtf8(text, i);
    // Leaves prev alone, so the letters on either side still kern as neighbours.
    if (invisible(cp)) continue;
    const Placed g = place(faces, cp);
    // Glyph indices mean something only within one face, and index 0 has no character to kern.
    if (prev.face == g.face && prev.index && g.index && FT_HAS_KERNING(g.face)) {
      FT_Vector k;
      // Kerning and advances are in 64ths of a pixel: -96 moves the pen back 1.5 pixels.
      if (FT_Get_Kerning(g.face, prev.index, g.index, FT_KERNING_DEFAULT, &k) == 0) pen += static_cast<float>(k.x) / 64.0f;
    }
    prev = g;
    if (FT_Load_Glyph(g.face, g.index, loadFlags) != 0) continue;
    // The slot is overwritten by the face's next load, so onGlyph must use it at once.
    onGlyph(g.face->glyph, pen);
    pen += static_cast<float>(g.face->glyph->advance.x) / 64.0f;
  }
  return pen;
}

}  // namespace

float FontLibrary::advance(const Chain& c, const std::string& text) {
  return walkLine(c.ftFaces(), text, FT_LOAD_DEFAULT, [](FT_GlyphSlot, float) {});
}

std::string FontLibrary::fontFileFor(const std::string& font, char32_t cp) {
  std::lock_guard<std::mutex> lk(mu_);
  // Which characters a font has does not depend on the size, so one fixed size serves.
  const Chain c = chain(font, 16);
  for (Face* f : c.faces)
    if (FT_Get_Char_Index(f->face, cp)) return f->file;
  return "";
}

float FontLibrary::measure(const std::string& font, float size, const std::string& text) {
  std::lock_guard<std::mutex> lk(mu_);
  return advance(chain(font, size * rasterScale_), text) / rasterScale_;
}

// Splits at newlines first, then fills each line greedily with words. A word wider than wrapWidth
// stays whole on its own line. Without a usable font, widths are 0 and the heights are estimated
// from size.
FontLibrary::Layout FontLibrary::layout(const std::string& font, float size, const std::string& text, float wrapWidth) {
  std::lock_guard<std::mutex> lk(mu_);
  Layout out;
  const Chain c = chain(font, size * rasterScale_);
  const Face* f = c.faces.empty() ? nullptr : c.faces.front();
  const float s = rasterScale_;
  if (f) {
    out.lineHeight = static_cast<float>(f->face->size->metrics.height) / 64.0f / s;
    out.ascent = static_cast<float>(f->face->size->metrics.ascender) / 64.0f / s;
  } else {
    out.lineHeight = size * 1.2f;
    out.ascent = size;
  }
  auto push = [&](const std::string& line) {
    out.lines.push_back(line);
    const float w = advance(c, line) / s;
    out.lineWidths.push_back(w);
    out.width = std::max(out.width, w);
  };
  size_t start = 0;
  // The <= lets empty text give one empty line, and "a\n" give two.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrapWidth <= 0) {
      push(para);
    } else {
      std::string line;
      size_t p = 0;
      while (p <= para.size()) {
        size_t sp = para.find(' ', p);
        std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
        // The whole line is measured again for each word, so kerning around the space counts.
        // Spaces at the start of a wrapped line are dropped, since an empty line takes the word
        // alone.
        std::string trial = line.empty() ? word : line + " " + word;
        if (!line.empty() && advance(c, trial) / s > wrapWidth) {
          push(line);
          line = word;
        } else {
          line = trial;
        }
        if (sp == std::string::npos) break;
        p = sp + 1;
      }
      // The last words have not been pushed yet; an empty paragraph gives an empty line here.
      push(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  return out;
}

std::shared_ptr<TextBitmap> FontLibrary::render(const std::string& font, float size, const std::string& text,
                                                float wrapWidth, TextAlign align, float boxWidth, float boxHeight) {
  // Called before locking, because layout takes mu_ itself and std::mutex is not recursive.
  const Layout lay = layout(font, size, text, wrapWidth);
  std::lock_guard<std::mutex> lk(mu_);
  auto bm = std::make_shared<TextBitmap>();
  const float s = rasterScale_;
  bm->width = boxWidth > 0 ? boxWidth : lay.width;
  bm->height = boxHeight > 0 ? boxHeight : lay.height;
  bm->lineCount = static_cast<int>(lay.lines.size());
  // Rounded up so a partly covered last pixel has room, and at least 1 so the bitmap is never
  // empty.
  bm->pixelW = std::max(1, static_cast<int>(std::ceil(bm->width * s)));
  bm->pixelH = std::max(1, static_cast<int>(std::ceil(bm->height * s)));
  bm->alpha.assign(static_cast<size_t>(bm->pixelW) * bm->pixelH, 0);
  const Chain c = chain(font, size * s);
  // The bitmap keeps its full size, wholly transparent.
  if (c.faces.empty()) return bm;
  const std::vector<FT_Face> faces = c.ftFaces();
  for (size_t li = 0; li < lay.lines.size(); ++li) {
    float start = 0;
    // Spare width in pixels: a 60-unit line in a 100-unit box at scale 2 starts at 40 when
    // centred, 80 when right-aligned. A line wider than the box starts below 0 and is clipped.
    if (align == TextAlign::Center) start = (bm->width - lay.lineWidths[li]) * 0.5f * s;
    else if (align == TextAlign::Right) start = (bm->width - lay.lineWidths[li]) * s;
    const float baseline = (lay.ascent + lay.lineHeight * static_cast<float>(li)) * s;
    walkLine(faces, lay.lines[li], FT_LOAD_RENDER, [&](FT_GlyphSlot g, float pen) {
      const int ox = static_cast<int>(std::lround(start + pen)) + g->bitmap_left;
      // bitmap_top counts upwards from the baseline while rows count downwards, hence the
      // subtraction.
      const int oy = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
      for (unsigned r = 0; r < g->bitmap.rows; ++r) {
        const int y = oy + static_cast<int>(r);
        if (y < 0 || y >= bm->pixelH) continue;
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          const int x = ox + static_cast<int>(col);
          if (x < 0 || x >= bm->pixelW) continue;
          unsigned char& d = bm->alpha[static_cast<size_t>(y) * bm->pixelW + x];
          const unsigned char v = g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + col];
          // Where neighbouring glyphs overlap, the stronger coverage stays, so one glyph's empty
          // corner cannot erase another's edge.
          d = std::max(d, v);
        }
      }
    });
  }
  return bm;
}

}  // namespace engine
