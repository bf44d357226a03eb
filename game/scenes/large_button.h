// The game's 240 x 80 buttons: the skin's large face in its normal, pressed and disabled looks,
// and the one that stands in the bottom right corner of a screen (Apply, OK).
#pragma once

#include <cstdint>

class GfGuiButton;
class GfGuiEventHandler;
class GfWString;

constexpr int32_t kLargeButtonWidth = 240;  // units
constexpr int32_t kLargeButtonHeight = 80;  // units
// The corner button stands half its height in from the bottom and the right edge.
constexpr int32_t kCornerButtonInset = kLargeButtonHeight / 2;
constexpr const char* kLargeButtonImage = "skin:button.png";
constexpr const char* kLargeButtonPressedImage = "skin:button_clicked.png";
constexpr const char* kLargeButtonDisabledImage = "skin:button_disabled.png";

// The three faces, on a button or a check button; nothing for null.
void SetLargeButtonFaces(GfGuiButton* button);
// A large button with its faces and text, its bottom right corner kCornerButtonInset in from
// the screen's; not yet attached. Null when it cannot be made.
GfGuiButton* CreateCornerButton(GfGuiEventHandler* handler, const GfWString& text);
