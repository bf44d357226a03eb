// GfSound and GfSoundImpl: a sound effect loaded from a WAV file into a mixer chunk.
#pragma once

#include <cstdint>

struct Mix_Chunk;

// A WAV header's format fields and a sample buffer. Nothing on this platform fills it (the
// mixer decodes the files itself), so it stays all zero.
class GfWaveFile {
public:
    GfWaveFile() = default;
    virtual ~GfWaveFile();
    GfWaveFile(const GfWaveFile&) = delete;
    GfWaveFile& operator=(const GfWaveFile&) = delete;

    char riffId[4] = {};
    uint32_t riffSize = 0;
    char waveId[4] = {};
    char formatId[4] = {};
    uint32_t formatSize = 0;
    uint16_t audioFormat = 0;
    uint16_t channelCount = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    char dataId[4] = {};
    uint8_t* data = nullptr;  // owned (malloc'd), null when empty
    uint32_t dataSize = 0;    // bytes
};

// A sound as the engine sees it: cached by GfAssets, played through GfxSystem::PlaySound.
class GfSound {
public:
    virtual ~GfSound() = default;
    virtual const uint8_t* GetData() const = 0;
    virtual uint32_t GetDataSize() const = 0;
    virtual int32_t GetChannels() const = 0;
    virtual int32_t GetSampleRate() const = 0;
    virtual int32_t GetBitsPerSample() const = 0;
};

// The mixer's sound. A failed load leaves an object that never plays.
class GfSoundImpl final : public GfSound {
public:
    // Loads "data/" + the path as GfAssets resolves it (sounds never come from archives),
    // printing "SOUND : <name>" and, on failure, "Failed to load sound : <SDL's error>".
    explicit GfSoundImpl(const char* path);
    // Halts every channel that still plays this sound, then frees the chunk.
    ~GfSoundImpl() override;
    GfSoundImpl(const GfSoundImpl&) = delete;
    GfSoundImpl& operator=(const GfSoundImpl&) = delete;

    // The wave record is never filled, so these give null or 0.
    const uint8_t* GetData() const override { return wave_.data; }
    uint32_t GetDataSize() const override { return wave_.dataSize; }
    int32_t GetChannels() const override { return wave_.channelCount; }
    int32_t GetSampleRate() const override { return static_cast<int32_t>(wave_.sampleRate); }
    int32_t GetBitsPerSample() const override { return wave_.bitsPerSample; }

    bool IsLoaded() const { return loaded_; }
    // Null when loading failed.
    Mix_Chunk* GetChunk() const { return chunk_; }

private:
    GfWaveFile wave_;
    Mix_Chunk* chunk_ = nullptr;
    bool loaded_ = false;
};
