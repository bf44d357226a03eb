// The script machine behind animation script events.
#pragma once

class KorvuContext;

// Runs a script event: the function of that name in the context, called through
// KorvuCallFunction with an empty argument array and an UNDEFINED result, which is dropped.
// A name the context does not know does nothing.
void GfRunAnimationScript(KorvuContext* context, const char* functionName);

// Makes GfRunAnimationScript the animations' script hook.
void GfInstallAnimationScripts();
