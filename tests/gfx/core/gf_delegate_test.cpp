/*
 * Checks delegates that bind an object to a member function, then a scope guard that captures a
 * state when built and applies it when destroyed. A delegate copy holds a callback object of its
 * own, so it survives its source, but the bound object is referred to and has to outlive the call.
 * The two delegate templates differ in one rule: assigning an empty GfDelegate leaves the target
 * empty, while assigning an empty GfDelegate1 binds the target to a callback that does nothing.
 */
#include "gfx/core/gf_delegate.h"

#include <memory>

#include "gfx/core/gf_auto_backup.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    int calls = 0;
    int lastArg = 0;
    void Hit() { ++calls; }
    void Other() { calls += 100; }
    bool Yes() { return true; }
    void Take(int arg) {
        ++calls;
        lastArg = arg;
    }
};

struct Base {
    virtual ~Base() = default;
    int calls = 0;
    void Hit() { ++calls; }
};
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
// Base is the second base, so a Derived pointer and its Base pointer differ.
struct Derived : Padding, Base {};

TEST(GfDelegate, EqualityFollowsObjectAndMember) {
    Counter a;
    Counter b;
    const GfDelegate<void> empty1;
    const GfDelegate<void> empty2;
    const GfDelegate<void> aHit(&a, &Counter::Hit);
    const GfDelegate<void> aHitAgain(&a, &Counter::Hit);
    const GfDelegate<void> bHit(&b, &Counter::Hit);
    const GfDelegate<void> aOther(&a, &Counter::Other);

    EXPECT_TRUE(aHit.Equals(aHitAgain));
    EXPECT_TRUE(aHit.Equals(aHit));
    EXPECT_FALSE(aHit.Equals(bHit));
    EXPECT_FALSE(aHit.Equals(aOther));
    EXPECT_TRUE(empty1.Equals(empty2));
    EXPECT_FALSE(empty1.Equals(aHit));
    EXPECT_FALSE(aHit.Equals(empty1));
}

TEST(GfDelegate, BindingThroughDerivedOrBasePointerIsTheSameBinding) {
    Derived d;
    Base* asBase = &d;
    // Guards the premise: if both addresses were equal, the equality check below would prove
    // nothing about pointer adjustment.
    ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&d));
    const GfDelegate<void> viaDerived(&d, &Base::Hit);
    const GfDelegate<void> viaBase(asBase, &Base::Hit);
    EXPECT_TRUE(viaDerived.Equals(viaBase));
    // The count rises in d's Base part only if the call receives the adjusted address as its this
    // pointer.
    viaDerived.Invoke();
    EXPECT_EQ(d.calls, 1);
}

TEST(GfDelegate, CopyClonesAndOutlivesItsSource) {
    Counter c;
    // Held by unique_ptr so that the source can be destroyed before its copies are invoked.
    auto source = std::make_unique<GfDelegate<void>>(&c, &Counter::Hit);
    GfDelegate<void> copy(*source);
    GfDelegate<void> assigned;
    assigned = *source;

    // Distinct callback objects that still compare equal: Equals looks at the binding, not at the
    // callback's address.
    EXPECT_NE(copy.GetCallback(), source->GetCallback());
    EXPECT_NE(assigned.GetCallback(), source->GetCallback());
    EXPECT_TRUE(copy.Equals(*source));
    EXPECT_TRUE(assigned.Equals(copy));

    source.reset();
    copy.Invoke();
    assigned.Invoke();
    EXPECT_EQ(c.calls, 2);
}

TEST(GfDelegate, AssigningEmptyEmptiesAndSelfAssignmentKeepsTheBinding) {
    Counter c;
    GfDelegate<void> d(&c, &Counter::Hit);
    const GfCallback<void>* before = d.GetCallback();
    GfDelegate<void>& alias = d;
    // Self-assignment has to keep the callback in place; freeing the old one before cloning the
    // source would read freed memory.
    d = alias;
    EXPECT_EQ(d.GetCallback(), before);

    d = GfDelegate<void>();
    EXPECT_TRUE(d.IsEmpty());
    d.Invoke();  // nothing to call
    EXPECT_EQ(c.calls, 0);
}

