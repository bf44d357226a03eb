// Contact sheets, composed with the engine's own rules: faces shown with their one-pixel
// inset and tinted by the skin's colours, pieces tinted by the pair palette, dialogs laid out
// from their clips' elements, and captions in the game's face (DejaVu Sans).
#include "tools/artgen/contact_sheet.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "tools/artgen/png_file.h"

namespace artgen {

namespace {

// If this font cannot be opened, Fonts has no face and the sheets are drawn without captions.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The pair colours of the board (colours 16 to 31 repeat 0 to 15, but for 24 and 27).
Color PairColor(int c) {
    static const uint32_t kPalette[16] = {
        0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x646414,
        0x00A0A0, 0xA0A0A0, 0x1414A0, 0x14A000, 0xA01414, 0x641414, 0x146414, 0x141464};
    if (c == 24) {
        return Hex(0x14A0A0);
    }
    if (c == 27) {
        return Hex(0x14A014);
    }
    // The low four bits pick the entry, so colour 18 repeats colour 2, blue. The two exceptions
    // must be tested first, or 24 and 27 would come out as colours 8 and 11.
    return Hex(kPalette[c & 15]);
}

// Owns the FreeType library, the font face and the cairo face made from it. If a step of the
// set-up fails, Face() stays null, which Sheet::Text takes as "draw no text".
class Fonts {
public:
    Fonts() {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, kFontPath, 0, &face_) == 0) {
            cairoFace_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
        }
    }
    ~Fonts() {
        // Released in the reverse order of creation: the cairo face uses the FreeType face, and
        // that face belongs to the library.
        if (cairoFace_) {
            cairo_font_face_destroy(cairoFace_);
        }
        if (face_) {
            FT_Done_Face(face_);
        }
        if (library_) {
            FT_Done_FreeType(library_);
        }
    }
    cairo_font_face_t* Face() const { return cairoFace_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    cairo_font_face_t* cairoFace_ = nullptr;
};

// A rectangle in canvas pixels, with (x, y) at its top left corner.
struct Rect {
    double x, y, w, h;
};

// Draws the parts of one skin's sheet straight onto the canvas, so later calls cover earlier ones.
// It keeps references to the art, the skin, the fonts and the canvas, which must outlive it.
// Images are looked up by name, and one that is not found is left out of the sheet.
class Sheet {
public:
    Sheet(const ArtOutput& art, const SkinArt& skin, const Fonts& fonts, Image& canvas)
        : art_(art),
          skin_(skin),
          fonts_(fonts),
          out_(canvas),
          game_(skin.Game()),
          dir_("gui/skin_" + skin.Name() + "/") {}

    // Looks in the folder of this skin, while Shared() takes the name as a full path in the
    // output. Both can return null, so callers test the result or pass it to Face(), which accepts
    // null.
    const Image* Skin(const std::string& name) const { return art_.FindImage(dir_ + name); }
    const Image* Shared(const std::string& name) const { return art_.FindImage(name); }

    // An image drawn the way a GUI state animation shows it: inset by a pixel, fitted
    // uniformly and centred in the rectangle.
    void Face(const Image* img, Rect r, const Color& tint = Color{1, 1, 1, 1}) {
        if (!img) {
            return;
        }
        // A 102 x 52 image has 100 x 50 pixels inside its border. In a 200 x 200 rectangle the
        // scale is min(2, 4) = 2, so it covers 200 x 100 and starts 50 pixels down.
        double sw = img->Width() - 2, sh = img->Height() - 2;
        double k = std::min(r.w / sw, r.h / sh);
        double w = sw * k, h = sh * k;
        DrawImage(out_, *img, 1, 1, sw, sh, r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h, tint);
    }

