// The output registry and its writer.
#include "tools/artgen/art_output.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tools/artgen/png_file.h"

namespace artgen {

namespace {

// Gathers images and clips under relative paths, then checks them and writes them below a root
// folder. Adding and merging return no error: a bad path, a repeat or a failed encoding goes into
// problems_, and Check later reports those lines along with what CheckClip finds. Write does not
// look at problems_, so call Check first to learn of entries that were left out. GoodPath decides
// which paths AddImage and AddClip accept.
bool GoodPath(const std::string& path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos &&
           std::none_of(path.begin(), path.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || c == ' ' || c == '\\' || c == ',' || c == '"';
           });
}

}  // namespace

void ArtOutput::AddImage(const std::string& path, const Image& image) {
    // Images and clips live in separate maps but are written to one folder tree, so a path is
    // looked up in both.
    if (!GoodPath(path) || images_.count(path) || clips_.count(path)) {
        problems_.push_back(path + ": bad or repeated path");
        return;
    }
    // Encoding comes before the insertion, so a picture that fails leaves no entry behind.
    Picture pic{image, EncodePng(image)};
    if (pic.png.empty()) {
        problems_.push_back(path + ": cannot encode");
        return;
    }
    images_.emplace(path, std::move(pic));
}

void ArtOutput::AddClip(const std::string& path, const Clip& clip) {
    if (!GoodPath(path) || images_.count(path) || clips_.count(path)) {
        problems_.push_back(path + ": bad or repeated path");
        return;
    }
    clips_.emplace(path, clip);
}

void ArtOutput::Merge(ArtOutput&& other) {
    for (auto& [path, pic] : other.images_) {
        // On a clash the entry already here stays and the other one is dropped.
        if (!images_.emplace(path, std::move(pic)).second) {
            problems_.push_back(path + ": made twice");
        }
    }
    for (auto& [path, clip] : other.clips_) {
        if (!clips_.emplace(path, std::move(clip)).second) {
            problems_.push_back(path + ": made twice");
        }
    }
    problems_.insert(problems_.end(), other.problems_.begin(), other.problems_.end());
    // The entries were moved from, so the source is reset to an empty output.
    other = ArtOutput();
}

const Image* ArtOutput::FindImage(const std::string& path) const {
    auto it = images_.find(path);
    // A map's nodes stay put when others are inserted, so this pointer outlives later additions.
    return it == images_.end() ? nullptr : &it->second.pixels;
}

const Clip* ArtOutput::FindClip(const std::string& path) const {
    auto it = clips_.find(path);
    return it == clips_.end() ? nullptr : &it->second;
}

size_t ArtOutput::TotalBytes() const {
    size_t bytes = 0;
    for (const auto& [path, pic] : images_) {
        bytes += pic.png.size();
    }
    for (const auto& [path, clip] : clips_) {
        bytes += clip.Text().size();
    }
    return bytes;
}

std::string ArtOutput::Check() const {
    std::string report;
    for (const std::string& p : problems_) {
        report += p + "\n";
    }
    ImageLookup lookup = [this](const std::string& path) {
        const Image* img = FindImage(path);
        // An image not registered here gives a default PixelSize, so merge all outputs before
        // checking clips that refer to them.
        return img ? PixelSize{img->Width(), img->Height()} : PixelSize{};
    };
    for (const auto& [path, clip] : clips_) {
        std::string problem = CheckClip(clip, path, lookup);
        if (!problem.empty()) {
            report += path + ": " + problem + "\n";
        }
    }
    return report;
}

bool ArtOutput::Write(const std::string& root, std::string* error) const {
    namespace fs = std::filesystem;
    auto put = [&](const std::string& rel, const std::string& bytes) {
        fs::path file = fs::path(root) / rel;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error shows in the test below, as does a
        // folder that could not be made.
        out.close();
        if (!out) {
            *error = file.string() + ": cannot write";
            return false;
        }
        return true;
    };
    for (const auto& [path, pic] : images_) {
        // The first failure ends the run; files written before it remain.
        if (!put(path, pic.png)) {
            return false;
        }
    }
    for (const auto& [path, clip] : clips_) {
        if (!put(path, clip.Text())) {
            return false;
        }
    }
    return true;
}

}  // namespace artgen
