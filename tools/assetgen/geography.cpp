/*
 * Turns outlines, spots and lines given in degrees into values for a longitude/latitude grid, and
 * holds the tables of coasts, seas, deserts, mountains and feature names. outlineField fills
 * polygons into a field of 0 to 1, and raggedEdge reads such a field through noise to break up its
 * straight edges. spotDistance and polylineDistance work from a single place and need no grid. The
 * outline and name tables are built at their first use and handed out by reference, so callers
 * share one copy.
 */
#include "tools/assetgen/geography.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"

namespace assetgen {

// The half takes the middle of the cell: with w = 1024, column 0 is at -179.82 degrees and column
// 512 at 0.18.
float texelLon(int x, int w) { return 360.f * (x + 0.5f) / w - 180.f; }
// Rows run from north to south: with h = 512, row 0 is at 89.82 degrees and row 511 at -89.82.
float texelLat(int y, int h) { return 90.f - 180.f * (y + 0.5f) / h; }
// Adding 180 counts the longitude from the map's left edge, where this file's longitudes start at
// -180.
Vec3 geoDir(float latDeg, float lonDeg) { return dirFromLatLon(latDeg, lonDeg + 180.f); }
// The remainder goes to the nearest full turn, so 170 minus -170 gives -20, not 340.
float lonDiff(float a, float b) { return std::remainder(a - b, 360.f); }

// For each row, collects the longitudes where an outline crosses the row's latitude, sorts them
// and sets the cells between each pair to 1. Outlines are filled one after the other and only ever
// write 1, so overlapping ones join; the even-odd rule works within a single outline.
Field outlineField(const std::vector<Outline>& outlines, int w, int h, int soften) {
    Field f{w, h, std::vector<float>(size_t(w) * h, 0.f)};
    std::vector<float> xs;
    for (int y = 0; y < h; ++y) {
        float lat = texelLat(y, h);
        for (const Outline& o : outlines) {
            // Even-odd scanline fill in longitude; spans past 180 wrap to the left edge.
            xs.clear();
            for (size_t i = 0; i < o.size(); ++i) {
                // The modulo joins the last point to the first, so the tables do not repeat the
                // starting point.
                GeoPoint a = o[i], b = o[(i + 1) % o.size()];
                // A point exactly on the row counts as below it, for both edges that meet there.
                // That keeps the number of crossings even, which the pairing below needs. Level
                // edges drop out here too, and would otherwise divide by zero in the next step.
                if ((a.lat <= lat) == (b.lat <= lat)) continue;
                // Linear along the edge: from longitude 10, latitude 0 to longitude 20, latitude
                // 40, a row at latitude 10 is crossed at 12.5.
                xs.push_back(a.lon + (lat - a.lat) / (b.lat - a.lat) * (b.lon - a.lon));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Inverse of texelLon, rounded inwards so that only cells with their middle inside
                // the span are set. With w = 360, a span from 10 to 12 degrees fills columns 190
                // and 191. A span that holds no cell middle gives x1 < x0 and fills nothing.
                int x0 = int(std::ceil((xs[i] + 180.f) / 360.f * w - 0.5f));
                int x1 = int(std::floor((xs[i + 1] + 180.f) / 360.f * w - 0.5f));
                // The second modulo is needed because % keeps the sign of a negative column: with
                // w = 1024, -3 becomes 1021.
                for (int x = x0; x <= x1; ++x) f.at(((x % w) + w) % w, y) = 1.f;
            }
        }
    }
    // With soften at 0 or below, the field keeps its hard steps between 0 and 1.
    return soften > 0 ? blurWrapped(f, soften, 2) : f;
}

// Moves the place of the lookup and leaves the field itself unchanged. Broad noise bends the edge
// and finer noise at half strength roughens it; both are taken from the direction on the sphere,
// not from x and y, so the pattern carries on across the map's left and right border. Seeds from
// seed to seed + 4 are used.
float raggedEdge(const Field& f, int x, int y, float amount, uint32_t seed, float sharp) {
    SpherePoint p = spherePoint(x, y, f.w, f.h);
    float dx = amount * (fbm(p.dir * 7.f, 5, seed) + 0.5f * fbm(p.dir * 30.f, 3, seed + 1));
    // Other offsets and seeds than for dx, so that the two pushes do not follow each other and
    // shift everything along one diagonal.
    float dy = amount * (fbm(p.dir * 7.f + Vec3{3, 1, 7}, 5, seed + 2) + 0.5f * fbm(p.dir * 30.f + Vec3{5, 2, 1}, 3, seed + 3));
    // Columns lie closer together on the ground towards the poles, so the sideways push grows to
    // match. The lower bound of 0.2 limits it to five times.
    float stretch = 1.f / std::max(0.2f, std::cos(p.lat));
    // Columns wrap round the globe, while rows stop at the top and bottom of the map.
    int sx = ((int(std::lround(x + dx * stretch)) % f.w) + f.w) % f.w;
    int sy = std::clamp(int(std::lround(y + dy)), 0, f.h - 1);
    // Noise on the value itself shifts the edge most where the blurred field slopes gently.
    float v = f.at(sx, sy) + 0.25f * fbm(p.dir * 20.f, 4, seed + 4);
    // The edge sits at 0.5: with sharp = 0.1, values up to 0.4 give 0 and values from 0.6 give 1.
    return smoothstep(0.5f - sharp, 0.5f + sharp, v);
}

// Longitude difference times the cosine of the latitude gives degrees of arc, and each axis is
// then divided by its half-width, which must not be zero. For a spot at 0, 0 with rLon 20 and rLat
// 10, the place at latitude 0, longitude 10 gives 0.5, and latitude 10, longitude 0 gives 1.
// Because of lonDiff, a spot may lie across the date line.
float spotDistance(const GeoSpot& s, float latDeg, float lonDeg) {
    float dx = lonDiff(lonDeg, s.lon) * std::cos(latDeg * kPi / 180), dy = latDeg - s.lat;
    return std::sqrt((dx / s.rLon) * (dx / s.rLon) + (dy / s.rLat) * (dy / s.rLat));
}

// Puts the place at the origin of a flat plane in degrees and keeps the shortest distance to any
// segment. One cosine, taken at the place's own latitude, serves for the whole line, so far
// distances are rough. The line is open, its last point not joined to the first, and fewer than
// two points give 1e9.
float polylineDistance(const Outline& line, float latDeg, float lonDeg) {
    float best = 1e9f, c = std::cos(latDeg * kPi / 180);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        float ax = lonDiff(line[i].lon, lonDeg) * c, ay = line[i].lat - latDeg;
        // The end is reached from the start by the segment's own step, which keeps both on the
        // same side. Seen from longitude 0 on the equator, a segment from 175 to 185 stays at 175
        // to 185; measured separately, its end would jump to -175 and the segment would run across
        // the whole map.
        float bx = ax + lonDiff(line[i + 1].lon, line[i].lon) * c, by = line[i + 1].lat - latDeg;
        float ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
        // Nearest point on the segment as a fraction of its length, held between its two ends. Two
        // equal points have length 0 and use the start, which avoids a division by zero.
        float t = len2 > 0 ? std::clamp(-(ax * ex + ay * ey) / len2, 0.f, 1.f) : 0.f;
        best = std::min(best, std::hypot(ax + t * ex, ay + t * ey));
    }
    return best;
}

