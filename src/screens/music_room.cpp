// The music room (viewer type 3: item i plays music number i) and the music
// buttons and track selector every viewer may show.
#include <algorithm>

#include "engine/engine.h"
#include "kit/render.h"
#include "screens/gallery.h"
#include "screens/gallery_parts.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"

namespace screens {

namespace {

constexpr int32_t kPulseFrames = 64;    // the playing item pulses once in this many draws
constexpr int32_t kPulseStep = 8;       // opacity per draw of the pulse

ViewerState& viewer(Engine& e) { return e.viewer; }
int32_t trackCount(const Engine& e) { return int32_t(e.viewer.definition.trackTitles.size()); }

// The track is noted before the music starts, because the title picture and the next and previous
// steps all work from currentTrack, which counts from 1.
void playTrack(Engine& e, int32_t track) {
    viewer(e).currentTrack = track;
    sound::playMusic(e, track);
}

// The next unlocked track in the direction, wrapping around. With every track
// locked there is nothing to play and the selector stays where it is.
void stepTrack(Engine& e, int32_t step) {
    ViewerState& v = viewer(e);
    int32_t count = trackCount(e);
    int32_t track = v.currentTrack;
    // At most count steps are tried, so the last one lands on the current track again. If that is
    // the sole unlocked track, it is started anew. With 3 tracks, stepping on from track 3 gives
    // 4, which wraps to 1.
    for (int32_t tried = 0; tried < count; ++tried) {
        track += step;
        if (track > count) track = 1;
        if (track < 1) track = count;
        if (!v.trackLocked[size_t(track - 1)]) return playTrack(e, track);
    }
}

// The music room's items in turn, wrapping at the item count.
void stepItem(Engine& e, int32_t step) {
    // Items share currentTrack as their position, but they wrap at itemCount rather than at the
    // number of titles, and trackLocked is not consulted. An empty list returns here, since
    // wrapping backwards would otherwise pick item 0.
    int32_t count = viewer(e).definition.itemCount;
    if (count <= 0) return;
    int32_t item = viewer(e).currentTrack + step;
    if (item > count) item = 1;
    if (item < 1) item = count;
    playMusicItem(e, item);
}

}  // namespace

void decideTrackLocks(Engine& e) {
    ViewerState& v = viewer(e);
    // Each track starts open and only those named in trackLimits can become locked. A limit opens
    // its track when its E entry is nonzero; an index outside the bank counts as closed. If two
    // limits name one track, the later one decides.
    v.trackLocked.fill(false);
    for (const TrackLimit& limit : v.definition.trackLimits) {
        bool open = limit.eBit >= 0 && limit.eBit < int32_t(e.banks.E.size()) && e.banks.E[size_t(limit.eBit)] != 0;
        v.trackLocked[size_t(limit.track - 1)] = !open;
    }
}

void loadTrackPictures(Engine& e) {
    ViewerState& v = viewer(e);
    // The old pictures are released before their slots are filled again. A title that fails to
    // load is not made drawable, and drawTrackTitle skips a title without a drawable.
    releaseTrackPictures(e);
    for (size_t k = 0; k < v.definition.trackTitles.size(); ++k)
        if (loadViewerPicture(e, v.definition.trackTitles[k], v.trackPictures[k])) makeViewerDrawable(e, v.trackPictures[k]);
}

void releaseTrackPictures(Engine& e) {
    for (ViewerPicture& p : viewer(e).trackPictures) releaseViewerPicture(e, p);
}

void playMusicItem(Engine& e, int32_t item) { playTrack(e, item); }

void musicButton(Engine& e, int32_t button) {
    ViewerState& v = viewer(e);
    bool musicRoom = v.definition.type == kViewerMusic;
    // As used below, 0 means nothing is playing, 1 playing and 2 paused.
    int32_t state = sound::musicState(e);
    switch (button) {
    case kButtonNext: stepItem(e, 1); break;
    case kButtonPrev: stepItem(e, -1); break;
    case kButtonExit:
        // The music room cuts its music off at once, while other viewers let it fade out.
        if (musicRoom) sound::stopMusic(e);
        else sound::fadeMusic(e, kMusicFadeStep);
        closeViewer(e);
        break;
    case kButtonPause:
        if (state == 1) sound::pauseMusic(e);
        else if (state == 2) sound::resumeMusic(e);
        break;
    case kButtonPlay:
        // With no track chosen yet, currentTrack is 0 and track 1 is played. Pressed during play,
        // this button stops the music; pressed during a pause, it resumes it.
        if (state == 0) playTrack(e, std::max(v.currentTrack, 1));
        else if (state == 1) sound::stopMusic(e);
        else sound::resumeMusic(e);
        break;
    case kButtonTrackPrev:
    case kButtonTrackNext:
        if (!musicRoom) stepTrack(e, button == kButtonTrackNext ? 1 : -1);
        break;
    case kButtonStop: sound::stopMusic(e); break;
    default: break;
    }
}

void drawTrackTitle(Engine& e, int32_t ox, int32_t oy) {
    const ViewerState& v = e.viewer;
    // The check keeps the index below inside the titles. A music room item may have a number
    // beyond the last title, and then nothing is drawn.
    if (v.currentTrack < 1 || v.currentTrack > trackCount(e)) return;
    const ViewerPicture& title = v.trackPictures[size_t(v.currentTrack - 1)];
    if (title.drawable < 0) return;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    kit::kitDrawPicture(e.kit, ox + v.definition.tracksX, oy + v.definition.tracksY, title.drawable, true);
}

void drawPlayingItem(Engine& e, int32_t ox, int32_t oy) {
    const ViewerState& v = e.viewer;
    int32_t playing = e.banks.S[script::kMusicPlaying];
    if (playing < 1 || playing > kViewerItems) return;
    // The opacity rises and falls in a triangle: counts 0 to 31 give l = 0 to 31, count 32 gives
    // 31 again and count 63 gives 0. The peak is 31 * 8 = 248.
    int32_t l = int32_t(v.drawCounter % kPulseFrames);
    if (l > kPulseFrames / 2 - 1) l = kPulseFrames - 1 - l;
    int32_t opacity = l * kPulseStep;
    drawViewerPiece(e, v.selected, ox, oy, itemRect(v.definition, playing), opacity);
    int32_t state = sound::musicState(e);
    if (state == 1) drawViewerPiece(e, v.selected, ox, oy, v.definition.buttons[kButtonPlay], opacity);
    if (state == 2) drawViewerPiece(e, v.selected, ox, oy, v.definition.buttons[kButtonPause], opacity);
}

}  // namespace screens
