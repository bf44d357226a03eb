// Clip files: the line reader, the field scanner, image clips and the asset loader hook.
#include "gfx/runtime/anim/gf_animation_clip.h"

#include <charconv>
#include <cstring>
#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_math.h"
#include "gfx/core/gf_normalize_path.h"
#include "gfx/core/gf_string.h"
#include "gfx/runtime/gf_image.h"

namespace {

// One line at a time out of a text that need not be terminated: each line is copied into a
// terminated buffer before it is scanned, so no scan can run past the text.
class LineReader {
public:
    // Keeps only the pointer, so the text must outlive the reader. A null text or a length of zero
    // or less yields no lines.
    LineReader(const char* text, int32_t length) : text_(text), length_(length) {}

    // False when no line starts before the end, or the line is too long for the format.
    bool Next(char (&line)[GfAnimationClip::kLineChars + 1]) {
        if (text_ == nullptr || position_ >= length_) {
            return false;
        }
        const char* start = text_ + position_;
        const int32_t left = length_ - position_;
        const void* feed = std::memchr(start, '\n', static_cast<size_t>(left));
        const int32_t chars =
            feed != nullptr ? static_cast<int32_t>(static_cast<const char*>(feed) - start) : left;
        // Moves on before the length check below, so a refused line is consumed too. For "a\nb"
        // the position goes 0, 2, 3; for "a\n" it goes to 2, the end, and no empty last line
        // follows. A carriage return before the feed stays in the line.
        position_ = chars < left ? position_ + chars + 1 : length_;  // past the line feed
        if (chars > GfAnimationClip::kLineChars) {
            return false;
        }
        std::memcpy(line, start, static_cast<size_t>(chars));
        line[chars] = '\0';
        return true;
    }

private:
    const char* text_;
    int32_t length_;
    int32_t position_ = 0;
};

// Written out instead of using isspace, which depends on the locale and is undefined for negative
// char values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What one conversion of a scan pattern reads: 'd' an integer (%d), 'f' a fraction (%f),
// 's' up to `width` characters other than ',' (%<width>[^,]). Fields are separated by ','.
struct Field {
    char kind;
    void* out;
    int32_t width;
};

// Reads like sscanf with the fields joined by commas, in the "C" locale whatever the
// process locale: the number of fields converted before the first mismatch.
class FieldScanner {
public:
    explicit FieldScanner(const char* line) : p_(line) {}

    // Each field must be followed directly by the comma, so "1 ,2" stops after one field. A line
    // holding just "5" also gives 1, which Parse takes as a marker keyframe. Outputs of fields
    // before the mismatch have already been written.
    int Scan(const Field* fields, int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                if (*p_ != ',') {
                    return i;
                }
                ++p_;
            }
            const Field& field = fields[i];
            bool ok = false;
            switch (field.kind) {
                case 'd':
                    ok = Int(*static_cast<int32_t*>(field.out));
                    break;
                case 'f':
                    ok = Float(*static_cast<float*>(field.out));
                    break;
                default:
                    ok = Text(static_cast<char*>(field.out), field.width);
                    break;
            }
            if (!ok) {
                return i;
            }
        }
        return count;
    }

