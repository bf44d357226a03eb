// placeholder
#include "tools/artgen/paint.h"
#include "tools/artgen/skin.h"
namespace artgen {
namespace {
class PaperSkin : public SkinArt {
public:
    std::string Name() const override { return "paper"; }
    std::string BackgroundFile() const override { return "paper_back.png"; }
    Palette Colors() const override {
        Palette p;
        p.ink = Hex(0x0F172A); p.light = Hex(0xF1F5F9); p.primary = Hex(0x3B82F6);
        p.secondary = Hex(0x64748B); p.accent = Hex(0x7DD3FC); p.face = Hex(0x2F6FDB);
        p.faceEdge = Hex(0x0B2A66); p.faceYes = Hex(0x1FA855); p.tintBase = Hex(0x8FA3C4);
        p.panel = Hex(0x1E2A44); p.panelEdge = Hex(0x7DA7E8); p.fade = Hex(0x000000);
        p.gold = Hex(0xF5B82E); p.goldDark = Hex(0xA8650C);
        return p;
    }
    void Background(Surface& s) const override { s.Fill([](int, int) { return Hex(0x336699); }); }
    void Cell(Surface& s) const override { s.Fill([](int, int) { return Hex(0xDDDDDD); }); }
    void Wall(Surface& s) const override { s.Fill([](int, int) { return Hex(0x333333); }); }
};
}  // namespace
std::unique_ptr<SkinArt> MakePaperSkin() { return std::make_unique<PaperSkin>(); }
}  // namespace artgen