    // Draws the caption on a surface of its own, the size of the rectangle, and then copies that
    // onto the canvas. Text wider than the rectangle is therefore cut at its edges.
    void Text(const std::string& text, Rect r, double size, const Color& color) {
        if (!fonts_.Face() || text.empty()) {
            return;
        }
        Surface s(static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h)));
        cairo_t* cr = s.Cr();
        cairo_set_font_face(cr, fonts_.Face());
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        // Centres by the advance width and by the font's ascent and descent, not by the ink, so
        // captions of one size in equal rectangles share a baseline whether or not they have
        // letters such as "g".
        cairo_move_to(cr, (r.w - ext.x_advance) / 2,
                      (r.h - (fe.ascent + fe.descent)) / 2 + fe.ascent);
        SetSource(cr, color);
        cairo_show_text(cr, text.c_str());
        Image img = s.ToImage();
        // The surface was rounded up to whole pixels, so it is fitted back into the exact
        // rectangle.
        DrawImage(out_, img, 0, 0, img.Width(), img.Height(), r.x, r.y, r.w, r.h);
    }

    void Button(const std::string& face, Rect r, const std::string& caption, const Color& text,
                double size, const Color& tint = Color{1, 1, 1, 1}) {
        Face(Skin(face), r, tint);
        Text(caption, r, size, text);
    }

    // Must come first, since it covers the whole canvas. The picture is stretched to the canvas
    // without keeping its proportions, and the skin's overlay, if it has one, goes over it.
    void Background() {
        const Image* bg = Skin(skin_.BackgroundFile());
        if (bg) {
            DrawImage(out_, *bg, 0, 0, bg->Width(), bg->Height(), 0, 0, out_.Width(),
                      out_.Height());
        }
        if (game_.overlay) {
            FillRect(out_, 0, 0, out_.Width(), out_.Height(), game_.overlayColor);
        }
    }

    void Board(double x0, double y0, double cell);
    void Swatches(double x0, double y0, double cell);
    void Dialog(const std::string& clipName, Rect r, const std::string& title,
                const std::string& text, const std::string& currency);
    void Pile(Rect r, const std::string& count);
    void Logo(Rect r);

private:
    void Piece(int code, int color, double x, double y, double cell);

    const ArtOutput& art_;
    const SkinArt& skin_;
    const Fonts& fonts_;
    Image& out_;
    GameColors game_;
    std::string dir_;
};

// Draws one piece of a 4 x 4 sheet into a cell. The code gives the column by code % 4 and the row
// by code / 4; code 0 means nothing to draw. Colours below 16 use the first sheet, the others the
// second.
void Sheet::Piece(int code, int color, double x, double y, double cell) {
    const Image* sheet = Skin(color < 16 ? "dots_skin1.png" : "dots_skin2.png");
    if (!sheet || code == 0) {
        return;
    }
    // With a sheet 512 pixels wide, f is 128. Code 6 is then column 2, row 1, and the source
    // starts at (257, 129) with 126 x 126 pixels, leaving out a one-pixel border that would bring
    // in the neighbouring pieces when scaled.
    double f = sheet->Width() / 4.0;
    double sx = f * (code % 4) + 1, sy = f * (code / 4) + 1;
    const Image* shadow = Skin(color < 16 ? "dots_skin1_shadow.png" : "dots_skin2_shadow.png");
    if (shadow) {
        // The shadow goes under the piece, untinted. It is moved down by 2% and made 4% taller: in
        // a 100-pixel cell it starts 2 pixels lower and is 104 high.
        DrawImage(out_, *shadow, sx, sy, f - 2, f - 2, x, y + cell * 0.02, cell, cell * 1.04,
                  Color{1, 1, 1, 150 / 255.0});
    }
    DrawImage(out_, *sheet, sx, sy, f - 2, f - 2, x, y, cell, cell, PairColor(color));
}

