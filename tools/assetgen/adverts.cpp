// Splash, premium badge and the app's own full-screen adverts for the premium edition.
#include <cmath>

#include "tools/assetgen/globe.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/jobs.h"
#include "tools/assetgen/space.h"
#include "tools/assetgen/text.h"

namespace assetgen {

namespace {

// Text with a soft coloured glow behind it.
void glowText(Image& img, const Font& font, const std::string& s, float x, float y, float px, Color c, Color glow,
              float tracking = 0) {
    // The glow is a blurred copy of the text's alpha, added to the picture first; the sharp
    // letters go on top at the end. Use px of 3 or more, so that r is at least 1 and the falloff
    // below does not divide by zero.
    int ox = 0, base = 0;
    Image t = font.render(s, px, tracking, ox, base);
    // size() counts bytes, which equals letters for the tracked strings, all plain ASCII; the
    // lines with umlauts pass no tracking. Half of this width is taken off x, so x is the middle
    // of the text.
    float w = font.measure(s, px) + tracking * float(s.size());
    int dx = int(x - w * 0.5f) - ox, dy = int(y) - base;
    const int r = int(px * 0.35f);
    // The loops run r pixels past the rendered text on each side, since the glow spreads beyond
    // the letters.
    for (int j = -r; j < t.h() + r; ++j)
        for (int i = -r; i < t.w() + r; i += 1) {
            float acc = 0;
            for (int k = -r; k <= r; k += 3)
                for (int l = -r; l <= r; l += 3) {
                    int sx = i + k, sy = j + l;
                    if (sx < 0 || sy < 0 || sx >= t.w() || sy >= t.h()) continue;
                    // Gaussian weight, sampled at every third pixel to save time. With px 62, r is
                    // 21, giving 15 x 15 samples; the weight falls from 1 at the centre to about
                    // 0.04 at 21 pixels along an axis.
                    acc += t.at(sx, sy).a * std::exp(-(k * k + l * l) / (0.3f * r * r));
                }
            float a = std::min(1.f, acc * 0.09f);
            int X = dx + i, Y = dy + j;
            if (X < 0 || Y < 0 || X >= img.w() || Y >= img.h() || a <= 0) continue;
            Pixel& p = img.at(X, Y);
            // The glow is added rather than mixed, so it can only brighten the backdrop; each
            // channel stops at 1.
            p.r = std::min(1.f, p.r + glow.r * a);
            p.g = std::min(1.f, p.g + glow.g * a);
            p.b = std::min(1.f, p.b + glow.b * a);
        }
    font.draw(img, s, x, y, px, c, 1.f, 0.5f, tracking);
}

Image backdrop(int nebula, float dim) {
    Image img = nebulaPicture(nebula);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            Pixel& p = img.at(x, y);
            p.r *= dim; p.g *= dim; p.b *= dim;
        }
    // Stars come after the dimming, so dim does not darken them.
    sprinkleStars(img, 900, 99, 0.8f);
    return img;
}

GlobeStyle ringed() {
    GlobeStyle s;
    s.ring = true;
    s.tilt = 0.25f;
    s.spin = 1.2f;
    s.atmosphere = {0.1f, 0.08f, 0.04f};
    return s;
}

Image splash(Context& ctx) {
    Image img = backdrop(4, 0.9f);
    // Without a Saturn map the globe is left out and the splash is still made with its text.
    if (const Image* sat = ctx.findOrLoad("body:saturn", "gfx/planet_saturn.jpg")) drawGlobe(img, *sat, 270, 400, 105, ringed());
    glowText(img, displayFont(), "ORBITARIUM", 270, 700, 62, {0.95f, 0.97f, 1.f}, {0.35f, 0.45f, 0.9f}, 6);
    glowText(img, handFont(), "the solar system, slowly turning", 270, 752, 26, {0.8f, 0.85f, 1.f}, {0.1f, 0.15f, 0.4f});
    return img;
}

Image premiumBadge() {
    Image img(256, 256, {0, 0, 0, 1});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float d = std::hypot(x + 0.5f - 128, y + 0.5f - 128);
            float face = coverage(d - 100, 1.5f);
            // The face fills radius 100 and the rim spans 103 to 113, which leaves a narrow gap
            // between them.
            float rim = coverage(std::fabs(d - 108) - 5, 1.5f);
            // Constant at 0.4 up to radius 113, so it also lifts the face and rim, then decaying
            // outwards. The smoothstep brings it to zero by 127, just before the picture's edge at
            // 128.
            float glow = 0.4f * std::exp(-std::max(0.f, d - 113) / 6.f) * (1 - smoothstep(118, 127, d));
            float sheen = 0.5f + 0.5f * (1 - (y + 0.5f) / 256);
            Color gold{0.95f * sheen + 0.05f, 0.72f * sheen + 0.05f, 0.25f * sheen};
            Color c = gold * (face * 0.55f) + Color{1.f, 0.85f, 0.45f} * rim + Color{1.f, 0.7f, 0.3f} * glow;
            // The layers are summed and can pass 1: in the middle of the rim, red is 1 + 0.4,
            // hence the clamp.
            img.set(x, y, {clamp01(c.r), clamp01(c.g), clamp01(c.b)}, 1);
        }
    drawShape(img, 0, 0, 256, 256, [](float x, float y) {
        // Adding a quarter turn makes the angle zero straight up, so one point of the star faces
        // the top.
        float dx = x - 128, dy = y - 96, a = std::atan2(dy, dx) + kPi / 2, r = std::hypot(dx, dy);
        // Folds the angle into one of five equal sectors, leaving at most 36 degrees to the
        // nearest point. At a point k is 1 and the radius 30; midway k is about 0.81, its tenth
        // power 0.12, and the radius about 15.5.
        float k = std::cos(std::fmod(std::fabs(a) + kPi / 5, 2 * kPi / 5) - kPi / 5);
        return r - 30 * (0.45f + 0.55f * std::pow(k, 10.f));
    }, {1.f, 0.93f, 0.7f});
    displayFont().draw(img, "PREMIUM", 128, 170, 34, {1.f, 0.95f, 0.8f}, 1.f, 0.5f, 2);
    return img;
}

