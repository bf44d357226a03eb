// GfLocaleStrings: the localised texts of the current language, read from JSON files by key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_json.h"
#include "gfx/core/gf_signed_string.h"
#include "gfx/core/gf_string.h"

// Files map keys to strings ({"BTN_OK": "OK", ...}, block comments allowed, at most 4 levels
// deep); each key keeps the first string that follows it, stored under GfHashString of the
// key. A later string for the same key replaces the earlier one, so a file loaded later wins.
// Wide files are stored as UTF-16 cut to kMaxTextUnits; narrow ones keep their UTF-8 bytes
// and give nothing to Get. Main thread only: the conversion buffer is shared.
class GfLocaleStrings {
public:
    // A longer key and its string are ignored, as are a key holding a zero byte and its string.
    static constexpr int32_t kMaxKeyBytes = 255;
    static constexpr int32_t kMaxTextUnits = 2047;  // UTF-16 units kept of a wide string
    static constexpr int32_t kMaxDepth = 4;         // nesting of arrays and objects allowed

    GfLocaleStrings();
    ~GfLocaleStrings();
    GfLocaleStrings(const GfLocaleStrings&) = delete;
    GfLocaleStrings& operator=(const GfLocaleStrings&) = delete;

    // Reads a file through GfAssets::OpenFile (an archive member first, else the plain file).
    // A path registered before (ASCII case ignored) is read again only with reload, with the
    // wide flag given now; without reload the result is true and nothing is read. A new path
    // is registered, even when its load fails. True when the whole file was read and is
    // complete JSON; entries stored before a failure remain.
    bool AddFile(const char* path, bool wide, bool reload);

    // The UTF-16 text of the key, or null when there is none (or it came from a narrow file).
    // Valid until the key is replaced or the entries are freed.
    const char16_t* Get(const char* key) const;

    // Frees every entry, then reads every registered file again in registration order, each
    // with the wide flag it was registered with.
    void Reload();

    // Frees every entry and every registration.
    void Clear();

    // Stores the strings of one JSON text of size bytes (which need not be terminated), as
    // loading a file does once it is read. True when every byte was accepted and the text is
    // complete.
    bool LoadText(const char* text, int32_t size, bool wide);

private:
    struct FileRecord {
        GfString_c path;
        bool wide = false;
    };
    // One slot of the entry table; empty while text is null.
    struct Slot {
        uint32_t hash = 0;
        GfSignedString* text = nullptr;
    };

    static int OnJsonEvent(void* userData, GfJsonEvent type, const GfJsonValue* value);

    bool LoadFile(const char* path, bool wide);
    void OnKey(const char* data, size_t length);
    void OnString(const char* data, size_t length);
    void Store(GfSignedString* text);
    bool GrowSlots();
    void FreeEntries();

    GfArray<FileRecord*> files;  // owned, in registration order
    bool loadingWide = false;
    // Open addressing over the key hashes (a power-of-two count, at most half full), so that
    // storing and looking up a text cost the same whatever the file's size.
    Slot* slots = nullptr;
    int32_t slotCount = 0;
    int32_t entryCount = 0;
    // True once the current key has its string, and before the first key.
    bool valueTaken = true;
    char lastKey[kMaxKeyBytes + 1] = {};
};
