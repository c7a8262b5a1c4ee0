#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/picture_codec.h"
#include "data/picture_decoder_paths.h"
#include "data/picture_format.h"
#include "kit/byte_order.h"
#include "sample_pictures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A compressed picture entry around the given stream.
Bytes entry(uint8_t flags, int width, int height, const Bytes& stream, uint32_t lzLength = 0, int depth = 4) {
    // Sized once and filled in place: growing it with insert() makes GCC 12 warn
    // (falsely) about a copy past the header.
    Bytes out(data::kPictureHeaderSize + stream.size(), 0);
    out[data::kPictureFlagsOffset] = flags;
    out[data::kPictureBytesPerPixelOffset] = uint8_t(depth);
    kit::writeU32(out.data() + data::kPictureDataLengthOffset, uint32_t(stream.size()));
    kit::writeU32(out.data() + data::kPictureLzLengthOffset, lzLength);
    kit::writeU16(out.data() + data::kPictureWidthOffset, uint16_t(width));
    kit::writeU16(out.data() + data::kPictureHeightOffset, uint16_t(height));
    std::copy(stream.begin(), stream.end(), out.begin() + data::kPictureHeaderSize);
    return out;
}

Bytes pixelBytes(const kit::Image& image) {
    Bytes out(image.pixels.size() * 4);
    std::memcpy(out.data(), image.pixels.data(), out.size());
    return out;
}

TEST(PictureDecoder, DistanceOneLengthEighteenRepeatsTheLastByte) {
    // literal 'A', then the two-byte form with distance 1 and length 18
    Bytes stream = {0x40, 'A', 0x80, 0x0F};
    Bytes out;
    ASSERT_TRUE(data::decodeLzStage(stream.data(), stream.size(), 19, out));
    EXPECT_EQ(out, Bytes(19, 'A'));
}

TEST(PictureDecoder, ControlByteFFReadsEightBackReferences) {
    Bytes stream = {0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0xFF};
    // eight one-byte back-references of distance 8, length 2
    for (int i = 0; i < 8; ++i) stream.push_back(uint8_t((7 << 2) | 0));
    Bytes out;
    ASSERT_TRUE(data::decodeLzStage(stream.data(), stream.size(), 24, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "ABCDEFGHABCDEFGHABCDEFGH");
}

TEST(PictureDecoder, LongBackReferenceLengthsAndLiteralRuns) {
    // 9 literals as a run, then distance 9 with c = 0xFD (256 bytes), 0xFE (1024) and c = 7 (10).
    Bytes stream = {0xF0, 0x03, '1', '2', '3', '4', '5', '6', '7', '8', '9', 0xC0, 8, 0xFD, 0xC0, 8, 0xFE, 0xC0, 8, 7};
    Bytes out;
    ASSERT_TRUE(data::decodeLzStage(stream.data(), stream.size(), 9 + 256 + 1024 + 10, out));
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], '1' + i % 9) << i;
    // 0xFF is 4096 bytes; a reference that passes the end is cut there.
    Bytes four = {0x40, 'z', 0xC0, 0, 0xFF};
    ASSERT_TRUE(data::decodeLzStage(four.data(), four.size(), 100, out));
    EXPECT_EQ(out, Bytes(100, 'z'));
}