// Earth and Moon are looked up separately, so either may be missing without affecting the other.
// Both languages share the layout, centred on x = 270.
Image interstitial(Context& ctx, bool german) {
    Image img = backdrop(7, 0.8f);
    if (const Image* earth = ctx.findOrLoad("body:earth", "gfx/planet_earth.jpg")) {
        GlobeStyle s;
        s.spin = 4.2f;
        s.atmosphere = {0.25f, 0.45f, 0.9f};
        drawGlobe(img, *earth, 270, 400, 150, s);
    }
    if (const Image* moon = ctx.findOrLoad("body:moon", "gfx/planet_moon.jpg")) {
        GlobeStyle s;
        s.spin = 0.4f;
        drawGlobe(img, *moon, 430, 250, 30, s);
    }
    glowText(img, displayFont(), "ORBITARIUM", 270, 150, 54, {0.95f, 0.97f, 1.f}, {0.35f, 0.45f, 0.9f}, 5);
    glowText(img, displayFont(), "PREMIUM", 270, 200, 34, {1.f, 0.88f, 0.55f}, {0.6f, 0.4f, 0.1f}, 8);
    const Font& hand = handFont();
    if (german) {
        glowText(img, hand, "Keine Werbung. Nur der Weltraum.", 270, 660, 30, {1, 1, 1}, {0.2f, 0.25f, 0.5f});
        glowText(img, hand, "Alle Planeten, Musik und Klänge –", 270, 706, 24, {0.85f, 0.88f, 1.f}, {0.1f, 0.1f, 0.3f});
        glowText(img, hand, "ungestört und für immer.", 270, 738, 24, {0.85f, 0.88f, 1.f}, {0.1f, 0.1f, 0.3f});
        // The baseline at 840 places the label inside the frame drawn below, which spans y 795 to
        // 860; move them together, in both languages.
        glowText(img, displayFont(), "JETZT HOLEN", 270, 840, 36, {1.f, 0.9f, 0.6f}, {0.6f, 0.4f, 0.1f}, 4);
    } else {
        glowText(img, hand, "No ads. Just space.", 270, 660, 32, {1, 1, 1}, {0.2f, 0.25f, 0.5f});
        glowText(img, hand, "Every planet, all the music and sounds –", 270, 706, 24, {0.85f, 0.88f, 1.f}, {0.1f, 0.1f, 0.3f});
        glowText(img, hand, "undisturbed, for good.", 270, 738, 24, {0.85f, 0.88f, 1.f}, {0.1f, 0.1f, 0.3f});
        glowText(img, displayFont(), "GET IT NOW", 270, 840, 36, {1.f, 0.9f, 0.6f}, {0.6f, 0.4f, 0.1f}, 4);
    }
    // A rounded frame around the call to action.
    drawShape(img, 0, 0, img.w(), img.h(), stroke(roundRect(130, 795, 410, 860, 20), 3), {1.f, 0.85f, 0.5f}, 0.9f, 6, 0.3f);
    // The close mark, well inside the top-right corner area (x > 80 %, y < 20 % of the screen).
    const float cx = 490, cy = 58, r = 26;
    // The dark disc goes down first, so the white ring and cross stay readable over any backdrop.
    drawShape(img, 0, 0, img.w(), img.h(), disc(cx, cy, r), {0.05f, 0.05f, 0.08f}, 0.75f);
    drawShape(img, 0, 0, img.w(), img.h(),
              unite(ring(cx, cy, r, 3), unite(line(cx - 10, cy - 10, cx + 10, cy + 10, 4), line(cx + 10, cy - 10, cx - 10, cy + 10, 4))),
              {1, 1, 1}, 1.f, 4, 0.35f);
    return img;
}

}  // namespace

// Only queues the work: each picture is drawn when its job runs. The jobs that look up planet maps
// carry 2, the badge, which looks up none, carries 1.
void addAdvertJobs(std::vector<Job>& jobs) {
    jobs.push_back({"gfx/splash.jpg", 2, [](Context& ctx) { return ctx.savePicture("gfx/splash.jpg", splash(ctx)); }});
    jobs.push_back({"gfx/premium.jpg", 1, [](Context& ctx) { return ctx.savePicture("gfx/premium.jpg", premiumBadge()); }});
    jobs.push_back({"gfx/interstitial.jpg", 2, [](Context& ctx) {
                        return ctx.savePicture("gfx/interstitial.jpg", interstitial(ctx, false));
                    }});
    jobs.push_back({"gfx/interstitial_de.jpg", 2, [](Context& ctx) {
                        return ctx.savePicture("gfx/interstitial_de.jpg", interstitial(ctx, true));
                    }});
}

}  // namespace assetgen
