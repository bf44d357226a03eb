// The scene-creator registry: a bounded table made on first use, so registration before main
// does not depend on the order in which files initialise.
#include "gfx/runtime/gf_scene_creator.h"

#include <cstdio>

namespace {

// Holds the registered creators packed at the front of a fixed array, with count marking the end.
// Constructing a creator adds it and destroying it removes it, while Find scans in registration
// order. The table stores pointers only and owns no creator.
struct CreatorTable {
    GfSceneCreator* creators[GfSceneCreator::kMaxCreators] = {};
    int32_t count = 0;
};

CreatorTable& Creators() {
    static CreatorTable table;
    return table;
}

}  // namespace

GfSceneCreator::GfSceneCreator() {
    // Only the address is stored: the derived part is not built yet, so its GetSceneId cannot be
    // called here. Find asks for the id at lookup instead.
    Register(this);
}

GfSceneCreator::~GfSceneCreator() {
    Unregister(this);
}

GfSceneCreator* GfSceneCreator::Find(int32_t sceneId) {
    CreatorTable& table = Creators();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.creators[i]->GetSceneId() == sceneId) {
            return table.creators[i];
        }
    }
    return nullptr;
}

bool GfSceneCreator::Register(GfSceneCreator* creator) {
    if (creator == nullptr) {
        return false;
    }
    CreatorTable& table = Creators();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.creators[i] == creator) {
            return true;
        }
    }
    if (table.count >= kMaxCreators) {
        std::printf("SCENE: the creator table is full (%d); a creator was not registered\n",
                    static_cast<int>(kMaxCreators));
        return false;
    }
    table.creators[table.count++] = creator;
    return true;
}

void GfSceneCreator::Unregister(GfSceneCreator* creator) {
    CreatorTable& table = Creators();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.creators[i] == creator) {
            // Closes the gap so that order, and thus which creator Find meets first, is kept:
            // removing B from A, B, C leaves A, C and a null third slot.
            for (int32_t j = i + 1; j < table.count; ++j) {
                table.creators[j - 1] = table.creators[j];
            }
            table.creators[--table.count] = nullptr;
            return;
        }
    }
}

int32_t GfSceneCreator::GetCount() {
    return Creators().count;
}
