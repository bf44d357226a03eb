// GfGuiEventHandler: what controls tell the scene that owns them (clicks, value changes).
#pragma once

#include <cstdint>

class GfGuiControl;

// Scenes implement it as a second base and pass themselves to their buttons and sliders.
// Every operation does nothing by default.
class GfGuiEventHandler {
public:
    virtual ~GfGuiEventHandler() = default;

    // A button was clicked; runs inside the GUI tick of the step of the release.
    virtual void OnClick(GfGuiControl* /*control*/) {}
    // Never called by the toolkit.
    virtual void ReservedHandlerA(GfGuiControl* /*control*/) {}
    virtual void ReservedHandlerB(GfGuiControl* /*control*/) {}
    // A slider's value changed.
    virtual void OnValueChanged(GfGuiControl* /*control*/, float /*value*/) {}
    // Never called by the toolkit.
    virtual void ReservedHandlerC(GfGuiControl* /*control*/, int32_t /*argument*/) {}
};
