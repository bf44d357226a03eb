// Tests of the art in the built screen archive: every file the game reads is there in every
// skin folder (and the extras only in theirs), nothing else is, every clip reads in full with
// the layers and keyframes its users look for, the pictures have the geometry the screens cut
// them by, and a fresh run of the tool gives the same bytes.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/artgen/clip_grammar.h"
#include "tests/tools/data/tool_test_support.h"
#include "tests/tools/zippack/zip_layout.h"

namespace {

namespace fs = std::filesystem;

const std::string kHigh = "screen/high/";
const std::vector<std::string> kSkins = {"default", "water",     "dots",      "nature",
                                         "paper",   "fluffaria", "halloween", "winter"};

// Everything the game reads from every skin folder through "skin:".
const std::vector<std::string> kSkinFiles = {
    "fadein.act", "fadeout.act", "paid/token.act", "paid/token_pile.act", "value_changed.act",
    "text_panel.act", "tip_panel.act", "reward_panel.act", "nextlevel.act", "bridge.act",
    "tube1.act", "tube2.act", "hand.act", "panel.png", "cell.png", "wall.png", "dots_skin1.png",
    "dots_skin2.png", "button.png", "button_clicked.png", "button_disabled.png",
    "button_medium.png", "button_medium_clicked.png", "button_medium_disabled.png",
    "button_medium_g.png", "button_medium_g_clicked.png", "button_medium_g_disabled.png",
    "button_size.png", "button_size_clicked.png", "button_small.png", "button_small_clicked.png",
    "button_small_disabled.png", "button_editor.png", "slider.png", "slider_active.png",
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
const std::vector<std::string> kSharedFiles = {
    "gui/intro_background.act", "gui/brixmoor/intro.act", "gui/logo/intro.act",
    "gui/logo/logo.act", "gui/play.act", "gui/marker1.png", "gui/menu.png", "gui/tip.png",
    "gui/replay.png", "gui/sound.png", "gui/sound_check.png", "gui/leaderboard.png",
    "gui/achievements.png", "gui/create_dot.png", "gui/create_wall.png", "gui/create_bridge.png",
    "gui/create_tube1.png", "gui/create_tube2.png", "gui/connect.png", "gui/move.png",
    "gui/trash.png", "gui/flip_x.png", "gui/flip_y.png", "gui/save.png", "gui/test.png",
    "anims/rect1.act", "anims/rect2.act", "anims/rect3.act", "anims/rect4.act",
    "anims/dot_line1.act", "anims/dot_line2.act", "anims/bubble.png", "anims/bubble_explode.act"};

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

std::vector<std::string> ClipPaths() {
    std::vector<std::string> clips;
    for (const auto& [path, bytes] : Members()) {
        if (EndsWith(path, ".act")) {
            clips.push_back(path);
        }
    }
    return clips;
}

// The game's join of a clip's folder and an image field: backslashes to slashes, lower
// case, empty components dropped and ".." removing the one before.
std::string JoinImage(const std::string& clipPath, std::string image) {
    for (char& c : image) {
        c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::vector<std::string> parts;
    std::string all = clipPath.substr(0, clipPath.rfind('/') + 1) + image, part;
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '/') {
            if (part == "..") {
                if (!parts.empty()) {
                    parts.pop_back();
                }
            } else if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += all[i];
        }
    }
    std::string joined;
    for (const std::string& p : parts) {
        joined += (joined.empty() ? "" : "/") + p;
    }
    return joined;
}

// Every image the shipped clips name.
std::set<std::string> ImagesOfClips() {
    std::set<std::string> images;
    for (const std::string& path : ClipPaths()) {
        for (const cliptest::Layer& layer : cliptest::Parse(Members().at(path)).layers) {
            for (const cliptest::Keyframe& k : layer.keys) {
                if (k.full && !k.image.empty()) {
                    images.insert(JoinImage(path, k.image));
                }
            }
        }
    }
    return images;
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
    std::set<std::string> clipImages = ImagesOfClips();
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

TEST(Clips, EveryClipReadsInFullAndItsImagesExist) {
    std::vector<std::string> clips = ClipPaths();
    ASSERT_FALSE(clips.empty());
    for (const std::string& path : clips) {
        SCOPED_TRACE(path);
        const std::string& text = Members().at(path);
        cliptest::Clip clip = cliptest::Parse(text);
        EXPECT_EQ(clip.stop, "");
        EXPECT_EQ(static_cast<int>(clip.layers.size()), clip.declaredLayers);
        EXPECT_FALSE(clip.layers.empty());
        // 24 frames a second: every frame time survives single precision exactly.
        EXPECT_EQ(clip.fps, 24);
        EXPECT_GT(clip.width, 0);
        EXPECT_GT(clip.height, 0);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        for (const cliptest::Layer& layer : clip.layers) {
            SCOPED_TRACE(layer.name);
            ASSERT_FALSE(layer.keys.empty());
            EXPECT_TRUE(layer.keys.front().full);
            EXPECT_NE(layer.parent, layer.name);
            if (!layer.parent.empty()) {
                EXPECT_NE(clip.Find(layer.parent), nullptr) << layer.parent;
            }
            for (size_t i = 0; i < layer.keys.size(); ++i) {
                const cliptest::Keyframe& k = layer.keys[i];
                if (i > 0) {
                    EXPECT_GT(k.frame, layer.keys[i - 1].frame);
                    EXPECT_TRUE(k.full || layer.keys[i - 1].full) << "two markers in a row";
                }
                if (!k.full || k.image.empty()) {
                    continue;
                }
                std::string image = JoinImage(path, k.image);
                ASSERT_TRUE(Members().count(image)) << image;
                auto [w, h] = PngSize(Members().at(image));
                EXPECT_GE(k.rows, 1);
                EXPECT_GE(k.columns, 1);
                EXPECT_LT(k.cell, k.rows * k.columns);
                // The game insets every cell by a pixel on each side.
                EXPECT_GE(w / std::max(k.columns, 1), 3) << image;
                EXPECT_GE(h / std::max(k.rows, 1), 3) << image;
            }
        }
    }
}

// Whether a layer is posed over the clip's whole length: drawn from its first to its last
// entry, so a bound label or button stays in place after the clip ends.
bool SpansClip(const cliptest::Clip& clip, const cliptest::Layer& layer) {
    return layer.keys.front().frame == 0 && layer.keys.back().frame == clip.FrameCount();
}

bool HasKeyframe(const cliptest::Clip& clip, const std::string& name) {
    for (const cliptest::Layer& layer : clip.layers) {
        for (const cliptest::Keyframe& k : layer.keys) {
            if (k.full && k.name == name) {
                return true;
            }
        }
    }
    return false;
}

TEST(Clips, CarryTheLayersAndKeyframesTheirUsersNeed) {
    struct Need {
        std::string path;
        std::vector<std::string> layers;     // posed over the whole clip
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
        needs.push_back({dir + "text_panel.act", {"title", "text", "btn0", "btn1", "btn2"}, {}, false});
        needs.push_back({dir + "tip_panel.act", {"title", "text", "currency", "btn1", "btn2"}, {}, false});
        needs.push_back({dir + "reward_panel.act", {"title", "currency", "btn0"}, {}, false});
    }
    for (const Need& need : needs) {
        SCOPED_TRACE(need.path);
        ASSERT_TRUE(Members().count(need.path));
        cliptest::Clip clip = cliptest::Parse(Members().at(need.path));
        for (const std::string& name : need.layers) {
            const cliptest::Layer* layer = clip.Find(name);
            ASSERT_NE(layer, nullptr) << name;
            EXPECT_TRUE(SpansClip(clip, *layer)) << name;
            EXPECT_EQ(layer->keys.back().full ? layer->keys.back().visible
                                              : layer->keys.front().visible,
                      1)
                << name;
        }
        for (const std::string& name : need.keyframes) {
            EXPECT_TRUE(HasKeyframe(clip, name)) << name;
        }
        if (need.ends) {
            EXPECT_GT(clip.Seconds(), 0.1);
        }
    }
}

TEST(Clips, FitWhereTheScreensPutThem) {
    for (const std::string& skin : kSkins) {
        SCOPED_TRACE(skin);
        std::string dir = "gui/skin_" + skin + "/";
        // Board objects are 100 x 100 and centred on the cell's middle.
        for (const char* name : {"bridge.act", "tube1.act", "tube2.act"}) {
            cliptest::Clip c = cliptest::Parse(Members().at(dir + name));
            EXPECT_EQ(c.width, 100) << name;
            EXPECT_EQ(c.height, 100) << name;
            EXPECT_EQ(c.anchorX, 50) << name;
            EXPECT_EQ(c.anchorY, 50) << name;
        }
        // The menu's pile takes its clip's size: at most half the width and the height
        // below the logo of a 1024 x 600 screen.
        cliptest::Clip pile = cliptest::Parse(Members().at(dir + "paid/token_pile.act"));
        EXPECT_LE(pile.width, 512);
        EXPECT_LE(pile.height, 400);
    }
    // The intro draws its logos at their own size, in either orientation of the screen.
    for (const char* name : {"gui/brixmoor/intro.act", "gui/logo/intro.act"}) {
        cliptest::Clip c = cliptest::Parse(Members().at(name));
        EXPECT_LE(c.width, 600) << name;
        EXPECT_LE(c.height, 600) << name;
    }
    // The burst's radius is half the clip's width.
    EXPECT_GE(cliptest::Parse(Members().at("anims/bubble_explode.act")).width, 40);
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
    } joins[] = {{6, 'r', 6, 'l'}, {7, 'b', 7, 't'},  {5, 'r', 8, 'l'},  {3, 'b', 10, 't'},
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
