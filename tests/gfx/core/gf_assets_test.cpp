// Tests of the asset manager: aliases, archive members before plain files, caches and unloading.
#include "gfx/core/gf_assets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gfx/core/gf_assets_fixture.h"

// The platform's asset types, as far as these tests need them: each knows its path.
class GfImage {
public:
    std::string path;
};
class GfSound {
public:
    std::string path;
};
class GfAnimationClip {
public:
    std::string path;
};
// Needs no path, as the tests only compare pointers to it.
class GfFont {};

namespace {

// What the installed hooks saw, in order ("image data/x.png", "free sound x", "halt").
std::vector<std::string> gCalls;
int gLive = 0;       // assets made by the hooks and not yet freed
bool gFail = false;  // loaders give null

// The call is logged before gFail is looked at, so a load that fails still appears in gCalls but
// does not raise gLive.
template <typename T>
T* Make(const char* kind, const char* path) {
    gCalls.push_back(std::string(kind) + " " + path);
    if (gFail) {
        return nullptr;
    }
    ++gLive;
    return new T{path};
}

// The path is read for the log before the asset is deleted. Each call takes back one count that
// Make added to gLive.
template <typename T>
void Free(const char* kind, T* asset) {
    gCalls.push_back(std::string("free ") + kind + " " + asset->path);
    --gLive;
    delete asset;
}

// The lambdas capture nothing and work through the globals above, which is why SetUp has to reset
// those for each test.
GfAssetHooks RecordingHooks() {
    GfAssetHooks hooks;
    hooks.loadImage = [](const char* path) { return Make<GfImage>("image", path); };
    hooks.freeImage = [](GfImage* image) { Free("image", image); };
    hooks.loadSound = [](const char* path) { return Make<GfSound>("sound", path); };
    hooks.freeSound = [](GfSound* sound) { Free("sound", sound); };
    hooks.loadClip = [](const char* path) { return Make<GfAnimationClip>("clip", path); };
    hooks.freeClip = [](GfAnimationClip* clip) { Free("clip", clip); };
    hooks.haltAllChannels = [] { gCalls.push_back("halt"); };
    return hooks;
}

// Adds three aliases and cleared logs to the folder fixture. It installs no hooks, so a test that
// expects loads must call SetHooks with RecordingHooks itself.
class GfAssetsTest : public GfAssetsFolderTest {
protected:
    void SetUp() override {
        // Must come first, since it creates the instance that assets points to.
        GfAssetsFolderTest::SetUp();
        gCalls.clear();
        gLive = 0;
        gFail = false;
        ASSERT_TRUE(assets->AddAlias("screen", "screen/high"));
        // Needs the screen alias to exist already: AddAlias resolves the path at once, and a path
        // that resolves to nothing is refused.
        ASSERT_TRUE(assets->AddAlias("gui", "screen:gui"));
        ASSERT_TRUE(assets->AddAlias("music", "music"));
    }
    void TearDown() override {
        // The base destroys the asset manager while the test's hooks are still installed, so
        // whatever is left in the caches is freed through them. The gLive check is meaningful only
        // after that.
        GfAssetsFolderTest::TearDown();
        EXPECT_EQ(gLive, 0) << "assets left unfreed";
    }

