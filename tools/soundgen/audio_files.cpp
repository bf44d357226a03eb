// Writes a stereo buffer as 16-bit PCM WAV or as Ogg Vorbis.
#include "tools/soundgen/audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace soundgen {
namespace {

// Encodes stereo float samples in memory and hands the finished bytes to one writer that replaces
// the target file. The WAV path builds a 44-byte header and then interleaves the rounded samples.
// The Vorbis path feeds blocks of samples to libvorbis, passes the resulting packets to libogg and
// copies out the pages it forms. Both exported functions return false when the file cannot be
// written, the Vorbis one also when the encoder rejects its settings. The disk is not touched
// until encoding is complete.
constexpr int kOggSerial = 0x44577631;  // any fixed value; a random one would change the bytes
constexpr int kEncodeBlock = 1024;      // frames handed to the encoder at a time

// Low byte first, as WAV requires, whatever the byte order of the host: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Clamping comes first because a value beyond 16 bits would not survive the cast. The scale is
// symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16383.5, which rounds to 16384.
int16_t ToPcm(float v) {
    float c = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(c * 32767.0f));
}

// Writes next to the target and renames, so a failed run never leaves a torn file.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands on the left so that it runs even after a short write. Its result counts too,
    // since buffered bytes may fail to reach the disk only at this point.
    ok = (std::fclose(f) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
    }
    return ok;
}

// Copies the page at once, because its pointers lead into the stream's own memory, which the next
// libogg call may reuse.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool WriteWav(const std::string& path, const StereoBuffer& buf) {
    const uint32_t channels = 2;
    const uint32_t bytesPerFrame = channels * 2;
    uint32_t dataBytes = static_cast<uint32_t>(buf.Frames() * bytesPerFrame);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * bytesPerFrame);
    Put16(out, bytesPerFrame);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (size_t i = 0; i < buf.Frames(); ++i) {
        Put16(out, static_cast<uint16_t>(ToPcm(buf.left[i])));
        Put16(out, static_cast<uint16_t>(ToPcm(buf.right[i])));
    }
    return WriteBytes(path, out);
}

bool WriteOggVorbis(const std::string& path, const StereoBuffer& buf, float quality,
                    const std::string& title) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Dotweave");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kOggSerial);

    std::vector<uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    // The headers get pages of their own, so the audio starts on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0) {
        AppendPage(out, page);
    }

    size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // pos never passes Frames(), so the subtraction cannot wrap. A buffer of 2500 frames goes
        // in as 1024, 1024 and 452, and the next pass finds 0 and signals the end.
        size_t count = std::min<size_t>(kEncodeBlock, buf.Frames() - pos);
        if (count == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** channels = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            std::memcpy(channels[0], buf.left.data() + pos, count * sizeof(float));
            std::memcpy(channels[1], buf.right.data() + pos, count * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(count));
            pos += count;
        }
        // One submission may yield no block or several, as the encoder holds samples back for its
        // overlapping windows, so it is drained until it has nothing ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) {
                        ended = true;
                    }
                }
            }
        }
        // If the drain after the end signal produced no page marked as the last, the remaining
        // packets are forced out here. Without this exit the loop would go on submitting empty
        // blocks.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&os, &page) != 0) {
                AppendPage(out, page);
            }
            ended = true;
        }
    }

    // Torn down in reverse order of dependence: the block and the analysis state refer to vi, so
    // vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return WriteBytes(path, out);
}

}  // namespace soundgen
