// GfGraphicRef: clip or image by the path's extension.
#include "gfx/core/gf_graphic_ref.h"

#include <cstring>

#include "gfx/core/gf_assets.h"

namespace {

// Sorts a path by its last extension into clip or image and fetches the matching asset, again on
// each SetPath.
bool NamesClip(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && dot != path && std::strncmp(dot, ".act", 4) == 0;
}

}  // namespace

GfGraphicRef::GfGraphicRef(const GfString_c& path) {
    SetPath(path);
}

void GfGraphicRef::SetPath(const GfString_c& newPath) {
    image = nullptr;
    clip = nullptr;
    path = newPath;
    GfAssets* assets = GfAssets::Instance();
    isClip = NamesClip(path.c_str());
    // The kind is already set here, so isClip is right even when no asset can be fetched.
    if (assets == nullptr) {
        return;
    }
    if (isClip) {
        clip = assets->GetAnimationClip(path.c_str());
    } else {
        image = assets->GetImage(path.c_str());
    }
}
