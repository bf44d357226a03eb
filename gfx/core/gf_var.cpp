// GfVar construction, copying and the tag-checked getters.
#include "gfx/core/gf_var.h"

#include <cstring>

// Builds, copies and reads a tagged value whose payload sits in a raw byte array or in one of two
// strings. The constructors that take a plain value run this one first, so the parts they do not
// use are already zero or empty when they write tag and payload. The getters test the tag before
// they touch the payload.
GfVar::GfVar() {
    Reset();
}

GfVar::GfVar(int32_t v) : GfVar() {
    type = GfVarType::kInt;
    // GetInt copies the same leading bytes back, so both sides must agree on the type and its
    // size.
    std::memcpy(value, &v, sizeof v);
}

GfVar::GfVar(void* pointer) : GfVar() {
    type = GfVarType::kPointer;
    std::memcpy(value, &pointer, sizeof pointer);
}

GfVar::GfVar(bool flag) : GfVar() {
    type = GfVarType::kBool;
    // The flag takes the first byte alone; the others stay zero from Reset.
    value[0] = flag ? 1 : 0;
}

GfVar::GfVar(const GfString_c& s) : GfVar() {
    type = GfVarType::kString;
    text = s;
}

GfVar::GfVar(const GfWString& s) : GfVar() {
    type = GfVarType::kWString;
    wtext = s;
}

GfVar::GfVar(const char* s) : GfVar(GfString_c(s)) {}

GfVar::GfVar(const char16_t* s) : GfVar(GfWString(s)) {}

GfVar::GfVar(const GfVar& other) : type(other.type), text(other.text), wtext(other.wtext) {
    std::memcpy(value, other.value, sizeof value);
}

GfVar& GfVar::operator=(const GfVar& other) {
    if (this != &other) {
        type = other.type;
        text = other.text;
        wtext = other.wtext;
        std::memcpy(value, other.value, sizeof value);
    }
    return *this;
}

GfVar::~GfVar() = default;

void GfVar::Reset() {
    type = GfVarType::kNone;
    std::memset(value, 0, sizeof value);
    text.Clear();
    wtext.Clear();
}

int32_t GfVar::GetInt() const {
    int32_t v = 0;
    if (type == GfVarType::kInt) {
        std::memcpy(&v, value, sizeof v);
    }
    return v;
}

void* GfVar::GetPointer() const {
    void* p = nullptr;
    if (type == GfVarType::kPointer) {
        std::memcpy(&p, value, sizeof p);
    }
    return p;
}

GfString_c GfVar::GetString() const {
    return type == GfVarType::kString ? text : GfString_c();
}

GfWString GfVar::GetWString() const {
    return type == GfVarType::kWString ? wtext : GfWString();
}
