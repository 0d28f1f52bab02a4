#include "engine/display/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>

namespace engine {

struct FontLibrary::Face {
  FT_Face face = nullptr;
  std::vector<unsigned char> data;  // FreeType reads from memory for the face's lifetime
  float pixelSize = 0;
  ~Face() { if (face) FT_Done_Face(face); }
};

char32_t decodeUtf8(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (b0 < 0x80) { ++i; return b0; }
  int n = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (n < 0) { ++i; return 0xFFFD; }
  char32_t cp = b0 & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    if (!cont(i + k)) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

FontLibrary::FontLibrary(Resources& res) : res_(res) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) ft_ = lib;
  else res_.console().print("font: FreeType could not start; text will not be drawn");
}

FontLibrary::~FontLibrary() {
  faces_.clear();
  if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
}

void FontLibrary::registerFont(const std::string& name, const std::string& file) {
  std::lock_guard<std::mutex> lk(mu_);
  files_[name] = file;
}

void FontLibrary::setFallback(const std::string& file) {
  std::lock_guard<std::mutex> lk(mu_);
  fallback_ = file;
}

FontLibrary::Face* FontLibrary::face(const std::string& font, float pixelSize) {
  if (!ft_) return nullptr;
  auto it = files_.find(font);
  std::string file = it != files_.end() ? it->second : (font.find('.') != std::string::npos ? font : fallback_);
  if (file.empty()) file = fallback_;
  const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
  const std::string key = file + "@" + std::to_string(px);
  auto f = faces_.find(key);
  if (f != faces_.end()) return f->second.get();
  auto face = std::make_unique<Face>();
  std::ifstream in(res_.path(file), std::ios::binary);
  if (in) face->data.assign(std::istreambuf_iterator<char>(in), {});
  if (face->data.empty() ||
      FT_New_Memory_Face(static_cast<FT_Library>(ft_), face->data.data(), static_cast<FT_Long>(face->data.size()), 0,
                         &face->face) != 0) {
    res_.reportMissing(file, "cannot read font");
    face->face = nullptr;
  } else {
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(px));
  }
  face->pixelSize = static_cast<float>(px);
  Face* raw = face.get();
  faces_[key] = std::move(face);
  return raw;
}

float FontLibrary::advance(Face* f, const std::string& text) {
  if (!f || !f->face) return 0;
  float w = 0;
  FT_UInt prev = 0;
  const bool kern = FT_HAS_KERNING(f->face);
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = decodeUtf8(text, i);
    const FT_UInt gi = FT_Get_Char_Index(f->face, cp);
    if (kern && prev && gi) {
      FT_Vector k;
      if (FT_Get_Kerning(f->face, prev, gi, FT_KERNING_DEFAULT, &k) == 0) w += static_cast<float>(k.x) / 64.0f;
    }
    if (FT_Load_Glyph(f->face, gi, FT_LOAD_DEFAULT) == 0) w += static_cast<float>(f->face->glyph->advance.x) / 64.0f;
    prev = gi;
  }
  return w;
}

float FontLibrary::measure(const std::string& font, float size, const std::string& text) {
  std::lock_guard<std::mutex> lk(mu_);
  Face* f = face(font, size * rasterScale_);
  return advance(f, text) / rasterScale_;
}

FontLibrary::Layout FontLibrary::layout(const std::string& font, float size, const std::string& text, float wrapWidth) {
  std::lock_guard<std::mutex> lk(mu_);
  Layout out;
  Face* f = face(font, size * rasterScale_);
  const float s = rasterScale_;
  if (f && f->face) {
    out.lineHeight = static_cast<float>(f->face->size->metrics.height) / 64.0f / s;
    out.ascent = static_cast<float>(f->face->size->metrics.ascender) / 64.0f / s;
  } else {
    out.lineHeight = size * 1.2f;
    out.ascent = size;
  }
  auto push = [&](const std::string& line) {
    out.lines.push_back(line);
    const float w = advance(f, line) / s;
    out.lineWidths.push_back(w);
    out.width = std::max(out.width, w);
  };
  size_t start = 0;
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
        std::string trial = line.empty() ? word : line + " " + word;
        if (!line.empty() && advance(f, trial) / s > wrapWidth) {
          push(line);
          line = word;
        } else {
          line = trial;
        }
        if (sp == std::string::npos) break;
        p = sp + 1;
      }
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
  const Layout lay = layout(font, size, text, wrapWidth);
  std::lock_guard<std::mutex> lk(mu_);
  auto bm = std::make_shared<TextBitmap>();
  const float s = rasterScale_;
  bm->width = boxWidth > 0 ? boxWidth : lay.width;
  bm->height = boxHeight > 0 ? boxHeight : lay.height;
  bm->lineCount = static_cast<int>(lay.lines.size());
  bm->pixelW = std::max(1, static_cast<int>(std::ceil(bm->width * s)));
  bm->pixelH = std::max(1, static_cast<int>(std::ceil(bm->height * s)));
  bm->alpha.assign(static_cast<size_t>(bm->pixelW) * bm->pixelH, 0);
  Face* f = face(font, size * s);
  if (!f || !f->face) return bm;
  for (size_t li = 0; li < lay.lines.size(); ++li) {
    float pen = 0;
    if (align == TextAlign::Center) pen = (bm->width - lay.lineWidths[li]) * 0.5f * s;
    else if (align == TextAlign::Right) pen = (bm->width - lay.lineWidths[li]) * s;
    const float baseline = (lay.ascent + lay.lineHeight * static_cast<float>(li)) * s;
    FT_UInt prev = 0;
    const std::string& line = lay.lines[li];
    for (size_t i = 0; i < line.size();) {
      const char32_t cp = decodeUtf8(line, i);
      const FT_UInt gi = FT_Get_Char_Index(f->face, cp);
      if (FT_HAS_KERNING(f->face) && prev && gi) {
        FT_Vector k;
        if (FT_Get_Kerning(f->face, prev, gi, FT_KERNING_DEFAULT, &k) == 0) pen += static_cast<float>(k.x) / 64.0f;
      }
      prev = gi;
      if (FT_Load_Glyph(f->face, gi, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = f->face->glyph;
      const int ox = static_cast<int>(std::lround(pen)) + g->bitmap_left;
      const int oy = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
      for (unsigned r = 0; r < g->bitmap.rows; ++r) {
        const int y = oy + static_cast<int>(r);
        if (y < 0 || y >= bm->pixelH) continue;
        for (unsigned c = 0; c < g->bitmap.width; ++c) {
          const int x = ox + static_cast<int>(c);
          if (x < 0 || x >= bm->pixelW) continue;
          unsigned char& d = bm->alpha[static_cast<size_t>(y) * bm->pixelW + x];
          const unsigned char v = g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + c];
          d = std::max(d, v);
        }
      }
      pen += static_cast<float>(g->advance.x) / 64.0f;
    }
  }
  return bm;
}

}  // namespace engine
