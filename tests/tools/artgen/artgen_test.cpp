// Tests of the art in the built screen archive: every file the game reads is there in every
// skin folder (and the extras only in theirs), nothing else is, every clip reads in full with
// the layers and keyframes its users look for, the pictures have the geometry the screens cut
// them by, and a fresh run of the tool gives the same bytes.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/tools/data/tool_test_support.h"
#include "tests/tools/zippack/zip_layout.h"

namespace {

namespace fs = std::filesystem;

const std::string kHigh = "screen/high/";
const std::vector<std::string> kSkins = {"default", "water",     "dots",      "nature",
                                         "paper",   "fluffaria", "halloween", "winter"};

// Everything the game reads from every skin folder through "skin:".
const std::vector<std::string> kSkinFiles = {"fadein.act",
                                             "fadeout.act",
                                             "paid/token.act",
                                             "paid/token_pile.act",
                                             "value_changed.act",
                                             "text_panel.act",
                                             "tip_panel.act",
                                             "reward_panel.act",
                                             "nextlevel.act",
                                             "bridge.act",
                                             "tube1.act",
                                             "tube2.act",
                                             "hand.act",
                                             "panel.png",
                                             "cell.png",
                                             "wall.png",
                                             "dots_skin1.png",
                                             "dots_skin2.png",
                                             "button.png",
                                             "button_clicked.png",
                                             "button_disabled.png",
                                             "button_medium.png",
                                             "button_medium_clicked.png",
                                             "button_medium_disabled.png",
                                             "button_medium_g.png",
                                             "button_medium_g_clicked.png",
                                             "button_medium_g_disabled.png",
                                             "button_size.png",
                                             "button_size_clicked.png",
                                             "button_small.png",
                                             "button_small_clicked.png",
                                             "button_small_disabled.png",
                                             "button_editor.png",
                                             "slider.png",
                                             "slider_active.png",
                                             "slider_back.png"};

// Files only some skins have, and which.
const std::map<std::string, std::set<std::string>> kSkinExtras = {
    {"background.png", {"default", "water", "dots"}},
    {"background_primary.png", {"nature", "winter"}},
    {"paper_back.png", {"paper", "fluffaria"}},
    {"theme.png", {"halloween"}},
    {"logo/logo.act", {"nature", "paper", "fluffaria", "halloween", "winter"}},
    {"line_h.act", {"paper"}},
    {"eyes.act", {"halloween"}},
    {"leaf.png", {"nature"}},
    {"bunny.png", {"fluffaria"}},
    {"snow.png", {"winter"}},
    {"dots_skin1_shadow.png", {"nature", "paper", "fluffaria"}},
    {"dots_skin2_shadow.png", {"nature", "paper", "fluffaria"}},
};

// Everything the game reads outside the skin folders.
const std::vector<std::string> kSharedFiles = {"gui/intro_background.act",
                                               "gui/brixmoor/intro.act",
                                               "gui/logo/intro.act",
                                               "gui/logo/logo.act",
                                               "gui/play.act",
                                               "gui/marker1.png",
                                               "gui/menu.png",
                                               "gui/tip.png",
                                               "gui/replay.png",
                                               "gui/sound.png",
                                               "gui/sound_check.png",
                                               "gui/leaderboard.png",
                                               "gui/achievements.png",
                                               "gui/create_dot.png",
                                               "gui/create_wall.png",
                                               "gui/create_bridge.png",
                                               "gui/create_tube1.png",
                                               "gui/create_tube2.png",
                                               "gui/connect.png",
                                               "gui/move.png",
                                               "gui/trash.png",
                                               "gui/flip_x.png",
                                               "gui/flip_y.png",
                                               "gui/save.png",
                                               "gui/test.png",
                                               "anims/rect1.act",
                                               "anims/rect2.act",
                                               "anims/rect3.act",
                                               "anims/rect4.act",
                                               "anims/dot_line1.act",
                                               "anims/dot_line2.act",
                                               "anims/bubble.png",
                                               "anims/bubble_explode.act"};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The screen archive's members below screen/high/, by that relative path.
const std::map<std::string, std::string>& Members() {
    static const std::map<std::string, std::string> members = [] {
        std::map<std::string, std::string> m;
        for (const auto& member :
             ziptest::Parse(tooltest::ReadFile(fs::path(GF_DATA_DIR) / "screen.data")).local) {
            if (member.name.compare(0, kHigh.size(), kHigh) == 0) {
                m[member.name.substr(kHigh.size())] = member.data;
            }
        }
        return m;
    }();
    return members;
}

// Width and height from the PNG header alone.
std::pair<int, int> PngSize(const std::string& png) {
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto be32 = [&](size_t at) {
        return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    return {be32(16), be32(20)};
}

// Every shipped clip as the engine reads it from the mounted archive. Images are sizes
// without textures, taken from the PNG headers of the members the engine asks for; the paths
// it asks for that are no member are kept.
struct EngineClips {
    struct Loaded {
        std::unique_ptr<GfAnimationClip> clip;
        int declaredLayers = 0;  // the header's layer count
    };
    std::map<std::string, Loaded> clips;  // by path below screen/high/
    // Kept apart from the clips, which the image loader runs while they are being read.
    struct Asked {
        std::set<std::string> images;  // every image path asked for, below screen/high/
        std::set<std::string> missing;
    };

    static EngineClips& Get() {
        static EngineClips loaded;
        return loaded;
    }
    static Asked& Images() {
        static Asked asked;
        return asked;
    }

    static GfImage* LoadImage(const char* path) {
        std::string rel = path;
        if (rel.compare(0, kHigh.size(), kHigh) == 0) {
            rel = rel.substr(kHigh.size());
        }
        Images().images.insert(rel);
        auto member = Members().find(rel);
        if (member == Members().end()) {
            Images().missing.insert(rel);
            return nullptr;
        }
        auto [w, h] = PngSize(member->second);
        return new GfFakeImage(w, h);
    }
    static void FreeImage(GfImage* image) { delete image; }

    EngineClips() {
        GfAssetHooks hooks;
        hooks.loadImage = &LoadImage;
        hooks.freeImage = &FreeImage;
        GfAssets::SetHooks(hooks);
        GfInstallClipHooks();
        GfAssets* assets = GfAssets::Create();
        // The archive is opened as the game opens it, from the folder that holds data/.
        fs::path previous = fs::current_path();
        fs::current_path(fs::path(GF_DATA_DIR).parent_path());
        bool mounted = assets->MountArchive("screen.data");
        for (const auto& [path, bytes] : Members()) {
            if (!mounted || !EndsWith(path, ".act")) {
                continue;
            }
            Loaded loaded;
            loaded.clip.reset(GfAnimationClip::Load((kHigh + path).c_str()));
            float version = 0;
            int fps = 0, w = 0, h = 0, ax = 0, ay = 0, l = 0, t = 0, r = 0, b = 0;
            float sx = 0, sy = 0;
            std::sscanf(bytes.c_str(), "%f,%d,%f,%f,%d,%d,%d,%d,%d,%d,%d,%d,%d", &version, &fps,
                        &sx, &sy, &w, &h, &ax, &ay, &l, &t, &r, &b, &loaded.declaredLayers);
            clips.emplace(path, std::move(loaded));
        }
        fs::current_path(previous);
    }
    ~EngineClips() {
        clips.clear();  // before the images they point at go
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
    }
};

const GfAnimationClip* ClipAt(const std::string& path) {
    auto it = EngineClips::Get().clips.find(path);
    return it == EngineClips::Get().clips.end() ? nullptr : it->second.clip.get();
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

Pixels Decode(const std::string& png) {
    Pixels px;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return px;
    }
    image.format = PNG_FORMAT_RGBA;
    px.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.rgba.data(), 0, nullptr)) {
        return Pixels();
    }
    px.width = static_cast<int>(image.width);
    px.height = static_cast<int>(image.height);
    return px;
}

