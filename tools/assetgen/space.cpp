// Backdrop pictures: nebulae, stars, streaks, dust, overlays and their mask, smoke, the
// orbit marker. Backdrops repeat left to right (they drift as two copies side by side).
#include <cmath>
#include <vector>

#include "tools/assetgen/jobs.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/space.h"

namespace assetgen {

namespace {

// Noise that repeats every `period` units in x: the picture's width spans `period`.
float tileFbm(float u, float v, float z, int period, int oct, uint32_t seed) {
    return fbm({u, v, z}, oct, seed, 2.f, 0.5f, period, 0, 0);
}

void drawStar(Image& img, float cx, float cy, float radius, Color c, float bright, bool wrapX) {
    int r = int(std::ceil(radius * 4 + 2));
    for (int y = int(cy) - r; y <= int(cy) + r; ++y)
        for (int x = int(cx) - r; x <= int(cx) + r; ++x) {
            if (y < 0 || y >= img.h()) continue;
            int xx = wrapX ? ((x % img.w()) + img.w()) % img.w() : x;
            if (xx < 0 || xx >= img.w()) continue;
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float v = bright * (std::exp(-d * d / (2 * radius * radius)) + 0.15f * std::exp(-d / (radius * 2.5f)));
            Pixel& p = img.at(xx, y);
            p.r = std::min(1.f, p.r + c.r * v);
            p.g = std::min(1.f, p.g + c.g * v);
            p.b = std::min(1.f, p.b + c.b * v);
        }
}

Color starColor(uint32_t h) {
    float t = hashUnit(h);
    if (t < 0.15f) return {1.f, 0.82f, 0.66f};
    if (t < 0.35f) return {0.75f, 0.85f, 1.f};
    if (t < 0.45f) return {1.f, 0.95f, 0.8f};
    return {0.95f, 0.95f, 1.f};
}

void scatterStars(Image& img, int count, uint32_t seed, float maxBright) {
    for (int i = 0; i < count; ++i) {
        uint32_t h = hash32(seed * 7919U + i);
        float x = hashUnit(h) * img.w(), y = hashUnit(hash32(h + 1)) * img.h();
        float m = hashUnit(hash32(h + 2));
        float b = maxBright * std::pow(m, 6.f) + 0.08f;
        float rad = 0.5f + 1.1f * std::pow(m, 8.f);
        drawStar(img, x, y, rad, starColor(hash32(h + 3)), b, true);
    }
}

struct Palette {
    Color a, b, c;  // main cloud, second cloud, hot cores
};

Image nebula(int n) {
    static const Palette pals[10] = {
        {{0.55f, 0.12f, 0.5f}, {0.1f, 0.25f, 0.7f}, {1.f, 0.75f, 0.85f}},
        {{0.05f, 0.4f, 0.5f}, {0.6f, 0.4f, 0.1f}, {0.85f, 1.f, 0.9f}},
        {{0.6f, 0.1f, 0.12f}, {0.3f, 0.1f, 0.55f}, {1.f, 0.8f, 0.6f}},
        {{0.1f, 0.2f, 0.6f}, {0.05f, 0.45f, 0.45f}, {0.8f, 0.9f, 1.f}},
        {{0.45f, 0.2f, 0.65f}, {0.7f, 0.25f, 0.35f}, {1.f, 0.85f, 1.f}},
        {{0.1f, 0.45f, 0.25f}, {0.1f, 0.2f, 0.55f}, {0.8f, 1.f, 0.85f}},
        {{0.65f, 0.35f, 0.1f}, {0.5f, 0.1f, 0.3f}, {1.f, 0.9f, 0.7f}},
        {{0.2f, 0.1f, 0.45f}, {0.05f, 0.35f, 0.6f}, {0.75f, 0.85f, 1.f}},
        {{0.5f, 0.08f, 0.3f}, {0.55f, 0.35f, 0.08f}, {1.f, 0.8f, 0.7f}},
        {{0.08f, 0.3f, 0.55f}, {0.35f, 0.1f, 0.5f}, {0.9f, 0.85f, 1.f}},
    };
    const Palette& pal = pals[n % 10];
    uint32_t s = 3000 + n * 31;
    const int P = 3;
    Image img(kSpaceW, kSpaceH);
    float aspect = float(kSpaceH) / kSpaceW;
    for (int y = 0; y < kSpaceH; ++y)
        for (int x = 0; x < kSpaceW; ++x) {
            float u = (x + 0.5f) / kSpaceW * P, v = (y + 0.5f) / kSpaceH * P * aspect;
            float wu = tileFbm(u, v, 0.3f, P, 4, s + 1), wv = tileFbm(u, v, 5.7f, P, 4, s + 2);
            float uu = u + 0.6f * wu, vv = v + 0.6f * wv;
            // The warp repeats with the picture, so the warped noise still tiles.
            float c1 = tileFbm(uu, vv, 1.1f, P, 7, s + 3);
            float c2 = tileFbm(u + 0.9f * wv, v + 0.9f * wu, 2.3f, P, 7, s + 4);
            float dust = tileFbm(u * 1.0f + 0.3f * wu, v, 3.9f, P, 6, s + 5);
            float m1 = std::pow(smoothstep(-0.2f, 0.9f, c1), 1.6f);
            float m2 = std::pow(smoothstep(-0.1f, 1.0f, c2), 1.8f);
            float core = std::pow(smoothstep(0.45f, 1.1f, c1 * 0.6f + c2 * 0.6f), 2.f);
            float lanes = 1 - 0.75f * smoothstep(0.1f, 0.6f, dust) * smoothstep(-0.3f, 0.4f, c1);
            Color c = pal.a * m1 * 0.9f + pal.b * m2 * 0.9f + pal.c * core * 0.7f;
            c = c * lanes;
            float fine = 0.9f + 0.1f * tileFbm(u * 4, v * 4, 7.f, P * 4, 3, s + 6);
            img.set(x, y, c * (fine * 1.5f), 1);
        }
    scatterStars(img, 260, s + 9, 0.9f);
    return img;
}

Image starField() {
    Image img(kSpaceW, kSpaceH, {0, 0, 0, 1});
    scatterStars(img, 2600, 4242, 0.7f);
    scatterStars(img, 60, 4343, 1.f);
    // A faint band of unresolved stars.
    for (int y = 0; y < kSpaceH; ++y)
        for (int x = 0; x < kSpaceW; ++x) {
            float u = (x + 0.5f) / kSpaceW * 4, v = (y + 0.5f) / kSpaceH * 7;
            float band = std::exp(-std::pow((y - kSpaceH * 0.45f - 60 * std::sin(u * kPi * 0.5f)) / 200.f, 2.f));
            float n = smoothstep(0.f, 1.f, tileFbm(u, v, 0.5f, 4, 6, 4444)) * band * 0.12f;
            Pixel& p = img.at(x, y);
            p.r = std::min(1.f, p.r + n * 0.9f);
            p.g = std::min(1.f, p.g + n * 0.9f);
            p.b = std::min(1.f, p.b + n);
        }
    return img;
}

Image stripe() {
    Image img(16, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 16; ++x) {
            float dx = (x + 0.5f - 8) / 8, t = (y + 0.5f) / 512;
            float across = std::exp(-dx * dx * 6) * 0.8f + std::exp(-dx * dx * 40) * 0.2f;
            float along = std::pow(std::sin(t * kPi), 2.f) * (0.4f + 0.6f * t);  // brighter at the leading (outer) end
            img.set(x, y, {1, 1, 1}, clamp01(across * along));
        }
    return img;
}

Image puff(int size, uint32_t seed, float holes, float bright) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float d = std::hypot(dx, dy);
            float n = fbm({dx * 2.2f, dy * 2.2f, 0.5f}, 6, seed);
            float body = (1 - smoothstep(0.25f, 0.95f, d + 0.25f * n));
            float v = body * (0.55f + 0.45f * smoothstep(-0.6f, 0.6f, n + holes)) * bright;
            v *= 1 - smoothstep(0.9f, 1.f, d);
            img.set(x, y, {v, v, v}, 1);
        }
    return img;
}

