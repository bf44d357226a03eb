// Test helpers for the save record: its bytes, a comparison that names the first differing
// byte, and a storage kept in a file of the test's own choosing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/progress/save_record.h"
#include "game/progress/save_storage.h"
#include "gfx/runtime/platform/gfx_system_storage.h"

inline std::vector<uint8_t> RecordBytes(const SaveRecord& record) {
    std::vector<uint8_t> bytes(SaveRecord::kBytes);
    record.Write(bytes.data());
    return bytes;
}

// Every byte of a file; empty when it cannot be read.
inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline ::testing::AssertionResult SameRecord(const SaveRecord& actual, const SaveRecord& expected) {
    const std::vector<uint8_t> a = RecordBytes(actual);
    const std::vector<uint8_t> b = RecordBytes(expected);
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return ::testing::AssertionFailure() << "first difference at byte " << i << ": "
                                                 << int{a[i]} << " instead of " << int{b[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

// The block in a file, read and replaced by the platform's own storage functions.
class SaveFileStorage : public SaveStorage {
public:
    explicit SaveFileStorage(std::string path) : path_(std::move(path)) {}
    bool Load(void* buffer, uint16_t size) override {
        return GfxLoadStorageFile(path_.c_str(), buffer, size);
    }
    bool Save(const void* buffer, uint16_t size) override {
        return GfxSaveStorageFile(path_.c_str(), buffer, size);
    }

private:
    std::string path_;
};
