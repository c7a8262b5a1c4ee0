// The symbols' command language on its own: what a program shows frame by
// frame, and what bad lines and bad byte code come to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/manga_program.h"

namespace {

using namespace graphics;

MangaProgram compiled(const std::vector<std::string>& lines) {
    MangaProgram p;
    for (const std::string& line : lines) compileMangaLine(line, p);
    finishMangaProgram(p);
    return p;
}

MangaAnimation running() {
    MangaAnimation a;
    a.state = kMangaRunning;
    return a;
}

// The frame number shown after each of n frames (0 once the symbol ended).
std::vector<int32_t> framesShown(const MangaProgram& p, int n, int32_t skip = 0) {
    MangaAnimation a = running();
    std::vector<int32_t> shown;
    for (int i = 0; i < n; ++i) {
        if (a.state != kMangaInactive && runMangaFrame(a, p, skip).ended) a.state = kMangaInactive;
        shown.push_back(a.state == kMangaInactive ? 0 : a.frame);
    }
    return shown;
}

TEST(MangaProgram, FramesFollowTheProgramWithTheDefaultWaitAndEndAtE) {
    // Each picture stays two frames (the default wait), the counted loop runs three times.
    EXPECT_EQ(framesShown(compiled({"[3,P1,P2,]", "P3,E"}), 16),
              (std::vector<int32_t>{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 0, 0}));
    // W waits its own count; T changes the wait after a frame change; "2" alone is P2.
    EXPECT_EQ(framesShown(compiled({"P1,W3,T1,2,P1,E"}), 9), (std::vector<int32_t>{1, 1, 1, 1, 1, 2, 1, 0, 0}));
    // Skipped frames count against the wait.
    EXPECT_EQ(framesShown(compiled({"P1,W4,P2,W4,E"}), 7, 1), (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 0}));
}

TEST(MangaProgram, ValuesAreAbsoluteOrRelativeAndOpacityIsKeptInRange) {
    struct Case {
        const char* line;
        int32_t MangaAnimation::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"F20,F-40", &MangaAnimation::opacity, 0},
        {"F250,F+100", &MangaAnimation::opacity, 255},
        {"F=$80", &MangaAnimation::opacity, 128},
        {"R100,R+200", &MangaAnimation::rotation, 44},
        {"X-20,X+5", &MangaAnimation::x, -15},
        {"Y=-300", &MangaAnimation::y, -300},
        {"M500,M+250", &MangaAnimation::zoom, 750},
        {"M2000,M", &MangaAnimation::zoom, 1000},   // an empty value takes the default
        {"T7,T", &MangaAnimation::defaultWait, 2},
        {"U0", &MangaAnimation::layer, 0},
        {" P 1 ", &MangaAnimation::frame, 1},
    };
    for (const Case& c : cases) {
        MangaAnimation a = running();
        // The values come before a yield: one frame runs them all.
        runMangaFrame(a, compiled({std::string(c.line) + ",~"}), 0);
        EXPECT_EQ(a.*c.field, c.expected) << c.line;
    }
}

TEST(MangaProgram, LoopsWithoutACountKeepRunningAndTellTheyNeverEnd) {
    MangaProgram forever = compiled({"[0,P1,P2,]"});
    EXPECT_EQ(framesShown(forever, 9), (std::vector<int32_t>{1, 1, 2, 2, 2, 1, 1, 2, 2}));
    MangaAnimation a = running();
    bool told = false;
    for (int i = 0; i < 20; ++i) told = runMangaFrame(a, forever, 0).neverEnds || told;
    EXPECT_TRUE(told);
    EXPECT_EQ(a.state, kMangaRunning);
    // A hold stops the program on its frame, for good.
    MangaProgram hold = compiled({"P2,H,P3"});
    a = running();
    runMangaFrame(a, hold, 0);
    runMangaFrame(a, hold, 0);
    MangaFrameResult r = runMangaFrame(a, hold, 0);
    EXPECT_TRUE(r.neverEnds);
    EXPECT_EQ(a.state, kMangaHeld);
    for (int i = 0; i < 5; ++i) runMangaFrame(a, hold, 0);
    EXPECT_EQ(a.frame, 2);
}

