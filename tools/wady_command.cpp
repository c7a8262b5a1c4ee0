// orbe-tool wady: streamed music tracks from WAV recordings and back.
// Declared in tool_commands.h with the other subcommands.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/wady_decoder.h"
#include "data/wady_encoder.h"
#include "kit/files.h"
#include "kit/wav_io.h"
#include "tool_commands.h"

namespace tool {

namespace {

constexpr const char* kWadyUsage =
    "usage: orbe-tool wady encode IN.wav -o OUT [--loop-start SAMPLE] [--scale N]\n"
    "       orbe-tool wady decode IN -o OUT.wav\n";

// The whole text must be a decimal number. The test for empty text is needed because strtoll stops
// at once there, on the closing NUL, which would otherwise pass as 0. On failure out is left as it
// was.
bool parseNumber(const std::string& text, int64_t& out) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return false;
    out = v;
    return true;
}

// The zeros are what encode passes on when the options are not given. scale is kept in 64 bits so
// that its range can be tested before it is narrowed.
struct WadyArgs {
    std::string input, output;
    int64_t loopStart = 0, scale = 0;
};

// Counting starts behind the word "encode" or "decode". An option without its value, an encoding
// option given to decode, and a second input all reach the last branch and are refused. An input
// name may not begin with a dash.
bool parseWadyArgs(const Args& args, bool encoding, WadyArgs& out) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "-o" && hasValue) {
            out.output = args[++i];
        } else if (encoding && a == "--loop-start" && hasValue) {
            if (!parseNumber(args[++i], out.loopStart)) return false;
        } else if (encoding && a == "--scale" && hasValue) {
            if (!parseNumber(args[++i], out.scale)) return false;
        } else if (out.input.empty() && (a.empty() || a[0] != '-')) {
            out.input = a;
        } else {
            return false;
        }
    }
    // An empty input or output name counts as not given.
    return !out.input.empty() && !out.output.empty();
}

int encode(const WadyArgs& a) {
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(a.input, bytes)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot read the file\n", a.input.c_str());
        return 1;
    }
    kit::PcmAudio audio;
    std::string error;
    if (!kit::readWav(bytes.data(), bytes.size(), audio, error)) {
        std::fprintf(stderr, "orbe-tool: %s: %s\n", a.input.c_str(), error.c_str());
        return 1;
    }
    data::WadyEncodeOptions options;
    options.loopStartFrame = a.loopStart;
    options.scale = int32_t(a.scale);
    // The test looks at the 64-bit value because the cast above may wrap: 4294967297 would become
    // 1 and look valid. Such a number is replaced by -1, while 0 to 255 pass unchanged.
    if (a.scale < 0 || a.scale > 255) options.scale = -1;   // refused by the encoder with its reason
    std::vector<uint8_t> track;
    if (!data::encodeWady(audio, options, track, error)) {
        std::fprintf(stderr, "orbe-tool: %s: %s\n", a.input.c_str(), error.c_str());
        return 1;
    }
    if (!kit::writeWholeFile(a.output, track)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot write the file\n", a.output.c_str());
        return 1;
    }
    return 0;
}

int decode(const WadyArgs& a) {
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(a.input, bytes)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot read the file\n", a.input.c_str());
        return 1;
    }
    kit::PcmAudio audio;
    // The decoder gives no reason of its own, so there is one message for every track it refuses.
    if (!data::decodeWadyOnce(bytes.data(), bytes.size(), audio)) {
        std::fprintf(stderr, "orbe-tool: %s: not a playable WADY track\n", a.input.c_str());
        return 1;
    }
    if (!kit::writeWholeFile(a.output, kit::writeWav(audio))) {
        std::fprintf(stderr, "orbe-tool: %s: cannot write the file\n", a.output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int runWadyCommand(const Args& args, const ToolOptions&) {
    if (!args.empty() && args[0] == "--help") {
        std::fputs(kWadyUsage, stdout);
        return 0;
    }
    WadyArgs a;
    bool encoding = !args.empty() && args[0] == "encode";
    bool decoding = !args.empty() && args[0] == "decode";
    // The arguments are parsed only once the first word is known to be encode or decode. Wrong
    // arguments end with 2, while a file that cannot be read, converted or written ends with 1.
    if ((!encoding && !decoding) || !parseWadyArgs(args, encoding, a)) {
        std::fputs(kWadyUsage, stderr);
        return 2;
    }
    return encoding ? encode(a) : decode(a);
}

}  // namespace tool