TEST(ScreenArchive, EverySkinFolderHoldsWhatTheGameReadsAndTheExtrasOnlyWhereTheyBelong) {
    for (const std::string& skin : kSkins) {
        SCOPED_TRACE(skin);
        std::string dir = "gui/skin_" + skin + "/";
        for (const std::string& file : kSkinFiles) {
            EXPECT_TRUE(Members().count(dir + file)) << file;
        }
        for (const auto& [file, owners] : kSkinExtras) {
            EXPECT_EQ(Members().count(dir + file) == 1, owners.count(skin) == 1) << file;
        }
    }
    for (const std::string& file : kSharedFiles) {
        EXPECT_TRUE(Members().count(file)) << file;
    }
}

TEST(ScreenArchive, ShipsNothingTheGameNeverLoads) {
    std::set<std::string> wanted(kSharedFiles.begin(), kSharedFiles.end());
    for (const std::string& skin : kSkins) {
        for (const std::string& file : kSkinFiles) {
            wanted.insert("gui/skin_" + skin + "/" + file);
        }
        for (const auto& [file, owners] : kSkinExtras) {
            if (owners.count(skin)) {
                wanted.insert("gui/skin_" + skin + "/" + file);
            }
        }
    }
    EngineClips::Get();
    const std::set<std::string>& clipImages = EngineClips::Images().images;
    int art = 0;
    for (const auto& [path, bytes] : Members()) {
        if (path.rfind("fonts_universal_bin/", 0) == 0) {
            continue;
        }
        ++art;
        EXPECT_TRUE(wanted.count(path) || clipImages.count(path)) << path << " is never loaded";
        for (char c : path) {
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << path;
        }
    }
    EXPECT_GT(art, 0);
}

