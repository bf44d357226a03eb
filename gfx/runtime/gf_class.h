// GfClass: the root of the engine's named classes, which can be asked for a class by name.
#pragma once

#include "gfx/core/gf_list.h"
#include "gfx/core/gf_string.h"

// Each constructor of a subclass adds its own class name once its base constructor has run,
// so the list reads from the most derived class to the root's first subclass.
class GfClass {
public:
    GfClass() = default;
    virtual ~GfClass() = default;
    GfClass(const GfClass&) = delete;
    GfClass& operator=(const GfClass&) = delete;

    // Puts the name at the front of the list.
    void AddClassName(const char* className);
    // True when one of the names equals this one (exact, case-sensitive).
    bool IsA(const char* className) const;
    const GfList<GfString_c>& GetClassNames() const { return classNames; }

private:
    GfList<GfString_c> classNames;
};
