// Sphere and flat-view shading layers. Every sphere layer is drawn scaled to a multiple of
// the screen height while the mask (512 px) is scaled to exactly one screen height, so each
// picture places the planet's limb at kDiscRadius of the mask, converted to its own pixels.
#include <cmath>

#include "tools/assetgen/jobs.h"
#include "tools/assetgen/noise.h"

namespace assetgen {

namespace {

constexpr float kMaskSize = 512;
constexpr float kDiscRadius = 250;  // limb radius in mask pixels; the rest is the mask's black border
// Disc radius in the pixels of a picture `size` px across that is drawn `heights` screen heights across.
float discRadius(float size, float heights) { return kDiscRadius / kMaskSize / heights * size; }

// Direction towards the sun glow (upper left, a little towards the viewer); y grows downwards.
const Vec3 kLight = normalize({-0.55f, -0.62f, 0.56f});

template <class F>
Image radial(int w, int h, F f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f(img, x, y, x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
    return img;
}

Image planetMask() {
    return radial(512, 512, [](Image& img, int x, int y, float dx, float dy) {
        float c = coverage(std::hypot(dx, dy) - kDiscRadius, 1.2f);
        img.set(x, y, {c, c, c}, c);  // the shape in alpha as well as brightness
    });
}

Image planetShine() {
    float r = discRadius(512, 1.2f);
    return radial(512, 512, [r](Image& img, int x, int y, float dx, float dy) {
        float hx = dx - kLight.x * 0.5f * r, hy = dy - kLight.y * 0.5f * r;
        float spot = std::exp(-(hx * hx + hy * hy) / (2 * (0.16f * r) * (0.16f * r)));
        float sheen = std::exp(-(hx * hx + hy * hy) / (2 * (0.45f * r) * (0.45f * r)));
        float a = 0.32f * spot + 0.12f * sheen;
        a *= 1 - smoothstep(0.97f * r, 1.02f * r, std::hypot(dx, dy));
        img.set(x, y, {1, 1, 1}, a);
    });
}

Image planetRimshade() {
    float r = discRadius(512, 1.05f);
    return radial(512, 512, [r](Image& img, int x, int y, float dx, float dy) {
        float d = std::min(1.f, std::hypot(dx, dy) / r);
        float a = std::pow(1 - std::sqrt(std::max(0.f, 1 - d * d)), 0.85f);
        img.set(x, y, {1, 1, 1}, clamp01(a));
    });
}

Image planetShadow() {
    float r = discRadius(512, 1.15f);
    return radial(512, 512, [r](Image& img, int x, int y, float dx, float dy) {
        float nx = dx / r, ny = dy / r, q = nx * nx + ny * ny;
        Vec3 n = q < 1 ? Vec3{nx, ny, std::sqrt(1 - q)} : normalize({nx, ny, 0});
        float l = dot(n, kLight);
        float lit = smoothstep(-0.25f, 0.45f, l);
        // A faint warm band along the terminator, a cool deep night side.
        Color night{0.03f, 0.035f, 0.07f};
        Color c = mix(night, {1, 1, 1}, lit);
        float dusk = std::exp(-std::pow((l + 0.02f) / 0.16f, 2.f));
        c = c * Color{1.f, 1.f - 0.1f * dusk, 1.f - 0.25f * dusk};
        img.set(x, y, c, 1);
    });
}

Image planetAtmosphere() {
    float r = discRadius(512, 1.15f);
    return radial(512, 512, [r](Image& img, int x, int y, float dx, float dy) {
        float d = std::hypot(dx, dy);
        float side = d > 0 ? ((dx / d) * kLight.x + (dy / d) * kLight.y) / std::hypot(kLight.x, kLight.y) : 0.f;  // 1 towards the light
        // Only the lit limb scatters light: towards the night side the halo fades out
        // entirely, so the dark limb does not get a bright outline.
        float lit = std::pow(smoothstep(-0.35f, 0.95f, side), 1.6f);
        float inner = std::pow(std::min(1.f, d / r), 8.f) * 0.55f;
        float outer = d > r ? std::exp(-(d - r) / (0.055f * r)) : 1.f;
        float a = (d <= r ? inner + 0.25f * std::pow(d / r, 30.f) : (0.8f * outer)) * lit;
        a *= 1 - smoothstep(250, 255, d);
        img.set(x, y, {1, 1, 1}, clamp01(a));
    });
}

// Ring geometry shared by the ring and its shadow: the ring plane is seen from above at
// an opening of kRingOpen (sine of the tilt); radii are in planet radii.
constexpr float kRingOpen = 0.28f;
float ringDensity(float rr) {
    if (rr < 1.15f || rr > 2.1f) return 0;
    float d;
    if (rr < 1.41f) d = 0.22f + 0.1f * (rr - 1.15f) / 0.26f;   // faint inner ring
    else if (rr < 1.79f) d = 0.8f + 0.15f * std::sin(rr * 40.f); // dense middle ring
    else if (rr < 1.88f) d = 0.03f;                              // the Cassini division
    else d = 0.62f - 0.1f * (rr - 1.88f) / 0.22f;              // outer ring
    if (std::fabs(rr - 2.04f) < 0.01f) d = 0.1f;                 // the Encke gap in the outer ring
    float ringlets = 0.85f + 0.15f * perlin({rr * 90.f, 0.5f, 0.5f}, 77) + 0.08f * perlin({rr * 400.f, 0.5f, 0.5f}, 78);
    float edge = smoothstep(1.15f, 1.17f, rr) * (1 - smoothstep(2.08f, 2.1f, rr));
    return clamp01(d * ringlets * edge);
}
const float kCosT = std::sqrt(1 - kRingOpen * kRingOpen);

Image planetRing() {
    float r = discRadius(1024, 2.1f);
    // One point of the ring: colour and coverage.
    auto sample = [r](float dx, float dy, Color& col, float& a) {
        float u = dx / r, vs = dy / r;  // screen coordinates in planet radii
        float v = vs / kRingOpen;       // position in the ring plane, +v towards the viewer
        float rr = std::hypot(u, v);
        float dens = ringDensity(rr);
        if (dens <= 0) { col = {1, 1, 1}; a = 0; return; }
        // The far half is hidden where the planet stands in front of it.
        float behind = v < 0 ? coverage((std::hypot(u, vs) - 1.f) * r, 1.2f) : 0.f;
        // The planet's shadow on the ring.
        Vec3 p{u, vs, v * kCosT};
        float b = dot(p, kLight), c = dot(p, p) - 1;
        float disc = b * b - c;
        float shade = 1.f;
        if (disc > 0 && c > 0 && -b - std::sqrt(disc) > 0) shade = 0.25f;
        float t = clamp01((rr - 1.15f) / 0.95f);
        col = mix(Color{0.72f, 0.68f, 0.62f}, Color{0.96f, 0.9f, 0.78f}, smoothstep(0.f, 0.4f, t));
        col = mix(col, Color{0.86f, 0.8f, 0.7f}, smoothstep(0.7f, 1.f, t));
        col = col * shade;
        a = dens * (1 - behind);
    };
    // Seen this flat, a ring edge crosses a pixel row over many columns: averaged over the
    // pixel, the gaps and the outer edge run smooth instead of in stairs once magnified.
    return radial(1024, 512, [&](Image& img, int x, int y, float dx, float dy) {
        Color sum{0, 0, 0};
        float asum = 0;
        constexpr int N = 4;
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                Color c;
                float a;
                sample(dx + (i + 0.5f) / N - 0.5f, dy + (j + 0.5f) / N - 0.5f, c, a);
                sum = sum + c * a;
                asum += a;
            }
        float a = asum / (N * N);
        img.set(x, y, asum > 0 ? sum * (1 / asum) : Color{1, 1, 1}, a);
    });
}

Image planetRingShadow() {
    float r = discRadius(1024, 2.1f);
    // The picture is drawn 0.05 screen heights below the centre; undo that shift here.
    float shift = 0.05f * 1024 / 2.1f;
    const Vec3 n{0, kCosT, -kRingOpen};  // normal of the ring plane
    return radial(1024, 512, [&](Image& img, int x, int y, float dx, float dy) {
        float sx = dx / r, sy = (dy + shift) / r, q = sx * sx + sy * sy;
        float v = 1;
        if (q < 1.05f) {
            Vec3 s{sx, sy, std::sqrt(std::max(0.f, 1 - q))};
            float den = dot(kLight, n);
            if (std::fabs(den) > 1e-4f) {
                float t = -dot(s, n) / den;
                if (t > 0) {
                    Vec3 h = s + kLight * t;
                    float rr = std::hypot(h.x, h.y * kRingOpen + h.z * kCosT);
                    v = 1 - 0.95f * ringDensity(rr);
                }
            }
        }
        img.set(x, y, {v, v, v}, 1);
    });
}

Image planetCorona() {
    float r = discRadius(1024, 2.4f);
    return radial(1024, 1024, [r](Image& img, int x, int y, float dx, float dy) {
        float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
        Vec3 ring{std::cos(a) * 3.f, std::sin(a) * 3.f, 0};
        float streamers = 0.55f + 0.45f * fbm(ring + Vec3{0, 0, d / r * 0.6f}, 5, 91);
        float fine = 0.8f + 0.2f * perlin(Vec3{std::cos(a) * 40.f, std::sin(a) * 40.f, d / r * 2.f}, 92);
        float x0 = std::max(0.f, d / r - 1);
        float glow = std::exp(-x0 / (0.18f + 0.5f * streamers * streamers)) * streamers * fine;
        // The streamers start at the limb: drawn over the face they would converge into rays
        // across the Sun's surface.
        float inside = smoothstep(0.95f * r, 1.02f * r, d);
        float v = glow * inside * (1 - smoothstep(440, 510, d));
        img.set(x, y, {v, v * 0.93f, v * 0.85f}, 1);
    });
}

Image sunGlow() {
    return radial(512, 512, [](Image& img, int x, int y, float dx, float dy) {
        float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
        // A broad, soft core: a narrow bright peak reads as a hard white spot on the Sun's face,
        // where this glow sits centred. The rays only begin outside the core, thin out towards
        // it and stay faint, so on the Sun they are no more than a shimmer.
        float core = 0.14f * std::exp(-(d * d) / (2 * 40.f * 40.f));
        float halo = 0.26f / (1 + std::pow(d / 45.f, 2.f));
        float wide = 0.14f * std::exp(-d / 85.f);
        float reach = smoothstep(14.f, 48.f, d);
        float rays = reach * (0.09f * std::pow(std::fabs(std::cos(a * 3.f)), 60.f) * std::exp(-d / 110.f) +
                              0.05f * std::pow(std::fabs(std::cos(a * 5.f + 0.4f)), 80.f) * std::exp(-d / 75.f));
        float v = (core + halo + wide + rays) * (1 - smoothstep(170, 252, d));
        img.set(x, y, {clamp01(v), clamp01(v * 0.92f), clamp01(v * 0.8f)}, 1);
    });
}

Image sunFlare() {
    // A lens ghost: a soft tinted disc brightest a little off its centre, no ring line.
    return radial(256, 256, [](Image& img, int x, int y, float dx, float dy) {
        float d = std::hypot(dx, dy) / 128.f;
        float body = 0.2f * (1 - smoothstep(0.2f, 0.8f, d));
        float swell = 0.1f * std::exp(-std::pow((d - 0.5f) / 0.2f, 2.f));
        float a = (body + swell) * (1 - smoothstep(0.75f, 0.98f, d));
        Color c{1.f - 0.15f * smoothstep(0.3f, 0.7f, d), 1.f, 1.f - 0.2f * smoothstep(0.7f, 0.3f, d)};
        img.set(x, y, c, clamp01(a));
    });
}

// Flat view: a 512 x 350 ground whose top edge is the horizon.
Image maskFlat() {
    Image img(512, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x) {
            float top = smoothstep(3, 5, y + 0.5f);
            float bottom = 1 - smoothstep(236, 252, y + 0.5f);
            float side = smoothstep(3, 30, std::min(x + 0.5f, 512 - x - 0.5f));
            float c = top * bottom * side;
            img.set(x, y, {c, c, c}, c);  // the shape in alpha as well as brightness
        }
    return img;
}

Image shadeFlat() {
    Image img(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            float gy = (y + 0.5f - 162) / 350.f;  // 0 at the horizon, 1 at the near edge
            float a = gy < 0 ? 0.f : 0.6f * std::pow(gy, 1.2f);
            float side = smoothstep(0, 70, std::min(x + 0.5f, 512 - x - 0.5f));
            a *= side * (1 - smoothstep(505, 512, y + 0.5f));
            img.set(x, y, {0.12f, 0.12f, 0.18f}, clamp01(a));
        }
    return img;
}

Image rimshadeFlat() {
    Image img(512, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 512; ++x) {
            float gy = y + 0.5f - 31;  // 0 at the horizon
            float a = gy < 0 ? 0.f : 0.9f * std::exp(-gy / 24.f) * smoothstep(0, 2, gy);
            a *= smoothstep(0, 50, std::min(x + 0.5f, 512 - x - 0.5f)) * (1 - smoothstep(110, 127, y + 0.5f));
            img.set(x, y, {1, 1, 1}, clamp01(a));
        }
    return img;
}

Image atmosphereFlat() {
    Image img(512, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 512; ++x) {
            float gy = y + 0.5f - 44;  // 0 at the horizon, negative above it
            float a = gy < 0 ? 0.85f * std::exp(gy / 13.f) : 0.7f * std::exp(-gy / 7.f);
            a += 0.2f * std::exp(-std::fabs(gy) / 30.f);
            float cx = (x + 0.5f - 256) / 256;
            a *= 0.75f + 0.25f * std::cos(cx * kPi * 0.5f);
            a *= smoothstep(0, 40, std::min(x + 0.5f, 512 - x - 0.5f));
            a *= smoothstep(0, 10, y + 0.5f) * (1 - smoothstep(110, 127, y + 0.5f));
            img.set(x, y, {1, 1, 1}, clamp01(a));
        }
    return img;
}

}  // namespace

void addShadingJobs(std::vector<Job>& jobs) {
    struct P {
        const char* path;
        Image (*make)();
    };
    static const P list[] = {
        {"gfx/planet_mask.png", planetMask},           {"gfx/planet_shine.png", planetShine},
        {"gfx/planet_rimshade.png", planetRimshade},   {"gfx/planet_shadow.png", planetShadow},
        {"gfx/planet_atmosphere.png", planetAtmosphere}, {"gfx/planet_ring.png", planetRing},
        {"gfx/planet_ring_shadow.png", planetRingShadow}, {"gfx/planet_corona.jpg", planetCorona},
        {"gfx/sun.jpg", sunGlow},                      {"gfx/sunflare1.png", sunFlare},
        {"gfx/planet_mask_flat.png", maskFlat},        {"gfx/planet_shade_flat.png", shadeFlat},
        {"gfx/planet_rimshade_flat.png", rimshadeFlat}, {"gfx/planet_atmosphere_flat.png", atmosphereFlat},
    };
    for (const P& p : list) {
        jobs.push_back({p.path, 1, [p](Context& ctx) {
                            Image img = p.make();
                            bool ok = ctx.savePicture(p.path, img);
                            ctx.publish(p.path, std::move(img));
                            return ok;
                        }});
    }
}

}  // namespace assetgen