// The test's own reading of the LZ stage, one byte at a time.
Bytes referenceLz(const Bytes& in, size_t target) {
    Bytes out;
    size_t ip = 0;
    while (out.size() < target && ip < in.size()) {
        unsigned control = in[ip++];
        for (int k = 0; k < 8 && out.size() < target && ip < in.size(); ++k, control <<= 1) {
            if (!(control & 0x80)) {
                out.push_back(in[ip++]);
                continue;
            }
            unsigned w = in[ip++];
            size_t dist = 0, len = 0;
            if (w < 0x80 && (w & 3) == 3) {
                for (size_t n = (w >> 2) + 9; n > 0 && out.size() < target; --n) out.push_back(in[ip++]);
                continue;
            }
            if (w < 0x80) {
                dist = (w >> 2) + 1, len = (w & 3) + 2;
            } else if (w < 0xC0) {
                unsigned b = in[ip++];
                dist = ((w & 0x3F) << 4) + (b >> 4) + 1, len = (b & 15) + 3;
            } else {
                unsigned b = in[ip++], c = in[ip++];
                dist = ((w & 0x3F) << 8) + b + 1;
                len = c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + 3;
            }
            for (size_t n = 0; n < len && out.size() < target; ++n) out.push_back(out[out.size() - dist]);
        }
    }
    return out;
}

// A long LZ stream of every form in a random mix (literal streaks and runs,
// short, medium and long references at distances from 1 up to maxDistance,
// overlapping their own output), and how many bytes it gives.
struct LzStream {
    Bytes bytes;
    size_t produced = 0;
};
LzStream randomLzStream(std::mt19937& random, size_t maxDistance) {
    auto pick = [&](unsigned n) { return unsigned(random() % n); };
    LzStream stream;
    Bytes& out = stream.bytes;
    size_t& produced = stream.produced;
    while (produced < 200000) {
        size_t at = out.size();
        out.push_back(0);
        unsigned control = 0;
        for (int k = 0; k < 8; ++k) {
            unsigned kind = produced < 64 ? 0 : pick(6);
            if (kind == 0) {   // a literal
                out.push_back(uint8_t(random()));
                ++produced;
                continue;
            }
            control |= 0x80u >> k;
            size_t room = std::min(produced, maxDistance);
            if (kind == 1) {   // a literal run of 9 to 40
                unsigned n = 9 + pick(32);
                out.push_back(uint8_t(((n - 9) << 2) | 3));
                for (unsigned i = 0; i < n; ++i) out.push_back(uint8_t(random()));
                produced += n;
            } else if (kind == 2) {   // short: distance 1-32 (but not a run's marker), length 2-4
                unsigned d = 1 + pick(unsigned(std::min<size_t>(room, 32))), l = pick(3);
                out.push_back(uint8_t(((d - 1) << 2) | l));
                produced += l + 2;
            } else if (kind == 3) {   // medium: distance 1-1024, length 3-18
                unsigned d = 1 + pick(unsigned(std::min<size_t>(room, 1024))), l = pick(16);
                out.push_back(uint8_t(0x80 | ((d - 1) >> 4)));
                out.push_back(uint8_t(((d - 1) & 15) << 4 | l));
                produced += l + 3;
            } else {   // long: distance 1-16384, lengths 3-255 and the three big ones
                unsigned d = 1 + pick(unsigned(room)), c = pick(4) == 0 ? 0xFD + pick(3) : pick(0xFD);
                out.insert(out.end(), {uint8_t(0xC0 | ((d - 1) >> 8)), uint8_t((d - 1) & 0xFF), uint8_t(c)});
                produced += c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + 3;
            }
        }
        out[at] = uint8_t(control);
    }
    return stream;
}

struct LzMix {
    const char* what;
    unsigned seed;
    int rounds;
    size_t maxDistance;
};

// The decoder agrees byte for byte with the reading above on long random
// streams, and refuses the same streams cut short. The second mix keeps
// every reference closer than 18 bytes, so that references repeating their
// own first bytes come at every distance below 16 with every length.
TEST(PictureDecoder, LongStreamsOfEveryFormMatchAByteByByteReading) {
    const LzMix mixes[] = {
        {"every distance", 7, 20, 16384},
        {"close references", 11, 8, 17},
    };
    for (const LzMix& mix : mixes) {
        std::mt19937 random(mix.seed);
        for (int round = 0; round < mix.rounds; ++round) {
            LzStream stream = randomLzStream(random, mix.maxDistance);
            size_t target = stream.produced - random() % 100;
            Bytes out;
            ASSERT_TRUE(data::decodeLzStage(stream.bytes.data(), stream.bytes.size(), target, out)) << mix.what << round;
            ASSERT_EQ(out, referenceLz(stream.bytes, target)) << mix.what << round;
            if (round > 0) continue;
            for (size_t cut : {stream.bytes.size() / 3, stream.bytes.size() - 50, stream.bytes.size() - 1}) {
                Bytes shorter(stream.bytes.begin(), stream.bytes.begin() + std::ptrdiff_t(cut));
                EXPECT_FALSE(data::decodeLzStage(shorter.data(), shorter.size(), stream.produced, out))
                    << mix.what << " cut at " << cut;
            }
        }
    }
}