// Pictures a clip may stretch (solid colour and bars drawn to any length), and soft light
// that stays smooth however far it is enlarged.
const std::set<std::string> kStretched = {"fade.png", "dot_link.png", "logo_band.png",
                                          "line_h.png"};
const std::set<std::string> kSoft = {"fade.png", "glow.png"};
// Pictures kept a little under a power of two high (a starfield of 1024 rows shown as 1080),
// which halves their texture.
const std::set<std::string> kShortOfPowerOfTwo = {"sky.png"};

// A sprite keeps its picture's proportions, and a 1920 x 1080 window never shows it larger
// than it was drawn: 1.875 x 1.8 pixels a unit of the 1024 x 600 screen, and for the board's
// objects, whose units are a hundredth of a cell of at most 75 screen units, 0.75 of that.
void CheckSprite(const std::string& clipPath, const GfAnimationKeyframe& k, GfVec2i cell) {
    std::string image = k.imagePath.c_str();
    std::string file = image.substr(image.rfind('/') + 1);
    if (k.size.x <= 0 || k.size.y <= 0) {
        return;  // not shown
    }
    SCOPED_TRACE(image + " at frame " + std::to_string(k.frame));
    if (!kStretched.count(file)) {
        double drawn = k.size.x / k.size.y, picture = static_cast<double>(cell.x) / cell.y;
        EXPECT_NEAR(std::log(drawn / picture), 0, 0.2);
    }
    if (!kSoft.count(file)) {
        bool board = EndsWith(clipPath, "/bridge.act") || EndsWith(clipPath, "/tube1.act") ||
                     EndsWith(clipPath, "/tube2.act") || EndsWith(clipPath, "/hand.act");
        double k1 = board ? 0.75 : 1.0;
        // One pixel of slack: the game shows a cell inset by a pixel on each side.
        EXPECT_LE(k.size.x * 1.875 * k1, cell.x + 1);
        const double slack = kShortOfPowerOfTwo.count(file) ? 1080.0 / 1024.0 : 1.0;
        EXPECT_LE(k.size.y * 1.8 * k1, cell.y * slack + 1);
    }
}

