// GfMap: the engine's keyed table, key/value items in a list, sorted or in insertion order.
#pragma once

#include "gfx/core/gf_list.h"
#include "gfx/core/gf_string.h"

template <typename K, typename V>
struct GfMapItem {
    K key;
    V value;
};

// Key equality and order. Keys compare with == and <, strings by their own rules (cached
// hashes as a short-cut for equality, unsigned bytes for order). A key type used only under
// GfMapKeyNoSort needs no order.
template <typename K>
bool GfMapKeyEquals(const K& a, const K& b) {
    return a == b;
}
template <typename K>
bool GfMapKeyLess(const K& a, const K& b) {
    return a < b;
}
inline bool GfMapKeyLess(const GfString_c& a, const GfString_c& b) {
    return GfString_c::Less(a, b);
}

// The policies decide only where a new key goes: before the first greater key (ascending
// order) or at the back (insertion order).
struct GfMapKeyLesser {
    template <typename K>
    static bool Equals(const K& a, const K& b) {
        return GfMapKeyEquals(a, b);
    }
    template <typename K>
    static bool Before(const K& a, const K& b) {
        return GfMapKeyLess(a, b);
    }
};

struct GfMapKeyNoSort {
    template <typename K>
    static bool Equals(const K& a, const K& b) {
        return GfMapKeyEquals(a, b);
    }
    template <typename K>
    static bool Before(const K&, const K&) {
        return false;
    }
};

// Lookups never fail: an absent key gives the map's default value (a default-constructed V,
// read-only so no caller can change what later misses give), a new item, or false. Every
// search walks from the front to the first equal key, whatever the order, and leaves the
// item list's cursor on the match (on the last item when there is none). Owners visit the
// items in order by walking Items() with its cursor or a GfListIterator.
//
// A value pointer given by Insert, GetOrAdd or GetPtr stays valid until its item is removed
// or the items are cleared. Pointer values are never deleted by the map.
template <typename K, typename V, typename Policy>
class GfMap {
public:
    using Item = GfMapItem<K, V>;

    GfMap() = default;
    GfMap(const GfMap&) = default;
    GfMap& operator=(const GfMap&) = default;
    virtual ~GfMap() = default;

    // An equal key without allowDuplicate has its value replaced in place (the key is not
    // rewritten); with allowDuplicate the new item goes right before the first equal one.
    // An absent key goes before the first greater key under GfMapKeyLesser, else at the
    // back. The cursor ends on the item holding the returned value.
    V* Insert(const K& key, const V& value, bool allowDuplicate) {
        if (items.First()) {
            do {
                Item* item = items.GetCurrentPtr();
                if (Policy::Equals(item->key, key)) {
                    if (!allowDuplicate) {
                        item->value = value;
                        return &item->value;
                    }
                    return InsertHere(key, value);
                }
                if (Policy::Before(key, item->key)) {
                    return InsertHere(key, value);
                }
            } while (items.Next());
        }
        items.PushBack(Item{key, value});
        items.Last();
        return &items.GetCurrentPtr()->value;
    }

    // The value of the first equal key, or the default value; adds nothing.
    const V* Get(const K& key) {
        Item* item = Find(key);
        return item != nullptr ? &item->value : &defaultValue;
    }
    // The value of the first equal key, or null, for owners that change it in place.
    V* GetPtr(const K& key) {
        Item* item = Find(key);
        return item != nullptr ? &item->value : nullptr;
    }

    // Neither form changes an existing value; an absent key is inserted with the default
    // value or the given one.
    V* GetOrAdd(const K& key) { return GetOrAdd(key, defaultValue); }
    V* GetOrAdd(const K& key, const V& value) {
        Item* item = Find(key);
        return item != nullptr ? &item->value : Insert(key, value, false);
    }

    bool Contains(const K& key) { return Find(key) != nullptr; }

    // Copies the value of the first equal key into destination; untouched when absent.
    bool TryGet(const K& key, V& destination) {
        Item* item = Find(key);
        if (item == nullptr) {
            return false;
        }
        destination = item->value;
        return true;
    }

    // Removes the first item with an equal key; the cursor moves to the item that followed.
    bool Remove(const K& key) {
        if (Find(key) == nullptr) {
            return false;
        }
        items.RemoveCurrent();
        return true;
    }

    GfList<Item>& Items() { return items; }
    const GfList<Item>& Items() const { return items; }

private:
    Item* Find(const K& key) {
        if (!items.First()) {
            return nullptr;
        }
        do {
            Item* item = items.GetCurrentPtr();
            if (Policy::Equals(item->key, key)) {
                return item;
            }
        } while (items.Next());
        return nullptr;
    }

    V* InsertHere(const K& key, const V& value) {
        items.InsertBeforeCursor(Item{key, value});
        return &items.GetCurrentPtr()->value;
    }

    GfList<Item> items;
    V defaultValue{};  // handed out read-only
};
