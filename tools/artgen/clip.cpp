// The ".act" writer and its checks.
#include "tools/artgen/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// Text() writes names and images between quotes with no escaping, so a comma, quote or line break
// inside one would split the line. The limit counts bytes and is inclusive.
bool PlainText(const std::string& s, size_t limit) {
    return s.size() <= limit && s.find_first_of(",\"\r\n") == std::string::npos;
}

// The attribute makes the compiler check arguments against the format. It sits on a separate
// declaration because GCC does not accept it there on a definition.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

}  // namespace

// The pivot is half the rounded size, in whole units, so the picture's left edge is x - pivotX. A
// width of 80.6 becomes 81 with pivot 40; centred on 100, it starts at 60.
Key Sprite(int frame, const std::string& image, double cx, double cy, double w, double h,
           int alpha) {
    Key k;
    k.frame = frame;
    k.image = image;
    k.width = static_cast<int>(std::lround(w));
    k.height = static_cast<int>(std::lround(h));
    k.pivotX = k.width / 2;
    k.pivotY = k.height / 2;
    k.x = static_cast<int>(std::lround(cx));
    k.y = static_cast<int>(std::lround(cy));
    k.alpha = alpha;
    return k;
}

// Text() writes just the frame number for a marker, so the other fields of this key do not reach
// the file.
Key Hold(int frame) {
    Key k;
    k.frame = frame;
    k.marker = true;
    return k;
}

// Unlike Sprite(), this leaves the pivot at 0, so (x, y) is the top left corner rather than the
// centre.
Key Element(int frame, int x, int y, int w, int h) {
    Key k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    k.width = w;
    k.height = h;
    return k;
}

// The reference points into the layers vector. A later Add() may move the layers, so fill one
// layer before adding the next.
Layer& Clip::Add(const std::string& name, const std::string& parent) {
    layers.push_back(Layer{name, parent, {}});
    return layers.back();
}

// Looks at the last key of a layer alone, which is its largest frame as long as CheckClip's
// ascending order holds. Layers ending at frames 12 and 30 give 30, or 1.25 seconds; a clip
// without keys gives 0.
int Clip::FrameCount() const {
    int frames = 0;
    for (const Layer& layer : layers) {
        if (!layer.keys.empty()) {
            frames = std::max(frames, layer.keys.back().frame);
        }
    }
    return frames;
}

std::string Clip::Text() const {
    std::string out = Format("1.000000,%d,1.000000,1.000000,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", fps,
                             width, height, anchorX, anchorY, -anchorX, -anchorY, width - anchorX,
                             height - anchorY, static_cast<int>(layers.size()));
    for (const Layer& layer : layers) {
        // The key count includes markers, so it equals the number of lines that follow for this
        // layer.
        out += "\"" + layer.name + "\",\"" + layer.parent + "\"," +
               std::to_string(layer.keys.size()) + "\n";
        for (const Key& k : layer.keys) {
            if (k.marker) {
                out += std::to_string(k.frame) + "\n";
                continue;
            }
            out += Format("%d,\"%s\",\"%s\",%d,%d,%d,%d,%d,%d,%d,%d,%d,%.6f,%d,%d,%d,%d,%d,%d\n",
                          k.frame, k.name.c_str(), k.image.c_str(), k.rows, k.columns, k.cell, k.x,
                          k.y, k.width, k.height, k.pivotX, k.pivotY, k.rotation, k.visible ? 1 : 0,
                          k.alpha, k.red, k.green, k.blue, k.blend);
        }
    }
    return out;
}

