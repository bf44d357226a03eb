// Builds one skin's folder: every file the game reads through "skin:", from the skin's own
// routines and the shared painters, with the clips that animate them.
#include <cmath>
#include <string>

#include "tools/artgen/paint.h"
#include "tools/artgen/skin.h"

namespace artgen {

// Sizes in pixels, chosen so a 1920 x 1080 window (1.875 pixels per unit of the 1024 x 600
// screen) never shows a picture larger than it was drawn.
namespace {

constexpr int kFrame = 256;                  // a board cell: 75 units at most, twice that zoomed in
constexpr int kPanelW = 620, kPanelH = 380;  // dialog panel, in screen units
constexpr double kHiDpi = 1.875;

struct ButtonFile {
    const char* name;
    ButtonKind kind;
    ButtonState state;
    int width, height;
};

// 240 x 80 menu buttons; medium ones are fitted into a dialog's 200 x 76 slots; size, level
// and editor buttons are 70, 70 and 80 units square.
const ButtonFile kButtons[] = {
    {"button.png", ButtonKind::Large, ButtonState::Normal, 480, 160},
    {"button_clicked.png", ButtonKind::Large, ButtonState::Pressed, 480, 160},
    {"button_disabled.png", ButtonKind::Large, ButtonState::Disabled, 480, 160},
    {"button_medium.png", ButtonKind::Medium, ButtonState::Normal, 400, 160},
    {"button_medium_clicked.png", ButtonKind::Medium, ButtonState::Pressed, 400, 160},
    {"button_medium_disabled.png", ButtonKind::Medium, ButtonState::Disabled, 400, 160},
    {"button_medium_g.png", ButtonKind::MediumYes, ButtonState::Normal, 400, 160},
    {"button_medium_g_clicked.png", ButtonKind::MediumYes, ButtonState::Pressed, 400, 160},
    {"button_medium_g_disabled.png", ButtonKind::MediumYes, ButtonState::Disabled, 400, 160},
    {"button_size.png", ButtonKind::Size, ButtonState::Normal, 144, 144},
    {"button_size_clicked.png", ButtonKind::Size, ButtonState::Checked, 144, 144},
    {"button_small.png", ButtonKind::Small, ButtonState::Normal, 144, 144},
    {"button_small_clicked.png", ButtonKind::Small, ButtonState::Pressed, 144, 144},
    {"button_small_disabled.png", ButtonKind::Small, ButtonState::Disabled, 144, 144},
    {"button_editor.png", ButtonKind::Editor, ButtonState::Normal, 160, 160},
};

Key Colored(Key k, const Color& c) {
    k.red = static_cast<int>(std::lround(c.r * 255));
    k.green = static_cast<int>(std::lround(c.g * 255));
    k.blue = static_cast<int>(std::lround(c.b * 255));
    return k;
}

Key Named(Key k, const std::string& name) {
    k.name = name;
    return k;
}

// A full-screen cover from transparent to opaque (or back) in a third of a second.
Clip Fade(const Color& color, bool in) {
    Clip clip;
    clip.width = 1024;
    clip.height = 600;
    Layer& layer = clip.Add("fade");
    for (int frame : {0, 8}) {
        Key k = Colored(Element(frame, 0, 0, 1024, 600), color);
        k.image = "fade.png";
        k.alpha = (frame == 0) == in ? 255 : 0;
        layer.keys.push_back(k);
    }
    return clip;
}

// A board object's clip: its picture over the whole cell, centred on the object's origin.
Clip CellObject(const std::string& layer, const std::string& image, double rotation) {
    Clip clip;
    clip.width = clip.height = 100;
    clip.anchorX = clip.anchorY = 50;
    Key k = Sprite(0, image, 0, 0, 100, 100);
    k.rotation = rotation;
    clip.Add(layer).keys = {k, Hold(48)};
    return clip;
}

Clip HandClip() {
    // 80 world units; the fingertip sits on the object's position, and taps.
    Clip clip;
    clip.width = clip.height = 80;
    clip.anchorX = 12;
    clip.anchorY = 7;
    Layer& hand = clip.Add("hand");
    for (auto [frame, scale] : {std::pair{0, 1.0}, {8, 0.88}, {14, 1.0}, {36, 1.0}}) {
        Key k;
        k.frame = frame;
        k.image = "hand.png";
        k.width = k.height = static_cast<int>(std::lround(80 * scale));
        k.pivotX = static_cast<int>(std::lround(12 * scale));
        k.pivotY = static_cast<int>(std::lround(7 * scale));
        hand.keys.push_back(k);
    }
    return clip;
}

// The coin of the token counters, with a sparkle that turns and fades in and out.
Clip TokenClip() {
    Clip clip;
    clip.width = clip.height = 70;
    clip.Add("coin").keys = {Sprite(0, "token.png", 35, 35, 70, 70), Hold(72)};
    Layer& shine = clip.Add("shine");
    Key a = Sprite(0, "shine.png", 22, 20, 8, 8, 0);
    a.blend = 2;
    Key b = Sprite(12, "shine.png", 22, 20, 30, 30, 230);
    b.blend = 2;
    b.rotation = 45;
    Key c = Sprite(24, "shine.png", 22, 20, 8, 8, 0);
    c.blend = 2;
    c.rotation = 90;
    shine.keys = {a, b, c, Hold(72)};
    return clip;
}

// The menu's pile: stacks of tokens behind one standing coin that bobs; the count rides on
// the coin ("counter").
Clip PileClip() {
    Clip clip;
    clip.width = 320;
    clip.height = 250;
    clip.Add("stacks").keys = {Sprite(0, "token_pile.png", 160, 125, 320, 250), Hold(96)};
    Layer& coin = clip.Add("coin");
    coin.keys = {Sprite(0, "token.png", 160, 158, 120, 120),
                 Sprite(48, "token.png", 160, 150, 120, 120),
                 Sprite(96, "token.png", 160, 158, 120, 120)};
    Layer& counter = clip.Add("counter", "coin");
    counter.keys = {Element(0, -35, -35, 70, 70), Hold(96)};
    for (int i = 0; i < 2; ++i) {
        Layer& glint = clip.Add("glint" + std::to_string(i + 1));
        int x = i == 0 ? 78 : 248, y = i == 0 ? 92 : 118, start = i == 0 ? 10 : 58;
        Key a = Sprite(start, "shine.png", x, y, 6, 6, 0);
        Key b = Sprite(start + 10, "shine.png", x, y, 34, 34, 240);
        Key c = Sprite(start + 20, "shine.png", x, y, 6, 6, 0);
        a.blend = b.blend = c.blend = 2;
        b.rotation = 45;
        c.rotation = 90;
        Key hidden = a;  // before its flash, so the layer spans the whole clip
        hidden.frame = 0;
        hidden.visible = false;
        Key after = c;
        after.frame = 96;
        glint.keys = {hidden, a, b, c, after};
    }
    return clip;
}

Clip FlashClip(const Color& color) {
    // The counter's "changed" flash: a ring that widens and fades, once.
    Clip clip;
    clip.width = clip.height = 70;
    Layer& ring = clip.Add("ring");
    ring.keys = {Colored(Sprite(0, "value_changed.png", 35, 35, 40, 40, 255), color),
                 Colored(Sprite(10, "value_changed.png", 35, 35, 96, 96, 0), color)};
    return clip;
}

Clip NextLevelClip(const Color& color) {
    // A glow round the next level's button that breathes.
    Clip clip;
    clip.width = clip.height = 70;
    Layer& glow = clip.Add("glow");
    glow.keys = {Colored(Sprite(0, "nextlevel.png", 35, 35, 84, 84, 110), color),
                 Colored(Sprite(18, "nextlevel.png", 35, 35, 96, 96, 240), color),
                 Colored(Sprite(36, "nextlevel.png", 35, 35, 84, 84, 110), color)};
    return clip;
}

// A dialog: the panel grows in and its elements fade in with it, then it holds ("do_loop"
// on the last frame keeps a looping player on that pose).
struct Slot {
    const char* name;
    int x, y, w, h;
};

Clip PanelClip(const std::vector<Slot>& slots, const std::vector<Slot>& tokens) {
    Clip clip;
    clip.width = kPanelW;
    clip.height = kPanelH;
    const double cx = kPanelW / 2.0, cy = kPanelH / 2.0;
    auto grow = [&](const Slot& s, const std::string& image, int frame, double scale, int alpha) {
        double x = cx + (s.x + s.w / 2.0 - cx) * scale, y = cy + (s.y + s.h / 2.0 - cy) * scale;
        Key k = Sprite(frame, image, x, y, s.w * scale, s.h * scale, alpha);
        if (image.empty()) {  // elements are placed by their top-left corner
            k.pivotX = k.pivotY = 0;
            k.x = static_cast<int>(std::lround(x - s.w * scale / 2));
            k.y = static_cast<int>(std::lround(y - s.h * scale / 2));
        }
        return k;
    };
    auto layer = [&](const std::string& name, const Slot& s, const std::string& image) {
        clip.Add(name).keys = {grow(s, image, 0, 0.92, 0), grow(s, image, 5, 1.0, 255),
                               Named(grow(s, image, 6, 1.0, 255), "do_loop")};
    };
    layer("face", Slot{"", 0, 0, kPanelW, kPanelH}, "panel_face.png");
    for (const Slot& t : tokens) {
        layer(t.name, t, "paid/token.png");
    }
    for (const Slot& s : slots) {
        layer(s.name, s, "");
    }
    return clip;
}

}  // namespace

void SkinArt::Bridge(Surface& s) const {
    PaintBridge(s, Colors());
}

void SkinArt::Tube(Surface& s) const {
    PaintTube(s, Colors());
}

void SkinArt::Hand(Surface& s) const {
    PaintHand(s, Colors());
}

void SkinArt::Button(Surface& s, ButtonKind kind, ButtonState state) const {
    PaintButton(s, Colors(), kind, state);
}

void SkinArt::Panel(Surface& s) const {
    PaintPanel(s, Colors());
}

void SkinArt::Token(Surface& s) const {
    PaintCoin(s, Colors());
}

void SkinArt::Extras(ArtOutput&, const std::string&) const {}

void BuildSkinFolder(const SkinArt& skin, ArtOutput& out) {
    const std::string dir = "gui/skin_" + skin.Name() + "/";
    const Palette p = skin.Colors();
    auto paint = [&](const std::string& name, int w, int h, auto draw) {
        Surface s(w, h);
        draw(s);
        out.AddImage(dir + name, s);
    };

    paint("fade.png", 16, 16, [](Surface& s) {
        s.Fill([](int, int) { return Color{1, 1, 1, 1}; });
    });
    out.AddClip(dir + "fadeout.act", Fade(p.fade, false));
    out.AddClip(dir + "fadein.act", Fade(p.fade, true));

    paint(skin.BackgroundFile(), 1920, 1080, [&](Surface& s) { skin.Background(s); });
    paint("cell.png", kFrame, kFrame, [&](Surface& s) { skin.Cell(s); });
    paint("wall.png", kFrame * 4, kFrame, [&](Surface& s) {
        // Only the first frame is drawn by the game; the sheet keeps its 4-frame width.
        Surface one(kFrame, kFrame);
        skin.Wall(one);
        cairo_set_source_surface(s.Cr(), one.Raw(), 0, 0);
        cairo_paint(s.Cr());
    });
    PieceStyle pieces = skin.Pieces();
    out.AddImage(dir + "dots_skin1.png", PaintPieceSheet(pieces, false, kFrame));
    out.AddImage(dir + "dots_skin2.png", PaintPieceSheet(pieces, true, kFrame));
    if (skin.HasDotShadows()) {
        out.AddImage(dir + "dots_skin1_shadow.png", PaintShadowSheet(pieces, false, kFrame));
        out.AddImage(dir + "dots_skin2_shadow.png", PaintShadowSheet(pieces, true, kFrame));
    }
    paint("bridge.png", kFrame, kFrame, [&](Surface& s) { skin.Bridge(s); });
    paint("tube.png", kFrame, kFrame, [&](Surface& s) { skin.Tube(s); });
    out.AddClip(dir + "bridge.act", CellObject("bridge", "bridge.png", 0));
    out.AddClip(dir + "tube1.act", CellObject("tube", "tube.png", 0));
    out.AddClip(dir + "tube2.act", CellObject("tube", "tube.png", 90));
    paint("hand.png", 160, 160, [&](Surface& s) { skin.Hand(s); });
    out.AddClip(dir + "hand.act", HandClip());

    for (const ButtonFile& b : kButtons) {
        paint(b.name, b.width, b.height, [&](Surface& s) { skin.Button(s, b.kind, b.state); });
    }
    // The slider is sized by its track's pixels, so these three are drawn at screen units.
    paint("slider_back.png", 360, 36, [&](Surface& s) { PaintSliderTrack(s, p, false); });
    paint("slider_active.png", 360, 36, [&](Surface& s) { PaintSliderTrack(s, p, true); });
    paint("slider.png", 36, 52, [&](Surface& s) { PaintSliderKnob(s, p); });

    // The box scene sizes its panel by panel.png's pixels; the clips draw the sharp face.
    paint("panel.png", kPanelW, kPanelH, [&](Surface& s) { skin.Panel(s); });
    paint("panel_face.png", static_cast<int>(kPanelW * kHiDpi), static_cast<int>(kPanelH * kHiDpi),
          [&](Surface& s) { skin.Panel(s); });
    const Slot title{"title", 40, 22, 540, 62};
    out.AddClip(dir + "text_panel.act", PanelClip({title,
                                                   {"text", 50, 96, 520, 168},
                                                   {"btn0", 210, 284, 200, 76},
                                                   {"btn1", 90, 284, 200, 76},
                                                   {"btn2", 330, 284, 200, 76}},
                                                  {}));
    out.AddClip(dir + "tip_panel.act", PanelClip({title,
                                                  {"text", 50, 92, 520, 110},
                                                  {"currency", 306, 204, 70, 66},
                                                  {"btn1", 90, 284, 200, 76},
                                                  {"btn2", 330, 284, 200, 76}},
                                                 {{"token", 244, 206, 62, 62}}));
    out.AddClip(dir + "reward_panel.act",
                PanelClip({title, {"currency", 320, 118, 110, 120}, {"btn0", 210, 284, 200, 76}},
                          {{"token", 196, 118, 120, 120}}));

    paint("paid/token.png", 240, 240, [&](Surface& s) { skin.Token(s); });
    paint("paid/shine.png", 64, 64, [](Surface& s) { PaintSparkle(s); });
    out.AddClip(dir + "paid/token.act", TokenClip());
    paint("paid/token_pile.png", 600, 468, [&](Surface& s) {
        // Three stacks of coins seen from the front, drawn from the skin's own coin.
        Surface coin(240, 240);
        skin.Token(coin);
        cairo_t* cr = s.Cr();
        struct Stack {
            double x, base;
            int count;
        };
        for (const Stack& st : {Stack{150, 400, 5}, Stack{450, 410, 4}, Stack{300, 300, 6}}) {
            for (int i = 0; i < st.count; ++i) {
                // The coin's milled edge below its face, then the face seen at a slant.
                double y = st.base - i * 26;
                cairo_save(cr);
                cairo_translate(cr, st.x, y + 10);
                cairo_scale(cr, 0.72 * 100, 0.3 * 100);
                cairo_rectangle(cr, -1, -0.34, 2, 0.34);
                Circle(cr, 0, 0, 1);
                cairo_restore(cr);
                FillGradient(
                    cr, cairo_pattern_create_linear(st.x - 72, 0, st.x + 72, 0),
                    {{0, p.goldDark}, {0.4, Shade(p.gold, 0.1)}, {1, Shade(p.goldDark, -0.3)}});
                cairo_save(cr);
                cairo_translate(cr, st.x, y);
                cairo_scale(cr, 0.72, 0.3);
                cairo_set_source_surface(cr, coin.Raw(), -120, -120);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        }
    });
    out.AddClip(dir + "paid/token_pile.act", PileClip());

    paint("value_changed.png", 192, 192, [](Surface& s) { PaintRing(s, 17); });
    out.AddClip(dir + "value_changed.act", FlashClip(p.accent));
    paint("nextlevel.png", 192, 192, [](Surface& s) { PaintRing(s, 22); });
    out.AddClip(dir + "nextlevel.act", NextLevelClip(p.accent));

    skin.Extras(out, dir);
}

std::vector<std::unique_ptr<SkinArt>> MakeSkins() {
    std::vector<std::unique_ptr<SkinArt>> skins;
    skins.push_back(MakeDefaultSkin());
    skins.push_back(MakeWaterSkin());
    skins.push_back(MakeDotsSkin());
    skins.push_back(MakeNatureSkin());
    skins.push_back(MakePaperSkin());
    skins.push_back(MakeFluffariaSkin());
    skins.push_back(MakeHalloweenSkin());
    skins.push_back(MakeWinterSkin());
    return skins;
}

}  // namespace artgen