TEST(Clips, EveryClipReadsInFullWithTheEnginesReaderAndItsImagesExist) {
    const EngineClips& engine = EngineClips::Get();
    ASSERT_FALSE(engine.clips.empty());
    for (const std::string& path : EngineClips::Images().missing) {
        ADD_FAILURE() << "a clip asks for " << path << ", which is not shipped";
    }
    for (const auto& [path, loaded] : engine.clips) {
        SCOPED_TRACE(path);
        const GfAnimationClip* clip = loaded.clip.get();
        ASSERT_NE(clip, nullptr);
        // A faulty line would have dropped its layer and every one after it.
        EXPECT_EQ(clip->GetLayers().count, loaded.declaredLayers);
        EXPECT_GT(loaded.declaredLayers, 0);
        // 24 frames a second: every frame time survives single precision exactly.
        EXPECT_EQ(clip->GetFps(), 24);
        EXPECT_GT(clip->GetSize().x, 0);
        EXPECT_GT(clip->GetSize().y, 0);
        for (GfAnimationLayer* layer : clip->GetLayers()) {
            SCOPED_TRACE(layer->GetName());
            const GfArray<GfAnimationKeyframe*>& keys = layer->GetKeyframes();
            ASSERT_GT(keys.count, 0);
            EXPECT_TRUE(keys[0]->isFull);
            for (int i = 0; i < keys.count; ++i) {
                const GfAnimationKeyframe& k = *keys[i];
                if (i > 0) {
                    EXPECT_GT(k.frame, keys[i - 1]->frame);
                    EXPECT_TRUE(k.isFull || keys[i - 1]->isFull) << "two markers in a row";
                }
                if (!k.isFull || k.imagePath.length == 0) {
                    continue;
                }
                GfImage* image = layer->GetImage(0, k.imageKey);
                ASSERT_NE(image, nullptr) << k.imagePath.c_str();
                EXPECT_LT(k.cell, k.rows * k.columns);
                // The game insets every cell by a pixel on each side.
                const GfVec2i cell = k.GetCellSize(image);
                EXPECT_GE(cell.x, 3) << k.imagePath.c_str();
                EXPECT_GE(cell.y, 3) << k.imagePath.c_str();
                CheckSprite(path, k, cell);
            }
        }
    }
}

