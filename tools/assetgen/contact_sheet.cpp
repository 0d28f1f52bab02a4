/*
 * Gathers the PNG and JPEG files below a resource directory into one picture: rows for the bodies
 * on top, a grid of labelled thumbnails underneath. writeContactSheet lists the files first,
 * because their number and the number of bodies fix the sheet's size before anything is drawn.
 * drawBodyRows then paints its rows and returns the height they took, and the grid starts there. A
 * picture that cannot be loaded is reported on stderr and skipped, so the returned value tells
 * only whether the sheet itself was written.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/assetgen/bodies.h"
#include "tools/assetgen/geography.h"
#include "tools/assetgen/image.h"
#include "tools/assetgen/text.h"

namespace assetgen {

namespace {

// Vertical step between body rows in pixels. drawBodyRows places the rows by it and
// writeContactSheet reserves height with it.
const int kRowH = 230;

// The body as the sphere view composes it: the map drawn behind the round mask (a flat strip,
// 250 map pixels to the limb), times the rim shade and the night shadow at their scales.
void drawSphere(Image& sheet, const Image& map, const Image* shadow, const Image* rim, float cx, float cy, float r, float centreLon,
                bool glowing) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            float u = (x + 0.5f - cx) / r, v = (y + 0.5f - cy) / r, d = std::hypot(u, v);
            // Soft edge one pixel wide: cover is 0.5 at the limb, 1 half a pixel further in and 0
            // half a pixel further out.
            float cover = clamp01((1 - d) * r + 0.5f);
            if (cover <= 0) continue;
            // Longitude 0 falls on the middle column of the map. The fixed row centre of 256
            // expects a map 512 pixels high.
            float mx = (centreLon + 180) / 360 * map.w() + u * 250, my = 256 + v * 250;
            Pixel p = map.sample(mx, my, true);
            Color c{p.r, p.g, p.b};
            if (rim) {
                Pixel q = rim->sample(256 + u * 238, 256 + v * 238, false);
                // Only the rim picture's alpha counts; full alpha leaves 15 percent of the colour.
                c = c * (1 - 0.85f * q.a);
            }
            // The shadow multiplies, so white changes nothing. A glowing body has no night side
            // and skips it.
            if (shadow && !glowing) {
                Pixel q = shadow->sample(256 + u * 217.4f, 256 + v * 217.4f, false);
                c = c * Color{q.r, q.g, q.b};
            }
            sheet.blend(x, y, c, cover);
        }
}

// The flat view: the map as a ground plane seen at a slant, the horizon on top.
void drawFlat(Image& sheet, const Image& map, int x0, int y0, int w, int h, float centreLon) {
    for (int y = 0; y < h; ++y) {
        float t = (y + 0.5f) / h;          // 0 at the horizon, 1 at the near edge
        float scale = 0.35f + 0.65f * t;   // the far rows are squeezed together
        // Uses map rows 40 to 470; halfway down the view, t = 0.5 reads about row 287.
        float my = 40 + 430 * std::pow(t, 0.8f);
        for (int x = 0; x < w; ++x) {
            float side = (x + 0.5f) / w - 0.5f;
            // Dividing by the scale widens the far rows: about 1460 map pixels fit across at the
            // horizon, 512 at the near edge.
            float mx = (centreLon + 180) / 360 * map.w() + side * 512 / scale;
            Pixel p = map.sample(mx, my, true);
            float fade = smoothstep(0.f, 0.06f, t) * (1 - 0.45f * t) * smoothstep(0.5f, 0.4f, std::fabs(side));
            Color c = Color{p.r, p.g, p.b} * fade + Color{0.5f, 0.6f, 0.8f} * (0.35f * std::exp(-t * 14));
            sheet.set(x0 + x, y0 + y, c);
        }
    }
}

void mark(Image& sheet, float x, float y, const std::string& name) {
    for (int yy = int(y) - 7; yy <= int(y) + 7; ++yy)
        for (int xx = int(x) - 7; xx <= int(x) + 7; ++xx) {
            if (xx < 0 || yy < 0 || xx >= sheet.w() || yy >= sheet.h()) continue;
            // Distance to a circle of radius 5.5 around the point, so it is zero on the line to be
            // drawn.
            float d = std::fabs(std::hypot(xx + 0.5f - x, yy + 0.5f - y) - 5.5f);
            sheet.blend(xx, yy, {1.f, 0.9f, 0.2f}, coverage(d - 0.8f, 1.f));
        }
    displayFont().draw(sheet, name, x + 8, y + 4, 12, {1.f, 0.95f, 0.6f});
}

// One row a body: sphere, flat view, map with its named features marked, and the list.
int drawBodyRows(Image& sheet, const std::string& resDir) {
    Image shadow, rim;
    // Both overlays are optional; the spheres are drawn without one that fails to load.
    bool haveShadow = loadPicture(resDir + "/gfx/planet_shadow.png", shadow);
    bool haveRim = loadPicture(resDir + "/gfx/planet_rimshade.png", rim);
    int row = 0;
    for (const BodyInfo& b : bodies()) {
        Image map;
        if (!loadPicture(resDir + "/" + b.file, map)) {
            std::fprintf(stderr, "assetgen: contact sheet cannot read %s\n", b.file.c_str());
            // The row number stays as it is, so the next readable body moves up into this place.
            continue;
        }
        const auto& features = namedFeatures(b.key);
        float centreLon = 0;
        // The first placed feature sets the centre of both views, so the order in namedFeatures
        // matters. A body without one is centred on longitude 0.
        for (const NamedFeature& f : features)
            if (f.placed) {
                centreLon = f.lon;
                break;
            }
        int y0 = row * kRowH + 10;
        displayFont().draw(sheet, b.key, 12, float(y0 + 16), 18, {0.95f, 0.95f, 1.f});
        drawSphere(sheet, map, haveShadow ? &shadow : nullptr, haveRim ? &rim : nullptr, 115, float(y0 + 115), 96, centreLon,
                   b.key == "sun");
        drawFlat(sheet, map, 230, y0 + 30, 260, 178, centreLon);
        Image small = map.resized(512, 256);
        sheet.paste(small, 510, y0 + 10);
        int listY = y0 + 28;
        for (const NamedFeature& f : features) {
            // Same scale as the pasted 512 x 256 map: longitude 0, latitude 0 lands at x = 766,
            // 128 pixels below the map's top.
            if (f.placed) mark(sheet, 510 + (f.lon + 180) / 360 * 512, float(y0 + 10) + (90 - f.lat) / 180 * 256, f.name);
            displayFont().draw(sheet, std::string(f.placed ? "" : "~ ") + f.name, 1040, float(listY), 14, {0.85f, 0.88f, 0.95f});
            listY += 20;
        }
        ++row;
    }
    return row * kRowH + 20;
}

}  // namespace

bool writeContactSheet(const std::string& resDir, const std::string& outPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // Opening and advancing the iterator report through ec instead of throwing. The first error
    // ends the loop, and the sheet shows what was found until then.
    for (auto it = fs::recursive_directory_iterator(resDir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".png" || ext == ".jpg")) files.push_back(fs::relative(it->path(), resDir).string());
    }
    // Directory iteration has no defined order; sorting gives the same layout for the same files.
    std::sort(files.begin(), files.end());
    const int cell = 200, thumb = 180, label = 30, cols = 8;
    int rows = int((files.size() + cols - 1) / cols);
    const int bodiesH = int(bodies().size()) * kRowH + 20;
    Image sheet(cols * cell, bodiesH + std::max(1, rows) * (cell + label), {0.09f, 0.09f, 0.11f, 1});
    const int top = drawBodyRows(sheet, resDir);
    for (size_t i = 0; i < files.size(); ++i) {
        Image img;
        if (!loadPicture(resDir + "/" + files[i], img)) {
            std::fprintf(stderr, "assetgen: contact sheet cannot read %s\n", files[i].c_str());
            continue;
        }
        int cx = int(i % cols) * cell, cy = top + int(i / cols) * (cell + label);
        // Fits the longer side to 180 pixels and keeps the proportions: 1024 x 512 becomes 180 x
        // 90. Smaller pictures are enlarged.
        float s = std::min(float(thumb) / img.w(), float(thumb) / img.h());
        int tw = std::max(1, int(img.w() * s)), th = std::max(1, int(img.h() * s));
        Image t = img.resized(tw, th);
        int ox = cx + (cell - tw) / 2, oy = cy + 10 + (thumb - th) / 2;
        // A checkerboard shows where a PNG is transparent.
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                float c = ((x / 8 + y / 8) % 2) ? 0.22f : 0.3f;
                sheet.set(ox + x, oy + y, {c, c, c});
            }
        sheet.paste(t, ox, oy);
        std::string name = fs::path(files[i]).filename().string();
        std::string size = std::to_string(img.w()) + "x" + std::to_string(img.h());
        displayFont().draw(sheet, name, float(cx + cell / 2), float(cy + cell + 4), 14, {0.9f, 0.9f, 0.95f}, 1, 0.5f);
        displayFont().draw(sheet, size, float(cx + cell / 2), float(cy + cell + 20), 12, {0.6f, 0.6f, 0.7f}, 1, 0.5f);
    }
    bool ok = sheet.writePng(outPath);
    if (ok) std::printf("assetgen: contact sheet %s (%zu pictures)\n", outPath.c_str(), files.size());
    return ok;
}

}  // namespace assetgen
