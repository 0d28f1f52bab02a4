/*
 * Derives repeatable pseudo-random values from integer lattice cells and builds noise on them.
 * perlin hashes the eight corners of a cell into gradients, and fbm and ridged sum it at rising
 * frequencies. cellular and craters instead place points inside cells and search the 27 cells
 * around the sample, since a point next door may be the one that matters. Nothing is stored
 * between calls, so threads can share these functions. A change to the hash constants changes the
 * result of all the noise.
 */
#include "tools/assetgen/noise.h"

#include <cmath>

namespace assetgen {

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(Vec3 a) { return std::sqrt(dot(a, a)); }
Vec3 normalize(Vec3 a) {
    float l = length(a);
    // A zero vector is returned as it is, which avoids dividing by zero.
    return l > 0 ? a * (1.f / l) : a;
}
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

uint32_t hash3i(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9U;
    // Each coordinate is mixed in after the previous one has been hashed, so swapping x and y
    // gives another value.
    h = hash32(h ^ uint32_t(x) * 0x85ebca6bU);
    h = hash32(h ^ uint32_t(y) * 0xc2b2ae35U);
    h = hash32(h ^ uint32_t(z) * 0x27d4eb2fU);
    return h;
}

// The upper 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
float hashUnit(uint32_t h) { return float(h >> 8) * (1.f / 16777216.f); }

static inline int wrapi(int v, int period) {
    if (period <= 0) return v;
    // C++ keeps the sign of the dividend: with a period of 4, -1 % 4 is -1, which the next line
    // turns into 3. A period of 0 or less means no wrapping.
    int m = v % period;
    return m < 0 ? m + period : m;
}

static inline float grad(uint32_t h, float x, float y, float z) {
    // 12 edge directions of a cube, as in improved Perlin noise.
    switch (h % 12) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x + z;
        case 5: return -x + z;
        case 6: return x - z;
        case 7: return -x - z;
        case 8: return y + z;
        case 9: return -y + z;
        case 10: return y - z;
        default: return -y - z;
    }
}

// The slope and curvature are 0 at both ends, so neighbouring cells join without a visible crease.
static inline float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float perlin(Vec3 p, uint32_t seed, int px, int py, int pz) {
    int xi = int(std::floor(p.x)), yi = int(std::floor(p.y)), zi = int(std::floor(p.z));
    float xf = p.x - xi, yf = p.y - yi, zf = p.z - zi;
    float u = fade(xf), v = fade(yf), w = fade(zf);
    // Only the lattice indices wrap, not the offsets within the cell. With px = 4, cell 3 has x1 =
    // 0, so the last cell ends on the gradients the first begins with and the noise tiles.
    int x0 = wrapi(xi, px), x1 = wrapi(xi + 1, px);
    int y0 = wrapi(yi, py), y1 = wrapi(yi + 1, py);
    int z0 = wrapi(zi, pz), z1 = wrapi(zi + 1, pz);
    auto g = [&](int a, int b, int c, float dx, float dy, float dz) { return grad(hash3i(a, b, c, seed), dx, dy, dz); };
    float n000 = g(x0, y0, z0, xf, yf, zf), n100 = g(x1, y0, z0, xf - 1, yf, zf);
    float n010 = g(x0, y1, z0, xf, yf - 1, zf), n110 = g(x1, y1, z0, xf - 1, yf - 1, zf);
    float n001 = g(x0, y0, z1, xf, yf, zf - 1), n101 = g(x1, y0, z1, xf - 1, yf, zf - 1);
    float n011 = g(x0, y1, z1, xf, yf - 1, zf - 1), n111 = g(x1, y1, z1, xf - 1, yf - 1, zf - 1);
    float x00 = n000 + u * (n100 - n000), x10 = n010 + u * (n110 - n010);
    float x01 = n001 + u * (n101 - n001), x11 = n011 + u * (n111 - n011);
    float y0v = x00 + v * (x10 - x00), y1v = x01 + v * (x11 - x01);
    return (y0v + w * (y1v - y0v)) * 0.9f;
}

