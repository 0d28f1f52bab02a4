/*
 * Decodes resource pictures into memory and measures their pixels for the asset tests. A loaded
 * Picture owns its bytes, and the measuring functions only read them. A failed load yields an
 * empty picture, so callers check ok() first; coordinates aren't checked against the picture's
 * bounds.
 */
#include "res_fixture.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>

namespace restest {

std::string resPath(const std::string& rel) { return std::string(ORBITARIUM_RES_DIR) + "/" + rel; }

Picture loadPicture(const std::string& rel) {
    Picture p;
    int n = 0;
    // Four channels are requested whatever the file holds, matching the stride in at(); a JPEG
    // gets alpha 255.
    unsigned char* d = stbi_load(resPath(rel).c_str(), &p.w, &p.h, &n, 4);
    if (!d) {
        p.w = p.h = 0;
        return p;
    }
    p.rgba.assign(d, d + size_t(p.w) * p.h * 4);
    stbi_image_free(d);
    return p;
}

double columnDiff(const Picture& p, int a, int b) {
    double s = 0;
    for (int y = 0; y < p.h; ++y)
        for (int k = 0; k < 3; ++k) s += std::abs(int(p.at(a, y)[k]) - int(p.at(b, y)[k]));
    return s / (3.0 * p.h);
}

double rowDiff(const Picture& p, int a, int b) {
    double s = 0;
    for (int x = 0; x < p.w; ++x)
        for (int k = 0; k < 3; ++k) s += std::abs(int(p.at(x, a)[k]) - int(p.at(x, b)[k]));
    return s / (3.0 * p.w);
}

double typicalColumnStep(const Picture& p) {
    double s = 0;
    // The wrap from last to first column is left out, so a seam can be compared with this mean.
    for (int x = 0; x + 1 < p.w; ++x) s += columnDiff(p, x, x + 1);
    return s / (p.w - 1);
}

double typicalRowStep(const Picture& p) {
    double s = 0;
    for (int y = 0; y + 1 < p.h; ++y) s += rowDiff(p, y, y + 1);
    return s / (p.h - 1);
}

int opaqueCount(const Picture& p, int x0, int y0, int w, int h, int threshold) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += p.alpha(x, y) > threshold;
    return n;
}

}  // namespace restest
