// Conversions keep no state from one text to the next, and two threads can
// convert at once: the descriptors are shared for the process's life.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kit/text_encoding.h"

namespace {

const std::string kHiragana = "\x82\xa0\x82\xa2";   // "あい" in CP932
const std::string kHiraganaUtf8 = "\xe3\x81\x82\xe3\x81\x84";

TEST(TextEncoding, AFaultyTextLeavesNothingForTheNextOne) {
    struct Case {
        const char* what;
        std::string before;
        kit::Encoding from;
        // Sets both expectations: a faulty text must make convertText return false and leave a '?'
        // in the output, a clean one neither.
        bool faulty;
    };
    const Case cases[] = {
        {"a CP932 text cut after a lead byte", std::string("\x82\xa0\x82", 3), kit::Encoding::Cp932, true},
        {"a CP932 text with a byte that has no character", std::string("a\xa0\x82\xa0", 4), kit::Encoding::Cp932, true},
        {"a UTF-8 text cut inside a character", std::string("\xe3\x81", 2), kit::Encoding::Utf8, true},
        {"a clean text", "abc", kit::Encoding::Cp932, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        // Converts to the other encoding of the pair.
        kit::Encoding to = c.from == kit::Encoding::Utf8 ? kit::Encoding::Cp932 : kit::Encoding::Utf8;
        bool clean = kit::convertText(c.before, c.from, to, out);
        EXPECT_EQ(clean, !c.faulty);
        // Holds only while no text in the table contains a '?' of its own.
        EXPECT_EQ(out.find('?') != std::string::npos, c.faulty) << "a fault is marked";
        // Runs after each case, so a lead byte 0x82 left over from the first one would pair with
        // the next byte here and spoil the result.
        EXPECT_EQ(kit::cp932ToUtf8(kHiragana), kHiraganaUtf8);
        EXPECT_EQ(kit::utf8ToCp932(kHiraganaUtf8), kHiragana);
        EXPECT_EQ(kit::cp932CodeToUnicode(0x82A0), U'あ');
        EXPECT_EQ(kit::cp932CodeToUnicode(0x00A0), 0u) << "a code without a character";
    }
}

TEST(TextEncoding, ThreadsConvertAtOnceAndEachGetsItsOwnText) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    // Sized before the threads start; each writes only its own element, so no lock is needed.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            // Each thread converts its own text, in both directions, and code points.
            std::string cp932 = kHiragana + std::to_string(t);
            std::string utf8 = kHiraganaUtf8 + std::to_string(t);
            // A digit has the same value in CP932 and Unicode, so thread 2 expects 0x32 back; this
            // needs kThreads to stay at ten or below.
            uint16_t codes[2] = {0x82A0, uint16_t('0' + t)};
            for (int i = 0; i < kRounds; ++i) {
                // Cleared every round, so an earlier round's result cannot pass for this one.
                char32_t points[2] = {};
                kit::cp932CodesToUnicode(codes, 2, points);
                if (kit::cp932ToUtf8(cp932) != utf8 || kit::utf8ToCp932(utf8) != cp932 || points[0] != U'あ' ||
                    points[1] != char32_t('0' + t))
                    ++wrong[t];
            }
        });
    }
    // Joining comes before the counts are read, and before the vector they sit in goes away.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
