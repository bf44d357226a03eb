// Bridges, and the idle clip that bridges and tubes show.
#include "game/board/g_bridge_object.h"

#include "gfx/core/gf_assets.h"

GBridgeObject::GBridgeObject(int32_t x, int32_t y) : GGridObject(GGridKind::Bridge, x, y) {
    AddClassName("GBridgeObject");
    SetName("BRIDGE");
    GPlayCellClip(*this, "skin:bridge.act");
}

void GPlayCellClip(GGridObject& object, const char* clipPath) {
    GfAssets* assets = GfAssets::Instance();
    GfAnimationClip* clip = assets != nullptr ? assets->GetAnimationClip(clipPath) : nullptr;
    object.GetTransform().offset = GfVec2(GGridObject::kCellSize / 2, GGridObject::kCellSize / 2);
    if (object.GetPlayer()->AddAnimation("idle", clip, GfPlayMode::Loop) != nullptr) {
        object.GetPlayer()->Play("idle");
    }
}
