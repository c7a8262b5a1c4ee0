#include "kit/text_encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <vector>

namespace kit {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The character sets conversions go between: the engine's three text
// encodings, and UTF-32 for the font code's code points.
enum class Charset { Cp932, Gbk, Utf8, Utf32, Count };
constexpr int kCharsets = int(Charset::Count);

const char* iconvName(Charset c) {
    switch (c) {
    case Charset::Cp932: return "CP932";
    case Charset::Gbk: return "GBK";
    case Charset::Utf8: return "UTF-8";
    case Charset::Utf32: return "UTF-32LE";
    case Charset::Count: break;
    }
    return "UTF-8";
}

Charset charsetOf(Encoding e) {
    switch (e) {
    case Encoding::Cp932: return Charset::Cp932;
    case Encoding::Gbk: return Charset::Gbk;
    case Encoding::Utf8: return Charset::Utf8;
    }
    return Charset::Utf8;
}

// One conversion descriptor per direction, opened on first use and kept for
// the process's life. Opening the first descriptor of a character set loads
// glibc's module for it and closing the last one unloads it again, which costs
// far more than converting a line; and a module loaded on one thread and
// unloaded on another goes through the loader's own locking only. A descriptor
// carries conversion state, so each use holds the lock from reset to end.
struct Converters {
    std::mutex lock;
    std::array<std::array<iconv_t, kCharsets>, kCharsets> open{};
    std::array<std::array<bool, kCharsets>, kCharsets> tried{};
};

Converters& converters() {
    static Converters all;
    return all;
}

// The descriptor from -> to, or kNoConverter; call with the lock held.
iconv_t converterLocked(Converters& all, Charset from, Charset to) {
    iconv_t& cd = all.open[int(from)][int(to)];
    bool& tried = all.tried[int(from)][int(to)];
    if (!tried) {
        tried = true;
        cd = ::iconv_open(iconvName(to), iconvName(from));
    }
    if (cd != kNoConverter) ::iconv(cd, nullptr, nullptr, nullptr, nullptr);   // no state from the last use
    return cd;
}

}  // namespace

bool convertText(const std::string& in, Encoding from, Encoding to, std::string& out) {
    out.clear();
    if (from == to) {
        out = in;
        return true;
    }
    Converters& all = converters();
    std::lock_guard<std::mutex> hold(all.lock);
    iconv_t cd = converterLocked(all, charsetOf(from), charsetOf(to));
    if (cd == kNoConverter) {
        out = in;
        return false;
    }
    bool clean = true;
    std::vector<char> input(in.begin(), in.end());
    char* src = input.data();
    size_t srcLeft = input.size();
    char buffer[1024];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // An unconvertible or cut-off sequence: mark it and step over one byte.
            clean = false;
            out += '?';
            ++src;
            --srcLeft;
        }
    }
    return clean;
}

std::string cp932ToUtf8(const std::string& in) {
    std::string out;
    convertText(in, Encoding::Cp932, Encoding::Utf8, out);
    return out;
}

std::string utf8ToCp932(const std::string& in) {
    std::string out;
    convertText(in, Encoding::Utf8, Encoding::Cp932, out);
    return out;
}

std::string gbkToUtf8(const std::string& in) {
    std::string out;
    convertText(in, Encoding::Gbk, Encoding::Utf8, out);
    return out;
}

void cp932CodesToUnicode(const uint16_t* codes, size_t count, char32_t* out) {
    Converters& all = converters();
    std::lock_guard<std::mutex> hold(all.lock);
    iconv_t cd = converterLocked(all, Charset::Cp932, Charset::Utf32);
    for (size_t i = 0; i < count; ++i) {
        out[i] = 0;
        if (cd == kNoConverter) continue;
        char bytes[2] = {char(codes[i] >> 8), char(codes[i])};
        char* src = codes[i] < 0x100 ? bytes + 1 : bytes;
        size_t srcLeft = codes[i] < 0x100 ? 1 : 2;
        unsigned char utf32[8] = {};
        char* dst = reinterpret_cast<char*>(utf32);
        size_t dstLeft = sizeof utf32;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);   // no state carried over from a failed code
        if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) continue;
        if (sizeof utf32 - dstLeft != 4) continue;   // one code, one character
        out[i] = char32_t(utf32[0]) | char32_t(utf32[1]) << 8 | char32_t(utf32[2]) << 16 | char32_t(utf32[3]) << 24;
    }
}

char32_t cp932CodeToUnicode(uint16_t code) {
    char32_t out = 0;
    cp932CodesToUnicode(&code, 1, &out);
    return out;
}

bool isValidUtf8(const std::string& in) {
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        // The lead byte's high bits tell how many bytes follow: 0xE3 is 1110 0011, so two. A
        // continuation byte in lead position gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end fails: E3 81 alone needs index 2 in a text of size 2.
        if (extra < 0 || i + static_cast<size_t>(extra) >= in.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace kit
