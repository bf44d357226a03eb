// What each of the eight skins changes from the base values.
#include "game/skins/game_skins.h"

#include "gfx/runtime/gf_game.h"

namespace {

// Each skin is written as a set of differences: its constructor passes a name to the GameSkin
// base, chooses its folder and background, then assigns only the fields it changes, so an
// unassigned field keeps the base value. Decorations are asked for in the constructor by class
// name and file, while particle generators wait for OnStart, which receives the world they are
// added to. The class names used in both places must match the strings registered by the object
// factories.
constexpr int32_t kGameSceneId = 2;  // the puzzle screen, which shows no water bubbles

// The four overlay colours of a skin; the fourth equals the first, so the cycle never jumps.
void SetOverlay(GameSkin& skin, const GfColor4f& c0, const GfColor4f& c1, const GfColor4f& c2) {
    skin.overlayColors[0] = c0;
    skin.overlayColors[1] = c1;
    skin.overlayColors[2] = c2;
    skin.overlayColors[3] = c0;
    // Colours and switches are set together, so a skin that calls this helper gets the plane and
    // its animation at once; a skin that does not call it leaves all three at the base values.
    skin.hasOverlayPlane = true;
    skin.animateOverlayColor = true;
}

}  // namespace

GameSkin_Default::GameSkin_Default() : GameSkin("default") {
    UseOwnFolder("skin:background.png");
    // The part before the colon is a path alias. GfAssets::ResolvePath gives an empty path for an
    // alias that is not registered, so "screen" and "skin" must both exist by the time such files
    // are resolved through it.
    AddRandomAnimation("GAnimatedObject", "screen:anims/rect1.act", 4.0f, 6.0f);
    AddRandomAnimation("GAnimatedObject", "screen:anims/rect2.act", 4.0f, 6.0f);
    AddRandomAnimation("GAnimatedObject", "screen:anims/rect3.act", 2.0f, 3.5f);
    AddRandomAnimation("GAnimatedObject", "screen:anims/rect4.act", 2.0f, 3.5f);
    // Alpha is 0.8 in all three colours, so only the colour changes through the cycle, not the
    // opacity.
    SetOverlay(*this, GfColor4f(0.01f, 0.0f, 0.2f, 0.8f), GfColor4f(0.0f, 0.1f, 0.05f, 0.8f),
               GfColor4f(0.15f, 0.01f, 0.05f, 0.8f));
    tintRandomAnimations = true;
    hasButtonStateImages = true;
}

// The scene is checked once, during construction. A water skin built while scene 2 was the last
// one pushed goes without the bursts, and one built earlier keeps them after that scene is pushed,
// so the skin has to be built anew for the choice to follow the scene.
GameSkin_Water::GameSkin_Water() : GameSkin("water") {
    UseOwnFolder("skin:background.png");
    // The bubbles burst behind menus and the level choice, never over a board being played.
    const GfGame* game = GfGame::Instance();
    // Without a game there is no scene to ask about and the bursts are added. The null test must
    // stay first, because || then skips the call through the pointer.
    if (game == nullptr || game->GetLastPushedSceneId() != kGameSceneId) {
        AddRandomAnimation("EffectBubbleExplosion", "", 2.0f, 3.0f);
    }
    hasButtonStateImages = true;
}

void GameSkin_Water::OnStart(GfGameWorld* world) {
    AddEffect(world, "EffectBubbleGenerator");
}

// Sets the same switches as the default skin, overlay, tinting and button images, and differs in
// its files, numbers and overlay colours.
GameSkin_Dots::GameSkin_Dots() : GameSkin("dots") {
    UseOwnFolder("skin:background.png");
    AddRandomAnimation("GAnimatedObject", "screen:anims/dot_line1.act", 1.5f, 2.5f);
    AddRandomAnimation("GAnimatedObject", "screen:anims/dot_line2.act", 1.5f, 2.5f);
    SetOverlay(*this, GfColor4f(0.01f, 0.0f, 0.15f, 0.8f), GfColor4f(0.0f, 0.15f, 0.01f, 0.8f),
               GfColor4f(0.15f, 0.01f, 0.0f, 0.8f));
    tintRandomAnimations = true;
    hasButtonStateImages = true;
}

GameSkin_Nature::GameSkin_Nature() : GameSkin("nature") {
    UseOwnFolder("skin:background_primary.png");
    hasDotShadows = true;
    hasOwnLogo = true;
    hasButtonStateImages = true;
    cellHighlightColor = GfColorRGBA(50, 50, 50, 255);
    textColor = GfColorRGBA(32, 64, 0, 255);
    titleColor = GfColorRGBA(255, 220, 230, 255);
    // These colours count from 0 to 255 with alpha last, so 150 is about 59 percent opaque; the
    // overlay colours use floats from 0 to 1 instead.
    optionsRowColor = GfColorRGBA(60, 120, 30, 150);
    levelButtonColor = GfColorRGBA(190, 255, 190, 255);
    levelButtonPressedColor = GfColorRGBA(255, 255, 255, 255);
    levelButtonDisabledColor = GfColorRGBA(150, 150, 150, 200);
    levelButtonDisabledTextColor = GfColorRGBA(80, 100, 30, 255);
    messageButtonTextColor = GfColorRGBA(255, 220, 230, 255);
}

