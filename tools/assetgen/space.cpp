// Backdrop pictures: nebulae, stars, streaks, dust, overlays and their mask, smoke, the
// orbit marker. Backdrops repeat left to right (they drift as two copies side by side).
#include <algorithm>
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

// Soft round glow with the picture's left-right wrap: dx is taken the short way round.
float wrappedGlow(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = std::remainder(x - cx, float(kSpaceW)) / rx, dy = (y - cy) / ry;
    return std::exp(-(dx * dx + dy * dy));
}

void addLight(Image& img, int x, int y, Color c) {
    Pixel& p = img.at(x, y);
    p.r = std::min(1.f, p.r + c.r);
    p.g = std::min(1.f, p.g + c.g);
    p.b = std::min(1.f, p.b + c.b);
}

// A star cluster: many stars packed round a centre, the brightest in the middle.
void cluster(Image& img, float cx, float cy, float radius, int count, uint32_t seed, bool blue, float bright) {
    for (int i = 0; i < count; ++i) {
        uint32_t h = hash32(seed * 2654435761U + uint32_t(i));
        float a = 2 * kPi * hashUnit(h), r = radius * std::sqrt(-std::log(1e-4f + hashUnit(hash32(h + 1)))) * 0.55f;
        float m = hashUnit(hash32(h + 2));
        float b = bright * (0.25f + 0.75f * std::pow(m, 3.f)) * (1 - 0.5f * std::min(1.f, r / radius));
        Color c = blue ? Color{0.75f, 0.85f, 1.f} : starColor(hash32(h + 3));
        drawStar(img, cx + r * std::cos(a), cy + r * std::sin(a), 0.6f + 0.9f * std::pow(m, 6.f), c, b, true);
    }
}