    // Copied into a std::string so that the tests compare text and not pointers.
    std::string Resolve(const char* path) { return assets->ResolvePath(path).c_str(); }
};

TEST_F(GfAssetsTest, ResolvesAnAliasOnceAtTheFront) {
    ASSERT_TRUE(assets->AddAlias("odd", ":screen:x"));  // kept as given: ':' at index 0
    // A leading alias is replaced by its path plus '/', and backslashes become slashes:
    // "Screen:a\\b.png" gives "screen/high" + "/" + "a/b.png". A single letter before ':' counts
    // as a drive. A path that begins with ':' comes back untouched, backslash included.
    const struct {
        const char* path;
        const char* resolved;
    } cases[] = {
        {"gui:buttons/ok.png", "screen/high/gui/buttons/ok.png"},
        {"GUI:buttons/ok.png", "screen/high/gui/buttons/ok.png"},
        {"Screen:a\\b.png", "screen/high/a/b.png"},
        {"root:gfx.settings", "./gfx.settings"},
        {"screen:gui:x.png", "screen/high/gui:x.png"},  // the rest is not looked at again
        {"odd:y", ":screen:x/y"},                       // nor the alias's own path
        {"dir\\file.png", "dir/file.png"},
        {"C:/x", "C:/x"},
        {"C:\\x", "C:/x"},
        {":x\\y", ":x\\y"},
        {"plain/path.txt", "plain/path.txt"},
        {"nope:a.png", ""},  // an unregistered alias resolves to nothing
        {"ab:a.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resolve(c.path), c.resolved) << c.path;
    }
}

// An alias is stored with its path already resolved, so gui holds "screen/high/gui" and not
// "screen:gui". Adding a name again replaces its path.
TEST_F(GfAssetsTest, AddsAliasesByTheirResolvedPath) {
    EXPECT_FALSE(assets->AddAlias("s", "screen/low"));     // name too short
    EXPECT_FALSE(assets->AddAlias("lost", "nope:thing"));  // resolves to nothing
    EXPECT_FALSE(assets->AddAlias("none", ""));
    EXPECT_EQ(Resolve("s:x"), "s:x");  // one letter before ':' is a drive, never an alias
    // A refused alias leaves no entry behind, so its name acts like one that was never registered.
    EXPECT_EQ(Resolve("lost:x"), "");
    EXPECT_EQ(Resolve("none:x"), "");

    // Pointing an alias elsewhere does not move the ones built on it.
    ASSERT_TRUE(assets->AddAlias("screen", "screen/low"));
    EXPECT_EQ(Resolve("screen:a"), "screen/low/a");
    EXPECT_EQ(Resolve("gui:a"), "screen/high/gui/a");

    // Another letter case is the same name.
    ASSERT_TRUE(assets->AddAlias("GUI", "screen:gui2"));
    EXPECT_EQ(Resolve("gui:a"), "screen/low/gui2/a");
}

TEST_F(GfAssetsTest, OpensPlainFilesUnderDataByTheirExactName) {
    Write("data/levels/tutorial/level00.txt", "level zero");
    EXPECT_EQ(ReadAll(GfAssets::OpenFile("levels/tutorial/level00.txt")), "level zero");
    EXPECT_EQ(ReadAll(GfAssets::OpenFile("levels\\tutorial\\level00.txt")), "level zero");
    // A plain file's name goes to the file system in the case given, while archive members are
    // matched without regard to case.
    EXPECT_FALSE(GfAssets::OpenFile("levels/tutorial/LEVEL00.txt"));
    EXPECT_FALSE(GfAssets::OpenFile("levels/tutorial/missing.txt"));
    EXPECT_FALSE(GfAssets::OpenFile(""));

    // OpenFile is static but works through the current instance, so without one it gives a null
    // stream. From here assets no longer points to a live object.
    GfAssets::Destroy();
    EXPECT_FALSE(GfAssets::OpenFile("levels/tutorial/level00.txt"));
}

TEST_F(GfAssetsTest, NeverTurnsAnUnknownAliasIntoAnAbsolutePath) {
    // "nope:" + this folder without its leading '/' would otherwise name the file itself.
    Write("secret.txt", "outside data");
    const std::string absolute = (root / "secret.txt").string();
    ASSERT_EQ(absolute[0], '/');
    // An absolute path is opened as it stands, without "data/" in front. An unknown alias treated
    // as an empty folder and joined with '/' would therefore reach this file.
    EXPECT_EQ(ReadAll(GfAssets::OpenFile(absolute.c_str())), "outside data");
    EXPECT_FALSE(GfAssets::OpenFile(("nope:" + absolute.substr(1)).c_str()));
    EXPECT_FALSE(assets->MountArchive(("nope:" + absolute.substr(1)).c_str()));
}

TEST_F(GfAssetsTest, ReadsArchiveMembersBeforePlainFiles) {
    Write("data/levels/tutorial/level00.txt", "plain zero");
    Write("data/levels/tutorial/level01.txt", "plain one");
    Write("data/screen/high/gui/buttons/ok.png", "plain ok");
    // The same level name exists as a plain file and in both archives, each with its own text, so
    // the bytes read tell which source won.
    Zip("levels.data", {{"levels/tutorial/level00.txt", "member zero"}});
    Zip("screen.data",
        {{"screen/high/gui/buttons/ok.png", "member ok"},
         {"levels/tutorial/level00.txt", "second archive"}},
        true);
    ASSERT_TRUE(assets->MountArchive("levels.data"));
    // This resolves to "./screen.data", which is still relative and so is looked for under data/,
    // where Zip put it.
    ASSERT_TRUE(assets->MountArchive("root:screen.data"));
    EXPECT_FALSE(assets->MountArchive("missing.data"));  // skipped, the others stay

    // The archive lookup tidies the path first: the leading '/', the double '/' and the ".." all
    // drop out, leaving "levels/tutorial/level00.txt". Only level01 is in neither archive, so it
    // falls through to the plain file.
    const struct {
        const char* path;
        const char* bytes;
    } cases[] = {
        {"levels/tutorial/level00.txt", "member zero"},  // first archive in mount order
        {"LEVELS/Tutorial/Level00.TXT", "member zero"},  // members ignore case
        {"levels\\tutorial\\level00.txt", "member zero"},
        {"/levels//tutorial/../tutorial/level00.txt", "member zero"},
        {"gui:buttons/ok.png", "member ok"},  // a stored member
        {"levels/tutorial/level01.txt", "plain one"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(GfAssets::OpenFile(c.path)), c.bytes) << c.path;
    }
    const GfArchiveHit hit = assets->FindInArchives("screen/high/gui/buttons/OK.png");
    EXPECT_NE(hit.archive, nullptr);
    // The index is the member's position in its archive, and this one was packed first. A miss is
    // a null archive with index -1.
    EXPECT_EQ(hit.index, 0);
    EXPECT_EQ(assets->FindInArchives("levels/tutorial/level01.txt").archive, nullptr);
    EXPECT_EQ(assets->FindInArchives("levels/tutorial/level01.txt").index, -1);

    // Unloading closes the archives: the plain files show through again.
    assets->UnloadAll();
    // Mounts do not survive UnloadAll, so a caller that still needs the archives has to mount them
    // again.
    EXPECT_EQ(ReadAll(GfAssets::OpenFile("levels/tutorial/level00.txt")), "plain zero");
    EXPECT_EQ(assets->FindInArchives("levels/tutorial/level00.txt").archive, nullptr);
}

TEST_F(GfAssetsTest, RefusesAFileThatIsNoArchive) {
    // The file starts with the signature of a ZIP local header and then breaks off, so the
    // signature alone must not be enough to mount it.
    Write("data/broken.data", std::string("PK\x03\x04", 4) + "cut short");
    EXPECT_FALSE(assets->MountArchive("broken.data"));
    Write("data/levels/a.txt", "plain");
    // A failed mount does not disturb the lookup of plain files.
    EXPECT_EQ(ReadAll(GfAssets::OpenFile("levels/a.txt")), "plain");
}

TEST_F(GfAssetsTest, GivesNullWithoutLoadersAndRemembersIt) {
    // The fixture has set empty hooks, so there is no loader to ask. The null result is still
    // stored under the name.
    EXPECT_EQ(assets->GetImage("gui:ok.png"), nullptr);
    EXPECT_EQ(assets->GetSound("music:1connect1.wav"), nullptr);
    EXPECT_EQ(assets->GetAnimationClip("gui:fadeout.act"), nullptr);

    // The failures stay cached until the caches are unloaded, loaders or not.
    GfAssets::SetHooks(RecordingHooks());
    EXPECT_EQ(assets->GetImage("gui:ok.png"), nullptr);
    EXPECT_EQ(assets->GetSound("music:1connect1.wav"), nullptr);
    EXPECT_EQ(assets->GetAnimationClip("gui:fadeout.act"), nullptr);
    // An empty log shows that the stored nulls answered and the new loaders were not asked.
    EXPECT_TRUE(gCalls.empty());

    // Emptying the caches also forgets the failures, so the same three names now reach the
    // loaders.
    assets->UnloadAll();
    EXPECT_NE(assets->GetImage("gui:ok.png"), nullptr);
    EXPECT_NE(assets->GetSound("music:1connect1.wav"), nullptr);
    EXPECT_NE(assets->GetAnimationClip("gui:fadeout.act"), nullptr);
    const std::vector<std::string> loads = {"image screen/high/gui/ok.png",
                                            "sound music/1connect1.wav",
                                            "clip screen/high/gui/fadeout.act"};
    EXPECT_EQ(gCalls, loads);
}

TEST_F(GfAssetsTest, LoadsEachNameOnceByItsKey) {
    GfAssets::SetHooks(RecordingHooks());
    GfImage* image = assets->GetImage("gui:buttons/ok.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->path, "screen/high/gui/buttons/ok.png");
    // Images are keyed by the resolved path, so every spelling of it shares one.
    EXPECT_EQ(assets->GetImage("gui:buttons/ok.png"), image);
    EXPECT_EQ(assets->GetImage("screen:gui/buttons/ok.png"), image);
    EXPECT_EQ(assets->GetImage("screen/high/gui/buttons/ok.png"), image);

    // Sounds and clips are keyed by the name as passed.
    GfSound* sound = assets->GetSound("music:1connect1.wav");
    // Both names resolve to "music/1connect1.wav", yet the differing text makes two keys and so
    // two separate objects with the same path.
    GfSound* same = assets->GetSound("music/1connect1.wav");
    EXPECT_NE(sound, same);
    EXPECT_EQ(sound->path, same->path);
    EXPECT_EQ(assets->GetSound("music:1connect1.wav"), sound);
    GfAnimationClip* clip = assets->GetAnimationClip("gui:hand.act");
    EXPECT_EQ(assets->GetAnimationClip("gui:hand.act"), clip);
    EXPECT_NE(assets->GetAnimationClip("screen:gui/hand.act"), clip);

    // A name keeps its sound after its alias moved.
    ASSERT_TRUE(assets->AddAlias("music", "music2"));
    // The cache is searched by the name before the alias matters, so the sound from "music" is
    // returned although the alias now means "music2".
    EXPECT_EQ(assets->GetSound("music:1connect1.wav"), sound);

    // Four image requests make one load, while two spellings each of the sound and the clip make
    // two loads apiece.
    const std::vector<std::string> loads = {
        "image screen/high/gui/buttons/ok.png", "sound music/1connect1.wav",
        "sound music/1connect1.wav", "clip screen/high/gui/hand.act",
        "clip screen/high/gui/hand.act"};
    EXPECT_EQ(gCalls, loads);
}

TEST_F(GfAssetsTest, LoadsAFailedNameOnlyOnce) {
    GfAssets::SetHooks(RecordingHooks());
    // Make still logs each call in this mode, so gCalls counts the attempts.
    gFail = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(assets->GetImage("gui:missing.png"), nullptr);
        EXPECT_EQ(assets->GetSound("music:missing.wav"), nullptr);
        EXPECT_EQ(assets->GetAnimationClip("gui:missing.act"), nullptr);
    }
    // Three rounds of three requests are nine in all, but each name reaches its loader once
    // because the null is cached.
    EXPECT_EQ(gCalls.size(), 3u);
}

TEST_F(GfAssetsTest, LoadsNothingForShortOrUnresolvableNames) {
    GfAssets::SetHooks(RecordingHooks());
    EXPECT_EQ(assets->GetImage(nullptr), nullptr);
    // Image names under three characters are turned away before the cache and the loader.
    EXPECT_EQ(assets->GetImage("ab"), nullptr);
    // An unregistered alias resolves to an empty path, and the getters then return null without
    // calling a loader.
    EXPECT_EQ(assets->GetImage("nope:a.png"), nullptr);
    EXPECT_EQ(assets->GetSound("nope:a.wav"), nullptr);
    EXPECT_EQ(assets->GetAnimationClip("nope:a.act"), nullptr);
    EXPECT_TRUE(gCalls.empty());

    // The short image name was not cached: a loader is asked for three letters.
    EXPECT_NE(assets->GetImage("abc"), nullptr);
    EXPECT_EQ(gCalls, std::vector<std::string>{"image abc"});
}

TEST_F(GfAssetsTest, KeysLongNamesByTheirWholeText) {
    GfAssets::SetHooks(RecordingHooks());
    // The two names share their first 201 characters and differ only after that, so a key cut to a
    // shorter length would give both the same sound.
    const std::string stem(200, 'n');
    GfSound* a = assets->GetSound((stem + "/a.wav").c_str());
    GfSound* b = assets->GetSound((stem + "/b.wav").c_str());
    EXPECT_NE(a, b);
    EXPECT_EQ(assets->GetSound((stem + "/a.wav").c_str()), a);
    EXPECT_EQ(a->path, stem + "/a.wav");
}

TEST_F(GfAssetsTest, UnloadAllHaltsTheChannelsThenFreesEverything) {
    GfAssets::SetHooks(RecordingHooks());
    assets->GetSound("music:a.wav");
    assets->GetImage("gui:a.png");
    assets->GetAnimationClip("gui:a.act");
    // Drops the load entries, so that the comparison below sees only what unloading does.
    gCalls.clear();

    assets->UnloadAll();  // audio never used: no halt
    EXPECT_EQ(gCalls, (std::vector<std::string>{"free sound music/a.wav",
                                                "free image screen/high/gui/a.png",
                                                "free clip screen/high/gui/a.act"}));

    // UnloadAll calls the halt hook only once audio has been marked as used.
    assets->SetAudioUsed();
    assets->GetSound("music:a.wav");
    assets->GetSound("music:b.wav");
    gCalls.clear();
    assets->UnloadAll();
    // The halt has to come before the first free, because a playing channel may still be using a
    // sound's data.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"halt", "free sound music/a.wav",
                                                "free sound music/b.wav"}));
    EXPECT_EQ(gLive, 0);

    // The aliases and the text table stay.
    EXPECT_EQ(Resolve("gui:a"), "screen/high/gui/a");
}