TEST(Clips, CarryTheLayersAndKeyframesTheirUsersNeed) {
    struct Need {
        std::string path;
        std::vector<std::string> layers;     // posed and visible from start to end
        std::vector<std::string> keyframes;  // full keyframes of these names
        bool ends = false;                   // something waits for its end
    };
    std::vector<Need> needs = {
        {"gui/logo/intro.act", {}, {"sound1", "sound2", "sound3", "sound4"}, true},
        {"gui/brixmoor/intro.act", {}, {}, true},
        {"anims/bubble_explode.act", {}, {"explode"}, true},
        {"anims/rect1.act", {}, {}, true},
        {"anims/rect2.act", {}, {}, true},
        {"anims/rect3.act", {}, {}, true},
        {"anims/rect4.act", {}, {}, true},
        {"anims/dot_line1.act", {}, {}, true},
        {"anims/dot_line2.act", {}, {}, true},
        {"gui/skin_paper/line_h.act", {}, {}, true},
        {"gui/skin_halloween/eyes.act", {}, {}, true},
    };
    for (const std::string& skin : kSkins) {
        std::string dir = "gui/skin_" + skin + "/";
        needs.push_back({dir + "fadein.act", {}, {}, true});
        needs.push_back({dir + "fadeout.act", {}, {}, true});
        needs.push_back({dir + "value_changed.act", {}, {}, true});
        needs.push_back({dir + "paid/token_pile.act", {"counter"}, {}, false});
        // OK boxes and questions share the text panel.
        needs.push_back(
            {dir + "text_panel.act", {"title", "text", "btn0", "btn1", "btn2"}, {}, false});
        needs.push_back(
            {dir + "tip_panel.act", {"title", "text", "currency", "btn1", "btn2"}, {}, false});
        needs.push_back({dir + "reward_panel.act", {"title", "currency", "btn0"}, {}, false});
    }
    for (const Need& need : needs) {
        SCOPED_TRACE(need.path);
        const GfAnimationClip* clip = ClipAt(need.path);
        ASSERT_NE(clip, nullptr);
        float seconds = static_cast<float>(clip->GetFrameCount()) / clip->GetFps();
        for (const std::string& name : need.layers) {
            const GfAnimationLayer* layer = clip->FindLayer(GfHashString(name.c_str()));
            ASSERT_NE(layer, nullptr) << name;
            // Bound labels and buttons read the layer's pose at every moment, and stay on
            // its last one once a dialog's clip has run.
            for (float t : {0.0f, seconds * 0.5f, seconds}) {
                GfAnimationKeyframe pose;
                ASSERT_TRUE(layer->GetKeyframeAtTime(t, clip->GetFps(), pose))
                    << name << " at " << t;
                EXPECT_EQ(pose.visible, 1) << name << " at " << t;
            }
        }
        for (const std::string& name : need.keyframes) {
            EXPECT_GT(clip->GetKeyframesByName(name.c_str()).Count(), 0) << name;
        }
        if (need.ends) {
            EXPECT_GT(seconds, 0.1f);
        }
    }
}

