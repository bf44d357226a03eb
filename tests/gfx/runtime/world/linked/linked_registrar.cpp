// A creatable class and its static factory, alone in a translation unit of an object library:
// no other file refers to anything here, as with the game's own classes.
#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_object_factory.h"

namespace {

class LinkedProbe : public GfGameObject {
public:
    LinkedProbe() { AddClassName("LinkedProbe"); }
};

GfGameObjectFactoryFor<LinkedProbe> gLinkedProbeFactory("LinkedProbe");

}  // namespace
