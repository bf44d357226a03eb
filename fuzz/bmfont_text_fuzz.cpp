// libFuzzer target for the BMFont text form: the input is the descriptor, read by the text
// reader whatever its first bytes, then measured and drawn (bmfont_fuzz.h).
#include "fuzz/bmfont_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return gf_fuzz::RunOne<acGraphics::CFontLoaderTextFormat>(data, size);
}