// The backdrops come in five kinds, two of each with their own colours and shapes:
// emission nebulae (glowing gas, bright cores, filaments), reflection nebulae (blue light
// round bright stars), dark nebulae (dust clouds against a rich star field), open clusters
// in faint nebulosity, and emission nebulae with dark pillars and a globular cluster.
Image nebula(int n) {
    const int kind = n % 5, variant = n / 5;
    uint32_t s = 3000 + n * 31;
    const int P = 3;
    Image img(kSpaceW, kSpaceH, {0, 0, 0, 1});
    const float aspect = float(kSpaceH) / kSpaceW;
    const Color emissionA = variant ? Color{0.75f, 0.16f, 0.35f} : Color{0.85f, 0.2f, 0.18f};
    const Color emissionB = variant ? Color{0.2f, 0.45f, 0.6f} : Color{0.95f, 0.55f, 0.25f};
    const Color reflection = variant ? Color{0.25f, 0.45f, 0.95f} : Color{0.35f, 0.55f, 0.9f};
    const float cx = kSpaceW * (0.3f + 0.4f * hashUnit(hash32(s + 20))), cy = kSpaceH * (0.3f + 0.4f * hashUnit(hash32(s + 21)));
    if (kind == 2 || kind == 3) scatterStars(img, kind == 2 ? 2200 : 900, s + 8, 0.6f);
    for (int y = 0; y < kSpaceH; ++y)
        for (int x = 0; x < kSpaceW; ++x) {
            float u = (x + 0.5f) / kSpaceW * P, v = (y + 0.5f) / kSpaceH * P * aspect;
            float wu = tileFbm(u, v, 0.3f, P, 4, s + 1), wv = tileFbm(u, v, 5.7f, P, 4, s + 2);
            float uu = u + 0.6f * wu, vv = v + 0.6f * wv;
            float c1 = tileFbm(uu, vv, 1.1f, P, 7, s + 3);
            float c2 = tileFbm(u + 0.9f * wv, v + 0.9f * wu, 2.3f, P, 7, s + 4);
            float body = wrappedGlow(float(x), float(y), cx, cy, kSpaceW * 0.55f, kSpaceH * 0.4f);
            Color c{0, 0, 0};
            if (kind == 0 || kind == 4) {
                // Glowing gas: broad clouds, bright filaments where the noise folds, a hot core.
                float cloud = std::pow(smoothstep(-0.3f, 0.8f, c1 + 0.6f * body - 0.2f), 1.5f);
                float fil = std::pow(1 - std::fabs(tileFbm(uu * 2, vv * 2, 4.4f, P * 2, 5, s + 5)), 8.f) * cloud;
                float core = std::pow(wrappedGlow(float(x), float(y), cx, cy, 70, 90), 1.5f);
                c = emissionA * cloud * 0.8f + emissionB * std::pow(smoothstep(0.f, 1.f, c2), 2.f) * 0.5f * body + Color{1, 0.85f, 0.8f} * (fil * 0.6f + core * 0.7f);
                float dust = smoothstep(0.05f, 0.45f, tileFbm(u * 2.f + 0.4f * wu, v * 2.f, 3.9f, P * 2, 6, s + 6));
                c = c * (1 - 0.8f * dust);
                if (kind == 4) {
                    // Dark pillars of dust rising from below into the glow, lit from above by
                    // the young stars at their tips: the gas behind them shines brightest, the
                    // pillars stand out black with bright, ragged rims along their heads.
                    float lit = wrappedGlow(float(x), float(y), cx, cy - 40, 200, 230);
                    c = c + (emissionA * 0.55f + emissionB * 0.3f) * lit * (0.6f + 0.4f * cloud);
                    float in[3], edge[3];
                    for (int k = 0; k < 3; ++k) {
                        uint32_t h = hash32(s + 40 + k);
                        // One tall pillar and two shorter ones, leaning, merging into a common base.
                        const int rank = (k + variant) % 3;
                        float base = cx + (k - 1) * (85 + 25 * hashUnit(h));
                        float top = cy - 110 + 90 * rank + 30 * hashUnit(hash32(h + 1));
                        float w = (rank == 0 ? 30 : 20) + 8 * hashUnit(hash32(h + 2));
                        float below = std::max(0.f, float(y) - top);
                        float lean = (k - 1) * 0.1f + 0.08f * (hashUnit(hash32(h + 3)) - 0.5f);
                        float ax = base + 14 * std::sin(float(y) * 0.011f + k * 2.f) - lean * below;
                        float wide = w * (1 + below / 260);
                        float dx = std::remainder(float(x) - ax, float(kSpaceW)) / wide;
                        float dy = std::max(0.f, top - float(y)) / (0.9f * w);
                        float r = std::hypot(dx, dy) + 0.3f * tileFbm(uu * 4, vv * 4, 8.1f + k, P * 4, 5, s + 13) +
                                  0.12f * tileFbm(u * 12, v * 12, 9.3f + k, P * 12, 3, s + 14);
                        in[k] = smoothstep(1.05f, 0.8f, r);
                        // The rim: a thin bright edge, strongest on the heads.
                        edge[k] = std::exp(-std::pow((r - 0.97f) / 0.07f, 2.f)) * (0.3f + 0.7f * std::exp(-below / 90));
                    }
                    float pillar = std::max({in[0], in[1], in[2]}), rim = 0;
                    for (int k = 0; k < 3; ++k) rim = std::max(rim, edge[k] * (1 - std::max(in[(k + 1) % 3], in[(k + 2) % 3])));
                    // The dust thickens into one dark mass towards the bottom.
                    pillar = std::max(pillar, smoothstep(cy + 260, cy + 420, float(y) + 80 * c2) * 0.9f);
                    c = c * (1 - 0.93f * pillar) + Color{1.f, 0.78f, 0.6f} * 0.55f * rim * (0.5f + 0.5f * lit);
                }
            } else if (kind == 1) {
                // Blue light scattered by dust round a few bright stars: smooth, no sharp edges.
                float glow = 0;
                for (int k = 0; k < 3; ++k) {
                    float gx = std::fmod(cx + (k - 1) * 150.f + kSpaceW, float(kSpaceW)), gy = cy + (k - 1) * 110.f * (k % 2 ? -1.f : 1.f);
                    glow += wrappedGlow(float(x), float(y), gx, gy, 110, 140) * (k == 1 ? 1.f : 0.6f);
                }
                float wisps = smoothstep(-0.4f, 0.9f, c1);
                c = reflection * (glow * (0.4f + 0.6f * wisps)) * 0.9f + reflection * 0.12f * wisps * body;
                float lane = smoothstep(0.1f, 0.5f, tileFbm(u * 2.f, v * 2.f + 0.3f * wu, 6.1f, P * 2, 5, s + 7));
                c = c * (1 - 0.6f * lane);
            } else if (kind == 2) {
                // Dust: a faint reddish glow of the galaxy behind, cut by a black cloud.
                Color back = Color{0.35f, 0.22f, 0.18f} * (0.25f + 0.25f * smoothstep(-0.5f, 0.8f, c2));
                float cloud = smoothstep(-0.05f, 0.3f, c1 + 0.5f * body - 0.25f);
                Pixel& p = img.at(x, y);
                // The cloud swallows the stars behind it; its rim glows faintly where light catches it.
                float keep = 1 - 0.95f * cloud;
                p.r *= keep;
                p.g *= keep;
                p.b *= keep;
                float rim = cloud * (1 - cloud) * 4;
                c = back * (1 - cloud) + Color{0.5f, 0.35f, 0.3f} * 0.15f * rim;
            } else {
                // An open cluster in thin blue haze.
                float haze = smoothstep(-0.3f, 0.9f, c1) * wrappedGlow(float(x), float(y), cx, cy, 160, 180);
                c = reflection * 0.45f * haze + Color{0.15f, 0.1f, 0.25f} * 0.2f * smoothstep(0.f, 1.f, c2);
            }
            float fine = 0.92f + 0.08f * tileFbm(u * 4, v * 4, 7.f, P * 4, 3, s + 9);
            addLight(img, x, y, c * fine);
        }
    if (kind == 3) cluster(img, cx, cy, 90, 160, s + 10, true, 1.f);
    if (kind == 4) cluster(img, std::fmod(cx + kSpaceW * 0.45f, float(kSpaceW)), kSpaceH * 0.2f + cy * 0.3f, 30, 500, s + 11, false, 0.12f);
    if (kind != 2 && kind != 3) scatterStars(img, 260, s + 12, 0.9f);
    return img;
}

