// Walls.
#include "game/board/g_wall_object.h"

GWallObject::GWallObject(int32_t x, int32_t y) : GGridObject(GGridKind::Wall, x, y) {}
