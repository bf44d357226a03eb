// GfAnimationClip: the immutable description of one keyframed sprite animation, read from an
// ".act" clip file or made from a single image.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/anim/gf_animation_layer.h"

class GfImage;

// Clip files are 8-bit text, one record a line:
//   version,fps,scaleX,scaleY,width,height,anchorX,anchorY,left,top,right,bottom,layerCount
//   then per layer: name,parent,keyframeCount, and that many keyframe lines of 19 fields
//   (frame,name,image,rows,columns,cell,x,y,width,height,pivotX,pivotY,rotation,visible,
//   alpha,red,green,blue,blend) or a lone frame number (a marker).
// Text fields of up to 2 characters are empty; a longer one that starts with '"' is the text
// up to the next '"'. Numbers are read in the "C" locale. A faulty line stops the reading:
// the layers completed before it stay, without parent links.
class GfAnimationClip {
public:
    static constexpr int32_t kLineChars = 511;          // longest line
    static constexpr int32_t kLayerNameChars = 63;      // layer and parent fields
    static constexpr int32_t kKeyframeTextChars = 255;  // keyframe name and image fields
    static constexpr int32_t kImagePathChars = 255;     // image path joined to the folder
    static constexpr int32_t kImageClipFps = 24;

    // Reads the text; a clip always results, empty when the header is faulty. clipPath is the
    // resolved path the text came from: image fields are relative to its folder.
    GfAnimationClip(const char* text, int32_t length, const char* clipPath);
    // One layer "image" with two keyframes at frames 0 and trunc(24 x seconds) showing the
    // whole image (null allowed) at its size; the path is used as it is.
    GfAnimationClip(GfImage* image, const char* imagePath, float seconds);
    ~GfAnimationClip();
    GfAnimationClip(const GfAnimationClip&) = delete;
    GfAnimationClip& operator=(const GfAnimationClip&) = delete;

    // The clip in the file at a resolved path (archive member first); null when the file is
    // missing or empty. The caller owns it.
    static GfAnimationClip* Load(const char* path);

    float GetVersion() const { return version; }
    int32_t GetFps() const { return fps; }
    // Applied by the player only while its target size is zero on an axis.
    GfVec2 GetScale() const { return scale; }
    GfVec2 GetSize() const { return size; }
    GfVec2 GetAnchor() const { return anchor; }
    GfRect GetBounds() const { return bounds; }
    int32_t GetLoopStartFrame() const { return loopStartFrame; }

    // The largest frame among the layers' last entries; 0 without layers.
    int32_t GetFrameCount() const;
    // The first layer whose name hash is `hash`, or null.
    GfAnimationLayer* FindLayer(uint32_t hash) const;
    const GfArray<GfAnimationLayer*>& GetLayers() const { return layers; }
    // Every full keyframe named exactly `name`, layer by layer, in order.
    GfList<const GfAnimationKeyframe*> GetKeyframesByName(const char* name) const;
    void LoadImagesForSkin(const char* skinName);

private:
    void Parse(const char* text, int32_t length, const char* clipPath);
    // A layer never becomes its own parent, and a link that would close a cycle is refused.
    void LinkParents(const GfArray<GfString_c>& parentNames);

    float version = 0.0f;
    int32_t fps = 0;
    GfVec2 scale;
    GfVec2 size;
    GfVec2 anchor;
    GfRect bounds;
    int32_t loopStartFrame = 0;
    GfArray<GfAnimationLayer*> layers;  // owned, in file order
};

// An image clip on the heap (null when it cannot be made), owned by the caller.
GfAnimationClip* GfNewImageClip(GfImage* image, const char* imagePath, float seconds);

// Installs the clip loader and freer into GfAssets' hooks (the other hooks are kept).
void GfInstallClipHooks();
