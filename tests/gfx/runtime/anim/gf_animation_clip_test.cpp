// Clip files: header, quoting, markers, stop rules, image paths, loop start, parent links,
// skins, image clips and loading through the asset manager.
#include "gfx/runtime/anim/gf_animation_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/core/gf_hash.h"
#include "gfx/runtime/anim/gf_animation.h"
#include "tests/gfx/core/gf_file_fixture.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace {

using namespace gf_anim_test;  // clip text helpers

using GfClipFile = gf_anim_test::FakeImages;

// Builds clip text from the fixture's line helpers, parses it and checks the layers, keyframes and
// links that come out; KeyAt fetches one keyframe and needs both indexes in range. A faulty line
// ends the read but keeps the layers completed before it, so several tests place the fault in a
// later layer and count what is left. GfClipFile works on text in memory with fake images, while
// GfClipLoading goes through GfAssets with real files in a temporary folder. Both fixtures set the
// asset hooks before creating the manager and reset them after destroying it.
const GfAnimationKeyframe& KeyAt(const GfAnimationClip& clip, int layer, int index) {
    return *clip.GetLayers()[layer]->GetKeyframes()[index];
}

TEST_F(GfClipFile, ReadsTheHeaderAndEveryKeyframeField) {
    // Neighbouring numbers differ, so two fields read in the wrong order would show. The plain
    // keyframe written before this one puts it at index 1.
    Key k;
    k.frame = 7;
    k.name = "\"hit\"";
    k.image = "\"body.png\"";
    k.rows = 2;
    k.columns = 4;
    k.cell = 5;
    k.x = -3;
    k.y = 9;
    k.w = 32;
    k.h = 24;
    k.pivotX = 16;
    k.pivotY = 12;
    k.rotation = "-12.5";
    k.visible = 2;  // only exactly 1 is visible
    k.alpha = 300;  // low 8 bits: 44
    k.red = -1;     // 255
    k.green = 7;
    k.blue = 8;
    k.blend = 2;
    const auto clip = Parse(Lines({"1.5,30,0.5,2.000000,128,64,10,20,-5,-6,95,46,1",
                                   LayerLine("body", "", 2), Key().Line(), k.Line()}));
    EXPECT_FLOAT_EQ(clip->GetVersion(), 1.5f);
    EXPECT_EQ(clip->GetFps(), 30);
    EXPECT_EQ(clip->GetScale(), GfVec2(0.5f, 2.0f));
    EXPECT_EQ(clip->GetSize(), GfVec2(128.0f, 64.0f));
    EXPECT_EQ(clip->GetAnchor(), GfVec2(10.0f, 20.0f));
    // The header holds left, top, right and bottom, the rectangle a position and a size: 95 - (-5)
    // = 100 wide and 46 - (-6) = 52 high.
    EXPECT_EQ(clip->GetBounds(), GfRect(-5.0f, -6.0f, 100.0f, 52.0f));
    ASSERT_EQ(clip->GetLayers().count, 1);
    EXPECT_STREQ(clip->GetLayers()[0]->GetName(), "body");
    EXPECT_EQ(clip->GetLayers()[0]->GetNameHash(), GfHashString("body"));
    // The frame count is the frame of the last keyframe, 7, not the number of keyframes, 2.
    EXPECT_EQ(clip->GetFrameCount(), 7);

    const GfAnimationKeyframe& got = KeyAt(*clip, 0, 1);
    EXPECT_EQ(got.isFull, 1);
    EXPECT_EQ(got.frame, 7);
    EXPECT_STREQ(got.name.c_str(), "hit");
    EXPECT_EQ(got.nameHash, GfHashString("hit"));
    EXPECT_STREQ(got.imagePath.c_str(), "screen/high/gui/a/body.png");
    // An image is keyed by the frame of its keyframe; GetImage takes this key as its second
    // argument.
    EXPECT_EQ(got.imageKey, 7);
    EXPECT_EQ(got.rows, 2);
    EXPECT_EQ(got.columns, 4);
    EXPECT_EQ(got.cell, 5);
    EXPECT_EQ(got.position, GfVec2(-3.0f, 9.0f));
    EXPECT_EQ(got.size, GfVec2(32.0f, 24.0f));
    EXPECT_EQ(got.pivot, GfVec2(16.0f, 12.0f));
    EXPECT_FLOAT_EQ(got.rotation, -12.5f);
    EXPECT_EQ(got.visible, 0);
    EXPECT_EQ(got.colour, GfColorRGBA(255, 7, 8, 44));
    EXPECT_EQ(got.blend, 2);
    EXPECT_EQ(KeyAt(*clip, 0, 0).visible, 1);
}

