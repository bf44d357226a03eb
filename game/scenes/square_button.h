// The square 70 x 70 buttons of the game's button bars: the skin's square face in its three
// tints, with an icon on it.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"

class GameSkin;
class GfGuiButton;
class GfGuiCheckButton;
class GfGuiEventHandler;

constexpr int32_t kSquareButtonSide = 70;  // units
constexpr const char* kSquareButtonFace = "skin:button_size.png";

// A button at (0, 0), centred, with the face tinted by the skin's button colours and the icon
// (none when null) tinted by disabledIconTint while disabled. Null when it cannot be made.
GfGuiButton* CreateSquareButton(GfGuiEventHandler* handler, const GameSkin& skin, const char* icon,
                                const GfColorRGBA& disabledIconTint);
// The same face for a check button, with the skin's checked face where it has one.
GfGuiCheckButton* CreateSquareCheckButton(GfGuiEventHandler* handler, const GameSkin& skin);
