#include "kit/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace kit {

namespace {

const char* iconvName(Encoding e) {
    switch (e) {
    case Encoding::Cp932: return "CP932";
    case Encoding::Gbk: return "GBK";
    case Encoding::Utf8: return "UTF-8";
    }
    return "UTF-8";
}

}  // namespace

bool convertText(const std::string& in, Encoding from, Encoding to, std::string& out) {
    out.clear();
    if (from == to) {
        out = in;
        return true;
    }
    iconv_t cd = ::iconv_open(iconvName(to), iconvName(from));
    if (cd == reinterpret_cast<iconv_t>(-1)) {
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
    ::iconv_close(cd);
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

bool isValidUtf8(const std::string& in) {
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= in.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace kit
