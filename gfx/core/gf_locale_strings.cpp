// GfLocaleStrings: JSON text files read into a hash-keyed table of UTF-16 texts.
#include "gfx/core/gf_locale_strings.h"

#include <cstring>
#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_wstring.h"

namespace {

// Turns JSON text into UTF-16 strings found by the hash of their key. AddFile registers a path and
// LoadFile reads its bytes into memory; LoadText then pushes them through the JSON parser, whose
// callback hands keys to OnKey and strings to OnString. Those two share lastKey and valueTaken to
// pair a key with its string, and Store puts the pair into the probed slot table that Get
// searches. Entries from successive loads pile up in that one table until Reload or Clear frees
// them.
constexpr int32_t kFirstSlotCount = 64;  // slots of the entry table's first allocation

// Shared by every table: one conversion at a time, on the main thread.
char16_t gWideText[GfLocaleStrings::kMaxTextUnits + 1];

}  // namespace

GfLocaleStrings::GfLocaleStrings() = default;

// Clear empties the slot array but keeps it for reuse, so the array itself is released here.
GfLocaleStrings::~GfLocaleStrings() {
    Clear();
    delete[] slots;
}

bool GfLocaleStrings::AddFile(const char* path, bool wide, bool reload) {
    if (path == nullptr) {
        return false;
    }
    for (int i = 0; i < files.count; ++i) {
        // Reloading one file frees nothing first: its strings overwrite equal keys, and a key
        // since dropped from the file keeps its old text.
        if (GfEqualsNoCase(files[i]->path.c_str(), path)) {
            // The registered spelling: on Linux the other case may name no file.
            return reload ? LoadFile(files[i]->path.c_str(), wide) : true;
        }
    }
    FileRecord* record = new (std::nothrow) FileRecord;
    if (record == nullptr) {
        return false;
    }
    record->path = path;
    record->wide = wide;
    // Registration comes before loading, so Reload will try a file again even if it cannot be
    // opened now.
    if (files.PushBack(record) < 0) {
        delete record;
        return false;
    }
    return LoadFile(path, wide);
}

const char16_t* GfLocaleStrings::Get(const char* key) const {
    if (slotCount == 0) {
        return nullptr;
    }
    const uint32_t hash = GfHashString(key);
    const uint32_t mask = static_cast<uint32_t>(slotCount - 1);
    // Linear probing with wrap-around. It ends because Store keeps at least half of the slots
    // empty, and entries are never removed singly, so an empty slot proves the key absent.
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.text == nullptr) {
            return nullptr;
        }
        if (slot.hash == hash) {
            return slot.text->wide;
        }
    }
}

void GfLocaleStrings::Reload() {
    FreeEntries();
    for (int i = 0; i < files.count; ++i) {
        // Results are dropped: a file that fails to load does not keep the later ones from being
        // read.
        LoadFile(files[i]->path.c_str(), files[i]->wide);
    }
}

void GfLocaleStrings::Clear() {
    FreeEntries();
    for (int i = 0; i < files.count; ++i) {
        delete files[i];
    }
    files.Free();
}