// Coarse coastlines traced from an atlas, a few degrees apart: enough for every continent
// to be known at the size the app shows a body; the noise of raggedEdge adds the detail.
const std::vector<Outline>& earthLand() {
    // Points are longitude first, then latitude. Longitudes must run on without a jump: Eurasia
    // goes past 180 up to 190, because a step to -170 would draw an edge back across the whole
    // map. Antarctica has no outline here; its coast comes from antarcticCoast.
    static const std::vector<Outline> land = {
        // North America
        {{-168, 66}, {-162, 70}, {-156, 71.5f}, {-140, 70}, {-128, 70}, {-115, 68.5f}, {-95, 68}, {-85, 69.5f},
         {-82, 66}, {-90, 63}, {-94, 59}, {-92, 57}, {-85, 55}, {-80, 52}, {-79, 56}, {-77, 60}, {-72, 62},
         {-64, 60}, {-60, 55}, {-56, 52}, {-60, 47}, {-65, 44}, {-70, 42}, {-74, 40}, {-76, 35}, {-81, 31},
         {-80, 25.5f}, {-82, 28}, {-84, 30}, {-90, 29}, {-97, 27}, {-97, 21}, {-94, 18.5f}, {-91, 19},
         {-90, 21}, {-87, 21}, {-88, 16}, {-84, 15}, {-83, 10}, {-79, 9}, {-77.5f, 8}, {-80, 7.5f}, {-84, 9},
         {-86, 12}, {-92, 14.5f}, {-96, 16}, {-105, 20}, {-106, 23}, {-110, 24}, {-112, 29}, {-114.5f, 31},
         {-110, 23}, {-115, 28}, {-118, 33}, {-121, 35}, {-124, 40}, {-124, 46}, {-123, 49}, {-130, 54},
         {-135, 58}, {-140, 60}, {-147, 61}, {-152, 59}, {-158, 57}, {-163, 55}, {-160, 58}, {-165, 60},
         {-165, 63}},
        // Greenland
        {{-73, 78}, {-60, 82}, {-40, 83.5f}, {-20, 82}, {-18, 77}, {-22, 70}, {-32, 68}, {-40, 65}, {-43, 60},
         {-48, 61}, {-52, 65}, {-54, 70}, {-58, 75}, {-66, 76}},
        // Baffin Island and the Arctic archipelago
        {{-80, 63}, {-65, 62}, {-62, 67}, {-70, 70}, {-78, 73}, {-90, 73}, {-82, 68}},
        {{-122, 71}, {-100, 69}, {-80, 74}, {-62, 82}, {-90, 82}, {-120, 77}},
        // Cuba, Hispaniola
        {{-85, 22}, {-80, 23.2f}, {-74, 20}, {-77, 19.8f}, {-80, 21.5f}},
        {{-74.5f, 18.5f}, {-68.5f, 18.5f}, {-70, 19.8f}, {-73, 20}},
        // South America
        {{-77, 8}, {-72, 12}, {-64, 10.5f}, {-60, 8}, {-52, 5}, {-50, 0}, {-44, -2.5f}, {-35, -5}, {-35, -9},
         {-39, -15}, {-41, -22}, {-48, -26}, {-53, -34}, {-57, -36}, {-58, -39}, {-62, -41}, {-65, -45},
         {-67, -49}, {-69, -52}, {-68, -55}, {-72, -54}, {-75, -50}, {-74, -43}, {-73, -37}, {-71, -30},
         {-70.5f, -18}, {-76, -14}, {-81, -6}, {-80, -2}, {-80, 1}, {-78, 4}},
        // Africa
        {{-17, 21}, {-13, 28}, {-9, 32}, {-6, 36}, {0, 35.5f}, {10, 37}, {11, 33}, {20, 31}, {25, 32},
         {32, 31.5f}, {34, 28}, {38, 22}, {43, 12}, {51, 12}, {51, 10}, {48, 5}, {41, -2}, {40, -10},
         {40, -15}, {35, -24}, {32.5f, -29}, {27, -34}, {20, -35}, {18, -32}, {15, -27}, {12, -18}, {14, -11},
         {12, -5}, {9, -1}, {9, 4}, {5, 5.5f}, {-2, 5}, {-7, 4.5f}, {-12, 7}, {-15, 11}, {-17, 14.5f}},
        {{44, -25}, {47, -25}, {50, -15}, {49, -12}, {44, -16}, {43, -22}},  // Madagascar
        // Eurasia, east along the Arctic coast past the date line, back west along the south coasts
        {{-9, 43}, {-2, 43.5f}, {-1, 46}, {-4.5f, 48}, {2, 51}, {5, 53}, {8, 54}, {8, 57}, {10, 59}, {5, 62},
         {10, 64}, {15, 68}, {20, 70}, {28, 71}, {33, 69.5f}, {41, 67}, {44, 68.5f}, {53, 68}, {60, 69},
         {68, 72}, {73, 73}, {80, 73}, {87, 75}, {100, 77}, {110, 76}, {113, 74}, {125, 73}, {140, 72},
         {150, 71}, {160, 70}, {170, 70}, {180, 69}, {190, 66}, {186, 64.5f}, {180, 62.5f}, {175, 62},
         {170, 60}, {163, 59.5f}, {162, 56.5f}, {156, 51}, {156, 57}, {150, 59.5f}, {143, 59}, {137, 54},
         {141, 52}, {140, 48}, {135, 43.5f}, {130, 42.5f}, {129, 35.5f}, {126, 34.5f}, {126, 37.5f},
         {125, 39.5f}, {121, 39}, {122, 37}, {119, 35}, {121, 31}, {122, 28}, {119, 25}, {114, 22},
         {109, 21.5f}, {106, 19}, {109, 12}, {105, 9}, {103, 10.5f}, {100, 13.5f}, {99.5f, 10}, {103, 1.5f},
         {100.5f, 3}, {98, 8}, {98.5f, 13}, {97, 16.5f}, {94, 18}, {92, 22}, {90, 22}, {87, 21.5f},
         {85, 19.5f}, {80, 15}, {80, 10}, {77, 8}, {76, 10}, {73, 16}, {72.5f, 21}, {70, 22.5f}, {67, 24.5f},
         {62, 25}, {57, 25.5f}, {56.5f, 27}, {51, 27}, {48, 30}, {50.5f, 26.5f}, {51.5f, 24}, {55, 25},
         {56.5f, 24}, {59.5f, 22.5f}, {57, 19}, {52, 16}, {45, 13}, {43, 12.5f}, {39, 21}, {35, 28},
         {35, 29.5f}, {34.5f, 31.5f}, {35.5f, 33.5f}, {36, 36.5f}, {33, 36.2f}, {30, 36.3f}, {27, 37},
         {26.5f, 40}, {23, 40.5f}, {22.5f, 37}, {21, 38.5f}, {19.5f, 42}, {13.5f, 45.5f}, {12.5f, 44},
         {14, 42}, {16, 41}, {18.5f, 40}, {16.5f, 38}, {15.6f, 38}, {15.7f, 40}, {12, 42}, {10, 44},
         {7, 43.5f}, {3, 43}, {3, 42}, {0, 39}, {-0.5f, 38}, {-2, 36.7f}, {-5.5f, 36}, {-6.5f, 37},
         {-9, 37}},
        // Britain, Ireland, Iceland
        {{-5.5f, 50}, {1.5f, 51}, {1.7f, 52.7f}, {0, 53.5f}, {-1.5f, 55}, {-2, 57}, {-3, 58.6f}, {-5, 58.6f},
         {-6, 56.5f}, {-5, 55}, {-3, 54.5f}, {-4.5f, 53.3f}, {-4.5f, 52}, {-5.2f, 51.6f}, {-3, 51.2f}},
        {{-10, 51.5f}, {-6, 52}, {-6, 54}, {-7.5f, 55.3f}, {-10, 54.2f}},
        {{-24, 65.5f}, {-22, 66.5f}, {-16, 66.5f}, {-13.5f, 65}, {-18, 63.4f}, {-22, 63.8f}},
        // Svalbard, Novaya Zemlya
        {{11, 78}, {18, 80.5f}, {27, 80}, {22, 77}, {15, 76.5f}},
        {{52, 71}, {56, 70.5f}, {58, 73}, {68, 76.5f}, {62, 76.5f}, {54, 73.5f}},
        // Japan, Sri Lanka, the Philippines
        {{130, 31}, {132, 34}, {135, 34}, {140, 35}, {141, 38}, {142, 41.5f}, {140, 41.5f}, {139.5f, 38},
         {137, 37}, {133, 35.5f}, {130, 33.5f}},
        {{140, 42}, {145, 43.5f}, {142, 45.5f}, {141, 43.5f}},
        {{80, 6}, {82, 7.5f}, {80, 9.8f}},
        {{120, 18.5f}, {122, 18.5f}, {124, 13}, {126, 7}, {125.5f, 6}, {122, 7}, {123.5f, 10}, {120, 14.5f}},
        // Borneo, Sumatra, Java, Sulawesi, New Guinea
        {{109, 2}, {111, 1.5f}, {113, 3}, {117, 7}, {119, 5}, {118, 1}, {117, -1}, {116, -4}, {111, -3}, {110, -1}},
        {{95, 5.5f}, {98, 4}, {104, -2}, {106, -6}, {104, -5.5f}, {100, -1}, {96, 3}},
        {{106, -6}, {114, -7}, {114, -8.5f}, {106, -7}},
        {{119, -5.5f}, {120.5f, -5.5f}, {121, -2}, {123, -1}, {125, 1.5f}, {120, 0.5f}, {119, -1}},
        {{131, -1}, {135, -3.5f}, {138, -1.5f}, {141, -2.5f}, {146, -5.5f}, {150.5f, -10.5f}, {147, -10},
         {143, -9}, {141, -9}, {138, -8}, {137.5f, -5}, {133, -4}, {131, -2.5f}},
        // Australia, Tasmania, New Zealand
        {{114, -22}, {113.5f, -26}, {115, -34}, {118, -35}, {123, -34}, {129, -31.5f}, {131, -31.5f},
         {134, -32.5f}, {137.5f, -35.5f}, {140, -38}, {144, -38.5f}, {146.5f, -39}, {150, -37.5f},
         {153, -32}, {153.5f, -28}, {153, -25}, {150, -22}, {146, -19}, {145.5f, -15}, {143.5f, -14},
         {142.5f, -10.7f}, {141.5f, -13}, {141.5f, -17}, {140, -17.5f}, {137, -16}, {135.5f, -15}, {137, -12},
         {133, -11.5f}, {130, -12.5f}, {129.5f, -15}, {127, -14}, {125, -15.5f}, {122, -17.5f},
         {121, -19.5f}, {117, -20.7f}},
        {{144.6f, -40.7f}, {148.3f, -40.9f}, {148, -43.2f}, {146, -43.6f}, {145, -42}},
        {{172.7f, -34.5f}, {175, -36.5f}, {178.5f, -37.7f}, {177, -39.3f}, {175, -41.6f}, {174.6f, -39.8f},
         {173.8f, -39.2f}, {174.5f, -36.8f}},
        {{172.7f, -40.5f}, {174.3f, -41.7f}, {173, -43.8f}, {171, -44.9f}, {169, -46.7f}, {166.5f, -46},
         {168, -44}, {171, -42}},
    };
    return land;
}

