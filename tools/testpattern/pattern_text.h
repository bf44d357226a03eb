// The test pattern's text: the game's three fonts in Latin, Cyrillic, Chinese and Korean.
#pragma once

class GfxSystem;

// Draws the text rows into the box (between BeginFrame and Present). The fonts and texts come
// from data/screen.data and data/locale.data, mounted on the first call; without them it draws
// nothing.
void DrawTestPatternText(GfxSystem* gfx, float x, float y, float w, float h);
// Mounts data/screen.data and data/locale.data as the game mounts them, once; false without
// the asset manager.
bool MountTestPatternData();
// Frees the fonts; call before the platform goes.
void ReleaseTestPatternText();