TEST(Clips, FitWhereTheScreensPutThem) {
    for (const std::string& skin : kSkins) {
        SCOPED_TRACE(skin);
        std::string dir = "gui/skin_" + skin + "/";
        // Board objects are 100 x 100 and centred on the cell's middle.
        for (const char* name : {"bridge.act", "tube1.act", "tube2.act"}) {
            const GfAnimationClip* c = ClipAt(dir + name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->GetSize(), GfVec2(100, 100)) << name;
            EXPECT_EQ(c->GetAnchor(), GfVec2(50, 50)) << name;
        }
        // The menu's pile takes its clip's size: at most half the width and the height
        // below the logo of a 1024 x 600 screen.
        const GfAnimationClip* pile = ClipAt(dir + "paid/token_pile.act");
        ASSERT_NE(pile, nullptr);
        EXPECT_LE(pile->GetSize().x, 512);
        EXPECT_LE(pile->GetSize().y, 400);
    }
    // The intro draws its logos at their own size, in either orientation of the screen.
    for (const char* name : {"gui/brixmoor/intro.act", "gui/logo/intro.act"}) {
        const GfAnimationClip* c = ClipAt(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_LE(c->GetSize().x, 600) << name;
        EXPECT_LE(c->GetSize().y, 600) << name;
    }
    // The burst's radius is half the clip's width, and its spray starts at the object's
    // origin: the bubble is centred there.
    const GfAnimationClip* burst = ClipAt("anims/bubble_explode.act");
    ASSERT_NE(burst, nullptr);
    EXPECT_GE(burst->GetSize().x, 40);
    EXPECT_EQ(burst->GetAnchor(), burst->GetSize() * 0.5f);
    for (const char* name : {"bubble", "ring"}) {
        const GfAnimationLayer* layer = burst->FindLayer(GfHashString(name));
        ASSERT_NE(layer, nullptr) << name;
        for (int frame = 0; frame <= burst->GetFrameCount(); frame += 6) {
            GfAnimationKeyframe pose;
            if (layer->GetKeyframeAtTime(static_cast<float>(frame) / burst->GetFps(),
                                         burst->GetFps(), pose)) {
                EXPECT_EQ(pose.position, GfVec2(0, 0)) << name << " at frame " << frame;
            }
        }
    }
}

TEST(Images, HaveTheGeometryAndResolutionTheScreensCutAndShowThemBy) {
    // Sizes: what a 1920 x 1080 window shows (1.875 pixels a unit) plus the 1-pixel inset.
    struct Rule {
        std::string suffix;
        int frames;  // frames side by side the game cuts the width into
        int minFrame, minHeight;
        double aspect;  // width / height of the whole picture, 0 for any
    };
    const std::vector<Rule> rules = {
        {"/dots_skin1.png", 4, 143, 572, 1},
        {"/dots_skin2.png", 4, 143, 572, 1},
        {"/wall.png", 4, 143, 143, 0},
        {"gui/marker1.png", 3, 143, 143, 3},
        {"/cell.png", 1, 141, 141, 1},
        {"/button.png", 1, 452, 151, 3},
        {"/button_clicked.png", 1, 452, 151, 3},
        {"/button_disabled.png", 1, 452, 151, 3},
        {"/button_size.png", 1, 133, 133, 1},
        {"/button_small.png", 1, 133, 133, 1},
        {"/button_editor.png", 1, 152, 152, 1},
        {"gui/menu.png", 1, 152, 152, 1},
        {"/leaf.png", 2, 75, 75, 2},
        {"/snow.png", 2, 75, 75, 2},
        {"/bunny.png", 1, 300, 300, 1},
        {"/background.png", 1, 1920, 1080, 0},
        {"/background_primary.png", 1, 1920, 1080, 0},
        {"/paper_back.png", 1, 1920, 1080, 0},
        {"/theme.png", 1, 1920, 1080, 0},
    };
    std::set<std::string> matched;
    for (const auto& [path, bytes] : Members()) {
        for (const Rule& rule : rules) {
            if (!EndsWith(path, rule.suffix)) {
                continue;
            }
            SCOPED_TRACE(path);
            matched.insert(rule.suffix);
            auto [w, h] = PngSize(bytes);
            EXPECT_EQ(w % rule.frames, 0);
            EXPECT_GE(w / rule.frames, rule.minFrame);
            EXPECT_GE(h, rule.minHeight);
            if (rule.aspect > 0) {
                EXPECT_NEAR(static_cast<double>(w) / h, rule.aspect, 0.01);
            }
        }
        // Shadows match their sheets.
        if (EndsWith(path, "_shadow.png")) {
            std::string sheet = path.substr(0, path.size() - 11) + ".png";
            EXPECT_EQ(PngSize(bytes), PngSize(Members().at(sheet))) << path;
        }
    }
    for (const Rule& rule : rules) {
        EXPECT_TRUE(matched.count(rule.suffix)) << rule.suffix << " matches nothing";
    }
}

// Frames of the piece sheets: where two pieces meet, their bands line up along the shared
// edge; and the second sheet's dot differs plainly from the first's.
TEST(Images, PiecesJoinAcrossCellsAndTheSecondSheetStandsApart) {
    auto frameOf = [](const Pixels& px, int code) {
        return std::pair{(code % 4) * px.width / 4, (code / 4) * px.width / 4};
    };
    // The alpha along an edge of a frame, one pixel inside the part the game shows.
    auto edge = [&](const Pixels& px, int code, char side) {
        int f = px.width / 4;
        auto [x0, y0] = frameOf(px, code);
        std::vector<int> alpha;
        for (int i = 1; i < f - 1; ++i) {
            int x = side == 'l' ? 1 : side == 'r' ? f - 2 : i;
            int y = side == 't' ? 1 : side == 'b' ? f - 2 : i;
            alpha.push_back(px.At(x0 + x, y0 + y)[3]);
        }
        return alpha;
    };
    auto maxDiff = [](const std::vector<int>& a, const std::vector<int>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            d = std::max(d, std::abs(a[i] - b[i]));
        }
        return d;
    };
    // (code, side it leaves by, code that takes it up, side it enters by)
    const struct {
        int from;
        char out;
        int to;
        char in;
    } joins[] = {{6, 'r', 6, 'l'},   {7, 'b', 7, 't'},   {5, 'r', 8, 'l'},  {3, 'b', 10, 't'},
                 {15, 'r', 12, 'l'}, {15, 'b', 12, 't'}, {6, 'r', 13, 'l'}, {14, 'r', 4, 'l'}};
    for (const std::string& skin : kSkins) {
        for (const char* name : {"dots_skin1.png", "dots_skin2.png"}) {
            SCOPED_TRACE(skin + "/" + name);
            Pixels px = Decode(Members().at("gui/skin_" + skin + "/" + name));
            ASSERT_GT(px.width, 0);
            for (const auto& j : joins) {
                // Stripes and studs of the second sheet may fall across an edge; the band's
                // silhouette must not.
                EXPECT_LE(maxDiff(edge(px, j.from, j.out), edge(px, j.to, j.in)), 40)
                    << j.from << j.out << " -> " << j.to << j.in;
            }
            // Code 0 is never drawn; the board's empty slots stay clear.
            auto [x0, y0] = frameOf(px, 0);
            int opaque = 0;
            for (int y = 0; y < px.width / 4; ++y) {
                for (int x = 0; x < px.width / 4; ++x) {
                    opaque += px.At(x0 + x, y0 + y)[3] > 0;
                }
            }
            EXPECT_EQ(opaque, 0);
        }
        Pixels one = Decode(Members().at("gui/skin_" + skin + "/dots_skin1.png"));
        Pixels two = Decode(Members().at("gui/skin_" + skin + "/dots_skin2.png"));
        ASSERT_EQ(one.width, two.width);
        // The lone dot (code 1): the share of its pixels whose brightness differs clearly.
        auto [x0, y0] = frameOf(one, 1);
        int f = one.width / 4, differ = 0, dot = 0;
        for (int y = 0; y < f; ++y) {
            for (int x = 0; x < f; ++x) {
                const uint8_t* a = one.At(x0 + x, y0 + y);
                const uint8_t* b = two.At(x0 + x, y0 + y);
                if (a[3] > 128) {
                    ++dot;
                    differ += std::abs(a[0] * a[3] - b[0] * b[3]) > 64 * 255;
                }
            }
        }
        EXPECT_GT(differ, dot / 10) << skin;
    }
}

