// Tests of the live-context registry and the per-step walk.
#include "gfx/korvu/korvu_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int> gOrder;

class RecordingContext : public KorvuContext {
public:
    explicit RecordingContext(int id) : id_(id) {}
    void Update(uint32_t elapsedMs) override {
        gOrder.push_back(id_);
        lastMs = elapsedMs;
        if (onUpdate) {
            onUpdate();
        }
    }
    uint32_t lastMs = 0;
    void (*onUpdate)() = nullptr;

private:
    int id_;
};

std::unique_ptr<RecordingContext> gVictim;
std::unique_ptr<RecordingContext> gLate;

}  // namespace

TEST(KorvuContextRegistry, ContextsJoinOnConstructionAndLeaveOnDestruction) {
    EXPECT_EQ(KorvuContext::GetLiveCount(), 0);
    KorvuUpdateAll(33);  // nothing registered: nothing to do
    {
        RecordingContext a(1);
        RecordingContext b(2);
        EXPECT_EQ(KorvuContext::GetLiveCount(), 2);
        EXPECT_EQ(KorvuContext::GetLive(0), &a);
        EXPECT_EQ(KorvuContext::GetLive(1), &b);
        EXPECT_EQ(KorvuContext::GetLive(2), nullptr);
        EXPECT_EQ(KorvuContext::GetLive(-1), nullptr);
        gOrder.clear();
        KorvuUpdateAll(33);
        EXPECT_EQ(gOrder, (std::vector<int>{1, 2}));
        EXPECT_EQ(a.lastMs, 33u);
        EXPECT_EQ(b.lastMs, 33u);
    }
    EXPECT_EQ(KorvuContext::GetLiveCount(), 0);
}

TEST(KorvuContextRegistry, WalkSurvivesContextsDestroyedAndCreatedDuringIt) {
    RecordingContext first(1);
    gVictim = std::make_unique<RecordingContext>(2);
    RecordingContext third(3);
    // The first context destroys the second and creates a fourth while the walk runs.
    first.onUpdate = [] {
        gVictim.reset();
        gLate = std::make_unique<RecordingContext>(4);
    };
    gOrder.clear();
    KorvuUpdateAll(10);
    EXPECT_EQ(gOrder, (std::vector<int>{1, 3, 4}));

    // A context that destroys itself does not make the walk skip its neighbour.
    first.onUpdate = nullptr;
    gLate->onUpdate = [] { gLate.reset(); };
    RecordingContext fifth(5);
    gOrder.clear();
    KorvuUpdateAll(10);
    EXPECT_EQ(gOrder, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(KorvuContext::GetLiveCount(), 3);
}