// Kept apart from the land because outlineField joins overlapping outlines: a sea added to the
// land list would be filled as land. It needs a field of its own that is then taken off the land.
const std::vector<Outline>& earthInlandSeas() {
    static const std::vector<Outline> seas = {
        // Black Sea, Caspian Sea, Baltic Sea
        {{28, 41.5f}, {28.5f, 43.5f}, {30, 45.5f}, {33, 46}, {36, 45}, {38, 47}, {39.5f, 44}, {41.5f, 41.5f},
         {36, 41.5f}, {31, 41.2f}},
        {{47, 45}, {50, 46.5f}, {53, 45}, {51, 43}, {53, 41}, {54, 37.5f}, {51, 36.8f}, {49, 38}, {49.5f, 40.5f},
         {47.5f, 43}},
        {{10, 54}, {14, 54}, {19, 54.5f}, {21, 57}, {24, 57.5f}, {23, 59.5f}, {30, 60}, {25, 60.5f}, {21.5f, 61},
         {21, 64}, {25, 65.5f}, {22, 65.8f}, {18, 63}, {17, 61}, {18.5f, 59.5f}, {16.5f, 57}, {14, 55.5f},
         {12.5f, 56}, {11, 55.5f}},
        // The Skagerrak between Norway and Denmark
        {{7, 57.6f}, {10.5f, 57.8f}, {11, 59}, {8, 58.4f}},
    };
    return seas;
}

