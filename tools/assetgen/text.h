// Text drawn into pictures with the app's own fonts (labels, splash, adverts).
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

class Font {
public:
    bool load(const std::string& path);
    bool ok() const { return !data_.empty(); }
    // Width in pixels of a UTF-8 text at a pixel height.
    float measure(const std::string& utf8, float px) const;
    // Draws with the baseline at y; align 0 left, 0.5 centre, 1 right. tracking adds pixels
    // between letters.
    void draw(Image& img, const std::string& utf8, float x, float y, float px, Color c, float alpha = 1.f,
              float align = 0.f, float tracking = 0.f) const;
    // Coverage mask of a text, for glows and outlines: same placement as draw.
    Image render(const std::string& utf8, float px, float tracking, int& originX, int& baseline) const;

private:
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo storage
};

// The fonts that ship with the app; paths come from the build.
const Font& displayFont();  // technical display look
const Font& handFont();     // hand-drawn look

}  // namespace assetgen
