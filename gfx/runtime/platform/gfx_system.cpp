// GfxSystem's lifecycle, window and window modes, settings, frame services, console and addresses.
#include "gfx/runtime/platform/gfx_system.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "gfx/core/gf_assert.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_file.h"
#include "gfx/core/gf_locale_strings.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_audio_init.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "gfx/runtime/platform/gfx_settings.h"
#include "gfx/runtime/platform/gfx_system_impl.h"

namespace {

constexpr const char* kOrganisation = "Brixmoor";
constexpr const char* kDataSettingsPath = "data/gfx.settings";
constexpr const char* kSettingsFileName = "gfx.settings";
constexpr const char* kTitleKey = "windowCaption";

GfxSystem* gInstance = nullptr;
GfxSystemImpl* gImpl = nullptr;

// The window's present mode from its flags. Desktop fullscreen includes the exclusive bit, so
// it is tested as the whole flag first.
int32_t WindowModeOf(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
        return 1;
    }
    if ((flags & SDL_WINDOW_FULLSCREEN) != 0) {
        return 2;
    }
    return 0;
}

Uint32 WindowFlagsFor(int32_t mode) {
    if (mode == 1) {
        return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (mode == 2) {
        return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN;
    }
    return SDL_WINDOW_OPENGL;
}

// The title from "gfx_<locale>.json", else "gfx_en.json"; empty when neither has one.
GfString_c ReadWindowTitle(const GfString_c& locale) {
    GfLocaleStrings texts;
    GfString_c path = GfString_c("gfx_") + locale + ".json";
    if (!texts.AddFile(path.c_str(), true, false)) {
        texts.AddFile("gfx_en.json", true, false);
    }
    const char16_t* title = texts.Get(kTitleKey);
    if (title == nullptr) {
        return GfString_c();
    }
    int32_t units = GfWideLength(title);
    GfString_c utf8;
    char* buffer = utf8.Resize(units * 3 + 1);
    if (buffer == nullptr) {
        return GfString_c();
    }
    int32_t bytes = GfUtf16ToUtf8(title, buffer, units * 3 + 1);
    return GfString_c(buffer, bytes);
}

// GLEW leaves an entry point null when the driver lacks it; drawing would then jump to null.
bool HasGl2EntryPoints() {
    return glCreateShader != nullptr && glShaderSource != nullptr && glCompileShader != nullptr &&
           glCreateProgram != nullptr && glAttachShader != nullptr && glLinkProgram != nullptr &&
           glUseProgram != nullptr && glGetUniformLocation != nullptr &&
           glUniformMatrix4fv != nullptr && glGenBuffers != nullptr && glBindBuffer != nullptr &&
           glBufferData != nullptr && glDeleteBuffers != nullptr &&
           glVertexAttribPointer != nullptr && glEnableVertexAttribArray != nullptr &&
           glDisableVertexAttribArray != nullptr && glActiveTexture != nullptr;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
    size_t n = std::strlen(prefix);
    return std::strlen(text) > n && GfCompareNoCaseN(text, prefix, static_cast<int32_t>(n));
}

}  // namespace

GfxSystemImpl* GfxGetSystemImpl() {
    return gImpl;
}

GfxSystem::GfxSystem() : impl_(new GfxSystemImpl) {}

GfxSystem::~GfxSystem() {
    delete impl_;
}

bool GfxSystem::Create() {
    GF_ASSERT(gInstance == nullptr);
    if (gInstance != nullptr) {
        return false;
    }
    // Both pointers first: reading the title opens files through the platform's opener.
    gInstance = new GfxSystem;
    gImpl = gInstance->impl_;
    return gInstance->Startup();
}

void GfxSystem::Destroy() {
    if (gInstance == nullptr) {
        return;
    }
    gInstance->Shutdown();
    delete gInstance;
    gInstance = nullptr;
    gImpl = nullptr;
}

GfxSystem* GfxSystem::Instance() {
    return gInstance;
}

bool GfxSystem::IsStarted() const {
    return impl_->started;
}

GfxRenderer* GfxSystem::Renderer() const {
    return impl_->renderer;
}

