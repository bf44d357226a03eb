// The application object: start-up order, one pass of the loop, and the ending.
#include "gfx/runtime/gf_application.h"

#include "gfx/core/gf_assert.h"
#include "gfx/core/gf_assets.h"
#include "gfx/korvu/korvu_context.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

constexpr int32_t kFps = 30;
constexpr uint32_t kStepMs = 33;      // ms
constexpr uint32_t kMaxStepMs = 66;   // ms
constexpr uint32_t kStepSleepMs = 1;  // ms slept after each update step

GfApplication* gApplication = nullptr;

struct ModuleTable {
    const GfApplicationModule* modules[GfApplication::kMaxModules] = {};
    int32_t count = 0;
};

ModuleTable& Modules() {
    static ModuleTable table;
    return table;
}

// The scene manager, then the music player: named here rather than installed by static
// objects, so a program linking the runtime as a static library always keeps both, and they
// always run in this order, ahead of the installed modules.
constexpr int32_t kEngineModuleCount = 2;
const GfApplicationModule* EngineModule(int32_t index) {
    return index == 0 ? GfGame::Module() : GfMusicPlayer::Module();
}

bool IsEngineModule(const GfApplicationModule* module) {
    for (int32_t i = 0; i < kEngineModuleCount; ++i) {
        if (EngineModule(i) == module) {
            return true;
        }
    }
    return false;
}

template <typename Call>
void ForEachModule(Call call) {
    for (int32_t i = 0; i < kEngineModuleCount; ++i) {
        call(*EngineModule(i));
    }
    ModuleTable& table = Modules();
    for (int32_t i = 0; i < table.count; ++i) {
        call(*table.modules[i]);
    }
}

}  // namespace

GfApplication::GfApplication() {
    GF_ASSERT(gApplication == nullptr);
    sleepMs_ = 1;
    gApplication = this;
    GfxSystem::Create();
    fps_ = kFps;
}

GfApplication::~GfApplication() {
    GfxSystem::Destroy();
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

GfApplication* GfApplication::Instance() {
    return gApplication;
}

bool GfApplication::Run() {
    GfxSystem* platform = GfxSystem::Instance();
    // Without a window and context nothing may draw or load textures.
    if (platform == nullptr || !platform->IsStarted()) {
        return false;
    }
    Init();
    while (RunFrame(false)) {
    }
    Shutdown();
    return true;
}

bool GfApplication::RunFrame(bool forceDraw) {
    GfxSystem* platform = GfxSystem::Instance();
    if (!platform->PollEvents()) {
        return false;
    }
    if (!CanRun()) {
        return false;
    }
    int32_t steps = IsStepDue();
    if (steps > 0) {
        platform->RefreshView();
        for (int32_t i = 0; i < steps; ++i) {
            if (!KorvuIsPaused()) {
                KorvuUpdateAll(GfFrameClock::Instance().GetLastStepMs());
            }
            Update();
            GfxSystem::Sleep(kStepSleepMs);
        }
    }
    if (steps > 0 || forceDraw) {
        Draw();
    }
    AfterFrame();
    GfxSystem::Sleep(static_cast<uint32_t>(sleepMs_ > 0 ? sleepMs_ : 0));
    return true;
}

int32_t GfApplication::IsStepDue() {
    return GfFrameClock::Instance().Tick(stepMs_, maxStepMs_) ? 1 : 0;
}

void GfApplication::Update() {
    OnUpdate();
    ForEachModule([](const GfApplicationModule& m) {
        if (m.update != nullptr) {
            m.update();
        }
    });
    AfterUpdate();
}

void GfApplication::Draw() {
    GfxSystem* platform = GfxSystem::Instance();
    if (!platform->BeginFrame(GfColorRGBA(0, 0, 0, 255))) {
        return;
    }
    BeforeDraw();
    ForEachModule([](const GfApplicationModule& m) {
        if (m.draw != nullptr) {
            m.draw();
        }
    });
    AfterDraw();
    platform->Present();
}

void GfApplication::Init() {
    if (GfAssets* assets = GfAssets::Instance()) {
        // Unloading then halts every channel before it frees the sounds.
        assets->SetAudioUsed();
    }
    GfInitScreen();
    ForEachModule([](const GfApplicationModule& m) {
        if (m.create != nullptr) {
            m.create();
        }
    });
    ForEachModule([](const GfApplicationModule& m) {
        if (m.listener != nullptr) {
            GfxSystem::Instance()->SetEventListener(m.listener);
        }
    });
    fps_ = kFps;
    stepMs_ = kStepMs;
    maxStepMs_ = kMaxStepMs;
    OnInit();
}

void GfApplication::Shutdown() {
    OnShutdown();
    ForEachModule([](const GfApplicationModule& m) {
        if (m.destroy != nullptr) {
            m.destroy();
        }
    });
    GfShutdownScreen();
    // The default click sound belongs to the sound cache, which is about to go.
    GfGuiButton::SetDefaultClickSound(nullptr);
    if (GfAssets* assets = GfAssets::Instance()) {
        assets->UnloadAll();
    }
}

void GfApplication::SetFrameRate(int32_t fps, int32_t extraSteps) {
    // 1000 / 0 has no unsigned value, and a negative count of extra steps no meaning.
    if (fps < 1) {
        fps = 1;
    }
    if (extraSteps < 0) {
        extraSteps = 0;
    }
    fps_ = fps;
    stepMs_ = static_cast<uint32_t>(1000.0f / static_cast<float>(static_cast<uint32_t>(fps)));
    uint64_t maxStep = static_cast<uint64_t>(stepMs_) * (static_cast<uint64_t>(extraSteps) + 1);
    maxStepMs_ =
        maxStep > INT32_MAX ? static_cast<uint32_t>(INT32_MAX) : static_cast<uint32_t>(maxStep);
}

// The script machine's own pause flag: nothing in the program sets it.
bool GfApplication::IsPaused() {
    return KorvuIsPaused();
}

void GfApplication::Resume() {
    KorvuSetPaused(false);
    ForEachModule([](const GfApplicationModule& m) {
        if (m.resume != nullptr) {
            m.resume();
        }
    });
}

bool GfApplication::InstallModule(const GfApplicationModule* module) {
    ModuleTable& table = Modules();
    if (module == nullptr) {
        return false;
    }
    // Always run, ahead of the table.
    if (IsEngineModule(module)) {
        return true;
    }
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.modules[i] == module) {
            return true;
        }
    }
    if (table.count >= kMaxModules) {
        return false;
    }
    table.modules[table.count++] = module;
    return true;
}

void GfApplication::RemoveModule(const GfApplicationModule* module) {
    ModuleTable& table = Modules();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.modules[i] == module) {
            for (int32_t j = i + 1; j < table.count; ++j) {
                table.modules[j - 1] = table.modules[j];
            }
            --table.count;
            return;
        }
    }
}
