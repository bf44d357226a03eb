// zippack OUT.zip DIR [--store] [--prefix P] [--exclude PATTERN]...: packs a folder tree.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/zippack/zip_writer.h"

namespace {

// Returns 2 so that main can pass it straight on as the exit status for a bad command line;
// failures in packing or writing exit with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: zippack OUT.zip DIR [--store] [--prefix FOLDER] [--exclude PATTERN]...\n"
                 "  packs the files under DIR, named by their path below DIR (after FOLDER/),\n"
                 "  sorted, deflated unless --store; a PATTERN with a '/' is matched against\n"
                 "  that path, one without against the file name\n");
    return 2;
}

// Writes next to the target and renames, so a failed run never leaves half an archive.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Same folder as the target, so the rename stays within one file system.
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes what stdio still buffers, so a full disk may show only here. It stands left
    // of && so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        std::remove(temp.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    zippack::ZipOptions options;
    // An option that needs a value but comes last, as in "out.zip dir --prefix", fails the i + 1 <
    // argc test and falls through to the '-' branch, which prints the usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--store") == 0) {
            options.storeOnly = true;
        } else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc) {
            options.prefix = argv[++i];
        } else if (std::strcmp(argv[i], "--exclude") == 0 && i + 1 < argc) {
            options.excludes.push_back(argv[++i]);
        } else if (argv[i][0] == '-') {
            return Usage();
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 2) {
        return Usage();
    }
    std::vector<zippack::ZipMember> members;
    std::vector<uint8_t> archive;
    std::string error;
    // BuildArchive runs only if the listing succeeded; whichever step fails has filled error. The
    // output path is still untouched here.
    if (!zippack::CollectMembers(positional[1], options, members, error) ||
        !zippack::BuildArchive(members, options, archive, error)) {
        std::fprintf(stderr, "zippack: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(positional[0], archive)) {
        std::fprintf(stderr, "zippack: cannot write %s\n", positional[0].c_str());
        return 1;
    }
    return 0;
}
