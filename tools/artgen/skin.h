// A skin's art: its palette and the routines that draw its pictures. Every skin is one source
// file (skins/<name>.cpp) deriving from SkinArt; what it does not draw itself comes from the
// shared painters in paint.h, styled by its palette.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/artgen/art_output.h"
#include "tools/artgen/raster.h"

namespace artgen {

// Colours the shared painters use.
struct Palette {
    Color ink;        // outlines, drop shadows, dark strokes
    Color light;      // the skin's lightest neutral
    Color primary;    // the main theme colour
    Color secondary;  // a second theme colour
    Color accent;     // highlights, glows, rings
    Color face;       // menu and dialog button faces
    Color faceEdge;   // their rim
    Color faceYes;    // the confirming button of a question
    Color tintBase;   // faces the game tints itself (size, level and editor buttons)
    Color panel;      // dialog panels
    Color panelEdge;  // their rim
    Color fade;       // the colour scene changes fade through
    Color gold;       // tokens
    Color goldDark;
};

// The pieces of the board: two sheets of the 16 shapes, drawn light so the game can tint them.
struct PieceStyle {
    double band = 0.36;      // path width, fraction of the cell
    double dot = 0.33;       // dot radius, fraction of the cell
    double outline = 0.035;  // dark rim, fraction of the cell
    double outlineAlpha = 0.85;
    double shading = 0.35;  // how much darker the edge of a band is than its middle (tube look)
    double gloss = 0.5;     // strength of the white sheen on dots
    bool squareCorners = false;  // corners drawn as mitres instead of arcs
    double grain = 0;            // texture noise on the pieces, 0..1
    uint32_t seed = 1;
    // Marks of the second sheet, so its 16 colours never pass for the first sheet's.
    enum class Mark { Ring, Stripe, Studs } mark = Mark::Ring;
};

// The colours the game itself uses with this skin (its own table), which the contact sheets
// apply to the captions and tints as the game does.
struct GameColors {
    Color title = Hex(0xFFFFFF);
    Color text = Hex(0xFFFFFF);
    Color cellHighlight = Hex(0xFFFFFF);
    Color button = Hex(0xFFA0A0);  // buttonColor: size, game-bar and editor faces
    Color buttonPressed = Hex(0xFFFFA0);
    Color levelButton = Hex(0xDCDCDC, 200 / 255.0);
    Color messageTitle = Hex(0xF0F5FF);
    Color messageText = Hex(0xC8DCF0);
    Color messageCurrency = Hex(0xFAF0DC);
    Color messageButtonText = Hex(0xFFFFFF);
    Color messageBackdrop = Hex(0x000011, 204 / 255.0);
    // The overlay plane's first colour, for the skins that have one.
    bool overlay = false;
    Color overlayColor;
};

enum class ButtonKind { Large, Medium, MediumYes, Size, Small, Editor };
enum class ButtonState { Normal, Pressed, Disabled, Checked };

class SkinArt {
public:
    virtual ~SkinArt() = default;

    virtual std::string Name() const = 0;
    // The background's file name, as the game's skin table names it.
    virtual std::string BackgroundFile() const = 0;
    virtual bool HasDotShadows() const { return false; }
    virtual Palette Colors() const = 0;
    virtual GameColors Game() const { return GameColors(); }
    virtual PieceStyle Pieces() const { return PieceStyle(); }

    // The pictures, each on a cleared surface of the size the folder builder chooses.
    virtual void Background(Surface& s) const = 0;  // 1920 x 1080, stretched over the screen
    virtual void Cell(Surface& s) const = 0;        // one board cell, 256 x 256
    virtual void Wall(Surface& s) const = 0;        // a blocked cell, 256 x 256
    virtual void Bridge(Surface& s) const;          // 256 x 256, drawn over the crossing paths
    virtual void Tube(Surface& s) const;            // 256 x 256, horizontal; turned for vertical
    virtual void Hand(Surface& s) const;            // 160 x 160, fingertip at (24, 14)
    virtual void Button(Surface& s, ButtonKind kind, ButtonState state) const;
    virtual void Panel(Surface& s) const;  // a dialog panel of the surface's size
    virtual void Token(Surface& s) const;  // one token coin, square
    // Pictures only some skins have: their own logo, decorations and particle sprites.
    virtual void Extras(ArtOutput& out, const std::string& folder) const;
};

// The eight skins in the game's order: default, water, dots, nature, paper, fluffaria,
// halloween, winter.
std::vector<std::unique_ptr<SkinArt>> MakeSkins();

// Each skin's factory, defined in its own file.
std::unique_ptr<SkinArt> MakeDefaultSkin();
std::unique_ptr<SkinArt> MakeWaterSkin();
std::unique_ptr<SkinArt> MakeDotsSkin();
std::unique_ptr<SkinArt> MakeNatureSkin();
std::unique_ptr<SkinArt> MakePaperSkin();
std::unique_ptr<SkinArt> MakeFluffariaSkin();
std::unique_ptr<SkinArt> MakeHalloweenSkin();
std::unique_ptr<SkinArt> MakeWinterSkin();

// Writes a skin's whole folder, gui/skin_<name>/, into out.
void BuildSkinFolder(const SkinArt& skin, ArtOutput& out);

}  // namespace artgen
