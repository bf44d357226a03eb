// The demo screen: panels of controls placed by hand and by layouts.
#include "tools/guidemo/guidemo_screen.h"

#include <cmath>
#include <string>

#include "gfx/core/gf_graphic_ref.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_gui_view.h"
#include "tools/guidemo/guidemo_art.h"
#include "tools/guidemo/guidemo_palette.h"

namespace guidemo {

namespace {

// These three are already GfColorRGBA because they go straight into textColors; the palette's Rgba
// values have to pass through Colour first.
constexpr GfColorRGBA kTitleColour{240, 244, 255, 255};
constexpr GfColorRGBA kCaptionColour{150, 165, 205, 255};
constexpr GfColorRGBA kDisabledText{170, 172, 180, 255};

GfColorRGBA Colour(const Rgba& c) {
    return GfColorRGBA(c.r, c.g, c.b, c.a);
}

// The temporary string from ArtPath lives until the end of the return statement, so its c_str()
// stays valid while the GfString_c is built from it.
GfGraphicRef Art(const char* picture) {
    return GfGraphicRef(GfString_c(ArtPath(picture).c_str()));
}

GfImage* ArtImage(const char* picture) {
    return Art(picture).image;
}

// A button that always shows one state and takes no input: how each state looks, side by
// side with the live ones.
class ShowcaseButton : public GfGuiButton {
public:
    // The handler is passed on only because the base constructor takes one. With input off, these
    // buttons need no branch in OnClick.
    ShowcaseButton(int32_t shownState, GfGuiEventHandler* handler)
        : GfGuiButton(GfVec2(), GfVec2(kButtonWidth, kButtonHeight), handler, kGfGuiAlignCenter,
                      kGfGuiAlignCenter),
          shown(shownState) {
        inputEnabled = false;
    }
    // Replaces the state the base class would work out, so the face and text colour set by Dress
    // for the shown state appear whatever the pointer does.
    int32_t GetState() const override { return shown; }

private:
    int32_t shown;
};

// Gives the button a face for all four states, even one that shows a single state, so live and
// showcase buttons share this code and look alike.
void Dress(GfGuiButton* button, const char16_t* caption, GfFont* font) {
    for (int32_t state :
         {kGfGuiStateNormal, kGfGuiStateHover, kGfGuiStatePressed, kGfGuiStateDisabled}) {
        // The last branch catches everything else: a state added to the list above without its own
        // branch here would get the disabled face.
        const char* picture = state == kGfGuiStateNormal    ? "button_normal"
                              : state == kGfGuiStateHover   ? "button_hover"
                              : state == kGfGuiStatePressed ? "button_pressed"
                                                            : "button_disabled";
        button->faceAnimations.SetState(Art(picture), state, GfPlayMode::Loop);
    }
    button->text = caption;
    button->font = font;
    button->textColors.Set(kGfGuiStateDisabled, kDisabledText);
}

// The returned panel is already a child of root, so callers only add their content. The caption
// sits 14 px in from both sides: a 620 px panel gets a caption 592 px wide.
GfGuiView* Panel(GfGuiControl* root, float x, float y, float w, float h, const char16_t* title,
                 GfFont* font) {
    GfGuiView* panel = GfGuiView::Create(GfVec2(x, y), GfVec2(w, h), 0, 0);
    panel->fillColors.isEnabled = true;
    panel->fillColors.Set(kGfGuiStateNormal, Colour(kPanelColour));
    panel->frameColors.isEnabled = true;
    panel->frameColors.Set(kGfGuiStateNormal, Colour(kPanelFrame));
    root->AddChild(panel);
    GfGuiLabel* caption =
        GfGuiLabel::Create(GfVec2(14, 8), GfVec2(w - 28, 20), GfWString(title),
                           GfVec2i(kGfGuiAlignStart, kGfGuiAlignStart), font, 0, 0);
    caption->textColors.Set(kGfGuiStateNormal, kCaptionColour);
    panel->AddChild(caption);
    return panel;
}

// Two alignments are at work. The text inside the label's box is fixed to start and centre, while
// alignH and alignV place the box itself relative to position.
GfGuiLabel* Label(GfGuiControl* parent, const GfVec2& position, const GfVec2& size,
                  const char16_t* text, GfFont* font, int32_t alignH, int32_t alignV) {
    GfGuiLabel* label =
        GfGuiLabel::Create(position, size, GfWString(text),
                           GfVec2i(kGfGuiAlignStart, kGfGuiAlignCenter), font, alignH, alignV);
    label->textColors.Set(kGfGuiStateNormal, kTitleColour);
    parent->AddChild(label);
    return label;
}

GfWString Wide(const std::string& text) {
    return GfWString(text.c_str());
}

}  // namespace

// Fills the member pointers that the handlers and the point helpers use without null checks, so
// those may run only after Build and while the controls exist. Each control is stored before
// anything can report an event for it.
void Screen::Build(GfGuiControl* root, GfFont* small, GfFont* normal, GfFont* large) {
    root->fillColors.isEnabled = true;
    root->fillColors.Set(kGfGuiStateNormal, Colour(kScreenColour));

    GfGuiLabel* title =
        GfGuiLabel::Create(GfVec2(0, 18), GfVec2(kScreenWidth, 50), GfWString(u"Dotweave controls"),
                           GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), large, 0, 0);
    title->textColors.Set(kGfGuiStateNormal, kTitleColour);
    root->AddChild(title);

