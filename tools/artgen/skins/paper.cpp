// "paper": a school exercise book. Ruled cream paper with a margin and pencil doodles,
// squared-paper cells, cross-hatched walls, pieces like cut-out paper casting small
// shadows, cards and ink stamps for buttons, and pencil strokes drawn across the screen.
#include <algorithm>
#include <cmath>

#include "tools/artgen/paint.h"
#include "tools/artgen/shared_screens.h"
#include "tools/artgen/skin.h"

namespace artgen {

namespace {

// The same value appears as faceEdge in the palette below, so a change of pencil colour has to be
// made in both places.
const Color kGraphite = Hex(0x3A3A44);

// A hand-drawn line from (x0, y0) to (x1, y1): a little wobble and a grainy stroke.
void Pencil(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Color& c,
            uint32_t seed) {
    // The line is cut into pieces about 12 units long, at least two, and each point is pushed
    // sideways along the unit normal. The lower bound of 1e-9 avoids a division by zero when both
    // ends coincide; the normal is then 0 and the points all fall on one spot.
    double len = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(2, static_cast<int>(len / 12));
    double nx = -(y1 - y0) / std::max(len, 1e-9), ny = (x1 - x0) / std::max(len, 1e-9);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            // The noise is read by distance along the line, not by fraction, so short and long
            // lines wobble at the same rate. The second pass reads another row of the noise, so
            // the two strokes drift apart in places.
            double off = (Noise(t * len / 60, pass * 5.0, seed) - 0.5) * width * 1.4;
            cairo_line_to(cr, x0 + (x1 - x0) * t + nx * off, y0 + (y1 - y0) * t + ny * off);
        }
        // For an opaque colour, the passes have alpha 0.65 and 0.5, which makes 1 - 0.35 * 0.5 =
        // 0.825 where they overlap and leaves paler edges. The context isn't saved, so the round
        // cap, colour and thinner width stay set for the caller.
        cairo_set_line_width(cr, width * (pass == 0 ? 1.0 : 0.55));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetSource(cr, WithAlpha(c, c.a * (pass == 0 ? 0.65 : 0.5)));
        cairo_stroke(cr);
    }
}

// The sides are drawn in turn round the box, each ending slightly off the true corner so the shape
// isn't quite square. They use the seeds from seed to seed + 3, so that no two sides wobble alike.
void PencilBox(cairo_t* cr, double x, double y, double w, double h, double width, const Color& c,
               uint32_t seed) {
    double o = width * 0.8;  // corners overshoot, as when drawn quickly
    Pencil(cr, x - o, y, x + w + o, y + width * 0.3, width, c, seed);
    Pencil(cr, x + w, y - o, x + w - width * 0.3, y + h + o, width, c, seed + 1);
    Pencil(cr, x + w + o, y + h, x - o, y + h - width * 0.2, width, c, seed + 2);
    Pencil(cr, x, y + h + o, x + width * 0.2, y - o, width, c, seed + 3);
}

