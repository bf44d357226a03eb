// The save record's defaults, rules and byte layout.
#include "game/progress/save_record.h"

#include <algorithm>
#include <iterator>

namespace {

// Keeps the player's progress in memory and converts it to and from a fixed byte layout. ReadHead
// and WriteHead handle the settings, skins and counts at the front; Read and Write continue where
// the head ends with totals, percentages, best scores and the trailing bytes. The byte walkers
// take no length, so the caller's block must hold the full record, and each read sequence must
// mirror its write sequence field by field. Totals and completion are derived values, refreshed
// only when their methods are called.
constexpr int32_t kDefaultVolume = 500;  // per mille
constexpr int32_t kFullVolume = 1000;    // per mille
constexpr int32_t kSpareDefault = 1000;  // the two spare settings' stored value
constexpr uint8_t kCompletePercent = 100;
constexpr int32_t kLastCompletionEpisode = 10;

// Walks a block front to back; every value little-endian at the next offset.
class ByteReader {
public:
    explicit ByteReader(const uint8_t* bytes) : at_(bytes) {}
    uint8_t U8() { return *at_++; }
    uint16_t U16() {
        // The low byte comes first: 0x34, 0x12 gives 0x1234.
        const uint16_t value = static_cast<uint16_t>(at_[0] | (at_[1] << 8));
        at_ += 2;
        return value;
    }
    uint32_t U32() {
        // Each byte is widened to unsigned 32 bits before shifting, because a top byte of 0x80 or
        // more shifted by 24 does not fit a signed int.
        const uint32_t value =
            static_cast<uint32_t>(at_[0]) | (static_cast<uint32_t>(at_[1]) << 8) |
            (static_cast<uint32_t>(at_[2]) << 16) | (static_cast<uint32_t>(at_[3]) << 24);
        at_ += 4;
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    void Bytes(uint8_t* out, int32_t count) {
        std::copy(at_, at_ + count, out);
        at_ += count;
    }

private:
    const uint8_t* at_;
};

// The counterpart of ByteReader. Writing byte by byte keeps the layout independent of the
// platform's byte order and of struct padding.
class ByteWriter {
public:
    explicit ByteWriter(uint8_t* bytes) : at_(bytes) {}
    void U8(uint8_t value) { *at_++ = value; }
    void U16(uint16_t value) {
        *at_++ = static_cast<uint8_t>(value & 0xff);
        *at_++ = static_cast<uint8_t>(value >> 8);
    }
    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            *at_++ = static_cast<uint8_t>((value >> shift) & 0xff);
        }
    }
    // The cast keeps the bit pattern, so a negative value comes back unchanged through I32 of the
    // reader.
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(const uint8_t* in, int32_t count) { at_ = std::copy(in, in + count, at_); }

private:
    uint8_t* at_;
};

// The episode totals and percentages after the head, alike in the record and the 116-byte image.
void ReadTotals(ByteReader& in, int32_t* totals, uint8_t* percent, int32_t episodes) {
    // All totals precede all percentages: with ten episodes the percentages begin 40 bytes after
    // the head.
    for (int32_t e = 0; e < episodes; ++e) {
        totals[e] = in.I32();
    }
    in.Bytes(percent, episodes);
}

}  // namespace

// Sets format number 2; an owner that needs another, such as FreshRecord, sets it afterwards.
void SaveRecordHead::InitHead() {
    formatNumber = 2;
    spare1 = 1;
    spare2 = 1;
    soundOn = 1;
    spare3 = kSpareDefault;
    spare4 = kSpareDefault;
    volume = kDefaultVolume;
    tokens = 1;
    skinIndex = 0;
    std::fill(std::begin(skinUnlocked), std::end(skinUnlocked), uint8_t{0});
    // Must follow the fill, which clears it. Skin 0 is also the one ChosenSkin falls back to.
    skinUnlocked[0] = 1;
    std::fill(std::begin(solvedCount), std::end(solvedCount), uint8_t{0});
    std::fill(std::begin(reserved), std::end(reserved), uint8_t{0});
}

// The order and widths are the stored layout: formatNumber at byte 0, six 16-bit fields from 4,
// tokens at 16, skinIndex at 20 and the byte arrays from 24. A change here needs the same change
// in WriteHead.
void SaveRecordHead::ReadHead(const uint8_t* bytes) {
    ByteReader in(bytes);
    formatNumber = in.I32();
    spare1 = in.U16();
    spare2 = in.U16();
    soundOn = in.U16();
    spare3 = in.U16();
    spare4 = in.U16();
    volume = in.U16();
    tokens = in.U32();
    skinIndex = in.I32();
    in.Bytes(skinUnlocked, kSkins);
    in.Bytes(solvedCount, kEpisodeSlots);
    in.Bytes(reserved, kEpisodeSlots);
}