bool GfxSystem::Startup() {
    GfxSystemImpl& impl = *impl_;
    GfAssets::Create();

    // Audio starts on its own later, so that its failure leaves video running.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        std::printf("Failed to start SDL : %s\n", SDL_GetError());
        return false;
    }
    impl.sdlStarted = true;
    impl.previousOpener = GfSetFileOpener(&GfxSystem::OpenFile);

    GfxReadSettingsFile(&impl.settings, kDataSettingsPath);
    // Only the shipped file names the preference folder: read it before the folder's own file.
    if (char* prefPath = SDL_GetPrefPath(kOrganisation, impl.settings.appName.c_str())) {
        impl.prefPath = prefPath;
        SDL_free(prefPath);
    }
    GfString_c settingsPath = GfxPrefFilePath(impl.prefPath, kSettingsFileName);
    GfxReadSettingsFile(&impl.settings, settingsPath.c_str());

    GfString_c title = ReadWindowTitle(impl.settings.locale);

    GfxRequestGlAttributes();
    // SDL reports a desktop-fullscreen window at the desktop's size at once, but where no window
    // manager carries the request out (a bare X server) the window keeps the size it was made
    // with, and the frame would fill only part of what the engine draws and reads back. So it
    // is made at the desktop's size, and keeps the settings' size for when it goes windowed.
    GfVec2i createSize(impl.settings.windowWidth, impl.settings.windowHeight);
    const bool desktopFullscreen = impl.settings.windowMode == 1;
    if (desktopFullscreen) {
        const GfVec2i desktop = GetDesktopSize();
        if (desktop.x > 0 && desktop.y > 0) {
            createSize = desktop;
        }
    }
    impl.window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         createSize.x, createSize.y, WindowFlagsFor(impl.settings.windowMode));
    if (impl.window == nullptr) {
        std::printf("Failed to create window : %s\n", SDL_GetError());
        return false;
    }
    if (desktopFullscreen) {
        SDL_SetWindowSize(impl.window, impl.settings.windowWidth, impl.settings.windowHeight);
    }
    impl.context = SDL_GL_CreateContext(impl.window);
    if (impl.context == nullptr) {
        std::printf("Failed to create OpenGL context : %s\n", SDL_GetError());
        return false;
    }
    GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK) {
        std::printf("Failed to initialise GLEW : %s\n",
                    reinterpret_cast<const char*>(glewGetErrorString(glewResult)));
        return false;
    }
    if (!HasGl2EntryPoints()) {
        std::printf("OpenGL 2.0 is not available\n");
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(impl.window, &width, &height);
    impl.renderer = GfxRenderer::Create(width, height);
    if (impl.renderer == nullptr) {
        std::printf("Failed to create the renderer\n");
        return false;
    }
    impl.renderer->SetPostTransformListener(postTransformListener_);
    impl.started = true;
    SetWindowMode(impl.settings.windowMode, GfVec2i(0, 0));

    GfxAudioOpen();
    if (impl.settings.showConsole) {
        OpenConsole();
        std::printf("Gfx console opened\n");
    }

    // The window shows black until the first frame is drawn.
    if (BeginFrame(GfColorRGBA(0, 0, 0, 255))) {
        Present();
    }
    return true;
}

void GfxSystem::Shutdown() {
    GfxSystemImpl& impl = *impl_;
    // No channel may play a sound while the asset caches free it.
    GfxAudioHaltAll();
    GfAssets::Destroy();
    GfxAudioClose();
    // The renderer's GL objects go while their context still exists.
    delete impl.renderer;
    impl.renderer = nullptr;
    // The assets have freed their images; an image that outlives the platform is no longer
    // listed.
    GfImageImpl::ReleaseRegistry();
    impl.started = false;
    if (impl.context != nullptr) {
        SDL_GL_DeleteContext(impl.context);
        impl.context = nullptr;
    }
    if (impl.window != nullptr) {
        SDL_DestroyWindow(impl.window);
        impl.window = nullptr;
    }
    if (impl.sdlStarted) {
        GfSetFileOpener(impl.previousOpener);
        SDL_Quit();
        impl.sdlStarted = false;
    }
}

int32_t GfxSystem::GetWindowWidth() const {
    return impl_->windowWidth;
}