// The same field as a layer name and as a keyframe name.
TEST_F(GfClipFile, QuotingRule) {
    // A field of one or two characters is empty whatever it holds. In a longer one a leading quote
    // is dropped and the value ends at the next quote or, without one, at the end of the field.
    // Text that does not start with a quote is taken as it stands, so the quotes after a leading
    // blank remain. The case with a tail is empty because its second quote closes the value at
    // once.
    const struct {
        const char* raw;
        const char* value;
    } cases[] = {
        {"\"\"", ""},
        {"ab", ""},
        {"x", ""},
        {"\"abc", "abc"},
        {"\"a\"x", "a"},
        {"abc", "abc"},
        {"\" a b\"", " a b"},
        {" \"arm\"", " \"arm\""},  // a blank before the quote stays
        {"\"\"tail", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        Key k;
        k.name = c.raw;
        // The layer line is put together by hand, since LayerLine would wrap the raw text in a
        // second pair of quotes.
        const auto clip = Parse(Lines({Header(1), std::string(c.raw) + ",\"\",1", k.Line()}));
        ASSERT_EQ(clip->GetLayers().count, 1);
        EXPECT_STREQ(clip->GetLayers()[0]->GetName(), c.value);
        EXPECT_STREQ(KeyAt(*clip, 0, 0).name.c_str(), c.value);
    }
}

// A keyframe line in the second of three layers; the third names the first as its parent,
// so a stop also shows in the missing parent link.
TEST_F(GfClipFile, MarkersAndTheLinesThatStopTheRead) {
    // Both keys are complete lines with a valid frame, so the grid value alone can stop the read.
    Key noRows;
    noRows.frame = 12;
    noRows.rows = 0;
    Key noColumns;
    noColumns.frame = 12;
    noColumns.columns = -1;
    // The name field decides. With nothing after the frame, or nothing at all between the first
    // two commas, the line is a marker, even if a full set of fields follows. Once there is a
    // name, the other fields must be there too, so "12,word" stops the read. The frame itself is
    // read loosely: a blank before the digits or a letter after them still gives 12, while a line
    // without digits has no frame and stops the read.
    const struct {
        std::string line;
        bool marker;  // else the read stops at this line
    } cases[] = {
        {"12", true},
        {"12\r", true},
        {"12,", true},
        {"12,,\"x.png\",1,1,0,0,0,1,1,0,0,0,1,255,255,255,255,0", true},  // no name at all
        {"12x", true},
        {" 12", true},
        {"12,word", false},
        {"12,\"a\",\"b\",1", false},
        {"", false},
        {"x", false},
        {noRows.Line(), false},
        {noColumns.Line(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto clip = Parse(
            Lines({Header(3), LayerLine("first", "", 1), Key().Line(), LayerLine("second", "", 2),
                   Key().Line(), c.line, LayerLine("third", "first", 1), Key().Line()}));
        if (c.marker) {
            ASSERT_EQ(clip->GetLayers().count, 3);
            const GfAnimationKeyframe& marker = KeyAt(*clip, 1, 1);
            EXPECT_EQ(marker.isFull, 0);
            EXPECT_EQ(marker.frame, 12);
            // A marker lengthens the clip just as a full keyframe does; the other keyframes here
            // are all at frame 0.
            EXPECT_EQ(clip->GetFrameCount(), 12);
            EXPECT_EQ(clip->GetLayers()[2]->GetParent(), clip->GetLayers()[0]);
        } else {
            // The second layer is dropped whole although its first keyframe was good, and the
            // third is never reached.
            ASSERT_EQ(clip->GetLayers().count, 1);
            EXPECT_EQ(clip->GetLayers()[0]->GetParent(), nullptr);
        }
    }
}

TEST_F(GfClipFile, FaultyInputKeepsTheLayersCompletedBeforeIt) {
    Key longName;
    // The limit of 255 counts the field as written, quotes included, so 254 letters are too many
    // and 253 just fit.
    longName.name = "\"" + std::string(254, 'n') + "\"";  // 256 characters with the quotes
    Key justName;
    justName.name = "\"" + std::string(253, 'n') + "\"";  // 255
    Key longImage;
    // The field itself is short enough: 200 + 1 + 40 = 241 characters, 243 with the quotes. It is
    // the join that fails, as the folder "screen/high/gui/a/" adds 18 and 18 + 241 = 259 is over
    // 255.
    longImage.image = "\"" + std::string(200, 'i') + "/" + std::string(40, 'j') + "\"";
    Key longLine;
    // The zeros leave the value at 1, so only the length can be at fault: 28 characters before
    // this field, 501 in it and 20 after it make a line of 549.
    longLine.rotation = std::string(500, '0') + "1";
    // 61 letters, because LayerLine adds two quotes to reach 63; the case that appends an "x" has
    // 64.
    const std::string name63 = std::string(61, 'L');
    // Parents are linked only once all declared layers have been read. The clip that declares 3
    // and holds 2 therefore keeps both layers but has no link, while clips that reach their
    // declared count of 2 are linked. A negative keyframe count is not a fault: the layer is kept
    // without keyframes. Nor is a missing line feed after the last line.
    const struct {
        const char* what;
        std::string text;
        int layers;
        bool linked;  // the second layer's parent is the first
    } cases[] = {
        {"twelve header fields",
         Lines({"1,24,1,1,10,10,0,0,0,0,10,10", LayerLine("a", "", 1), Key().Line()}), 0, false},
        {"fps 0", Lines({Header(1, 10, 10, 0), LayerLine("a", "", 1), Key().Line()}), 0, false},
        {"negative fps", Lines({Header(1, 10, 10, -24), LayerLine("a", "", 1), Key().Line()}), 0,
         false},
        {"negative layer count", Lines({Header(-2), LayerLine("a", "", 1), Key().Line()}), 0,
         false},
        {"declares 3, holds 2",
         Lines({Header(3), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", 1),
                Key().Line()}),
         2, false},
        {"blank line between layers",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), "", LayerLine("b", "a", 1),
                Key().Line()}),
         1, false},
        {"layer line of two fields",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), "\"b\",\"a\"", Key().Line()}), 1,
         false},
        {"keyframe name over 255",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", 1),
                longName.Line()}),
         1, false},
        {"keyframe name of 255",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", 1),
                justName.Line()}),
         2, true},
        {"layer name over 63",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine(name63 + "x", "a", 1),
                Key().Line()}),
         1, false},
        {"layer name of 63",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine(name63, "a", 1),
                Key().Line()}),
         2, true},
        {"joined image path over 255",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", 1),
                longImage.Line()}),
         1, false},
        {"line over 511",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", 1),
                longLine.Line()}),
         1, false},
        {"negative keyframe count",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", -3)}), 2, true},
        {"text ends in a layer",
         Lines({Header(2), LayerLine("a", "", 1), Key().Line(), LayerLine("b", "a", 2),
                Key().Line()}),
         1, false},
        {"no final line feed", Header(1) + "\n" + LayerLine("a", "", 1) + "\n" + Key().Line(), 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto clip = Parse(c.text);
        ASSERT_EQ(clip->GetLayers().count, c.layers);
        if (c.layers == 2) {
            EXPECT_EQ(clip->GetLayers()[1]->GetParent(), c.linked ? clip->GetLayers()[0] : nullptr);
        }
        if (c.layers == 0) {
            EXPECT_EQ(clip->GetFrameCount(), 0);
        }
    }
    // A faulty header is not taken at all.
    for (const char* header : {"1,24,1,1,10,10,0,0,0,0,10,10", "1,0,1,1,10,10,0,0,0,0,10,10,1"}) {
        const auto clip = Parse(Lines({header, LayerLine("a", "", 1), Key().Line()}));
        // The first header has a usable fps of 24 and a size of 10 x 10, yet neither is kept. For
        // the second, the size is the telling check, as its fps is 0 in any case.
        EXPECT_EQ(clip->GetFps(), 0);
        EXPECT_EQ(clip->GetSize(), GfVec2());
    }
    // A layer of no keyframes holds no pose and adds no frames.
    const auto empty = Parse(Lines({Header(1), LayerLine("a", "", -1)}));
    ASSERT_EQ(empty->GetLayers().count, 1);
    GfAnimationKeyframe pose;
    EXPECT_FALSE(empty->GetLayers()[0]->GetKeyframeAtFrame(0.0f, pose));
    EXPECT_EQ(empty->GetFrameCount(), 0);
    // Text past the end of the buffer is never read: the length decides.
    const std::string whole = Lines({Header(1), LayerLine("a", "", 1), Key().Line()});
    // The 10 characters removed are "255,255,0" and the line feed, which takes green, blue and
    // blend from the keyframe. The line is then short of fields, and the clip's only layer goes
    // with it.
    const std::string cut = whole.substr(0, whole.size() - 10);
    EXPECT_EQ(
        GfAnimationClip(cut.data(), static_cast<int32_t>(cut.size()), "a/b.act").GetLayers().count,
        0);
    // A null buffer gives an empty clip even when the length says 100.
    EXPECT_EQ(GfAnimationClip(nullptr, 100, "a/b.act").GetLayers().count, 0);
}

