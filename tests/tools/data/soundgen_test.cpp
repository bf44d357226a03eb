// Tests of soundgen: repeatable output and its report, WAV headers, lengths and timbre of
// the effects, and music that decodes to 44.1 kHz stereo of two to three minutes, keeps a
// balanced spectrum and level, and loops without a jump.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/data/tool_test_support.h"
#include "tests/tools/zippack/zip_layout.h"
#include "tools/soundgen/spectrum.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ReadFile;
using tooltest::RunTool;
using tooltest::ScratchDir;
using ziptest::Get16;
using ziptest::Get32;

const char* const kEffects[] = {"1click.wav", "1connect1.wav", "1connect2.wav", "1connect3.wav",
                                "pop1.wav",   "swoof1.wav",    "swoof2.wav"};
const char* const kTracks[] = {"floating_cities.ogg", "space.ogg", "forest1.ogg", "halloween.ogg"};

// The build's own run of the tool; the first test proves a second run writes the same.
fs::path Out(const std::string& rel) {
    return fs::path(GF_DATA_DIR) / "music" / rel;
}

struct Pcm {
    int channels = 0;
    long rate = 0;
    std::vector<float> left, right;  // -1..1
};

// A 16-bit PCM WAV as the mixer reads it: RIFF, a plain "fmt " chunk, then "data".
bool ReadWav(const fs::path& path, Pcm& out, std::string& why) {
    std::string b = ReadFile(path);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 ||
        b.compare(12, 4, "fmt ") != 0 || b.compare(36, 4, "data") != 0) {
        why = "not a plain RIFF/WAVE file";
        return false;
    }
    if (Get32(b, 4) != b.size() - 8 || Get32(b, 16) != 16 || Get16(b, 20) != 1 ||
        Get16(b, 34) != 16) {
        why = "sizes, format or sample width are off";
        return false;
    }
    out.channels = static_cast<int>(Get16(b, 22));
    out.rate = static_cast<long>(Get32(b, 24));
    uint32_t align = Get16(b, 32);
    if (Get32(b, 28) != out.rate * align || align != 2u * out.channels ||
        Get32(b, 40) != b.size() - 44 || (b.size() - 44) % align != 0) {
        why = "byte rate, block align or data size disagree";
        return false;
    }
    for (size_t at = 44; at + align <= b.size(); at += align) {
        out.left.push_back(static_cast<int16_t>(Get16(b, at)) / 32768.0f);
        out.right.push_back(static_cast<int16_t>(Get16(b, at + align - 2)) / 32768.0f);
    }
    return true;
}

bool DecodeOgg(const fs::path& path, Pcm& out, long& declaredFrames) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    declaredFrames = static_cast<long>(ov_pcm_total(&vf, -1));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) {
            ov_clear(&vf);
            return n == 0;
        }
        out.left.insert(out.left.end(), pcm[0], pcm[0] + n);
        out.right.insert(out.right.end(), pcm[out.channels - 1], pcm[out.channels - 1] + n);
    }
}

float Peak(const std::vector<float>& v) {
    float m = 0.0f;
    for (float x : v) {
        m = std::max(m, std::fabs(x));
    }
    return m;
}

double Rms(const std::vector<float>& v, size_t from, size_t count) {
    double s = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        s += static_cast<double>(v[i]) * v[i];
    }
    return std::sqrt(s / count);
}

TEST(SoundgenEffects, AreShortStereoPcmThatStartsAndEndsInSilence) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"1click.wav", 0.02, 0.15},  {"1connect1.wav", 0.2, 1.0}, {"1connect2.wav", 0.2, 1.0},
        {"1connect3.wav", 0.2, 1.0}, {"pop1.wav", 0.05, 0.3},     {"swoof1.wav", 0.2, 0.8},
        {"swoof2.wav", 0.2, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(ReadWav(Out(c.name), pcm, why)) << why;
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.rate, 44100);
        double seconds = static_cast<double>(pcm.left.size()) / pcm.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        float peak = std::max(Peak(pcm.left), Peak(pcm.right));
        EXPECT_GT(peak, 0.2f);   // audible
        EXPECT_LT(peak, 0.99f);  // not clipped
        for (const auto* ch : {&pcm.left, &pcm.right}) {
            EXPECT_LT(std::fabs(ch->front()), 0.01f);
            EXPECT_LT(std::fabs(ch->back()), 0.01f);
        }
    }
}

