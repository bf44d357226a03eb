// Linked with an object library whose only file registers a factory from a static object: the
// linker keeps it, so the class is made by name from the real executable.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_object_factory.h"

TEST(GfLinkedFactory, AFactoryOfAnObjectLibraryIsFoundByName) {
    std::unique_ptr<GfGameObject> made(GfGameObjectFactory::CreateByName("linkedprobe"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsA("LinkedProbe"));
    EXPECT_TRUE(made->IsA("GfGameObject"));
}
