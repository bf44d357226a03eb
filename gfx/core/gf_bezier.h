// A path of line, quadratic and cubic segments, walked by distance along its control polygons.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_vec2.h"

// One piece of a path; it ends where the next segment starts, so the last segment of a path
// only marks the end point.
struct GfBezierSegment {
    enum Kind : int32_t { kLine = 0, kQuadratic = 1, kCubic = 2 };

    GfVec2 start;
    GfVec2 control1;
    GfVec2 control2;
    // Unit length or (0, 0).
    GfVec2 startTangent;
    GfVec2 middleTangent;
    GfVec2 endTangent;
    int32_t kind = kLine;
    float startDistance = 0.0f;  // path length before this segment
};

class GfBezierPath {
public:
    // Appends a line segment starting at (x, y).
    void AddPoint(float x, float y);
    // Fills the start distances, tangents and total length; run it before Evaluate.
    void ComputeLengths();
    // The point and tangent at `distance` from the start (either out may be null). Distance
    // maps linearly to a curved segment's parameter.
    void Evaluate(float distance, GfVec2* position, GfVec2* tangent) const;

    float TotalLength() const { return totalLength_; }
    int32_t SegmentCount() const { return segments_.count; }
    GfBezierSegment& Segment(int32_t index) { return segments_[index]; }
    const GfBezierSegment& Segment(int32_t index) const { return segments_[index]; }

private:
    GfArray<GfBezierSegment> segments_;
    float totalLength_ = 0.0f;
};
