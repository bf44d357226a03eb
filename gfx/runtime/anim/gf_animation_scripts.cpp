// Animation script events run through the script machine.
#include "gfx/runtime/anim/gf_animation_scripts.h"

#include "gfx/korvu/korvu_context.h"
#include "gfx/runtime/anim/gf_animation.h"

// Connects animation script events to the script machine: once installed, the hook runs the named
// function with fresh, empty arguments for that call.
void GfRunAnimationScript(KorvuContext* context, const char* functionName) {
    KorvuArray arguments;
    KorvuVar result;
    KorvuCallFunction(context, functionName, &arguments, &result, nullptr);
}

void GfInstallAnimationScripts() {
    GfSetAnimationScriptHook(GfRunAnimationScript);
}