TEST_F(GfAssetsTest, UnloadsImagesAndClipsOnTheirOwn) {
    GfAssets::SetHooks(RecordingHooks());
    GfSound* sound = assets->GetSound("music:a.wav");
    assets->GetImage("gui:a.png");
    assets->GetAnimationClip("gui:a.act");
    assets->UnloadImages();
    assets->UnloadAnimationClips();
    // Three assets were made and the image and clip were freed, which leaves the sound.
    EXPECT_EQ(gLive, 1);
    EXPECT_EQ(assets->GetSound("music:a.wav"), sound);
    gCalls.clear();
    assets->GetImage("gui:a.png");  // loaded anew
    assets->GetAnimationClip("gui:a.act");
    // Two new loads, one per emptied cache. The sound request above went through before the log
    // was cleared and would not have added a line anyway.
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(GfAssetsTest, DestroyFreesWhatWasNotUnloaded) {
    GfAssets::SetHooks(RecordingHooks());
    Zip("levels.data", {{"levels/a.txt", "member"}});
    ASSERT_TRUE(assets->MountArchive("levels.data"));
    assets->GetSound("music:a.wav");
    assets->GetImage("gui:a.png");
    // The hooks must still be installed at this point, as Destroy frees the cached assets through
    // them. TearDown calls Destroy again, which then finds no instance.
    GfAssets::Destroy();
    EXPECT_EQ(gLive, 0);
    EXPECT_EQ(GfAssets::Instance(), nullptr);
}

TEST_F(GfAssetsTest, CreateReplacesTheInstanceWithOneThatKnowsOnlyRoot) {
    EXPECT_EQ(GfAssets::Instance(), assets);
    // Create may be called while an instance exists. The new one starts without the aliases added
    // in SetUp, so "gui" is unknown to it.
    GfAssets* fresh = GfAssets::Create();
    EXPECT_EQ(GfAssets::Instance(), fresh);
    EXPECT_EQ(fresh->ResolvePath("gui:a").c_str(), std::string());
    EXPECT_EQ(std::string(fresh->ResolvePath("root:a").c_str()), "./a");
    // Keeps the fixture's pointer on the current instance.
    assets = fresh;
}

TEST_F(GfAssetsTest, KeepsTheFontSlotsAndTheTextTable) {
    // The font lives on the stack, so the slots must only point to it. An asset manager that
    // deleted its fonts would break here.
    GfFont font;
    GfFont* small = &font;
    EXPECT_EQ(assets->GetDefaultFont(), nullptr);
    assets->SetSmallFont(small);
    assets->SetDefaultFont(small);
    EXPECT_EQ(assets->GetSmallFont(), small);
    EXPECT_EQ(assets->GetDefaultFont(), small);
    // Each slot stands alone: setting the small and default fonts leaves the normal and large ones
    // null.
    EXPECT_EQ(assets->GetNormalFont(), nullptr);
    EXPECT_EQ(assets->GetLargeFont(), nullptr);

    Write("data/locale/languages.json", "{\"LANG_EN\": \"English\"}");
    ASSERT_TRUE(assets->GetStrings().AddFile("locale/languages.json", true, false));
    assets->UnloadAll();
    // The text table and the font slots are not caches, so UnloadAll leaves them as they were.
    EXPECT_NE(assets->GetStrings().Get("LANG_EN"), nullptr);
    EXPECT_EQ(assets->GetSmallFont(), small);
}

}  // namespace
