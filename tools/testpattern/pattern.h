// The test pattern: colour bars, a textured quad, the blend modes, lines, a lit quad and text
// in the game's three fonts.
#pragma once

class GfxSystem;

// Draws the pattern over the whole window (between BeginFrame and Present). The textures are
// made on the first call, with the window's context current.
void DrawTestPattern(GfxSystem* gfx);
// Frees the textures and fonts; call before the platform goes.
void ReleaseTestPattern();
