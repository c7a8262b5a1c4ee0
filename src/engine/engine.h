// The one value that owns the state of every unit. Functions of the game
// units take Engine& explicitly; a test builds a fresh Engine on the headless kit.
#pragma once

#include <string>
#include <vector>

#include "engine/dispatcher_state.h"
#include "engine/frame_clock.h"
#include "engine/install_settings.h"
#include "engine/run_options.h"
#include "engine/set_definitions.h"
#include "data/archive_set.h"
#include "debug/debug_state.h"
#include "debug/small_text.h"
#include "graphics/graphics_state.h"
#include "graphics/manga_symbols.h"
#include "kit/kit.h"
#include "screens/backlog_state.h"
#include "screens/character_viewer_state.h"
#include "screens/config_state.h"
#include "screens/dictionary_state.h"
#include "screens/gallery_state.h"
#include "screens/name_panel.h"
#include "screens/panel_state.h"
#include "screens/save_screen_state.h"
#include "screens/screens_state.h"
#include "screens/selection_tree_state.h"
#include "screens/title_screen_state.h"
#include "script/error_reporter.h"
#include "scenario/interpreter.h"
#include "script/variable_banks.h"
#include "text/glyph_atlas.h"
#include "sound/sound_state.h"
#include "text/text_state.h"

struct Engine {
    kit::Kit kit;
    engine::RunOptions options;
    engine::InstallSettings settings;
    engine::FrameClock clock;
    engine::DispatcherState dispatch;
    script::VariableBanks banks;
    script::ErrorReporter errors;
    scenario::InterpreterState interp;
    data::ArchiveSet archives;
    engine::SetDefinitions sets;
    debug::DebugLogs logs;
    text::MessageWindowState messageWindow;
    text::QuickButtonState quickButtons;
    text::GlyphAtlas glyphAtlas;
    debug::SmallTextAtlas smallText;
    graphics::PictureCache pictureCache;
    graphics::UsageCaches usageCaches;
    graphics::SceneLayers layers;
    graphics::Composer composer;
    sound::SoundState sound;
    graphics::MovieState movie;
    graphics::TransitionState transition;
    graphics::MangaSymbols manga;
    screens::ChoiceState choices;
    screens::SaveState saves;
    screens::SaveScreenState saveScreen;
    screens::BacklogState backlog;
    screens::GalleryList gallery;
    screens::ConfigScreenState configScreen;
    screens::ConfigScreenView configView;
    screens::SystemSettingsState systemSettings;
    screens::PanelState panel;
    screens::NamePanelState namePanel;
    screens::SystemMenuState systemMenu;
    screens::ScreenModeState screenMode;
    screens::ViewerState viewer;
    screens::CharacterViewerState characterViewer;
    screens::DictionaryState dictionary;
    screens::SelectionTreeState selectionTree;
    screens::TitleScreenState titleScreen;
    struct WindowReport {
        int32_t width = 0, height = 0;
        std::string caption;   // UTF-8
    } windowReport;            // the window as it was at shutdown, for the state dump
    bool started = false;   // the start-up sequence ran (the shutdown's writes are due)
    // Calls that reached a handler whose screen is not built yet, in order.
    std::vector<std::string> pendingCalls;
};

// Records a call to a handler that is not built yet (kept for tests and --verbose).
void notBuilt(Engine& engine, const char* handler);
// The same for handlers called every frame: recorded once, so the list does not grow with the frames.
void notBuiltOnce(Engine& engine, const char* handler);
