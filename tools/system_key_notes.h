// The keys of the "_sys_mes" and "_system" definition files, as the engine's
// reader takes them, with their parameters and what they do: the words of the
// authors' reference. The engine's own key tables live in the game layer,
// which orbe-tool does not link; a test holds this list to them.
#pragma once

namespace tool {

// One row of the reference: a key together with its section. All four members point at string
// literals, so the rows own nothing, need no freeing and can be built at compile time. Rows are
// filled by position, so a change in the order of the members means changing every row below. The
// table has no end mark; its length comes from its rows, and a loop over it must use that length.
struct SystemKeyNote {
    // The rows of "_sys_mes" all stand before those of "_system". A reader that prints a heading
    // whenever this text changes therefore gets each section once, and a new row belongs with its
    // own section. The members are pointers, so compare the text and not the addresses.
    const char* section;      // "_sys_mes" or "_system"
    // FLTnn is the one key here that stands for several. A plain text comparison with a real key
    // such as FLT07 does not find it, so a lookup has to treat it apart. The other keys are
    // written exactly as they are, including the + and - at the end of VOL_BTN+ and VOL_BTN-.
    const char* key;          // "FLTnn" stands for FLT00 ... FLT31
    // Names are separated by commas in the order in which the values are written. "(X,Y,VALUE) x
    // N" means that the group in brackets is repeated N times: TEXT_SPD with N = 3 takes 4 values
    // and then 3 groups of 3, which makes 13 in all.
    const char* parameters;
    // A short phrase without a capital or a full stop. Keys that are read but change nothing are
    // listed too, marked as accepted, because the list follows what the reader takes and not just
    // what has an effect.
    const char* meaning;
};

// clang-format off
inline constexpr SystemKeyNote kSystemKeyNotes[] = {
    {"_sys_mes", "CONFIRM_SAVED", "TEXT", "accepted; no panel shows it"},
    {"_sys_mes", "CONFIRM_EXIT", "TEXT", "the panel that asks to end the game"},
    {"_sys_mes", "CONFIRM_KAISO", "TEXT", "the panel that asks to end a gallery replay"},
    {"_sys_mes", "CONFIRM_TITLE", "TEXT", "the panel that asks to return to the title"},
    {"_sys_mes", "CONFIRM_LOAD", "TEXT", "the panel that asks to load a save"},
    {"_sys_mes", "CONFIRM_DELETE", "TEXT", "the panel that asks to delete a save"},
    {"_sys_mes", "CONFIRM_QL", "TEXT", "accepted; no panel shows it"},
    {"_sys_mes", "CONFIRM_QS", "TEXT", "the notice after a quick save"},
    {"_sys_mes", "CONFIRM_OVERCOPY", "TEXT", "the panel that asks to copy onto a used slot"},
    {"_sys_mes", "CONFIRM_OVERSAVE", "TEXT", "the panel that asks to save onto a used slot"},
    {"_sys_mes", "CONFIRM_CHANGE_NAME", "TEXT", "the name-entry panel of SETNAME when the script gives no prompt"},
    {"_sys_mes", "CONFIRM_CANTSAVE", "TEXT", "the notice when saving on the quick-save or automatic-save page"},
    {"_sys_mes", "CONFIRM_GRA", "X,Y,CENTRED", "where the panel's picture stands, instead of a text"},
    {"_system", "VOLUME_KNOB", "N", "0: sliders show the knob picture; N: a filled bar in steps of N pixels"},
    {"_system", "TW_SAMPLE_TYPE", "N", "how the configuration screen shows the message-window sample (0 or 1)"},
    {"_system", "SAVE_DEL_RECT", "X1,Y1,X2,Y2", "the rectangle the save screen lights while a delete is pending"},
    {"_system", "TEXT_SPD", "N,DEFAULT,W,H,(X,Y,VALUE) x N", "N text-speed level buttons instead of the slider"},
    {"_system", "AUTO_SPD", "N,DEFAULT,W,H,(X,Y,VALUE) x N", "up to five auto-mode speed level buttons instead of the slider"},
    {"_system", "QB_TYPE", "N", "quick-button drawing style"},
    {"_system", "QB_OM_OFS", "X,Y", "offset of the quick buttons' hover mark"},
    {"_system", "CFG_OM", "FIRST,COUNT,PICTURE,DX,DY", "the mark picture and offset of configuration controls FIRST on"},
    {"_system", "BLOG_DARK", "A,B,C,D", "backlog screen shading"},
    {"_system", "BLOG_TYPE", "N", "backlog screen style"},
    {"_system", "BLOG_EXIT", "X1,Y1,X2,Y2", "the backlog screen's exit button"},
    {"_system", "FILTER_PAGE", "X1,Y1,X2,Y2", "the button to the character-voice page of the configuration screen"},
    {"_system", "FILTER_BUTTON", "W,H,ONX,ONY,OFFX,OFFY", "size and offsets of every character row's on and off buttons"},
    {"_system", "FILTER_VOLUME", "W,H,DX,DY", "size and offset of every character row's volume slider"},
    {"_system", "FILTER_TEST", "W,H,DX,DY", "size and offset of every character row's voice-test button"},
    {"_system", "FILTER_REVERSE", "N", "the character on/off buttons show the opposite state"},
    {"_system", "FLTnn", "NAME,X,Y,DEFAULT", "character voice row nn (00-31): voice name, position, default volume"},
    {"_system", "VOL_BAR_SIZE", "W,H", "size of the ten-channel volume bars"},
    {"_system", "VOL_MUTE_SIZE", "W,H", "size of the mute and sound-on buttons"},
    {"_system", "VOL_BTN_SIZE", "W,H", "accepted, without effect"},
    {"_system", "VOL_BTN+", "W,H", "accepted, without effect"},
    {"_system", "VOL_BTN-", "W,H", "accepted, without effect"},
    {"_system", "VOL_SET", "CH,X,Y,DEFAULT,MUTEX,MUTEY,ONX,ONY,BW,BH", "volume channel CH (0-9) of the ten-channel layout"},
    {"_system", "VOL_MASTER", "CH", "the channel that is the master volume"},
    {"_system", "VOL_BGM", "CH", "the channel of the music volume"},
    {"_system", "VOL_CV", "CH", "the channel of the voice volume"},
    {"_system", "VOL_SE", "CH", "the channel of the sound-effect volume"},
    {"_system", "VOL_LPSE", "CH", "the channel of the looping-sound volume"},
    {"_system", "VOL_SYS", "CH", "the channel of the system-sound volume"},
    {"_system", "VOL_BGCV", "CH", "the channel of the background-voice volume"},
    {"_system", "VOL_TEST_SIZE", "W,H", "size of the sound-test buttons"},
    {"_system", "VOL_TEST_CV", "X,Y,NAME", "the voice test button"},
    {"_system", "VOL_TEST_SE", "X,Y,NAME", "the sound-effect test button"},
    {"_system", "VOL_TEST_LPSE", "X,Y,NAME", "the looping-sound test button"},
    {"_system", "VOL_TEST_SYS", "X,Y,NAME", "the system-sound test button"},
    {"_system", "VOL_TEST_BGCV", "X,Y,NAME", "the background-voice test button"},
};
// clang-format on

}  // namespace tool