float fbm(Vec3 p, int octaves, uint32_t seed, float lac, float gain, int px, int py, int pz) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Another seed for each octave keeps the same pattern from recurring at smaller scales.
        sum += amp * perlin(p, seed + uint32_t(i) * 1013U, px, py, pz);
        norm += amp;
        amp *= gain;
        p = p * lac;
        // The periods must grow with the frequency: at lac = 2 a period of 4 becomes 8, just as p
        // doubles. int() drops fractions, so tiling needs a whole lac. A period of 0 stays 0.
        px *= int(lac);
        py *= int(lac);
        pz *= int(lac);
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count, which
    // must be at least 1 or this is 0 / 0.
    return sum / norm * 1.6f;
}

float ridged(Vec3 p, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0, prev = 1;
    for (int i = 0; i < octaves; ++i) {
        // Crests form where the noise crosses zero, and squaring narrows them.
        float n = 1 - std::fabs(perlin(p, seed + uint32_t(i) * 7919U));
        n *= n;
        // Weighting by the previous octave gathers fine detail on the crests and leaves the
        // valleys smooth.
        sum += n * amp * prev;
        norm += amp;
        prev = n;
        amp *= 0.5f;
        p = p * 2.03f;
    }
    return sum / norm;
}

Cells cellular(Vec3 p, uint32_t seed) {
    Cells c;
    int xi = int(std::floor(p.x)), yi = int(std::floor(p.y)), zi = int(std::floor(p.z));
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                uint32_t h = hash3i(xi + dx, yi + dy, zi + dz, seed);
                Vec3 f{xi + dx + hashUnit(h), yi + dy + hashUnit(hash32(h + 1)), zi + dz + hashUnit(hash32(h + 2))};
                float d = length(f - p);
                if (d < c.f1) {
                    // The old nearest distance has to move to f2 before f1 is overwritten. With f1
                    // = 0.8, a point at 0.5 leaves f1 = 0.5 and f2 = 0.8.
                    c.f2 = c.f1;
                    c.f1 = d;
                    c.id = h;
                } else if (d < c.f2) {
                    c.f2 = d;
                }
            }
    return c;
}

float craters(Vec3 p, uint32_t seed, float density, float* rays) {
    int xi = int(std::floor(p.x)), yi = int(std::floor(p.y)), zi = int(std::floor(p.z));
    float h = 0;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                uint32_t c = hash3i(xi + dx, yi + dy, zi + dz, seed);
                // The cell's own hash decides whether it holds a crater: a density of 0.3 keeps
                // about three cells in ten.
                if (hashUnit(c) > density) continue;
                Vec3 f{xi + dx + 0.15f + 0.7f * hashUnit(hash32(c + 1)), yi + dy + 0.15f + 0.7f * hashUnit(hash32(c + 2)),
                       zi + dz + 0.15f + 0.7f * hashUnit(hash32(c + 3))};
                float u = hashUnit(hash32(c + 4));
                // Radii run from 0.12 to 0.62 of a cell; the middle value u = 0.5 gives only
                // 0.245.
                float r = 0.12f + 0.5f * u * u;  // many small, few large
                float d = length(p - f) / r;
                // From here on d counts in crater radii. By 2.5 the ejecta term has fallen to
                // about 0.003, so stopping barely alters the height.
                if (d > 2.5f) continue;
                // The bowl rises from -1 at the centre to 0 at d = 1, where the rim peaks at 0.35.
                // Overlapping craters add up.
                float bowl = d < 1 ? (d * d - 1) : 0.f;
                float rim = 0.35f * std::exp(-((d - 1) * (d - 1)) / 0.03f);
                float ejecta = d > 1 ? 0.12f * std::exp(-(d - 1) * 2.5f) : 0.f;
                // Older (bigger) craters are softened, small ones stay sharp.
                float age = 1.f - 0.5f * u;
                h += (bowl * 0.8f + rim + ejecta) * age;
                // About a quarter of the craters get rays. The brightness is added to *rays, so
                // the caller must set it to a starting value.
                if (rays && d > 0.9f && hashUnit(hash32(c + 5)) < 0.25f) {
                    Vec3 dir = normalize(p - f);
                    float a = std::atan2(dir.y, dir.x) * 7.f + dir.z * 5.f;
                    // The 12th power leaves thin streaks: a sine of 0.5 drops to about 0.0002. The
                    // c % 17 term turns the pattern from crater to crater.
                    float streak = std::pow(std::fabs(std::sin(a + float(c % 17))), 12.f);
                    *rays += streak * std::exp(-(d - 1) * 1.2f) * 0.6f;
                }
            }
    return h;
}

}  // namespace assetgen
