// The kit's sound: sound handles (a whole decoded sound each) and streams (a
// ring the engine refills), mixed by kit/sound_mixer. The sdl backend plays
// the mix through an audio device; without one (headless, or no device) the
// kit mixes in virtual time at every present, so what plays and when it ends
// follow the kit's clock exactly, and the mix can be written to a WAV file.
//
// Handles are int32_t, -1 for none. Volumes 0-255 are linear amplitude
// (255 = as recorded, 0 = silent); streams take a volume in hundredths of a
// decibel (0 = as recorded, -10000 = silent).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct Kit;

// Opens the sound output: the audio device (sdl) or the virtual output
// (headless). False when the sdl backend finds no device; sounds still load,
// play and end in virtual time then, unheard.
bool kitOpenSoundOutput(Kit& kit);
bool kitSoundOutputOpen(Kit& kit);
// Closes the output, releases every sound and writes the captured mix.
void kitCloseSoundOutput(Kit& kit);
// Records everything mixed in virtual time, written as a WAV at close.
void kitCaptureSound(Kit& kit, const std::string& wavPath);
// Mixes the time that has passed on the kit's clock (virtual output only; kitPresent calls it).
void kitAdvanceSound(Kit& kit);

// Sounds. A kit path is a file or an entry of the kit-format archive standing
// for its folder. Ogg Vorbis and 16-bit WAV are read.
int32_t kitLoadSound(Kit& kit, const std::string& kitPath);
int32_t kitLoadSoundFromBytes(Kit& kit, const uint8_t* bytes, size_t size);
// Ogg Vorbis music decoded as it plays (a few seconds ahead, at every present)
// instead of whole at load; the handle works like any other. Other formats
// load whole.
int32_t kitLoadStreamedSound(Kit& kit, std::vector<uint8_t> bytes);
void kitDeleteSound(Kit& kit, int32_t handle);
// Lowers the sound to silence over ms milliseconds inside the mixer, then
// releases it; the handle is gone at once.
void kitFadeOutAndDeleteSound(Kit& kit, int32_t handle, int32_t ms);
bool kitPlaySound(Kit& kit, int32_t handle, bool loop);
void kitStopSound(Kit& kit, int32_t handle);
bool kitSoundPlaying(Kit& kit, int32_t handle);
void kitSetSoundVolume(Kit& kit, int32_t handle, int32_t volume);
// The volume last set (0-255), or -1 for no sound.
int32_t kitSoundVolume(Kit& kit, int32_t handle);
// The frame a looping sound returns to, in samples of the sound as recorded.
void kitSetSoundLoopStart(Kit& kit, int32_t handle, int64_t sample);
// The sound's rate as recorded (0 for no sound).
int32_t kitSoundRate(Kit& kit, int32_t handle);

// Streams: a ring of ringFrames frames of 16-bit samples at the stream's own
// rate, one or two channels. The engine writes the ring (kitStreamRing), then
// calls kitStreamRingWritten; it rewrites only frames the play position has left.
int32_t kitOpenStream(Kit& kit, int32_t rate, int32_t channels, int32_t ringFrames);
int16_t* kitStreamRing(Kit& kit, int32_t stream);
void kitStreamRingWritten(Kit& kit, int32_t stream);
// Starts the stream from the ring's start, or continues a paused one; with
// loop false it ends at the end of the ring.
void kitPlayStream(Kit& kit, int32_t stream, bool loop);
void kitPauseStream(Kit& kit, int32_t stream);
bool kitStreamPlaying(Kit& kit, int32_t stream);
// The frame of the ring being played.
int64_t kitStreamPosition(Kit& kit, int32_t stream);
// The stream's frames heard since it started, now: where the mixer's last pass
// left it, carried on by the kit's clock since that pass began to be heard.
// -1 before its first frame is heard. A movie's clock follows it.
int64_t kitStreamHeardFrames(Kit& kit, int32_t stream);
void kitSetStreamVolume(Kit& kit, int32_t stream, int32_t hundredthsOfDb);
// A stream at a volume of 0-255, linear like sounds (a movie's sound).
void kitSetStreamLinearVolume(Kit& kit, int32_t stream, int32_t volume);
int32_t kitStreamVolume(Kit& kit, int32_t stream);
void kitCloseStream(Kit& kit, int32_t stream);

// The gain a stream volume in hundredths of a decibel gives.
float streamGain(int32_t hundredthsOfDb);

}  // namespace kit
