// Factory tests: name matching by cached hash or by length and ASCII case, registration order,
// the bounded table and leaving it.
#include "gfx/runtime/world/gf_game_object_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_hash.h"
#include "gfx/runtime/world/gf_game_object.h"

namespace {

// Makes plain objects named after the factory's tag, so a test can tell who made one.
class TaggedFactory : public GfGameObjectFactory {
public:
    // The base constructor enters the factory in the shared table under className, so the object
    // counts from here until it is destroyed. The tag is kept apart from the class name so that
    // factories with equal names can be told apart.
    TaggedFactory(const char* className, std::string t)
        : GfGameObjectFactory(className), tag(std::move(t)) {}
    // The caller owns the new object. The requested name is ignored; only the tag marks the
    // result.
    GfGameObject* Create(const GfString_c&) override {
        auto* object = new GfGameObject;
        object->SetName(tag.c_str());
        return object;
    }
    std::string tag;
};

// Deletes the object it had made; the returned string is copied from the name before that happens.
// No match gives "none", so no factory here may use that as its tag.
std::string MadeBy(const GfString_c& name) {
    std::unique_ptr<GfGameObject> made(GfGameObjectFactory::CreateByName(name));
    return made != nullptr ? made->GetName().c_str() : "none";
}

TEST(GfGameObjectFactory, MatchesByCachedHashOrByLengthIgnoringAsciiCase) {
    TaggedFactory effect("Effect", "effect");
    GfString_c hashed("SomethingElse");
    // Overwrites the hash that belongs to the text. An equal hash is enough for a match, and the
    // text is then not what decides.
    hashed.hash = GfHashString("Effect");
    GfString_c sameTextOtherHash("EFFECT");
    // The opposite case: a hash that differs does not rule out a match, because the text is still
    // compared by length and letters.
    sameTextOtherHash.hash = 12345;
    struct {
        GfString_c name;
        bool matches;
    } const cases[] = {
        {"Effect", true},
        {"effect", true},
        {"EFFECT", true},
        {"eFfEcT", true},
        {"Effects", false},
        {"Effec", false},
        {"Eff ct", false},
        {"", false},
        {hashed, true},  // a different text whose cached hash is the factory's
        {sameTextOtherHash, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(effect.Matches(c.name), c.matches) << c.name.c_str();
    }
    EXPECT_STREQ(effect.GetName(), "Effect");
}

TEST(GfGameObjectFactory, CreateByNameTakesTheFirstMatchInRegistrationOrder) {
    TaggedFactory first("Thing", "first");
    TaggedFactory second("THING", "second");
    TaggedFactory other("Other", "other");
    // Both Thing and THING match "thing" when case is ignored, so the earlier registration
    // decides.
    EXPECT_EQ(MadeBy("thing"), "first");
    EXPECT_EQ(MadeBy("other"), "other");
    EXPECT_EQ(MadeBy("nothing"), "none");
    {
        TaggedFactory early("Late", "late");
        EXPECT_EQ(MadeBy("late"), "late");
    }
    EXPECT_EQ(MadeBy("late"), "none");  // gone with its factory
}

TEST(GfGameObjectFactory, TheTableRefusesFactoriesBeyondItsBound) {
    // Other factories in the test program may already hold places, so the loop fills only what is
    // left.
    const int32_t before = GfGameObjectFactory::GetCount();
    std::vector<std::unique_ptr<TaggedFactory>> filling;
    for (int32_t i = before; i < GfGameObjectFactory::kMaxFactories; ++i) {
        // The number in the name is the place being filled, so the last factory made is numbered
        // one below the bound.
        const std::string name = "f" + std::to_string(i);
        filling.push_back(std::make_unique<TaggedFactory>(name.c_str(), name));
    }
    ASSERT_EQ(GfGameObjectFactory::GetCount(), GfGameObjectFactory::kMaxFactories);
    EXPECT_EQ(MadeBy("f255"), "f255");
    {
        TaggedFactory extra("Extra", "extra");
        EXPECT_FALSE(extra.IsRegistered());
        EXPECT_EQ(GfGameObjectFactory::GetCount(), GfGameObjectFactory::kMaxFactories);
        // A refused factory can still be used as an object, but a lookup by name does not find it.
        EXPECT_EQ(MadeBy("extra"), "none");
    }
    // A refused factory going leaves the others alone; a freed place takes a new one.
    EXPECT_EQ(GfGameObjectFactory::GetCount(), GfGameObjectFactory::kMaxFactories);
    // Destroying a factory frees its place, here one that is not at the end of the table.
    filling.erase(filling.begin());
    TaggedFactory extra("Extra", "extra");
    EXPECT_TRUE(extra.IsRegistered());
    EXPECT_EQ(MadeBy("extra"), "extra");
}

TEST(GfGameObjectFactory, ANameIsCutToSixtyFourCharacters) {
    const std::string longName(80, 'x');
    TaggedFactory factory(longName.c_str(), "long");
    // Of the 80 characters given, the first 64 are kept.
    EXPECT_EQ(std::string(factory.GetName()), std::string(64, 'x'));
    // The lookup uses 64 capitals, so it matches only if the cut name is also compared with a
    // length of 64 and not 80.
    EXPECT_EQ(MadeBy(GfString_c(std::string(64, 'X').c_str())), "long");
}

}  // namespace
