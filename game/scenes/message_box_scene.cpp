// The message box scene: building the panel from its parameters, closing it, and the show
// functions that fill those parameters.
#include "game/scenes/message_box_scene.h"

#include <new>

#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/score_panel.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Shows a panel with one or two buttons and reports the answer through delegates. Each show
// function fills a BoxContent, and PushBox turns it into scene parameters; Init reads them back
// under the same keys and binds labels and buttons to named elements of the panel. Clicks and the
// back key meet in Close, which pops the scene and then runs the chosen handler. The handlers
// travel as raw pointers that the box owns. A score for the next box waits in two globals until an
// Init takes it.
GameSceneCreatorFor<MessageBoxScene, kSceneMessageBox> GfSceneCreator_MessageBoxScene;

// Used in Init only for its width and height; what the panel shows comes from the "asset"
// parameter.
constexpr const char* kPanelImage = "skin:panel.png";
constexpr const char* kTextPanel = "skin:text_panel.act";
constexpr const char* kTipPanel = "skin:tip_panel.act";
constexpr const char* kRewardPanel = "skin:reward_panel.act";

// The score the next box shows; main thread only.
bool gScorePending = false;
// Counts only while gScorePending is set, which is why 0 can be a score to show.
int32_t gPendingScore = 0;

GfString_c Key(const char* name) {
    return GfString_c(name);
}

// An absent parameter reads as the empty value of its kind.
const GfVar& Param(GfSceneParams* params, const char* name) {
    // The result is a reference, so callers copy what has to outlast the parameters.
    return *params->Get(Key(name));
}

// The pointer a parameter carries, when it carries one.
void* PointerParam(GfSceneParams* params, const char* name) {
    // The type is lost on the way: the caller must cast back to the type that PushBox stored, a
    // delegate for the handlers and a GfFont for the font.
    return Param(params, name).GetPointer();
}

// The defaults describe an OK box on the text panel, so a show function sets only what differs.
// The price is borrowed and must last until PushBox returns; the handlers must come from new, as
// they end in a delete.
struct BoxContent {
    const char* asset = kTextPanel;
    int32_t type = MessageBoxScene::kTypeOk;
    GfWString text;
    GfWString title;
    const GfWString* price = nullptr;
    GfWString okText;
    GfDelegate<void>* okHandler = nullptr;
    GfWString noText;
    GfDelegate<void>* noHandler = nullptr;
    GfFont* font = nullptr;
    int32_t reward = 0;
};

// The parameters in the order the box expects them, pushed as an overlay. With no scene
// manager the box can never open, and the handlers are dropped with it.
void PushBox(const BoxContent& box) {
    GfGame* game = GfGame::Instance();
    if (game == nullptr) {
        // Nothing else holds these pointers at this point. Deleting a null one has no effect.
        delete box.okHandler;
        delete box.noHandler;
        return;
    }
    GfSceneParams params;
    params.Insert(Key("asset"), GfVar(box.asset), false);
    params.Insert(Key("type"), GfVar(box.type), false);
    params.Insert(Key("text"), GfVar(box.text), false);
    params.Insert(Key("title"), GfVar(box.title), false);
    // The key is left out when there is no price, so its presence alone marks a price question.
    if (box.price != nullptr) {
        params.Insert(Key("price"), GfVar(*box.price), false);
    }
    params.Insert(Key("button_ok_text"), GfVar(box.okText), false);
    // Ownership moves with the pointer: once the scene has read it, the scene deletes it.
    params.Insert(Key("ok_handler"), GfVar(static_cast<void*>(box.okHandler)), false);
    // Init reads these two keys under the same condition, so the two places must change together.
    if (box.type == MessageBoxScene::kTypeQuestion) {
        params.Insert(Key("button_no_text"), GfVar(box.noText), false);
        params.Insert(Key("no_handler"), GfVar(static_cast<void*>(box.noHandler)), false);
    }
    params.Insert(Key("msg_font"), GfVar(static_cast<void*>(box.font)), false);
    params.Insert(Key("reward"), GfVar(box.reward), false);
    game->PushScene(kSceneMessageBox, params, true);
}

}  // namespace

