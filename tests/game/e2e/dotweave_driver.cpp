// The e2e driver: the program's working folder, its process, X input through xdotool and
// frames through xwd.
#include "tests/game/e2e/dotweave_driver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Runs a program under test in a temporary folder and lets a test act on it through child
// processes. Prepare builds the folder, Start spawns the program there and stores the window id
// and size, and the input and frame calls then use those, so they need that order. Pointer points
// are scaled from virtual units to window pixels and handed to xdotool; frames come back as xwd
// bytes that FromXwd decodes into packed RGB. The process id and last exit status are shared by
// the process methods, with IsRunning as the one place that collects the status.
extern char** environ;

namespace {

namespace fs = std::filesystem;

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Seconds on a steady clock, so a change of the system time can neither cut a deadline short nor
// stretch it.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The pointers lead into the strings of args, which must outlive the result and stay unchanged
// while it is in use. The closing null is what the spawn calls need to find the end of the list.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) {
        out.push_back(a.data());
    }
    out.push_back(nullptr);
    return out;
}

// Reads four bytes with the most significant first, whatever the host's order. It does not check
// the range: at + 3 must lie inside b, which FromXwd ensures by testing the size first.
uint32_t Card32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           uint32_t(b[at + 3]);
}

// The channel a mask selects, scaled to 8 bits.
int Channel(uint32_t pixel, uint32_t mask) {
    // Without a set bit in the mask the loop below would never find its shift.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    // The largest value the channel can hold. For mask 0xF800 the shift is 11 and max is 31, so a
    // channel value of 16 becomes 16 * 255 / 31 = 131; an 8-bit mask leaves the value as it is.
    const uint32_t max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

int DotweaveFrame::Rgb::DistanceTo(const Rgb& o) const {
    return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
}

DotweaveFrame::Rgb DotweaveFrame::At(int x, int y) const {
    Rgb c;
    // A point outside the frame reads as black rather than as an error, so a test comparing
    // colours there sees (0, 0, 0).
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return c;
    }
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    c.r = rgb[at];
    c.g = rgb[at + 1];
    c.b = rgb[at + 2];
    return c;
}

DotweaveFrame::Rgb DotweaveFrame::MeanOf(int x, int y, int w, int h) const {
    long sum[3] = {0, 0, 0};
    long n = 0;
    // The bounds are clipped here, before At is asked, so that its black for outside points does
    // not darken the mean. With x = -2 and w = 5, columns 0 to 2 are counted.
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j) {
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) {
            const Rgb c = At(i, j);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            ++n;
        }
    }
    Rgb mean;
    // A rectangle wholly outside the frame has no pixels; it yields black and avoids a division by
    // zero.
    if (n > 0) {
        mean.r = static_cast<int>(sum[0] / n);
        mean.g = static_cast<int>(sum[1] / n);
        mean.b = static_cast<int>(sum[2] / n);
    }
    return mean;
}

bool DotweaveFrame::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The surface uses these pixels in place and SDL wants them writable, while this method is
    // const. The copy has to live until the surface is freed; freeing the surface does not free
    // the pixels.
    std::vector<uint8_t> copy = rgb;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 24,
                                                              width * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// Decodes the header's big-endian words, then the pixels in the byte order the header names. All
// checks come before the first write to out, so a rejected dump leaves the caller's frame as it
// was.
bool DotweaveFrame::FromXwd(const std::vector<uint8_t>& b, DotweaveFrame* out) {
    constexpr size_t kFields = 25;
    if (b.size() < kFields * 4) {
        return false;
    }
    const uint32_t headerSize = Card32(b, 0);
    const uint32_t format = Card32(b, 8);
    const uint32_t width = Card32(b, 16);
    const uint32_t height = Card32(b, 20);
    const uint32_t byteOrder = Card32(b, 28);  // 0 least significant byte first
    const uint32_t bitsPerPixel = Card32(b, 44);
    const uint32_t bytesPerLine = Card32(b, 48);
    const uint32_t redMask = Card32(b, 56);
    const uint32_t greenMask = Card32(b, 60);
    const uint32_t blueMask = Card32(b, 64);
    const uint32_t colours = Card32(b, 76);
    // Format 2 is ZPixmap, with each pixel's bytes together. The limit on the sides also bounds
    // the buffer allocated below.
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 ||
        width > 16384 || height > 16384) {
        return false;
    }
    // The pixels follow the header, whose size includes the window's name, and the colour table of
    // 12 bytes an entry. A header of 107 bytes with 256 colours puts them at 107 + 3072 = 3179.
    const size_t start = static_cast<size_t>(headerSize) + static_cast<size_t>(colours) * 12;
    const size_t bytesPerPixel = bitsPerPixel / 8;
    // A line may be longer than its pixels because of padding, but not shorter. With the second
    // test, every read in the loops below stays inside b.
    if (bytesPerLine < width * bytesPerPixel ||
        start + static_cast<size_t>(bytesPerLine) * height > b.size()) {
        return false;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = b.data() + start + static_cast<size_t>(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * bytesPerPixel;
            uint32_t pixel = 0;
            for (size_t k = 0; k < bytesPerPixel; ++k) {
                // Puts each byte at its place in the pixel value. With three bytes a pixel, byte 0
                // is shifted by 0 when the least significant comes first, and by 16 otherwise.
                const size_t shift = byteOrder == 0 ? k : bytesPerPixel - 1 - k;
                pixel |= uint32_t(p[k]) << (8 * shift);
            }
            uint8_t* o = &out->rgb[(static_cast<size_t>(y) * width + x) * 3];
            o[0] = static_cast<uint8_t>(Channel(pixel, redMask));
            o[1] = static_cast<uint8_t>(Channel(pixel, greenMask));
            o[2] = static_cast<uint8_t>(Channel(pixel, blueMask));
        }
    }
    return true;
}