// A small level: paths with corners, a bridge crossing, a tube, a path still being drawn,
// walls in the spare cells, pairs of both dot sheets, and the tutorial hand.
void Sheet::Board(double x0, double y0, double cell) {
    // Cells are (column, row), listed from one dot to the other. Consecutive cells must be
    // neighbours and a path needs at least two, because the pieces are chosen from the steps
    // between them.
    struct Path {
        int color;
        std::vector<std::pair<int, int>> cells;
        bool complete = true;
    };
    // The paths fill the 8 x 8 board except for (4, 7), (5, 7) and (6, 7), which become walls.
    // Cell (3, 3) is used twice, by colours 6 and 5, where the bridge goes.
    const std::vector<Path> paths = {
        {0, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        {3, {{0, 1}, {1, 1}}},
        {2, {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}}},
        {6, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {5, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {1, {{4, 1}, {5, 1}, {6, 1}, {6, 2}, {5, 2}, {4, 2}}},
        {9, {{6, 3}, {7, 3}, {7, 4}, {7, 5}}},
        {4, {{4, 4}, {5, 4}, {6, 4}}},
        {18, {{0, 4}, {1, 4}, {2, 4}, {2, 5}, {2, 6}}},
        {16, {{0, 5}, {0, 6}, {0, 7}, {1, 7}, {2, 7}, {3, 7}}},
        {13, {{4, 5}, {5, 5}, {6, 5}, {6, 6}, {7, 6}, {7, 7}}},
        {15, {{3, 6}, {4, 6}, {5, 6}}, false},
        {23, {{1, 5}, {1, 6}}},
    };
    const std::pair<int, int> bridge{3, 3}, tube{5, 4};
    // Indexed by row first. The last cell of the unfinished path counts as used too, since its dot
    // stands there.
    bool used[8][8] = {};
    for (const Path& p : paths) {
        for (auto [x, y] : p.cells) {
            used[y][x] = true;
        }
    }
    // The drawing order from here on is cells, highlights, dots and paths, walls, bridge and tube,
    // markers, then the hand. Changing it would hide parts of the board.
    const Image* cellImg = Skin("cell.png");
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (cellImg) {
                DrawImage(out_, *cellImg, 0, 0, cellImg->Width(), cellImg->Height(), x0 + x * cell,
                          y0 + y * cell, cell, cell);
            }
        }
    }
    // Highlights of the completed paths, settled at their final alpha.
    for (const Path& p : paths) {
        if (!p.complete) {
            continue;
        }
        for (auto [x, y] : p.cells) {
            FillRect(out_, x0 + x * cell, y0 + y * cell, cell, cell,
                     WithAlpha(game_.cellHighlight, 32 / 255.0));
        }
    }
    // Picks the piece for a path's end from the direction of its one neighbour: codes 2 to 5 for
    // an end on a dot, 8 to 11 for a loose end. From (0, 1) to (1, 1) dx is 1, which gives 5 with
    // a dot and 9 without.
    auto link = [](std::pair<int, int> from, std::pair<int, int> to, bool dot) {
        int dx = to.first - from.first, dy = to.second - from.second;
        if (dot) {
            return dy < 0 ? 2 : dy > 0 ? 3 : dx < 0 ? 4 : 5;
        }
        return dx < 0 ? 8 : dx > 0 ? 9 : dy < 0 ? 10 : 11;
    };
    // Picks the piece for a cell between two others; swapping u and v makes no difference.
    // Straight runs give 6 or 7, corners 12 to 15. In the first path (2, 0) has neighbours to the
    // left and below, so it gets 13; rows count downwards.
    auto middle = [](std::pair<int, int> p, std::pair<int, int> u, std::pair<int, int> v) {
        if (u.second == p.second && v.second == p.second)
            return 6;
        if (u.first == p.first && v.first == p.first)
            return 7;
        bool left = u.first < p.first || v.first < p.first;
        bool right = u.first > p.first || v.first > p.first;
        bool up = u.second < p.second || v.second < p.second;
        bool down = u.second > p.second || v.second > p.second;
        if (left && down)
            return 13;
        if (right && down)
            return 15;
        if (left && up)
            return 12;
        // Neighbours that form neither a line nor a corner give 0, which Piece() skips.
        if (!right || !up)
            return 0;
        return 14;
    };
    for (const Path& p : paths) {
        const auto& c = p.cells;
        // An unfinished path stops one cell short of its second dot. Colour 15 draws two of its
        // three cells: (3, 6) as a dot end with code 5, and (4, 6) as a loose end with code 8.
        size_t drawn = p.complete ? c.size() : c.size() - 1;
        auto at = [&](std::pair<int, int> q) {
            return std::pair{x0 + q.first * cell, y0 + q.second * cell};
        };
        auto [ax, ay] = at(c.front());
        auto [bx, by] = at(c.back());
        // Both dots are drawn even when the path is unfinished, and before the path pieces that go
        // over them.
        Piece(1, p.color, ax, ay, cell);
        Piece(1, p.color, bx, by, cell);
        for (size_t i = 0; i < drawn; ++i) {
            int code;
            // The first cell is tested before the last, so it is linked to its successor c[1]. The
            // last drawn cell looks back to its predecessor instead.
            if (i == 0) {
                code = link(c[0], c[1], true);
            } else if (i + 1 == drawn) {
                code = link(c[i], c[i - 1], p.complete);
            } else {
                code = middle(c[i], c[i - 1], c[i + 1]);
            }
            auto [px, py] = at(c[i]);
            Piece(code, p.color, px, py, cell);
        }
    }
    const Image* marker = Shared("gui/marker1.png");
    const Image* wall = Skin("wall.png");
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (used[y][x]) {
                continue;
            }
            // A faint white veil lightens the spare cell first; the wall over it is the top left
            // frame of a sheet four frames wide.
            FillRect(out_, x0 + x * cell, y0 + y * cell, cell, cell, Color{1, 1, 1, 50 / 255.0});
            if (wall) {
                double f = wall->Width() / 4.0;
                DrawImage(out_, *wall, 0, 0, f, f, x0 + x * cell, y0 + y * cell, cell, cell);
            }
        }
    }
    // Drawn after the paths so that it covers the crossing, where the vertical piece of colour 6
    // and the horizontal one of colour 5 lie on top of each other.
    if (const Image* b = Skin("bridge.png")) {
        DrawImage(out_, *b, 1, 1, b->Width() - 2, b->Height() - 2, x0 + bridge.first * cell,
                  y0 + bridge.second * cell, cell, cell);
    }
    if (const Image* t = Skin("tube.png")) {
        DrawImage(out_, *t, 1, 1, t->Width() - 2, t->Height() - 2, x0 + tube.first * cell,
                  y0 + tube.second * cell, cell, cell);
    }
    // Markers on a few dots, tinted against their dots as the board tints them.
    if (marker) {
        double f = marker->Width() / 3.0;
        for (const Path& p : {paths[0], paths[3], paths[6], paths[11]}) {
            Color c = PairColor(p.color);
            // The mean brightness decides whether the marker is lighter or darker than its dot.
            // Red has a mean of 85, below half, so 120 is added and the clamp keeps its red at
            // full; white has 255, so 120 is subtracted.
            int m = (static_cast<int>(c.r * 255) + static_cast<int>(c.g * 255) +
                     static_cast<int>(c.b * 255)) /
                    3;
            double d = m / 255.0 > 0.5 ? -120 / 255.0 : 120 / 255.0;
            Color tint{std::clamp(c.r + d, 0.0, 1.0), std::clamp(c.g + d, 0.0, 1.0),
                       std::clamp(c.b + d, 0.0, 1.0), 1};
            int pc = p.color & 15;
            // Chooses one of the marker sheet's three frames by colour. The four paths used here
            // have colours 0, 6, 9 and 15, giving frames 0, 0, 1 and 2, so each frame appears.
            int frame = pc <= 6 ? 0 : pc == 7 ? 2 : pc <= 12 ? 1 : 2;
            auto [x, y] = p.cells.front();
            DrawImage(out_, *marker, frame * f, 0, f, f, x0 + x * cell, y0 + y * cell, cell, cell,
                      tint);
        }
    }
    if (const Image* hand = Skin("hand.png")) {
        // The clip puts the fingertip (12, 7 of 80) on the cell's centre; 80 world units.
        double k = cell / 100.0;
        double cx = x0 + 4.5 * cell, cy = y0 + 6.5 * cell;
        DrawImage(out_, *hand, 1, 1, hand->Width() - 2, hand->Height() - 2, cx - 12 * k, cy - 7 * k,
                  80 * k, 80 * k);
    }
}