private:
    // Skips the blanks a number may start with and an optional sign: q is left on what
    // follows; true for a minus.
    bool TakeSign(const char*& q) {
        while (IsBlank(*p_)) {
            ++p_;
        }
        q = p_;
        if (*q == '+' || *q == '-') {
            // Steps q past either sign but reports only the minus; p_ stays on the sign until the
            // whole number is accepted.
            return *q++ == '-';
        }
        return false;
    }

    // Optional sign and at least one digit; an out-of-range value saturates.
    bool Int(int32_t& out) {
        const char* q = nullptr;
        const bool negative = TakeSign(q);
        if (!IsDigit(*q)) {
            return false;
        }
        int64_t value = 0;
        while (IsDigit(*q)) {
            // Once the value is past the 32-bit range further digits are read but not added, so a
            // long run cannot overflow 64 bits. "99999999999" ends as INT32_MAX, and the scan
            // still reaches the next comma.
            if (value <= static_cast<int64_t>(INT32_MAX) + 1) {
                value = value * 10 + (*q - '0');
            }
            ++q;
        }
        if (negative) {
            value = -value;
        }
        out = value > INT32_MAX   ? INT32_MAX
              : value < INT32_MIN ? INT32_MIN
                                  : static_cast<int32_t>(value);
        p_ = q;
        return true;
    }

    bool Float(float& out) {
        const char* q = nullptr;
        const bool negative = TakeSign(q);
        // from_chars would accept a minus of its own, so without this test "--1" would pass as 1.
        if (*q == '+' || *q == '-') {
            return false;
        }
        float value = 0.0f;
        const char* end = q + std::strlen(q);
        // Does not depend on the locale, and stops at the first character that is no part of the
        // number, such as the comma. A value out of float range fails the field here, where Int
        // would saturate.
        const std::from_chars_result r = std::from_chars(q, end, value, std::chars_format::general);
        if (r.ec != std::errc()) {
            return false;
        }
        out = negative ? -value : value;
        p_ = r.ptr;
        return true;
    }

    // 1 to width characters, none of them ','; blanks are kept.
    bool Text(char* out, int32_t width) {
        // out needs room for width + 1 characters. A longer field is cut at width, and the scan
        // then fails at the next field because no comma follows. Quotes do not protect a comma
        // inside a field.
        int32_t n = 0;
        while (n < width && p_[n] != '\0' && p_[n] != ',') {
            out[n] = p_[n];
            ++n;
        }
        // An empty field is a mismatch, so a line has to write an empty name as two quotes, which
        // Unquote turns into an empty string.
        if (n == 0) {
            return false;
        }
        out[n] = '\0';
        p_ += n;
        return true;
    }

    const char* p_;
};

// Fields of up to 2 characters are empty; a longer one that starts with '"' is the text after
// it up to the next '"' (or the end); any other is taken as written.
GfString_c Unquote(const char* field) {
    const size_t n = std::strlen(field);
    if (n <= 2) {
        return GfString_c();
    }
    if (field[0] != '"') {
        return GfString_c(field);
    }
    const char* close = std::strchr(field + 1, '"');
    // For "abc" in quotes the closing quote is at index 4, giving 4 - 0 - 1 = 3 characters.
    // Without a closing quote everything after the first one counts, here also 3.
    const size_t chars = close != nullptr ? static_cast<size_t>(close - field - 1) : n - 1;
    return GfString_c(field + 1, static_cast<int32_t>(chars));
}

// Image fields: backslashes to slashes, ASCII lower case, joined to the clip's folder. False
// when the joined path is longer than the format allows.
bool JoinImagePath(const GfString_c& image, const GfString_c& folder, GfString_c& out) {
    GfString_c path = image;
    path.ReplaceChar('\\', '/');
    GfToLowerAscii(path.buffer);
    // The buffer was edited in place, so a hash of the earlier text would no longer match it.
    path.hash = 0;
    if (!GfNormalizePath(path.c_str(), out, folder.c_str())) {
        return false;
    }
    return out.CharCount() <= GfAnimationClip::kImagePathChars;
}

// Keeps the low 8 bits and does not clamp: 300 becomes 44 and -1 becomes 255.
uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// The array holds plain pointers, so the keyframes must be deleted before its storage is released.
// For paths where no layer has taken them over.
void DeleteAll(GfArray<GfAnimationKeyframe*>& keyframes) {
    for (GfAnimationKeyframe* keyframe : keyframes) {
        delete keyframe;
    }
    keyframes.Free();
}

GfAnimationClip* LoadClipHook(const char* path) {
    return GfAnimationClip::Load(path);
}

// The counterpart of the new in Load; clips handed out by the load hook end here.
void FreeClipHook(GfAnimationClip* clip) {
    delete clip;
}

}  // namespace

// Gives no sign of a faulty text: the clip then holds whatever Parse had stored before the fault.
GfAnimationClip::GfAnimationClip(const char* text, int32_t length, const char* clipPath) {
    Parse(text, length, clipPath);
}