Image overlay(int n) {
    // Soft light leaks: broad glows in a different arrangement in every picture, grey so
    // the tint rules. Nothing narrow or sharp-edged, so nothing reads as a line or a ring.
    const int W = 270, H = 480;
    Image img(W, H);
    uint32_t s = 6000 + n * 17;
    struct Glow {
        float x, y, rx, ry, b;
    };
    std::vector<Glow> glows;
    int count = 3 + n % 3;
    for (int i = 0; i < count; ++i) {
        uint32_t h = hash32(s + i * 7);
        glows.push_back({hashUnit(h) * W, hashUnit(hash32(h + 1)) * H, 40 + 90 * hashUnit(hash32(h + 2)),
                         50 + 140 * hashUnit(hash32(h + 3)), 0.25f + 0.35f * hashUnit(hash32(h + 4))});
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float u = (x + 0.5f) / W, v = (y + 0.5f) / H;
            float g = fbm({u * 1.5f, v * 2.f, float(n)}, 4, s);
            float val = 0.1f + 0.2f * smoothstep(-0.6f, 0.8f, g);
            for (const Glow& gl : glows) {
                float ex = (x + 0.5f - gl.x) / gl.rx, ey = (y + 0.5f - gl.y) / gl.ry;
                val += gl.b * std::exp(-(ex * ex + ey * ey)) * (0.8f + 0.2f * g);
            }
            // Fade towards the picture's border so no edge shows when it is stretched.
            float e = smoothstep(0, 60, std::min({x + 0.5f, W - x - 0.5f, y + 0.5f, H - y - 0.5f}));
            val = clamp01(val) * e;
            img.set(x, y, {val, val, val}, 1);
        }
    return img;
}

