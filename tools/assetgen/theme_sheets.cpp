/*
 * Draws a theme's three pictures from signed distance shapes: a sheet of widget parts, a sheet of
 * icons and a square mask. Widgets are painted with a shared glass look on scratch images one to
 * three frames wide, then cut into numbered frames, so gradients and rims run on across the cuts.
 * Icons are drawn straight into their cells, in list order. addThemeJobs queues the work, and the
 * two frame lists at the end have to agree with what the sheets contain.
 */
#include "tools/assetgen/theme_sheets.h"

#include <cmath>
#include <functional>

#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/jobs.h"

namespace assetgen {

namespace {

// Many shapes below use fixed coordinates for a 40 pixel frame, such as a disc centred at 20, 20.
// Changing the frame size alone would put them off centre.
constexpr int F = kWidgetFrame;

// Frames are numbered from 1, left to right and then down. With twelve columns of 40 pixels, frame
// 14 has index 13, so it lies in column 1, row 1, at 40, 40. A frame number of 0 has no place
// here; nine filters it out before calling cut.
int frameX(int n) { return ((n - 1) % (kWidgetSheet / F)) * F; }
int frameY(int n) { return ((n - 1) / (kWidgetSheet / F)) * F; }

// Glass look of a filled rounded shape: a translucent body lighter at the top, a bright
// rim and a thin inner highlight.
struct Glass {
    // Making fillBottom larger than fillTop turns the gradient over, which several pressed states
    // below rely on.
    float fillTop = 0.62f, fillBottom = 0.42f;  // opacity of the body
    float grey = 0.82f;                         // body brightness
    // rim is the brightness of the edge and rimAlpha its opacity; where the body is more opaque
    // than rimAlpha, the body's value wins.
    float rim = 0.95f, rimAlpha = 0.9f;
    float highlight = 0.35f;
};

// Paints an area (w x h) with the glass look of an SDF into a scratch image, which is then
// cut into frames.
Image paintGlass(int w, int h, const Sdf& shape, const Glass& g, const std::function<float(float, float)>& bodyShade = nullptr) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Negative inside the shape, zero on its edge, in pixels. The rim and highlight below
            // are bands measured from this distance, so they follow any outline.
            float d = shape(px, py);
            float inside = coverage(d, 1.2f);
            if (inside <= 0) continue;
            // Height is taken relative to the whole scratch image, not to the shape or to one
            // frame. On a 3 x 3 panel the gradient therefore runs through all three rows without a
            // jump at the cuts.
            float t = py / h;
            float a = mixf(g.fillTop, g.fillBottom, t);
            // Shading changes only the body's brightness. Opacity, rim and highlight stay as they
            // are, so two panels differing in bodyShade still fit together.
            float v = g.grey * (bodyShade ? bodyShade(px, py) : 1.f);
            // The rim is centred 1 pixel inside the edge and reaches from the edge to 2 pixels in.
            // The highlight is a thinner line centred 3.5 pixels in, which leaves a gap between
            // them, and it fades out towards the bottom.
            float rimA = coverage(std::fabs(d + 1.f) - 1.f, 1.f);
            float hl = coverage(std::fabs(d + 3.5f) - 0.6f, 1.f) * (1 - t) * g.highlight;
            Color c{v, v, v};
            c = mix(c, {g.rim, g.rim, g.rim}, rimA);
            c = mix(c, {1, 1, 1}, hl);
            // The strongest layer sets the opacity, so overlapping layers do not add up. Halfway
            // down with the default values the body has 0.52, while a full rim pixel gets 0.9.
            // Multiplying by inside softens the outer edge.
            float alpha = std::max(a, std::max(rimA * g.rimAlpha, hl)) * inside;
            img.set(x, y, c, alpha);
        }
    return img;
}