// Every pair colour of both sheets as a dot with a stub of path.
void Sheet::Swatches(double x0, double y0, double cell) {
    const Image* cellImg = Skin("cell.png");
    for (int sheet = 0; sheet < 2; ++sheet) {
        for (int i = 0; i < 16; ++i) {
            // A swatch is two cells wide, so four of them fill 8 cells and the second block starts
            // half a cell further on. Colour 21 is sheet 1, i = 5: it lies 10.5 cells to the right
            // and one row down.
            double x = x0 + sheet * 8.5 * cell + (i % 4) * 2 * cell, y = y0 + (i / 4) * cell;
            for (int k = 0; k < 2; ++k) {
                if (cellImg) {
                    DrawImage(out_, *cellImg, 0, 0, cellImg->Width(), cellImg->Height(),
                              x + k * cell, y, cell, cell);
                }
            }
            // Code 5 is a dot with its path leaving to the right and code 8 a loose end coming
            // from the left, so the two meet at the edge between the cells.
            Piece(5, sheet * 16 + i, x, y, cell);
            Piece(8, sheet * 16 + i, x + cell, y, cell);
        }
    }
}

// Lays the dialog out from the layers of its clip. A layer with an image shows that image; one
// without is an empty box, and its name decides which text or button goes there. Other names are
// passed over.
void Sheet::Dialog(const std::string& clipName, Rect r, const std::string& title,
                   const std::string& text, const std::string& currency) {
    const Clip* clip = art_.FindClip(dir_ + clipName);
    if (!clip) {
        return;
    }
    FillRect(out_, r.x - 30, r.y - 30, r.w + 60, r.h + 60, game_.messageBackdrop);
    // The width alone sets the scale, so the caller must give r the clip's proportions for the
    // backdrop to fit.
    double k = r.w / clip->width;
    for (const Layer& layer : clip->layers) {
        // The last keyframe shows the dialog once its animation has settled. This needs a key in
        // the layer, which CheckClip demands.
        const Key& last = layer.keys.back();
        // x and y locate the pivot, so it is subtracted to get the corner. For an Element() the
        // pivot is 0 and the corner is (x, y) itself.
        Rect box{r.x + (last.x - last.pivotX) * k, r.y + (last.y - last.pivotY) * k, last.width * k,
                 last.height * k};
        if (!last.image.empty()) {
            std::string path = dir_ + last.image;
            if (const Image* img = art_.FindImage(path)) {
                DrawImage(out_, *img, 1, 1, img->Width() - 2, img->Height() - 2, box.x, box.y,
                          box.w, box.h);
            }
        } else if (layer.name == "title") {
            Text(title, box, 26 * k * 1.2, game_.messageTitle);
        } else if (layer.name == "text") {
            Text(text, box, 22 * k * 1.2, game_.messageText);
        } else if (layer.name == "currency") {
            Text(currency, box, 26 * k * 1.2, game_.messageCurrency);
        } else if (layer.name == "btn1") {
            Button("button_medium_g.png", box, "YES", game_.messageButtonText, 22 * k * 1.2);
        } else if (layer.name == "btn2") {
            Button("button_medium.png", box, "NO", game_.messageButtonText, 22 * k * 1.2);
        }
    }
}