// Builds one layer named "image" with two equal keyframes, at frame 0 and at the last frame, so
// the picture stands still for the given time. At 24 fps, 0.5 seconds puts the second at frame 12,
// which GetFrameCount then reports. The image is only asked for its dimensions; its pointer is not
// kept. When memory runs out the clip stays without layers.
GfAnimationClip::GfAnimationClip(GfImage* image, const char* imagePath, float seconds)
    : version(2.0f), fps(kImageClipFps), scale(1.0f, 1.0f) {
    if (image != nullptr) {
        // Has to come before the keyframes are made, since each is given this size.
        size =
            GfVec2(static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
    }
    // A negative duration would put the last keyframe before the first.
    int32_t last = GfTruncToInt(static_cast<float>(kImageClipFps) * seconds);
    if (last < 0) {
        last = 0;
    }
    GfArray<GfAnimationKeyframe*> keyframes;
    for (int32_t frame : {0, last}) {
        GfAnimationKeyframe* keyframe = new (std::nothrow)
            GfAnimationKeyframe(frame, "image", imagePath, 0, 1, 1, 0, GfVec2(), size, GfVec2(),
                                0.0f, true, GfColorRGBA(255, 255, 255, 255), 0);
        if (keyframe == nullptr || keyframes.PushBack(keyframe) < 0) {
            // Covers both failures: deleting null does nothing, and a keyframe that was not added
            // is not in the array DeleteAll clears.
            delete keyframe;
            DeleteAll(keyframes);
            return;
        }
    }
    GfAnimationLayer* layer =
        new (std::nothrow) GfAnimationLayer("image", nullptr, std::move(keyframes));
    // std::move only casts. With no layer allocated its constructor never ran, so the keyframes
    // are still in the local array.
    if (layer == nullptr) {
        DeleteAll(keyframes);
        return;
    }
    if (layers.PushBack(layer) < 0) {
        delete layer;
    }
}

GfAnimationClip::~GfAnimationClip() {
    for (GfAnimationLayer* layer : layers) {
        delete layer;
    }
    layers.Free();
}

// Null means the file could not be opened, was empty, or memory ran out. A malformed file still
// gives a clip, holding the part read before the fault.
GfAnimationClip* GfAnimationClip::Load(const char* path) {
    GfRef<GfFile_r> stream = GfAssets::OpenFile(path);
    if (!stream) {
        return nullptr;
    }
    const int32_t size = stream->GetSize();
    if (size <= 0) {
        return nullptr;
    }
    char* buffer = new (std::nothrow) char[static_cast<size_t>(size)];
    if (buffer == nullptr) {
        return nullptr;
    }
    int32_t got = 0;
    // One Read may deliver less than asked, so it repeats until the size is reached or nothing
    // more comes. The parser is given got, not size, and so never sees unfilled bytes.
    while (got < size) {
        const int32_t n = stream->Read(buffer + got, size - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    GfAnimationClip* clip = new (std::nothrow) GfAnimationClip(buffer, got, path);
    // Parsing ended inside the constructor, so the text can go now, also when no clip was
    // allocated.
    delete[] buffer;
    return clip;
}

// Reads a header line, then for each layer one line of name, parent and keyframe count followed by
// that many keyframe lines. The first fault ends parsing: the layer being read is dropped, earlier
// layers stay, and LinkParents is not reached, so those have no parents. Parents are linked last
// because a layer may name one that comes later in the file.
void GfAnimationClip::Parse(const char* text, int32_t length, const char* clipPath) {
    LineReader reader(text, length);
    char line[kLineChars + 1];

    float headVersion = 0.0f, scaleX = 0.0f, scaleY = 0.0f;
    int32_t headFps = 0, width = 0, height = 0, anchorX = 0, anchorY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0, layerCount = 0;
    // Scanned into locals first, so a header with fewer than 13 fields changes no member of the
    // clip.
    const Field header[] = {{'f', &headVersion, 0}, {'d', &headFps, 0}, {'f', &scaleX, 0},
                            {'f', &scaleY, 0},      {'d', &width, 0},   {'d', &height, 0},
                            {'d', &anchorX, 0},     {'d', &anchorY, 0}, {'d', &left, 0},
                            {'d', &top, 0},         {'d', &right, 0},   {'d', &bottom, 0},
                            {'d', &layerCount, 0}};
    if (!reader.Next(line) || FieldScanner(line).Scan(header, 13) < 13) {
        return;
    }
    // Every frame becomes seconds as frame / fps: below 1 the header is faulty.
    if (headFps < 1) {
        return;
    }
    version = headVersion;
    fps = headFps;
    scale = GfVec2(scaleX, scaleY);
    size = GfVec2(static_cast<float>(width), static_cast<float>(height));
    anchor = GfVec2(static_cast<float>(anchorX), static_cast<float>(anchorY));
    // The file gives edges, the rectangle takes extents: left 10 and right 110 become a width of
    // 100. The subtraction is done in 64 bits because the difference of two 32-bit edges can
    // overflow.
    bounds = GfRect(static_cast<float>(left), static_cast<float>(top),
                    static_cast<float>(static_cast<int64_t>(right) - left),
                    static_cast<float>(static_cast<int64_t>(bottom) - top));

    // Image paths in the keyframes are relative to the clip's own folder.
    const GfString_c folder = GfString_c(clipPath != nullptr ? clipPath : "").GetDirectory();
    GfArray<GfString_c> parentNames;  // parallel to layers
    // The counts only limit the loops and reserve nothing; a count larger than the lines present
    // ends at the first missing line.
    for (int32_t l = 0; l < layerCount; ++l) {
        char nameField[kLayerNameChars + 1];
        char parentField[kLayerNameChars + 1];
        int32_t keyframeCount = 0;
        const Field layerLine[] = {{'s', nameField, kLayerNameChars},
                                   {'s', parentField, kLayerNameChars},
                                   {'d', &keyframeCount, 0}};
        if (!reader.Next(line) || FieldScanner(line).Scan(layerLine, 3) < 3) {
            return;
        }
        const GfString_c layerName = Unquote(nameField);
        const GfString_c parentName = Unquote(parentField);

        GfArray<GfAnimationKeyframe*> keyframes;
        for (int32_t k = 0; k < keyframeCount; ++k) {
            int32_t frame = 0, rows = 0, columns = 0, cell = 0, x = 0, y = 0, w = 0, h = 0;
            int32_t pivotX = 0, pivotY = 0, visible = 0, alpha = 0, red = 0, green = 0, blue = 0;
            int32_t blend = 0;
            float rotation = 0.0f;
            char keyName[kKeyframeTextChars + 1];
            char imageField[kKeyframeTextChars + 1];
            // Order matters: alpha stands before red, green and blue here, while the color built
            // below takes it last.
            const Field keyLine[] = {{'d', &frame, 0},
                                     {'s', keyName, kKeyframeTextChars},
                                     {'s', imageField, kKeyframeTextChars},
                                     {'d', &rows, 0},
                                     {'d', &columns, 0},
                                     {'d', &cell, 0},
                                     {'d', &x, 0},
                                     {'d', &y, 0},
                                     {'d', &w, 0},
                                     {'d', &h, 0},
                                     {'d', &pivotX, 0},
                                     {'d', &pivotY, 0},
                                     {'f', &rotation, 0},
                                     {'d', &visible, 0},
                                     {'d', &alpha, 0},
                                     {'d', &red, 0},
                                     {'d', &green, 0},
                                     {'d', &blue, 0},
                                     {'d', &blend, 0}};
            // A missing or overlong line counts as 0 fields, which matches neither form below and
            // leaves keyframe null.
            const int fields = reader.Next(line) ? FieldScanner(line).Scan(keyLine, 19) : 0;
            GfAnimationKeyframe* keyframe = nullptr;
            // A line with nothing usable after the frame number is a marker. It still counts for
            // the clip's length when it is the last of its layer. From 2 to 18 fields is a fault.
            if (fields == 1) {
                keyframe =
                    new (std::nothrow) GfAnimationKeyframe(GfAnimationKeyframe::Marker(frame));
            } else if (fields == 19 && rows >= 1 && columns >= 1) {
                // Reached only with at least one row and one column; a smaller count leaves
                // keyframe null and stops the parse.
                const GfString_c name = Unquote(keyName);
                const GfString_c image = Unquote(imageField);
                GfString_c path;
                // Stays -1 for a keyframe without an image; one with an image uses its own frame
                // number as the key.
                int32_t imageKey = -1;
                if (!image.IsEmpty()) {
                    if (!JoinImagePath(image, folder, path)) {
                        DeleteAll(keyframes);
                        return;
                    }
                    imageKey = frame;
                }
                // A keyframe with this name, in any case, sets where looping resumes: at frame 12
                // of a 24 fps clip, GfAnimation gets a loop start of 0.5 seconds. If several
                // exist, the last one read wins.
                if (GfEqualsNoCase(name.c_str(), "do_loop")) {
                    loopStartFrame = frame;
                }
                keyframe = new (std::nothrow) GfAnimationKeyframe(
                    frame, name.c_str(), path.c_str(), imageKey, rows, columns, cell,
                    GfVec2(static_cast<float>(x), static_cast<float>(y)),
                    GfVec2(static_cast<float>(w), static_cast<float>(h)),
                    GfVec2(static_cast<float>(pivotX), static_cast<float>(pivotY)), rotation,
                    visible == 1,
                    GfColorRGBA(LowByte(red), LowByte(green), LowByte(blue), LowByte(alpha)),
                    blend);
            }
            // Null here stands for a bad line as well as for lack of memory; both end the parse.
            if (keyframe == nullptr || keyframes.PushBack(keyframe) < 0) {
                delete keyframe;
                DeleteAll(keyframes);
                return;
            }
        }
        GfAnimationLayer* layer =
            new (std::nothrow) GfAnimationLayer(layerName.c_str(), nullptr, std::move(keyframes));
        if (layer == nullptr) {
            DeleteAll(keyframes);
            return;
        }
        // Stored before the layer so that index i means the same layer in both arrays, which
        // LinkParents relies on.
        if (parentNames.PushBack(parentName) < 0) {
            delete layer;
            return;
        }
        if (layers.PushBack(layer) < 0) {
            --parentNames.count;
            delete layer;
            return;
        }
    }
    LinkParents(parentNames);
}

void GfAnimationClip::LinkParents(const GfArray<GfString_c>& parentNames) {
    for (int i = 0; i < layers.count && i < parentNames.count; ++i) {
        if (parentNames[i].IsEmpty()) {
            continue;
        }
        // Layers are matched by name hash alone. The first match other than the layer itself is
        // taken, and if that link is refused no later match is tried.
        const uint32_t hash = GfHashString(parentNames[i].c_str());
        GfAnimationLayer* parent = nullptr;
        for (GfAnimationLayer* candidate : layers) {
            if (candidate != layers[i] && candidate->GetNameHash() == hash) {
                parent = candidate;
                break;
            }
        }
        // Links made so far form no cycle, so this walk ends; reaching layer i means the new
        // link would close one.
        for (GfAnimationLayer* up = parent; up != nullptr; up = up->GetParent()) {
            if (up == layers[i]) {
                parent = nullptr;
                break;
            }
        }
        if (parent != nullptr) {
            layers[i]->SetParent(parent, layers.count);
        }
    }
}

// Looks only at the final keyframe of each layer and takes the largest. Layers ending at 30 and 48
// give 48; a clip without keyframes gives 0.
int32_t GfAnimationClip::GetFrameCount() const {
    int32_t frames = 0;
    bool any = false;
    for (const GfAnimationLayer* layer : layers) {
        const GfArray<GfAnimationKeyframe*>& keyframes = layer->GetKeyframes();
        if (keyframes.count == 0) {
            continue;
        }
        const int32_t last = keyframes[keyframes.count - 1]->frame;
        // The flag lets the first layer set the result even when its last frame is negative, which
        // a plain comparison with 0 would drop.
        if (!any || last > frames) {
            frames = last;
            any = true;
        }
    }
    return frames;
}

// A linear search; with equal hashes the earliest layer is returned, and null when there is none.
GfAnimationLayer* GfAnimationClip::FindLayer(uint32_t hash) const {
    for (GfAnimationLayer* layer : layers) {
        if (layer->GetNameHash() == hash) {
            return layer;
        }
    }
    return nullptr;
}

// Results are grouped by layer in layer order, so their frames need not ascend across the list.
// The pointers refer to the clip's own keyframes and end with the clip.
GfList<const GfAnimationKeyframe*> GfAnimationClip::GetKeyframesByName(const char* name) const {
    GfList<const GfAnimationKeyframe*> found;
    for (const GfAnimationLayer* layer : layers) {
        const GfList<const GfAnimationKeyframe*> own = layer->GetKeyframesByName(name);
        for (GfListIterator<const GfAnimationKeyframe*> it(own); !it.IsAtEnd(); it.Next()) {
            found.PushBack(it.GetCurrent());
        }
    }
    return found;
}

void GfAnimationClip::LoadImagesForSkin(const char* skinName) {
    for (GfAnimationLayer* layer : layers) {
        layer->LoadImagesForSkin(skinName);
    }
}

// The caller owns the result and must delete it, as GfAnimation does through ownsClip. Null when
// memory runs out, which GfAnimation takes as a clip without length.
GfAnimationClip* GfNewImageClip(GfImage* image, const char* imagePath, float seconds) {
    return new (std::nothrow) GfAnimationClip(image, imagePath, seconds);
}

void GfInstallClipHooks() {
    // Starts from the hooks already installed and replaces two, so those set for other kinds of
    // assets are kept.
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.loadClip = LoadClipHook;
    hooks.freeClip = FreeClipHook;
    GfAssets::SetHooks(hooks);
}
