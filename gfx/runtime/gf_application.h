// GfApplication: the engine's application object and its frame loop.
#pragma once

#include <cstdint>

class GfEventListener;

// An engine service that runs beside the loop. The application creates its modules at Init,
// updates and draws them every step, and destroys them at Shutdown, each time in the same
// order: the scene manager, the music player, then the installed modules in installation
// order. A null entry is skipped.
struct GfApplicationModule {
    void (*create)() = nullptr;
    void (*update)() = nullptr;
    void (*draw)() = nullptr;
    // Called by GfApplication::Resume.
    void (*resume)() = nullptr;
    void (*destroy)() = nullptr;
    // Installed as the platform's event listener at Init when not null (the last one wins).
    GfEventListener* listener = nullptr;
};

// Exactly one instance per program: the game derives its application from it, constructs it
// once and calls Run.
class GfApplication {
public:
    static constexpr int32_t kMaxModules = 8;

    // Starts the platform (window, context, audio). When that fails the object still exists,
    // but Run returns false at once.
    GfApplication();
    virtual ~GfApplication();
    GfApplication(const GfApplication&) = delete;
    GfApplication& operator=(const GfApplication&) = delete;

    // Init, passes of RunFrame until one returns false, Shutdown. False without running
    // anything when the platform did not start.
    virtual bool Run();
    virtual bool CanRun() { return true; }
    // One pass of the loop: events, at most one update step, a frame after a step; false when
    // the loop must end.
    virtual bool RunFrame(bool forceDraw);
    virtual void AfterFrame() {}
    virtual void Update();
    virtual void Draw();
    virtual void Init();
    virtual void Shutdown();
    virtual void OnInit() {}
    virtual void OnShutdown() {}
    virtual void OnUpdate() {}
    virtual void AfterUpdate() {}
    virtual void BeforeDraw() {}
    virtual void AfterDraw() {}
    // The number of update steps due in this pass: 0 or 1.
    virtual int32_t IsStepDue();

    // Minimum step 1000 / fps ms (fps below 1 counts as 1), maximum delta that times
    // (extraSteps + 1); Init replaces both by 33 and 66.
    void SetFrameRate(int32_t fps, int32_t extraSteps);
    uint32_t GetStepMs() const { return stepMs_; }
    uint32_t GetMaxStepMs() const { return maxStepMs_; }
    int32_t GetSleepMs() const { return sleepMs_; }
    int32_t GetFps() const { return fps_; }

    // The script pause flag: while set the loop does not advance the script machine.
    static bool IsPaused();
    // Clears the pause flag and resumes the modules.
    void Resume();

    static GfApplication* Instance();

    // Adds a module after those installed before; the same module twice, or one of the
    // engine's own, has no effect. False when the table is full.
    static bool InstallModule(const GfApplicationModule* module);
    static void RemoveModule(const GfApplicationModule* module);

private:
    uint32_t stepMs_ = 33;     // ms, minimum time between two update steps
    uint32_t maxStepMs_ = 66;  // ms, largest delta one step reports
    int32_t sleepMs_ = 1;      // ms slept at the end of every pass
    int32_t fps_ = 30;
};