// Replaces the frame's pixels, alpha included, instead of blending. The source must hold a full F
// x F block at sx, sy, and all drawing on it has to be finished before the cut.
void cut(Image& sheet, const Image& src, int sx, int sy, int frame) {
    for (int y = 0; y < F; ++y)
        for (int x = 0; x < F; ++x) sheet.at(frameX(frame) + x, frameY(frame) + y) = src.at(sx + x, sy + y);
}

// A nine-part frame: the 3x3 cut of a 120 x 120 panel.
void nine(Image& sheet, const Image& panel, const int frames[9]) {
    // Cells go row by row: i = 5 is the right cell of the middle row, cut from 2F, F. An entry of
    // 0 leaves that cell out, so a panel can supply just some of its parts.
    for (int i = 0; i < 9; ++i)
        if (frames[i] > 0) cut(sheet, panel, (i % 3) * F, (i / 3) * F, frames[i]);
}
// A three-part horizontal widget: the cut of a 120 x 40 strip.
void three(Image& sheet, const Image& strip, int l, int m, int r) {
    // Corner radii in the strips used here are well below F, so the rounding stays in the outer
    // two cells and the middle one looks the same from left to right.
    cut(sheet, strip, 0, 0, l);
    cut(sheet, strip, F, 0, m);
    cut(sheet, strip, 2 * F, 0, r);
}

void single(Image& sheet, int frame, const Sdf& shape, const Glass& g, const Sdf& mark = nullptr, Color markColor = {1, 1, 1}) {
    Image img = paintGlass(F, F, shape, g);
    // An empty Sdf means no mark. The mark is drawn over the glass and before the cut, so both end
    // up in the same frame.
    if (mark) drawShape(img, 0, 0, F, F, mark, markColor, 1.f, 2.5f, 0.3f);
    cut(sheet, img, 0, 0, frame);
}

