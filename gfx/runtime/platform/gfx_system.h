// GfxSystem: the platform object behind every window, input, drawing, texture and file call.
#pragma once

// Which file defines which group of methods:
//   gfx_system.cpp          lifecycle (Create, Destroy, start-up and shutdown), window and window
//                           modes, settings, RefreshView, quit and resume flags, listeners,
//                           console, OpenUrl, OpenFile, SwapWindow
//   gfx_input.cpp           PollEvents, ResetKeyEdges and the key tables
//   gfx_system_readback.cpp ReadPixels
//   gfx_system_render.cpp   drawing state, blend modes, shaders, primitives, immediate drawing,
//                           frame calls (BeginFrame, FlushBatches, Present), images and texture
//                           switches, ambient colour and lights: all forwarded to GfxRenderer
//   gfx_system_storage.cpp  LoadStorage, SaveStorage
//   gfx_system_time.cpp     GetTicks, Sleep
//   gfx_audio_init.cpp      opening and closing the mixer (start-up and shutdown call it)
//   gfx_system_sound.cpp    sounds, play handles, the finished-sound handler, music and volumes
//   ../font/gf_font.cpp     CreateFont
// Every call is made on the main thread.

#include <cstdint>
#include <vector>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gf_canvas.h"

class GfDraw;
class GfEventListener;
class GfFile;
class GfFont;
class GfFontImpl;
class GfImageImpl;
class GfPostTransformListener;
class GfxRenderer;
struct GfxLight;
struct GfxSystemImpl;

// The platform is also the real canvas (GfCanvas) of everything that draws itself.
class GfxSystem : public GfCanvas {
public:
    // --- Lifecycle (gfx_system.cpp) ---

    // Creates the object and runs the start-up: GfAssets, SDL, settings, window, OpenGL
    // context, GLEW, renderer, mixer, console, one black frame. The instance pointer is set
    // before any step that opens a file. False when SDL, the window, the context, GLEW (with
    // the OpenGL 2.0 calls) or the renderer could not be made: the object then exists but
    // IsStarted is false, and Destroy must still be called. A missing audio device only prints
    // "Failed to open audio\n".
    static bool Create();
    // Runs the shutdown and deletes the object; nothing without an instance.
    static void Destroy();
    // Null before Create and after Destroy.
    static GfxSystem* Instance();

    // True when the window, context and renderer all exist.
    bool IsStarted() const;

    // --- Window and settings (gfx_system.cpp) ---

    // The drawable size in pixels last read by RefreshView or SetWindowMode.
    int32_t GetWindowWidth() const;
    int32_t GetWindowHeight() const;
    // The desktop display mode of display 0; (0, 0) when SDL cannot tell.
    GfVec2i GetDesktopSize() const;
    // 0 windowed ("default"), 1 desktop fullscreen ("fullscreenWindow"), 2 exclusive
    // ("fullscreen", which becomes desktop fullscreen when switched to at run time).
    int32_t GetWindowMode() const;
    static bool IsDefaultWindowMode(int32_t mode) { return mode == 0; }
    // Switches the fullscreen state when it differs (a window leaving fullscreen gets the
    // stored size back), stores the mode and, unless size is (0, 0), the size (resizing the
    // window in mode 0). False when a needed switch failed.
    bool SetWindowMode(int32_t mode, const GfVec2i& size);

    // The locale for "locale" in any ASCII case; an empty string for any other name.
    GfString_c GetSetting(const char* name) const;
    // Only "locale" (any case) is accepted, and only with one of the shipped language codes:
    // any other value is stored as "en". False for any other name. Nothing is written.
    bool SetSetting(const char* name, const char* value);
    // Writes the settings file into the preference folder (the working directory when there is
    // none) through a temporary file; false, with the old file whole, when writing failed.
    bool SaveSettings();

    // --- Storage block "gfstorage.dat" in the preference folder (gfx_system_storage.cpp) ---

    // True exactly when size bytes were read (the file may hold more). False for a null buffer
    // or size 0; after a false result the buffer may hold a partial read.
    bool LoadStorage(void* buffer, uint16_t size);
    // Replaces the file whole through a temporary file in the same folder; false, with the old
    // file whole, when anything failed.
    bool SaveStorage(const void* buffer, uint16_t size);

    // --- Frame services (gfx_system.cpp; ticks and sleeping in gfx_system_time.cpp) ---

