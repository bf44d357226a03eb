// Markers.
#include "game/board/g_marker_object.h"

GMarkerObject::GMarkerObject(int32_t x, int32_t y, int32_t markerColour)
    : GGridObject(GGridKind::Marker, x, y), colour(markerColour) {}
