// GfNormalizePath: a slash-separated path joined to a base folder, with ".." resolved.
#pragma once

#include <cstdint>

#include "gfx/core/gf_string.h"

// Longest base, path and result GfNormalizePath handles, in bytes without the terminator.
constexpr int32_t kGfMaxNormalizedPath = 499;

// out := the tokens of base (as they are), then those of path, where each ".." of path drops
// the token before it (none is left to drop: nothing happens) and every other token, "."
// included, is appended; joined by '/' with no slash at either end. Empty tokens vanish.
// False, with out empty, when base, path or the result is longer than kGfMaxNormalizedPath.
// Null base or path count as empty.
bool GfNormalizePath(const char* path, GfString_c& out, const char* base);