    // Once per due step: re-reads the window size, rebuilds viewport and projection, applies
    // pending volume changes.
    void RefreshView();
    // Milliseconds since SDL started, 64-bit so the count never wraps.
    static uint64_t GetTicks();
    static void Sleep(uint32_t ms);
    // The next PollEvents returns false.
    void RequestQuit();
    // Returns the resume flag and clears it (nothing sets it on this platform).
    bool TakeResumeFlag();
    // Replaces the listener that receives pointer and wheel events; null drops them.
    void SetEventListener(GfEventListener* listener) { eventListener_ = listener; }
    GfEventListener* GetEventListener() const { return eventListener_; }
    // Applied to every transformed vertex position before it is stored; null for none.
    void SetPostTransformListener(GfPostTransformListener* listener);
    GfPostTransformListener* GetPostTransformListener() const { return postTransformListener_; }
    // While a GfDraw records text, the draw list that receives the glyph quads; null otherwise.
    void SetTextTarget(GfDraw* target) { textTarget_ = target; }
    GfDraw* GetTextTarget() const { return textTarget_; }

    // Diagnostics always go to standard output; the console makes it and standard error
    // unbuffered, so every line shows at once.
    void OpenConsole();
    // Opens an http:// or https:// address in the desktop's browser; any other text is
    // refused (false). True when the address was handed to the desktop.
    bool OpenUrl(const char* url);
    // The scheme test OpenUrl applies, exposed so it can be checked without a browser.
    static bool IsOpenableUrl(const char* url);

    // The platform's file opener, installed into core at start-up: a GfFileImpl under the
    // "data/" path rule, opened in mode; null when either is null or the open fails.
    static GfFile* OpenFile(const char* path, const char* mode);

    // --- Input (gfx_input.cpp) ---

    // Drains pending events up to a quit event; false after a quit event or a quit request.
    bool PollEvents();
    // Clears the pressed and released edges of every key.
    void ResetKeyEdges();

    // --- Read-back (gfx_system_readback.cpp) ---

    // Flushes the batches and reads the back buffer (call it before Present swaps): width x
    // height RGBA bytes, top row first. False without a started platform.
    bool ReadPixels(std::vector<uint8_t>* rgba, int32_t* width, int32_t* height);

    // --- Drawing state (gfx_system_render.cpp) ---

    void SetColor(const GfColorRGBA& color) override;
    GfColorRGBA GetColor() const override;
    void SetTransform(const GfTransform2D& transform) override;
    GfTransform2D GetTransform() const override;
    // A null font is ignored.
    void SetFont(GfFont* font) override;
    GfFont* GetFont() const override;
    // 0 alpha blend, 1 alpha blend with halved vertex alpha, 2 additive, 3 multiply; any other
    // value acts as 0.
    void SetBlendMode(int32_t mode) override;
    int32_t GetBlendMode() const override;
    // 0 plain, 1 lit with a normal map, 2 lit with normal and reflection maps; ignored while a
    // primitive is open.
    void SetShader(int32_t index) override;
    int32_t GetShader() const override;
    int32_t GetUvLayout() const override;
    void SetAmbientColor(const GfColorRGBA& color);
    GfColorRGBA GetAmbientColor() const;

    // --- Primitives and immediate drawing, in window pixels (gfx_system_render.cpp) ---

