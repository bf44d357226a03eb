// A strict reader of ".act" clip text for the tests: the same line patterns, quoting rule,
// frame-only markers and stop rules as the game's reader, and it reports where it stopped.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace cliptest {

// Reads a clip's text into plain structs so that tests can inspect its layers and keyframes. Parse
// takes the lines strictly in order: one header, then for each declared layer a layer line
// followed by as many keyframe lines as it announces. The first line that does not fit ends the
// read, and the returned Clip holds the layers completed so far plus a stop text naming the place.
// The query methods of Clip work on whatever was read, so a caller should look at stop before
// relying on them.
struct Keyframe {
    bool full = false;
    int frame = 0;
    std::string name, image;
    int rows = 0, columns = 0, cell = 0, x = 0, y = 0, width = 0, height = 0, pivotX = 0,
        pivotY = 0;
    float rotation = 0;
    int visible = 0, alpha = 0, red = 0, green = 0, blue = 0, blend = 0;
};

struct Layer {
    std::string name, parent;
    std::vector<Keyframe> keys;
};

struct Clip {
    float version = 0;
    int fps = 0, width = 0, height = 0, anchorX = 0, anchorY = 0;
    // Taken from the header as written, so it exceeds layers.size() when the read stopped early.
    int declaredLayers = 0;
    std::vector<Layer> layers;
    std::string stop;  // why the reader stopped early; empty when it read every layer

    // Looks only at each layer's last key, so it relies on keys being in ascending frame order.
    // Layers ending at frames 40 and 90 give 90; a clip without keys gives 0.
    int FrameCount() const {
        int frames = 0;
        for (const Layer& l : layers) {
            if (!l.keys.empty() && l.keys.back().frame > frames) {
                frames = l.keys.back().frame;
            }
        }
        return frames;
    }
    double Seconds() const { return fps > 0 ? static_cast<double>(FrameCount()) / fps : 0; }
    // Returns the first of several layers with the same name. The pointer leads into layers, so it
    // is valid only while that vector is left unchanged.
    const Layer* Find(const std::string& name) const {
        for (const Layer& l : layers) {
            if (l.name == name) {
                return &l;
            }
        }
        return nullptr;
    }
};

// The quoting rule of text fields.
inline std::string Unquote(const char* field) {
    size_t n = std::strlen(field);
    // Two characters or fewer count as empty, which covers a bare pair of quotes but also turns an
    // unquoted ab into an empty string.
    if (n <= 2) {
        return std::string();
    }
    if (field[0] != '"') {
        return field;
    }
    const char* end = std::strchr(field + 1, '"');
    return end ? std::string(field + 1, end) : std::string(field + 1);
}

inline Clip Parse(const std::string& text) {
    Clip clip;
    size_t pos = 0;
    // The next line, bounded to 511 characters; false at the end of the text.
    auto next = [&](std::string* line) {
        // After a last line without a newline, pos is size + 1, hence >= and not ==.
        if (pos >= text.size()) {
            return false;
        }
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        *line = text.substr(pos, end - pos);
        pos = end + 1;
        return line->size() <= 511;
    };
    std::string line;
    // These six values are parsed only so that the header must have all 13 fields; Clip does not
    // keep them.
    float sx = 0, sy = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!next(&line) || std::sscanf(line.c_str(), "%f,%d,%f,%f,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                                    &clip.version, &clip.fps, &sx, &sy, &clip.width,
                                    &clip.height, &clip.anchorX, &clip.anchorY, &left, &top,
                                    &right, &bottom, &clip.declaredLayers) != 13) {
        clip.stop = "header";
        return clip;
    }
    for (int i = 0; i < clip.declaredLayers; ++i) {
        char name[64], parent[64];
        int count = 0;
        // The widths leave room for the terminator in the 64-byte buffers. A longer field fails
        // too, because the comma is then not found where the pattern expects it.
        if (!next(&line) || std::sscanf(line.c_str(), "%63[^,],%63[^,],%d", name, parent,
                                        &count) != 3) {
            clip.stop = "layer line " + std::to_string(i);
            return clip;
        }
        Layer layer{Unquote(name), Unquote(parent), {}};
        for (int k = 0; k < count; ++k) {
            Keyframe key;
            char kname[256], image[256];
            int visible = 0;
            int got = next(&line) ? std::sscanf(line.c_str(),
                                                "%d,%255[^,],%255[^,],%d,%d,%d,%d,%d,%d,%d,%d,%d,%"
                                                "f,%d,%d,%d,%d,%d,%d",
                                                &key.frame, kname, image, &key.rows, &key.columns,
                                                &key.cell, &key.x, &key.y, &key.width,
                                                &key.height, &key.pivotX, &key.pivotY,
                                                &key.rotation, &visible, &key.alpha, &key.red,
                                                &key.green, &key.blue, &key.blend)
                                  : 0;
            // 19 matches make a full key and exactly 1 a frame-only marker, whose other members
            // keep their defaults. Any count between, such as a line cut after five fields, stops
            // the read, and the unfinished layer is not added.
            if (got == 19) {
                key.full = true;
                key.name = Unquote(kname);
                key.image = Unquote(image);
                key.visible = visible;
            } else if (got != 1) {
                clip.stop = "layer \"" + layer.name + "\" keyframe " + std::to_string(k);
                return clip;
            }
            layer.keys.push_back(key);
        }
        clip.layers.push_back(layer);
    }
    return clip;
}

}  // namespace cliptest
