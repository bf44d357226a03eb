// libFuzzer target for the localised text table: arbitrary bytes read as a text file.
//
// Input: a flags byte (bit 0: store as wide text), then the file's bytes. The file is written
// under data/ in a private folder and read through the asset manager, as the game reads its
// language files. Every key the parser reported must then give what a plain model of the
// rules expects: the first string after the key, cut to 2047 units; nothing for a key longer
// than 255 bytes or holding a zero byte, a narrow file or a key without a string.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_json.h"
#include "gfx/core/gf_locale_strings.h"
#include "gfx/core/gf_wstring.h"

namespace {

char gFolder[] = "/tmp/gf_locale_fuzz_XXXXXX";

void RemoveFolder() {
    std::string file = std::string(gFolder) + "/data/fuzz.json";
    std::remove(file.c_str());
    std::remove((std::string(gFolder) + "/data").c_str());
    std::remove(gFolder);
}

// The rules, stated directly over the parser's events.
struct Model {
    bool wide = true;
    std::map<std::string, bool> keys;          // every key seen, and whether it fits
    std::map<uint32_t, std::u16string> texts;  // by key hash
    std::string current;
    bool taken = true;
};

int OnEvent(void* user, GfJsonEvent type, const GfJsonValue* value) {
    Model* model = static_cast<Model*>(user);
    if (type == GfJsonEvent::Key) {
        std::string key(value->text.data, value->text.length);
        const bool fits = key.size() <= 255 && key.find('\0') == std::string::npos;
        model->keys[key] = fits;
        model->current = fits ? key : std::string();
        model->taken = !fits;
    } else if (type == GfJsonEvent::String && !model->taken) {
        model->taken = true;
        std::u16string text;
        if (model->wide) {
            static char16_t units[2048];
            const int32_t length = static_cast<int32_t>(value->text.length);
            const int32_t n = GfUtf8ToUtf16(value->text.data, length, units, 2048);
            text.assign(units, static_cast<size_t>(n));
        }
        model->texts[GfHashString(model->current.c_str())] = text;
    }
    return 1;
}

// Every key seen gives the model's text, or nothing when the model stored none.
void CheckTexts(const GfLocaleStrings& table, const Model& model) {
    for (const auto& key : model.keys) {
        const char16_t* text = table.Get(key.first.c_str());
        const auto expected = model.texts.find(GfHashString(key.first.c_str()));
        if (!model.wide || expected == model.texts.end()) {
            if (text != nullptr) {
                __builtin_trap();
            }
        } else if (text == nullptr || expected->second != text || GfWideLength(text) > 2047) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(gFolder) == nullptr || chdir(gFolder) != 0 || mkdir("data", 0700) != 0) {
        std::abort();
    }
    std::atexit(RemoveFolder);
    if (GfAssets::Create() == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const bool wide = (data[0] & 1) != 0;
    ++data;
    --size;
    FILE* file = std::fopen("data/fuzz.json", "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }

    GfLocaleStrings table;
    const bool loaded = table.AddFile("fuzz.json", wide, false);

    Model model;
    model.wide = wide;
    GfJsonConfig config;
    GfJsonInitConfig(&config);
    config.callback = OnEvent;
    config.userData = &model;
    config.depth = 4;
    config.allowComments = true;
    config.handleFloatsManually = true;
    GfJsonParser* parser = GfJsonCreateParser(&config);
    if (parser == nullptr) {
        std::abort();
    }
    const bool parsed = GfJsonFeed(parser, data, size) && GfJsonDone(parser);
    GfJsonDestroyParser(parser);
    if (loaded != parsed) {
        __builtin_trap();
    }

    CheckTexts(table, model);
    // Reading the registered file again gives the same texts.
    table.Reload();
    CheckTexts(table, model);
    return 0;
}