// A reference before the output's start is refused wherever it comes, with
// room on both sides: after groups of eight literals, or of literal runs.
TEST(PictureDecoder, EarlyReferenceIsRefusedAfterAnyNumberOfGroups) {
    // Eight literals, then a medium reference 9 back.
    Bytes early = {0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x80, 0x80, 0x80};
    early.resize(4000, 0);
    Bytes out;
    EXPECT_FALSE(data::decodeLzStage(early.data(), early.size(), 60000, out));
    for (bool runs : {false, true}) {
        for (int groups : {1, 2, 9, 40}) {
            Bytes stream;
            size_t produced = 0;
            for (int g = 0; g < groups; ++g) {
                if (runs) {   // eight runs of 40 literals
                    stream.push_back(0xFF);
                    for (int k = 0; k < 8; ++k) {
                        stream.push_back(uint8_t((31 << 2) | 3));
                        stream.insert(stream.end(), 40, uint8_t(g));
                    }
                    produced += 320;
                } else {
                    stream.push_back(0x00);
                    stream.insert(stream.end(), 8, uint8_t(g));
                    produced += 8;
                }
            }
            // a literal, then the farthest long reference, which reaches past the start
            stream.insert(stream.end(), {0x40, 1, 0xFF, 0xFF, 0x10});
            ASSERT_LT(produced + 1, size_t(16384));
            stream.resize(stream.size() + 4000, 0);
            EXPECT_FALSE(data::decodeLzStage(stream.data(), stream.size(), 60000, out)) << runs << " " << groups;
        }
    }
}

// The test's own reading of the run-length stage, one byte at a time.
Bytes referenceRunLength(const Bytes& in, size_t target) {
    Bytes out;
    size_t ip = 0;
    while (out.size() < target && ip < in.size()) {
        unsigned c = in[ip++];
        if (c < 0x80) {
            for (size_t n = c + 1; n > 0 && out.size() < target && ip < in.size(); --n) out.push_back(in[ip++]);
            continue;
        }
        size_t count = ((c & 0x1F) << 8) + in[ip++] + 1, unit = ((c >> 5) & 3) + 1;
        for (size_t k = 0; k < count && out.size() + unit <= target; ++k)
            for (size_t i = 0; i < unit; ++i) out.push_back(in[ip + i]);
        ip += unit;
    }
    return out;
}

struct RunMix {
    const char* what;
    unsigned seed;
    unsigned maxLiterals;
    unsigned maxCount;
};

