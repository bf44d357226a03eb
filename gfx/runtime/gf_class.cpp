// GfClass: the class-name list.
#include "gfx/runtime/gf_class.h"

// Keeps an object's class names newest first, duplicates included; IsA scans from the front and
// stops at the first match.
void GfClass::AddClassName(const char* className) {
    classNames.PushFront(GfString_c(className));
}

bool GfClass::IsA(const char* className) const {
    const GfString_c wanted(className);
    for (GfListIterator<GfString_c> it(classNames); !it.IsAtEnd(); it.Next()) {
        if (it.GetCurrent() == wanted) {
            return true;
        }
    }
    return false;
}
