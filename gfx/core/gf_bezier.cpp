// Length pass and evaluation of the Bezier path.
#include "gfx/core/gf_bezier.h"

namespace {

// (0, 0) for a vector that passes the zero test, else the vector over its length.
GfVec2 SafeNormal(const GfVec2& v) {
    // Coinciding points have no direction, and dividing by their zero length would not give a
    // usable vector.
    if (v.IsZero()) {
        return GfVec2();
    }
    return v.Normalized();
}

}  // namespace

// The new point also ends the segment before it. Distances and tangents are not updated here, so
// ComputeLengths must run again before Evaluate.
void GfBezierPath::AddPoint(float x, float y) {
    GfBezierSegment segment;
    segment.start = GfVec2(x, y);
    segments_.PushBack(segment);
}

// A segment ends where the next entry starts, so n points make n - 1 segments and the last entry
// only marks the end. Curves are measured along their control points, which is never shorter than
// the curve itself, so equal steps of distance need not be equal steps along a curve.
void GfBezierPath::ComputeLengths() {
    totalLength_ = 0.0f;
    const int32_t count = segments_.count;
    if (count < 2) {
        return;
    }
    for (int32_t i = 0; i + 1 < count; ++i) {
        GfBezierSegment& s = segments_.items[i];
        const GfVec2& end = segments_.items[i + 1].start;
        // Lines through (0, 0), (3, 4) and (3, 10) have lengths 5 and 6, so the entries start at
        // 0, 5 and 11 and the total is 11.
        s.startDistance = totalLength_;
        float length = 0.0f;
        switch (s.kind) {
            case GfBezierSegment::kLine:
                length = s.start.Distance(end);
                s.startTangent = SafeNormal(end - s.start);
                break;
            case GfBezierSegment::kQuadratic:
                length = s.start.Distance(s.control1) + s.control1.Distance(end);
                s.startTangent = SafeNormal(s.control1 - s.start);
                s.middleTangent = SafeNormal(end - s.control1);
                break;
            case GfBezierSegment::kCubic:
                length = s.start.Distance(s.control1) + s.control1.Distance(s.control2) +
                         s.control2.Distance(end);
                s.startTangent = SafeNormal(s.control1 - s.start);
                s.middleTangent = SafeNormal(s.control2 - s.control1);
                s.endTangent = SafeNormal(end - s.control2);
                break;
            // An unknown kind adds no length, so the next entry starts at the same distance and
            // the search in Evaluate passes over this one.
            default:
                break;
        }
        totalLength_ += length;
    }
    GfBezierSegment& last = segments_.items[count - 1];
    last.startDistance = totalLength_;
    // No segment starts at the last point, so it borrows the direction of the one before; on a
    // final line this keeps the blended tangent constant.
    last.startTangent = segments_.items[count - 2].startTangent;
}

void GfBezierPath::Evaluate(float distance, GfVec2* position, GfVec2* tangent) const {
    // Defined outputs even for a segment of an unknown kind.
    GfVec2 pos;
    GfVec2 tan;
    const int32_t count = segments_.count;
    // A lone point has a position but no direction, so its tangent stays zero; an empty path gives
    // zero for both.
    if (count == 1) {
        pos = segments_.items[0].start;
    } else if (count > 1) {
        const GfBezierSegment& first = segments_.items[0];
        const GfBezierSegment& last = segments_.items[count - 1];
        if (distance < 0.0f) {
            pos = first.start;
            tan = first.startTangent;
        } else if (distance >= totalLength_) {
            pos = last.start;
            tan = last.startTangent;
        } else {
            int32_t i = 0;
            for (int32_t k = 0; k + 1 < count; ++k) {
                // The ranges include their start but not their end, so a distance on a joint
                // belongs to the later segment. A segment of zero length can never match, which
                // keeps the divisor below above zero.
                if (segments_.items[k].startDistance <= distance &&
                    distance < segments_.items[k + 1].startDistance) {
                    i = k;
                    break;
                }
            }
            const GfBezierSegment& s = segments_.items[i];
            const GfBezierSegment& next = segments_.items[i + 1];
            float t = 0.0f;
            if (totalLength_ > kGfZeroTolerance) {
                // With starts at 0, 5 and 11, distance 8 falls in segment 1 and gives t = (8 - 5)
                // / (11 - 5) = 0.5.
                t = (distance - s.startDistance) / (next.startDistance - s.startDistance);
            }
            if (t > 1.0f) {
                t = 1.0f;
            }
            switch (s.kind) {
                case GfBezierSegment::kLine:
                    pos = GfLerpPoint(s.start, next.start, t);
                    // The blend of two unit vectors is not normalised again: halfway between (1,
                    // 0) and (0, 1) it is (0.5, 0.5), about 0.71 long. A caller that needs a unit
                    // direction must normalise it.
                    tan = GfLerpPoint(s.startTangent, next.startTangent, t);
                    break;
                case GfBezierSegment::kQuadratic:
                    pos = GfQuadraticBezierPoint(s.start, s.control1, next.start, t);
                    tan = GfQuadraticBezierPoint(s.startTangent, s.middleTangent, next.startTangent,
                                                 t);
                    break;
                case GfBezierSegment::kCubic:
                    pos = GfCubicBezierPoint(s.start, s.control1, s.control2, next.start, t);
                    tan = GfCubicBezierPoint(s.startTangent, s.middleTangent, s.endTangent,
                                             next.startTangent, t);
                    break;
                default:
                    break;
            }
        }
    }
    if (position != nullptr) {
        *position = pos;
    }
    if (tangent != nullptr) {
        *tangent = tan;
    }
}