// Blocks until the program closes its output and ends. Output is handed over even when the exit
// code is not 0, but is left untouched when the pipe or the spawn fails. argv must hold at least
// the program's name.
bool DotweaveRun(const std::vector<std::string>& argv, std::vector<uint8_t>* output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = argv;
    std::vector<char*> raw = ArgvOf(args);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or the read loop below would never see
    // the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    // The pipe is emptied before waitpid: a child with more output than the pipe holds, such as a
    // frame from xwd, would otherwise block on writing while the parent waits for it.
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output != nullptr) {
        *output = std::move(bytes);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DotweaveDriver::DotweaveDriver() = default;

DotweaveDriver::~DotweaveDriver() {
    // The program runs inside the folder and logs to it, so it is ended before the folder goes.
    // remove_all deletes the links under data/ without following them, which leaves the built data
    // in place.
    Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

bool DotweaveDriver::Prepare(const Options& options) {
    options_ = options;
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/dotweave_e2e_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return false;
    }
    folder_ = pattern;
    std::error_code error;
    fs::create_directories(folder_ + "/data", error);
    fs::create_directories(folder_ + "/xdg", error);
    if (error) {
        return false;
    }
    // Everything of the built data but its settings, which this window replaces.
    for (const fs::directory_entry& entry : fs::directory_iterator(GF_DATA_DIR, error)) {
        const std::string name = entry.path().filename().string();
        // A link for this file would send the write below through to the built data's own
        // settings.
        if (name == "gfx.settings") {
            continue;
        }
        fs::create_symlink(entry.path(), folder_ + "/data/" + name, error);
        if (error) {
            return false;
        }
    }
    std::ofstream settings(folder_ + "/data/gfx.settings", std::ios::binary);
    settings << "appName = Dotweave\rwindowMode = " << options.windowMode
             << "\rwindowWidth = " << options.windowWidth
             << "\rwindowHeight = " << options.windowHeight << "\r";
    return static_cast<bool>(settings);
}

std::string DotweaveDriver::SaveFile() const {
    return folder_ + "/xdg/Brixmoor/Dotweave/gfstorage.dat";
}

std::string DotweaveDriver::SettingsFile() const {
    return folder_ + "/xdg/Brixmoor/Dotweave/gfx.settings";
}

// The log is appended to by each start, so this covers every run in the folder so far. It is empty
// when there is no log yet.
std::string DotweaveDriver::Output() const {
    std::ifstream in(folder_ + "/output.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool DotweaveDriver::Start() {
    if (folder_.empty() || IsRunning()) {
        return false;
    }
    exited_ = false;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited values are left out, since with two entries of one name a lookup may find the
        // old one.
        if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back("XDG_DATA_HOME=" + folder_ + "/xdg");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> rawEnv = ArgvOf(env);
    std::vector<std::string> args = {options_.program.empty() ? DOTWEAVE_EXE : options_.program};
    std::vector<char*> raw = ArgvOf(args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child starts in the working folder, so its relative paths, data/ among them, resolve
    // there.
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    const std::string log = folder_ + "/output.log";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Comes after the open above, so that errors go to the same log as standard output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), rawEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // A failed spawn leaves the id unspecified; -1 keeps IsRunning and Stop from acting on it.
        pid_ = -1;
        return false;
    }

    // The window, once mapped, and its size.
    window_.clear();
    const double deadline = Now() + 20.0;
    // Gives up early when the program ends before showing a window. When only the time runs out,
    // the program is still running and is left to Stop or the destructor.
    while (Now() < deadline && IsRunning()) {
        std::vector<uint8_t> out;
        if (DotweaveRun({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_)},
                        &out) &&
            !out.empty()) {
            std::string text(out.begin(), out.end());
            // xdotool prints one id a line; the first match is taken.
            window_ = text.substr(0, text.find('\n'));
            break;
        }
        SleepMs(100);
    }
    if (window_.empty()) {
        return false;
    }
    std::vector<uint8_t> out;
    if (!DotweaveRun({"xdotool", "getwindowgeometry", "--shell", window_}, &out)) {
        return false;
    }
    std::istringstream lines(std::string(out.begin(), out.end()));
    // The lines have the form WIDTH=1024; 6 and 7 are the lengths of the two prefixes. The size is
    // read only here, so the scaling of points relies on the window keeping it.
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0) {
            windowWidth_ = std::atoi(line.c_str() + 6);
        } else if (line.rfind("HEIGHT=", 0) == 0) {
            windowHeight_ = std::atoi(line.c_str() + 7);
        }
    }
    return windowWidth_ > 0 && windowHeight_ > 0;
}

