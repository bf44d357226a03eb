// MessageBoxScene: every dialog of the game, pushed as an overlay over the scene that asks: a
// panel with a title, a message, maybe a count, and an OK button or yes and no buttons; and
// the functions the other screens open one with.
#pragma once

#include <cstdint>

#include "game/scenes/animated_scene.h"
#include "gfx/core/gf_color.h"
#include "gfx/core/gf_delegate.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfFont;
class GfGuiButton;
class GfGuiControl;
class GfGuiLabel;
class GfImage;

// Closing pops the box with the result 1 (OK or yes) or 0 (no) and then runs the handler of
// the button pressed, once; the other handler is deleted unrun. The first close wins: a box
// whose pop is queued ignores every later close request, so a second click in the same step
// can never pop the scene beneath it.
class MessageBoxScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kTypeOk = 0;
    static constexpr int32_t kTypeQuestion = 1;
    static constexpr int32_t kResultNo = 0;
    static constexpr int32_t kResultOk = 1;
    static constexpr int32_t kBindAll = 15;  // position, size, rotation and colour

    MessageBoxScene();
    ~MessageBoxScene() override;

    void Init(GfSceneParams* params) override;
    // The backdrop over the scenes below; the panel is the GUI's.
    void Draw() override;
    // The box's world and skin runner stand still.
    void Update() override {}
    // A question answers no; any other box OK.
    void OnBack() override;
    void OnClick(GfGuiControl* control) override;

    void CloseOk();
    void CloseNo();
    bool IsClosing() const { return closing; }

    GfGuiButton* okButton = nullptr;  // OK, or yes; the GUI tree owns the buttons
    GfGuiButton* noButton = nullptr;  // only in a question
    GfWString title;
    GfWString text;
    GfFont* font = nullptr;                 // not owned
    GfDelegate<void>* okHandler = nullptr;  // owned
    GfDelegate<void>* noHandler = nullptr;  // owned
    GfImage* panelImage = nullptr;          // the asset cache's; gives the panel its size
    int32_t type = kTypeOk;
    GfGuiControl* panel = nullptr;  // the GUI tree's

private:
    void Close(int32_t result, bool runOk);
    void DeleteHandlers();
    GfGuiLabel* AddLabel(const GfWString& label, GfFont* labelFont, const char* element,
                         const GfColorRGBA& color);
    GfGuiButton* AddButton(const char* image, const char* pressedImage, const char* disabledImage,
                           const char* element, const GfWString& caption);

    bool closing = false;
};

// Each pushes a box as an overlay, opening during the same step after the caller returns.
// Handlers are heap delegates whose ownership passes to the box (or null); a null font means
// the normal font.
void ShowTextBox(const GfWString& text, const GfWString& title, const GfWString& buttonText,
                 GfDelegate<void>* okHandler, GfFont* font);
// ShowTextBox with the "BTN_OK" text on the button.
void ShowOkBox(const GfWString& text, const GfWString& title, GfDelegate<void>* okHandler,
               GfFont* font);
void ShowQuestionBox(const GfWString& text, const GfWString& title, const GfWString& yesText,
                     const GfWString& noText, GfDelegate<void>* yesHandler,
                     GfDelegate<void>* noHandler, GfFont* font);
// A question on the tip panel, which shows the price "1" in its count; the price text travels
// with the parameters but is not shown.
void ShowPriceQuestion(const GfWString& text, const GfWString& title, const GfWString& price,
                       const GfWString& yesText, const GfWString& noText,
                       GfDelegate<void>* yesHandler, GfDelegate<void>* noHandler, GfFont* font);
// A one-button box on the reward panel with the count and no message.
void ShowRewardBox(const GfWString& title, const GfWString& buttonText, int32_t reward,
                   GfDelegate<void>* okHandler);
// The next box that opens shows the score at its top.
void SetPendingScore(int32_t score);