Image widgetSheet() {
    Image sheet(kWidgetSheet, kWidgetSheet);
    Glass body;
    // Window: the top row is the title bar.
    {
        // The brightness changes exactly at the cut: the last title row has its centre at 39.5 and
        // stays full, the next at 40.5 drops to 0.7.
        Image panel = paintGlass(3 * F, 3 * F, roundRect(1, 1, 3 * F - 1, 3 * F - 1, 14), body, [](float, float y) {
            return y < F ? 1.f : 0.7f;
        });
        // Separator under the title bar.
        for (int x = 6; x < 3 * F - 6; ++x) panel.blend(x, F - 1, {1, 1, 1}, 0.55f);
        // Rows of the panel are 12 numbers apart, so the nine cells lie next to each other on the
        // sheet just as they do on the panel.
        const int win[9] = {1, 2, 3, 13, 14, 15, 25, 26, 27};
        nine(sheet, panel, win);
    }
    // Containers and their collapsed title.
    {
        Glass g = body;
        g.fillTop = 0.4f;
        g.fillBottom = 0.3f;
        Image panel = paintGlass(3 * F, 3 * F, roundRect(1, 1, 3 * F - 1, 3 * F - 1, 10), g);
        const int cont[9] = {4, 5, 6, 16, 17, 18, 28, 29, 30};
        nine(sheet, panel, cont);
        // The collapsed title reuses the container's opacities, so both states match. It is inset
        // 4 pixels at top and bottom.
        Image bar = paintGlass(3 * F, F, roundRect(1, 4, 3 * F - 1, F - 4, 12), g);
        three(sheet, bar, 7, 8, 9);
    }
    // Buttons: released, pressed (darker, lit from below), toggled (bright, glowing).
    {
        // One outline serves all three button states, so only the look changes and the edge does
        // not move. At 34 pixels high, a radius of 16 makes the ends almost half circles.
        Sdf pill = roundRect(1.5f, 3, 3 * F - 1.5f, F - 3, 16);
        three(sheet, paintGlass(3 * F, F, pill, body), 10, 11, 12);
        Glass down = body;
        down.fillTop = 0.35f;
        down.fillBottom = 0.7f;
        down.grey = 0.6f;
        down.highlight = 0.1f;
        three(sheet, paintGlass(3 * F, F, pill, down), 22, 23, 24);
        Glass tog = body;
        tog.grey = 1.f;
        tog.fillTop = 0.85f;
        tog.fillBottom = 0.7f;
        three(sheet, paintGlass(3 * F, F, pill, tog), 34, 35, 36);
        // The square and round buttons reuse the looks set up for the wide one; a change to down
        // or tog affects them as well.
        Sdf sq = roundRect(2, 2, F - 2, F - 2, 9);
        single(sheet, 19, sq, body);
        single(sheet, 20, sq, down);
        single(sheet, 21, sq, tog);
        Sdf round = disc(20, 20, 17);
        single(sheet, 53, round, body, ring(20, 20, 6, 2.5f));
        single(sheet, 54, round, down, ring(20, 20, 6, 2.5f));
    }
    // Checkbox and radio button.
    {
        Glass g = body;
        g.fillTop = 0.3f;
        g.fillBottom = 0.45f;
        // Checked and unchecked frames share the same box and glass and differ only by the mark.
        Sdf box = roundRect(7, 7, 33, 33, 6);
        single(sheet, 31, box, g);
        // The tick's two strokes share the point 18.5, 26.5, which closes the joint.
        single(sheet, 32, box, g, unite(line(13, 20.5f, 18.5f, 26.5f, 4.5f), line(18.5f, 26.5f, 28.5f, 13, 4.5f)));
        Sdf circ = disc(20, 20, 13);
        single(sheet, 43, circ, g);
        single(sheet, 44, circ, g, disc(20, 20, 6.5f));
    }
    // Input field: a darker inset strip.
    {
        Glass g = body;
        g.fillTop = 0.7f;
        g.fillBottom = 0.55f;
        // A dark body with fairly high opacity makes the strip read as sunken, while the rim stays
        // bright enough to outline it.
        g.grey = 0.3f;
        g.rim = 0.8f;
        three(sheet, paintGlass(3 * F, F, roundRect(1.5f, 4, 3 * F - 1.5f, F - 4, 8), g), 40, 41, 42);
    }
    // Slider: a thin groove and a round knob; the tooltip bubble.
    {
        Glass g = body;
        g.fillTop = 0.55f;
        g.fillBottom = 0.4f;
        g.grey = 0.5f;
        g.highlight = 0.15f;
        // The groove is 8 pixels high with radius 4, so its ends are fully round. It starts 8
        // pixels in from each side and shares its centre line, y = 20, with the knob.
        three(sheet, paintGlass(3 * F, F, roundRect(8, 16, 3 * F - 8, 24, 4), g), 46, 47, 48);
        Glass knob = body;
        knob.grey = 0.95f;
        knob.fillTop = 0.95f;
        knob.fillBottom = 0.75f;
        Image k = paintGlass(F, F, disc(20, 20, 12), knob);
        for (int y = 0; y < F; ++y)  // a soft halo around the knob
            for (int x = 0; x < F; ++x) {
                float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
                // Only pixels beyond the knob's radius are touched. The halo starts at 0.3 and
                // falls to about 0.11 three pixels out and 0.02 at the middle of the frame's
                // sides, so no hard border shows.
                if (d > 12) k.blend(x, y, {1, 1, 1}, 0.3f * std::exp(-(d - 12) / 3.f));
            }
        cut(sheet, k, 0, 0, 45);
        Glass tip = body;
        tip.fillTop = 0.9f;
        tip.fillBottom = 0.85f;
        tip.grey = 0.95f;
        three(sheet, paintGlass(3 * F, F, roundRect(2, 6, 3 * F - 2, F - 2, 10), tip), 58, 59, 60);
    }
    // Switch: the track's two halves and the knob.
    {
        Glass g = body;
        g.fillTop = 0.5f;
        g.fillBottom = 0.4f;
        g.grey = 0.7f;
        // Painting both halves as one shape leaves the join without a rim or rounding; only the
        // outer ends are round.
        Image track = paintGlass(2 * F, F, roundRect(2, 8, 2 * F - 2, F - 8, 12), g);
        cut(sheet, track, 0, 0, 55);
        cut(sheet, track, F, 0, 56);
        Glass knob = body;
        knob.grey = 1.f;
        knob.fillTop = 0.95f;
        knob.fillBottom = 0.8f;
        // With radius 15 against the track's half height of 12, the knob stands out by 3 pixels
        // above and below.
        single(sheet, 57, disc(20, 20, 15), knob);
    }
    // Progress bar: empty groove and fill.
    {
        Glass g = body;
        g.grey = 0.35f;
        g.fillTop = 0.6f;
        g.fillBottom = 0.5f;
        three(sheet, paintGlass(3 * F, F, roundRect(1.5f, 8, 3 * F - 1.5f, F - 8, 10), g), 70, 71, 72);
        Glass fill = body;
        fill.grey = 1.f;
        fill.fillTop = 0.9f;
        fill.fillBottom = 0.65f;
        // The fill is inset 2 pixels from the groove on every side, the width of the groove's rim,
        // so that rim stays visible around it. Reducing the radius from 10 to 8 keeps the corners
        // parallel.
        three(sheet, paintGlass(3 * F, F, roundRect(3.5f, 10, 3 * F - 3.5f, F - 10, 8), fill), 82, 83, 84);
    }
    // List: frame, row background, bottom bar variants, back button.
    {
        Glass g = body;
        // Equal opacities switch the vertical gradient off, so the body of the middle row has the
        // same opacity from top to bottom.
        g.fillTop = 0.5f;
        g.fillBottom = 0.5f;
        g.grey = 0.9f;
        Image panel = paintGlass(3 * F, 3 * F, roundRect(1, 1, 3 * F - 1, 3 * F - 1, 10), g);
        const int list[9] = {37, 38, 39, 49, 50, 51, 61, 62, 63};
        nine(sheet, panel, list);
        // Edit bar (brighter) and pressed bar (darker) for the bottom row.
        Image edit = paintGlass(3 * F, 3 * F, roundRect(1, 1, 3 * F - 1, 3 * F - 1, 10), g, [](float, float y) {
            return y > 2 * F ? 1.15f : 1.f;
        });
        // This is the first pixel row of the bottom cells, so the line ends up in frames 73 to 75,
        // the only ones kept from this panel.
        for (int x = 4; x < 3 * F - 4; ++x) edit.blend(x, 2 * F, {1, 1, 1}, 0.7f);
        // The whole panel is painted although only its bottom row is kept. That way the corners,
        // rim and sides line up with the middle cells of the plain list.
        const int b2[9] = {0, 0, 0, 0, 0, 0, 73, 74, 75};
        nine(sheet, edit, b2);
        Image pressed = paintGlass(3 * F, 3 * F, roundRect(1, 1, 3 * F - 1, 3 * F - 1, 10), g, [](float, float y) {
            return y > 2 * F ? 0.55f : 1.f;
        });
        const int b3[9] = {0, 0, 0, 0, 0, 0, 85, 86, 87};
        nine(sheet, pressed, b3);
        // Filled to all four edges with no outline, so neighbouring rows join without gaps.
        // Opacity falls from 0.28 at the top to about 0.19, then the last pixel row jumps to 0.6
        // as a divider.
        Image row(F, F);
        for (int y = 0; y < F; ++y)
            for (int x = 0; x < F; ++x) {
                float a = 0.18f + 0.1f * (1 - y / float(F));
                row.set(x, y, {0.95f, 0.95f, 0.95f}, y == F - 1 ? 0.6f : a);
            }
        cut(sheet, row, 0, 0, 89);
        Sdf arrow = unite(line(24, 12, 15, 20, 3.5f), line(15, 20, 24, 28, 3.5f));
        Glass back = body;
        single(sheet, 64, roundRect(4, 6, 36, 34, 9), back, arrow);
        Glass backDown = back;
        // Less grey and a denser bottom mark the pressed state; shape and arrow are shared with
        // the released one.
        backDown.grey = 0.55f;
        backDown.fillBottom = 0.7f;
        single(sheet, 65, roundRect(4, 6, 36, 34, 9), backDown, arrow);
    }
    // Window close and resize buttons.
    {
        Glass g = body;
        g.grey = 0.9f;
        g.fillTop = 0.8f;
        g.fillBottom = 0.6f;
        Sdf x = unite(line(14, 14, 26, 26, 3.5f), line(26, 14, 14, 26, 3.5f));
        // The cross is dark on the light button and white on the darker pressed one, which keeps
        // the contrast in both.
        single(sheet, 67, disc(20, 20, 15), g, x, {0.15f, 0.15f, 0.15f});
        Glass d = g;
        d.grey = 0.55f;
        single(sheet, 68, disc(20, 20, 15), d, x, {1, 1, 1});
        Image rs(F, F);
        // Three parallel diagonals get shorter towards the bottom right corner. There is no glass
        // body, so the rest of the frame stays clear.
        drawShape(rs, 0, 0, F, F, unite(line(36, 18, 18, 36, 2.5f), unite(line(36, 26, 26, 36, 2.5f), line(36, 33, 33, 36, 2.5f))),
                  {0.95f, 0.95f, 0.95f}, 0.9f);
        cut(sheet, rs, 0, 0, 69);
    }
    // Calendar: header caps, year and month buttons, cells and the day marker.
    {
        Glass g = body;
        g.fillTop = 0.75f;
        g.fillBottom = 0.55f;
        // The shape reaches 12 pixels below the image, which puts its lower rounding and rim
        // outside. The caps are thus round at the top and cut off straight at the bottom.
        three(sheet, paintGlass(3 * F, F, roundRect(1, 1, 3 * F - 1, F + 12, 10), g), 106, 107, 108);
        // The year and month buttons point back (left); the calendar mirrors them for forward.
        Sdf dbl = unite(unite(line(19, 14, 13, 20, 3), line(13, 20, 19, 26, 3)), unite(line(27, 14, 21, 20, 3), line(21, 20, 27, 26, 3)));
        // The double chevron has its tips at 13 and 21; the single one below has its tip midway
        // between them, at 17.
        single(sheet, 79, roundRect(4, 8, 36, 32, 8), g, dbl);
        single(sheet, 80, roundRect(4, 8, 36, 32, 8), g, unite(line(23, 14, 17, 20, 3), line(17, 20, 23, 26, 3)));
        Glass cell = body;
        cell.fillTop = 0.35f;
        cell.fillBottom = 0.28f;
        // A weak rim, hardly more opaque than the body, keeps a grid of cells from looking like
        // heavy lines.
        cell.rimAlpha = 0.4f;
        single(sheet, 103, roundRect(2, 2, F - 2, F - 2, 6), cell);
        Image mk(F, F);
        drawShape(mk, 0, 0, F, F, ring(20, 20, 15, 3), {1, 1, 1}, 1.f, 3.f, 0.4f);
        cut(sheet, mk, 0, 0, 105);
    }
    // Info bubble: caps, middle and the arrow pointing down.
    {
        Glass g = body;
        g.grey = 0.95f;
        g.fillTop = 0.92f;
        g.fillBottom = 0.85f;
        three(sheet, paintGlass(3 * F, F, roundRect(1.5f, 2, 3 * F - 1.5f, F - 2, 14), g), 97, 98, 99);
        Sdf tri = [](float x, float y) {
            // Triangle with its tip at the bottom centre.
            float d1 = (y - 8), d2 = ((x - 20) * 0.8f + (y - 32) * 0.6f), d3 = (-(x - 20) * 0.8f + (y - 32) * 0.6f);
            // The largest of three edge distances is negative only where all three are, which
            // makes the triangle. The slanted edges meet at 20, 32, and at y = 8 they are 36
            // pixels apart. Their factors 0.8 and 0.6 form a unit normal, so rim and highlight
            // keep their width.
            return std::max({-d1, d2, d3});
        };
        single(sheet, 100, tri, g);
    }
    // Touch highlight: a soft round glow, drawn additively.
    {
        Image hl(F, F);
        for (int y = 0; y < F; ++y)
            for (int x = 0; x < F; ++x) {
                float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20) / 20;
                // Distance is scaled so that 1 is the middle of a frame side. The glow is forced
                // to zero between 0.85 and 1, and a faint ring is added at 0.7, which is 14 pixels
                // out. Their sum can exceed 1, so it is clamped below.
                float a = std::exp(-d * d * 3.f) * (1 - smoothstep(0.85f, 1.f, d)) + 0.35f * std::exp(-std::pow((d - 0.7f) / 0.08f, 2.f));
                hl.set(x, y, {1, 1, 1}, clamp01(a));
            }
        cut(sheet, hl, 0, 0, 81);
    }
    // Frame 66: the keyboard's top shadow (and the input field's button): dark towards the bottom.
    {
        Image sh(F, F);
        // The power keeps the upper part light: opacity is close to 0 in the top row, about 0.19
        // halfway and 0.54 in the last row.
        for (int y = 0; y < F; ++y)
            for (int x = 0; x < F; ++x) sh.set(x, y, {0, 0, 0}, 0.55f * std::pow((y + 0.5f) / F, 1.5f));
        cut(sheet, sh, 0, 0, 66);
    }
    // Frame 52 stays fully transparent: the keyboard's invisible touch catcher.
    return sheet;
}