TEST_F(GfClipFile, ImagePathsJoinTheClipsFolder) {
    // The image field is lowercased, its backslashes become slashes and its leading slashes are
    // dropped before the join. A leading "../" takes one folder off the clip's path, so
    // "screen/high/gui/a" becomes "screen/high/gui", whereas "./" is left in the result. A clip
    // path without a folder counts as ".". The last three fields are empty under the quoting rule
    // and so give no path.
    const struct {
        const char* clipPath;
        const char* field;
        const char* path;  // empty: no image
    } cases[] = {
        {"screen/high/gui/a/b.act", "Parts\\Arm.PNG", "screen/high/gui/a/parts/arm.png"},
        {"screen/high/gui/a/b.act", "\"../common/x.png\"", "screen/high/gui/common/x.png"},
        {"screen/high/gui/a/b.act", "\"./x.png\"", "screen/high/gui/a/./x.png"},
        {"screen/high/gui/a/b.act", "\"//x.png\"", "screen/high/gui/a/x.png"},
        {"Screen/High/b.act", "\"X.png\"", "Screen/High/x.png"},  // the folder keeps its case
        {"b.act", "\"x.png\"", "./x.png"},
        {"screen/high/gui/a/b.act", "\"\"", ""},
        {"screen/high/gui/a/b.act", "ab", ""},
        {"screen/high/gui/a/b.act", "\"a", ""},  // two characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Key k;
        k.frame = 3;
        k.image = c.field;
        const auto clip = Parse(Lines({Header(1), LayerLine("a", "", 1), k.Line()}), c.clipPath);
        ASSERT_EQ(clip->GetLayers().count, 1);
        const GfAnimationKeyframe& got = KeyAt(*clip, 0, 0);
        EXPECT_STREQ(got.imagePath.c_str(), c.path);
        // The key is the keyframe's frame, 3 here, or -1 when there is no image.
        EXPECT_EQ(got.imageKey, c.path[0] != '\0' ? 3 : -1);
    }
}

