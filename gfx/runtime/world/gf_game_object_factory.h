// GfGameObjectFactory: makes game objects of a registered class by name, from a table that
// static factories fill before main.
#pragma once

#include <cstdint>
#include <new>

#include "gfx/core/gf_static_string.h"
#include "gfx/core/gf_string.h"

class GfGameObject;

// One static factory per creatable class registers itself on construction (in order, with no
// duplicate check) and leaves the table when destroyed. The table holds kMaxFactories; a
// further factory is refused with a diagnostic line. The table lives in a function-local
// static, so registrations from any translation unit, in any order, all count.
class GfGameObjectFactory {
public:
    static constexpr int32_t kMaxFactories = 256;
    static constexpr int32_t kMaxNameLength = 64;  // characters; longer names are cut

    explicit GfGameObjectFactory(const char* className);
    virtual ~GfGameObjectFactory();
    GfGameObjectFactory(const GfGameObjectFactory&) = delete;
    GfGameObjectFactory& operator=(const GfGameObjectFactory&) = delete;

    // True when the name carries a cached hash equal to the factory's, or has the factory
    // name's length and equals it ignoring ASCII case.
    virtual bool Matches(const GfString_c& name) const;
    virtual const char* GetName() const { return name.c_str(); }
    // A new object, owned by the caller; null when none could be made.
    virtual GfGameObject* Create(const GfString_c& name) = 0;

    // The object of the first matching factory in registration order; null when none.
    static GfGameObject* CreateByName(const GfString_c& name);
    static int32_t GetCount();
    // Whether the factory made it into the table.
    bool IsRegistered() const;

private:
    GfStaticString_c<kMaxNameLength> name;  // its length and hash with it
};

// The factory of a class that is made with new and no arguments.
template <class T>
class GfGameObjectFactoryFor : public GfGameObjectFactory {
public:
    explicit GfGameObjectFactoryFor(const char* className) : GfGameObjectFactory(className) {}
    GfGameObject* Create(const GfString_c&) override { return new (std::nothrow) T; }
};
