// "default": clean and calm. The game lays a dark, slowly changing overlay over its
// background, so the picture below is bright soft shapes that show through faintly; the board
// is light grey tiles with slate blocks, the buttons a clear blue.
#include "tools/artgen/paint.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

class DefaultSkin : public SkinArt {
public:
    std::string Name() const override { return "default"; }
    std::string BackgroundFile() const override { return "background.png"; }

    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x0F172A);
        p.light = Hex(0xF1F5F9);
        p.primary = Hex(0x3B82F6);
        p.secondary = Hex(0x64748B);
        p.accent = Hex(0x7DD3FC);
        p.face = Hex(0x2F6FDB);
        p.faceEdge = Hex(0x0B2A66);
        p.faceYes = Hex(0x1FA855);
        p.tintBase = Hex(0x5B8BD9);
        p.panel = Hex(0x1E2A44);
        p.panelEdge = Hex(0x7DA7E8);
        p.fade = Hex(0x000000);
        p.gold = Hex(0xF5B82E);
        p.goldDark = Hex(0xA8650C);
        return p;
    }

    GameColors Game() const override {
        GameColors g;
        g.overlay = true;
        g.overlayColor = Color{0.01, 0, 0.2, 0.8};
        return g;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.mark = PieceStyle::Mark::Ring;
        return st;
    }

    void Background(Surface& s) const override {
        // Large soft rounded squares in fresh colours on white, blurred into each other.
        s.Fill([&](int x, int y) {
            double t = (x * 0.6 + y) / (s.Width() * 0.6 + s.Height());
            return Mix(Hex(0xDCE9FF), Hex(0xF5E6FF), t);
        });
        const uint32_t colors[] = {0x7FB2FF, 0x8CE0C0, 0xFFB4C8, 0xFFE08A, 0xB9A6FF};
        for (int i = 0; i < 14; ++i) {
            double size = 160 + Hash01(i, 1, 11) * 360;
            double x = Hash01(i, 2, 11) * s.Width(), y = Hash01(i, 3, 11) * s.Height();
            double turn = (Hash01(i, 4, 11) - 0.5) * 0.8;
            Glow(
                s,
                [&](cairo_t* c) {
                    cairo_save(c);
                    cairo_translate(c, x, y);
                    cairo_rotate(c, turn);
                    RoundedRect(c, -size / 2, -size / 2, size, size, size * 0.22);
                    cairo_restore(c);
                },
                18, Hex(colors[i % 5], 0.55));
        }
    }

    void Cell(Surface& s) const override {
        // A light tile with a soft bevel; tiles meet in a thin darker seam.
        double f = s.Width();
        s.Fill([](int, int) { return Hex(0xC9D2DE); });
        BoxLook look;
        look.top = Hex(0xF4F7FB);
        look.bottom = Hex(0xE2E8F0);
        look.rim = Hex(0xD5DDE8);
        look.radius = 0.1;
        look.rimWidth = 0.02;
        look.gloss = 0.25;
        look.shadow = 0;
        PaintBox(s, f * 0.02, f * 0.02, f * 0.96, f * 0.96, look);
    }

    void Wall(Surface& s) const override {
        double f = s.Width();
        BoxLook look;
        look.top = Hex(0x4B5A73);
        look.bottom = Hex(0x283247);
        look.rim = Hex(0x161D2B);
        look.radius = 0.16;
        look.rimWidth = 0.03;
        look.gloss = 0.22;
        look.shadow = 0.4;
        PaintBox(s, f * 0.05, f * 0.04, f * 0.9, f * 0.88, look);
    }
};

}  // namespace

std::unique_ptr<SkinArt> MakeDefaultSkin() {
    return std::make_unique<DefaultSkin>();
}

}  // namespace artgen
