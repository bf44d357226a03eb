#include "gfx/core/gf_ref_counted.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Counts its own deletions so tests see exactly when the last release happens.
class Tracked : public GfRefCounted {
public:
    explicit Tracked(int* deleted) : deleted_(deleted) {}
    ~Tracked() override { ++*deleted_; }

    GfRef<Tracked> child;  // a reference this object holds on another

private:
    int* deleted_;
};

class TrackedChild : public Tracked {
public:
    using Tracked::Tracked;
};

TEST(GfRefCountedRelease, OnlyTheLastReleaseDeletes) {
    int deleted = 0;
    Tracked* t = new Tracked(&deleted);
    EXPECT_EQ(t->RefCount(), 1);
    t->AddRef();
    t->Release();
    EXPECT_EQ(t->RefCount(), 1);
    EXPECT_EQ(deleted, 0);
    t->Release();
    EXPECT_EQ(deleted, 1);
}

TEST(GfRefCountedRelease, CopyOfObjectStartsWithItsOwnReference) {
    int deleted = 0;
    Tracked a(&deleted);
    a.AddRef();
    Tracked b(a);
    EXPECT_EQ(b.RefCount(), 1);
    b = a;
    EXPECT_EQ(b.RefCount(), 1);
    a.Release();
}

TEST(GfRefOwnership, AdoptsCreationReferenceAndCopiesAddOne) {
    int deleted = 0;
    {
        GfRef<Tracked> a(new Tracked(&deleted));
        EXPECT_EQ(a->RefCount(), 1);
        {
            GfRef<Tracked> b(a);
            EXPECT_EQ(a->RefCount(), 2);
            GfRef<Tracked> c;
            c = b;
            EXPECT_EQ(a->RefCount(), 3);
        }
        EXPECT_EQ(a->RefCount(), 1);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(GfRefOwnership, SelfAndSameObjectAssignmentKeepTheCount) {
    int deleted = 0;
    GfRef<Tracked> a(new Tracked(&deleted));
    GfRef<Tracked> b(a);
    GfRef<Tracked>& alias = a;
    a = alias;
    EXPECT_EQ(a->RefCount(), 2);
    a = b;
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_EQ(deleted, 0);
}

TEST(GfRefOwnership, AssignmentAdoptsNewBeforeReleasingOld) {
    // The old object holds the only other reference to the new one: releasing the old first
    // would delete the new object before it is taken.
    int deleted = 0;
    GfRef<Tracked> holder(new Tracked(&deleted));
    holder->child = GfRef<Tracked>(new Tracked(&deleted));
    GfRef<Tracked> child = holder->child;  // a temporary view, as in a stream chain
    child.Reset();
    EXPECT_EQ(holder->child->RefCount(), 1);
    holder = holder->child;
    EXPECT_EQ(deleted, 1);  // only the old holder
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->RefCount(), 1);
    holder.Reset();
    EXPECT_EQ(deleted, 2);
}

TEST(GfRefOwnership, MovesTransferWithoutCounting) {
    int deleted = 0;
    GfRef<Tracked> a(new Tracked(&deleted));
    GfRef<Tracked> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b->RefCount(), 1);
    GfRef<Tracked> c(b);
    c = std::move(b);  // same object: one of the two references goes
    EXPECT_FALSE(b);
    EXPECT_EQ(c->RefCount(), 1);
    GfRef<Tracked> d(new Tracked(&deleted));
    d = std::move(c);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(d->RefCount(), 1);
}

TEST(GfRefOwnership, ConvertsToBaseAndCountsTheCopy) {
    int deleted = 0;
    GfRef<TrackedChild> derived(new TrackedChild(&deleted));
    {
        GfRef<Tracked> base(derived);
        EXPECT_EQ(base.Get(), derived.Get());
        EXPECT_EQ(derived->RefCount(), 2);
    }
    EXPECT_EQ(derived->RefCount(), 1);
}

TEST(GfRefOwnership, NullRefsAreHarmless) {
    GfRef<Tracked> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), nullptr);
    GfRef<Tracked> other(empty);
    other = empty;
    other.Reset();
    EXPECT_FALSE(other);
}

}  // namespace