    // Buttons: a live one, two showing hover and pressed, and a disabled one, in a row.
    GfGuiView* buttons = Panel(root, 40, 90, 620, 130, u"BUTTONS IN THEIR STATES", small);
    // The four buttons take 4 x 140 = 560 px of the row's 620, which leaves 60 px for the gaps. A
    // fifth would not fit on the same line.
    GfGuiHLayout* row = GfGuiHLayout::Create(GfVec2i(0, 34), GfVec2i(620, 90), 3, 0, 0, 0);
    buttons->AddChild(row);
    row->BeginUpdate();
    pressMe = GfGuiButton::Create(GfVec2(), GfVec2(kButtonWidth, kButtonHeight), this,
                                  kGfGuiAlignCenter, kGfGuiAlignCenter);
    Dress(pressMe, u"Press me", normal);
    row->AddChild(pressMe);
    ShowcaseButton* hover = new ShowcaseButton(kGfGuiStateHover, this);
    Dress(hover, u"Hover", normal);
    row->AddChild(hover);
    ShowcaseButton* pressed = new ShowcaseButton(kGfGuiStatePressed, this);
    Dress(pressed, u"Pressed", normal);
    row->AddChild(pressed);
    // Unlike the showcase buttons, this is an ordinary button; its look comes from
    // SetEnabled(false) below.
    disabled = GfGuiButton::Create(GfVec2(), GfVec2(kButtonWidth, kButtonHeight), this,
                                   kGfGuiAlignCenter, kGfGuiAlignCenter);
    Dress(disabled, u"Disabled", normal);
    disabled->SetEnabled(false);
    row->AddChild(disabled);
    row->EndUpdate();

    // A check button and a slider, each with the label it drives.
    GfGuiView* inputs = Panel(root, 40, 240, 620, 150, u"CHECK BUTTON AND SLIDER", small);
    // The check box, its label and the slider share y = 68 with centred vertical alignment, so
    // heights of 44, 30 and 14 px line up on one middle line.
    check = GfGuiCheckButton::Create(GfVec2i(40, 68), GfVec2i(kCheckSize, kCheckSize), this,
                                     kGfGuiAlignStart, kGfGuiAlignCenter);
    check->faceAnimations.SetState(Art("check_box"), kGfGuiStateNormal, GfPlayMode::Loop);
    check->checkAnimations.SetState(Art("check_mark"), kGfGuiStateChecked, GfPlayMode::Loop);
    inputs->AddChild(check);
    checkLabel = Label(inputs, GfVec2(98, 68), GfVec2(140, 30), u"Sound off", normal,
                       kGfGuiAlignStart, kGfGuiAlignCenter);
    slider = GfGuiSlider::Create(GfVec2i(260, 68), GfVec2i(kTrackWidth, kTrackHeight), this,
                                 kGfGuiAlignStart, kGfGuiAlignCenter);
    slider->backgroundImages.Set(kGfGuiStateNormal, ArtImage("slider_back"));
    slider->fillImages.Set(kGfGuiStateNormal, ArtImage("slider_fill"));
    slider->knobImages.Set(kGfGuiStateNormal, ArtImage("slider_knob"));
    inputs->AddChild(slider);
    volumeLabel = Label(inputs, GfVec2(260, 112), GfVec2(kTrackWidth, 26), u"", small,
                        kGfGuiAlignStart, kGfGuiAlignCenter);
    // Must come after slider and volumeLabel are set, because OnValueChanged compares with the
    // first and writes through the second. The scripted run also relies on 0.4: it samples the bar
    // on both sides of that value and starts its drag there.
    slider->SetValue(0.4f);

