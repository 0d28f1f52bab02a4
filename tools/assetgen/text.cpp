/*
 * Loads a TrueType font through stb_truetype and sets single lines of UTF-8 text with it. load
 * must succeed before text appears; otherwise measure returns 0 and render gives an empty picture.
 * draw builds on the other two: render makes a white coverage mask on its own canvas, measure
 * gives the width for alignment, and the mask is then blended into the target in the wanted
 * colour.
 */
#include "tools/assetgen/text.h"

#include <stb/stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#ifndef ASSETGEN_FONT_DISPLAY
#define ASSETGEN_FONT_DISPLAY ""
#endif
#ifndef ASSETGEN_FONT_HAND
#define ASSETGEN_FONT_HAND ""
#endif

namespace assetgen {

namespace {

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp = c;
        int n = 1;
        // The lead byte tells the sequence length and holds the top bits. For the bytes C3 A9, C3
        // leaves 3, then (3 << 6) | 41 gives 233, the letter é. Input is not validated: a stray
        // continuation byte passes through as its own value.
        if (c >= 0xF0) { cp = c & 7; n = 4; }
        else if (c >= 0xE0) { cp = c & 15; n = 3; }
        else if (c >= 0xC0) { cp = c & 31; n = 2; }
        // The size check stops a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 63);
        out.push_back(cp);
        i += n;
    }
    return out;
}

const stbtt_fontinfo* infoOf(const std::vector<unsigned char>& storage) {
    return reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}

}  // namespace

bool Font::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot read font %s\n", path.c_str());
        return false;
    }
    data_.assign(std::istreambuf_iterator<char>(f), {});
    info_.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must stay in
    // place and unchanged while info_ is in use.
    if (!stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        std::fprintf(stderr, "assetgen: cannot parse font %s\n", path.c_str());
        // ok() tests data_, so clearing it marks the font as unusable.
        data_.clear();
        return false;
    }
    return true;
}

float Font::measure(const std::string& utf8, float px) const {
    if (!ok()) return 0;
    const stbtt_fontinfo* info = infoOf(info_);
    float scale = stbtt_ScaleForPixelHeight(info, px);
    float w = 0;
    auto cps = decodeUtf8(utf8);
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, int(cps[i]), &adv, &lsb);
        w += adv * scale;
        if (i + 1 < cps.size()) w += scale * stbtt_GetCodepointKernAdvance(info, int(cps[i]), int(cps[i + 1]));
    }
    return w;
}

Image Font::render(const std::string& utf8, float px, float tracking, int& originX, int& baseline) const {
    auto cps = decodeUtf8(utf8);
    int pad = int(px);
    // A margin of one text height on each side leaves room for overhanging glyphs and for glows.
    // At px = 40 the canvas is 64 + 80 = 144 high with the baseline at 84.
    int w = int(measure(utf8, px) + tracking * cps.size()) + 2 * pad, h = int(px * 1.6f) + 2 * pad;
    Image img(w, h);
    originX = pad;
    baseline = pad + int(px * 1.1f);
    if (!ok()) return img;
    const stbtt_fontinfo* info = infoOf(info_);
    float scale = stbtt_ScaleForPixelHeight(info, px);
    float pen = float(originX);
    for (size_t i = 0; i < cps.size(); ++i) {
        int gw = 0, gh = 0, xo = 0, yo = 0;
        // The fraction of the pen position goes to the rasterizer and the whole part to tx below,
        // so letter spacing is not rounded to whole pixels.
        float sub = pen - std::floor(pen);
        unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(info, scale, scale, sub, 0, int(cps[i]), &gw, &gh, &xo, &yo);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                int tx = int(std::floor(pen)) + xo + x, ty = baseline + yo + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                Pixel& p = img.at(tx, ty);
                // Neighbouring glyphs may overlap, so coverage adds up and is capped at 1.
                p.a = std::min(1.f, p.a + bmp[y * gw + x] / 255.f);
                p.r = p.g = p.b = 1;
            }
        stbtt_FreeBitmap(bmp, nullptr);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, int(cps[i]), &adv, &lsb);
        pen += adv * scale + tracking;
        if (i + 1 < cps.size()) pen += scale * stbtt_GetCodepointKernAdvance(info, int(cps[i]), int(cps[i + 1]));
    }
    return img;
}

void Font::draw(Image& img, const std::string& utf8, float x, float y, float px, Color c, float alpha, float align,
                float tracking) const {
    int ox = 0, base = 0;
    Image t = render(utf8, px, tracking, ox, base);
    float textW = measure(utf8, px) + tracking * float(decodeUtf8(utf8).size());
    // Subtracting ox and base cancels the canvas margin. With x = 100, align = 0.5 and a width of
    // 80, the text starts at 60.
    int dx = int(std::lround(x - align * textW)) - ox, dy = int(std::lround(y)) - base;
    for (int j = 0; j < t.h(); ++j)
        for (int i = 0; i < t.w(); ++i) {
            float a = t.at(i, j).a;
            if (a > 0) img.blend(dx + i, dy + j, c, a * alpha);
        }
}

const Font& displayFont() {
    // Loaded on the first call and kept until exit; a failed load is not tried again.
    static Font f = [] {
        Font x;
        x.load(ASSETGEN_FONT_DISPLAY);
        return x;
    }();
    return f;
}

const Font& handFont() {
    static Font f = [] {
        Font x;
        x.load(ASSETGEN_FONT_HAND);
        return x;
    }();
    return f;
}

}  // namespace assetgen
