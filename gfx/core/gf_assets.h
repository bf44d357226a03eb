// GfAssets: the asset manager: path aliases, mounted archives, the text table, font slots and
// caches.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_locale_strings.h"
#include "gfx/core/gf_read_stream.h"
#include "gfx/core/gf_ref_counted.h"
#include "gfx/core/gf_static_string.h"
#include "gfx/core/gf_string.h"

// The platform defines these; core only holds them.
class GfImage;
class GfSound;
class GfAnimationClip;
class GfFont;
class GfZipArchive;

// How core makes and frees the assets it caches, installed by the platform when it starts.
// Loaders get the resolved path and give null on failure; a missing loader loads nothing.
// The hooks hold for every GfAssets instance and must stay installed while anything they
// loaded is cached (the free hooks run when the caches are unloaded).
struct GfAssetHooks {
    GfImage* (*loadImage)(const char* path) = nullptr;
    void (*freeImage)(GfImage* image) = nullptr;
    GfSound* (*loadSound)(const char* path) = nullptr;
    void (*freeSound)(GfSound* sound) = nullptr;
    GfAnimationClip* (*loadClip)(const char* path) = nullptr;
    void (*freeClip)(GfAnimationClip* clip) = nullptr;
    // Stops every sound channel, so that no sound plays while it is freed.
    void (*haltAllChannels)() = nullptr;
};

// Where FindInArchives found a path: the archive and its entry index, or null and -1.
struct GfArchiveHit {
    GfZipArchive* archive = nullptr;
    int32_t index = -1;
};

// The engine's single asset manager (main thread only).
//
// Paths: "name:rest" starts with an alias when its first ':' stands at index 2 or later; the
// alias expands once, at the front, to the path it was registered with (ASCII case ignored
// in the name). A path with an alias that is not registered resolves to nothing, so it opens
// nothing and loads nothing. Backslashes become '/'.
//
// Files: a member of a mounted archive (looked up ignoring ASCII case) shadows the plain
// file of the same path, which is opened by its exact name under "data/".
//
// Caches: images are keyed by the resolved path, sounds and clips by the name exactly as
// passed; only the 32-bit hashes of the keys are compared. Each asset is loaded once and
// owned here; a failed load is kept as null until its cache is unloaded.
class GfAssets {
public:
    static constexpr int kNameChars = 128;  // characters of a cache key kept in its holder

    template <typename T>
    struct AssetHolder {
        uint32_t hash = 0;  // GfHashString of the whole key, however long
        GfStaticString_c<kNameChars> name;
        T* asset = nullptr;  // owned; null when the load failed
    };

    // Replaces any instance with a new one that knows the alias "root" for ".".
    static GfAssets* Create();
    static GfAssets* Instance();
    // Deletes the instance; anything still cached or mounted is freed as UnloadAll frees it.
    static void Destroy();

    static void SetHooks(const GfAssetHooks& hooks);
    static const GfAssetHooks& GetHooks();

    // False for a name of fewer than 2 characters or a path that resolves to nothing. The
    // path is resolved now, so an alias may be built on an earlier one; a registered name
    // gets the new path.
    bool AddAlias(const char* name, const char* path);
    // The path with its alias expanded; empty when the alias is not registered. A path whose
    // first ':' stands at index 0 comes back exactly as passed, one with ':' at index 1 (a
    // drive letter) only with its backslashes turned.
    GfString_c ResolvePath(const char* path) const;

    // Opens a ZIP archive at the resolved path and keeps it; false when it cannot be opened.
    bool MountArchive(const char* path);
    // The first mounted archive, in mount order, holding the normalised path.
    GfArchiveHit FindInArchives(const char* path) const;
    // The archive member of the resolved path, else the plain file; empty when neither opens
    // or there is no instance.
    static GfRef<GfFile_r> OpenFile(const char* path);

    // Cached pointers, owned here, may be null. GetImage refuses a null name or one of fewer
    // than 3 characters (and an unresolvable one) at once, caching nothing.
    GfImage* GetImage(const char* name);
    GfSound* GetSound(const char* name);
    GfAnimationClip* GetAnimationClip(const char* name);

    void UnloadImages();
    void UnloadAnimationClips();
    // From now on UnloadAll halts the sound channels before it frees the sounds.
    void SetAudioUsed() { audioUsed = true; }
    // Halts the channels (when audio was used), frees every cached sound, image and clip and
    // closes every archive. Aliases, fonts and texts stay.
    void UnloadAll();

    GfLocaleStrings& GetStrings() { return strings; }

    // Font slots the game fills; not owned.
    GfFont* GetDefaultFont() const { return defaultFont; }
    GfFont* GetSmallFont() const { return smallFont; }
    GfFont* GetNormalFont() const { return normalFont; }
    GfFont* GetLargeFont() const { return largeFont; }
    void SetDefaultFont(GfFont* font) { defaultFont = font; }
    void SetSmallFont(GfFont* font) { smallFont = font; }
    void SetNormalFont(GfFont* font) { normalFont = font; }
    void SetLargeFont(GfFont* font) { largeFont = font; }

private:
    GfAssets();
    ~GfAssets();
    GfAssets(const GfAssets&) = delete;
    GfAssets& operator=(const GfAssets&) = delete;

    template <typename T>
    T* Lookup(GfList<AssetHolder<T>*>& cache, const char* key, const GfString_c& loadPath,
              T* (*load)(const char* path));
    template <typename T>
    static void Unload(GfList<AssetHolder<T>*>& cache, void (*release)(T* asset));
    // Index of the alias of exactly that many characters (ASCII case ignored), or -1.
    int FindAlias(const char* name, int32_t length) const;

    bool audioUsed = false;
    GfArray<GfZipArchive*> archives;  // owned, in mount order
    GfFont* defaultFont = nullptr;
    GfFont* smallFont = nullptr;
    GfFont* normalFont = nullptr;
    GfFont* largeFont = nullptr;
    GfLocaleStrings strings;
    // Owned holders, in order of first use.
    GfList<AssetHolder<GfImage>*> images;
    GfList<AssetHolder<GfSound>*> sounds;
    GfList<AssetHolder<GfAnimationClip>*> clips;
    // Parallel and owned: entry i of one belongs to entry i of the other.
    GfArray<GfString_c*> aliasNames;
    GfArray<GfString_c*> aliasPaths;
};
