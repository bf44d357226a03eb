// The test pattern: colour bars, a textured quad, the blend modes, lines and a lit quad.
#pragma once

class GfxSystem;

// Draws the pattern over the whole window (between BeginFrame and Present). The textures are
// made on the first call, with the window's context current.
void DrawTestPattern(GfxSystem* gfx);
// Frees the textures; call before the platform goes.
void ReleaseTestPattern();