// Stars with a Milky Way: a wavy band of unresolved light with a dark rift down its
// middle, many more faint stars along it, and two clusters.
Image starField() {
    Image img(kSpaceW, kSpaceH, {0, 0, 0, 1});
    scatterStars(img, 1800, 4242, 0.7f);
    scatterStars(img, 60, 4343, 1.f);
    auto bandY = [](float x) { return kSpaceH * 0.45f + 90 * std::sin(2 * kPi * x / kSpaceW) + 30 * std::sin(4 * kPi * x / kSpaceW + 1.f); };
    for (int i = 0; i < 2600; ++i) {
        uint32_t h = hash32(4545U * 7919U + uint32_t(i));
        float x = hashUnit(h) * kSpaceW;
        float g = (hashUnit(hash32(h + 1)) + hashUnit(hash32(h + 2)) + hashUnit(hash32(h + 3)) - 1.5f) * 2.f;  // about -3..3
        float y = bandY(x) + g * 70;
        if (y < 0 || y >= kSpaceH) continue;
        float m = hashUnit(hash32(h + 4));
        drawStar(img, x, y, 0.5f + 0.4f * std::pow(m, 8.f), starColor(hash32(h + 5)), 0.05f + 0.35f * std::pow(m, 5.f), true);
    }
    for (int y = 0; y < kSpaceH; ++y)
        for (int x = 0; x < kSpaceW; ++x) {
            float u = (x + 0.5f) / kSpaceW * 4, v = (y + 0.5f) / kSpaceH * 7;
            float off = (y - bandY(x + 0.5f)) / 150.f;
            float band = std::exp(-off * off);
            float clumps = smoothstep(-0.4f, 1.f, tileFbm(u, v, 0.5f, 4, 6, 4444));
            float rift = smoothstep(0.35f, 0.f, std::fabs(off + 0.15f * tileFbm(u * 2, v, 1.5f, 8, 4, 4445))) *
                         smoothstep(-0.2f, 0.4f, tileFbm(u * 1.5f, v * 1.5f, 2.5f, 6, 5, 4446));
            float n = band * clumps * 0.3f * (1 - 0.85f * rift);
            addLight(img, x, y, Color{0.95f, 0.9f, 0.85f} * n);
        }
    cluster(img, kSpaceW * 0.2f, kSpaceH * 0.42f, 45, 120, 4601, true, 0.8f);
    cluster(img, kSpaceW * 0.72f, kSpaceH * 0.8f, 16, 260, 4602, false, 0.1f);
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
