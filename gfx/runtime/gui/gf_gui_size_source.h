// Size sources: a control sized from the normal-state frame of an animation table or the
// normal-state image of an image table, again at every tick.
#pragma once

#include <cstdint>

class GfGuiControl;
class GfGuiImageSet;
class GfGuiStateAnimations;

class GfGuiControlSizeSource {
public:
    explicit GfGuiControlSizeSource(int32_t isImage) : isImage(isImage) {}
    virtual ~GfGuiControlSizeSource() = default;
    GfGuiControlSizeSource(const GfGuiControlSizeSource&) = delete;
    GfGuiControlSizeSource& operator=(const GfGuiControlSizeSource&) = delete;

    // Sets the control's size from the table; a size of 0 on both axes leaves it alone.
    virtual void Apply(GfGuiControl* control) = 0;
    // True when the source has no table.
    virtual bool IsEmpty() const = 0;

    int32_t isImage;  // 0 animations, 1 images
};

// The tables are not owned: they are members of the controls.
class GfGuiControlSizeSource_Animation : public GfGuiControlSizeSource {
public:
    explicit GfGuiControlSizeSource_Animation(const GfGuiStateAnimations* animations)
        : GfGuiControlSizeSource(0), animations(animations) {}
    void Apply(GfGuiControl* control) override;
    bool IsEmpty() const override { return animations == nullptr; }

    const GfGuiStateAnimations* animations;
};

class GfGuiControlSizeSource_Image : public GfGuiControlSizeSource {
public:
    explicit GfGuiControlSizeSource_Image(const GfGuiImageSet* images)
        : GfGuiControlSizeSource(1), images(images) {}
    void Apply(GfGuiControl* control) override;
    bool IsEmpty() const override { return images == nullptr; }

    const GfGuiImageSet* images;
};