// Shows the pile at its first keyframes, unlike Dialog(), which takes the last ones.
void Sheet::Pile(Rect r, const std::string& count) {
    const Clip* clip = art_.FindClip(dir_ + "paid/token_pile.act");
    if (!clip) {
        return;
    }
    double k = r.w / clip->width;
    double coinX = 0, coinY = 0;
    for (const Layer& layer : clip->layers) {
        const Key& first = layer.keys.front();
        // The counter's position is added to the coin's, so the coin layer must come before the
        // counter in the clip; otherwise the offset is still 0 when the counter is placed.
        if (layer.name == "coin") {
            coinX = first.x;
            coinY = first.y;
        }
        if (layer.name == "counter") {
            Rect box{r.x + (coinX + first.x) * k, r.y + (coinY + first.y) * k, first.width * k,
                     first.height * k};
            Text(count, box, 26 * k * 1.4, Color{1, 1, 1, 1});
            continue;
        }
        // Layers that start hidden are left out, as the still shows the opening frame.
        if (first.image.empty() || !first.visible) {
            continue;
        }
        if (const Image* img = art_.FindImage(dir_ + "paid/" + first.image)) {
            DrawImage(out_, *img, 1, 1, img->Width() - 2, img->Height() - 2,
                      r.x + (first.x - first.pivotX) * k, r.y + (first.y - first.pivotY) * k,
                      first.width * k, first.height * k);
        }
    }
}

