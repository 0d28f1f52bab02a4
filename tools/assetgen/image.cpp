/*
 * Holds the float canvas and moves pictures between it and 8-bit files. Pixels carry straight
 * alpha, so blend, addGlow and resized weight colour by alpha before mixing and divide it out
 * afterwards. paste goes through blend and so inherits its clipping at the borders. The distance
 * functions work on plain coordinates and need no canvas.
 */
#include "tools/assetgen/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>

namespace assetgen {

Image::Image(int w, int h, Pixel fill) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

void Image::blend(int x, int y, Color c, float a) {
    // at() does no bounds check, so this test is what lets shapes and pasted pictures hang over
    // the border.
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    a = clamp01(a);
    Pixel& p = at(x, y);
    float oa = a + p.a * (1 - a);
    if (oa <= 0) return;
    // Red 1 at a = 0.5 over red 0 at alpha 0.5 gives oa = 0.75 and red 0.5 / 0.75 = 0.67.
    p.r = (c.r * a + p.r * p.a * (1 - a)) / oa;
    p.g = (c.g * a + p.g * p.a * (1 - a)) / oa;
    p.b = (c.b * a + p.b * p.a * (1 - a)) / oa;
    p.a = oa;
}

void Image::addGlow(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    Pixel& p = at(x, y);
    // Work in premultiplied space so that overlapping glows add up.
    float pr = p.r * p.a + c.r * a, pg = p.g * p.a + c.g * a, pb = p.b * p.a + c.b * a;
    float na = std::min(1.f, p.a + a);
    float m = std::max({pr, pg, pb, 1e-6f});
    // Light stronger than its coverage raises the alpha, so the division keeps as much of it as
    // fits. On an empty pixel, red 2 at a = 0.3 gives pr = 0.6, so na rises from 0.3 to 0.6 and
    // red becomes 1.
    if (m > na) na = std::min(1.f, m);
    p.a = na;
    p.r = std::min(1.f, pr / na);
    p.g = std::min(1.f, pg / na);
    p.b = std::min(1.f, pb / na);
}

Pixel Image::sample(float x, float y, bool wrapX) const {
    // Pixel centres lie at half coordinates: x = 0.5 must return column 0 unmixed.
    x -= 0.5f;
    y -= 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto fetch = [&](int xi, int yi) {
        // The second modulo handles negative columns: with a width of 4, -1 becomes 3.
        if (wrapX) xi = ((xi % w_) + w_) % w_;
        else xi = std::clamp(xi, 0, w_ - 1);
        yi = std::clamp(yi, 0, h_ - 1);
        return at(xi, yi);
    };
    Pixel a = fetch(x0, y0), b = fetch(x0 + 1, y0), c = fetch(x0, y0 + 1), d = fetch(x0 + 1, y0 + 1);
    auto lerp = [](const Pixel& p, const Pixel& q, float t) {
        return Pixel{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    };
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

void Image::paste(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) {
            const Pixel& s = src.at(x, y);
            blend(dx + x, dy + y, {s.r, s.g, s.b}, s.a);
        }
}

Image Image::resized(int nw, int nh) const {
    Image out(nw, nh);
    float sx = float(w_) / nw, sy = float(h_) / nh;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            // Each output pixel averages a box of source pixels. Going from 10 to 4 columns,
            // output 1 covers columns 2 to 4. The max keeps the box at least one pixel wide when
            // enlarging, which then repeats source pixels.
            int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
            int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int yy = y0; yy < std::min(y1, h_); ++yy)
                for (int xx = x0; xx < std::min(x1, w_); ++xx) {
                    const Pixel& p = at(xx, yy);
                    // Weighting by alpha keeps the hidden colour of transparent pixels from
                    // bleeding into the edges.
                    r += p.r * p.a; g += p.g * p.a; b += p.b * p.a; a += p.a;
                    ++n;
                }
            if (n == 0) continue;
            Pixel& o = out.at(x, y);
            o.a = float(a / n);
            if (a > 0) { o.r = float(r / a); o.g = float(g / a); o.b = float(b / a); }
        }
    return out;
}

static unsigned char to8(float v) { return (unsigned char)std::lround(clamp01(v) * 255.f); }

bool Image::writePng(const std::string& path) const {
    std::vector<unsigned char> buf(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        buf[i * 4 + 0] = to8(px_[i].r);
        buf[i * 4 + 1] = to8(px_[i].g);
        buf[i * 4 + 2] = to8(px_[i].b);
        buf[i * 4 + 3] = to8(px_[i].a);
    }
    if (!stbi_write_png(path.c_str(), w_, h_, 4, buf.data(), w_ * 4)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool Image::writeJpg(const std::string& path, int quality) const {
    std::vector<unsigned char> buf(size_t(w_) * h_ * 3);
    for (size_t i = 0; i < px_.size(); ++i) {
        // Alpha is dropped, not composited, so a transparent pixel is written with its full stored
        // colour.
        buf[i * 3 + 0] = to8(px_[i].r);
        buf[i * 3 + 1] = to8(px_[i].g);
        buf[i * 3 + 2] = to8(px_[i].b);
    }
    if (!stbi_write_jpg(path.c_str(), w_, h_, 3, buf.data(), quality)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

float sdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float sdSegment(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float len2 = vx * vx + vy * vy;
    // A segment of zero length gives t = 0, and so the distance to point a.
    float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(px - vx * t, py - vy * t);
}

float sdRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The box shrinks by r here and the result grows back by r at the end, which rounds the
    // corners. For a 10 px square with r = 2, hx is 3; the edge point (10, 5) has qx = 2 and
    // returns 2 - 2 = 0, the centre -3 - 2 = -5.
    float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

bool loadPicture(const std::string& path, Image& out) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand grey and RGB files, so the loop can rely on four
    // bytes a pixel. On failure out is left untouched.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out = Image(w, h);
    for (int i = 0; i < w * h; ++i)
        out.at(i % w, i / w) = {data[i * 4] / 255.f, data[i * 4 + 1] / 255.f, data[i * 4 + 2] / 255.f, data[i * 4 + 3] / 255.f};
    stbi_image_free(data);
    return true;
}

bool makeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false when the folder already exists, so only the error code
    // tells failure.
    return !ec;
}

}  // namespace assetgen