soundgen::StereoBuffer ToBuffer(const Pcm& pcm, bool loops) {
    soundgen::StereoBuffer buf(pcm.left.size(), loops);
    buf.left = pcm.left;
    buf.right = pcm.right;
    return buf;
}

// Played twenty or thirty times a level, the chimes must ring at their notes and keep
// their upper partials gentle.
TEST(SoundgenEffects, ConnectChimesRingSoftlyAtC6E6G6) {
    const struct {
        const char* name;
        double hz;
    } chimes[] = {
        {"1connect1.wav", 1046.50}, {"1connect2.wav", 1318.51}, {"1connect3.wav", 1567.98}};
    for (const auto& chime : chimes) {
        SCOPED_TRACE(chime.name);
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(ReadWav(Out(chime.name), pcm, why)) << why;
        const soundgen::StereoBuffer buf = ToBuffer(pcm, false);
        const std::vector<double> power = soundgen::PowerSpectrum(buf);
        const size_t strongest = std::max_element(power.begin(), power.end()) - power.begin();
        const double binHz = static_cast<double>(pcm.rate) / soundgen::kSpectrumWindow;
        EXPECT_NEAR(strongest * binHz, chime.hz, binHz);
        EXPECT_LT(soundgen::MeasureBalance(buf).above4k, 0.03);
    }
}

TEST(SoundgenEffects, EveryEffectIsItsOwn) {
    std::vector<std::string> bytes;
    for (const char* name : kEffects) {
        bytes.push_back(ReadFile(Out(name)));
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (size_t j = i + 1; j < bytes.size(); ++j) {
            EXPECT_NE(bytes[i], bytes[j]) << kEffects[i] << " " << kEffects[j];
        }
    }
}

TEST(SoundgenMusic, TracksDecodeToTwoOrThreeMinutesOfStereoWithoutGapsOrClipping) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        fs::path path = Out(std::string("ogg/") + name);
        EXPECT_LT(fs::file_size(path), 1500u * 1024);
        Pcm pcm;
        long declared = 0;
        ASSERT_TRUE(DecodeOgg(path, pcm, declared));
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_EQ(static_cast<long>(pcm.left.size()), declared);
        double seconds = static_cast<double>(pcm.left.size()) / pcm.rate;
        EXPECT_GE(seconds, 120.0);
        EXPECT_LE(seconds, 180.0);
        EXPECT_LT(std::max(Peak(pcm.left), Peak(pcm.right)), 0.99f);
        // Music all the way through: no ten-second stretch falls near silence.
        size_t window = 10 * pcm.rate;
        for (size_t from = 0; from + window <= pcm.left.size(); from += window) {
            EXPECT_GT(Rms(pcm.left, from, window), 0.02) << "at " << from / pcm.rate << " s";
        }
    }
}

// Melody and percussion carry energy above 1 and 4 kHz, the bass does not swamp what small
// speakers can give, nothing hisses, and one track follows another at about the same level.
TEST(SoundgenMusic, TracksHaveABalancedSpectrumAndLevel) {
    std::vector<double> levels;
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        Pcm pcm;
        long declared = 0;
        ASSERT_TRUE(DecodeOgg(Out(std::string("ogg/") + name), pcm, declared));
        const soundgen::SoundBalance b = soundgen::MeasureBalance(ToBuffer(pcm, true));
        EXPECT_GT(b.above1k, 0.15);
        EXPECT_GT(b.above4k, 0.01);
        EXPECT_LT(b.above4k, 0.08);
        EXPECT_LT(b.below250, 0.4);
        levels.push_back(b.rmsDb);
    }
    ASSERT_FALSE(levels.empty());
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*loudest - *quietest, 3.0) << "RMS levels spread too wide";
    EXPECT_GT(*quietest, -22.0);
}