// A skin's own logo takes precedence over the shared one. If neither exists, Face() receives null
// and draws nothing.
void Sheet::Logo(Rect r) {
    const Image* logo = Skin("logo/logo.png");
    if (!logo) {
        logo = Shared("gui/logo/logo.png");
    }
    Face(logo, r);
}

// One sheet, in the proportions of a 1920 x 1080 window (1.875 pixels per screen unit).
Image ComposeSheet(const ArtOutput& art, const SkinArt& skin, const Fonts& fonts) {
    // The canvas is 1024 x 576 screen units. Positions below are given in those units and
    // multiplied by u.
    Image canvas(1920, 1080);
    Sheet s(art, skin, fonts, canvas);
    GameColors g = skin.Game();
    s.Background();
    // The game's button bar: size faces tinted by the skin's button colours, with icons.
    const double u = 1.875;
    const char* icons[] = {"gui/menu.png", "gui/tip.png", "gui/replay.png"};
    for (int i = 0; i < 4; ++i) {
        Rect r{9 * u, (12 + i * 84) * u, 70 * u, 70 * u};
        // The second button is shown pressed, the third disabled with its icon dimmed to match,
        // and the fourth carries the clock instead of an icon.
        Color tint = i == 1 ? g.buttonPressed : i == 2 ? Hex(0xA0A0A0, 160 / 255.0) : g.button;
        s.Face(s.Skin("button_size.png"), r, tint);
        if (i < 3) {
            s.Face(s.Shared(icons[i]), r, i == 2 ? Hex(0xBEBEBE, 160 / 255.0) : Color{1, 1, 1, 1});
        } else {
            s.Text("01:42", r, 17 * u, Color{1, 1, 1, 1});
        }
    }
    s.Face(s.Skin("button_size_clicked.png"), Rect{9 * u, 360 * u, 70 * u, 70 * u}, g.button);
    s.Text("8x8", Rect{9 * u, 360 * u, 70 * u, 70 * u}, 17 * u, Color{1, 1, 1, 1});
    s.Face(s.Skin("button_editor.png"), Rect{9 * u, 444 * u, 70 * u, 70 * u}, g.button);
    s.Face(s.Shared("gui/create_bridge.png"), Rect{9 * u, 444 * u, 70 * u, 70 * u});

    // Eight cells of 46 units make the board 368 wide, from 100 to 468, and end it at 380 down.
    // The swatches start at 394 and are 16.5 * 22.5 = 371 units wide, which keeps both left of the
    // menu at 490.
    s.Board(100 * u, 12 * u, 46 * u);
    s.Swatches(100 * u, 394 * u, 22.5 * u);

    // Menu buttons in their three states, with the menu's caption colour.
    const char* faces[] = {"button.png", "button_clicked.png", "button_disabled.png"};
    const char* captions[] = {"PLAY", "OPTIONS", "EXIT"};
    for (int i = 0; i < 3; ++i) {
        s.Button(faces[i], Rect{490 * u, (12 + i * 90) * u, 240 * u, 80 * u}, captions[i], g.title,
                 26 * u);
    }
    s.Logo(Rect{745 * u, 8 * u, 270 * u, 156 * u});
    // Level buttons: tinted, the next one glowing, two locked.
    for (int i = 0; i < 5; ++i) {
        Rect r{(490 + i * 78) * u, 290 * u, 70 * u, 70 * u};
        bool locked = i >= 3;
        s.Face(s.Skin("button_small.png"), r, locked ? Hex(0xA0A0A0, 140 / 255.0) : g.levelButton);
        s.Text(std::to_string(i + 1), r, 26 * u,
               locked ? Hex(0x9696BE, 100 / 255.0) : Color{1, 1, 1, 1});
        if (i == 2) {
            // The glow is larger than the 70-unit button by 6 units on each side, hence 82, and is
            // drawn over it.
            s.Face(s.Skin("nextlevel.png"), Rect{r.x - 6 * u, r.y - 6 * u, 82 * u, 82 * u},
                   WithAlpha(skin.Colors().accent, 0.8));
        }
    }
    // The height follows from 620 : 380 proportions, about 172 units for a width of 280. The pile
    // below does the same with 320 : 250.
    s.Dialog("text_panel.act", Rect{730 * u, 190 * u, 280 * u, 280 * 380 / 620.0 * u}, "WARNING",
             "Really leave the game?", "");
    s.Pile(Rect{490 * u, 380 * u, 200 * u, 200 * 250 / 320.0 * u}, "12");
    // The token counter and the volume slider.
    s.Face(s.Skin("paid/token.png"), Rect{700 * u, 380 * u, 70 * u, 70 * u});
    s.Text("5", Rect{700 * u, 380 * u, 70 * u, 70 * u}, 26 * u, Color{1, 1, 1, 1});
    if (const Image* back = s.Skin("slider_back.png")) {
        double w = back->Width() * u * 0.7, h = back->Height() * u * 0.7;
        Rect r{790 * u, 400 * u, w, h};
        DrawImage(canvas, *back, 0, 0, back->Width(), back->Height(), r.x, r.y, r.w, r.h);
        if (const Image* fill = s.Skin("slider_active.png")) {
            // Source and target are both cut to 60%, so the fill is cropped at the slider's value
            // and not squeezed.
            DrawImage(canvas, *fill, 0, 0, fill->Width() * 0.6, fill->Height(), r.x, r.y, r.w * 0.6,
                      r.h);
        }
        if (const Image* knob = s.Skin("slider.png")) {
            double kw = knob->Width() * u * 0.7, kh = knob->Height() * u * 0.7;
            // The value is applied to the travel left beside the knob, which keeps it within the
            // track at both ends. A track of 200 with a knob of 40 puts its left edge at 160 * 0.6
            // = 96.
            DrawImage(canvas, *knob, 0, 0, knob->Width(), knob->Height(), r.x + (r.w - kw) * 0.6,
                      r.y + (r.h - kh) / 2, kw, kh);
        }
    }
    s.Text(skin.Name(), Rect{790 * u, 450 * u, 200 * u, 40 * u}, 30 * u, g.text);
    return canvas;
}