int32_t GfxSystem::GetWindowHeight() const {
    return impl_->windowHeight;
}

GfVec2i GfxSystem::GetDesktopSize() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return GfVec2i(0, 0);
    }
    return GfVec2i(mode.w, mode.h);
}

int32_t GfxSystem::GetWindowMode() const {
    return impl_->settings.windowMode;
}

bool GfxSystem::SetWindowMode(int32_t mode, const GfVec2i& size) {
    GfxSystemImpl& impl = *impl_;
    if (impl.window == nullptr) {
        return false;
    }
    bool switched = true;
    const int32_t present = WindowModeOf(impl.window);
    if (present != mode) {
        if (present == 0) {
            // As at start-up: without a window manager only a window already at the desktop's
            // size fills it.
            const GfVec2i desktop = GetDesktopSize();
            if (desktop.x > 0 && desktop.y > 0) {
                SDL_SetWindowSize(impl.window, desktop.x, desktop.y);
            }
        }
        // Exclusive fullscreen exists only at creation; at run time every fullscreen mode is
        // the desktop one.
        switched = SDL_SetWindowFullscreen(impl.window,
                                           mode != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
        // Nor does anyone then give a windowed window its size back: neither one that left
        // fullscreen nor one whose switch to it failed.
        const bool nowWindowed = mode == 0 ? switched : (!switched && present == 0);
        if (nowWindowed) {
            SDL_SetWindowSize(impl.window, impl.settings.windowWidth, impl.settings.windowHeight);
        }
    }
    impl.settings.windowMode = mode;
    if (size.x != 0 || size.y != 0) {
        if (mode == 0 &&
            (size.x != impl.settings.windowWidth || size.y != impl.settings.windowHeight)) {
            SDL_SetWindowSize(impl.window, size.x, size.y);
        }
        impl.settings.windowWidth = size.x;
        impl.settings.windowHeight = size.y;
    }
    ReadDrawableSize();
    return switched;
}

void GfxSystem::ReadDrawableSize() {
    GfxSystemImpl& impl = *impl_;
    if (impl.window == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(impl.window, &width, &height);
    impl.windowWidth = impl.viewportWidth = width;
    impl.windowHeight = impl.viewportHeight = height;
    if (impl.renderer != nullptr) {
        impl.renderer->SetViewport(width, height);
    }
}

GfString_c GfxSystem::GetSetting(const char* name) const {
    if (GfEqualsNoCase(name, "locale")) {
        return impl_->settings.locale;
    }
    return GfString_c();
}

bool GfxSystem::SetSetting(const char* name, const char* value) {
    if (!GfEqualsNoCase(name, "locale")) {
        return false;
    }
    impl_->settings.locale = GfxIsLanguageCode(value) ? value : "en";
    return true;
}

bool GfxSystem::SaveSettings() {
    GfString_c path = GfxPrefFilePath(impl_->prefPath, kSettingsFileName);
    return GfxWriteSettingsFile(impl_->settings, path.c_str());
}

void GfxSystem::RefreshView() {
    ReadDrawableSize();
    GfxAudioApplyPendingVolumes();
}

void GfxSystem::RequestQuit() {
    impl_->quitRequested = true;
}

bool GfxSystem::TakeResumeFlag() {
    bool flag = impl_->resumeFlag;
    impl_->resumeFlag = false;
    return flag;
}

void GfxSystem::OpenConsole() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool GfxSystem::IsOpenableUrl(const char* url) {
    if (url == nullptr) {
        return false;
    }
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool GfxSystem::OpenUrl(const char* url) {
    if (!IsOpenableUrl(url)) {
        return false;
    }
    return SDL_OpenURL(url) == 0;
}

GfFile* GfxSystem::OpenFile(const char* path, const char* mode) {
    return GfFileImpl::Create(path, mode);
}

void GfxSystem::SetPostTransformListener(GfPostTransformListener* listener) {
    postTransformListener_ = listener;
    if (impl_->renderer != nullptr) {
        impl_->renderer->SetPostTransformListener(listener);
    }
}

void GfxSystem::SwapWindow() {
    if (impl_->window != nullptr) {
        SDL_GL_SwapWindow(impl_->window);
    }
}
