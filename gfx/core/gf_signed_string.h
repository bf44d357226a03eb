// GfSignedString: one entry of the localised text table, narrow or wide.
#pragma once

// Holds an owned copy of its text in exactly one of `narrow` and `wide` (the other is null)
// and frees it when destroyed. Not copyable: the table keeps entries by pointer.
struct GfSignedString {
    char* narrow = nullptr;
    char16_t* wide = nullptr;

    // A null text is held as an empty copy.
    explicit GfSignedString(const char* text);
    explicit GfSignedString(const char16_t* text);
    GfSignedString(GfSignedString&& other) noexcept;
    GfSignedString& operator=(GfSignedString&& other) noexcept;
    GfSignedString(const GfSignedString&) = delete;
    GfSignedString& operator=(const GfSignedString&) = delete;
    ~GfSignedString();
};