// Long run-length streams, literal runs and runs of every unit in a random
// mix, against the reading above, with the last code cut where the target
// falls; the same streams cut short are refused. The first mix is short
// codes, as interface pictures have; the second every length up to 8192 units.
TEST(PictureDecoder, LongRunLengthStreamsMatchAByteByByteReading) {
    const RunMix mixes[] = {
        {"short codes", 5, 8, 20},
        {"every length", 6, 128, 8192},
    };
    for (const RunMix& mix : mixes) {
        std::mt19937 random(mix.seed);
        auto pick = [&](unsigned n) { return unsigned(random() % n); };
        for (int round = 0; round < 6; ++round) {
            Bytes stream;
            size_t produced = 0;
            while (produced < 300000) {
                if (pick(2) == 0) {
                    unsigned n = 1 + pick(mix.maxLiterals);
                    stream.push_back(uint8_t(n - 1));
                    for (unsigned i = 0; i < n; ++i) stream.push_back(uint8_t(random()));
                    produced += n;
                } else {
                    unsigned count = 1 + pick(mix.maxCount), unit = 1 + pick(4);
                    stream.push_back(uint8_t(0x80 | ((unit - 1) << 5) | ((count - 1) >> 8)));
                    stream.push_back(uint8_t((count - 1) & 0xFF));
                    for (unsigned i = 0; i < unit; ++i) stream.push_back(uint8_t(random()));
                    produced += count * unit;
                }
            }
            size_t target = produced - pick(100);
            Bytes expected = referenceRunLength(stream, target);
            Bytes out;
            // A run cut to whole units can leave the picture short of its target.
            bool complete = expected.size() == target;
            ASSERT_EQ(data::decodeRunLengthStage(stream.data(), stream.size(), target, out), complete) << mix.what << round;
            if (complete) {
                ASSERT_EQ(out, expected) << mix.what << round;
            }
            if (round > 0) continue;
            for (size_t cut : {stream.size() / 3, stream.size() - 40, stream.size() - 1}) {
                Bytes shorter(stream.begin(), stream.begin() + std::ptrdiff_t(cut));
                EXPECT_FALSE(data::decodeRunLengthStage(shorter.data(), shorter.size(), produced, out))
                    << mix.what << " cut at " << cut;
            }
        }
    }
}

// Runs of each unit at the counts around powers of two and the largest,
// with a long picture and stream after them, so that each is decoded away
// from either end as most of a picture's runs are.
TEST(PictureDecoder, RunsOfEveryUnitAndCountAwayFromTheEnd) {
    const unsigned counts[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 255, 256, 257,
                               1023, 1024, 1025, 1026, 2047, 2048, 2049, 4095, 4096, 4097, 8191, 8192};
    for (unsigned unit = 1; unit <= 4; ++unit) {
        for (unsigned count : counts) {
            Bytes stream = {39};
            for (uint8_t i = 0; i < 40; ++i) stream.push_back(uint8_t(i * 7 + 1));
            auto run = [&](unsigned n, unsigned u, uint8_t first) {
                stream.push_back(uint8_t(0x80 | ((u - 1) << 5) | ((n - 1) >> 8)));
                stream.push_back(uint8_t((n - 1) & 0xFF));
                for (unsigned i = 0; i < u; ++i) stream.push_back(uint8_t(first + i * 0x31));
            };
            run(count, unit, 0xA0);
            run(8192, 4, 0x11);
            run(8192, 3, 0x22);
            // and literal runs enough that the input has room to spare too
            for (int k = 0; k < 2; ++k) {
                stream.push_back(127);
                for (uint8_t i = 0; i < 128; ++i) stream.push_back(uint8_t(i ^ 0x5A));
            }
            size_t target = 40 + size_t(count) * unit + 8192 * 7 + 256;
            Bytes out;
            ASSERT_TRUE(data::decodeRunLengthStage(stream.data(), stream.size(), target, out)) << unit << " x " << count;
            ASSERT_EQ(out, referenceRunLength(stream, target)) << unit << " x " << count;
        }
    }
}

TEST(PictureDecoder, RunLengthRunIsCutToWholeUnitsThatFit) {
    // three 4-byte units would give 12 bytes of 10: two fit; then a 2-byte literal run
    Bytes stream = {0x80 | (3 << 5), 2, 1, 2, 3, 4, 0x01, 9, 9};
    Bytes out;
    ASSERT_TRUE(data::decodeRunLengthStage(stream.data(), stream.size(), 10, out));
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 9, 9}));
    // count 8192 of one byte
    Bytes big = {0x80 | 0x1F, 0xFF, 7};
    ASSERT_TRUE(data::decodeRunLengthStage(big.data(), big.size(), 8192, out));
    EXPECT_EQ(out, Bytes(8192, 7));
}

