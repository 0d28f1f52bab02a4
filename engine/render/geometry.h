#pragma once
// Pure geometry of the renderer: clip rectangles, clipped areas, projective quad coordinates,
// and the tessellation of shapes into triangles. No GL here, so tests run without a context.
#include <vector>

#include "engine/display/types.h"

namespace engine {

/// Axis-aligned rectangle in pixels (y down); empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  PixelRect intersect(const PixelRect& o) const;
  bool overlaps(const Bounds& b) const {
    return !b.empty() && !empty() && b.xMin < x1 && b.xMax > x0 && b.yMin < y1 && b.yMax > y0;
  }
  bool operator==(const PixelRect&) const = default;
};

/// Area of a convex polygon after clipping it to a rectangle (Sutherland–Hodgman).
float clippedArea(const Point* poly, int n, const PixelRect& clip);

/// Projective weights for drawing a convex quad (p0..p3 in order around it) as two triangles
/// without a seam: pass (s·q, t·q, q) per corner and divide by q per fragment. Answers false
/// (and all weights 1) when the quad is not strictly convex.
bool projectiveWeights(const Point p[4], float q[4]);

/// Segments for a quarter circle of a radius in pixels, so that no chord strays more than
/// about a quarter pixel from the arc.
int quarterSegments(float radiusPx);

/// Outline of a rounded rectangle, clockwise on screen from the top-left corner's arc;
/// `segments` chords per corner. A radius of 0 gives the four corners (each repeated).
void roundedOutline(float x0, float y0, float x1, float y1, float radius, int segments, std::vector<Point>& out);

/// Triangles (three points each) filling a convex outline as a fan around its first point.
void fanTriangles(const std::vector<Point>& outline, std::vector<Point>& tris);

/// Triangles of the band between two closed outlines with the same number of points.
void ringTriangles(const std::vector<Point>& outer, const std::vector<Point>& inner, std::vector<Point>& tris);

/// Triangles of a polyline of the given width, centred on the points, mitred joints (bevelled
/// where a mitre would reach beyond 4 half-widths). Repeated points are skipped; `scratch`
/// holds the remaining ones (kept by the caller so that frames do not allocate).
void polylineTriangles(const std::vector<Point>& pts, float width, std::vector<Point>& scratch,
                       std::vector<Point>& tris);

}  // namespace engine