// The base OnStart is not called from this override, nor from the others here, so work added to
// the base version would not run for these skins.
void GameSkin_Nature::OnStart(GfGameWorld* world) {
    AddEffect(world, "EffectLeafGenerator");
}

GameSkin_Paper::GameSkin_Paper() : GameSkin("paper") {
    UseOwnFolder("skin:paper_back.png");
    // Both calls name the same file but pass different numbers, 2 and 3 against 1 and 4, so
    // merging them would change what the skin asks for.
    AddRandomAnimation("GAnimatedObject", "skin:line_h.act", 2.0f, 3.0f);
    AddRandomAnimation("GAnimatedObject", "skin:line_h.act", 1.0f, 4.0f);
    hasDotShadows = true;
    hasOwnLogo = true;
    hasButtonStateImages = true;
    cellHighlightColor = GfColorRGBA(50, 50, 50, 255);
    textColor = GfColorRGBA(20, 0, 10, 255);
    titleColor = GfColorRGBA(60, 20, 40, 255);
    optionsRowColor = GfColorRGBA(130, 130, 130, 100);
    levelButtonColor = GfColorRGBA(255, 255, 255, 200);
    levelButtonPressedColor = GfColorRGBA(255, 255, 255, 255);
    levelButtonDisabledColor = GfColorRGBA(150, 150, 150, 100);
    levelButtonDisabledTextColor = GfColorRGBA(120, 80, 60, 255);
    toastBackgroundColor = GfColorRGBA(30, 0, 20, 120);
    toastTextColor = GfColorRGBA(220, 200, 200, 255);
    messageBackdropColor = GfColorRGBA(40, 20, 30, 238);
}

// Paper names the same background path. Which file it means depends on where the "skin" alias
// points at the time.
GameSkin_Fluffaria::GameSkin_Fluffaria() : GameSkin("fluffaria") {
    UseOwnFolder("skin:paper_back.png");
    hasDotShadows = true;
    hasOwnLogo = true;
    hasButtonStateImages = true;
    cellHighlightColor = GfColorRGBA(230, 210, 250, 255);
    textColor = GfColorRGBA(10, 30, 60, 255);
    titleColor = GfColorRGBA(50, 80, 100, 255);
    optionsRowColor = GfColorRGBA(200, 180, 180, 128);
    messageButtonTextColor = GfColorRGBA(50, 80, 100, 255);
}

void GameSkin_Fluffaria::OnStart(GfGameWorld* world) {
    AddEffect(world, "EffectBunnyGenerator");
}

// The one skin here that names a playlist and sets the message title, text and currency colours;
// the other seven leave these to the base.
GameSkin_Halloween::GameSkin_Halloween() : GameSkin("halloween") {
    UseOwnFolder("skin:theme.png");
    AddRandomAnimation("GAnimatedObject", "skin:eyes.act", 5.0f, 10.0f);
    hasOwnLogo = true;
    hasButtonStateImages = true;
    playlist = "halloween";
    cellHighlightColor = GfColorRGBA(180, 120, 120, 255);
    textColor = GfColorRGBA(200, 150, 100, 255);
    titleColor = GfColorRGBA(0, 0, 0, 255);
    optionsRowColor = GfColorRGBA(130, 130, 130, 100);
    levelButtonColor = GfColorRGBA(255, 255, 255, 255);
    levelButtonPressedColor = GfColorRGBA(255, 255, 190, 255);
    levelButtonDisabledColor = GfColorRGBA(100, 100, 100, 255);
    levelButtonDisabledTextColor = GfColorRGBA(0, 0, 0, 255);
    toastBackgroundColor = GfColorRGBA(100, 70, 50, 120);
    toastTextColor = GfColorRGBA(240, 220, 200, 255);
    messageBackdropColor = GfColorRGBA(40, 30, 20, 238);
    messageTitleColor = GfColorRGBA(200, 150, 100, 255);
    messageTextColor = GfColorRGBA(160, 110, 80, 255);
    messageCurrencyColor = GfColorRGBA(220, 170, 120, 255);
    messageButtonTextColor = GfColorRGBA(0, 0, 0, 255);
}

GameSkin_Winter::GameSkin_Winter() : GameSkin("winter") {
    UseOwnFolder("skin:background_primary.png");
    hasOwnLogo = true;
    hasButtonStateImages = true;
    cellHighlightColor = GfColorRGBA(50, 50, 50, 255);
    textColor = GfColorRGBA(32, 32, 64, 255);
    optionsRowColor = GfColorRGBA(60, 60, 100, 150);
    levelButtonColor = GfColorRGBA(240, 240, 240, 255);
    levelButtonPressedColor = GfColorRGBA(240, 255, 255, 255);
    levelButtonDisabledColor = GfColorRGBA(190, 190, 190, 200);
    levelButtonDisabledTextColor = GfColorRGBA(200, 210, 220, 255);
    // The one skin here that recolours the general buttons. Pressing lowers red from 230 to 180
    // and raises green and blue to 255, which shifts the button from light grey towards cyan.
    buttonColor = GfColorRGBA(230, 230, 230, 255);
    buttonPressedColor = GfColorRGBA(180, 255, 255, 255);
}

void GameSkin_Winter::OnStart(GfGameWorld* world) {
    AddEffect(world, "EffectSnowGenerator");
}