MessageBoxScene::MessageBoxScene() {
    if (GfAssets* assets = GfAssets::Instance()) {
        // Fetched ahead of Init, which takes the size of the panel from it.
        panelImage = assets->GetImage(kPanelImage);
    }
}

// Catches the handlers that Close did not drop, such as those of a box that is destroyed while
// still open or whose chosen answer had no handler.
MessageBoxScene::~MessageBoxScene() {
    DeleteHandlers();
}

void MessageBoxScene::DeleteHandlers() {
    delete okHandler;
    delete noHandler;
    // Cleared so that a second call finds nothing: the destructor runs this again after Close has.
    okHandler = nullptr;
    noHandler = nullptr;
}

void MessageBoxScene::Init(GfSceneParams* params) {
    // An empty set takes the place of null parameters, so the lookups below need no test of their
    // own. It is declared at function level because params may point to it until the end.
    GfSceneParams none;
    if (params == nullptr) {
        params = &none;
    }
    GfAssets* assets = GfAssets::Instance();
    GfFont* normalFont = assets != nullptr ? assets->GetNormalFont() : nullptr;
    // Without a font from the assets, the one currently set on the canvas serves.
    if (normalFont == nullptr && GfCanvas::Get() != nullptr) {
        normalFont = GfCanvas::Get()->GetFont();
    }

    // Kept as a member because OnBack later needs it to pick the answer.
    type = Param(params, "type").GetInt();
    text = Param(params, "text").GetWString();
    title = Param(params, "title").GetWString();
    font = static_cast<GfFont*>(PointerParam(params, "msg_font"));
    // Only the message text uses this font; the title and the "currency" labels always take the
    // normal one.
    if (font == nullptr) {
        font = normalFont;
    }
    const GfWString okText = Param(params, "button_ok_text").GetWString();
    // From here on the box owns the delegate, and DeleteHandlers frees it.
    okHandler = static_cast<GfDelegate<void>*>(PointerParam(params, "ok_handler"));
    const GfString_c asset = Param(params, "asset").GetString();

    // Without the image the panel is created with no size of its own.
    const GfVec2i panelSize = panelImage != nullptr
                                  ? GfVec2i(panelImage->GetWidth(), panelImage->GetHeight())
                                  : GfVec2i(0, 0);
    // The pending score belongs to this box whether or not it can be built.
    const bool showScore = gScorePending;
    // Cleared ahead of the early return below; otherwise the score would turn up on some later
    // box.
    gScorePending = false;
    panel =
        GfGuiControl::Create(GfGetScreenCenter(), panelSize, kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (panel == nullptr) {
        return;
    }
    // The asset also decides where things stand, since labels and buttons are bound to elements by
    // name. A new panel needs the names used below.
    panel->mainAnimations.SetState(GfGraphicRef(asset), kGfGuiStateNormal, GfPlayMode::Loop);
    gui->AddChild(panel);

    AddLabel(title, normalFont, "title", skin->messageTitleColor);
    AddLabel(text, font, "text", skin->messageTextColor);
    const int32_t reward = Param(params, "reward").GetInt();
    // Zero or less means no reward, and the label is left out altogether.
    if (reward > 0) {
        GfWString count;
        count.Format(u"%d", reward);
        AddLabel(count, normalFont, "currency", skin->messageCurrencyColor);
    }
    const GfString_c achievement = Param(params, "achievement").GetString();
    if (!achievement.IsEmpty()) {
        // Takes the same "currency" element as the reward count.
        AddLabel(GfWString(achievement), normalFont, "currency", skin->messageCurrencyColor);
    }

    // The type decides which elements are filled: "btn0" alone for an OK box, "btn1" and "btn2"
    // for a question. The yes button is stored as okButton, so OnClick handles both types alike.
    if (type == kTypeOk) {
        okButton = AddButton("skin:button_medium.png", "skin:button_medium_clicked.png",
                             "skin:button_medium_disabled.png", "btn0", okText);
    } else if (type == kTypeQuestion) {
        const GfWString noText = Param(params, "button_no_text").GetWString();
        noHandler = static_cast<GfDelegate<void>*>(PointerParam(params, "no_handler"));
        okButton = AddButton("skin:button_medium_g.png", "skin:button_medium_g_clicked.png",
                             "skin:button_medium_g_disabled.png", "btn1", okText);
        noButton = AddButton("skin:button_medium.png", "skin:button_medium_clicked.png",
                             "skin:button_medium_disabled.png", "btn2", noText);
    }

    if (showScore) {
        // No skin: the panel keeps its own colours over every backdrop.
        if (ScorePanelTop* score = CreateScorePanelTop(gPendingScore, nullptr)) {
            // Added to the scene's GUI and not to the panel, so it is not one of the panel's
            // children.
            gui->AddChild(score);
        }
    }
}

// The panel must exist before this is called. Position and size start at zero because kBindAll
// ties the label to the named element.
GfGuiLabel* MessageBoxScene::AddLabel(const GfWString& label, GfFont* labelFont,
                                      const char* element, const GfColorRGBA& color) {
    GfGuiLabel* control = GfGuiLabel::Create(GfVec2i(0, 0), GfVec2i(0, 0), label,
                                             GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter),
                                             labelFont, kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (control == nullptr) {
        return nullptr;
    }
    control->SetBinding(element, kBindAll, GfVec2(0.0f, 0.0f));
    control->textColors.Set(kGfGuiStateNormal, color);
    panel->AddChild(control);
    return control;
}

// Made like a label: zero geometry, then bound to an element of the panel, which must already
// exist. Clicks reach OnClick because this scene is passed as the handler.
GfGuiButton* MessageBoxScene::AddButton(const char* image, const char* pressedImage,
                                        const char* disabledImage, const char* element,
                                        const GfWString& caption) {
    GfGuiButton* button = GfGuiButton::Create(GfVec2i(0, 0), GfVec2i(0, 0), this, kGfGuiAlignCenter,
                                              kGfGuiAlignCenter);
    if (button == nullptr) {
        return nullptr;
    }
    button->faceAnimations.SetState(GfGraphicRef(GfString_c(image)), kGfGuiStateNormal,
                                    GfPlayMode::Loop);
    button->faceAnimations.SetState(GfGraphicRef(GfString_c(pressedImage)), kGfGuiStatePressed,
                                    GfPlayMode::Loop);
    button->faceAnimations.SetState(GfGraphicRef(GfString_c(disabledImage)), kGfGuiStateDisabled,
                                    GfPlayMode::Loop);
    button->SetBinding(element, kBindAll, GfVec2(0.0f, 0.0f));
    button->text = caption;
    button->SetEnabled(true);
    // Comes after the faces are set, as the size is read from them.
    button->SetSizeFromAnimation(&button->faceAnimations);
    button->textColors.Set(kGfGuiStateNormal, skin->messageButtonTextColor);
    panel->AddChild(button);
    return button;
}

void MessageBoxScene::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    // Only its lifetime matters, so it stands before SetColor and lasts past the fill.
    GfAutoBackupColor keep;
    canvas->SetColor(skin->messageBackdropColor);
    const GfVec2i screen = GfGetScreenSize();
    canvas->FillRect(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y));
}

