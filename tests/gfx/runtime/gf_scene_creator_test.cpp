// The scene-creator registry: registration order, duplicates, the 64-entry bound.
#include "gfx/runtime/gf_scene_creator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/runtime/gf_scene.h"

namespace {

class IdCreator : public GfSceneCreator {
public:
    explicit IdCreator(int32_t id) : id(id) {}
    GfScene* Create() override { return new GfScene; }
    void DestroyScene(GfScene* scene) override { delete scene; }
    int32_t GetSceneId() override { return id; }

private:
    int32_t id;
};

}  // namespace

TEST(GfSceneCreatorRegistry, FindsTheFirstRegisteredCreatorOfAnId) {
    const int32_t before = GfSceneCreator::GetCount();
    auto first = std::make_unique<IdCreator>(500);
    auto second = std::make_unique<IdCreator>(500);
    IdCreator other(501);
    EXPECT_EQ(GfSceneCreator::GetCount(), before + 3);
    EXPECT_EQ(GfSceneCreator::Find(500), first.get());
    EXPECT_EQ(GfSceneCreator::Find(501), &other);
    EXPECT_EQ(GfSceneCreator::Find(502), nullptr);

    // Registering again changes neither the count nor the order.
    EXPECT_TRUE(GfSceneCreator::Register(first.get()));
    EXPECT_TRUE(GfSceneCreator::Register(second.get()));
    EXPECT_EQ(GfSceneCreator::GetCount(), before + 3);
    EXPECT_EQ(GfSceneCreator::Find(500), first.get());
    EXPECT_FALSE(GfSceneCreator::Register(nullptr));

    // A destroyed creator leaves the table; the next one of the id answers.
    first.reset();
    EXPECT_EQ(GfSceneCreator::Find(500), second.get());
    second.reset();
    EXPECT_EQ(GfSceneCreator::Find(500), nullptr);
    EXPECT_EQ(GfSceneCreator::GetCount(), before + 1);
}

TEST(GfSceneCreatorRegistry, RefusesCreatorsBeyondSixtyFour) {
    const int32_t before = GfSceneCreator::GetCount();
    const int32_t room = GfSceneCreator::kMaxCreators - before;
    ASSERT_EQ(GfSceneCreator::kMaxCreators, 64);
    ASSERT_GT(room, 0);

    testing::internal::CaptureStdout();
    std::vector<std::unique_ptr<IdCreator>> creators;
    for (int32_t i = 0; i < room + 3; ++i) {
        creators.push_back(std::make_unique<IdCreator>(1000 + i));
    }
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(GfSceneCreator::GetCount(), 64);
    EXPECT_EQ(GfSceneCreator::Find(1000 + room - 1), creators[room - 1].get());
    for (int32_t i = room; i < room + 3; ++i) {
        EXPECT_EQ(GfSceneCreator::Find(1000 + i), nullptr) << i;
        EXPECT_FALSE(GfSceneCreator::Register(creators[i].get()));
    }
    EXPECT_NE(out.find("SCENE: "), std::string::npos) << out;
    // A creator already in the full table is still reported as registered.
    EXPECT_TRUE(GfSceneCreator::Register(creators[0].get()));

    // Freed room takes a refused creator in.
    creators[0].reset();
    EXPECT_TRUE(GfSceneCreator::Register(creators[room].get()));
    EXPECT_EQ(GfSceneCreator::Find(1000 + room), creators[room].get());

    creators.clear();  // the refused ones leave nothing behind either
    EXPECT_EQ(GfSceneCreator::GetCount(), before);
}