// Patches of four to ten points with long straight sides, which show as polygons unless the field
// made from them is blurred or read through raggedEdge.
const std::vector<Outline>& earthDeserts() {
    static const std::vector<Outline> d = {
        {{-16, 16}, {-16, 27}, {-8, 30}, {10, 31}, {30, 30}, {35, 27}, {38, 19}, {32, 15}, {15, 14}, {0, 15}},  // Sahara
        {{36, 29}, {47, 31}, {56, 24}, {52, 17}, {44, 16}, {39, 22}},                                          // Arabia
        {{50, 33}, {62, 35}, {72, 27}, {68, 24}, {57, 27}},                                                    // Iran, Thar
        {{75, 43}, {90, 44}, {108, 45}, {112, 41}, {100, 38}, {80, 37}},                                       // Taklamakan, Gobi
        {{117, -21}, {140, -20}, {145, -27}, {138, -32}, {122, -30}},                                          // Australia
        {{13, -17}, {25, -19}, {26, -27}, {17, -29}},                                                          // Kalahari, Namib
        {{-118, 35}, {-105, 37}, {-103, 30}, {-112, 27}},                                                      // the American south-west
        {{-71, -17}, {-68, -17}, {-68, -30}, {-71, -28}},                                                      // Atacama
    };
    return d;
}