// More than a query: it collects the status of an ended child, which can be done only once, and
// keeps it for WaitForExit. The id is then dropped, as the system may give it to another process.
bool DotweaveDriver::IsRunning() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) {
        return true;
    }
    if (done == pid_) {
        lastStatus_ = status;
        exited_ = true;
    }
    pid_ = -1;
    return false;
}

// On a timeout it returns false, with exitCode untouched and the program still running. An end by
// a signal returns true with -1. It also answers for a program that IsRunning has already found
// ended, from the stored status.
bool DotweaveDriver::WaitForExit(double seconds, int* exitCode) {
    const double deadline = Now() + seconds;
    while (IsRunning()) {
        if (Now() > deadline) {
            return false;
        }
        SleepMs(50);
    }
    if (exitCode != nullptr) {
        *exitCode = exited_ && WIFEXITED(lastStatus_) ? WEXITSTATUS(lastStatus_) : -1;
    }
    return exited_;
}

void DotweaveDriver::Stop() {
    if (!IsRunning()) {
        return;
    }
    kill(pid_, SIGTERM);
    // The id is tested again because kill with -1 would signal every process the user may signal.
    if (!WaitForExit(5.0, nullptr) && pid_ > 0) {
        kill(pid_, SIGKILL);
        WaitForExit(5.0, nullptr);
    }
}

// A window at least as wide as high counts as landscape, 1024 units across; otherwise it is 600.
// In a window 1280 pixels wide and 720 high, x = 512 becomes 640.
int DotweaveDriver::ToWindowX(float virtualX) const {
    const float virtualWidth = windowWidth_ >= windowHeight_ ? 1024.0f : 600.0f;
    return static_cast<int>(std::lround(virtualX * windowWidth_ / virtualWidth));
}

int DotweaveDriver::ToWindowY(float virtualY) const {
    const float virtualHeight = windowWidth_ >= windowHeight_ ? 600.0f : 1024.0f;
    return static_cast<int>(std::lround(virtualY * windowHeight_ / virtualHeight));
}

bool DotweaveDriver::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return DotweaveRun(argv, nullptr);
}

bool DotweaveDriver::MoveTo(float x, float y) {
    return Xdotool({"mousemove", "--window", window_, std::to_string(ToWindowX(x)),
                    std::to_string(ToWindowY(y))});
}

// The pointer is moved first, so the button goes down at the point given; a failed move sends no
// button event.
bool DotweaveDriver::Press(float x, float y) {
    return MoveTo(x, y) && Xdotool({"mousedown", "--window", window_, "1"});
}

bool DotweaveDriver::Release(float x, float y) {
    return MoveTo(x, y) && Xdotool({"mouseup", "--window", window_, "1"});
}

bool DotweaveDriver::Click(float x, float y) {
    // The game reads its queue once a step (33 ms): give each event a step of its own.
    if (!Press(x, y)) {
        return false;
    }
    // Longer than two steps of 33 ms, so the press and the release fall into different steps.
    SleepMs(80);
    return Release(x, y);
}

bool DotweaveDriver::Drag(const std::vector<Point>& points, float step, int pauseMs) {
    if (points.empty() || !Press(points[0].x, points[0].y)) {
        return false;
    }
    SleepMs(pauseMs);
    for (size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1];
        const Point b = points[i];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Lengths are in virtual units, not pixels. A stretch of 50 with a step of 20 gives
        // ceil(2.5) = 3 moves of about 16.7 each. Two equal points still give one move, which
        // keeps the division below from being by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        // The last move of each stretch has t = 1, so every given point is reached and corners are
        // not cut.
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            if (!MoveTo(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)) {
                return false;
            }
            SleepMs(pauseMs);
        }
    }
    return Release(points.back().x, points.back().y);
}

// False before a window has been found, when xwd fails, or when its bytes cannot be decoded; frame
// then keeps its earlier content.
bool DotweaveDriver::Grab(DotweaveFrame* frame) {
    std::vector<uint8_t> bytes;
    return !window_.empty() && DotweaveRun({"xwd", "-id", window_, "-silent"}, &bytes) &&
           DotweaveFrame::FromXwd(bytes, frame);
}

bool DotweaveDriver::WaitFor(const std::function<bool(const DotweaveFrame&)>& test, double seconds,
                             DotweaveFrame* frame) {
    const double deadline = Now() + seconds;
    // The test is tried at least once, even with no time given. A failed grab counts as not
    // holding, and the wait ends early once the program has ended.
    do {
        if (Grab(frame) && test(*frame)) {
            return true;
        }
        SleepMs(100);
    } while (Now() < deadline && IsRunning());
    return false;
}