// The strip turns about its own centre (cx, cy), because the move comes before the rotation. Both
// colours are translucent and let what lies beneath show, so tape has to be drawn after the things
// it seems to hold.
void Tape(cairo_t* cr, double cx, double cy, double w, double h, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    SetSource(cr, Color{1, 0.98, 0.85, 0.55});
    cairo_fill_preserve(cr);
    SetSource(cr, Color{0.6, 0.55, 0.4, 0.3});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The result depends only on the pixel and the seed, so the same seed always gives the same sheet.
// The noise is stretched along y, which makes the fibres run upright, and the last factor holds
// their effect to about 0.025 lighter or darker.
Color PaperAt(int x, int y, uint32_t seed) {
    double n = Fbm(x / 90.0, y / 90.0, seed, 3);
    double fibre = Hash01(x, y, seed + 3) * 0.5 + Noise(x / 3.0, y / 11.0, seed + 5) * 0.5;
    return Shade(Mix(Hex(0xFBF6E6), Hex(0xF1E8CF), n), (fibre - 0.5) * 0.05);
}

// Nearly every edge here is drawn by Pencil or PencilBox over a flat shape or a PaperAt fill, with
// fixed seeds in place of stored state. Grain, where used, goes on after the shapes it should
// roughen.
class PaperSkin : public SkinArt {
public:
    std::string Name() const override { return "paper"; }
    std::string BackgroundFile() const override { return "paper_back.png"; }
    bool HasDotShadows() const override { return true; }

    // Button takes its card colours from face, faceYes and tintBase here and passes the whole
    // palette on for checked buttons, so an edit reaches both. The Medium card has its own blue in
    // Button.
    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x1C1B29);
        p.light = Hex(0xFBF6E6);
        p.primary = Hex(0x2E4C8C);
        p.secondary = Hex(0x8C8A9C);
        p.accent = Hex(0xE8B93C);
        p.face = Hex(0xF3EBD3);
        p.faceEdge = Hex(0x3A3A44);
        p.faceYes = Hex(0x2E6B47);
        p.tintBase = Hex(0x3F5487);
        p.panel = Hex(0x2B3A5C);
        p.panelEdge = Hex(0xE9E4D4);
        p.fade = Hex(0x1C1420);
        p.gold = Hex(0xE8B93C);
        p.goldDark = Hex(0x8F6414);
        return p;
    }

    GameColors Game() const override {
        GameColors g;
        g.cellHighlight = Hex(0x323232);
        g.text = Hex(0x14000A);
        g.title = Hex(0x3C1428);
        // The divisor must stay a floating-point number: 200 / 255 in integers is 0 and would make
        // the colour fully transparent.
        g.levelButton = Hex(0xFFFFFF, 200 / 255.0);
        g.messageBackdrop = Hex(0x28141E, 238 / 255.0);
        return g;
    }

    PieceStyle Pieces() const override {
        PieceStyle st;
        st.shading = 0.14;
        st.gloss = 0.12;
        st.grain = 0.3;
        st.outlineAlpha = 0.75;
        st.seed = 5;
        st.mark = PieceStyle::Mark::Stripe;
        return st;
    }

    void Background(Surface& s) const override {
        double w = s.Width(), h = s.Height();
        s.Fill([&](int x, int y) {
            Color c = PaperAt(x, y, 61);
            // The page darkens towards its edges. Both offsets run from -0.5 to 0.5 whatever the
            // page's shape, so the shade is 0 in the centre, 0.25 * 0.18 = 0.045 at the middle of
            // a side and 0.09 in a corner.
            double vx = (x - w / 2) / w, vy = (y - h / 2) / h;
            return Shade(c, -(vx * vx + vy * vy) * 0.18);
        });
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, 2.2);
        // Lines, margin, holes and doodles are placed in absolute pixels and don't scale with the
        // page. The doodles reach x = 1880 and y = 1044, so a smaller page would cut some of them
        // off.
        for (double y = 150; y < h; y += 58) {  // the ruled lines
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        SetSource(cr, Hex(0x7FA7D9, 0.5));
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, 170, 0);
        cairo_line_to(cr, 170, h);
        SetSource(cr, Hex(0xE06A6A, 0.7));
        cairo_stroke(cr);
        // Punched holes of a ring binder down the left.
        for (double y = 120; y < h; y += 280) {
            // The darker disc is 3 pixels smaller in radius and 3 lower, so the two meet at the
            // bottom and leave a light crescent 6 pixels deep at the top, which reads as the
            // thickness of the paper.
            Circle(cr, 70, y, 24);
            SetSource(cr, Hex(0xD8CFB6));
            cairo_fill(cr);
            Circle(cr, 70, y + 3, 21);
            SetSource(cr, Hex(0xB5AA8C));
            cairo_fill(cr);
        }
        // Doodles in pencil: a spiral, stars, dots joined by lines, a little house.
        Color lead = WithAlpha(kGraphite, 0.55);
        // Angle and radius grow together with t, giving three turns from the centre out to just
        // short of r. The lambda draws with lead, so that colour has to be defined before it.
        auto spiral = [&](double cx, double cy, double r) {
            cairo_new_path(cr);
            for (int i = 0; i < 200; ++i) {
                double t = i / 200.0, a = t * 6 * kPi;
                cairo_line_to(cr, cx + std::cos(a) * r * t, cy + std::sin(a) * r * t);
            }
            cairo_set_line_width(cr, 3);
            SetSource(cr, lead);
            cairo_stroke(cr);
        };
        // Kept to the margins the screens leave free: the left, the bottom and the far right.
        spiral(330, 170, 70);
        spiral(1820, 960, 55);
        for (auto [x, y, r] : {std::tuple{300.0, 620.0, 40.0}, {1850, 520, 30}, {1000, 1010, 34}}) {
            Star(cr, x, y, r, r * 0.45, 5, 0.2);
            cairo_set_line_width(cr, 3);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetSource(cr, lead);
            cairo_stroke(cr);
        }
        double pts[][2] = {{240, 780}, {340, 780}, {340, 880}, {440, 880}, {440, 960}};
        // The limit of 5 is the number of points in pts, giving four joining strokes; it has to
        // change along with the array.
        for (int i = 0; i + 1 < 5; ++i) {
            Pencil(cr, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 5, kGraphite, 90 + i);
        }
        for (auto& p : pts) {
            Circle(cr, p[0], p[1], 12);
            cairo_set_line_width(cr, 3);
            SetSource(cr, lead);
            cairo_stroke(cr);
        }
        // The grain comes last so that it also roughens the ruled lines and doodles, not just the
        // paper.
        Grain(s, 0.05, 2.5, 62);
    }

    void Cell(Surface& s) const override {
        // Squared paper: four small squares a side in faint blue, a pencil line round the cell.
        double f = s.Width();
        s.Fill([&](int x, int y) { return PaperAt(x, y, 63); });
        cairo_t* cr = s.Cr();
        cairo_set_line_width(cr, f * 0.008);
        // Lines at one, two and three quarters make the four squares. They share one path, so
        // crossings are painted once and don't turn darker under the translucent blue.
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, i * f / 4, 0);
            cairo_line_to(cr, i * f / 4, f);
            cairo_move_to(cr, 0, i * f / 4);
            cairo_line_to(cr, f, i * f / 4);
        }
        SetSource(cr, Hex(0x8FB4E0, 0.45));
        cairo_stroke(cr);
        // Half of this line falls outside the tile, as it is centred on the border, so
        // neighbouring cells together show its full width.
        cairo_set_line_width(cr, f * 0.04);
        cairo_rectangle(cr, 0, 0, f, f);
        SetSource(cr, Hex(0x8B8FA8, 0.8));
        cairo_stroke(cr);
    }

    void Wall(Surface& s) const override {
        // A square filled in hard with pencil: cross-hatching over a grey wash.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        cairo_save(cr);
        // The clip cuts the hatching to the rounded square, since the strokes run the full height
        // of the tile and well past its sides.
        RoundedRect(cr, f * 0.07, f * 0.07, f * 0.86, f * 0.86, f * 0.04);
        cairo_clip(cr);
        SetSource(cr, Hex(0x6E6C7A));
        cairo_paint(cr);
        for (int dir = 0; dir < 2; ++dir) {
            // Each direction gets 24 slanted strokes 0.07 f apart. The count starts below zero
            // because a stroke sloping right must begin left of the tile to cross its lower left
            // part: i = -8 starts at x = -0.56 f. The seed bases of 100 and 200 keep the seeds
            // positive and the two sets distinct.
            for (int i = -8; i < 16; ++i) {
                double d = i * f * 0.07;
                if (dir == 0) {
                    Pencil(cr, d, 0, d + f, f, f * 0.02, Hex(0x2A2833), 100 + i);
                } else {
                    Pencil(cr, d + f, 0, d, f, f * 0.02, Hex(0x2A2833), 200 + i);
                }
            }
        }
        // The clip is dropped first, or it would trim the overshooting corners of the pencil
        // frame.
        cairo_restore(cr);
        PencilBox(cr, f * 0.07, f * 0.07, f * 0.86, f * 0.86, f * 0.03, Hex(0x1C1B29), 7);
        Grain(s, 0.25, 2, 64);
    }

    void Bridge(Surface& s) const override {
        // Two pencil rails with cross strokes, as a child draws a bridge.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        for (double x : {f * 0.24, f * 0.76}) {
            SoftShadow(
                s, [&](cairo_t* c) { cairo_rectangle(c, x - f * 0.04, 0, f * 0.08, f); }, 0, 0,
                f * 0.02, Color{0, 0, 0, 0.3});
            cairo_rectangle(cr, x - f * 0.035, 0, f * 0.07, f);
            SetSource(cr, Hex(0xF3EBD3));
            cairo_fill(cr);
            // The long strokes start and end 4 units outside the tile, so their round ends are
            // hidden and the rails run on unbroken into the next tile.
            Pencil(cr, x - f * 0.035, -4, x - f * 0.035, f + 4, f * 0.018, kGraphite, 31);
            Pencil(cr, x + f * 0.035, -4, x + f * 0.035, f + 4, f * 0.018, kGraphite, 32);
            // The steps give seven cross strokes, from 0.08 f to 0.92 f, each dropping 0.03 f from
            // left to right.
            for (double y = f * 0.08; y < f; y += f * 0.14) {
                Pencil(cr, x - f * 0.035, y, x + f * 0.035, y + f * 0.03, f * 0.012, kGraphite, 33);
            }
        }
    }

    void Tube(Surface& s) const override {
        // A paper strip rolled into a tunnel: shaded walls and pencil edges.
        double f = s.Width();
        cairo_t* cr = s.Cr();
        for (int side = 0; side < 2; ++side) {
            // The strips leave the lane from 0.26 f to 0.74 f open. The colours are swapped for
            // the lower strip, so both are dark at the outer edge and light next to the lane.
            double y0 = side == 0 ? f * 0.03 : f * 0.74, y1 = side == 0 ? f * 0.26 : f * 0.97;
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
            cairo_pattern_add_color_stop_rgb(g, 0, side ? 0.95 : 0.72, side ? 0.92 : 0.69,
                                             side ? 0.84 : 0.62);
            cairo_pattern_add_color_stop_rgb(g, 1, side ? 0.72 : 0.95, side ? 0.69 : 0.92,
                                             side ? 0.62 : 0.84);
            cairo_rectangle(cr, 0, y0, f, y1 - y0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            Pencil(cr, -4, y0, f + 4, y0, f * 0.018, kGraphite, 40 + side);
            Pencil(cr, -4, y1, f + 4, y1, f * 0.018, kGraphite, 42 + side);
        }
        // These two strokes mark the mouths of the tunnel and run across the open lane as well as
        // both strips.
        for (double x : {f * 0.05, f * 0.95}) {
            Pencil(cr, x, f * 0.03, x, f * 0.97, f * 0.02, kGraphite, 44);
        }
    }

    void Button(Surface& s, ButtonKind kind, ButtonState state) const override {
        double w = s.Width(), h = s.Height();
        // Tinted kinds get a card of their own here; only the Checked state goes to the shared
        // painter. Every tinted kind also counts as dark, which selects the pale outline further
        // down.
        bool tinted =
            kind == ButtonKind::Size || kind == ButtonKind::Small || kind == ButtonKind::Editor;
        bool dark = tinted || kind == ButtonKind::Medium || kind == ButtonKind::MediumYes;
        if (state == ButtonState::Checked) {
            PaintButton(s, Colors(), kind, state);
            return;
        }
        // Light cards for the menu, dark ink cards and stamps where the game writes white.
        Color card = kind == ButtonKind::MediumYes ? Colors().faceYes
                     : tinted                      ? Colors().tintBase
                     : dark                        ? Hex(0x3C4F78)
                                                   : Colors().face;
        // The colour is greyed before the grain is computed from it, so the whole card changes and
        // not just its outline.
        if (state == ButtonState::Disabled) {
            card = Disabled(card);
        }
        double press = state == ButtonState::Pressed ? 1 : 0;
        // Pressing moves the card down 0.03 h and cuts the shadow's offset from 0.06 h to 0.02 h.
        // Outline and tape are placed from the same x and y, so they move along with the card.
        double x = w * 0.05, y = h * 0.07 + press * h * 0.03, bw = w * 0.9, bh = h * 0.8;
        cairo_t* cr = s.Cr();
        SoftShadow(
            s, [&](cairo_t* c) { cairo_rectangle(c, x, y, bw, bh); }, w * 0.01,
            h * (0.06 - 0.04 * press), h * 0.04, Color{0.2, 0.15, 0.1, 0.45});
        // The card: its colour with a paper grain, drawn inside the rectangle only.
        Surface grain(s.Width(), s.Height());
        // The paper's red value is turned into a small lightening or darkening of the card colour.
        // Paper at 0.984 adds about 0.05, which would lift a face red of 0.953 past 1, hence the
        // clamps. A separate surface is used because filling s directly would paint over the
        // shadow.
        grain.Fill([&](int px, int py) {
            Color paper = PaperAt(px, py, 65);
            double tone = (paper.r - 0.95) * 1.5;
            return Color{std::clamp(card.r + tone, 0.0, 1.0), std::clamp(card.g + tone, 0.0, 1.0),
                         std::clamp(card.b + tone, 0.0, 1.0), 1};
        });
        cairo_save(cr);
        cairo_rectangle(cr, x, y, bw, bh);
        cairo_clip(cr);
        cairo_set_source_surface(cr, grain.Raw(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        Color line = dark ? Hex(0xE9E4D4, 0.85) : Hex(0x2A2833);
        // The outline is at least 2 pixels wide so that it stays visible on small buttons. The box
        // is inset by lw, more than the 0.8 lw by which its corners overshoot, so the stroke ends
        // stay on the card.
        double lw = std::max(2.0, h * 0.025);
        PencilBox(cr, x + lw, y + lw, bw - 2 * lw, bh - 2 * lw, lw, line,
                  static_cast<uint32_t>(kind) + 70);
        if (!tinted && state != ButtonState::Disabled) {
            Tape(cr, x + bw * 0.12, y + bh * 0.02, h * 0.42, h * 0.16, -0.35);
        }
    }

    void Panel(Surface& s) const override {
        // A dark blue card with a pencil frame and tape at two corners.
        double w = s.Width(), h = s.Height(), u = std::min(w, h);
        PaintPanel(s, Colors());
        cairo_t* cr = s.Cr();
        PencilBox(cr, u * 0.08, u * 0.075, w - u * 0.16, h - u * 0.16, u * 0.008,
                  Hex(0xE9E4D4, 0.7), 81);
        // The strips go on after the frame so that they cover its upper corners, and their
        // opposite angles mirror each other.
        Tape(cr, u * 0.08, u * 0.05, u * 0.2, u * 0.06, -0.6);
        Tape(cr, w - u * 0.08, u * 0.05, u * 0.2, u * 0.06, 0.6);
    }

    void Extras(ArtOutput& out, const std::string& dir) const override {
        // A pencil stroke drawn across the page, left to right, that fades.
        Surface stroke(1400, 40);
        // The image is twice the size of the 700 by 20 clip below. The stroke stops 12 pixels from
        // each end, which leaves room for the round cap of radius 7.
        Pencil(stroke.Cr(), 12, 20, 1388, 22, 14, kGraphite, 17);
        Grain(stroke, 0.35, 2, 66);
        out.AddImage(dir + "line_h.png", stroke);
        Clip clip;
        clip.width = 700;
        clip.height = 20;
        // Each key differs only in frame, width and alpha. A y of 10 with a pivot of 10 centres
        // the 20 unit height in the clip, and the image name must match the file added above,
        // without dir.
        auto key = [](int frame, int width, int alpha) {
            Key k = Element(frame, 0, 10, width, 20);
            k.image = "line_h.png";
            k.pivotY = 10;
            k.alpha = alpha;
            return k;
        };
        // The width goes from 0 to 700 over frames 0 to 14 at alpha 200, which draws the stroke
        // from left to right. The alpha reaches 0 at frame 72, and Hold(40) stands between the
        // drawing and the fade.
        clip.Add("stroke").keys = {key(0, 0, 200), key(14, 700, 200), Hold(40), key(72, 700, 0)};
        out.AddClip(dir + "line_h.act", clip);

        LogoLook look;
        look.fills = {Hex(0xE5675B), Hex(0xF2B93B), Hex(0x4F86C6), Hex(0x5CAB6B),
                      Hex(0x9A6FC8), Hex(0xEE8A3C), Hex(0x48A9A6), Hex(0xE5675B)};
        look.letters.ink = Hex(0x2A2833);
        look.letters.sheen = 0.15;
        look.letters.shadow = 0.25;
        // At least four boxes are needed, because the underline starts at the left edge of the
        // fourth and ends at the right edge of the last. It begins 16 units below the last box and
        // ends 12 below, so it rises slightly. It is drawn after the grain and keeps its own
        // texture.
        look.decorate = [](Surface& s, double k, const std::vector<std::array<double, 4>>& boxes) {
            // Pencil hatching over the letters and a scribbled underline.
            Grain(s, 0.3, 2 * k, 67);
            const auto& first = boxes[3];
            const auto& last = boxes.back();
            Pencil(s.Cr(), first[0] * k, (last[1] + last[3] + 16) * k, (last[0] + last[2]) * k,
                   (last[1] + last[3] + 12) * k, 6 * k, kGraphite, 68);
        };
        BuildLogo(out, dir + "logo/", look);
    }
};

}  // namespace

std::unique_ptr<SkinArt> MakePaperSkin() {
    return std::make_unique<PaperSkin>();
}

}  // namespace artgen
