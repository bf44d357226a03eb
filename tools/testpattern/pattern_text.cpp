// The test pattern's text: the game's three fonts in several scripts, with line breaking and
// the four horizontal alignments, drawn through the platform's text calls.
#include "tools/testpattern/pattern_text.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_locale_strings.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Languages whose texts the pattern shows: Latin, Cyrillic, Chinese and Korean.
constexpr const char* kLanguages[] = {"en", "ru", "zh_hans", "ko"};
constexpr int kLanguageCount = 4;

struct TextState {
    std::unique_ptr<GfFontImpl> small;
    std::unique_ptr<GfFontImpl> normal;
    std::unique_ptr<GfFontImpl> large;
    GfLocaleStrings names;  // languages.json: each language's name in its own script
    GfLocaleStrings texts[kLanguageCount];
};

TextState* gText = nullptr;
bool gTried = false;

GfFontImpl* MakeFont(const char* name) {
    const GfString_c path = GfAssets::Instance()->ResolvePath(
        (GfString_c("screen:fonts_universal_bin/") + name).c_str());
    return GfxSystem::CreateFont(path.c_str(), "");
}

bool gMounted = false;

// The fonts and texts come from the data folder the game reads, mounted as the game mounts it.
void Load() {
    gTried = true;
    if (!MountTestPatternData()) {
        return;
    }
    gText = new TextState();
    gText->small.reset(MakeFont("small"));
    gText->normal.reset(MakeFont("normal"));
    gText->large.reset(MakeFont("large"));
    gText->names.AddFile("locale/languages.json", true, false);
    for (int i = 0; i < kLanguageCount; ++i) {
        const GfString_c path = GfString_c("locale/") + kLanguages[i] + "/default.json";
        gText->texts[i].AddFile(path.c_str(), true, false);
    }
}

// The names of the given language keys, three spaces apart.
std::u16string Names(std::initializer_list<const char*> keys) {
    std::u16string line;
    for (const char* key : keys) {
        if (const char16_t* name = gText->names.Get(key)) {
            line += line.empty() ? u"" : u"   ";
            line += name;
        }
    }
    return line;
}

const char16_t* TextOf(int language, const char* key) {
    const char16_t* text = gText->texts[language].Get(key);
    return text != nullptr ? text : u"";
}

}  // namespace

bool MountTestPatternData() {
    GfAssets* assets = GfAssets::Instance();
    if (assets == nullptr) {
        return false;
    }
    if (!gMounted) {
        gMounted = true;
        assets->AddAlias("screen", "screen/high");
        assets->MountArchive("screen.data");
        assets->MountArchive("locale.data");
    }
    return true;
}

void DrawTestPatternText(GfxSystem* gfx, float x, float y, float w, float h) {
    if (!gTried) {
        Load();
    }
    if (gText == nullptr || gText->large->GetLoadResult() != 0) {
        return;
    }
    GfFont* saved = gfx->GetFont();
    float top = y;

    // Large: four scripts on one line; normal: more languages, among them Latin accents and a
    // second Chinese script; both centred.
    gfx->SetFont(gText->large.get());
    gfx->SetColor(GfColorRGBA(255, 255, 255, 255));
    gfx->DrawTextW(Names({"LANG_EN", "LANG_RU", "LANG_ZH_HANS", "LANG_KO"}).c_str(), x, top, w,
                   0.0f, 1, 0);
    top += static_cast<float>(gText->large->GetLineHeight());
    gfx->SetFont(gText->normal.get());
    gfx->SetColor(GfColorRGBA(255, 220, 120, 255));
    gfx->DrawTextW(
        Names({"LANG_CZ", "LANG_TR", "LANG_LT", "LANG_UA", "LANG_BG", "LANG_ZH_HANT"}).c_str(), x,
        top, w, 0.0f, 1, 0);
    top += static_cast<float>(gText->normal->GetLineHeight()) + 4.0f;

    // Small: one paragraph per language, broken to its column, aligned left, centred, right
    // and justified in turn.
    gfx->SetFont(gText->small.get());
    gfx->SetColor(GfColorRGBA(170, 230, 255, 255));
    const float column = w / static_cast<float>(kLanguageCount);
    const float gap = column * 0.05f;
    for (int i = 0; i < kLanguageCount; ++i) {
        gfx->DrawTextW(TextOf(i, "HOW_TO_GET_TOKEN"), x + column * static_cast<float>(i) + gap, top,
                       column - 2.0f * gap, y + h - top, i, 0);
    }
    if (saved != nullptr) {
        gfx->SetFont(saved);
    }
}

void ReleaseTestPatternText() {
    delete gText;  // the fonts clear themselves from the platform
    gText = nullptr;
    gTried = false;
    gMounted = false;
}
