// The shared report buffer and the replaceable error handler.
#include "gfx/korvu/korvu_error.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kInitialBufferSize = 1024;  // bytes; enlarged on demand and kept

void WriteToStderr(const char* report) {
    std::fprintf(stderr, "%s\n", report);
}

KorvuErrorHandler gHandler = WriteToStderr;

// A function-local static is built on first use, so a report made during another file's static
// initialization still finds its buffer.
std::vector<char>& Buffer() {
    static std::vector<char> buffer(kInitialBufferSize, '\0');
    return buffer;
}

// vsnprintf returns the length the whole text needs, without the terminator. A 1500-character
// report in the 1024-byte buffer gives 1500, so the buffer becomes 1501 bytes and the second pass
// fits. The argument list is restarted on each pass because vsnprintf consumes it.
void Format(const char* format, ...) {
    std::vector<char>& buffer = Buffer();
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n < 0) {
            buffer[0] = '\0';
            return;
        }
        // Strictly less: a length equal to the size would leave no room for the terminator.
        if (static_cast<size_t>(n) < buffer.size()) {
            return;
        }
        buffer.assign(static_cast<size_t>(n) + 1, '\0');
    }
}

}  // namespace

KorvuErrorHandler KorvuSetErrorHandler(KorvuErrorHandler handler) {
    KorvuErrorHandler previous = gHandler;
    gHandler = handler != nullptr ? handler : WriteToStderr;
    return previous;
}

void KorvuReportError(const char* message, const char* label, const char* file, int line) {
    if (label != nullptr) {
        Format("ERROR: %s \nin function: %s \nin file: %s \nline %d", message, label, file, line);
    } else {
        Format("ERROR: %s, \nin file: %s \nline %d", message, file, line);
    }
    gHandler(Buffer().data());
}

// The pointer holds only until the next report, which overwrites the buffer and may reallocate it.
const char* KorvuLastError() {
    return Buffer().data();
}
