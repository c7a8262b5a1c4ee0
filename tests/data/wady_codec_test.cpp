/*
 * Exercises the WADY audio codec from single byte steps up to the command-line tool, with a check
 * of the WAV reading that the tool tests rely on. Coded data holds one byte per sample,
 * interleaved by channel, and each byte either sets a channel's predictor or moves it by a scaled
 * table step. The reader tests put a header in front of synthetic bytes and compare segmented
 * playback with one uninterrupted decode, which serves as the reference. The encoder and tool
 * tests start from real samples and accept loss, so they compare by signal-to-noise ratio instead
 * of exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "data/wady_decoder.h"
#include "data/wady_encoder.h"
#include "kit/byte_order.h"
#include "kit/files.h"
#include "kit/wav_io.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a complete track in memory: header first, coded bytes after it. The loop start is a byte
// offset into the coded data, not a frame number, so a stereo caller passes twice the frame.
Bytes track(int channels, int rate, const Bytes& coded, int scale = 1, uint32_t loopStart = 0, int16_t loopLeft = 0,
            int16_t loopRight = 0) {
    data::WadyHeader h;
    h.scale = scale;
    h.channels = channels;
    h.rate = rate;
    h.length = int64_t(coded.size());
    h.endOffset = h.length;
    h.loopStart = loopStart;
    h.loopLeft = loopLeft;
    h.loopRight = loopRight;
    Bytes out(data::kWadyHeaderSize);
    data::writeWadyHeader(h, out.data());
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

// A reader over the coded data of a track held in memory.
data::WadyRead memoryReader(const Bytes& coded) {
    // The lambda keeps a reference, so the vector must outlive each track opened on it. Offset 0
    // is the first coded byte, after the header. The range check comes first because the unsigned
    // subtraction below would wrap for an offset past the end; a read across the end returns a
    // short count.
    return [&coded](uint64_t offset, uint8_t* out, size_t n) -> size_t {
        if (offset >= coded.size()) return 0;
        size_t got = std::min<size_t>(n, coded.size() - size_t(offset));
        std::memcpy(out, coded.data() + offset, got);
        return got;
    };
}

// Decodes everything in one call from zero predictors. Each coded byte yields one sample, so the
// output is as long as the input, while the decoder is given a count of frames.
std::vector<int16_t> decodeStraight(const Bytes& coded, int channels, int scale) {
    std::array<int16_t, 2> p{};
    std::vector<int16_t> out(coded.size());
    data::decodeWadySamples(coded.data(), coded.size() / size_t(channels), channels, scale, p, out.data());
    return out;
}

TEST(WadyDecoder, AbsoluteAndDeltaBytes) {
    struct Case {
        int16_t predictor;
        uint8_t byte;
        int scale;
        int16_t expected;
    };
    // Bytes from 0x80 up carry their low seven bits times 512, whatever the predictor was. 0xFF
    // gives 127 * 512 = 65024, which becomes -512 in 16 bits. The wrapping sums work alike: 36000
    // - 65536 = -29536.
    const Case cases[] = {
        {0, 0x85, 1, 2560},         // absolute: 5 * 512
        {2560, 3, 4, 2584},         // + 4 * T[3] = 24
        {2584, 67, 4, 2560},        // T[67] = -6, times 4
        {0, 0x80, 9, 0},            // absolute bytes ignore the scale
        {0, 0xBF, 1, 32256},
        {0, 0xC0, 1, -32768},       // truncated to 16 bits
        {0, 0xFF, 1, -512},
        {100, 64, 7, 100},          // T[64] = 0
        {100, 0, 7, 100},
        {32000, 63, 4, -29536},     // 32000 + 4000 wraps around
        {-32000, 127, 4, 29536},    // -32000 - 4000 wraps around
    };
    for (const Case& c : cases)
        EXPECT_EQ(data::wadyStep(c.predictor, c.byte, c.scale), c.expected) << int(c.byte) << " on " << c.predictor;
    // The table itself: steps, the zero at 64 and the negated half.
    EXPECT_EQ(data::kWadyDeltaTable[7], 15);
    EXPECT_EQ(data::kWadyDeltaTable[63], 1000);
    EXPECT_EQ(data::kWadyDeltaTable[64], 0);
    // Entry 64 + n is the negative of entry n, so this also fixes the size of step 41 at 255.
    EXPECT_EQ(data::kWadyDeltaTable[64 + 41], -255);
}

TEST(WadyDecoder, StereoCarriesOnePredictorPerChannel) {
    // left: 0x85, +24, -24; right: 0xFF, +4*2, +4*2
    Bytes coded = {0x85, 0xFF, 3, 1, 67, 1};
    // The same six bytes are decoded both ways. In stereo the third byte adds 24 to the left
    // predictor, 2560, giving 2584; in mono it adds to the sample just before it, -512, giving
    // -488.
    std::vector<int16_t> out = decodeStraight(coded, 2, 4);
    EXPECT_EQ(out, (std::vector<int16_t>{2560, -512, 2584, -504, 2560, -496}));
    // Mono reads every byte as the one channel.
    EXPECT_EQ(decodeStraight(coded, 1, 4), (std::vector<int16_t>{2560, -512, -488, -480, -504, -496}));
}

TEST(WadyDecoder, HeaderChecksRefuseBadTracks) {
    Bytes good = track(2, 44100, Bytes(400, 0x80));
    data::WadyHeader h;
    ASSERT_EQ(data::readWadyHeader(good.data(), good.size(), good.size(), h), data::WadyHeaderError::None);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.rate, 44100);
    EXPECT_EQ(h.length, 400);

    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        // Bytes to overwrite. The channel count is a 16-bit field at offset 6, and a 32-bit write
        // there would also destroy the start of the rate at offset 8.
        int width;
        data::WadyHeaderError expected;
    };
    // The entry holds exactly 400 coded bytes, so 401 is the smallest length that is too long.
    // 0xFFFFFFF0 would be -16 as a signed 32-bit number, and it must be refused as well.
    const Case cases[] = {
        {"magic", 0, 0x59444157 ^ 1, 4, data::WadyHeaderError::BadMagic},
        {"no channels", 6, 0, 2, data::WadyHeaderError::BadChannels},
        {"three channels", 6, 3, 2, data::WadyHeaderError::BadChannels},
        {"rate 0", 8, 0, 4, data::WadyHeaderError::BadRate},
        {"absurd rate", 8, 0xFFFFFFFF, 4, data::WadyHeaderError::BadRate},
        {"no data", 12, 0, 4, data::WadyHeaderError::BadLength},
        {"longer than the entry", 12, 401, 4, data::WadyHeaderError::BadLength},
        {"absurd length", 12, 0xFFFFFFF0, 4, data::WadyHeaderError::BadLength},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so the reported error can come only from the one changed
        // field.
        Bytes bad = good;
        if (c.width == 2) kit::writeU16(bad.data() + c.offset, uint16_t(c.value));
        else kit::writeU32(bad.data() + c.offset, c.value);
        EXPECT_EQ(data::readWadyHeader(bad.data(), bad.size(), bad.size(), h), c.expected) << c.what;
    }
    EXPECT_EQ(data::readWadyHeader(good.data(), 47, 47, h), data::WadyHeaderError::TooShort);
    kit::PcmAudio audio;
    EXPECT_FALSE(data::decodeWadyOnce(good.data(), 100, audio));   // cut short: the length no longer fits
}

// A stereo track of ramps: every byte a small delta, with a few absolute bytes.
Bytes rampCoded(size_t frames) {
    // Left deltas are positive and right deltas negative, so swapped channels cannot pass
    // unnoticed. Left absolute bytes stay within 0x80 to 0xB1 and right ones within 0xC0 to 0xF1.
    // Frame 0 is absolute in both channels, which makes the start independent of the initial
    // predictors.
    Bytes coded;
    for (size_t i = 0; i < frames; ++i) {
        coded.push_back(i % 97 == 0 ? uint8_t(0x80 + i % 50) : uint8_t(1 + i % 20));
        coded.push_back(i % 89 == 0 ? uint8_t(0xC0 + i % 50) : uint8_t(64 + 1 + i % 25));
    }
    return coded;
}

TEST(WadyTrackReader, LoopContinuesFromTheLoopStartWithTheStoredPredictors) {
    // Frame 700 is a multiple of neither 97 nor 89, so both channels resume on delta bytes and
    // depend on the stored predictors. A wrong one would be heard until the next absolute byte, at
    // frame 712 on the right and 776 on the left.
    const int rate = 1000, frames = 2500, loopFrame = 700;
    Bytes coded = rampCoded(frames);
    std::vector<int16_t> straight = decodeStraight(coded, 2, 3);
    // The encoder's rule: the stored predictors are the samples just before the loop start.
    Bytes file = track(2, rate, coded, 3, loopFrame * 2, straight[2 * loopFrame - 2], straight[2 * loopFrame - 1]);
    data::WadyHeader h;
    ASSERT_EQ(data::readWadyHeader(file.data(), file.size(), file.size(), h), data::WadyHeaderError::None);
    data::WadyTrack t;
    // The file's bytes supply only the header; the samples come from the reader over the bare
    // coded data.
    ASSERT_TRUE(data::openWadyTrack(t, h, memoryReader(coded)));
    // Read in one-second segments; the end falls in the middle of the third.
    std::vector<int16_t> out(size_t(rate) * 2 * 5);
    // The track carries its position and predictors from call to call, so the calls must run in
    // order and the joins between segments must not show in the output.
    for (int s = 0; s < 5; ++s) data::readWadyFrames(t, out.data() + size_t(s) * rate * 2, rate, false);
    EXPECT_TRUE(t.endPassed);
    for (size_t i = 0; i < out.size(); ++i) {
        size_t frame = i / 2;
        // The loop is 1800 frames long: output frame 3000 maps to 700 + 500 = 1200. Frame 4300
        // maps to 700 again, so the 5000 frames read cover two jumps back.
        size_t expectedFrame = frame < size_t(frames) ? frame : loopFrame + (frame - frames) % (frames - loopFrame);
        ASSERT_EQ(out[i], straight[expectedFrame * 2 + i % 2]) << "sample " << i;
    }
}

TEST(WadyTrackReader, PlayOnceLoopPastTheEndAndFailedReadsGiveSilence) {
    const int rate = 1000, frames = 1500;
    Bytes coded = rampCoded(frames);
    std::vector<int16_t> straight = decodeStraight(coded, 2, 2);
    struct Case {
        const char* what;
        uint32_t loopStart;
        bool playOnce;
        size_t sourceBytes;   // what the source really holds
        // Frames that carry sound before silence takes over. The truncated source has 1000 bytes,
        // which is 500 stereo frames.
        size_t audibleFrames;
    };
    const Case cases[] = {
        {"play once", 0, true, coded.size(), frames},
        {"loop start past the end", uint32_t(coded.size() + 10), false, coded.size(), frames},
        {"loop start at the end", uint32_t(coded.size()), false, coded.size(), frames},
        {"truncated source", 0, false, 1000, 500},
    };
    for (const Case& c : cases) {
        Bytes source(coded.begin(), coded.begin() + std::ptrdiff_t(c.sourceBytes));
        // The header is made from the full coded data, so in the truncated case it promises 3000
        // bytes while the source runs dry after 1000.
        Bytes file = track(2, rate, coded, 2, c.loopStart);
        data::WadyHeader h;
        ASSERT_EQ(data::readWadyHeader(file.data(), file.size(), file.size(), h), data::WadyHeaderError::None);
        data::WadyTrack t;
        ASSERT_TRUE(data::openWadyTrack(t, h, memoryReader(source)));
        // Filled with ones so that silence has to be written by the reader; samples it left
        // untouched would fail the comparison with zero.
        std::vector<int16_t> out(size_t(rate) * 2 * 4, 1);
        for (int s = 0; s < 4; ++s) data::readWadyFrames(t, out.data() + size_t(s) * rate * 2, rate, c.playOnce);
        for (size_t i = 0; i < out.size(); ++i) {
            int16_t expected = i / 2 < c.audibleFrames ? straight[i] : 0;
            ASSERT_EQ(out[i], expected) << c.what << ", sample " << i;
        }
    }
}

// Makes a rising tone with its third harmonic. The two amplitudes add up to at most 15000, well
// inside 16 bits, and the second channel is tuned 1% higher so that the channels differ.
kit::PcmAudio sweep(int rate, int channels, double seconds) {
    kit::PcmAudio a;
    a.rate = rate;
    a.channels = channels;
    size_t frames = size_t(rate * seconds);
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        // The phase is f * t with f itself growing, so the pitch heard rises twice as fast as f:
        // from 110 Hz to 110 + 1800 = 1910 Hz at the end of the first channel.
        double f = 110.0 + 900.0 * t / seconds;
        for (int c = 0; c < channels; ++c)
            a.samples.push_back(int16_t(12000 * std::sin(2 * M_PI * f * t * (1 + 0.01 * c)) +
                                        3000 * std::sin(2 * M_PI * 3 * f * t)));
    }
    return a;
}

TEST(WadyEncoder, EncodedTrackDecodesCloseAndLoopsWithoutASeam) {
    kit::PcmAudio audio = sweep(22050, 2, 1.5);
    data::WadyEncodeOptions options;
    options.loopStartFrame = 5000;
    Bytes file;
    std::string error;
    ASSERT_TRUE(data::encodeWady(audio, options, file, error)) << error;
    data::WadyHeader h;
    ASSERT_EQ(data::readWadyHeader(file.data(), file.size(), file.size(), h), data::WadyHeaderError::None);
    // The option counts frames and the header counts coded bytes: 5000 stereo frames are 10000
    // bytes.
    EXPECT_EQ(h.loopStart, 10000);
    EXPECT_EQ(h.endOffset, h.length);
    kit::PcmAudio decoded;
    ASSERT_TRUE(data::decodeWadyOnce(file.data(), file.size(), decoded));
    // Must stop the test on a mismatch, because the ratio below reads both arrays with a single
    // count and the predictor checks index into the decoded samples.
    ASSERT_EQ(decoded.samples.size(), audio.samples.size());
    EXPECT_GT(data::signalToNoiseDb(audio.samples.data(), decoded.samples.data(), audio.samples.size()), 30.0);
    // The stored predictors are what a straight decode has just before the loop start.
    EXPECT_EQ(h.loopLeft, decoded.samples[9998]);
    // Frame 4999 is the last before the loop start, and its two samples sit at 9998 and 9999.
    EXPECT_EQ(h.loopRight, decoded.samples[9999]);

    // Refusals: rates and channels the track cannot hold, a loop start outside, no samples.
    kit::PcmAudio three = audio;
    // The 66150 samples still divide evenly by three, so the channel count is the only thing wrong
    // with this input.
    three.channels = 3;
    kit::PcmAudio slow = audio;
    slow.rate = 500;
    kit::PcmAudio empty = audio;
    empty.samples.clear();
    data::WadyEncodeOptions late;
    // Equal to the frame count, hence one past the last frame: the smallest loop start that lies
    // outside.
    late.loopStartFrame = int64_t(audio.frames());
    EXPECT_FALSE(data::encodeWady(three, {}, file, error));
    EXPECT_FALSE(data::encodeWady(slow, {}, file, error));
    EXPECT_FALSE(data::encodeWady(empty, {}, file, error));
    EXPECT_FALSE(data::encodeWady(audio, late, file, error));
}

TEST(WavFile, ReadsTheCommonFormatsAndRefusesBrokenFiles) {
    kit::PcmAudio a;
    a.rate = 8000;
    a.channels = 2;
    a.samples = {0, 1000, -1000, 32767, -32768, 5};
    Bytes wav = kit::writeWav(a);
    kit::PcmAudio back;
    std::string error;
    ASSERT_TRUE(kit::readWav(wav.data(), wav.size(), back, error)) << error;
    EXPECT_EQ(back.rate, 8000);
    EXPECT_EQ(back.samples, a.samples);
    // A file cut inside its data keeps its whole frames.
    ASSERT_TRUE(kit::readWav(wav.data(), wav.size() - 3, back, error));
    // Three stereo frames take 12 bytes. Cutting 3 leaves 9, which holds two whole frames of 4
    // bytes, or four samples.
    EXPECT_EQ(back.samples.size(), 4u);
    // 8-bit samples are centred on 128.
    Bytes eight = kit::wavHeader(8000, 1, 2);
    // Offset 34 of the plain 44-byte WAV header is the bit depth. The unsigned byte 255 then
    // becomes (255 - 128) * 256 = 32512.
    kit::writeU16(eight.data() + 34, 8);
    eight.push_back(128);
    eight.push_back(255);
    ASSERT_TRUE(kit::readWav(eight.data(), eight.size(), back, error)) << error;
    EXPECT_EQ(back.samples, (std::vector<int16_t>{0, 127 * 256}));
    Bytes noRiff = wav;
    noRiff[0] = 'X';
    Bytes adpcm = wav;
    // Offset 20 is the format tag, where 1 is plain PCM and 2 is ADPCM; offset 22, changed below,
    // is the channel count.
    kit::writeU16(adpcm.data() + 20, 2);
    Bytes noChannels = wav;
    kit::writeU16(noChannels.data() + 22, 0);
    for (const Bytes* bad : {&noRiff, &adpcm, &noChannels})
        EXPECT_FALSE(kit::readWav(bad->data(), bad->size(), back, error));
    // Thirty bytes end inside the format chunk, before the bit depth has been reached.
    EXPECT_FALSE(kit::readWav(wav.data(), 30, back, error));
}

}  // namespace

namespace {

// Runs the built executable through a shell, so it also covers argument parsing, file handling and
// exit statuses, which the in-process tests leave out.
TEST(WadyTool, SpeechSurvivesEncodeAndDecode) {
    testing_support::TempDir dir;
    std::string speech = std::string(ORBE_TEST_MEDIA) + "/speech.wav";
    std::string tool = testing_support::shellQuote(ORBE_TOOL_EXE) + " wady ";
    auto r = testing_support::runCommand(tool + "encode " + testing_support::shellQuote(speech) + " -o " +
                                         dir / "speech.wady" + " --loop-start 1000");
    // Later steps read the file this command writes, so a failure ends the test here and shows the
    // tool's own output.
    ASSERT_EQ(r.status, 0) << r.output;
    r = testing_support::runCommand(tool + "decode " + dir / "speech.wady" + " -o " + dir / "back.wav");
    ASSERT_EQ(r.status, 0) << r.output;
    Bytes original, back;
    ASSERT_TRUE(kit::readWholeFile(speech, original));
    ASSERT_TRUE(kit::readWholeFile(dir / "back.wav", back));
    kit::PcmAudio a, b;
    std::string error;
    ASSERT_TRUE(kit::readWav(original.data(), original.size(), a, error)) << error;
    ASSERT_TRUE(kit::readWav(back.data(), back.size(), b, error)) << error;
    // Equal lengths show that nothing was padded or dropped, and the ratio below needs them since
    // it takes one count for both arrays.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    EXPECT_EQ(b.rate, a.rate);
    double snr = data::signalToNoiseDb(a.samples.data(), b.samples.data(), a.samples.size());
    std::printf("speech %d Hz: encode-then-decode SNR %.1f dB\n", a.rate, snr);
    EXPECT_GT(snr, 40.0);

    // Usage and input faults: exit status 2 for usage, 1 for files.
    EXPECT_EQ(testing_support::runCommand(tool + "encode " + testing_support::shellQuote(speech)).status, 2);
    // The output option is given, so the unknown action alone accounts for the usage status.
    EXPECT_EQ(testing_support::runCommand(tool + "mix a -o b").status, 2);
    // The number is well formed, so it passes as usage; it fails only against the length of the
    // recording, which counts as a file fault.
    EXPECT_EQ(testing_support::runCommand(tool + "encode " + testing_support::shellQuote(speech) + " -o " +
                                          dir / "x.wady" + " --loop-start 99999999").status, 1);
    // A WAV file given to the decoder is readable but is not a WADY track, so it ends with the
    // same status as the missing file below.
    EXPECT_EQ(testing_support::runCommand(tool + "decode " + testing_support::shellQuote(speech) + " -o " +
                                          dir / "x.wav").status, 1);
    EXPECT_EQ(testing_support::runCommand(tool + "decode " + dir / "missing" + " -o " + dir / "x.wav").status, 1);
}

}  // namespace
