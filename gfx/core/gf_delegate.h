// Callbacks that bind an object and a member function, and delegates that own one.
#pragma once

#include <new>

// A deferred call with no argument. Concrete callbacks are owned by whoever Clone hands
// them to; a null Clone result means the copy could not be made.
template <typename R>
class GfCallback {
public:
    virtual ~GfCallback() = default;
    virtual R Invoke() const = 0;
    virtual GfCallback* Clone() const = 0;
    virtual bool Equals(const GfCallback* other) const = 0;
};

// A deferred call with one argument.
template <typename R, typename A>
class GfCallback1 {
public:
    virtual ~GfCallback1() = default;
    virtual R Invoke(A arg) const = 0;
    virtual GfCallback1* Clone() const = 0;
    virtual bool Equals(const GfCallback1* other) const = 0;
};

// The one kind of callback there is: a member function called on an object.
constexpr int kGfCallbackKindMember = 1;

// Calls `member` on `object`. The object is not owned and must outlive the callback.
template <typename R, typename C, typename M>
class GfMethodCallback final : public GfCallback<R> {
public:
    GfMethodCallback(C* object, M member) : object(object), member(member) {}

    R Invoke() const override { return (object->*member)(); }
    GfCallback<R>* Clone() const override {
        return new (std::nothrow) GfMethodCallback(object, member);
    }
    // Callbacks of another concrete class bind another member type, so they never match.
    bool Equals(const GfCallback<R>* other) const override {
        if (other == this) {
            return true;
        }
        const auto* same = dynamic_cast<const GfMethodCallback*>(other);
        return same != nullptr && same->kind == kind && same->object == object &&
               same->member == member;
    }

private:
    int kind = kGfCallbackKindMember;
    C* object;
    M member;
};

template <typename R, typename A, typename C, typename M>
class GfMethodCallback1 final : public GfCallback1<R, A> {
public:
    GfMethodCallback1(C* object, M member) : object(object), member(member) {}

    R Invoke(A arg) const override { return (object->*member)(arg); }
    GfCallback1<R, A>* Clone() const override {
        return new (std::nothrow) GfMethodCallback1(object, member);
    }
    bool Equals(const GfCallback1<R, A>* other) const override {
        if (other == this) {
            return true;
        }
        const auto* same = dynamic_cast<const GfMethodCallback1*>(other);
        return same != nullptr && same->kind == kind && same->object == object &&
               same->member == member;
    }

private:
    int kind = kGfCallbackKindMember;
    C* object;
    M member;
};

// What a GfDelegate1 binds when it is assigned from an empty one. It holds no object, so a
// copy of it stays valid after the delegate it came from is gone; all of them are equal.
template <typename R, typename A>
class GfDoNothingCallback1 final : public GfCallback1<R, A> {
public:
    R Invoke(A) const override { return R(); }
    GfCallback1<R, A>* Clone() const override { return new (std::nothrow) GfDoNothingCallback1; }
    bool Equals(const GfCallback1<R, A>* other) const override {
        return dynamic_cast<const GfDoNothingCallback1*>(other) != nullptr;
    }
};

// Owns at most one callback. Copies clone it, so two delegates never share a callback.
template <typename R>
class GfDelegate {
public:
    GfDelegate() = default;
    // The callback is typed after the member's own class, so binding through a derived
    // pointer and through a base pointer give equal delegates.
    template <typename C, typename O>
    GfDelegate(O* object, R (C::*member)())
        : callback(new (std::nothrow) GfMethodCallback<R, C, R (C::*)()>(object, member)) {}
    GfDelegate(const GfDelegate& other)
        : callback(other.callback ? other.callback->Clone() : nullptr) {}
    virtual ~GfDelegate() { delete callback; }

    // An empty source leaves this delegate empty.
    GfDelegate& operator=(const GfDelegate& other) {
        if (&other == this) {
            return *this;
        }
        delete callback;
        callback = other.callback ? other.callback->Clone() : nullptr;
        return *this;
    }

    // Two empty delegates are equal; an empty one equals no bound one.
    virtual bool Equals(const GfDelegate& other) const {
        if (callback == other.callback) {
            return true;
        }
        if (callback == nullptr || other.callback == nullptr) {
            return false;
        }
        return callback->Equals(other.callback);
    }

    bool IsEmpty() const { return callback == nullptr; }
    // Calling an empty delegate does nothing and gives a default R.
    R Invoke() const {
        if (callback == nullptr) {
            return R();
        }
        return callback->Invoke();
    }
    const GfCallback<R>* GetCallback() const { return callback; }

private:
    GfCallback<R>* callback = nullptr;
};

// The one-argument delegate. Unlike GfDelegate, an assignment never leaves it empty: an
// empty source makes it bind a do-nothing callback.
template <typename R, typename A>
class GfDelegate1 {
public:
    GfDelegate1() = default;
    template <typename C, typename O>
    GfDelegate1(O* object, R (C::*member)(A))
        : callback(new (std::nothrow) GfMethodCallback1<R, A, C, R (C::*)(A)>(object, member)) {}
    GfDelegate1(const GfDelegate1& other)
        : callback(other.callback ? other.callback->Clone() : nullptr) {}
    virtual ~GfDelegate1() { delete callback; }

    GfDelegate1& operator=(const GfDelegate1& other) {
        if (&other == this) {
            return *this;
        }
        delete callback;
        if (other.callback != nullptr) {
            callback = other.callback->Clone();
        } else {
            callback = new (std::nothrow) GfDoNothingCallback1<R, A>;
        }
        return *this;
    }

    virtual bool Equals(const GfDelegate1& other) const {
        if (callback == other.callback) {
            return true;
        }
        if (callback == nullptr || other.callback == nullptr) {
            return false;
        }
        return callback->Equals(other.callback);
    }

    bool IsEmpty() const { return callback == nullptr; }
    R Invoke(A arg) const {
        if (callback == nullptr) {
            return R();
        }
        return callback->Invoke(arg);
    }
    const GfCallback1<R, A>* GetCallback() const { return callback; }

    // A delegate preset to the do-nothing target, as an empty assignment leaves one.
    static GfDelegate1 BoundToNothing() {
        GfDelegate1 delegate;
        delegate = GfDelegate1();
        return delegate;
    }

private:
    GfCallback1<R, A>* callback = nullptr;
};
