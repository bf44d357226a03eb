// Looking up the screens' texts.
#include "game/scenes/scene_text.h"

#include "gfx/core/gf_assets.h"

GfWString SceneText(const char* key) {
    GfAssets* assets = GfAssets::Instance();
    return GfWString(assets != nullptr ? assets->GetStrings().Get(key) : nullptr);
}
