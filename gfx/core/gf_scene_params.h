// GfSceneParams: the named values a scene receives when it is created, in insertion order.
#pragma once

#include "gfx/core/gf_map.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_var.h"

// Insert (key, value, false) sets or replaces a parameter in place; Get of an absent key
// gives a GfVar of tag none (integer 0, pointer null, strings empty). Flags ("tutorial",
// "testMode") are inserted as true and read by Contains alone, so a flag written as false
// still counts as set.
class GfSceneParams : public GfMap<GfString_c, GfVar, GfMapKeyNoSort> {};