TEST_F(GfClipFile, LoopStartFromTheLastDoLoopAndNamesMatchedExactly) {
    const Key early = Key::At(6, "\"DO_LOOP\"");
    const Key later = Key::At(12, "\"do_loop\"");
    const Key sound = Key::At(18, "\"sound1\"");
    const Key other = Key::At(20, "\"Sound1\"");
    const auto clip =
        Parse(Lines({Header(2), LayerLine("a", "", 3), Key().Line(), early.Line(), sound.Line(),
                     LayerLine("b", "", 3), later.Line(), "19", other.Line()}));
    // The marker at 12 comes after the one at 6 both in reading order and by frame.
    EXPECT_EQ(clip->GetLoopStartFrame(), 12);
    // Layer "a" ends at 18 and layer "b" at 20; the layer that ends last sets the length of the
    // clip.
    EXPECT_EQ(clip->GetFrameCount(), 20);
    const GfList<const GfAnimationKeyframe*> found = clip->GetKeyframesByName("sound1");
    // "Sound1" at frame 20 differs only in case and is not found. For the same reason the search
    // for "do_loop" below gives one keyframe, not two.
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.At(0)->frame, 18);
    EXPECT_EQ(clip->GetKeyframesByName("do_loop").Count(), 1);
    EXPECT_EQ(clip->GetKeyframesByName("nothing").Count(), 0);

    // A do_loop read before a faulty line still counts.
    const auto partial = Parse(Lines({Header(2), LayerLine("a", "", 1), later.Line(),
                                      LayerLine("b", "", 2), Key().Line(), "1,2"}));
    // The line "1,2" has a name but no further fields, so layer "b" is dropped; layer "a", which
    // holds the do_loop, was already complete.
    EXPECT_EQ(partial->GetLayers().count, 1);
    EXPECT_EQ(partial->GetLoopStartFrame(), 12);
}