using IconDraw = std::function<Sdf(float c)>;

Image iconSheet() {
    Image sheet(kIconSheet, kIconSheet);
    const float w = 6;
    // The position in this list decides the icon's frame, the first entry being icon 1. Inserting
    // an entry in the middle would renumber all that follow. Each entry builds its shape around
    // the centre c, with y growing downwards.
    const std::vector<IconDraw> icons = {
        // 1 delete: a bin.
        [w](float c) {
            Sdf bin = stroke(roundRect(c - 17, c - 12, c + 17, c + 26, 5), w * 0.8f);
            bin = unite(bin, line(c - 25, c - 19, c + 25, c - 19, w));
            bin = unite(bin, line(c - 7, c - 26, c + 7, c - 26, w));
            bin = unite(bin, unite(line(c - 6, c - 3, c - 6, c + 17, w * 0.6f), line(c + 6, c - 3, c + 6, c + 17, w * 0.6f)));
            return bin;
        },
        // 2 move: arrows up and down with a grip.
        [w](float c) {
            Sdf m = unite(line(c, c - 30, c, c + 30, w * 0.8f), unite(line(c - 12, c - 18, c, c - 30, w), line(c + 12, c - 18, c, c - 30, w)));
            m = unite(m, unite(line(c - 12, c + 18, c, c + 30, w), line(c + 12, c + 18, c, c + 30, w)));
            m = unite(m, unite(line(c - 24, c - 5, c - 12, c - 5, w * 0.6f), line(c + 12, c + 5, c + 24, c + 5, w * 0.6f)));
            return m;
        },
        // 3 close.
        [w](float c) { return unite(line(c - 20, c - 20, c + 20, c + 20, w * 1.2f), line(c + 20, c - 20, c - 20, c + 20, w * 1.2f)); },
        // 4 check.
        [w](float c) { return unite(line(c - 24, c, c - 7, c + 18, w * 1.2f), line(c - 7, c + 18, c + 24, c - 20, w * 1.2f)); },
        // 5 plus, 6 minus.
        [w](float c) { return unite(line(c - 24, c, c + 24, c, w * 1.2f), line(c, c - 24, c, c + 24, w * 1.2f)); },
        [w](float c) { return line(c - 24, c, c + 24, c, w * 1.2f); },
        // 7 info.
        [w](float c) { return unite(ring(c, c, 30, w * 0.7f), unite(disc(c, c - 14, 4.5f), line(c, c - 3, c, c + 17, w))); },
        // 8 settings gear.
        [w](float c) { return unite(stroke(gear(c, c, 22, 8, w), w * 0.8f), ring(c, c, 7, w * 0.7f)); },
        // 9 home.
        [w](float c) {
            Sdf h = unite(line(c - 28, c - 2, c, c - 26, w), line(c, c - 26, c + 28, c - 2, w));
            return unite(h, stroke(roundRect(c - 18, c - 6, c + 18, c + 26, 3), w * 0.8f));
        },
        // 10 star.
        [](float c) {
            return Sdf([c](float x, float y) {
                float dx = x - c, dy = y - c, a = std::atan2(dy, dx) + kPi / 2, r = std::hypot(dx, dy);
                // Folds the angle into one fifth of a turn centred on a point of the star,
                // measured from straight up. k is 1 at a point and about 0.81 in a notch, so the
                // radius below goes from 30 to roughly 18.
                float k = std::cos(std::fmod(std::fabs(a) + kPi / 5, 2 * kPi / 5) - kPi / 5);
                float rr = 30 * (0.5f + 0.5f * std::pow(k, 8.f));
                return r - rr;
            });
        },
        // 11 heart: an exact distance (two arcs over a point), so the outline and glow keep their width.
        [](float c) {
            return Sdf([c](float x, float y) {
                const float S = 48;
                // Mirrors the left half onto the right and measures height upwards from the bottom
                // tip at c + 25, in units of S. Results are multiplied by S again to return to
                // pixels.
                float px = std::fabs(x - c) / S, py = (c + 25 - y) / S;
                auto len = [](float a, float b) { return std::sqrt(a * a + b * b); };
                if (py + px > 1.f) return (len(px - 0.25f, py - 0.75f) - std::sqrt(2.f) / 4) * S;
                float m = 0.5f * std::max(px + py, 0.f);
                float d = std::min(len(px, py - 1.f), len(px - m, py - m));
                return d * (px > py ? 1.f : -1.f) * S;
            });
        },
        // 12 play, 13 pause.
        [](float c) {
            return Sdf([c](float x, float y) {
                // Left edge at c - 16 and two slanted edges with unit normals that meet at c + 24,
                // level with the centre. The triangle is the region inside all three.
                float d1 = -(x - (c - 16)), d2 = (x - (c - 16)) * 0.5f + (y - c) * 0.866f - 20, d3 = (x - (c - 16)) * 0.5f - (y - c) * 0.866f - 20;
                return std::max({d1, d2, d3});
            });
        },
        [](float c) { return unite(roundRect(c - 20, c - 24, c - 6, c + 24, 3), roundRect(c + 6, c - 24, c + 20, c + 24, 3)); },
        // 14 music note.
        [w](float c) {
            Sdf n = unite(disc(c - 10, c + 20, 9), line(c - 2, c + 20, c - 2, c - 26, w * 0.8f));
            return unite(n, line(c - 2, c - 26, c + 18, c - 16, w));
        },
        // 15 search.
        [w](float c) { return unite(ring(c - 6, c - 6, 18, w * 0.9f), line(c + 7, c + 7, c + 26, c + 26, w * 1.4f)); },
        // 16 left, 17 right arrows.
        [w](float c) { return unite(line(c - 24, c, c + 24, c, w), unite(line(c - 24, c, c - 8, c - 16, w), line(c - 24, c, c - 8, c + 16, w))); },
        [w](float c) { return unite(line(c - 24, c, c + 24, c, w), unite(line(c + 24, c, c + 8, c - 16, w), line(c + 24, c, c + 8, c + 16, w))); },
        // 18 refresh.
        [w](float c) {
            Sdf arc = Sdf([c, w](float x, float y) {
                float a = std::atan2(y - c, x - c);
                float d = std::fabs(std::hypot(x - c, y - c) - 24) - w * 0.5f;
                // Cuts a gap in the ring by keeping the distance at 3 or more between these
                // angles. Negative angles point up, so the gap runs from about 34 degrees above
                // the right side to 11 below, where the arrowhead goes.
                return a > -0.6f && a < 0.2f ? std::max(d, 3.f) : d;
            });
            return unite(arc, unite(line(c + 24, c - 12, c + 24, c + 4, w), line(c + 24, c - 12, c + 10, c - 8, w)));
        },
    };
    const int per = kIconSheet / kIconFrame;
    for (size_t i = 0; i < icons.size(); ++i) {
        int x0 = int(i % per) * kIconFrame, y0 = int(i / per) * kIconFrame;
        // The same shape is used twice, shadow first so that the glyph covers it. The shadow's
        // area is shifted by 2 and 3 pixels and made smaller by as much, so it ends at the frame's
        // own right and bottom edges.
        Sdf s = icons[i](kIconFrame / 2.f);
        // A soft dark shadow below for contrast, then the light glyph.
        drawShape(sheet, x0 + 2, y0 + 3, kIconFrame - 2, kIconFrame - 3, s, {0, 0, 0}, 0.35f, 2.5f, 0.25f);
        drawShape(sheet, x0, y0, kIconFrame, kIconFrame, s, {0.96f, 0.96f, 0.96f}, 1.f);
    }
    return sheet;
}

