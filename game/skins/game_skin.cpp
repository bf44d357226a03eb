// The skin base: its values, folder and decorations, the name table and the lookup by name.
#include "game/skins/game_skin.h"

#include "game/skins/game_skins.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/world/gf_game_object_factory.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// Turns skin indices into names and names into new skin objects, and holds the setup steps that
// skins share. The name table and the maker table are matched by position, so a skin must stand at
// the same place in both. The protected helpers let a subclass claim its folder, list its timed
// decorations and add its effects to a world.
const char* const kSkinNameTable[kGameSkinCount] = {
    "default", "water", "dots", "nature", "paper", "fluffaria", "halloween", "winter",
};

// Gives each skin class a function of one common type, so that they can share a table.
template <typename Skin>
GameSkin* Make() {
    return new Skin();
}

GameSkin* (*const kSkinMakers[kGameSkinCount])() = {
    &Make<GameSkin_Default>,   &Make<GameSkin_Water>,  &Make<GameSkin_Dots>,
    &Make<GameSkin_Nature>,    &Make<GameSkin_Paper>,  &Make<GameSkin_Fluffaria>,
    &Make<GameSkin_Halloween>, &Make<GameSkin_Winter>,
};

}  // namespace

GameSkin::GameSkin(const char* skinName) : name(skinName) {}

void GameSkin::OnStart(GfGameWorld* /*world*/) {}

void GameSkin::OnUpdate(GfGameWorld* /*world*/) {}

void GameSkin::UseOwnFolder(const char* backgroundImagePath) {
    // Needs name to be set already; "water" gives "screen:gui/skin_water".
    guiFolder = GfString_c("screen:gui/skin_") + name;
    GfAssets* assets = GfAssets::Instance();
    if (assets != nullptr) {
        assets->AddAlias("skin", guiFolder.c_str());
        backgroundImage = assets->GetImage(backgroundImagePath);
    }
    // Set even when no image was found, in which case the plane fills the screen with the white
    // below.
    hasBackgroundPlane = true;
    backgroundColor = GfColorRGBA(255, 255, 255, 255);
}

void GameSkin::AddRandomAnimation(const char* className, const char* animationPath,
                                  float minInterval, float maxInterval) {
    RandomAnimation entry;
    entry.className = className;
    entry.animationPath = animationPath;
    entry.minInterval = minInterval;
    entry.maxInterval = maxInterval;
    randomAnimations.PushBack(entry);
}

void GameSkin::AddEffect(GfGameWorld* world, const char* className) {
    if (world != nullptr) {
        world->AddObject(GfGameObjectFactory::CreateByName(className), kSkinDecorationLayer);
    }
}

const char* GameSkinNameByIndex(int32_t index) {
    return kSkinNameTable[index >= 0 && index < kGameSkinCount ? index : 0];
}

GameSkin* CreateGameSkin(const char* skinName) {
    for (int32_t i = 0; i < kGameSkinCount; ++i) {
        if (GfEqualsNoCase(skinName, kSkinNameTable[i])) {
            return kSkinMakers[i]();
        }
    }
    // A real object instead of null, so GameSkinRunner can use the result unchecked.
    return new GameSkin("null");
}