// The second outline, the one without a label, follows the west side of South America from 2
// degrees north to 45 degrees south.
const std::vector<Outline>& earthMountains() {
    static const std::vector<Outline> m = {
        {{72, 37}, {80, 36}, {95, 34}, {102, 32}, {100, 27}, {92, 27}, {80, 30}, {74, 34}},  // Himalaya, Tibet
        {{-80, 2}, {-76, 2}, {-68, -15}, {-66, -24}, {-69, -38}, {-72, -45}, {-74, -44}, {-71, -30}, {-71, -18}, {-78, -6}},
        {{-125, 58}, {-115, 55}, {-105, 40}, {-106, 33}, {-112, 35}, {-120, 45}, {-128, 56}},  // Rockies
        {{6, 46}, {14, 47.5f}, {16, 46}, {8, 44.5f}},                                          // Alps
        {{38, 14}, {40, 5}, {36, 5}, {35, 12}},                                                // Ethiopia
    };
    return m;
}

// Searches the list for an exact match of the key. An unknown key gives an empty list and no
// error, so a misspelt one shows up only as missing names. Entry order counts, since the contact
// sheet centres its views on the first placed feature: Africa at longitude 20 for Earth, Olympus
// Mons at -133.8 for Mars.
const std::vector<NamedFeature>& namedFeatures(const std::string& body) {
    // Here latitude comes before longitude, the other way round than in GeoPoint. An entry without
    // a fourth value is placed; where it is false, the contact sheet lists the name but does not
    // use the coordinates.
    static const std::vector<std::pair<std::string, std::vector<NamedFeature>>> all = {
        {"sun", {{"granulation", 0, 0, false}, {"spot groups at 10-32 deg", 0, 0, false}}},
        {"mercury", {{"Caloris", 30.5f, -170.2f}, {"Tolstoj", -16, -164}, {"Hokusai rays", 57.8f, 16.8f},
                     {"Debussy rays", -33.9f, -12.5f}, {"Kuiper", -11.3f, -31.5f}}},
        {"venus", {{"Y-shaped cloud band", 0, 0, false}, {"V chevrons", 0, 0, false}}},
        {"earth", {{"Africa", 5, 20}, {"Eurasia", 50, 80}, {"N America", 45, -100}, {"S America", -15, -60},
                   {"Australia", -25, 134}, {"Antarctica", -80, 30}, {"Greenland", 72, -40}, {"Sahara", 23, 10}}},
        {"moon", {{"Imbrium", 33, -16}, {"Serenitatis", 28, 17.5f}, {"Tranquillitatis", 8.5f, 31}, {"Crisium", 17, 59},
                  {"Procellarum", 20, -57}, {"Nubium", -21, -16.6f}, {"Tycho", -43.3f, -11.2f}, {"Copernicus", 9.6f, -20.1f}}},
        {"mars", {{"Olympus Mons", 18.65f, -133.8f}, {"Tharsis Montes", 1.5f, -113}, {"Valles Marineris", -10, -70},
                  {"Hellas", -42.4f, 70.5f}, {"Argyre", -49.7f, -42.8f}, {"Syrtis Major", 8, 69}, {"north cap", 85, 0}}},
        {"ceres", {{"Occator", 19.8f, -120.7f}, {"Haulani", 5.8f, 10.8f}, {"Ahuna Mons", -10.5f, -44}, {"Kerwan", -10.8f, 123.9f}}},
        {"jupiter", {{"Great Red Spot", -22.5f, 20}, {"Oval BA", -33, 80}, {"festoons", 4, 0, false}, {"grey-blue poles", 0, 0, false}}},
        {"saturn", {{"rings and Cassini division", 0, 0, false}, {"ring shadow", 0, 0, false}}},
        {"uranus", {{"polar hood", 0, 0, false}}},
        {"neptune", {{"Great Dark Spot", -20, -60}}},
        {"pluto", {{"Tombaugh Regio", 20, -160}, {"Sputnik Planitia", 25, 175}, {"Cthulhu", -3, 105}}},
        {"eris", {{"bright, near uniform frost", 0, 0, false}}},
        {"haumea", {{"dark red spot", -10, 110}, {"crystalline ice", 0, 0, false}}},
    };
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<NamedFeature> none;
    for (const auto& [key, list] : all)
        if (key == body) return list;
    return none;
}