    // kind 0 quads (textured or not), 1 lines, 2 triangles.
    // An image that is not a texture (a test's stand-in) draws untextured.
    void BeginPrimitive(GfImage* texture, int32_t kind) override;
    // u, v, du, dv are relative to the texture's real size.
    void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                 int32_t uvLayout) override;
    void AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                 const GfColorRGBA& color2) override;
    void EndPrimitive() override;

    void FillRect(float x, float y, float w, float h) override;
    void FillRect(const GfVec2i& position, const GfVec2i& size);
    // The source rectangle is in the image's pixels.
    void DrawImageRegion(GfImage* image, float x, float y, float w, float h, float sx, float sy,
                         float sw, float sh) override;
    void DrawImageRegion(GfImage* image, const GfVec2& position, const GfVec2& size,
                         const GfVec2& sourcePosition, const GfVec2& sourceSize);
    // A null image fills the rectangle in the current colour.
    void DrawImage(GfImage* image, float x, float y, float w, float h) override;
    void DrawRect(float x, float y, float w, float h) override;
    // Through the current font (nothing without one); horizontal 0 left, 1 centre, 2 right,
    // 3 justified; vertical 0 top, 1 centre, 2 bottom.
    void DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                  int32_t vertical) override;
    void DrawTextW(const char16_t* text, float x, float y, float w, float h, int32_t horizontal,
                   int32_t vertical) override;
    void DrawTextW(const char16_t* text, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t horizontal, int32_t vertical);
    // The whole drawable in one opaque colour, untransformed and unlistened.
    void FillScreen(uint8_t red, uint8_t green, uint8_t blue);

    // --- Frame (gfx_system_render.cpp) ---

    // Clears to the colour (alpha writes then stay off) and recycles the batches.
    bool BeginFrame(const GfColorRGBA& clearColor);
    // Draws the collected batches now; the number drawn.
    int32_t FlushBatches();
    // Flushes, swaps (SwapWindow) and empties the light stack.
    void Present();

    // --- Images and texture switches (gfx_system_render.cpp) ---

    // Null when the image cannot be loaded. The path is already resolved by GfAssets.
    GfImageImpl* CreateImage(const char* path);
    // A new font read from "<folder>/<name>.fnt" (the folder may be empty; the name is already
    // resolved by GfAssets), owned by the caller; empty but usable when it does not load. Its
    // page images are its own, not the asset caches'. Defined with the fonts.
    static GfFontImpl* CreateFont(const char* name, const char* folder);
    // Both apply to textures created afterwards.
    void SetSmoothing(bool on);
    bool GetSmoothing() const;
    void SetMipmaps(bool on);

    // --- Lights (gfx_system_render.cpp); the callers own the lights ---

    void PushLight(GfxLight* light) override;
    void PopLight() override;
    // Null outside 0..count-1.
    GfxLight* GetLight(int32_t index) const;
    int32_t GetLightCount() const;
    void ClearLights();

    // --- Sound and music (gfx_system_sound.cpp) ---
    // Static: the sound state belongs to the mixer, not to the window, and works without one.
    // Handlers and volumes are main-thread state like everything else here.

    // Always a new object: "data/" + the path as GfAssets resolves it, loaded or not (one that
    // failed never plays). Sounds never come from archives.
    static class GfSoundImpl* CreateSound(const char* path);
    // A play handle, 0 when nothing plays (no sound, not loaded, audio off, every channel
    // busy, or the mixer refused). once below 1 loops until stopped, otherwise plays once.
    static int32_t PlaySound(class GfSound* sound, int32_t once);
    // By play handle; nothing for 0 or a handle whose sound has finished.
    static void PauseSound(int32_t handle);
    static void ResumeSound(int32_t handle);
    static void StopSound(int32_t handle);
    static void StopAllSounds();
    // Told, on the main thread, the play handle of every sound that finished (stopped ones
    // too). Pass a GfDelegate1<void, int32_t>; gfx_sound_mixer.h defines the holder type.
    static void SetSoundFinishedHandler(const class GfxSoundFinishedHandler& handler);
    // Nothing for a null path or while audio is off; replaces the music that plays.
    static void PlayMusic(const char* path, bool loop, float fadeInSeconds);
    // When music plays; a fade-out never blocks the loop.
    static void StopMusic(float fadeOutSeconds);
    static bool IsMusicPlaying();
    // Stored as given and applied at the next RefreshView, clamped to 0..1 on the way.
    static void SetMasterVolume(float volume);
    static void SetMusicVolume(float volume);
    static float GetMusicVolume();
    // Applied at once: off silences music and sounds without stopping them.
    static void SetAudioEnabled(bool on);

private:
    GfxSystem();
    ~GfxSystem() override;
    GfxSystem(const GfxSystem&) = delete;
    GfxSystem& operator=(const GfxSystem&) = delete;

    bool Startup();
    void Shutdown();
    // Reads the drawable size into the size fields and sets the renderer's viewport.
    void ReadDrawableSize();
    // Shows the back buffer (Present calls it after the flush).
    void SwapWindow();
    // The renderer; null when start-up failed before it was made.
    GfxRenderer* Renderer() const;

    GfEventListener* eventListener_ = nullptr;
    GfPostTransformListener* postTransformListener_ = nullptr;
    GfxSystemImpl* impl_ = nullptr;
    GfDraw* textTarget_ = nullptr;
};
