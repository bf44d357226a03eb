// Builds a ZIP archive in memory from a folder tree: stored or deflated members, no extras.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zippack {

// Limits of the classic ZIP layout as the engine reads it. 0xFFFF and 0xFFFFFFFF are the
// ZIP64 escape values, so they are never written; data offsets must fit a signed 32-bit int.
constexpr size_t kMaxMembers = 65534;
constexpr uint64_t kMaxMemberBytes = 256ull * 1024 * 1024;
constexpr uint64_t kMaxArchiveBytes = 0x7fffffffull;
constexpr size_t kMaxNameBytes = 1023;  // the reader's name buffer holds 1023 bytes

struct ZipMember {
    std::string name;  // lower case, '/' separators, no leading '/'
    std::string sourcePath;
    uint64_t size = 0;
};

struct ZipOptions {
    bool storeOnly = false;  // never deflate
    std::string prefix;      // folder put in front of every member name
    // fnmatch patterns: with a '/' over the path below the tree, without over the file name
    std::vector<std::string> excludes;
};

// Lists the regular files under root as members, sorted by name. False with a message
// when a name cannot be stored (upper case, non-ASCII, too long) or a limit is exceeded.
bool CollectMembers(const std::string& root, const ZipOptions& options, std::vector<ZipMember>& out,
                    std::string& error);

// Checks a member name: printable ASCII, no upper case, no '\\' or ':', no empty,
// "." or ".." segment, at most kMaxNameBytes bytes.
bool IsStorableName(const std::string& name, std::string& why);

// Writes the archive bytes for the members (read from their source paths). A member is
// deflated unless storeOnly is set, it is empty, or deflating saves less than an eighth of
// its size.
bool BuildArchive(const std::vector<ZipMember>& members, const ZipOptions& options,
                  std::vector<uint8_t>& out, std::string& error);

}  // namespace zippack
