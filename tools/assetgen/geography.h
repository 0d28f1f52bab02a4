// Known surface features as data: outlines and spots given in degrees of latitude and
// longitude (east positive, -180 at the map's left edge), turned into fields on the body grid.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/sphere_map.h"

namespace assetgen {

struct GeoPoint {
    float lon, lat;  // degrees; an outline may run past 180 where it crosses the date line
};
using Outline = std::vector<GeoPoint>;

// An elliptic feature (basin, mare, storm): centre, half-widths in degrees of arc along the
// parallel and the meridian.
struct GeoSpot {
    float lat, lon, rLon, rLat;
};

// Longitude and latitude (degrees) of a texel of the body grid.
float texelLon(int x, int w);
float texelLat(int y, int h);
// Direction of a geographic place, in the body grid's convention.
Vec3 geoDir(float latDeg, float lonDeg);
// The shortest signed difference a - b of two longitudes, in -180..180.
float lonDiff(float a, float b);

// 1 inside any of the outlines, 0 outside, blurred by `soften` px so the edge has a slope.
Field outlineField(const std::vector<Outline>& outlines, int w, int h, int soften);
// Samples a field at a point pushed by fractal noise of `amount` px, so that a coarse
// outline gets a ragged, natural edge; answers 0..1 with an edge `sharp` wide in field units.
float raggedEdge(const Field& f, int x, int y, float amount, uint32_t seed, float sharp);
// Normalised distance to a spot: below 1 inside, 1 on its edge.
float spotDistance(const GeoSpot& s, float latDeg, float lonDeg);
// Distance in degrees of arc (roughly, on the map) from a place to a polyline.
float polylineDistance(const Outline& line, float latDeg, float lonDeg);

// The features a body's map is drawn to show, by name and place (for the contact sheet).
// A feature that is not at one place (`placed` false) is a trait of the whole body.
struct NamedFeature {
    const char* name;
    float lat, lon;
    bool placed = true;
};
const std::vector<NamedFeature>& namedFeatures(const std::string& body);

// Earth: continents and large islands; inland seas cut out again.
const std::vector<Outline>& earthLand();
const std::vector<Outline>& earthInlandSeas();
// Dry belts and the high plateaus, for the land's colour.
const std::vector<Outline>& earthDeserts();
const std::vector<Outline>& earthMountains();
// Latitude of the Antarctic coast at a longitude (degrees).
float antarcticCoast(float lonDeg);

}  // namespace assetgen
