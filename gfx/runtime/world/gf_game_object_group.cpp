// Groups: membership on both sides, so that either may go first.
#include "gfx/runtime/world/gf_game_object_group.h"

#include "gfx/runtime/world/gf_game_object.h"

// Records each membership in two lists that own nothing, the group's members and the object's
// groups. A dying group compacts itself out of each member's list, which drops repeated entries
// too.
GfGameObjectGroup::~GfGameObjectGroup() {
    for (GfGameObject* member : members) {
        GfArray<GfGameObjectGroup*>& groups = member->groups;
        int kept = 0;
        for (int i = 0; i < groups.count; ++i) {
            if (groups.items[i] != this) {
                groups.items[kept++] = groups.items[i];
            }
        }
        groups.count = kept;
    }
}

bool GfGameObjectGroup::Add(GfGameObject* object) {
    if (object == nullptr || members.PushBack(object) < 0) {
        return false;
    }
    if (object->groups.PushBack(this) < 0) {
        // Takes back the push above, so that neither side keeps half a membership.
        --members.count;
        return false;
    }
    return true;
}

void GfGameObjectGroup::OnMemberRemoved(GfGameObject*) {}