Image maskImage() {
    Image img(kMaskSize, kMaskSize);
    for (int y = 0; y < kMaskSize; ++y)
        for (int x = 0; x < kMaskSize; ++x) {
            // A margin of 4 pixels stays black and fully transparent. The edge is hard, with no
            // partly covered pixels.
            bool in = x >= 4 && y >= 4 && x < kMaskSize - 4 && y < kMaskSize - 4;
            float v = in ? 1.f : 0.f;
            img.set(x, y, {v, v, v}, v);  // the shape in alpha as well as brightness
        }
    return img;
}

}  // namespace

const std::vector<int>& widgetFramesDrawn() {
    // Kept by hand: a frame added to or removed from widgetSheet has to be changed here too. Frame
    // 52 is left out because nothing is drawn in it.
    static const std::vector<int> v = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                       25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                                       50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
                                       75, 79, 80, 81, 82, 83, 84, 85, 86, 87, 89, 97, 98, 99, 100, 103, 105, 106, 107, 108};
    return v;
}

const std::vector<int>& iconFramesDrawn() {
    static const std::vector<int> v = [] {
        std::vector<int> r;
        // The count is written out here and must match the number of entries in iconSheet's list.
        for (int i = 1; i <= 18; ++i) r.push_back(i);
        return r;
    }();
    return v;
}

void addThemeJobs(std::vector<Job>& jobs) {
    jobs.push_back({"themes/theme_1/gfx_*.png", 1, [](Context& ctx) {
                        // Nothing is painted until the job runs. The chain stops at the first
                        // picture that fails to save, so later ones are then not drawn, and the
                        // job returns false.
                        return ctx.savePicture("themes/theme_1/gfx_widgets.png", widgetSheet()) &&
                               ctx.savePicture("themes/theme_1/gfx_icons.png", iconSheet()) &&
                               ctx.savePicture("themes/theme_1/gfx_mask.png", maskImage());
                    }});
}

}  // namespace assetgen
