// Builds a ZIP archive in memory from a folder tree: stored or deflated members, no extras.
#include "tools/zippack/zip_writer.h"

#include <fnmatch.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zippack {
namespace {

namespace fs = std::filesystem;

// Every member carries the same time stamp, 1980-01-01 00:00 (the earliest DOS date),
// so an archive depends on the file contents alone.
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kMadeByUnix20 = (3 << 8) | 20;
constexpr uint32_t kRegularFileMode = 0100644u;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

bool ReadWhole(const std::string& path, uint64_t expected, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.resize(expected);
    if (expected > 0 &&
        !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(expected))) {
        return false;
    }
    // The file must not have grown since it was listed.
    return in.peek() == std::char_traits<char>::eof();
}

// Raw deflate (no zlib header, 15-bit window), the form the archive reader inflates.
bool Deflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream s{};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    out.resize(deflateBound(&s, static_cast<uLong>(in.size())));
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return rc == Z_STREAM_END;
}

struct WrittenMember {
    uint16_t method = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t headerOffset = 0;
};

uint16_t VersionNeeded(uint16_t method) {
    return method == 8 ? 20 : 10;
}

}  // namespace

bool IsStorableName(const std::string& name, std::string& why) {
    if (name.empty() || name.size() > kMaxNameBytes) {
        why = "name is empty or longer than " + std::to_string(kMaxNameBytes) + " bytes";
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c > 0x7e) {
            why = "name holds a byte outside printable ASCII";
            return false;
        }
        if (c >= 'A' && c <= 'Z') {
            why = "name holds upper case (the game spells every data path in lower case)";
            return false;
        }
        if (c == '\\' || c == ':') {
            why = "name holds '\\' or ':'";
            return false;
        }
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            why = "name holds an empty, \".\" or \"..\" segment";
            return false;
        }
        start = end + 1;
    }
    return true;
}

namespace {

// Refused by both the walk and the packing: a name that may not be stored, or a member over
// 256 MiB.
bool CheckMember(const ZipMember& member, std::string& error) {
    std::string why;
    if (!IsStorableName(member.name, why)) {
        error = member.name + ": " + why;
        return false;
    }
    if (member.size > kMaxMemberBytes) {
        error = member.name + ": larger than 256 MiB";
        return false;
    }
    return true;
}

}  // namespace

bool CollectMembers(const std::string& root, const ZipOptions& options, std::vector<ZipMember>& out,
                    std::string& error) {
    out.clear();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = root + ": not a folder";
        return false;
    }
    std::string prefix = options.prefix;
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    if (!prefix.empty()) {
        prefix += '/';
    }
    fs::recursive_directory_iterator it(root, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (entry.is_directory(ec)) {
            // A linked folder is refused rather than followed: a link loop would never end.
            if (entry.is_symlink(ec)) {
                error = entry.path().string() + ": a link to a folder";
                return false;
            }
            continue;
        }
        std::string rel = fs::relative(entry.path(), root, ec).generic_string();
        if (ec) {
            break;
        }
        bool excluded = false;
        std::string base = entry.path().filename().string();
        for (const std::string& pattern : options.excludes) {
            // As in ignore files: a pattern with a '/' is matched against the whole path,
            // one without against the file name at any depth.
            bool whole = pattern.find('/') != std::string::npos;
            const std::string& subject = whole ? rel : base;
            if (fnmatch(pattern.c_str(), subject.c_str(), FNM_PATHNAME) == 0) {
                excluded = true;
            }
        }
        if (excluded) {
            continue;
        }
        if (!entry.is_regular_file(ec)) {
            error = entry.path().string() + ": not a regular file";
            return false;
        }
        ZipMember member;
        member.name = prefix + rel;
        member.sourcePath = entry.path().string();
        member.size = entry.file_size(ec);
        if (ec) {
            break;
        }
        if (!CheckMember(member, error)) {
            return false;
        }
        out.push_back(std::move(member));
        if (out.size() > kMaxMembers) {
            error = root + ": more than " + std::to_string(kMaxMembers) + " files";
            return false;
        }
    }
    if (ec) {
        error = root + ": " + ec.message();
        return false;
    }
    std::sort(out.begin(), out.end(),
              [](const ZipMember& a, const ZipMember& b) { return a.name < b.name; });
    return true;
}

bool BuildArchive(const std::vector<ZipMember>& members, const ZipOptions& options,
                  std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    if (members.size() > kMaxMembers) {
        error = "more than " + std::to_string(kMaxMembers) + " members";
        return false;
    }
    std::vector<WrittenMember> written;
    std::vector<uint8_t> data;
    std::vector<uint8_t> packed;
    for (const ZipMember& member : members) {
        if (!CheckMember(member, error)) {
            return false;
        }
        if (!ReadWhole(member.sourcePath, member.size, data)) {
            error = member.sourcePath + ": cannot be read, or changed while packing";
            return false;
        }
        WrittenMember w;
        w.size = static_cast<uint32_t>(data.size());
        w.crc = static_cast<uint32_t>(
            crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
        // An empty deflated member cannot be opened by the reader, so empty files are stored.
        // So is a member that deflating shrinks by less than an eighth (PNG files, already
        // compressed, save a few per cent): reading those few bytes more costs the game far
        // less than inflating the member.
        bool deflated = !options.storeOnly && !data.empty() && Deflate(data, packed) &&
                        packed.size() <= data.size() - data.size() / 8;
        const std::vector<uint8_t>& body = deflated ? packed : data;
        w.method = deflated ? 8 : 0;
        w.compressedSize = static_cast<uint32_t>(body.size());
        uint64_t end = out.size() + 30 + member.name.size() + body.size();
        if (end > kMaxArchiveBytes) {
            error = "archive would exceed 2 GiB";
            return false;
        }
        w.headerOffset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, VersionNeeded(w.method));
        Put16(out, 0);  // flags: no data descriptor, no encryption
        Put16(out, w.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, w.crc);
        Put32(out, w.compressedSize);
        Put32(out, w.size);
        Put16(out, static_cast<uint32_t>(member.name.size()));
        Put16(out, 0);  // no extra field
        PutBytes(out, member.name.data(), member.name.size());
        PutBytes(out, body.data(), body.size());
        written.push_back(w);
    }
    uint64_t directoryOffset = out.size();
    for (size_t i = 0; i < members.size(); ++i) {
        const WrittenMember& w = written[i];
        const std::string& name = members[i].name;
        Put32(out, 0x02014b50);
        Put16(out, kMadeByUnix20);
        Put16(out, VersionNeeded(w.method));
        Put16(out, 0);
        Put16(out, w.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, w.crc);
        Put32(out, w.compressedSize);
        Put32(out, w.size);
        Put16(out, static_cast<uint32_t>(name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk number
        Put16(out, 0);  // internal attributes
        Put32(out, kRegularFileMode << 16);
        Put32(out, w.headerOffset);
        PutBytes(out, name.data(), name.size());
    }
    uint64_t directorySize = out.size() - directoryOffset;
    if (out.size() + 22 > kMaxArchiveBytes) {
        error = "archive would exceed 2 GiB";
        return false;
    }
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(members.size()));
    Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, static_cast<uint32_t>(directorySize));
    Put32(out, static_cast<uint32_t>(directoryOffset));
    Put16(out, 0);  // comment length
    return true;
}

}  // namespace zippack
