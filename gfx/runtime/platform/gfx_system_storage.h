// The storage block's file: one raw block of the caller's size, read whole and replaced whole.
#pragma once

#include <cstdint>

// True exactly when size bytes were read from the start of the file (it may hold more). False
// for a null path or buffer, size 0, or a file that does not open.
bool GfxLoadStorageFile(const char* path, void* buffer, uint16_t size);
// Replaces the file whole through a temporary file in the same folder; false, with the old file
// whole, on any failure.
bool GfxSaveStorageFile(const char* path, const void* buffer, uint16_t size);