// A second run writes the same bytes, and its report names every file with the balance
// the file itself has. One test, so the tool runs once.
TEST(SoundgenOutput, ASecondRunWritesTheSameFilesAndReportsTheirBalance) {
    ScratchDir tmp;
    ASSERT_EQ(RunTool({SOUNDGEN_EXE, "--out", tmp.Path().string()}, tmp / "report.txt"), 0);
    for (const char* name : kEffects) {
        std::string again = ReadFile(tmp / name);
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_EQ(again, ReadFile(Out(name))) << name;
    }
    for (const char* name : kTracks) {
        std::string again = ReadFile(tmp / (std::string("ogg/") + name));
        EXPECT_FALSE(again.empty()) << name;
        EXPECT_EQ(again, ReadFile(Out(std::string("ogg/") + name))) << name;
    }

    const std::string report = ReadFile(tmp / "report.txt");
    std::map<std::string, std::vector<double>> reported;  // below 250, above 1 k, above 4 k
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        char name[64];
        double low = 0.0, mid = 0.0, high = 0.0;
        if (std::sscanf(line.c_str(),
                        "soundgen: %63[^:]: %*[^,], peak %*[^,], RMS %*[^,], energy below 250 "
                        "Hz %lf%%, above 1 kHz %lf%%, above 4 kHz %lf%%",
                        name, &low, &mid, &high) == 4) {
            reported[name] = {low / 100.0, mid / 100.0, high / 100.0};
        }
    }
    std::vector<std::pair<std::string, soundgen::SoundBalance>> files;
    for (const char* name : kEffects) {
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(ReadWav(Out(name), pcm, why)) << name << ": " << why;
        files.push_back({name, soundgen::MeasureBalance(ToBuffer(pcm, false))});
    }
    for (const char* name : kTracks) {
        Pcm pcm;
        long declared = 0;
        ASSERT_TRUE(DecodeOgg(Out(std::string("ogg/") + name), pcm, declared)) << name;
        files.push_back(
            {std::string("ogg/") + name, soundgen::MeasureBalance(ToBuffer(pcm, true))});
    }
    for (const auto& [name, b] : files) {
        SCOPED_TRACE(name);
        const auto found = reported.find(name);
        ASSERT_NE(found, reported.end()) << "not in the report:\n" << report;
        // The report measures what was rendered; the files hold 16-bit or Vorbis copies.
        EXPECT_NEAR(found->second[0], b.below250, 0.015);
        EXPECT_NEAR(found->second[1], b.above1k, 0.015);
        EXPECT_NEAR(found->second[2], b.above4k, 0.015);
    }
}

// Played in a loop, the last frame is followed by the first: that step must be no larger
// than the steps inside the music, and the level on both sides of the seam must match.
TEST(SoundgenMusic, TracksLoopWithoutAJump) {
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        Pcm pcm;
        long declared = 0;
        ASSERT_TRUE(DecodeOgg(Out(std::string("ogg/") + name), pcm, declared));
        ASSERT_GT(pcm.left.size(), 44100u);
        for (const auto* ch : {&pcm.left, &pcm.right}) {
            const std::vector<float>& v = *ch;
            std::vector<float> steps;
            for (size_t i = 1; i < v.size(); i += 13) {
                steps.push_back(std::fabs(v[i] - v[i - 1]));
            }
            std::sort(steps.begin(), steps.end());
            float typical = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(v.back() - v.front()), std::max(typical, 0.02f));
            size_t edge = pcm.rate / 20;  // 50 ms
            double head = Rms(v, 0, edge), tail = Rms(v, v.size() - edge, edge);
            EXPECT_LT(head, tail * 2.5);
            EXPECT_LT(tail, head * 2.5);
        }
    }
}

}  // namespace