void SaveRecordHead::WriteHead(uint8_t* bytes) const {
    ByteWriter out(bytes);
    out.I32(formatNumber);
    out.U16(spare1);
    out.U16(spare2);
    out.U16(soundOn);
    out.U16(spare3);
    out.U16(spare4);
    out.U16(volume);
    out.U32(tokens);
    out.I32(skinIndex);
    out.Bytes(skinUnlocked, kSkins);
    out.Bytes(solvedCount, kEpisodeSlots);
    out.Bytes(reserved, kEpisodeSlots);
}

void SaveRecord::Init() {
    InitHead();
    std::fill(std::begin(episodeTotal), std::end(episodeTotal), 0);
    std::fill(std::begin(percent), std::end(percent), uint8_t{0});
    for (auto& episode : bestScore) {
        std::fill(std::begin(episode), std::end(episode), uint16_t{0});
    }
}

// Overwrites each total with the sum of its episode's best scores, so it belongs after the scores
// change, as in MergeLegacy.
void SaveRecord::RecomputeTotals() {
    for (int32_t e = 0; e < kEpisodeSlots; ++e) {
        int32_t total = 0;  // at most 60 x 65535: no overflow
        for (uint16_t score : bestScore[e]) {
            total += score;
        }
        episodeTotal[e] = total;
    }
}

// Raises percentages to 100 but lowers none: with 60 levels, an episode at 85 percent goes to 100
// once 60 are solved and stays at 85 with 59. Episode 0 has its own threshold.
void SaveRecord::UpdateCompletion() {
    if (solvedCount[0] >= kTutorialLevels && percent[0] < kCompletePercent) {
        percent[0] = kCompletePercent;
    }
    // Episodes above 10 keep their percentage whatever their count.
    for (int32_t e = 1; e <= kLastCompletionEpisode; ++e) {
        if (solvedCount[e] >= kLevelsPerEpisode && percent[e] < kCompletePercent) {
            percent[e] = kCompletePercent;
        }
    }
}

// Takes values as stored. Ranges are applied on use, as ChosenSkin and VolumeFraction do.
void SaveRecord::Read(const uint8_t* bytes) {
    ReadHead(bytes);
    ByteReader in(bytes + SaveRecordHead::kBytes);
    ReadTotals(in, episodeTotal, percent, kEpisodeSlots);
    for (auto& episode : bestScore) {
        for (uint16_t& score : episode) {
            score = in.U16();
        }
    }
    markersOn = in.U8();
    in.Bytes(reserved2, kReserved2Bytes);
    in.Bytes(reserved3, kReserved3Bytes);
}

void SaveRecord::Write(uint8_t* bytes) const {
    WriteHead(bytes);
    ByteWriter out(bytes + SaveRecordHead::kBytes);
    for (int32_t total : episodeTotal) {
        out.I32(total);
    }
    out.Bytes(percent, kEpisodeSlots);
    for (const auto& episode : bestScore) {
        for (uint16_t score : episode) {
            out.U16(score);
        }
    }
    out.U8(markersOn);
    out.Bytes(reserved2, kReserved2Bytes);
    out.Bytes(reserved3, kReserved3Bytes);
}

int32_t SaveRecord::ChosenSkin() const {
    // An index outside the skins falls back to 0; whether the skin is unlocked is not checked
    // here.
    return skinIndex >= 0 && skinIndex < kSkins ? skinIndex : 0;
}

bool SaveRecord::IsSkinUnlocked(int32_t skin) const {
    return skin >= 0 && skin < kSkins && skinUnlocked[skin] != 0;
}

uint8_t SaveRecord::SolvedCount(int32_t episode) const {
    return solvedCount[EpisodeSlot(episode)];
}

void SaveRecord::SetSolvedCount(int32_t episode, uint8_t count) {
    solvedCount[EpisodeSlot(episode)] = count;
}

uint16_t SaveRecord::BestScore(int32_t episode, int32_t level) const {
    return bestScore[EpisodeSlot(episode)][LevelSlot(level)];
}

void SaveRecord::SetBestScore(int32_t episode, int32_t level, uint16_t score) {
    bestScore[EpisodeSlot(episode)][LevelSlot(level)] = score;
}

float SaveRecord::VolumeFraction() const {
    // Volume 500 gives 0.5, and 1500 is capped to 1.0. The cast to float comes before the
    // division, which would otherwise drop the fraction.
    return static_cast<float>(std::min<int32_t>(volume, kFullVolume)) / kFullVolume;
}

// Out-of-range episodes land on the nearest end slot instead of failing, for writes too:
// SetSolvedCount with episode -1 changes episode 0.
int32_t SaveRecord::EpisodeSlot(int32_t episode) {
    return std::clamp(episode, 0, kEpisodeSlots - 1);
}

int32_t SaveRecord::LevelSlot(int32_t level) {
    return std::clamp(level, 0, kLevelsPerEpisode - 1);
}

void LegacySaveRecord116::Read(const uint8_t* bytes) {
    ReadHead(bytes);
    ByteReader in(bytes + SaveRecordHead::kBytes);
    ReadTotals(in, episodeTotal, percent, kEpisodes);
    // These two bytes fill the image to 116: 64 of head, 40 of totals, 10 of percentages and 2
    // here.
    in.Bytes(padding, 2);
}
