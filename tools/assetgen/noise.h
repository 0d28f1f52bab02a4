// Seeded gradient noise, fractal sums and crater fields. Every function is pure: the same
// arguments give the same value on every run and thread.
#pragma once
#include <cstdint>

namespace assetgen {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vec3 a, Vec3 b);
float length(Vec3 a);
Vec3 normalize(Vec3 a);
Vec3 cross(Vec3 a, Vec3 b);

// Small deterministic hashes.
uint32_t hash32(uint32_t x);
uint32_t hash3i(int x, int y, int z, uint32_t seed);
float hashUnit(uint32_t h);  // 0..1

// Perlin gradient noise in about -1..1. With periods > 0 the lattice wraps, so the noise
// repeats exactly every period units along that axis (for tiling pictures).
float perlin(Vec3 p, uint32_t seed, int periodX = 0, int periodY = 0, int periodZ = 0);

// Fractal sum of octaves, normalised to about -1..1. Periods double with each octave.
float fbm(Vec3 p, int octaves, uint32_t seed, float lacunarity = 2.f, float gain = 0.5f,
          int periodX = 0, int periodY = 0, int periodZ = 0);
// Ridged fractal (sharp crests), about 0..1.
float ridged(Vec3 p, int octaves, uint32_t seed);

// Distances to the nearest and second-nearest feature point of a jittered 3D grid.
struct Cells {
    float f1 = 9, f2 = 9;
    uint32_t id = 0;  // hash of the nearest cell, for per-cell colours
};
Cells cellular(Vec3 p, uint32_t seed);

// Crater relief from one jittered grid of impact sites: bowl, raised rim, faint ejecta.
// density is the share of cells holding a crater. Returns a height change (about -1..0.4)
// and adds to rays the brightness of fresh ejecta rays.
float craters(Vec3 p, uint32_t seed, float density, float* rays = nullptr);

}  // namespace assetgen
