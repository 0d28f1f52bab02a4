// Float RGBA canvas with the few drawing and output helpers every generator shares.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0;  // linear-ish display values, 0..1 (may exceed 1 before clamping)
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Color mix(Color a, Color b, float t) { return a + (b - a) * t; }
inline Color rgb8(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f}; }

inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
constexpr float kPi = 3.14159265358979f;

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) alpha
};

class Image {
public:
    Image() = default;
    Image(int w, int h, Pixel fill = {});
    int w() const { return w_; }
    int h() const { return h_; }
    Pixel& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const Pixel& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    void set(int x, int y, Color c, float a = 1) { at(x, y) = {c.r, c.g, c.b, a}; }
    Color rgb(int x, int y) const { auto& p = at(x, y); return {p.r, p.g, p.b}; }
    // Source-over composition of a straight-alpha colour.
    void blend(int x, int y, Color c, float a);
    // Adds light: colour and coverage both grow, for glows on transparent PNGs.
    void addGlow(int x, int y, Color c, float a);
    // Bilinear sample with clamped or wrapped x.
    Pixel sample(float x, float y, bool wrapX) const;
    // Copies src into this image with its top-left corner at (dx, dy), composited over.
    void paste(const Image& src, int dx, int dy);
    Image resized(int nw, int nh) const;  // box/bilinear downscale (quality good enough for thumbnails)

    bool writePng(const std::string& path) const;
    bool writeJpg(const std::string& path, int quality = 90) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<Pixel> px_;
};

// Anti-aliased coverage of a signed distance (negative inside) in pixels.
inline float coverage(float d, float soft = 1.f) { return clamp01(0.5f - d / soft); }

// Signed distances of simple shapes, all in pixels.
float sdCircle(float x, float y, float cx, float cy, float r);
float sdSegment(float x, float y, float ax, float ay, float bx, float by);  // unsigned distance to the segment
float sdRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r);

// Reads a PNG or JPEG file (for contact sheets and reuse of earlier output).
bool loadPicture(const std::string& path, Image& out);

// Makes sure a directory (and its parents) exists.
bool makeDirs(const std::string& dir);

}  // namespace assetgen
