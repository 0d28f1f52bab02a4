/*
 * Draws two sprite sheets, one of icons and one of a tumbling asteroid, and registers a job for
 * each that saves the picture. The frame functions hold the layout and the drawing code takes its
 * rectangles from them, so a moved frame takes its picture along. Icons come from distance shapes,
 * a computed gradient and globes textured with pictures fetched through the Context. The asteroid
 * needs no input picture: a table of radii is built once, then ray marched for every frame at
 * another angle.
 */
#include "tools/assetgen/sheets.h"

#include <cmath>
#include <cstdio>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/globe.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/jobs.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/sphere_map.h"

namespace assetgen {

// Cells keep a 2 px margin and gap, so 128 px frames start at x = 2, 132 and 262 in the rows from
// y = 132 to 652. icon_4 and icon_5 name the same rectangle, so one picture serves both. An
// entry's position is its frame number: don't sort the list or insert in the middle. Being a local
// static, it lets callers keep pointers to its entries.
const std::vector<FrameRect>& iconFrames() {
    static const std::vector<FrameRect> f = {
        {"_dummy1", 2, 2, 64, 64},        {"_dummy2", 68, 2, 64, 64},       {"fade", 134, 2, 128, 128},
        {"icon_1", 264, 2, 128, 128},     {"icon_10", 2, 132, 128, 128},    {"icon_11", 132, 132, 128, 128},
        {"icon_12", 262, 132, 128, 128},  {"icon_13", 2, 262, 128, 128},    {"icon_14", 132, 262, 128, 128},
        {"icon_2", 262, 262, 128, 128},   {"icon_3", 2, 392, 128, 128},     {"icon_4", 132, 392, 128, 128},
        {"icon_5", 132, 392, 128, 128},   {"icon_6", 262, 392, 128, 128},   {"icon_7", 2, 522, 128, 128},
        {"icon_8", 132, 522, 128, 128},   {"icon_9", 262, 522, 128, 128},   {"icon_cloud", 392, 522, 64, 64},
        {"icon_left", 2, 652, 128, 128},  {"icon_menu", 132, 652, 128, 128}, {"icon_options", 262, 652, 128, 128},
        {"icon_orbits", 2, 782, 128, 128}, {"icon_right", 132, 782, 128, 128}, {"icon_shade", 262, 782, 64, 64},
        {"icon_sliders", 328, 782, 128, 128}, {"icon_zoom", 2, 912, 64, 64},
    };
    return f;
}

// k counts from 1 but the name counts from 0, with seven cells to a row at a pitch of 130 px. k =
// 8 gives column 0, row 1: asteroid0007 at (2, 132). k = 49 starts at 782 and ends at 910, inside
// the 1024 px sheet.
FrameRect asteroidFrame(int k) {
    int c = (k - 1) % 7, r = (k - 1) / 7;
    char name[32];
    std::snprintf(name, sizeof name, "asteroid%04d", k - 1);
    return {name, 2 + 130 * c, 2 + 130 * r, 128, 128};
}

namespace {

const Color kWhite{1, 1, 1};

// Menu glyphs: white line art with a soft halo, drawn additively and tinted by the app.
void menuGlyph(Image& img, const FrameRect& f, const Sdf& shape) {
    // The halo shrinks with the frame: 6 px in a 128 px cell, 3 px in a 64 px one.
    float s = f.w / 128.f;
    drawShape(img, f.x, f.y, f.w, f.h, shape, kWhite, 1.f, 6.f * s, 0.28f);
}

// Shapes are given in pixels from the frame's own corner, with c as its middle. Only c, the stroke
// w and the halo scale with the frame; offsets such as 22 or 50 do not, so a glyph moved to
// another frame size needs new ones. Names that match no branch, such as fade and icon_1 to
// icon_14, are left to the later steps of iconSheet.
void drawMenuIcons(Image& img) {
    for (const FrameRect& f : iconFrames()) {
        float s = f.w / 128.f;
        const float w = 7 * s;  // stroke
        float c = 64 * s;
        if (f.name == "icon_left" || f.name == "icon_right") {
            float dir = f.name == "icon_left" ? -1.f : 1.f;
            // dir mirrors the chevron. With c = 64 the left arrow runs from (74, 42) to its tip at
            // (50, 64) and back to (74, 86).
            Sdf chev = unite(line(c - dir * 10, c - 22, c + dir * 14, c, w * 1.3f), line(c + dir * 14, c, c - dir * 10, c + 22, w * 1.3f));
            menuGlyph(img, f, unite(ring(c, c, 50, w * 0.7f), chev));
        } else if (f.name == "icon_menu") {
            Sdf bars = unite(line(c - 22, c - 16, c + 22, c - 16, w), unite(line(c - 22, c, c + 22, c, w), line(c - 22, c + 16, c + 22, c + 16, w)));
            menuGlyph(img, f, unite(ring(c, c, 52, w * 0.8f), bars));
        } else if (f.name == "icon_options") {
            Sdf g = gear(c, c, 34, 8, w);
            menuGlyph(img, f, unite(stroke(g, w * 0.9f), ring(c, c, 9, w * 0.8f)));
        } else if (f.name == "icon_orbits") {
            Sdf o = unite(ellipseRing(c, c, 50, 22, -0.35f, w * 0.6f), ellipseRing(c, c, 30, 13, -0.35f, w * 0.6f));
            o = unite(o, disc(c, c, 9));
            o = unite(o, disc(c + 47 * std::cos(0.5f), c + 47 * std::sin(0.5f) * 0.45f - 3, 7));
            o = unite(o, disc(c - 27, c + 3, 5));
            menuGlyph(img, f, o);
        } else if (f.name == "icon_sliders") {
            Sdf sl = line(c - 30, c - 40, c - 30, c + 40, w * 0.6f);
            sl = unite(sl, line(c, c - 40, c, c + 40, w * 0.6f));
            sl = unite(sl, line(c + 30, c - 40, c + 30, c + 40, w * 0.6f));
            sl = unite(sl, roundRect(c - 40, c + 4, c - 20, c + 18, 4));
            sl = unite(sl, roundRect(c - 10, c - 26, c + 10, c - 12, 4));
            sl = unite(sl, roundRect(c + 20, c - 6, c + 40, c + 8, 4));
            menuGlyph(img, f, sl);
        } else if (f.name == "icon_shade" || f.name == "icon_cloud" || f.name == "icon_zoom") {
            // The three slider icons stand 0.05 screen widths apart at 0.8 of their size:
            // each glyph stays inside a 26 px circle with a thin halo, so they read as three.
            const float sw = 3.2f;
            Sdf g;
            if (f.name == "icon_shade") {  // a half-lit disc
                // The larger of two distances is the overlap of two shapes, here the disc and the
                // half plane left of c. At 5 px left of the middle it gives max(-6, -5) = -5,
                // inside; at 5 px right max(-6, 5) = 5, outside.
                Sdf half = [c](float x, float y) { return std::max(std::hypot(x - c, y - c) - 11.f, x - c); };
                g = unite(ring(c, c, 11, sw * 0.8f), half);
            } else if (f.name == "icon_cloud") {
                Sdf cl = unite(disc(c - 6, c + 2, 5.5f), unite(disc(c + 1, c - 3, 7.5f), disc(c + 7.5f, c + 2.5f, 5)));
                cl = unite(cl, roundRect(c - 12, c + 1, c + 12.5f, c + 8, 3.5f));
                // The outline is taken after the parts are joined, so no arcs of the single discs
                // show inside the cloud.
                g = stroke(cl, sw * 0.75f);
            } else {  // a magnifier with a plus
                g = unite(ring(c - 3, c - 3, 8, sw * 0.8f), line(c + 3, c + 3, c + 11, c + 11, sw * 1.3f));
                g = unite(g, unite(line(c - 7.5f, c - 3, c + 1.5f, c - 3, sw * 0.6f), line(c - 3, c - 7.5f, c - 3, c + 1.5f, sw * 0.6f)));
            }
            // Drawn directly because menuGlyph would pass 3 px and 0.28 for a 64 px frame, a wider
            // and stronger halo than these close-set icons can take.
            drawShape(img, f.x, f.y, f.w, f.h, g, kWhite, 1.f, 2.f, 0.2f);
        } else if (f.name == "_dummy1" || f.name == "_dummy2") {
            menuGlyph(img, f, disc(c, c, 3));
        }
    }
}

void drawFade(Image& img, const FrameRect& f) {
    // Near black and dense over the left three fifths and the middle three quarters of the
    // height, thinning smoothly to nothing at the right and at top and bottom. Multiplied
    // behind the info text (sized so the dense part covers the lines) it dims a bright body
    // to a third there with no edge where the shade ends; turned round it backs the sliders.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            float t = (x + 0.5f) / f.w, u = std::fabs((y + 0.5f) / f.h * 2 - 1);
            // The edges run from high to low, so both ramps fall as t and u grow; u is 0 at mid
            // height and 1 at top and bottom. At t = 0.8, halfway between 0.6 and 1, the
            // horizontal factor is 0.5.
            float a = smoothstep(1.f, 0.6f, t) * smoothstep(1.f, 0.75f, u);
            float v = mixf(0.02f, 0.2f, smoothstep(0.6f, 1.f, t));
            // The pixel is replaced, not blended, so anything drawn in this frame earlier is lost.
            img.at(f.x + x, f.y + y) = {v, v, v, a};
        }
}

// frame is looked up by name in iconFrames. body gives both the Context key and the file: "mars"
// becomes "body:mars" and gfx/planet_mars.jpg.
struct IconBody {
    const char* frame;
    const char* body;
    GlobeStyle style;
};

// Renders each listed body into a cell of its own and pastes that into the sheet. icon_5 has no
// entry because it shares the rectangle of icon_4.
void drawBodyIcons(Image& img, Context& ctx) {
    auto style = [](float spin, Color atm) {
        GlobeStyle s;
        s.spin = spin;
        s.atmosphere = atm;
        return s;
    };
    GlobeStyle sun;
    sun.emissive = true;
    GlobeStyle saturn = style(1.f, {0.1f, 0.08f, 0.04f});
    saturn.ring = true;
    saturn.tilt = 0.25f;
    const IconBody list[] = {
        {"icon_1", "sun", sun},
        {"icon_2", "mercury", style(0.5f, {0, 0, 0})},
        {"icon_3", "venus", style(2.f, {0.3f, 0.25f, 0.1f})},
        {"icon_4", "earth", style(4.2f, {0.2f, 0.35f, 0.7f})},
        {"icon_6", "mars", style(3.3f, {0.25f, 0.1f, 0.05f})},
        {"icon_7", "ceres", style(1.f, {0, 0, 0})},
        {"icon_8", "jupiter", style(3.5f, {0.15f, 0.1f, 0.05f})},
        {"icon_9", "saturn", saturn},
        {"icon_10", "uranus", style(0.f, {0.1f, 0.25f, 0.25f})},
        {"icon_11", "neptune", style(2.1f, {0.1f, 0.2f, 0.5f})},
        {"icon_12", "pluto", style(3.1f, {0, 0, 0})},
        {"icon_13", "haumea", style(1.7f, {0, 0, 0})},
        {"icon_14", "eris", style(1.f, {0, 0, 0})},
    };
    for (const IconBody& ib : list) {
        const FrameRect* f = nullptr;
        for (const FrameRect& fr : iconFrames())
            if (fr.name == ib.frame) f = &fr;
        std::string key = ib.body;
        const Image* tex = ctx.findOrLoad("body:" + key, "gfx/planet_" + key + ".jpg");
        // A body without a frame or a texture is passed over, and the rest of the sheet is still
        // drawn.
        if (!f || !tex) continue;
        Image cell(f->w, f->h);
        // A smaller globe leaves more of the 128 px cell around it: the margin is 37 px with a
        // ring, 20 px for an emissive body and 10 px otherwise.
        float r = ib.style.ring ? 27.f : ib.style.emissive ? 44.f : 54.f;
        drawGlobe(cell, *tex, 64, 64, r, ib.style);
        if (std::string(ib.frame) == "icon_4") {
            // Earth's frame stands for the Moon as well: a small Moon rides beside it.
            if (const Image* moon = ctx.findOrLoad("body:moon", "gfx/planet_moon.jpg")) {
                // Starts from an empty cell, since the Earth already drawn has radius 54 and would
                // show behind this one of 46. The centres lie about 64 px apart and the radii add
                // up to 58, which leaves a gap of 6 px. Without a Moon texture the large Earth
                // stays. tex is used again after the Moon is fetched, so its pointer must outlast
                // that call.
                Image big(f->w, f->h);
                drawGlobe(big, *tex, 58, 62, 46, ib.style);
                drawGlobe(big, *moon, 108, 22, 12, style(0.3f, {0, 0, 0}));
                cell = big;
            }
        }
        img.paste(cell, f->x, f->y);
    }
}

Image iconSheet(Context& ctx) {
    Image img(512, 1024);
    drawMenuIcons(img);
    for (const FrameRect& f : iconFrames())
        if (f.name == "fade") drawFade(img, f);
    drawBodyIcons(img, ctx);
    return img;
}

// The asteroid: a lumpy rock given by its radius in every direction, with craters.
struct Rock {
    static constexpr int N = 128;  // table resolution (longitude), N/2 latitude
    std::vector<float> radius, albedo;
    // Fills both tables by direction. Columns stand at whole steps of longitude but rows at the
    // middle of their latitude band, and lookup must use the same convention. The base shape is an
    // ellipsoid with half axes of about 1.01, 0.6 and 0.75 units in x, y and z, which h then
    // swells or dents by a fraction.
    Rock() : radius(size_t(N) * N / 2), albedo(size_t(N) * N / 2) {
        for (int j = 0; j < N / 2; ++j)
            for (int i = 0; i < N; ++i) {
                float lon = 2 * kPi * i / N, lat = kPi * 0.5f - kPi * (j + 0.5f) / (N / 2);
                Vec3 d{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                // Elongated potato shape.
                float base = 1.f / length(Vec3{d.x / 1.35f, d.y / 0.8f, d.z}) * 0.75f;
                float h = 0.22f * fbm(d * 1.3f, 4, 8801) + 0.05f * fbm(d * 5.f, 4, 8802) + 0.08f * craters(d * 3.f, 8803, 0.7f) +
                          0.04f * craters(d * 7.f, 8804, 0.8f);
                radius[size_t(j) * N + i] = base * (1 + h);
                albedo[size_t(j) * N + i] = 0.8f + 0.25f * fbm(d * 4.f, 4, 8805);
            }
    }
    // Bilinear lookup for a unit direction. The 0.5 taken from v undoes the half-row offset of the
    // constructor: the centre of row 0 gives v = 0.
    float lookup(const std::vector<float>& t, Vec3 d) const {
        // Rounding can push d.y just past 1, where asin gives NaN, hence the clamp.
        float lat = std::asin(std::clamp(d.y, -1.f, 1.f)), lon = std::atan2(d.z, d.x);
        float u = lon / (2 * kPi) * N, v = (kPi * 0.5f - lat) / kPi * (N / 2) - 0.5f;
        int i0 = int(std::floor(u)), j0 = int(std::floor(v));
        float fu = u - i0, fv = v - j0;
        // Longitude wraps while latitude stops at the first and last row. atan2 can be negative: a
        // quarter turn back gives u = -32, which the double modulo turns into column 96.
        auto at = [&](int i, int j) { return t[size_t(std::clamp(j, 0, N / 2 - 1)) * N + ((i % N) + N) % N]; };
        return mixf(mixf(at(i0, j0), at(i0 + 1, j0), fu), mixf(at(i0, j0 + 1), at(i0 + 1, j0 + 1), fu), fv);
    }
    float r(Vec3 d) const { return lookup(radius, d); }
};

// Casts four parallel rays per pixel from the viewer's side (+z) through the rock and shades the
// hits. The light stays fixed in the view while the rock turns. The 64 in the sample position is
// the middle of a 128 px frame, so other frame sizes would be off centre.
void drawAsteroidFrame(Image& img, const FrameRect& f, const Rock& rock, float angle) {
    const Vec3 light = normalize({-0.6f, -0.55f, 0.6f});
    const float scale = 46.f;  // px per rock unit
    // Turn about a tilted axis so the tumble shows all sides. Work in the rock's own frame:
    // the view ray a + t b is rotated there once per sample.
    const Vec3 axis = normalize({0.3f, 1.f, 0.25f});
    const Vec3 b = rotateAbout({0, 0, 1}, axis, -angle);
    // Negative inside the rock, positive outside. It compares radii along one direction and is not
    // a true distance, so the march below takes fixed steps instead of steps of this length. The
    // floor of 1e-5 avoids dividing by zero at the centre.
    auto field = [&](Vec3 q) {
        float l = length(q);
        return l - rock.r(q * (1.f / std::max(l, 1e-5f)));
    };
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            float cov = 0;
            Color acc{};
            for (int sj = 0; sj < 2; ++sj)
                for (int si = 0; si < 2; ++si) {
                    float px = (x + 0.25f + 0.5f * si - 64) / scale, py = (y + 0.25f + 0.5f * sj - 64) / scale;
                    if (px * px + py * py > 1.7f * 1.7f) continue;
                    Vec3 a = rotateAbout({px, py, 0}, axis, -angle);
                    float t = 1.8f;
                    bool hit = false;
                    // 60 steps of 0.06 cover the depth from 1.8 to -1.8; the rock must fit in that
                    // range.
                    for (int k = 0; k < 60 && t > -1.8f; ++k) {
                        if (field(a + b * t) < 0) {
                            // lo is the last point outside and hi the first inside. Six halvings
                            // narrow 0.06 to about 0.001 units, roughly 0.04 px, and hi stays
                            // inside throughout.
                            float lo = t + 0.06f, hi = t;
                            for (int it = 0; it < 6; ++it) {
                                float mid = (lo + hi) * 0.5f;
                                (field(a + b * mid) < 0 ? hi : lo) = mid;
                            }
                            t = hi;
                            hit = true;
                            break;
                        }
                        t -= 0.06f;
                    }
                    if (!hit) continue;
                    Vec3 q = a + b * t;
                    const float e = 0.01f;
                    // Central differences give the gradient of field, which points outwards
                    // because field grows away from the rock.
                    Vec3 nr = normalize({field(q + Vec3{e, 0, 0}) - field(q - Vec3{e, 0, 0}),
                                         field(q + Vec3{0, e, 0}) - field(q - Vec3{0, e, 0}),
                                         field(q + Vec3{0, 0, e}) - field(q - Vec3{0, 0, e})});
                    Vec3 n = rotateAbout(nr, axis, angle);  // back to the view frame
                    float alb = rock.lookup(rock.albedo, normalize(q));
                    float l = std::max(0.f, dot(n, light));
                    Color base = mix(Color{0.36f, 0.31f, 0.27f}, Color{0.55f, 0.5f, 0.44f}, clamp01(alb - 0.55f));
                    acc = acc + base * (0.07f + 1.1f * l) * alb;
                    cov += 1;
                }
            // Colour is averaged over the hits alone and the misses go into alpha: three hits of
            // four give the plain rock colour at alpha 0.75, so the rim does not darken.
            if (cov > 0) img.at(f.x + x, f.y + y) = {acc.r / cov, acc.g / cov, acc.b / cov, cov / 4};
        }
}

Image asteroidSheet() {
    Image img(1024, 1024);
    Rock rock;
    for (int k = 1; k <= 49; ++k) {
        // Frames 2..49 are the loop: one full turn over 48 frames; frame 1 is the pose before it.
        float angle = 2 * kPi * float(k - 2) / 48.f;
        drawAsteroidFrame(img, asteroidFrame(k), rock, angle);
    }
    return img;
}

}  // namespace

void addSheetJobs(std::vector<Job>& jobs) {
    jobs.push_back({"gfx/sheet_icons.png", 2, [](Context& ctx) { return ctx.savePicture("gfx/sheet_icons.png", iconSheet(ctx)); }});
    jobs.push_back({"gfx/sheet_asteroid1.png", 1, [](Context& ctx) { return ctx.savePicture("gfx/sheet_asteroid1.png", asteroidSheet()); }});
}

}  // namespace assetgen