void MessageBoxScene::OnClick(GfGuiControl* control) {
    // Turned away first, since a null control could match the pointer of a button that was not
    // made.
    if (control == nullptr) {
        return;
    }
    if (control == okButton) {
        CloseOk();
    } else if (control == noButton) {
        CloseNo();
    }
}

// Back on a question means no, so it never agrees to anything. An OK box has just one answer, and
// back therefore runs its handler too.
void MessageBoxScene::OnBack() {
    if (type == kTypeQuestion) {
        CloseNo();
    } else {
        CloseOk();
    }
}

void MessageBoxScene::CloseOk() {
    Close(kResultOk, true);
}

void MessageBoxScene::CloseNo() {
    Close(kResultNo, false);
}

// The first answer wins: the pop is only queued, so another click or back may still arrive, and
// closing turns it away. The pop is requested before the handler runs, so that a box or scene the
// handler asks for comes after it in the queue.
void MessageBoxScene::Close(int32_t result, bool runOk) {
    if (closing) {
        return;
    }
    closing = true;
    if (GfGame* game = GfGame::Instance()) {
        game->PopScene(GfVar(result));
    }
    GfDelegate<void>* handler = runOk ? okHandler : noHandler;
    // Without a handler the answer only closes the box. A delegate for the other answer is left to
    // the destructor.
    if (handler == nullptr) {
        return;
    }
    // The handler may open another box or leave the scene below; this box is gone only once
    // the queued pop runs, so its handlers can still be dropped after the call.
    handler->Invoke();
    // Drops both, including the one that was not chosen.
    DeleteHandlers();
}