    // The three fonts, one under the other in a layout of one item per row.
    GfGuiView* fonts = Panel(root, 40, 410, 620, 160, u"LABELS IN THE THREE FONTS", small);
    GfGuiHLayout* column = GfGuiHLayout::Create(GfVec2i(14, 30), GfVec2i(592, 124), 0, 4, 0, 0);
    // One item per row turns the horizontal layout into a column. The labels need 26 + 32 + 44 =
    // 102 px of its 124.
    column->itemsPerRow = 1;
    column->contentAlignH = kGfGuiAlignStart;
    fonts->AddChild(column);
    column->BeginUpdate();
    Label(column, GfVec2(), GfVec2(592, 26), u"Small: connect every pair of dots", small,
          kGfGuiAlignCenter, kGfGuiAlignCenter);
    Label(column, GfVec2(), GfVec2(592, 32), u"Normal: paths may never cross", normal,
          kGfGuiAlignCenter, kGfGuiAlignCenter);
    Label(column, GfVec2(), GfVec2(592, 44), u"Large: 20 x 20", large, kGfGuiAlignCenter,
          kGfGuiAlignCenter);
    column->EndUpdate();

    // An image fitted into its box, and the state the handler keeps.
    GfGuiView* picture = Panel(root, 684, 90, 300, 300, u"IMAGE", small);
    board = GfGuiImage::Create(GfVec2i(150, 160), GfVec2i(230, 230), ArtImage("board"),
                               kGfGuiAlignCenter, kGfGuiAlignCenter);
    // The picture is 150 px and its box 230 px, so it has to be enlarged about 1.5 times to fill
    // it.
    board->fitImage = true;
    picture->AddChild(board);

    GfGuiView* state = Panel(root, 684, 410, 300, 160, u"WHAT THE HANDLER SAW", small);
    lamp = GfGuiView::Create(GfVec2(24, 50), GfVec2(26, 26), 0, 0);
    lamp->fillColors.isEnabled = true;
    lamp->fillColors.Set(kGfGuiStateNormal, Colour(kLampOff));
    lamp->frameColors.isEnabled = true;
    lamp->frameColors.Set(kGfGuiStateNormal, Colour(kPanelFrame));
    state->AddChild(lamp);
    // y = 63 is the lamp's middle: its top at 50 plus half of its 26 px.
    clicksLabel = Label(state, GfVec2(64, 63), GfVec2(220, 30), u"No clicks yet", normal,
                        kGfGuiAlignStart, kGfGuiAlignCenter);
}

// Tells controls apart by pointer; a click from one not named here is ignored. The check branch
// reads checked as it stands, so the toggle must have happened before this call.
void Screen::OnClick(GfGuiControl* control) {
    if (control == pressMe) {
        ++clicks;
        // Nothing sets the lamp back to red, so clicks after the first only change the count.
        lamp->fillColors.Set(kGfGuiStateNormal, Colour(kLampOn));
        clicksLabel->text = Wide(clicks == 1 ? "1 click" : std::to_string(clicks) + " clicks");
    } else if (control == check) {
        checkLabel->text = GfWString(check->checked ? u"Sound on" : u"Sound off");
    }
}

void Screen::OnValueChanged(GfGuiControl* control, float value) {
    if (control == slider) {
        // Rounds instead of cutting off, so 0.746 reads as 75% and not 74%.
        const int percent = static_cast<int>(std::lround(value * 100.0f));
        volumeLabel->text = Wide("Volume " + std::to_string(percent) + "%");
    }
}

// Goes through the world transform, so the result includes the placement of the parents and is
// only as current as that transform.
GfVec2 Screen::Centre(const GfGuiControl* control) {
    return control->world.Apply(GfVec2(control->size.x * 0.5f, control->size.y * 0.5f));
}

// The knob's centre stays half a knob away from either end. With a 320 px track and a 30 px knob
// it travels 290 px: value 0 gives x = 15, 0.4 gives 131 and 1 gives 305.
GfVec2 Screen::SliderPoint(float value) const {
    const float half = static_cast<float>(kKnobSize / 2);
    const float travel = slider->size.x - static_cast<float>(kKnobSize);
    return slider->world.Apply(GfVec2(half + value * travel, slider->size.y * 0.5f));
}

// Measures along the full width, not the knob's travel, so it differs slightly from SliderPoint:
// 0.4 gives x = 128, not 131. To read the bar's colour, choose a fraction clear of the knob, which
// covers x = 116 to 146 at value 0.4; 0.2 and 0.8 give 64 and 256.
GfVec2 Screen::TrackPoint(float fraction) const {
    return slider->world.Apply(GfVec2(slider->size.x * fraction, slider->size.y * 0.5f));
}

}  // namespace guidemo
