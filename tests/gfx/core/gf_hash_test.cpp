#include "gfx/core/gf_hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct HashCase {
    const char* text;
    uint32_t expected;
};

// Reference values of the published MurmurHash2 with the engine's seed; the short texts
// cover every tail length, the high bytes check that tail bytes are taken unsigned.
TEST(GfHashString, MatchesMurmurHash2WithTheEngineSeed) {
    const HashCase cases[] = {
        {"abc", 0xdb9eb89au},
        {"a", 0x55a7f426u},
        {"ab", 0xf0a2feb3u},
        {"abcd", 0xeb3d61c1u},
        {"abcde", 0x649ae310u},
        {"levels/tutorial/level00.txt", 0x9893ba8cu},
        {"\xe9", 0x21769f91u},
        {"\xff\xfe\xfd", 0x8d1ae284u},
        {"\xc3\xa9t\xc3\xa9", 0xc70c70fbu},
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(GfHashString(c.text), c.expected) << c.text;
        EXPECT_EQ(GfMurmurHash2(c.text, static_cast<int32_t>(std::strlen(c.text)), kGfHashSeed),
                  c.expected)
            << c.text;
    }
}

TEST(GfHashString, NullAndEmptyHashToZero) {
    EXPECT_EQ(GfHashString(nullptr), 0u);
    EXPECT_EQ(GfHashString(""), 0u);
    // Only the key hash maps the empty text to 0; the raw hash mixes the seed.
    EXPECT_EQ(GfMurmurHash2("", 0, kGfHashSeed), 0x493defd1u);
}

TEST(GfMurmurHash2, UsesTheSeedAndOnlyTheGivenBytes) {
    EXPECT_EQ(GfMurmurHash2("abc", 3, 0), 0x13577c9bu);
    EXPECT_EQ(GfMurmurHash2("abcXYZ", 3, kGfHashSeed), 0xdb9eb89au);
}

TEST(GfMurmurHash2, ReadsUnalignedBlocks) {
    char bytes[16] = "xabcdefgh";
    const uint32_t aligned = GfMurmurHash2("abcdefgh", 8, kGfHashSeed);
    EXPECT_EQ(GfMurmurHash2(bytes + 1, 8, kGfHashSeed), aligned);
}

}  // namespace