TEST(GfDelegate, InvokePassesResultsAndEmptyGivesDefault) {
    Counter c;
    const GfDelegate<bool> yes(&c, &Counter::Yes);
    const GfDelegate<bool> none;
    EXPECT_TRUE(yes.Invoke());
    // With nothing bound, the result is a value-initialised bool, false.
    EXPECT_FALSE(none.Invoke());
}

TEST(GfDelegate1, InvokePassesTheArgument) {
    Counter c;
    const GfDelegate1<void, int> d(&c, &Counter::Take);
    d.Invoke(7);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.lastArg, 7);
}

TEST(GfDelegate1, AssigningEmptyBindsANoOp) {
    Counter c;
    GfDelegate1<void, int> d(&c, &Counter::Take);
    // Unlike GfDelegate above, the target ends up bound, so IsEmpty is false although Invoke has
    // no effect.
    d = GfDelegate1<void, int>();
    EXPECT_FALSE(d.IsEmpty());
    d.Invoke(3);
    EXPECT_EQ(c.calls, 0);

    // Every do-nothing binding is the same binding, and none equals a real one.
    EXPECT_TRUE(d.Equals(GfDelegate1<void, int>::BoundToNothing()));
    EXPECT_FALSE(d.Equals(GfDelegate1<void, int>(&c, &Counter::Take)));
    // A no-op binding differs from an unbound delegate too, so the kind of emptiness matters to
    // Equals.
    EXPECT_FALSE(d.Equals(GfDelegate1<void, int>()));
}

TEST(GfDelegate1, CopyOfNoOpStaysValidAfterItsSourceIsGone) {
    // Under the sanitizer build this shows the copy points at nothing of its source.
    auto source = std::make_unique<GfDelegate1<void, int>>();
    *source = GfDelegate1<void, int>();
    GfDelegate1<void, int> copy(*source);
    GfDelegate1<void, int> assigned;
    assigned = *source;
    source.reset();
    copy.Invoke(1);
    assigned.Invoke(2);
    EXPECT_FALSE(copy.IsEmpty());
    EXPECT_TRUE(copy.Equals(assigned));
}

TEST(GfDelegate1, CopyOfBoundDelegateIsEqualAndIndependent) {
    Counter c;
    auto source = std::make_unique<GfDelegate1<void, int>>(&c, &Counter::Take);
    GfDelegate1<void, int> assigned;
    assigned = *source;
    const GfDelegate1<void, int> copy(*source);
    EXPECT_TRUE(assigned.Equals(*source));
    EXPECT_NE(assigned.GetCallback(), source->GetCallback());
    source.reset();
    assigned.Invoke(5);
    // Invoked last with a different argument, so lastArg == 6 shows that the copy made its own
    // call.
    copy.Invoke(6);
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(c.lastArg, 6);
    // A copy of an empty delegate is a copy: still empty.
    const GfDelegate1<void, int> empty;
    const GfDelegate1<void, int> emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.IsEmpty());
}

// A stand-in render state: one colour of a pretend back-end, recorded on every apply.
int g_backEndColor = 0;
// Counts restores; Capture leaves it alone, so it tells how often guards wrote back.
int g_applies = 0;

struct FakeColorState {
    virtual ~FakeColorState() = default;
    virtual void Capture() { color = g_backEndColor; }
    virtual void Apply() {
        g_backEndColor = color;
        ++g_applies;
    }
    // Differs from the colours used below, so applying a state that was never captured would show
    // up as -1.
    int color = -1;
};

struct FakeColorGuard : GfAutoBackup<FakeColorState> {};

TEST(GfAutoBackup, RestoresOnScopeExitInReverseOrder) {
    g_backEndColor = 1;  // red
    g_applies = 0;
    {
        // Captures 1 on construction; the inner guard captures 2. Leaving the inner scope puts 2
        // back over 3, and leaving the outer one puts 1 back over 4.
        FakeColorGuard outer;
        g_backEndColor = 2;  // blue
        {
            FakeColorGuard inner;
            g_backEndColor = 3;
        }
        EXPECT_EQ(g_backEndColor, 2);
        g_backEndColor = 4;
    }
    EXPECT_EQ(g_backEndColor, 1);
    // One apply per guard, made on scope exit.
    EXPECT_EQ(g_applies, 2);
}

}  // namespace
