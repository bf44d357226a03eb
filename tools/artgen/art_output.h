// Everything the tool makes, by its path below screen/high/: images (kept as pixels for the
// contact sheets and as PNG bytes for the files) and clips.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/artgen/clip.h"
#include "tools/artgen/raster.h"

namespace artgen {

class ArtOutput {
public:
    void AddImage(const std::string& path, const Image& image);
    void AddImage(const std::string& path, const Surface& surface) {
        AddImage(path, surface.ToImage());
    }
    void AddClip(const std::string& path, const Clip& clip);
    // Takes over another output's entries (the skins are made side by side).
    void Merge(ArtOutput&& other);

    const Image* FindImage(const std::string& path) const;
    const Clip* FindClip(const std::string& path) const;
    const std::map<std::string, Clip>& Clips() const { return clips_; }
    size_t ImageCount() const { return images_.size(); }
    size_t TotalBytes() const;

    // Empty when every path is new and lower case and every clip passes CheckClip.
    std::string Check() const;
    // Writes every file under root, making folders; false with a message on failure.
    bool Write(const std::string& root, std::string* error) const;

private:
    struct Picture {
        Image pixels;
        std::string png;
    };
    std::map<std::string, Picture> images_;
    std::map<std::string, Clip> clips_;
    std::vector<std::string> problems_;
};

}  // namespace artgen