// Interpolates in a straight line between the two table points around the longitude, which is
// expected in -180 to 180. The table must stay sorted by longitude, and its first and last
// latitudes must agree, both -78 now, or the coast would show a step at the date line.
float antarcticCoast(float lonDeg) {
    // Coast latitude against longitude, with the Ross and Weddell seas and the peninsula.
    static const GeoPoint table[] = {
        {-180, -78}, {-160, -77}, {-150, -75}, {-140, -74}, {-120, -73}, {-100, -72}, {-80, -72}, {-70, -68},
        {-65, -65.5f}, {-60, -63.2f}, {-57, -64}, {-55, -70}, {-45, -77}, {-35, -76}, {-20, -72}, {0, -70},
        {20, -69.5f}, {40, -68.5f}, {60, -67}, {80, -67}, {100, -66}, {120, -66}, {140, -66.5f}, {160, -70},
        {170, -72}, {180, -78},
    };
    for (size_t i = 0; i + 1 < std::size(table); ++i)
        if (lonDeg <= table[i + 1].lon) {
            // Longitude 10 lies halfway between 0 and 20, so t is 0.5 and the coast is at -69.75.
            float t = (lonDeg - table[i].lon) / (table[i + 1].lon - table[i].lon);
            return table[i].lat + t * (table[i + 1].lat - table[i].lat);
        }
    // Reached for longitudes above 180, which get the latitude of the date line.
    return table[0].lat;
}

}  // namespace assetgen