TEST(MangaProgram, AProgramThatNeverYieldsGivesEachFrameBackAfterTenOps) {
    // A negative count never runs down and "]" of another count does not yield.
    MangaProgram p = compiled({"[-1,X+1,]"});
    MangaAnimation a = running();
    runMangaFrame(a, p, 0);
    int32_t first = a.x;
    runMangaFrame(a, p, 0);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, kMangaOpsPerFrame);
    EXPECT_GT(a.x, first);   // it goes on in the next frame
}

TEST(MangaProgram, BadCommandsBecomeTheEndAndTheRestStillCompiles) {
    struct Case {
        const char* line;
        MangaCompile result;
    };
    const Case cases[] = {
        {"Z5", MangaCompile::BadCommand},   {"P=", MangaCompile::BadCommand},
        {"P+", MangaCompile::BadCommand},   {"PABC", MangaCompile::BadCommand},
        {"W300", MangaCompile::BadCommand}, {"X70000", MangaCompile::BadCommand},
        {"]", MangaCompile::BadCommand},    {"P1,,P2", MangaCompile::Ok},
        {"S3,Q1", MangaCompile::Ok},        {"P99999999999", MangaCompile::BadCommand},
    };
    for (const Case& c : cases) {
        MangaProgram p;
        EXPECT_EQ(compileMangaLine(c.line, p), c.result) << c.line;
    }
    // The end takes the bad command's place: the picture before it shows, then the symbol ends.
    EXPECT_EQ(framesShown(compiled({"P2,Z,P3"}), 4), (std::vector<int32_t>{2, 2, 0, 0}));
}

TEST(MangaProgram, AnEntryPastTheByteCodeSpaceIsCutAndStillEnds) {
    std::string line;
    for (int i = 0; i < 10000; ++i) line += (i % 2 ? "X+1," : "P1,");
    MangaProgram p;
    EXPECT_EQ(compileMangaLine(line, p), MangaCompile::Full);
    EXPECT_EQ(compileMangaLine("P2", p), MangaCompile::Full);   // later lines do not fit either
    finishMangaProgram(p);
    EXPECT_LE(p.length, kMangaProgramBytes);
    EXPECT_EQ(p.code[size_t(p.length - 1)], kMangaOpEnd);
    MangaAnimation a = running();
    int frames = 0;
    while (!runMangaFrame(a, p, 0).ended) ASSERT_LT(++frames, 2000);
}

TEST(MangaProgram, ByteCodeThatEndsInsideAnOpOrJumpsOutsideIsStopped) {
    struct Case {
        std::vector<uint8_t> code;
        bool bad;
    };
    const Case cases[] = {
        {{kMangaOpX, 5}, true},                             // its operand runs past the end
        {{kMangaOpLoopA, 2, 0, kMangaOpLoopAEnd, 0xE8, 0x03}, true},   // back to 1000
        {{99}, true},                                       // no such op
        {{kMangaOpYield}, false},                           // past the end counts as the end
    };
    for (const Case& c : cases) {
        MangaProgram p;
        std::copy(c.code.begin(), c.code.end(), p.code.begin());
        p.length = int32_t(c.code.size());
        MangaAnimation a = running();
        MangaFrameResult r = runMangaFrame(a, p, 0);
        if (!r.ended) r = runMangaFrame(a, p, 0);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.badCode, c.bad);
    }
}

TEST(MangaProgram, SoundsAndShakesAreHandedBackInOrder) {
    MangaAnimation a = running();
    MangaFrameResult r = runMangaFrame(a, compiled({"S2,Q1,S0,S10,~"}), 0);
    ASSERT_EQ(r.eventCount, 3);   // S0 plays nothing
    EXPECT_EQ(r.events[0].kind, MangaEventKind::Sound);
    EXPECT_EQ(r.events[0].value, 2);
    EXPECT_EQ(r.events[1].kind, MangaEventKind::Shake);
    EXPECT_EQ(r.events[2].value, 10);
}

}  // namespace