TEST_F(GfClipFile, ParentLinksNeverLoop) {
    const auto clip = Parse(Lines(
        {Header(7), LayerLine("root", "", 1), Key().Line(), LayerLine("self", "self", 1),
         Key().Line(), LayerLine("ping", "pong", 1), Key().Line(), LayerLine("pong", "ping", 1),
         Key().Line(), LayerLine("child", "late", 1), Key().Line(), LayerLine("late", "nobody", 1),
         Key().Line(), LayerLine("twin", "root", 1), Key().Line()}));
    const GfArray<GfAnimationLayer*>& layers = clip->GetLayers();
    ASSERT_EQ(layers.count, 7);
    EXPECT_EQ(layers[0]->GetParent(), nullptr);
    EXPECT_EQ(layers[1]->GetParent(), nullptr);    // never its own parent
    EXPECT_EQ(layers[2]->GetParent(), layers[3]);  // ping -> pong is made first,
    EXPECT_EQ(layers[3]->GetParent(), nullptr);    // so pong -> ping would close a cycle
    EXPECT_EQ(layers[4]->GetParent(), layers[5]);  // parents may come later in the file
    EXPECT_EQ(layers[5]->GetParent(), nullptr);    // no layer of that name
    EXPECT_EQ(layers[6]->GetParent(), layers[0]);
    // The call climbs from parent to parent, so a cycle left in the links would hang the test
    // rather than fail it.
    for (const GfAnimationLayer* layer : layers) {
        layer->GetParentTransform(0.0f, 24);  // ends
    }
    EXPECT_EQ(clip->FindLayer(GfHashString("pong")), layers[3]);
    EXPECT_EQ(clip->FindLayer(GfHashString("none")), nullptr);

    // Two layers of one name: the other one is the parent, not the layer itself.
    const auto twins = Parse(Lines(
        {Header(2), LayerLine("a", "a", 1), Key().Line(), LayerLine("a", "", 1), Key().Line()}));
    EXPECT_EQ(twins->GetLayers()[0]->GetParent(), twins->GetLayers()[1]);
}

