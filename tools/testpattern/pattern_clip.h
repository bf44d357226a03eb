// The test pattern's playing clip: the game's looping logo, fitted into a square.
#pragma once

class GfxSystem;

// Steps the clip by seconds and draws it fitted into the square (x, y, size), centred.
void DrawTestPatternClip(GfxSystem* gfx, float x, float y, float size, float seconds);
// Frees the player; call before the platform goes.
void ReleaseTestPatternClip();