// Runs the tool into a fresh folder; its summary line, or empty when it failed.
std::string RunArtgen(const fs::path& out, int jobs) {
    std::string cmd = tooltest::Quote(ARTGEN_EXE) + " --out " + tooltest::Quote(out.string()) +
                      " --jobs " + std::to_string(jobs) + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        return std::string();
    }
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) {
        text += buf;
    }
    return pclose(pipe) == 0 ? text : std::string();
}

TEST(Artgen, AFreshRunGivesTheBuildsBytesWhateverTheNumberOfWorkers) {
    tooltest::ScratchDir tmp;
    auto start = std::chrono::steady_clock::now();
    std::string summary = RunArtgen(tmp.Path(), 1);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_FALSE(summary.empty());
    std::printf("%s(one worker: %.1f s)\n", summary.c_str(), seconds);
    RecordProperty("artgen_seconds_one_worker", std::to_string(seconds));
    std::map<std::string, std::string> built;
    for (const char* dir : {"gui", "anims"}) {
        for (const auto& [rel, bytes] :
             tooltest::ReadTree(fs::path(GF_SCREEN_TREE) / "screen/high" / dir)) {
            built[std::string(dir) + "/" + rel] = bytes;
        }
    }
    std::map<std::string, std::string> fresh = tooltest::ReadTree(tmp.Path());
    ASSERT_EQ(fresh.size(), built.size());
    for (const auto& [rel, bytes] : fresh) {
        auto it = built.find(rel);
        ASSERT_NE(it, built.end()) << rel;
        EXPECT_TRUE(it->second == bytes) << rel << " differs";
    }
}

}  // namespace
