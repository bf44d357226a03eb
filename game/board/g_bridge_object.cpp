// Bridges.
#include "game/board/g_bridge_object.h"

// Sets up a bridge: its kind, class name, name and clip.
GBridgeObject::GBridgeObject(int32_t x, int32_t y) : GGridObject(GGridKind::Bridge, x, y) {
    AddClassName("GBridgeObject");
    SetName("BRIDGE");
    PlayIdleClip("skin:bridge.act");
}
