// GfAssets: aliases, archive lookups, read streams and the caches of images, sounds and clips.
#include "gfx/core/gf_assets.h"

#include <cstring>
#include <new>

#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_normalize_path.h"
#include "gfx/core/gf_zip.h"

namespace {

// Turns asset names into open files or cached objects. ResolvePath first expands a leading alias;
// the result is then either searched for in the mounted archives and opened as a stream, or handed
// to a platform hook whose result stays cached until it is unloaded. One instance and one set of
// hooks serve the whole process without locking. The hooks must be set before the first asset is
// requested, because a lookup without a loader caches null.
GfAssets* gInstance = nullptr;
GfAssetHooks gHooks;

}  // namespace

// With this alias "root:a.png" resolves to "./a.png".
GfAssets::GfAssets() {
    AddAlias("root", ".");
}

GfAssets::~GfAssets() {
    // Whatever the owner did not unload yet is freed here rather than leaked.
    if (!sounds.IsEmpty() || !images.IsEmpty() || !clips.IsEmpty() || archives.count > 0) {
        UnloadAll();
    }
    // The arrays free only their own buffers, and UnloadAll leaves aliases alone, so the strings
    // are deleted here.
    for (int i = 0; i < aliasNames.count; ++i) {
        delete aliasNames[i];
        delete aliasPaths[i];
    }
}

// The old instance goes first, so pointers to it or to its cached assets are invalid afterwards,
// even when the new allocation fails and null is returned.
GfAssets* GfAssets::Create() {
    Destroy();
    gInstance = new (std::nothrow) GfAssets;
    return gInstance;
}

GfAssets* GfAssets::Instance() {
    return gInstance;
}

void GfAssets::Destroy() {
    delete gInstance;
    gInstance = nullptr;
}

void GfAssets::SetHooks(const GfAssetHooks& hooks) {
    gHooks = hooks;
}

const GfAssetHooks& GfAssets::GetHooks() {
    return gHooks;
}

int GfAssets::FindAlias(const char* name, int32_t length) const {
    for (int i = 0; i < aliasNames.count; ++i) {
        const GfString_c& alias = *aliasNames[i];
        // The name may run on past length, as in "skin:back.png" with length 4. Testing the length
        // first lets it match the alias "skin" but not a longer one such as "skins".
        if (alias.CharCount() == length && GfCompareNoCaseN(alias.c_str(), name, length)) {
            return i;
        }
    }
    return -1;
}

bool GfAssets::AddAlias(const char* name, const char* path) {
    // A one-character name could never be reached, since ResolvePath treats a colon at index 1 as
    // a drive letter.
    if (name == nullptr || std::strlen(name) < 2) {
        return false;
    }
    GfString_c resolved = ResolvePath(path);
    if (resolved.IsEmpty()) {
        return false;
    }
    // Only a path with its colon at index 0 can still hold backslashes here, as ResolvePath
    // returns it untouched.
    resolved.ReplaceChar('\\', '/');
    const int found = FindAlias(name, static_cast<int32_t>(std::strlen(name)));
    // Aliases built earlier on this one keep the old location, because they stored the expanded
    // text.
    if (found >= 0) {
        *aliasPaths[found] = resolved;
        return true;
    }
    GfString_c* storedName = new (std::nothrow) GfString_c(name);
    GfString_c* storedPath = new (std::nothrow) GfString_c(resolved);
    // The name is pushed only once both strings exist, so a failure here leaves both arrays as
    // they were; deleting a null pointer does nothing.
    if (storedName == nullptr || storedPath == nullptr || aliasNames.PushBack(storedName) < 0) {
        delete storedName;
        delete storedPath;
        return false;
    }
    if (aliasPaths.PushBack(storedPath) < 0) {
        --aliasNames.count;  // keep the two arrays parallel
        delete storedName;
        delete storedPath;
        return false;
    }
    return true;
}

GfString_c GfAssets::ResolvePath(const char* path) const {
    if (path == nullptr || path[0] == '\0') {
        return GfString_c();
    }
    const char* colon = std::strchr(path, ':');
    if (colon == path) {
        return GfString_c(path);
    }
    GfString_c copy(path);
    copy.ReplaceChar('\\', '/');
    if (colon == nullptr || colon - path == 1) {
        return copy;
    }
    // Offsets measured in path also hold in copy, because ReplaceChar swaps one character for
    // another. For "skin:a\b.png" the length is 4 and the rest starts at 5, so with "skin"
    // registered as "data/x" the result is "data/x/a/b.png".
    const int32_t nameLength = static_cast<int32_t>(colon - path);
    const int found = FindAlias(copy.c_str(), nameLength);
    if (found < 0) {
        return GfString_c();  // never "/" + rest: that would reach outside the data folder
    }
    GfString_c result(*aliasPaths[found]);
    result.AppendChar('/');
    result.Append(copy.c_str() + nameLength + 1);
    return result;
}

