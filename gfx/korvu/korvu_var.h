// KorvuVar, the script machine's tagged value, and KorvuArray, the growable array an ARRAY
// value owns; with the checked slot references (KorvuAnchor) that REF values go through.
#pragma once

#include <cstdint>

// Type codes of a value's tag.
enum class KorvuType : uint8_t {
    Int = 0,
    Float = 1,
    String = 2,  // owned zero-terminated text on the C heap
    Array = 3,   // owned KorvuArray
    Ref = 4,     // a slot of a stack or an array, not owned
    Error = 5,   // never produced by the machine
    Undefined = 6,
};
constexpr int32_t kKorvuTypeCount = 7;

// The language's name of a type ("INT", ..., "UNDEFINED"); "" for a code out of range.
const char* KorvuTypeName(KorvuType type);

// Result bits of KorvuVar::Compare.
constexpr int32_t kKorvuEqual = 1;
constexpr int32_t kKorvuNotEqual = 2;
constexpr int32_t kKorvuLess = 4;
constexpr int32_t kKorvuGreater = 8;

class KorvuVar;
class KorvuArray;

// A REF designates a slot by its storage's anchor and the slot's index there, never by its
// address: storage may move (stack and array growth) or die (a popped frame, an overwritten
// array, an ended task) while REFs to it live on. The storage makes its anchor on the first
// REF, resolves indexes through it and orphans it when it dies; the anchor itself lives as long
// as a REF or its storage uses it. A REF whose slot is gone resolves to nothing.
struct KorvuAnchor {
    using Resolve = KorvuVar* (*)(void* owner, int32_t index);
    void* owner;      // null once the storage is gone
    Resolve resolve;  // the live slot at an index, or null
    uint32_t users;   // the storage's own use plus one per REF value
};

// The storage's anchor, made on first use.
KorvuAnchor* KorvuAnchorFor(KorvuAnchor** anchor, void* owner, KorvuAnchor::Resolve resolve);
// The storage is gone: REFs through the anchor resolve to nothing from now on.
void KorvuAnchorOrphan(KorvuAnchor** anchor);

// A tagged value: 16 bytes, a type code and a pointer-sized payload. Copies are deep (texts and
// arrays are duplicated), except REF, whose copy designates the same slot.
class KorvuVar {
public:
    union Payload {
        int32_t i;
        float f;
        char* text;
        KorvuArray* array;
        KorvuAnchor* anchor;
    };

    KorvuType tag = KorvuType::Undefined;
    int32_t refIndex = 0;  // REF: the slot's index in its anchor's storage
    Payload payload{};

    KorvuVar() = default;
    ~KorvuVar() {
        if (!IsPlain()) {
            Release();
        }
    }
    KorvuVar(const KorvuVar& other) { Assign(other); }
    KorvuVar(KorvuVar&& other) noexcept { StealFrom(other); }
    KorvuVar& operator=(const KorvuVar& other) {
        Assign(other);
        return *this;
    }
    KorvuVar& operator=(KorvuVar&& other) noexcept;

    // INT, FLOAT, ERROR and UNDEFINED own nothing and copy as plain bits.
    bool IsPlain() const {
        return tag != KorvuType::String && tag != KorvuType::Array && tag != KorvuType::Ref;
    }
    // The copy of a plain value over one that owns nothing: the tag and the 32 bits a plain
    // payload has (copying only those keeps a following read from waiting on a wider store).
    void CopyPlain(const KorvuVar& other) {
        tag = other.tag;
        payload.i = other.payload.i;
    }

    // Frees an owned payload; UNDEFINED with a null payload.
    void Reset();
    // A deep copy of other (a REF is copied, not followed). Safe when other lives inside this
    // value's own payload (x := x[0]) and when other is this value.
    void Assign(const KorvuVar& other) {
        if (IsPlain() && other.IsPlain()) {
            CopyPlain(other);
            return;
        }
        AssignOwned(other);
    }
    void SetInt(int32_t value) {
        if (!IsPlain()) {
            Release();
        }
        tag = KorvuType::Int;
        payload.i = value;
    }
    void SetFloat(float value) {
        if (!IsPlain()) {
            Release();
        }
        tag = KorvuType::Float;
        payload.f = value;
    }
    // A copy of the text (null gives ""); safe when the text is this value's own.
    void SetString(const char* text);
    // A REF to slot index of the storage behind anchor.
    void SetRef(KorvuAnchor* anchor, int32_t index);
    // Owns the given array from now on (no copy).
    void TakeArray(KorvuArray* array);

    int32_t GetInt() const { return payload.i; }
    float GetFloat() const { return payload.f; }
    // The text of a STRING, else null.
    const char* GetString() const { return tag == KorvuType::String ? payload.text : nullptr; }
    // The array of an ARRAY, else null.
    KorvuArray* GetArray() const { return tag == KorvuType::Array ? payload.array : nullptr; }

    // The value at the end of a REF chain (this value when it is no REF). A dead link, or a
    // chain longer than kKorvuMaxRefHops, reports an error and gives the scratch value.
    KorvuVar* Follow();
    const KorvuVar* Follow() const;

    // Comparison bits (kKorvuEqual ...) of this value against other, REFs followed.
    int32_t Compare(const KorvuVar& other) const;
    // Into out, a copy of the value (REFs followed) converted to type; see the converter table.
    void GetCopyOfType(KorvuType type, KorvuVar* out) const;
    // UNDEFINED is false, INT and FLOAT when zero; everything else is true. REFs are not followed.
    bool IsTrue() const;

    // Becomes what other held; other becomes UNDEFINED. Used where a value is moved, not copied.
    void MoveFrom(KorvuVar& other);

private:
    void Release();
    void AssignOwned(const KorvuVar& other);
    void StealFrom(KorvuVar& other) {
        tag = other.tag;
        refIndex = other.refIndex;
        payload = other.payload;
        other.tag = KorvuType::Undefined;
        other.payload.array = nullptr;
    }
};
static_assert(sizeof(KorvuVar) == 16, "a value is a type code and a pointer-sized payload");

constexpr int32_t kKorvuMaxRefHops = 64;  // links a REF chain may have

// The value that failed accesses use: UNDEFINED whenever it is handed out, so reads see
// UNDEFINED and writes into it are lost.
KorvuVar& KorvuScratch();

// A growable array of values. Every negative index reads and writes the one spare slot.
class KorvuArray {
public:
    int32_t count = 0;
    KorvuVar* items = nullptr;  // capacity slots, every one from count on UNDEFINED
    int32_t capacity = 0;
    KorvuVar spare;
    KorvuAnchor* anchor = nullptr;  // made when the first REF designates an element

    KorvuArray() = default;
    ~KorvuArray();
    KorvuArray(const KorvuArray&) = delete;
    KorvuArray& operator=(const KorvuArray&) = delete;

    // Capacity at least n: nothing when it is already; else the capacity becomes
    // CapacityFor(n), keeping the first count values when keep is set (they move, they are not
    // copied) and destroying them otherwise. The count is not changed. False, with an error,
    // when n is beyond the array limit or no memory is obtained; the array is then unchanged.
    bool Resize(int32_t n, bool keep);
    // n + 10 or n x 1.2 (the larger) up to 500 elements, n + 100 beyond.
    static int32_t CapacityFor(int32_t n);

    // The element at index as the machine reaches it: negative is the spare slot, beyond the
    // end grows the array to index + 1 elements. Null (an error reported) when it cannot grow.
    KorvuVar* Element(int32_t index);
    // A new last element holding a copy of value.
    bool PushBack(const KorvuVar& value);

    KorvuAnchor* GetAnchor();
};