// Replaces an existing file at path. On failure it sets *error and returns false.
bool Save(const Image& img, const std::filesystem::path& path, std::string* error) {
    std::string png = EncodePng(img);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closed before the stream is tested, so that a failure while flushing the last bytes is
    // noticed as well.
    out.close();
    // An empty result from the encoder counts as a failure too, although writing no bytes would
    // succeed.
    if (png.empty() || !out) {
        *error = path.string() + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace

// Stops at the first sheet that cannot be saved and leaves those already written in place. The row
// with the thumbnails is filled along the way and saved last.
bool WriteContactSheets(const ArtOutput& art, const std::vector<std::unique_ptr<SkinArt>>& skins,
                        const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code is not examined here: if the folder cannot be made, Save() fails to open its
    // file and reports the path.
    fs::create_directories(dir, ec);
    // One font set serves the sheets of all skins, so the font file is opened once per run.
    Fonts fonts;
    // Sheets are composed at 1920 x 1080 and kept at 1280 x 720, which shows every detail
    // that matters at a fraction of the bytes.
    const int sheetW = 1280, sheetH = 720, thumbW = 320, thumbH = 180;
    // The 8-pixel gaps lie between the thumbnails and around them. Five skins give 5 * 320 + 6 * 8
    // = 1648 pixels by 196.
    Image row(thumbW * static_cast<int>(skins.size()) + 8 * static_cast<int>(skins.size() + 1),
              thumbH + 16);
    for (size_t i = 0; i < skins.size(); ++i) {
        Image full = ComposeSheet(art, *skins[i], fonts);
        Image sheet(sheetW, sheetH);
        DrawImage(sheet, full, 0, 0, full.Width(), full.Height(), 0, 0, sheetW, sheetH);
        if (!Save(sheet, fs::path(dir) / (skins[i]->Name() + ".png"), error)) {
            return false;
        }
        // Thumbnails are reduced from the smaller sheet and placed 328 pixels apart: the third
        // starts at 8 + 2 * 328 = 664.
        DrawImage(row, sheet, 0, 0, sheet.Width(), sheet.Height(), 8 + i * (thumbW + 8), 8, thumbW,
                  thumbH);
    }
    return Save(row, fs::path(dir) / "all.png", error);
}

}  // namespace artgen