// A path without a slash has the empty folder, which JoinImagePath then drops as an empty
// component.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Rebuilds the path component by component: "gui/skin_a" with "..\Menu.png" gives "gui/menu.png".
std::string JoinImagePath(const std::string& folder, const std::string& image) {
    std::vector<std::string> parts;
    std::string all = folder + "/" + image;
    std::replace(all.begin(), all.end(), '\\', '/');
    std::istringstream in(all);
    std::string part;
    while (std::getline(in, part, '/')) {
        if (part.empty()) {
            continue;
        }
        if (part == "..") {
            // A ".." with nothing left to remove is ignored, so a path cannot climb above the
            // output root.
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        // Converts ASCII letters alone, so the result does not depend on the locale.
        std::transform(part.begin(), part.end(), part.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        parts.push_back(part);
    }
    std::string joined;
    for (const std::string& p : parts) {
        joined += (joined.empty() ? "" : "/") + p;
    }
    return joined;
}

// Returns the first problem found. The order matters: later steps rely on what earlier ones have
// established, such as the first keyframe being full or a parent existing.
std::string CheckClip(const Clip& clip, const std::string& path, const ImageLookup& images) {
    if (clip.fps != 24) {
        return "fps must be 24";
    }
    if (clip.width <= 0 || clip.height <= 0) {
        return "no size";
    }
    if (clip.layers.empty()) {
        return "no layers";
    }
    // Names are collected before the layers are checked, so a parent may be listed after its
    // child.
    std::set<std::string> names;
    for (const Layer& layer : clip.layers) {
        names.insert(layer.name);
    }
    for (const Layer& layer : clip.layers) {
        std::string where = "layer \"" + layer.name + "\": ";
        if (layer.name.size() < 1 || !PlainText(layer.name, 61) || !PlainText(layer.parent, 61)) {
            return where + "bad name";
        }
        if (!layer.parent.empty() && (layer.parent == layer.name || !names.count(layer.parent))) {
            return where + "bad parent";
        }
        if (layer.keys.empty() || layer.keys.front().marker) {
            return where + "must start with a full keyframe";
        }
        for (size_t i = 0; i < layer.keys.size(); ++i) {
            const Key& k = layer.keys[i];
            std::string at = where + "frame " + std::to_string(k.frame) + ": ";
            if (i > 0 && k.frame <= layer.keys[i - 1].frame) {
                return at + "frames must ascend";
            }
            if (k.marker) {
                // Index i - 1 is valid here: a marker at index 0 was already rejected above.
                if (layer.keys[i - 1].marker) {
                    return at + "two markers in a row";
                }
                continue;
            }
            if (!PlainText(k.name, 250) || !PlainText(k.image, 250)) {
                return at + "bad text field";
            }
            // Cells count from 0, so a grid of 2 rows and 3 columns allows 0 to 5. Requiring at
            // least one row and column also protects the divisions below.
            if (k.rows < 1 || k.columns < 1 || k.cell < 0 || k.cell >= k.rows * k.columns) {
                return at + "bad sheet grid";
            }
            if (k.image.empty()) {
                continue;
            }
            // Tests the field itself, since JoinImagePath would hide capitals by lowering them
            // before the lookup.
            if (std::any_of(k.image.begin(), k.image.end(),
                            [](char c) { return c >= 'A' && c <= 'Z'; })) {
                return at + "image names are lower case";
            }
            std::string resolved = JoinImagePath(FolderOf(path), k.image);
            PixelSize size = images(resolved);
            if (size.width == 0) {
                return at + "no image " + resolved;
            }
            // Whole-number division: 11 pixels over 4 columns gives 2 and fails, 12 gives 3 and
            // passes.
            if (size.width / k.columns < 3 || size.height / k.rows < 3) {
                return at + "sheet cells under 3 pixels in " + resolved;
            }
        }
    }
    // Parent chains end: every walk reaches a root within the number of layers.
    for (const Layer& layer : clip.layers) {
        std::string parent = layer.parent;
        for (size_t steps = 0; !parent.empty(); ++steps) {
            // Two layers that are each other's parent keep the walk going until steps is 3, above
            // the count of 2. A chain without a cycle ends sooner, having no more links than
            // layers.
            if (steps > clip.layers.size()) {
                return "layer \"" + layer.name + "\": parents form a cycle";
            }
            // The search finds a layer, because the loop above rejected parents that name none.
            auto it = std::find_if(clip.layers.begin(), clip.layers.end(),
                                   [&](const Layer& l) { return l.name == parent; });
            parent = it->parent;
        }
    }
    return std::string();
}

}  // namespace artgen
