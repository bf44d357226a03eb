// Intrusive reference count (starting at 1, held by the creator) and its holding pointer GfRef.
#pragma once

#include <cstdint>

class GfRefCounted {
public:
    GfRefCounted() = default;
    // A copy is a new object with its own single reference; assignment leaves counts alone.
    GfRefCounted(const GfRefCounted&) {}
    GfRefCounted& operator=(const GfRefCounted&) { return *this; }
    virtual ~GfRefCounted() = default;

    void AddRef() { ++refCount_; }
    // Drops one reference; the release that takes the count from 1 to 0 deletes the object.
    // A count already at 0 or below is left alone and never deletes.
    void Release() {
        if (refCount_ <= 0) {
            return;
        }
        if (--refCount_ == 0) {
            delete this;
        }
    }
    int32_t RefCount() const { return refCount_; }

private:
    int32_t refCount_ = 1;  // plain integer: main thread only
};

// Holds one reference to a T (derived from GfRefCounted), or null.
template <class T>
class GfRef {
public:
    GfRef() = default;
    // Adopts the creation reference: the count is not incremented.
    explicit GfRef(T* object) : object_(object) {}
    GfRef(const GfRef& other) : object_(other.object_) { Acquire(object_); }
    GfRef(GfRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    template <class U>
    GfRef(const GfRef<U>& other) : object_(other.Get()) {
        Acquire(object_);
    }
    ~GfRef() { Drop(object_); }

    // The new object is referenced before the old one is released, so an old object that
    // holds the last other reference to the new one cannot delete it underneath us.
    GfRef& operator=(const GfRef& other) {
        if (object_ != other.object_) {
            T* old = object_;
            object_ = other.object_;
            Acquire(object_);
            Drop(old);
        }
        return *this;
    }
    GfRef& operator=(GfRef&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            // The moved-in reference replaces ours, even when both held the same object.
            Drop(old);
        }
        return *this;
    }

    // Releases the held object, if any, and becomes null.
    void Reset() {
        T* old = object_;
        object_ = nullptr;
        Drop(old);
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const GfRef& o) const { return object_ == o.object_; }
    bool operator!=(const GfRef& o) const { return object_ != o.object_; }

private:
    static void Acquire(T* object) {
        if (object != nullptr) {
            object->AddRef();
        }
    }
    static void Drop(T* object) {
        if (object != nullptr) {
            object->Release();
        }
    }

    T* object_ = nullptr;
};