TEST(PictureDecoder, DeltaStageAddsThePreviousByteOfEachLane) {
    Bytes stream = {0x00, 0x10, 0x20, 0x30, 0x40, 0x01, 0x01, 0x01, 0x01};
    kit::Image image;
    ASSERT_TRUE(data::decodePicture(entry(data::kPictureDelta, 2, 1, stream).data(),
                                    entry(data::kPictureDelta, 2, 1, stream).size(), image));
    EXPECT_EQ(pixelBytes(image), (Bytes{0x10, 0x20, 0x30, 0x40, 0x11, 0x21, 0x31, 0x41}));
}

// The delta stage's AVX2 loop (where the processor has it) and its baseline
// loops against adding byte by byte, at every size up to a few blocks and at
// large odd ones, so that blocks of 32, 16, 8 and 4 pixels, single pixels and
// the bytes after the last whole pixel each end the data; and on data that
// starts off a vector's alignment.
TEST(PictureDecoder, DeltaStagePathsMatchAByteByByteReading) {
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 300; ++n) sizes.push_back(n);
    for (size_t n : {4096u, 4097u, 4098u, 4099u, 4 * 1031u + 2, 4 * 4093u + 3, 4 * 65536u + 1}) sizes.push_back(n);
    std::mt19937 random(3);
    for (size_t offset : {0, 1}) {
        for (size_t size : sizes) {
            Bytes deltas(offset + size);
            for (uint8_t& b : deltas) b = uint8_t(random());
            Bytes expected = deltas;
            for (size_t i = offset + 4; i < expected.size(); ++i) expected[i] = uint8_t(expected[i] + expected[i - 4]);
            Bytes fast = deltas, baseline = deltas;
            data::undoDeltaStage(fast.data() + offset, size);
            data::undoDeltaStageBaseline(baseline.data() + offset, size);
            ASSERT_EQ(fast, expected) << "size " << size << " offset " << offset << " avx2 " << data::pictureDecoderHasAvx2();
            ASSERT_EQ(baseline, expected) << "size " << size << " offset " << offset;
        }
    }
}

TEST(PictureDecoder, AllStagesTogether) {
    // LZ gives the run-length stream, which gives 4 pixels of deltas.
    Bytes runs = {0x80 | (3 << 5), 3, 5, 6, 7, 8};   // 4 x (5 6 7 8)
    Bytes stream = {0x00};
    stream.insert(stream.end(), runs.begin(), runs.end());
    Bytes file = entry(data::kPictureRunLength | data::kPictureDelta, 2, 2, stream, uint32_t(runs.size()));
    kit::Image image;
    ASSERT_TRUE(data::decodePicture(file.data(), file.size(), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x08070605, 0x100E0C0A, 0x1815120F, 0x201C1814}));
}

struct BadCase {
    const char* what;
    Bytes bytes;
};

