// libFuzzer target for the JSON push parser: one feed, byte by byte and random chunks must agree.
//
// Input: a flags byte, a seed byte, then the text. Flags: bit 0 comments, bit 1 floats as text,
// bits 2-3 the depth (127, 4, unlimited, 1), bit 4 the callback refuses the seed-th event.
#include "gfx/core/gf_json.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

enum class Feeding { Whole, ByteByByte, Chunks };

struct Trace {
    std::string events;  // every event and its value, serialised
    bool manualFloats = false;
    // Index of the event to refuse; count starts at 0, so -1 matches none.
    int refuseAt = -1;
    int count = 0;
};

// Values go in as raw bytes, so floats are compared bit for bit and 0.0 differs from -0.0.
template <typename T>
void Put(std::string& out, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void PutText(std::string& out, const GfJsonText& text) {
    if (text.data[text.length] != '\0') {
        __builtin_trap();  // the text is promised to be terminated
    }
    // The length goes first so that neighbouring texts cannot blur: "ab" then "c" serialises
    // differently from "a" then "bc".
    Put(out, text.length);
    out.append(text.data, text.length);
}

int Record(void* user, GfJsonEvent type, const GfJsonValue* value) {
    Trace* trace = static_cast<Trace*>(user);
    // A refused event is counted but not written, so the trace ends just before it; refuseAt 0
    // refuses the very first event.
    if (trace->count++ == trace->refuseAt) {
        return 0;
    }
    Put(trace->events, type);
    switch (type) {
        case GfJsonEvent::Integer:
            Put(trace->events, value->integer);
            break;
        case GfJsonEvent::Float:
            if (trace->manualFloats) {
                PutText(trace->events, value->text);
            } else {
                Put(trace->events, value->number);
            }
            break;
        case GfJsonEvent::String:
        case GfJsonEvent::Key:
            PutText(trace->events, value->text);
            break;
        default:
            if (value) {
                __builtin_trap();  // structural events carry no value
            }
            break;
    }
    return 1;
}

struct Outcome {
    std::string events;
    // Starts at 1 so that an empty text, for which the byte and chunk loops never run, still
    // reaches GfJsonDone.
    int fed = 1;
    int done = 0;
    GfJsonError error = GfJsonError::None;

    bool operator!=(const Outcome& other) const {
        return events != other.events || fed != other.fed || done != other.done ||
               error != other.error;
    }
};

Outcome Feed(GfJsonParser* parser, Trace& trace, const uint8_t* data, size_t size, Feeding feeding,
             uint32_t seed) {
    Outcome outcome;
    if (feeding == Feeding::Whole) {
        outcome.fed = GfJsonFeed(parser, data, size);
    } else if (feeding == Feeding::ByteByByte) {
        for (size_t i = 0; i < size && outcome.fed; ++i) {
            outcome.fed = GfJsonFeedByte(parser, data[i]);
        }
    } else {
        // The chunk sizes depend on the seed alone, so feeding again after a reset cuts the text
        // at the same places.
        uint32_t state = seed * 2654435761u + 1;
        size_t at = 0;
        while (at < size && outcome.fed) {
            state = state * 1664525u + 1013904223u;
            // Top bits 0 to 11 of 16 give chunks of 0 to 8 bytes, the rest 0 to 399, before the
            // cut to what is left. A chunk of 0 feeds nothing and the loop draws again.
            size_t limit = (state >> 28) < 12 ? 9 : 400;  // mostly short, sometimes long
            size_t chunk = (state >> 8) % limit;
            chunk = chunk < size - at ? chunk : size - at;
            outcome.fed = GfJsonFeed(parser, data + at, chunk);
            at += chunk;
        }
    }
    // After a failed feed GfJsonDone is not called and done stays 0; the error and the events up
    // to that point are still compared.
    if (outcome.fed) {
        outcome.done = GfJsonDone(parser);
    }
    outcome.error = GfJsonGetError(parser);
    outcome.events = trace.events;
    if (outcome.done && outcome.error != GfJsonError::None) {
        __builtin_trap();
    }
    return outcome;
}

// The trace is taken by value, so each parse starts with no events and a count of 0. The parser's
// user data points at this copy, which is why the parser is destroyed before the function returns.
Outcome Parse(GfJsonConfig config, Trace trace, const uint8_t* data, size_t size, Feeding feeding,
              uint32_t seed) {
    config.callback = Record;
    config.userData = &trace;
    GfJsonParser* parser = GfJsonCreateParser(&config);
    if (!parser) {
        __builtin_trap();
    }
    Outcome outcome = Feed(parser, trace, data, size, feeding, seed);
    if (feeding == Feeding::Chunks) {
        // A reset parser must read the same text the same way again.
        trace.events.clear();
        // Feed copies the whole trace into its outcome, so old events would make the second pass
        // differ, and an old count would move the refused event.
        trace.count = 0;
        GfJsonResetParser(parser);
        if (Feed(parser, trace, data, size, feeding, seed) != outcome) {
            __builtin_trap();
        }
    }
    GfJsonDestroyParser(parser);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    uint8_t flags = data[0];
    uint8_t seed = data[1];
    data += 2;
    size -= 2;

    static const int32_t kDepths[4] = {127, 4, -1, 1};
    GfJsonConfig config;
    GfJsonInitConfig(&config);
    config.allowComments = flags & 1;
    config.handleFloatsManually = flags & 2;
    // For flags 0x14 the index is 5 & 3 = 1, a depth of 4, and bit 4 also turns the refusal on.
    config.depth = kDepths[(flags >> 2) & 3];
    Trace trace;
    trace.manualFloats = config.handleFloatsManually;
    trace.refuseAt = flags & 0x10 ? seed : -1;

    // The single feed is the reference: the other two must match its events, return values and
    // error code, for rejected texts too.
    Outcome whole = Parse(config, trace, data, size, Feeding::Whole, seed);
    if (Parse(config, trace, data, size, Feeding::ByteByByte, seed) != whole ||
        Parse(config, trace, data, size, Feeding::Chunks, seed) != whole) {
        __builtin_trap();
    }
    return 0;
}