TEST_F(GfClipFile, SkinImagesComeFromTheSkinFolderElseThePlainPath) {
    // A skin image can be usable, without pixels or missing, and each kind gets one entry. The
    // plain paths are not registered, so the loader makes those images 16 x 16, and the width of
    // 32 tells a skin image from a plain one.
    sizes["screen/high/gui/a/winter/x.png"] = {32, 32};
    sizes["screen/high/gui/a/winter/empty.png"] = {0, 0};
    sizes["screen/high/gui/a/winter/gone.png"] = {-1, -1};
    const auto clip =
        Parse(Lines({Header(1), LayerLine("a", "", 4), Key::At(0, "\"\"", "\"x.png\"").Line(),
                     Key::At(1, "\"\"", "\"empty.png\"").Line(),
                     Key::At(2, "\"\"", "\"gone.png\"").Line(), Key::At(3).Line()}));
    // The default skin's images come with the clip.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"screen/high/gui/a/x.png", "screen/high/gui/a/empty.png",
                                        "screen/high/gui/a/gone.png"}));
    GfAnimationLayer* layer = clip->GetLayers()[0];
    // A skin hash of 0 stands for the default skin. The second argument is the image key, here one
    // of the frames 0 to 3.
    GfImage* plain = layer->GetImage(0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetWidth(), 16);

    asked.clear();
    clip->LoadImagesForSkin("winter");
    clip->LoadImagesForSkin("winter");  // once per skin
    // Each path appears once, "gone.png" included, so the second call does not retry a load that
    // failed. Frame 3 has no image field and asks for nothing.
    EXPECT_EQ(asked, (std::vector<std::string>{"screen/high/gui/a/winter/x.png",
                                               "screen/high/gui/a/winter/empty.png",
                                               "screen/high/gui/a/winter/gone.png"}));
    const uint32_t winter = GfHashString("winter");
    ASSERT_NE(layer->GetImage(winter, 0), nullptr);
    EXPECT_EQ(layer->GetImage(winter, 0)->GetWidth(), 32);
    EXPECT_EQ(layer->GetImage(winter, 1), layer->GetImage(0, 1));  // no pixels: plain image
    EXPECT_EQ(layer->GetImage(winter, 2), layer->GetImage(0, 2));  // missing: plain image
    // Without this check the comparison before it would also pass if both images were null.
    EXPECT_NE(layer->GetImage(0, 2), nullptr);
    EXPECT_EQ(layer->GetImage(winter, 3), nullptr);                 // no image field
    EXPECT_EQ(layer->GetImage(GfHashString("paper"), 0), nullptr);  // no table, no fallback
}