Image overlayMask() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float u = (x + 0.5f) / 256 * 3, v = (y + 0.5f) / 256 * 3;
            float n = fbm({u, v, 0.5f}, 5, 7001, 2.f, 0.5f, 3, 3, 0);
            float c = smoothstep(-0.35f, 0.6f, n);
            img.set(x, y, {c, c, c}, c);  // the shape in alpha as well as brightness
        }
    return img;
}

Image stripeHorizontal() {
    Image img(512, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 512; ++x) {
            float dy = (y + 0.5f - 16) / 16, t = (x + 0.5f) / 512;
            float across = std::exp(-dy * dy * 8) * 0.7f + std::exp(-dy * dy * 60) * 0.3f;
            float along = (1 - t) * (1 - t) * smoothstep(0.f, 0.02f, t) + 0.15f * (1 - t);
            img.set(x, y, {1, 1, 1}, clamp01(across * along * 1.2f));
        }
    return img;
}

Image orbitRing() {
    return [] {
        Image img(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                float d = std::hypot(x + 0.5f - 128, y + 0.5f - 128);
                float ring = std::exp(-std::pow((d - 96) / 5.f, 2.f)) + 0.35f * std::exp(-std::pow((d - 96) / 18.f, 2.f));
                float ticks = 0;
                float a = std::atan2(y + 0.5f - 128, x + 0.5f - 128);
                ticks = std::pow(std::fabs(std::cos(a * 2)), 200.f) * std::exp(-std::pow((d - 112) / 6.f, 2.f));
                float v = clamp01(ring * 0.9f + ticks * 0.8f) * (1 - smoothstep(122, 127, d));
                img.set(x, y, {v, v, v}, 1);
            }
        return img;
    }();
}

}  // namespace

Image nebulaPicture(int n) { return nebula(n); }
void sprinkleStars(Image& img, int count, unsigned seed, float maxBright) { scatterStars(img, count, seed, maxBright); }

void addSpaceJobs(std::vector<Job>& jobs) {
    for (int n = 1; n <= 10; ++n) {
        std::string path = "gfx/space" + std::to_string(n) + ".jpg";
        jobs.push_back({path, 1, [n, path](Context& ctx) { return ctx.savePicture(path, nebula(n - 1)); }});
    }
    for (int n = 1; n <= 6; ++n) {
        std::string path = "gfx/overlay" + std::to_string(n) + ".jpg";
        jobs.push_back({path, 1, [n, path](Context& ctx) { return ctx.savePicture(path, overlay(n)); }});
    }
    jobs.push_back({"gfx/stars.jpg", 1, [](Context& ctx) { return ctx.savePicture("gfx/stars.jpg", starField()); }});
    jobs.push_back({"gfx/stripe.png etc.", 1, [](Context& ctx) {
                        return ctx.savePicture("gfx/stripe.png", stripe()) &&
                               ctx.savePicture("gfx/dust.jpg", puff(256, 7100, 0.1f, 0.6f)) &&
                               ctx.savePicture("gfx/smoke2.jpg", puff(256, 7200, 0.3f, 0.85f)) &&
                               ctx.savePicture("gfx/overlay_mask.png", overlayMask()) &&
                               ctx.savePicture("gfx/stripe_horizontal.png", stripeHorizontal()) &&
                               ctx.savePicture("gfx/ring.jpg", orbitRing());
                    }});
}

}  // namespace assetgen
