#include "engine/install_settings.h"

#include <cctype>

#include "engine/engine.h"
#include "kit/files.h"
#include "kit/settings_store.h"

namespace engine {

using namespace data;  // the _CONFIG.ORB field readers

namespace {

constexpr int32_t kPresetSizes[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}};
constexpr int32_t kDefaultAutoSpeed = 127;   // G69 when the byte is 0
constexpr int32_t kDefaultTextSpeed = 100;   // G58 when the byte is 0

LayoutRect readRect(const ConfigBlock& b, size_t at) {
    LayoutRect r;
    r.x1 = blockInt16(b, at);
    r.y1 = blockInt16(b, at + 2);
    r.x2 = blockInt16(b, at + 4);
    r.y2 = blockInt16(b, at + 6);
    r.defined = r.x1 > 0 && r.y1 > 0 && r.x2 > 0 && r.y2 > 0;
    return r;
}

// Entries whose flag follows the x of their first corner instead.
LayoutRect readRectByX(const ConfigBlock& b, size_t at, size_t flagAt) {
    LayoutRect r = readRect(b, at);
    r.defined = blockInt16(b, flagAt) != 0;
    return r;
}

template <size_t N>
void readInt16s(const ConfigBlock& b, size_t at, std::array<int16_t, N>& out) {
    for (size_t i = 0; i < N; ++i) out[i] = blockInt16(b, at + 2 * i);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void readLayoutTable(InstallSettings& s, const ConfigBlock& b) {
    auto& t = s.layout;
    t.fill(LayoutRect{});
    t[72] = readRect(b, 736);
    t[230] = readRectByX(b, 744, 744);
    for (int i = 0; i < 32; ++i) t[i] = readRect(b, 760 + 8 * i);
    t[71] = readRect(b, 1016);
    for (int i = 0; i < 16; ++i) {
        size_t at = 1024 + 12 * i;
        LayoutRect r = readRect(b, at + 4);
        r.name = upper(blockText(b, at, 4));
        r.defined = r.defined && !r.name.empty();
        t[32 + i] = r;
    }
    for (int g = 0; g < 4; ++g) {
        size_t at = 1216 + 34 * g;
        s.layoutGroupVariable[g] = blockUint16(b, at);
        for (int k = 0; k < 4; ++k) {
            LayoutRect r = readRect(b, at + 2 + 8 * k);
            r.defined = r.defined && s.layoutGroupVariable[g] != 0;
            t[48 + 4 * g + k] = r;
        }
    }
    for (int i = 0; i < 7; ++i) t[82 + i] = readRect(b, 1352 + 8 * i);
    for (int i = 0; i < 7; ++i) t[64 + i] = readRect(b, 1408 + 8 * i);
    for (int i = 0; i < 9; ++i) t[73 + i] = readRect(b, 1600 + 8 * i);
    t[228] = readRectByX(b, 1776, 1776);
    t[229] = readRectByX(b, 1784, 1784);
    // 231-234 come in two pairs, each defined by the x of its first entry.
    for (int pair = 0; pair < 2; ++pair) {
        size_t first = 1888 + 16 * pair;
        for (int k = 0; k < 2; ++k) t[231 + 2 * pair + k] = readRectByX(b, first + 8 * k, first);
    }
}

void readSaveScreenLayout(InstallSettings& s, const ConfigBlock& b) {
    int32_t* slot[] = {&s.slotWidth, &s.slotHeight, &s.slotOriginX, &s.slotOriginY,
                       &s.slotStepX, &s.slotStepY,  &s.slotTextX,   &s.slotTextY};
    for (int i = 0; i < 8; ++i) *slot[i] = blockInt16(b, 1472 + 2 * i);
    int32_t* page[] = {&s.pageButtonWidth, &s.pageButtonHeight, &s.pageButtonX,
                       &s.pageButtonY,     &s.pageButtonStepX,  &s.pageButtonStepY};
    for (int i = 0; i < 6; ++i) *page[i] = blockInt16(b, 1488 + 2 * i);
    s.thumbInSlot = b[1500];
    s.thumbWidth = blockInt16(b, 1504);
    s.thumbHeight = blockInt16(b, 1506);
    s.thumbX = blockInt16(b, 1508);
    s.thumbY = blockInt16(b, 1510);
    s.closeButtonRect = readRect(b, 1512);
    s.deleteButtonRect = readRect(b, 1520);
    s.slotColumns = b[1528] ? b[1528] : 2;
    s.slotRows = b[1529] ? b[1529] : 5;
    s.savePages = b[1530] ? b[1530] : 10;
    s.autoSavePage = b[1531];
    s.quickSavePage = b[1532];
    s.slotColumnMajor = b[1533];
    s.commentWrap = b[1534];
    s.commentLinePitch = b[1535];
    LayoutRect* rects[] = {&s.copyButtonRect, &s.moveButtonRect, &s.prevPageButtonRect,
                           &s.nextPageButtonRect, &s.toSaveButtonRect, &s.toLoadButtonRect};
    for (int i = 0; i < 6; ++i) *rects[i] = readRect(b, 1696 + 8 * i);
    int32_t* pos[] = {&s.commentX, &s.commentY, &s.dateX, &s.dateY, &s.timeX, &s.timeY};
    for (int i = 0; i < 6; ++i) *pos[i] = blockInt16(b, 1744 + 2 * i);
    s.commentTextSize = b[1758];
    s.dateTextSize = b[1759];
    s.latestMarkX = blockInt16(b, 1760);
    s.latestMarkY = blockInt16(b, 1762);
}

}  // namespace

void applyConfigBlock(InstallSettings& s, const ConfigBlock& b) {
    s.block = b;
    s.gameName = blockText(b, 0, 64);
    s.windowCaption = blockText(b, 64, 64);
    s.registryKey = blockText(b, 128, 32);
    s.registrySection = blockText(b, 160, 32);
    if (s.registryKey.empty()) s.registryKey = s.gameName;
    if (s.registrySection.empty()) s.registrySection = s.windowCaption;
    for (int i = 0; i < 4; ++i) s.defaultNames[i] = blockText(b, 192 + 16 * i, 16);
    for (int i = 0; i < kMusicTracks; ++i) s.musicLoopStart[i] = blockUint16(b, 384 + 2 * i);
    s.screenWidth = blockInt16(b, 512);
    s.screenHeight = blockInt16(b, 514);
    if (b[520] < 4) {
        s.screenWidth = kPresetSizes[b[520]][0];
        s.screenHeight = kPresetSizes[b[520]][1];
    }
    s.fontType = b[516];
    s.preferMeiryo = b[517];
    s.configFontSize = b[518];
    s.indent = b[522];
    s.derivedCounts = b[523];
    s.textMode = b[524];
    s.centredNames = b[525];
    s.nameBracketMode = b[526];
    s.windowSizeMode = b[527];
    readInt16s(b, 528, s.messageWindowGeometry);
    s.spriteAnchorMode = b[552];
    s.spriteAnchorPercent = b[553];
    s.spriteAnchorOffset = b[554];
    s.faceAnchorX = b[555];
    s.faceAnchorY = b[556];
    s.faceBaseX = static_cast<int8_t>(b[557]);
    s.faceBaseY = static_cast<int8_t>(b[558]);
    s.faceNarrowsText = b[559];
    readInt16s(b, 560, s.nameFaceWindowGeometry);
    // One byte gives both the ruby glyph size and its raise.
    s.rubySize = b[584] ? b[584] : 10;
    s.rubyRaise = b[584] ? b[584] : 7;
    s.clickIconPingPong = b[588];
    s.clickIconFrames = b[589];
    s.clickIconDelay = b[590];
    s.nameInsideText = b[591];
    readInt16s(b, 592, s.windowPositions);
    s.rightClickSubMode = b[609];
    s.configScreenOption = b[610];
    s.heartBitmap = b[612];
    s.volumeLayout = b[613];
    s.replayQuickButtons = b[614];
    s.clickIconX = blockInt16(b, 616);
    s.clickIconY = blockInt16(b, 618);
    s.quickButtonZoom = b[622];
    s.quickButtonScreenRelative = b[623];
    readInt16s(b, 624, s.quickButtonPositions);
    s.standardPositionsMode = b[704];
    for (int i = 0; i < kStandardPositions; ++i) {
        int32_t v = blockInt16(b, 706 + 2 * i);
        s.standardPositions[i] = s.standardPositionsMode == 1 ? v * s.screenWidth / 100 : v;
    }
    readLayoutTable(s, b);
    s.soundOption = b[1464];
    readSaveScreenLayout(s, b);
    for (int i = 0; i < 6; ++i) s.configDefaults1544[i] = b[1544 + i];
    s.panelYesOffsetX = blockInt16(b, 1552);
    s.panelYesOffsetY = blockInt16(b, 1554);
    s.panelNoOffsetX = blockInt16(b, 1556);
    s.panelNoOffsetY = blockInt16(b, 1558);
    s.choiceListValue = blockInt16(b, 1560);
    s.panelTextTop = blockInt16(b, 1564);
    s.defaultScreenMode = b[1568];
    s.defaultSoundGlobal = b[1574];
    readInt16s(b, 1672, s.configScreenValues);
    readInt16s(b, 1792, s.backlogGeometry);
    s.backlogOption = b[1820];
    for (int i = 0; i < kColours; ++i)
        s.colours[i] = 0xFF000000u | (static_cast<uint32_t>(blockInt32(b, 1824 + 4 * i)) & 0xFFFFFFu);
    for (int i = 0; i < kKeyLocks; ++i) s.keyLocks[i] = b[1856 + i];
    s.choiceCentreY = blockInt16(b, 1872);
    s.choiceLeftX = blockInt16(b, 1874);
    s.choiceGap = b[1876];
    for (int i = 0; i < 32; ++i) s.configValues[i] = b[2016 + i];
}

std::string gameKeySection(const InstallSettings& s) {
    return "Software\\" + s.registryKey + "\\" + s.registrySection;
}

void readEngineKey(InstallSettings& s, const kit::SettingsStore& store) {
    s.gameSetDir = kit::settingsReadText(store, kEngineKeySection, "GAME_SET_DIR", "");
    s.logInit = kit::settingsReadInt(store, kEngineKeySection, "OB_LOG_INIT", 0);
    s.logErr = kit::settingsReadInt(store, kEngineKeySection, "OB_LOG_ERR", 0);
    s.logSeq = kit::settingsReadInt(store, kEngineKeySection, "OB_LOG_SEQ", 0);
}

void readGameKey(InstallSettings& s, const kit::SettingsStore& store) {
    std::string section = gameKeySection(s);
    auto text = [&](const char* name, const std::string& fallback) {
        return kit::settingsReadText(store, section, name, fallback);
    };
    auto number = [&](const char* name, int32_t fallback) { return kit::settingsReadInt(store, section, name, fallback); };
    s.cdDir = text("CDDir", "");
    s.screenMode = number("CFG_SCR", s.defaultScreenMode);
    s.soundGlobal = number("SOUND_GLOBAL", s.defaultSoundGlobal);
    s.fullScreenX = number("FS_X", 0);
    s.fullScreenY = number("FS_Y", 0);
    s.fontPrimitive = number("FONT_PRIMITIVE", 0);
    s.namesEdited = false;
    for (int i = 0; i < 4; ++i) {
        std::string key = "NAME" + std::to_string(i + 1);
        s.names[i] = text(key.c_str(), s.defaultNames[i]);
        if (s.names[i] != s.defaultNames[i]) s.namesEdited = true;
    }
    s.movieDelay = number("ANIM_SAFE", 3);
    s.movieType = number("ANIM_TYPE", 0);
    s.fontName = text("FONT_NAME", "");
    s.fontBold = number("FONT_BOLD", 0);
    s.fontAdjust = number("FONT_ADJ", 0);
    s.fontYAdjust = number("FONT_Y_ADJ", 0);
    s.initLog = number("INIT_LOG", 0);
}

std::array<int32_t, kStandardPositions> derivedStandardPositions(int32_t screenWidth) {
    const int32_t c = screenWidth / 2;
    if (screenWidth == 800)
        return {c,       c - 150, c + 150, c - 250, c,       c + 250, c - 250, c - 100,
                c + 100, c + 250, c - 300, c - 150, c,       c + 150, c + 300};
    return {c,       c - 200, c + 200, c - 320, c,       c + 320, c - 450, c - 150,
            c + 150, c + 450, c - 500, c - 250, c,       c + 250, c + 500};
}

int32_t readInstallSettings(Engine& engine) {
    InstallSettings& s = engine.settings;
    readEngineKey(s, engine.kit.settings);
    if (!s.gameSetDir.empty()) {
        std::string dir = s.gameSetDir == kAutoDirectoryWord ? kAutoDirectoryName : s.gameSetDir;
        kit::changeDirectory(kit::cp932ToUtf8(dir));
    }
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(kit::resolvePath(kConfigFileName), bytes)) return 1;
    applyConfigBlock(s, configBlockFromBytes(bytes));
    readGameKey(s, engine.kit.settings);
    auto& G = engine.banks.G;
    const ConfigBlock& b = s.block;
    G[57] = s.soundGlobal;
    G[66] = b[1569];
    G[63] = b[1570];
    G[54] = b[1571];
    G[55] = b[1572];
    G[56] = b[1573];
    G[48] = b[1576];
    G[47] = b[1577];
    G[46] = b[1578];
    G[69] = b[1579] ? b[1579] : kDefaultAutoSpeed;
    G[58] = b[1580] ? b[1580] : kDefaultTextSpeed;
    G[65] = b[1581];
    G[67] = b[1544];
    s.messageFontSize = s.configFontSize + s.fontAdjust;
    return 0;
}

void rederiveLayoutValues(Engine& engine) {
    const InstallSettings& s = engine.settings;
    auto& S = engine.banks.S;
    auto positions = s.standardPositionsMode ? s.standardPositions : derivedStandardPositions(s.screenWidth);
    for (int i = 0; i < kStandardPositions; ++i) S[70 + i] = positions[i];
    for (int i = 55; i <= 69; ++i) S[i] = 0;
    for (int i = 170; i <= 174; ++i) S[i] = 255;
}

void rederiveTextSpeed(Engine& engine) {
    constexpr int kTextSpeedSlider = 81;   // the configuration control of the speed slider
    const auto& G = engine.banks.G;
    int32_t& speed = engine.messageWindow.textSpeed;
    if (engine.configScreen.controlDefined[kTextSpeedSlider]) {
        speed = G[58];
        const auto& sys = engine.systemSettings;
        if (sys.textSpeedLevelCount > 0) {
            int32_t level = G[58];
            if (level >= 0 && level < sys.textSpeedLevelCount && level < screens::kTextSpeedLevels)
                speed = sys.textSpeedLevels[level];
        }
    } else {
        speed = G[61] != 0 ? text::kInstantTextSpeed : text::kDefaultTextSpeed;
    }
}

}  // namespace engine