TEST(PictureDecoder, RefusesMalformedEntries) {
    Bytes literals = {0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    Bytes shortHeader = entry(0, 2, 1, literals);
    shortHeader.resize(15);
    Bytes dataCut = entry(0, 2, 1, literals);
    dataCut.pop_back();   // header promises one byte more than there is
    Bytes negativeLength = entry(0, 2, 1, literals);
    kit::writeU32(negativeLength.data() + data::kPictureDataLengthOffset, 0x80000000u);
    const BadCase cases[] = {
        {"empty", {}},
        {"short header", shortHeader},
        {"data shorter than the header says", dataCut},
        {"negative data length", negativeLength},
        {"three bytes per pixel", entry(0, 2, 1, literals, 0, 3)},
        {"zero width", entry(0, 0, 1, literals)},
        {"zero height", entry(0, 2, 0, literals)},
        {"wider than the kit allows", entry(0, kit::kMaxImageSide + 1, 1, literals)},
        {"back-reference before the start", entry(0, 2, 1, {0x80, 0x00})},
        {"far back-reference before the start", entry(0, 2, 1, {0x40, 1, 0xFF, 0xFF, 0x01})},
        {"stream ends before the picture", entry(0, 4, 1, literals)},
        {"literal run past the stream", entry(0, 4, 4, {0x80, 0x7F, 1, 2, 3})},
        {"control byte without decisions", entry(0, 1, 1, {0x00})},
        {"three-byte form cut short", entry(0, 2, 1, {0x40, 1, 0xC0, 0})},
        {"huge picture from a tiny stream", entry(0, 16384, 16384, {0x40, 0, 0xC0, 0, 0xFF})},
        {"run-length length zero", entry(data::kPictureRunLength, 2, 1, literals, 0)},
        {"run-length length negative", entry(data::kPictureRunLength, 2, 1, literals, 0xFFFFFFF0u)},
        {"run-length length past the stream", entry(data::kPictureRunLength, 2, 1, literals, 100000)},
        {"run-length input runs out", entry(data::kPictureRunLength, 4, 1, {0x00, 0x05, 1, 2, 3}, 4)},
        {"run-length unit cut short", entry(data::kPictureRunLength, 4, 1, {0x00, 0xE0, 3, 1}, 3)},
        // two literal bytes, then a 4-byte unit that no longer fits: nothing is written and the input ends
        {"run of no whole units", entry(data::kPictureRunLength, 1, 1, {0x00, 0x01, 9, 9, 0xE0, 0, 1, 2, 3, 0x00, 4}, 9)},
    };
    for (const BadCase& c : cases) {
        kit::Image image;
        EXPECT_FALSE(data::decodePicture(c.bytes.data(), c.bytes.size(), image)) << c.what;
    }
}

TEST(PictureDecoder, EveryTruncationOfARealEntryFails) {
    kit::Image picture = samples::illustration(40, 30);
    Bytes file;
    ASSERT_TRUE(data::encodePicture(picture, file));
    for (size_t cut = data::kPictureHeaderSize; cut + 1 < file.size(); ++cut) {
        Bytes shorter(file.begin(), file.begin() + cut);
        kit::Image image;
        EXPECT_FALSE(data::decodePicture(shorter.data(), shorter.size(), image)) << cut;
        // and with the header agreeing with the shorter data
        kit::writeU32(shorter.data() + data::kPictureDataLengthOffset, uint32_t(cut - data::kPictureHeaderSize));
        EXPECT_FALSE(data::decodePicture(shorter.data(), shorter.size(), image)) << cut;
    }
}

// Counts the decisions of each kind in an LZ stream.
struct LzForms {
    int literals = 0, literalRuns = 0, shortRefs = 0, mediumRefs = 0, longRefs = 0;
};
LzForms countForms(const Bytes& stream, size_t target) {
    LzForms forms;
    size_t ip = 0, op = 0;
    unsigned control = 0;
    int left = 0;
    while (op < target && ip < stream.size()) {
        if (left == 0) {
            control = stream[ip++];
            left = 8;
        }
        bool tagged = control & 0x80;
        control <<= 1;
        --left;
        if (!tagged) {
            ++forms.literals;
            ++ip;
            ++op;
            continue;
        }
        unsigned w = stream[ip++];
        if (w < 0x80 && (w & 3) == 3) {
            ++forms.literalRuns;
            ip += (w >> 2) + 9;
            op += (w >> 2) + 9;
        } else if (w < 0x80) {
            ++forms.shortRefs;
            op += (w & 3) + 2;
        } else if (w < 0xC0) {
            ++forms.mediumRefs;
            op += (stream[ip++] & 15) + 3;
        } else {
            ++forms.longRefs;
            ip += 1;
            unsigned c = stream[ip++];
            op += c == 0xFF ? 4096 : c == 0xFE ? 1024 : c == 0xFD ? 256 : c + 3;
        }
    }
    return forms;
}

struct RoundTrip {
    const char* what;
    kit::Image image;
};

TEST(PictureEncoder, RealPicturesComeBackIdenticalAndSmaller) {
    const RoundTrip cases[] = {
        {"noise", samples::noise(97, 61)},
        {"flat colour", samples::flat(320, 240, 0xFF336699)},
        {"transparent", samples::flat(64, 64, 0)},
        {"gradient", samples::gradient(256, 200)},
        {"illustration", samples::illustration(320, 480)},
        {"photograph", samples::photoLike(320, 240)},
        {"one pixel", samples::flat(1, 1, 0x12345678)},
    };
    for (const RoundTrip& c : cases) {
        size_t raw = c.image.pixels.size() * 4;
        Bytes best;
        ASSERT_TRUE(data::encodePicture(c.image, best)) << c.what;
        for (int choice = 0; choice < 4; ++choice) {
            data::PictureStages stages{(choice & 1) != 0, (choice & 2) != 0};
            Bytes file;
            ASSERT_TRUE(data::encodePictureWith(c.image, stages, file)) << c.what;
            kit::Image back;
            ASSERT_TRUE(data::decodePicture(file.data(), file.size(), back)) << c.what << " stages " << choice;
            EXPECT_EQ(back.width, c.image.width);
            EXPECT_EQ(back.height, c.image.height);
            EXPECT_TRUE(back.pixels == c.image.pixels) << c.what << " stages " << choice;
            EXPECT_LE(best.size(), file.size()) << c.what << ": the chosen stages are the smallest";
        }
        // Noise cannot shrink; everything else must.
        if (std::string(c.what) == "noise") {
            EXPECT_LT(best.size(), raw + raw / 16 + 64) << c.what;
        } else if (raw > 64) {
            EXPECT_LT(best.size(), raw / 2) << c.what;
        }
    }
}

TEST(PictureEncoder, UsesEveryFormAndTheStagesWhereTheyPay) {
    // A picture with noise, flat areas and short repeats exercises every LZ form.
    kit::Image image = samples::illustration(200, 200);
    kit::Image noise = samples::noise(200, 20, 9);
    std::copy(noise.pixels.begin(), noise.pixels.end(), image.pixels.begin());
    for (int x = 0; x < 200; x += 3) image.row(100)[x] = 0xFF000000u | uint32_t(x);
    Bytes file;
    ASSERT_TRUE(data::encodePictureWith(image, {}, file));
    Bytes stream(file.begin() + data::kPictureHeaderSize, file.end());
    LzForms forms = countForms(stream, image.pixels.size() * 4);
    EXPECT_GT(forms.literals, 0);
    EXPECT_GT(forms.literalRuns, 0);
    EXPECT_GT(forms.shortRefs, 0);
    EXPECT_GT(forms.mediumRefs, 0);
    EXPECT_GT(forms.longRefs, 0);
    // A smooth gradient only compresses well through the delta stage.
    Bytes gradientFile;
    ASSERT_TRUE(data::encodePicture(samples::gradient(256, 256), gradientFile));
    EXPECT_TRUE(gradientFile[data::kPictureFlagsOffset] & data::kPictureDelta);
    // A flat colour is a handful of long back-references or runs.
    Bytes flatFile;
    ASSERT_TRUE(data::encodePicture(samples::flat(320, 240, 0xFF102030), flatFile));
    EXPECT_LT(flatFile.size(), 300u);
}

TEST(PictureEncoder, RefusesWhatTheFormatCannotHold) {
    Bytes out;
    EXPECT_FALSE(data::encodePicture(kit::Image{}, out));
    kit::Image palette = kit::makeImage(4, 4);
    palette.palette = true;
    EXPECT_FALSE(data::encodePicture(palette, out));
}

}  // namespace
