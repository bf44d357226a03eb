// The texts the screens show, looked up by key in the loaded language.
#pragma once

#include "gfx/core/gf_wstring.h"

// The text of the key in the loaded language; empty when the key is absent or there are no
// assets.
GfWString SceneText(const char* key);