bool GfLocaleStrings::LoadFile(const char* path, bool wide) {
    GfRef<GfFile_r> stream = GfAssets::OpenFile(path);
    if (!stream) {
        return false;
    }
    const int32_t size = stream->GetSize();
    if (size < 0) {
        return false;
    }
    char* text = new (std::nothrow) char[static_cast<size_t>(size) + 1];
    if (text == nullptr) {
        return false;
    }
    // A stream that delivers less than it reported is parsed only as far as it went.
    int32_t got = 0;
    while (got < size) {
        const int32_t n = stream->Read(text + got, size - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    text[got] = '\0';
    stream.Reset();
    // Parsed before the length is checked, so a short read still stores the strings it delivered,
    // though the result is false.
    const bool parsed = LoadText(text, got, wide);
    delete[] text;
    return parsed && got == size;
}

bool GfLocaleStrings::LoadText(const char* text, int32_t size, bool wide) {
    if (text == nullptr && size > 0) {
        return false;
    }
    loadingWide = wide;
    valueTaken = true;  // strings before the first key belong to no key
    GfJsonConfig config;
    GfJsonInitConfig(&config);
    config.callback = &GfLocaleStrings::OnJsonEvent;
    config.userData = this;
    config.depth = kMaxDepth;
    config.allowComments = true;
    // Number events are ignored here, so converting floats to double would be wasted work.
    config.handleFloatsManually = true;
    GfJsonParser* parser = GfJsonCreateParser(&config);
    if (parser == nullptr) {
        return false;
    }
    // An empty text skips the feed, which is why null is accepted with size 0; GfJsonDone then
    // counts it as complete.
    const bool fed = size <= 0 || GfJsonFeed(parser, text, static_cast<size_t>(size)) != 0;
    const bool done = GfJsonDone(parser) != 0;
    GfJsonDestroyParser(parser);
    return fed && done;
}

// Only Key and String events read value, which is null for events without one. For {"A": ["x",
// "y"]}, A gets x, and y is skipped because valueTaken is already set.
int GfLocaleStrings::OnJsonEvent(void* userData, GfJsonEvent type, const GfJsonValue* value) {
    GfLocaleStrings* table = static_cast<GfLocaleStrings*>(userData);
    if (type == GfJsonEvent::Key) {
        table->OnKey(value->text.data, value->text.length);
    } else if (type == GfJsonEvent::String) {
        table->OnString(value->text.data, value->text.length);
    }
    // Always goes on, so a string that could not be stored does not end the parse.
    return 1;
}

void GfLocaleStrings::OnKey(const char* data, size_t length) {
    if (length > static_cast<size_t>(kMaxKeyBytes) || std::memchr(data, 0, length) != nullptr) {
        // Ignored, not cut: a cut key (or one read up to its zero byte) could name another
        // one. Nor may its string fall to the key before it.
        lastKey[0] = '\0';
        valueTaken = true;
        return;
    }
    std::memcpy(lastKey, data, length);
    lastKey[length] = '\0';
    valueTaken = false;
}

void GfLocaleStrings::OnString(const char* data, size_t length) {
    if (valueTaken) {
        return;
    }
    // Set before allocating, so that if memory fails the key's next string is not taken in its
    // place.
    valueTaken = true;
    GfSignedString* text = nullptr;
    if (loadingWide) {
        // Every byte gives at most one unit: the zero-filled part need be no longer.
        const size_t room =
            length < static_cast<size_t>(kMaxTextUnits) ? length + 1 : kMaxTextUnits + 1;
        GfUtf8ToUtf16(data, length < 0x7fffffff ? static_cast<int32_t>(length) : 0x7fffffff,
                      gWideText, static_cast<int32_t>(room));
        text = new (std::nothrow) GfSignedString(static_cast<const char16_t*>(gWideText));
    } else {
        text = new (std::nothrow) GfSignedString(data);
    }
    if (text != nullptr) {
        Store(text);
    }
}

// Takes ownership of text: it ends up in a slot or is deleted.
void GfLocaleStrings::Store(GfSignedString* text) {
    const uint32_t hash = GfHashString(lastKey);
    // Keeps the table at most half full: with 64 slots the 32nd entry fits (64 > 64 is false),
    // while the 33rd (66 > 64) doubles it first. If growing fails, the table stays as it was.
    if ((entryCount + 1) * 2 > slotCount && !GrowSlots()) {
        delete text;
        return;
    }
    const uint32_t mask = static_cast<uint32_t>(slotCount - 1);
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.text == nullptr) {
            slot.hash = hash;
            slot.text = text;
            ++entryCount;
            return;
        }
        if (slot.hash == hash) {
            delete slot.text;
            slot.text = text;
            return;
        }
    }
}

bool GfLocaleStrings::GrowSlots() {
    const int32_t newCount = slotCount == 0 ? kFirstSlotCount : slotCount * 2;
    Slot* fresh = new (std::nothrow) Slot[newCount];
    if (fresh == nullptr) {
        return false;
    }
    const uint32_t mask = static_cast<uint32_t>(newCount - 1);
    for (int32_t s = 0; s < slotCount; ++s) {
        if (slots[s].text == nullptr) {
            continue;
        }
        // The mask has changed, so each entry is placed anew: hash 70 sat at slot 6 of 64 and goes
        // to slot 70 of 128. Only pointers move, so texts handed out by Get stay valid.
        uint32_t i = slots[s].hash & mask;
        while (fresh[i].text != nullptr) {
            i = (i + 1) & mask;
        }
        fresh[i] = slots[s];
    }
    delete[] slots;
    slots = fresh;
    slotCount = newCount;
    return true;
}

void GfLocaleStrings::FreeEntries() {
    for (int32_t s = 0; s < slotCount; ++s) {
        delete slots[s].text;
        // Resetting the slot marks it empty for later probes and leaves no pointer to the deleted
        // text.
        slots[s] = Slot();
    }
    entryCount = 0;
}