TEST_F(GfClipFile, ImageClipShowsTheWholeImageForItsDuration) {
    // The image lives on the stack and serves every clip in the loop, so a clip must not free it:
    // the fixture's free hook would call delete on it.
    GfFakeImage image(40, 30);
    // The last frame is the duration times 24 fps, made whole: 1.5 gives 36, and 36 / 24 gives the
    // 1.5 back. 0.01 gives 0.24, which becomes frame 0, so the clip has no duration left. A
    // negative duration ends at frame 0 too.
    const struct {
        float seconds;
        int lastFrame;
        float duration;
    } cases[] = {{1.5f, 36, 1.5f}, {0.01f, 0, 0.0f}, {0.0f, 0, 0.0f}, {-2.0f, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        GfAnimationClip clip(&image, "Gui/Button.PNG", c.seconds);
        EXPECT_FLOAT_EQ(clip.GetVersion(), 2.0f);
        EXPECT_EQ(clip.GetFps(), 24);
        EXPECT_EQ(clip.GetSize(), GfVec2(40.0f, 30.0f));
        EXPECT_EQ(clip.GetAnchor(), GfVec2());
        EXPECT_EQ(clip.GetScale(), GfVec2(1.0f, 1.0f));
        ASSERT_EQ(clip.GetLayers().count, 1);
        const GfAnimationLayer& layer = *clip.GetLayers()[0];
        EXPECT_STREQ(layer.GetName(), "image");
        // There is a start and an end keyframe even when both fall on frame 0.
        ASSERT_EQ(layer.GetKeyframes().count, 2);
        EXPECT_EQ(layer.GetKeyframes()[0]->frame, 0);
        EXPECT_EQ(layer.GetKeyframes()[1]->frame, c.lastFrame);
        for (const GfAnimationKeyframe* k : layer.GetKeyframes()) {
            EXPECT_STREQ(k->name.c_str(), "image");
            EXPECT_STREQ(k->imagePath.c_str(), "Gui/Button.PNG");  // as given
            EXPECT_EQ(k->imageKey, 0);
            EXPECT_EQ(k->size, GfVec2(40.0f, 30.0f));
            EXPECT_EQ(k->visible, 1);
            EXPECT_EQ(k->colour, GfColorRGBA(255, 255, 255, 255));
        }
        GfAnimation animation("a", &clip, GfPlayMode::Once);
        EXPECT_FLOAT_EQ(animation.GetDuration(), c.duration);
    }
    // Without an image the size is zero, but the single layer is still there, so code that reads
    // layer 0 keeps working.
    GfAnimationClip blank(nullptr, "", 1.0f);
    EXPECT_EQ(blank.GetSize(), GfVec2());
    EXPECT_EQ(blank.GetLayers().count, 1);
}

// Clips load through the asset manager from files under data/ or archive members.
class GfClipLoading : public gf_test::TempFolderTest {
protected:
    void SetUp() override {
        gf_test::TempFolderTest::SetUp();
        // The same order as in FakeImages: first the plain hooks, then the clip hooks, and the
        // manager only when both are in place.
        GfAssets::SetHooks(GfAssetHooks());
        GfInstallClipHooks();
        assets = GfAssets::Create();
        ASSERT_NE(assets, nullptr);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the manager goes while its hooks are still set, then the hooks,
        // then the folder.
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
        gf_test::TempFolderTest::TearDown();
    }
    // Usable between SetUp and TearDown. GfAssets::Destroy ends its life, so a test must not
    // delete it.
    GfAssets* assets = nullptr;
};

TEST_F(GfClipLoading, ResolvesTheNameCachesTheResultAndJoinsImagesToTheResolvedFolder) {
    Key k;
    k.image = "\"Arm.png\"";
    const std::string text = Lines({Header(1), LayerLine("a", "", 1), k.Line()});
    WriteFile("data/screen/high/gui/anim.act", text);
    WriteFile("data/screen/high/gui/empty.act", "");
    ASSERT_TRUE(assets->AddAlias("gui", "screen/high/gui"));

    // The alias turns "gui:anim.act" into "screen/high/gui/anim.act", and the clip gets that
    // resolved name as its path. Only so can "Arm.png" join the real folder as
    // "screen/high/gui/arm.png".
    GfAnimationClip* clip = assets->GetAnimationClip("gui:anim.act");
    ASSERT_NE(clip, nullptr);
    // The same pointer comes back, so the second request is met from the cache. The clip stays
    // with the manager and is not deleted here.
    EXPECT_EQ(assets->GetAnimationClip("gui:anim.act"), clip);
    ASSERT_EQ(clip->GetLayers().count, 1);
    EXPECT_STREQ(clip->GetLayers()[0]->GetKeyframes()[0]->imagePath.c_str(),
                 "screen/high/gui/arm.png");

    // An empty file gives null, not a clip without layers.
    EXPECT_EQ(assets->GetAnimationClip("gui:empty.act"), nullptr);
    EXPECT_EQ(assets->GetAnimationClip("gui:later.act"), nullptr);
    WriteFile("data/screen/high/gui/later.act", text);
    EXPECT_EQ(assets->GetAnimationClip("gui:later.act"), nullptr);  // the miss is kept
    // Unloading forgets the remembered misses along with the clips, so the file written meanwhile
    // is found. The pointer in clip must not be used after this.
    assets->UnloadAnimationClips();
    EXPECT_NE(assets->GetAnimationClip("gui:later.act"), nullptr);

    // Load goes round the manager's cache and takes a resolved path. The caller owns the result,
    // hence the unique_ptr.
    std::unique_ptr<GfAnimationClip> direct(GfAnimationClip::Load("screen/high/gui/anim.act"));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->GetLayers().count, 1);
    EXPECT_EQ(GfAnimationClip::Load("screen/high/gui/none.act"), nullptr);
}

TEST_F(GfClipLoading, ArchiveMemberShadowsThePlainFile) {
    // The two copies differ in their layer count, so a result of 2 can only come from the archive
    // and 1 would mean the plain file.
    WriteFile("stage/anims/x.act", Lines({Header(2), LayerLine("a", "", 1), Key().Line(),
                                          LayerLine("b", "", 1), Key().Line()}));
    WriteFile("data/anims/x.act", Lines({Header(1), LayerLine("a", "", 1), Key().Line()}));
    // Zipping from inside "stage" names the member "anims/x.act", the same name the plain file has
    // below "data"; with "stage/" in front the two would not compete.
    ASSERT_TRUE(Run("cd stage && zip -q -X ../data/screen.data anims/x.act"));
    ASSERT_TRUE(assets->MountArchive("screen.data"));
    GfAnimationClip* clip = assets->GetAnimationClip("anims/x.act");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetLayers().count, 2);
}

}  // namespace