// Panel and type stay at the defaults of BoxContent. A null font selects the normal one in Init,
// and a null handler makes the button just close the box.
void ShowTextBox(const GfWString& text, const GfWString& title, const GfWString& buttonText,
                 GfDelegate<void>* okHandler, GfFont* font) {
    BoxContent box;
    box.text = text;
    box.title = title;
    box.okText = buttonText;
    box.okHandler = okHandler;
    box.font = font;
    PushBox(box);
}

void ShowOkBox(const GfWString& text, const GfWString& title, GfDelegate<void>* okHandler,
               GfFont* font) {
    ShowTextBox(text, title, SceneText("BTN_OK"), okHandler, font);
}

// Either handler may be null, and that answer then only closes the box. They must be two separate
// objects, because each is deleted on its own.
void ShowQuestionBox(const GfWString& text, const GfWString& title, const GfWString& yesText,
                     const GfWString& noText, GfDelegate<void>* yesHandler,
                     GfDelegate<void>* noHandler, GfFont* font) {
    BoxContent box;
    box.type = MessageBoxScene::kTypeQuestion;
    box.text = text;
    box.title = title;
    box.okText = yesText;
    box.okHandler = yesHandler;
    box.noText = noText;
    box.noHandler = noHandler;
    box.font = font;
    PushBox(box);
}

void ShowPriceQuestion(const GfWString& text, const GfWString& title, const GfWString& price,
                       const GfWString& yesText, const GfWString& noText,
                       GfDelegate<void>* yesHandler, GfDelegate<void>* noHandler, GfFont* font) {
    BoxContent box;
    box.asset = kTipPanel;
    box.type = MessageBoxScene::kTypeQuestion;
    box.text = text;
    box.title = title;
    // Points at the caller's string, which is enough because PushBox reads it before this function
    // returns.
    box.price = &price;
    box.okText = yesText;
    box.okHandler = yesHandler;
    box.noText = noText;
    box.noHandler = noHandler;
    box.font = font;
    // A value above 0 makes Init add the "currency" label, so this box shows a 1 there.
    box.reward = 1;
    PushBox(box);
}

// The message text stays empty and the count takes its place: a reward of 5 shows "5" on the
// "currency" element, and 0 shows no count.
void ShowRewardBox(const GfWString& title, const GfWString& buttonText, int32_t reward,
                   GfDelegate<void>* okHandler) {
    BoxContent box;
    box.asset = kRewardPanel;
    box.title = title;
    box.okText = buttonText;
    box.okHandler = okHandler;
    box.reward = reward;
    PushBox(box);
}

// Call it before showing the box it belongs to, as the next Init uses it up. A second call before
// then replaces the first score.
void SetPendingScore(int32_t score) {
    gScorePending = true;
    gPendingScore = score;
}
