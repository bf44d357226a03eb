// GfGraphicRef: an image or an animation clip chosen by its path, taken from the asset caches.
#pragma once

#include "gfx/core/gf_string.h"

class GfImage;
class GfAnimationClip;

// A path whose text from its last '.' (at index 1 or later) begins with ".act" names a clip,
// any other an image. The pointers belong to the caches of GfAssets: they are null without
// an instance or when the load failed, and dangle once that cache is unloaded.
class GfGraphicRef {
public:
    explicit GfGraphicRef(const GfString_c& path);

    void SetPath(const GfString_c& newPath);

    GfImage* image = nullptr;
    GfAnimationClip* clip = nullptr;
    bool isClip = false;
    GfString_c path;
};
