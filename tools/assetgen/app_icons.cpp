#include "tools/assetgen/app_icons.h"

#include <string>

namespace assetgen {

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Ring around the planet: an ellipse tilted by `tilt`, `a` and `b` its half axes (pixels).
float ringDistance(float x, float y, float cx, float cy, float a, float b, float tilt) {
    const float c = std::cos(tilt), s = std::sin(tilt);
    const float u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
    // Distance to the ellipse, approximated through the normalised radius.
    const float r = std::sqrt((u * u) / (a * a) + (v * v) / (b * b));
    return std::fabs(r - 1) * std::min(a, b);
}

}  // namespace

Image appIcon(int n) {
    // Drawn at four times the size and scaled down: clean edges at 16 px as at 512.
    const int S = n * 4;
    Image img(S, S);
    const float f = static_cast<float>(S);
    const float corner = 0.2f * f, inset = 0.03f * f;
    const float cx = 0.5f * f, cy = 0.52f * f, R = 0.27f * f;
    const float tilt = -0.38f;
    const Color hud = rgb8(128, 128, 255);
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float tile = coverage(sdRoundRect(px, py, inset, inset, f - inset, f - inset, corner), 4);
            if (tile <= 0) continue;
            // Deep space with a blue nebula glow towards the top left.
            const float gx = (px - 0.3f * f) / f, gy = (py - 0.25f * f) / f;
            Color c = mix(rgb8(6, 8, 22), rgb8(40, 46, 110), clamp01(0.55f - std::sqrt(gx * gx + gy * gy)));
            // A few fixed stars.
            static const float stars[][3] = {{0.18f, 0.2f, 0.012f}, {0.8f, 0.16f, 0.009f}, {0.86f, 0.78f, 0.011f},
                                             {0.14f, 0.74f, 0.008f}, {0.62f, 0.1f, 0.007f}};
            for (const auto& st : stars) {
                const float d = sdCircle(px, py, st[0] * f, st[1] * f, st[2] * f);
                c = c + Color{0.9f, 0.9f, 1} * coverage(d, 3);
            }
            // The planet: lit from the top left, with a soft limb and a night side.
            const float dx = (px - cx) / R, dy = (py - cy) / R, rr = dx * dx + dy * dy;
            const float ringD = ringDistance(px, py, cx, cy, 1.75f * R, 0.48f * R, tilt);
            const float ring = coverage(ringD - 0.07f * R, 3);
            const bool ringBehind = (-(px - cx) * std::sin(tilt) + (py - cy) * std::cos(tilt)) < 0;
            if (ring > 0 && ringBehind) c = mix(c, hud * 1.1f, 0.85f * ring);
            const float disc = coverage(sdCircle(px, py, cx, cy, R), 3);
            if (disc > 0) {
                const float z = std::sqrt(std::max(0.f, 1 - rr));
                const float light = clamp01(-0.55f * dx - 0.6f * dy + 0.58f * z);
                // Bands of a gas giant, bent with the sphere.
                const float band = 0.5f + 0.5f * std::sin((dy + 0.12f * dx) * 9.f);
                Color body = mix(rgb8(196, 120, 70), rgb8(236, 200, 150), band);
                body = body * (0.12f + 0.95f * light) + Color{0.25f, 0.3f, 0.6f} * (0.35f * (1 - z));
                c = mix(c, body, disc);
            }
            if (ring > 0 && !ringBehind) c = mix(c, hud * 1.1f, 0.85f * ring);
            // A thin glowing rim in the interface colour.
            const float rim = coverage(std::fabs(sdRoundRect(px, py, inset, inset, f - inset, f - inset, corner)) - 0.012f * f, 4);
            c = mix(c, hud, 0.6f * rim);
            img.set(x, y, {clamp01(c.r), clamp01(c.g), clamp01(c.b)}, tile);
        }
    }
    return img.resized(n, n);
}

void addAppIconJobs(std::vector<Job>& jobs) {
    for (int n : kSizes) {
        const std::string path = "icons/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/orbitarium.png";
        jobs.push_back({path, 1, [n, path](Context& ctx) { return ctx.savePicture(path, appIcon(n)); }});
    }
}

}  // namespace assetgen
