/*
 * Checks a keyed parameter list that keeps its items in insertion order and hands out variant
 * values. Lookups of absent keys yield a usable none value instead of null, so presence has to be
 * asked through Contains. Copies own their values, which lets a copy outlive later changes to the
 * original.
 */
#include "gfx/core/gf_scene_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the list with its own cursor, which is why params cannot be const. First places the cursor
// and fails on an empty list, so the loop reads the current item only when there is one.
std::vector<std::string> Keys(GfSceneParams& params) {
    std::vector<std::string> keys;
    GfList<GfSceneParams::Item>& items = params.Items();
    if (items.First()) {
        do {
            keys.push_back(items.GetCurrentPtr()->key.c_str());
        } while (items.Next());
    }
    return keys;
}

TEST(GfSceneParams, AbsentKeyGivesNoneValue) {
    GfSceneParams params;
    const GfVar* missing = params.Get("level");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->type, GfVarType::kNone);
    EXPECT_EQ(missing->GetInt(), 0);
    EXPECT_EQ(missing->GetPointer(), nullptr);
    EXPECT_TRUE(missing->GetString().IsEmpty());
    EXPECT_FALSE(params.Contains("level"));
}

TEST(GfSceneParams, KeepsInsertionOrderAndReplacesInPlace) {
    GfSceneParams params;
    params.Insert("level", GfVar(3), false);
    params.Insert("episode", GfVar(2), false);
    params.Insert("levelPath", GfVar("levels/10x10/level04.txt"), false);
    params.Insert("episode", GfVar(5), false);
    // Removing and appending the repeated key would have given level, levelPath, episode.
    EXPECT_EQ(Keys(params), (std::vector<std::string>{"level", "episode", "levelPath"}));
    EXPECT_EQ(params.Get("episode")->GetInt(), 5);
    EXPECT_EQ(params.Get("level")->GetInt(), 3);
    EXPECT_STREQ(params.Get("levelPath")->GetString().c_str(), "levels/10x10/level04.txt");
}

TEST(GfSceneParams, FlagsAreReadByPresence) {
    GfSceneParams params;
    params.Insert("tutorial", GfVar(true), false);
    params.Insert("testMode", GfVar(false), false);  // still present, so still set
    EXPECT_TRUE(params.Contains("tutorial"));
    EXPECT_TRUE(params.Contains("testMode"));
    EXPECT_FALSE(params.Contains("levelSize"));
}

TEST(GfSceneParams, GetOrAddInsertsTheDefaultAndCopiesAreDeep) {
    GfSceneParams params;
    // The returned pointer refers to the stored value, so assigning 12 through it below changes
    // the list itself.
    GfVar* added = params.GetOrAdd("levelSize");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->type, GfVarType::kNone);
    EXPECT_TRUE(params.Contains("levelSize"));
    *added = GfVar(12);

    GfSceneParams copy(params);  // as a queued scene command keeps it
    // Changing the original after copying tells a deep copy from a shared one.
    params.Insert("levelSize", GfVar(8), false);
    EXPECT_EQ(copy.Get("levelSize")->GetInt(), 12);
    EXPECT_EQ(params.Get("levelSize")->GetInt(), 8);
    // Misses never change what later misses give.
    EXPECT_EQ(copy.Get("other")->type, GfVarType::kNone);
}

}  // namespace
