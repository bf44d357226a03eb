// Reading the drawn frame back from the back buffer, for screenshots and pixel checks.
#include <GL/glew.h>

#include <cstring>

#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/platform/gfx_system_impl.h"

// Sends the pending batches to GL, reads the window-sized back buffer as RGBA bytes and reverses
// the rows, so the caller receives the top row first.
bool GfxSystem::ReadPixels(std::vector<uint8_t>* rgba, int32_t* width, int32_t* height) {
    if (rgba == nullptr || !IsStarted()) {
        return false;
    }
    FlushBatches();
    const int32_t w = impl_->windowWidth;
    const int32_t h = impl_->windowHeight;
    // A window without area has no pixels to read, and the caller's outputs stay untouched.
    if (w <= 0 || h <= 0) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The read belongs before Present, since GL leaves the back buffer undefined after a swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    // GL's first row is the bottom one.
    rgba->resize(bottomUp.size());
    for (int32_t row = 0; row < h; ++row) {
        // With h = 3, row 0 comes from source row 2.
        std::memcpy(rgba->data() + rowBytes * static_cast<size_t>(row),
                    bottomUp.data() + rowBytes * static_cast<size_t>(h - 1 - row), rowBytes);
    }
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
    return true;
}
