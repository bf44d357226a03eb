// DotweaveDriver: runs the real dotweave program in a window of the X server the tests have,
// and plays it as a player would: real pointer events through the X test extension (xdotool),
// frames read back from the server (xwd). Positions are given in the game's virtual screen
// (1024 x 600 units, or 600 x 1024 for a portrait window) and scaled to the window.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One frame of the window as the X server shows it: 8-bit red, green, blue per pixel, top
// row first.
struct DotweaveFrame {
    struct Rgb {
        int r = 0, g = 0, b = 0;
        // The largest difference of one channel.
        int DistanceTo(const Rgb& o) const;
    };

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb At(int x, int y) const;
    // The mean colour of a rectangle of pixels, clipped to the frame.
    Rgb MeanOf(int x, int y, int w, int h) const;
    bool SavePng(const std::string& path) const;
    // A frame from the bytes xwd writes (ZPixmap, 24 or 32 bits a pixel, either byte order).
    static bool FromXwd(const std::vector<uint8_t>& bytes, DotweaveFrame* out);
};

class DotweaveDriver {
public:
    struct Options {
        int windowWidth = 1024;
        int windowHeight = 600;
        std::string windowMode = "default";  // the settings' windowed mode
        std::string program;                 // the program to run; empty: dotweave
    };

    DotweaveDriver();
    // Stops the program when it still runs and removes the working folder.
    ~DotweaveDriver();
    DotweaveDriver(const DotweaveDriver&) = delete;
    DotweaveDriver& operator=(const DotweaveDriver&) = delete;

    // A working folder whose data/ links to the built data and holds a settings file for the
    // window asked for, and an empty preference folder (XDG_DATA_HOME) of its own.
    bool Prepare(const Options& options);
    // Starts dotweave there and waits (up to 20 s) until its window is mapped. Prepare first;
    // after an exit the same folder, and so the same save file, serves the next start.
    bool Start();
    bool IsRunning();
    // Waits for the program to end by itself; its exit code, or -1 for a signal.
    bool WaitForExit(double seconds, int* exitCode);
    // Asks it to end (SIGTERM, which SDL turns into a quit), then forces it after 5 s.
    void Stop();

    // The window's size, and a virtual point in window pixels.
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }
    int ToWindowX(float virtualX) const;
    int ToWindowY(float virtualY) const;

    // Pointer input at virtual points, on the game's window.
    bool MoveTo(float x, float y);
    bool Press(float x, float y);
    bool Release(float x, float y);
    bool Click(float x, float y);
    // Press at the first point, move through the others in steps of at most `step` units, and
    // release at the last; `pause` ms between moves, so the game sees every step.
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    bool Drag(const std::vector<Point>& points, float step = 20.0f, int pauseMs = 40);

    // The window as shown now.
    bool Grab(DotweaveFrame* frame);
    // Grabs every 100 ms until the test holds (true) or the time is up; the last frame stays in
    // frame either way.
    bool WaitFor(const std::function<bool(const DotweaveFrame&)>& test, double seconds,
                 DotweaveFrame* frame);

    const std::string& Folder() const { return folder_; }
    // The save record's file as the game writes it, and its settings file.
    std::string SaveFile() const;
    std::string SettingsFile() const;
    // What the program printed on standard output and error.
    std::string Output() const;

private:
    bool Xdotool(const std::vector<std::string>& args);

    Options options_;
    std::string folder_;
    pid_t pid_ = -1;
    int lastStatus_ = 0;  // waitpid's status of the last run
    bool exited_ = false;
    std::string window_;  // the X window id, as xdotool prints it
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

// Runs a program (searched on PATH) with arguments, no shell; its standard output. False when
// it could not run or did not exit with 0.
bool DotweaveRun(const std::vector<std::string>& argv, std::vector<uint8_t>* output);
