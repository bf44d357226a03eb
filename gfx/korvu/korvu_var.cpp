// Values and arrays of the script machine: ownership, copies, comparison and conversions.
#include "gfx/korvu/korvu_var.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "gfx/korvu/korvu_arith.h"
#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_limits.h"

namespace {

// Stands for UNDEFINED in text, and also for values and arrays that could not be turned to text.
constexpr const char* kUndefinedText = "#Undefined#";
constexpr int32_t kMaxTextDepth = 32;   // arrays nested inside an array that is turned to text
constexpr size_t kNumberTextSize = 64;  // bytes; "%f" of the largest float needs 47

// Indexed by the numeric value of KorvuType, so the order here must follow the enum.
const char* const kTypeNames[kKorvuTypeCount] = {"INT", "FLOAT",       "STRING",   "ARRAY",
                                                 "REF", "!!!ERROR!!!", "UNDEFINED"};

// Gives up one share of the anchor. The owner holds one share and each REF another; whoever lets
// go last deletes it.
void ReleaseAnchor(KorvuAnchor* anchor) {
    if (--anchor->users == 0) {
        delete anchor;
    }
}

// The copy comes from malloc because Release gives texts back with free. Null when memory runs
// out; callers then leave the value UNDEFINED.
char* DuplicateText(const char* text, size_t length) {
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// Values in place: each one's slot becomes UNDEFINED. Arrays nested in them are destroyed by an
// explicit walk, not by recursion, so a deeply nested array cannot exhaust the C stack.
void DestroyValues(KorvuVar* values, int32_t n) {
    std::vector<KorvuArray*> nested;
    // Empties one slot. An array is only queued, and its slot stops owning it at once, so it
    // cannot be deleted twice; texts and REFs hold no nested values and are released on the spot.
    auto detach = [&nested](KorvuVar& value) {
        if (value.tag == KorvuType::Array) {
            nested.push_back(value.payload.array);
            value.tag = KorvuType::Undefined;
            value.payload.array = nullptr;
        } else if (!value.IsPlain()) {
            value.Reset();
        }
    };
    for (int32_t i = 0; i < n; ++i) {
        detach(values[i]);
    }
    while (!nested.empty()) {
        KorvuArray* array = nested.back();
        nested.pop_back();
        for (int32_t i = 0; i < array->count; ++i) {
            detach(array->items[i]);
        }
        // The spare element lies outside items but can hold an array too, so it joins the walk
        // before the array is deleted.
        detach(array->spare);
        delete array;  // holds no arrays any more: its destructor does not come back here
    }
}

// A deep copy of source, walked without recursion. Null, with an error, when the copy would
// hold more values than one array may.
KorvuArray* CopyArray(const KorvuArray& source) {
    struct Pending {
        const KorvuArray* from;
        KorvuArray* to;
    };
    // One budget for the whole tree, not one per array. With a limit of 10, an outer array of 4
    // values, two of them arrays of 3, uses 4 + 3 + 3 and just fits; one more value fails.
    int64_t room = KorvuGetLimits().maxArrayCount;
    KorvuArray* root = new KorvuArray;
    std::vector<Pending> work{{&source, root}};
    while (!work.empty()) {
        const Pending pending = work.back();
        work.pop_back();
        const int32_t n = pending.from->count;
        room -= n;
        if (room < 0 || !pending.to->Resize(n, false)) {
            if (room < 0) {
                KORVU_ERROR("Array is too large", "KorvuVar::Assign");
            }
            // Handing the root to a local value destroys the whole partial copy on return, since
            // each child made so far is already attached to its parent.
            KorvuVar owner;
            owner.TakeArray(root);
            return nullptr;
        }
        // Set before the elements are filled: Resize has made them UNDEFINED, so the array can be
        // destroyed at any point, and the destructor visits only slots below count.
        pending.to->count = n;
        for (int32_t i = 0; i < n; ++i) {
            const KorvuVar& from = pending.from->items[i];
            if (from.tag == KorvuType::Array) {
                KorvuArray* child = new KorvuArray;
                // Attached while still empty, so a later failure frees it with the root. The
                // parent's items do not move after this, as each array is sized once.
                pending.to->items[i].TakeArray(child);
                work.push_back({from.payload.array, child});
            } else {
                pending.to->items[i].Assign(from);
            }
        }
    }
    return root;
}

bool AppendText(const KorvuVar& value, int32_t depth, std::string* out);

bool AppendArrayText(const KorvuArray& array, int32_t depth, std::string* out) {
    // The outermost array has depth 0, so 32 levels pass and the next fails. This also ends the
    // recursion when a REF element leads back to an array that contains it.
    if (depth >= kMaxTextDepth) {
        KORVU_ERROR("Array is nested too deeply", "KorvuVar::GetCopyOfType");
        return false;
    }
    *out += '[';
    for (int32_t i = 0; i < array.count; ++i) {
        if (i > 0) {
            *out += ", ";
        }
        if (!AppendText(array.items[i], depth + 1, out)) {
            return false;
        }
    }
    *out += ']';
    return true;
}

// The text form of a value (REFs followed), appended; false (an error reported) when the text
// grows beyond the text limit or the arrays nest too deeply.
bool AppendText(const KorvuVar& value, int32_t depth, std::string* out) {
    // A REF that cannot be followed yields the scratch value, which is UNDEFINED, so it appears as
    // "#Undefined#" and the text goes on.
    const KorvuVar* v = value.Follow();
    char number[kNumberTextSize];
    switch (v->tag) {
        case KorvuType::Int:
            std::snprintf(number, sizeof number, "%i", v->payload.i);
            *out += number;
            break;
        case KorvuType::Float:
            // "%f" writes six decimals: 1.5 becomes "1.500000".
            std::snprintf(number, sizeof number, "%f", static_cast<double>(v->payload.f));
            *out += number;
            break;
        case KorvuType::String:
            *out += v->payload.text;
            break;
        case KorvuType::Array:
            if (!AppendArrayText(*v->payload.array, depth, out)) {
                return false;
            }
            break;
        case KorvuType::Undefined:
            *out += kUndefinedText;
            break;
        default:
            KORVU_ERROR("Type can't be converted to specified type", "KorvuVar::GetCopyOfType");
            *out += kUndefinedText;
            break;
    }
    // Tested after each value, nested ones included, so a large array stops soon after passing the
    // limit instead of being written out in full.
    if (out->size() > static_cast<size_t>(KorvuGetLimits().maxTextLength)) {
        KORVU_ERROR("Text is too long", "KorvuVar::GetCopyOfType");
        return false;
    }
    return true;
}

// The converter table's entries: from one type to another, into a fresh out.
void IntToFloat(const KorvuVar& v, KorvuVar* out) {
    out->SetFloat(static_cast<float>(v.payload.i));
}
void FloatToInt(const KorvuVar& v, KorvuVar* out) {
    out->SetInt(KorvuFloatToInt(v.payload.f));
}
void NumberToString(const KorvuVar& v, KorvuVar* out) {
    std::string text;
    AppendText(v, 0, &text);
    out->SetString(text.c_str());
}
void ArrayToString(const KorvuVar& v, KorvuVar* out) {
    std::string text;
    // A text cut short by an error is dropped whole and replaced by "#Undefined#"; no partial
    // array text reaches the script.
    out->SetString(AppendArrayText(*v.payload.array, 0, &text) ? text.c_str() : kUndefinedText);
}

using Converter = void (*)(const KorvuVar& v, KorvuVar* out);
// UNDEFINED lies outside the table, so GetCopyOfType deals with it before looking here.
constexpr int32_t kConverterTypes = 5;  // INT, FLOAT, STRING, ARRAY, REF
// Rows: from; columns: to. Exactly five conversions exist.
const Converter kConverters[kConverterTypes][kConverterTypes] = {
    {nullptr, IntToFloat, NumberToString, nullptr, nullptr},
    {FloatToInt, nullptr, NumberToString, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, ArrayToString, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Mirrors KorvuArray::Element for REFs, except that it does not grow the array: any negative index
// means the spare element, and an index at or past count gives null, which Follow reports.
KorvuVar* ResolveElement(void* owner, int32_t index) {
    KorvuArray* array = static_cast<KorvuArray*>(owner);
    if (index < 0) {
        return &array->spare;
    }
    return index < array->count ? &array->items[index] : nullptr;
}

}  // namespace

const char* KorvuTypeName(KorvuType type) {
    const int32_t code = static_cast<int32_t>(type);
    return code >= 0 && code < kKorvuTypeCount ? kTypeNames[code] : "";
}

// Made on first use with one user, the owner itself. Later calls return the same anchor, so all
// REFs into one stack or array share it, and SetRef adds a user for each.
KorvuAnchor* KorvuAnchorFor(KorvuAnchor** anchor, void* owner, KorvuAnchor::Resolve resolve) {
    if (*anchor == nullptr) {
        *anchor = new KorvuAnchor{owner, resolve, 1};
    }
    return *anchor;
}

// Called when the owner dies. Clearing owner first lets surviving REFs see that their target is
// gone; the anchor itself stays until the last of them is released. Nulling the pointer makes a
// second call harmless.
void KorvuAnchorOrphan(KorvuAnchor** anchor) {
    if (*anchor != nullptr) {
        (*anchor)->owner = nullptr;
        ReleaseAnchor(*anchor);
        *anchor = nullptr;
    }
}

// One shared value, emptied on each call. A reference from an earlier call names the same object,
// so nothing written to it lasts beyond the next failed access.
KorvuVar& KorvuScratch() {
    static KorvuVar scratch;
    scratch.Reset();
    return scratch;
}

KorvuVar& KorvuVar::operator=(KorvuVar&& other) noexcept {
    MoveFrom(other);
    return *this;
}

// Frees the payload but leaves tag and payload as they were, so the caller must overwrite both at
// once, as Reset does.
void KorvuVar::Release() {
    switch (tag) {
        case KorvuType::String:
            std::free(payload.text);
            break;
        case KorvuType::Array:
            delete payload.array;
            break;
        case KorvuType::Ref:
            ReleaseAnchor(payload.anchor);
            break;
        default:
            break;
    }
}

void KorvuVar::Reset() {
    if (!IsPlain()) {
        Release();
    }
    tag = KorvuType::Undefined;
    refIndex = 0;
    payload.array = nullptr;
}

// Moving from inside its own payload works: if this value is the array [5, 6] and other is its
// first element, 5 is taken out, the array is freed, and this value becomes 5.
void KorvuVar::MoveFrom(KorvuVar& other) {
    if (&other == this) {
        return;
    }
    // Taken out first: other may live inside the payload this value frees.
    KorvuVar taken(std::move(other));
    Reset();
    StealFrom(taken);
}

// Copies a text or an array in full, while a copied REF designates the same slot as the original.
// If the copy cannot be made, this value ends UNDEFINED instead of keeping its old content.
void KorvuVar::AssignOwned(const KorvuVar& other) {
    if (&other == this) {
        return;
    }
    // The copy is made before the old payload goes, for other may live inside it.
    KorvuVar copy;
    switch (other.tag) {
        case KorvuType::String:
            copy.payload.text = DuplicateText(other.payload.text, std::strlen(other.payload.text));
            // The tag is set only once the payload exists; a STRING with a null text would break
            // strlen in Compare and in later copies.
            if (copy.payload.text != nullptr) {
                copy.tag = KorvuType::String;
            }
            break;
        case KorvuType::Array:
            copy.payload.array = CopyArray(*other.payload.array);
            if (copy.payload.array != nullptr) {
                copy.tag = KorvuType::Array;
            }
            break;
        case KorvuType::Ref:
            // The new REF is another user of the anchor and will release its share like any other.
            ++other.payload.anchor->users;
            copy.tag = KorvuType::Ref;
            copy.refIndex = other.refIndex;
            copy.payload.anchor = other.payload.anchor;
            break;
        default:
            copy.tag = other.tag;
            copy.payload = other.payload;
            break;
    }
    Reset();
    StealFrom(copy);
}

void KorvuVar::SetString(const char* text) {
    if (text == nullptr) {
        text = "";
    }
    // Copied before Reset because text may point into this value's own string. Without memory the
    // value ends UNDEFINED.
    char* copy = DuplicateText(text, std::strlen(text));
    Reset();
    if (copy != nullptr) {
        tag = KorvuType::String;
        payload.text = copy;
    }
}

void KorvuVar::SetRef(KorvuAnchor* anchor, int32_t index) {
    ++anchor->users;  // before the old payload goes: it may hold the same anchor
    Reset();
    tag = KorvuType::Ref;
    refIndex = index;
    payload.anchor = anchor;
}

// Takes ownership without copying; null leaves the value UNDEFINED. The early return matters: for
// an array already held here, Reset would delete it and the freed pointer would then be stored.
void KorvuVar::TakeArray(KorvuArray* array) {
    if (tag == KorvuType::Array && payload.array == array) {
        return;
    }
    Reset();
    if (array != nullptr) {
        tag = KorvuType::Array;
        payload.array = array;
    }
}

KorvuVar* KorvuVar::Follow() {
    KorvuVar* v = this;
    for (int32_t hops = 0; v->tag == KorvuType::Ref; ++hops) {
        // Ends REFs that form a cycle. A chain of exactly kKorvuMaxRefHops REFs still resolves;
        // one more gives the scratch value.
        if (hops == kKorvuMaxRefHops) {
            KORVU_ERROR("Reference chain is too long", "KorvuVar::Follow");
            return &KorvuScratch();
        }
        const KorvuAnchor* anchor = v->payload.anchor;
        // Null for two reasons: the stack or array is gone (owner cleared by KorvuAnchorOrphan),
        // or the slot's index is now at or past its count.
        KorvuVar* next =
            anchor->owner != nullptr ? anchor->resolve(anchor->owner, v->refIndex) : nullptr;
        if (next == nullptr) {
            KORVU_ERROR("Reference is no longer valid", "KorvuVar::Follow");
            return &KorvuScratch();
        }
        v = next;
    }
    return v;
}

const KorvuVar* KorvuVar::Follow() const {
    return const_cast<KorvuVar*>(this)->Follow();
}

// Gives a set of bits, not a sign: INT 1 against INT 2 yields less and not equal together. Types
// are not converted, so INT 1 and FLOAT 1.0 are merely not equal, with no order between them.
int32_t KorvuVar::Compare(const KorvuVar& other) const {
    const KorvuVar* a = Follow();
    const KorvuVar* b = other.Follow();
    if (a->tag != b->tag) {
        return kKorvuNotEqual;
    }
    switch (a->tag) {
        case KorvuType::Int:
            if (a->payload.i < b->payload.i) {
                return kKorvuLess | kKorvuNotEqual;
            }
            return a->payload.i > b->payload.i ? kKorvuGreater | kKorvuNotEqual : kKorvuEqual;
        case KorvuType::Float:
            if (a->payload.f < b->payload.f) {
                return kKorvuLess | kKorvuNotEqual;
            }
            return a->payload.f > b->payload.f ? kKorvuGreater | kKorvuNotEqual : kKorvuEqual;
        // "ab" against "abc" is less and not equal; "abc" against "ab", or against "abd", is only
        // not equal.
        case KorvuType::String:
            // Only length orders texts: a text is never greater than another.
            if (std::strlen(a->payload.text) < std::strlen(b->payload.text)) {
                return kKorvuLess | kKorvuNotEqual;
            }
            return std::strcmp(a->payload.text, b->payload.text) == 0 ? kKorvuEqual
                                                                      : kKorvuNotEqual;
        case KorvuType::Undefined:
            return kKorvuEqual;
        // Arrays have no comparison: even an array compared with itself is not equal.
        default:
            return kKorvuNotEqual;
    }
}

void KorvuVar::GetCopyOfType(KorvuType type, KorvuVar* out) const {
    const KorvuVar* v = Follow();
    if (v->tag == type) {
        out->Assign(*v);
        return;
    }
    // Only STRING has a form for UNDEFINED. For any other type out is left untouched and no error
    // is reported, so a caller that needs a known result must set out beforehand.
    if (v->tag == KorvuType::Undefined) {
        if (type == KorvuType::String) {
            out->SetString(kUndefinedText);
        }
        return;
    }
    const int32_t from = static_cast<int32_t>(v->tag);
    const int32_t to = static_cast<int32_t>(type);
    const Converter convert =
        from < kConverterTypes && to >= 0 && to < kConverterTypes ? kConverters[from][to] : nullptr;
    // Built aside because out may be the very value being read; it is replaced only when the
    // conversion is done.
    KorvuVar converted;
    if (convert != nullptr) {
        convert(*v, &converted);
    } else {
        // Texts are not parsed: asking a STRING for an INT lands here, and out becomes UNDEFINED.
        KORVU_ERROR("Type can't be converted to specified type", "KorvuVar::GetCopyOfType");
        if (type == KorvuType::String) {
            converted.SetString(kUndefinedText);
        }
    }
    out->MoveFrom(converted);
}

// Judges the value itself without following REFs, so a REF is true whatever it designates. Empty
// texts and empty arrays are true as well.
bool KorvuVar::IsTrue() const {
    switch (tag) {
        case KorvuType::Undefined:
            return false;
        case KorvuType::Int:
            return payload.i != 0;
        case KorvuType::Float:
            return payload.f != 0.0f;
        default:
            return true;
    }
}

// Elements may be REFs into this same array. They are released while the array still holds its own
// share of the anchor, which is given up last.
KorvuArray::~KorvuArray() {
    DestroyValues(items, count);
    DestroyValues(&spare, 1);
    std::free(items);
    items = nullptr;
    count = 0;
    capacity = 0;
    KorvuAnchorOrphan(&anchor);
}

// Slack grows with the size: 20 gives 30 (the flat 10 wins), 100 gives 120 (the fifth wins), 501
// gives 601. The larger branch adds in 64 bits and clamps, so it cannot overflow.
int32_t KorvuArray::CapacityFor(int32_t n) {
    if (n <= 500) {
        const int32_t grown = static_cast<int32_t>(static_cast<float>(n) * 1.2f);
        return n + 10 > grown ? n + 10 : grown;
    }
    const int64_t grown = static_cast<int64_t>(n) + 100;
    return grown > INT32_MAX ? INT32_MAX : static_cast<int32_t>(grown);
}

// Makes room for n values but never changes count; the caller sets it. With keep false the old
// values are destroyed if the array must grow, yet stay in place if n already fits.
bool KorvuArray::Resize(int32_t n, bool keep) {
    if (n <= capacity) {
        return true;
    }
    if (n > KorvuGetLimits().maxArrayCount) {
        KORVU_ERROR("Array is too large", "KorvuArray::Resize");
        return false;
    }
    const int32_t grown = CapacityFor(n);
    const size_t bytes = static_cast<size_t>(grown) * sizeof(KorvuVar);
    // Values move as their bits (a REF designates its slot by index, so nothing points at a
    // value's address); reallocation lets large arrays grow without copying.
    void* memory = keep ? std::realloc(static_cast<void*>(items), bytes) : std::malloc(bytes);
    // Nothing has been changed yet: a failed realloc leaves the old block valid, and without keep
    // the old values are destroyed only further down.
    if (memory == nullptr) {
        KORVU_ERROR("Out of memory", "KorvuArray::Resize");
        return false;
    }
    KorvuVar* fresh = static_cast<KorvuVar*>(memory);
    if (keep) {
        // Slots below the old capacity arrived with their bits; only the added ones need
        // constructing, so that Element can later expose them by raising count.
        for (int32_t i = capacity; i < grown; ++i) {
            new (&fresh[i]) KorvuVar;
        }
    } else {
        for (int32_t i = 0; i < grown; ++i) {
            new (&fresh[i]) KorvuVar;
        }
        DestroyValues(items, count);
        std::free(items);
    }
    items = fresh;
    capacity = grown;
    return true;
}

// Reading or writing past the end extends the array. With count 3, Element(7) sets count to 8 and
// leaves 3 to 6 UNDEFINED. The pointer holds only until the array next grows.
KorvuVar* KorvuArray::Element(int32_t index) {
    if (index < 0) {
        return &spare;
    }
    if (index >= count) {
        // Checked before index + 1 is formed, so the largest index cannot overflow.
        if (index >= KorvuGetLimits().maxArrayCount) {
            KORVU_ERROR("Array is too large", "KorvuArray::Resize");
            return nullptr;
        }
        if (!Resize(index + 1, true)) {
            return nullptr;
        }
        count = index + 1;
    }
    return &items[index];
}

bool KorvuArray::PushBack(const KorvuVar& value) {
    KorvuVar copy(value);  // before the array grows: value may be one of its elements
    // Asking for the element at count grows the array by exactly one; Element has already reported
    // any failure.
    KorvuVar* slot = Element(count);
    if (slot == nullptr) {
        return false;
    }
    slot->MoveFrom(copy);
    return true;
}

KorvuAnchor* KorvuArray::GetAnchor() {
    return KorvuAnchorFor(&anchor, this, ResolveElement);
}