bool GfAssets::MountArchive(const char* path) {
    const GfString_c resolved = ResolvePath(path);
    if (resolved.IsEmpty()) {
        return false;
    }
    GfZipArchive* archive = new (std::nothrow) GfZipArchive;
    if (archive == nullptr) {
        return false;
    }
    if (!archive->Open(resolved.c_str()) || archives.PushBack(archive) < 0) {
        delete archive;
        return false;
    }
    return true;
}

GfArchiveHit GfAssets::FindInArchives(const char* path) const {
    GfArchiveHit hit;
    GfString_c name;
    if (archives.count == 0 || !GfNormalizePath(path, name, "") || name.IsEmpty()) {
        return hit;
    }
    for (int i = 0; i < archives.count; ++i) {
        const int32_t index = archives[i]->FindEntry(name.c_str());
        if (index >= 0) {
            hit.archive = archives[i];
            hit.index = index;
            return hit;
        }
    }
    return hit;
}

GfRef<GfFile_r> GfAssets::OpenFile(const char* path) {
    GfAssets* assets = gInstance;
    if (assets == nullptr) {
        return GfRef<GfFile_r>();
    }
    const GfString_c resolved = assets->ResolvePath(path);
    if (resolved.IsEmpty()) {
        return GfRef<GfFile_r>();
    }
    const GfArchiveHit hit = assets->FindInArchives(resolved.c_str());
    if (hit.archive != nullptr) {
        GfRef<GfFile_r> member = hit.archive->OpenEntry(hit.index);
        // A member that is found but cannot be opened falls through to the plain file of the same
        // path.
        if (member) {
            return member;
        }
    }
    return CreateReadFile(resolved.c_str());
}

template <typename T>
T* GfAssets::Lookup(GfList<AssetHolder<T>*>& cache, const char* key, const GfString_c& loadPath,
                    T* (*load)(const char* path)) {
    const uint32_t hash = GfHashString(key);
    for (GfListIterator<AssetHolder<T>*> it(cache); !it.IsAtEnd(); it.Next()) {
        const AssetHolder<T>* holder = it.GetCurrent();
        if (holder != nullptr && holder->hash == hash) {
            // This may be the null of an earlier failed load, returned without calling the loader
            // again.
            return holder->asset;
        }
    }
    // The holder first: an asset must never be loaded without a place to keep it.
    AssetHolder<T>* holder = new (std::nothrow) AssetHolder<T>;
    if (holder == nullptr) {
        return nullptr;
    }
    holder->hash = hash;
    holder->name = GfStaticString_c<kNameChars>(key);
    // An empty path or a missing loader still leaves a holder with null in the cache, so
    // registering the alias later has no effect on this key until the cache is unloaded.
    if (!loadPath.IsEmpty() && load != nullptr) {
        holder->asset = load(loadPath.c_str());
    }
    cache.PushBack(holder);
    return holder->asset;
}

template <typename T>
void GfAssets::Unload(GfList<AssetHolder<T>*>& cache, void (*release)(T* asset)) {
    for (GfListIterator<AssetHolder<T>*> it(cache); !it.IsAtEnd(); it.Next()) {
        AssetHolder<T>* holder = it.GetCurrent();
        if (holder == nullptr) {
            continue;
        }
        if (holder->asset != nullptr && release != nullptr) {
            release(holder->asset);
        }
        delete holder;
    }
    // From the first delete until this call the list holds dangling pointers, so a release hook
    // must not look anything up in the same cache.
    cache.Clear();
}

GfImage* GfAssets::GetImage(const char* name) {
    if (name == nullptr || std::strlen(name) < 3) {
        return nullptr;
    }
    const GfString_c resolved = ResolvePath(name);
    if (resolved.IsEmpty()) {
        return nullptr;
    }
    // The resolved path is the key, so two spellings of one path share an image, and once an alias
    // is repointed the same name leads to a new entry.
    return Lookup(images, resolved.c_str(), resolved, gHooks.loadImage);
}

GfSound* GfAssets::GetSound(const char* name) {
    // The key is the name as passed, so after its alias is repointed the same name still gives the
    // earlier sound until UnloadAll.
    return Lookup(sounds, name, ResolvePath(name), gHooks.loadSound);
}

GfAnimationClip* GfAssets::GetAnimationClip(const char* name) {
    return Lookup(clips, name, ResolvePath(name), gHooks.loadClip);
}

void GfAssets::UnloadImages() {
    Unload(images, gHooks.freeImage);
}

void GfAssets::UnloadAnimationClips() {
    Unload(clips, gHooks.freeClip);
}

void GfAssets::UnloadAll() {
    if (audioUsed && gHooks.haltAllChannels != nullptr) {
        gHooks.haltAllChannels();
    }
    Unload(sounds, gHooks.freeSound);
    UnloadImages();
    UnloadAnimationClips();
    for (int i = 0; i < archives.count; ++i) {
        delete archives[i];
    }
    // This resets the count to 0, so later searches never touch the deleted archives and a second
    // UnloadAll has nothing left to delete.
    archives.Free();
}
