// Test helpers for script values: makers, a compact text form to compare against, and a log of
// the machine's error reports.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_limits.h"
#include "gfx/korvu/korvu_stack.h"
#include "gfx/korvu/korvu_var.h"

inline KorvuVar KInt(int32_t value) {
    KorvuVar v;
    v.SetInt(value);
    return v;
}
inline KorvuVar KFloat(float value) {
    KorvuVar v;
    v.SetFloat(value);
    return v;
}
inline KorvuVar KText(const char* text) {
    KorvuVar v;
    v.SetString(text);
    return v;
}
inline KorvuVar KUndef() {
    return KorvuVar();
}
inline KorvuVar KError() {
    KorvuVar v;
    v.tag = KorvuType::Error;  // the machine makes none; hosts may
    return v;
}
inline KorvuVar KArray(const std::vector<KorvuVar>& elements) {
    KorvuArray* array = new KorvuArray;
    for (const KorvuVar& e : elements) {
        array->PushBack(e);
    }
    KorvuVar v;
    v.TakeArray(array);
    return v;
}

// 5, 2.5f, "ab", undef, [1, "x"], ref, error.
inline std::string KorvuDescribe(const KorvuVar& v) {
    char number[64];
    switch (v.tag) {
        case KorvuType::Int:
            return std::to_string(v.payload.i);
        case KorvuType::Float:
            std::snprintf(number, sizeof number, "%gf", static_cast<double>(v.payload.f));
            return number;
        case KorvuType::String:
            return "\"" + std::string(v.payload.text) + "\"";
        case KorvuType::Array: {
            std::string text = "[";
            for (int32_t i = 0; i < v.payload.array->count; ++i) {
                text += (i ? ", " : "") + KorvuDescribe(v.payload.array->items[i]);
            }
            return text + "]";
        }
        case KorvuType::Ref:
            return "ref";
        case KorvuType::Undefined:
            return "undef";
        default:
            return "error";
    }
}

// The values of the running frame, bottom first.
inline std::vector<std::string> KorvuDescribeFrame(const KorvuStack& stack) {
    std::vector<std::string> out;
    for (int32_t i = stack.frameBase; i < stack.count; ++i) {
        out.push_back(KorvuDescribe(stack.values[i]));
    }
    return out;
}

// Restores the default limits when a test that narrows them ends.
struct ScopedLimits {
    explicit ScopedLimits(const KorvuLimits& limits) { KorvuSetLimits(limits); }
    ~ScopedLimits() { KorvuSetLimits(KorvuLimits()); }
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;
};

// While alive, collects the messages of the error reports instead of printing them.
class KorvuErrorLog {
public:
    KorvuErrorLog() {
        Reports().clear();
        previous_ = KorvuSetErrorHandler([](const char* report) { Reports().push_back(report); });
    }
    ~KorvuErrorLog() { KorvuSetErrorHandler(previous_); }
    KorvuErrorLog(const KorvuErrorLog&) = delete;
    KorvuErrorLog& operator=(const KorvuErrorLog&) = delete;

    // The message of each report, in order ("Stack is empty", ...).
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const std::string& report : Reports()) {
            std::string message = report.substr(report.rfind("ERROR: ", 0) == 0 ? 7 : 0);
            const size_t end = message.find(" \nin function: ");
            const size_t bare = message.find(", \nin file: ");
            message = message.substr(0, end != std::string::npos ? end : bare);
            out.push_back(message);
        }
        return out;
    }
    // The function label of each report ("" without one).
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const std::string& report : Reports()) {
            const size_t at = report.find("in function: ");
            const size_t end = report.find(" \nin file: ");
            out.push_back(at == std::string::npos ? "" : report.substr(at + 13, end - at - 13));
        }
        return out;
    }
    void Clear() { Reports().clear(); }

private:
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
    KorvuErrorHandler previous_;
};
