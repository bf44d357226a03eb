// GameSkin: one visual theme: the colours and flags that scenes and controls read when they
// build themselves, its decorations, its folder of graphics (the alias "skin") and its music.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_string.h"

class GfGameWorld;
class GfImage;

class GameSkin {
public:
    // A decoration the skin's runner spawns now and then.
    struct RandomAnimation {
        GfString_c className;      // made by the object factory under this name
        GfString_c animationPath;  // clip of a GAnimatedObject; may be empty
        float minInterval = 0.0f;  // seconds
        float maxInterval = 0.0f;

        bool operator==(const RandomAnimation& o) const {
            return className == o.className && animationPath == o.animationPath &&
                   minInterval == o.minInterval && maxInterval == o.maxInterval;
        }
    };

    // The base values, named; no alias is registered (that is the subclasses' part).
    explicit GameSkin(const char* skinName);
    virtual ~GameSkin() = default;
    GameSkin(const GameSkin&) = delete;
    GameSkin& operator=(const GameSkin&) = delete;

    // Hooks the runner calls when it starts the skin in a world and on every update.
    virtual void OnStart(GfGameWorld* world);
    virtual void OnUpdate(GfGameWorld* world);

    GfList<RandomAnimation> randomAnimations;
    bool tintRandomAnimations = false;
    GfColor4f overlayColors[4];  // blended by the overlay plane over its 20 s cycle
    bool animateOverlayColor = false;
    bool hasOverlayPlane = false;
    GfString_c overlayAnimation;
    bool hasBackgroundPlane = false;
    GfString_c backgroundAnimation;
    GfImage* backgroundImage = nullptr;  // the asset cache's; null when missing
    GfColorRGBA backgroundColor{0, 0, 0, 0};
    GfColorRGBA cellHighlightColor{255, 255, 255, 255};  // the cell gives its own alpha
    GfColorRGBA textColor{255, 255, 255, 255};
    GfColorRGBA titleColor{255, 255, 255, 255};
    GfColorRGBA optionsRowColor{150, 200, 180, 50};
    GfColorRGBA levelButtonColor{220, 220, 220, 200};
    GfColorRGBA levelButtonPressedColor{220, 220, 220, 250};
    GfColorRGBA levelButtonDisabledColor{160, 160, 160, 140};
    GfColorRGBA levelButtonDisabledTextColor{150, 150, 190, 100};
    GfColorRGBA toastBackgroundColor{120, 120, 120, 150};
    GfColorRGBA toastTextColor{255, 255, 255, 255};
    GfColorRGBA messageBackdropColor{0, 0, 17, 204};
    GfColorRGBA buttonColor{255, 160, 160, 255};
    GfColorRGBA buttonPressedColor{255, 255, 160, 255};
    GfColorRGBA buttonDisabledColor{160, 160, 160, 160};
    bool hasDotShadows = false;
    bool hasOwnLogo = false;
    bool hasButtonStateImages = false;
    GfString_c guiFolder;  // "screen:gui/skin_" + name, the target of the alias "skin"
    GfString_c name;
    GfString_c playlist{"loop"};
    GfColorRGBA messageTitleColor{240, 245, 255, 255};
    GfColorRGBA messageTextColor{200, 220, 240, 255};
    GfColorRGBA messageCurrencyColor{250, 240, 220, 255};
    GfColorRGBA messageButtonTextColor{255, 255, 255, 255};

protected:
    // The start every one of the eight makes: its folder becomes the alias "skin" for the whole
    // program, then the background plane in white with the named background image (looked up
    // through the new alias).
    void UseOwnFolder(const char* backgroundImagePath);
    void AddRandomAnimation(const char* className, const char* animationPath, float minInterval,
                            float maxInterval);
    // The object of that factory name on the decoration layer; nothing when no factory makes
    // it.
    static void AddEffect(GfGameWorld* world, const char* className);
};

constexpr int32_t kGameSkinCount = 8;

// The world layers a skin's runner fills: the background, then the decorations and effects,
// then the overlay above them.
constexpr int32_t kSkinBackgroundLayer = 9;
constexpr int32_t kSkinDecorationLayer = 10;
constexpr int32_t kSkinOverlayLayer = 15;

// The skin name of a save record's skin index; an index outside 0..7 (a damaged save) gives
// skin 0's, "default".
const char* GameSkinNameByIndex(int32_t index);
// A new skin of that name (ASCII case ignored), else the plain skin named "null", which keeps
// the base values and registers no alias. The caller owns it.
GameSkin* CreateGameSkin(const char* skinName);
