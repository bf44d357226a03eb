// GfGameObjectGroup: a set of game objects that is told when one of its members leaves its
// world.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"

class GfGameObject;

// Takes the first occurrence out, keeping the order of the others; false when there is none.
template <typename T>
bool GfTakeOutFirst(GfArray<T>& array, const T& item) {
    for (int i = 0; i < array.count; ++i) {
        if (array.items[i] == item) {
            for (int j = i + 1; j < array.count; ++j) {
                array.items[j - 1] = array.items[j];
            }
            --array.count;
            return true;
        }
    }
    return false;
}

// Holds its members without owning them; a member removed from its world leaves the group.
class GfGameObjectGroup {
public:
    GfGameObjectGroup() = default;
    virtual ~GfGameObjectGroup();
    GfGameObjectGroup(const GfGameObjectGroup&) = delete;
    GfGameObjectGroup& operator=(const GfGameObjectGroup&) = delete;

    // False for null or when it could not be stored.
    bool Add(GfGameObject* object);
    // After the member has been taken out.
    virtual void OnMemberRemoved(GfGameObject* object);

    int32_t GetCount() const { return members.count; }
    GfGameObject* Get(int32_t index) const { return members.items[index]; }

private:
    friend class GfGameObject;

    GfArray<GfGameObject*> members;
};
