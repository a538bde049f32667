#pragma once
// The MIDI synthesiser's library, opened when the first synthesiser is made
// rather than with the program: it brings a dozen libraries of its own (the
// glib family, sound file codecs, a sound server client...) that a run
// playing no MIDI never needs. The functions are typed from the library's
// own header.

#include <fluidsynth.h>

#include <string>

namespace platform::fluid {

#define MORVEL_FLUID_FUNCTIONS(X) \
    X(fluid_set_log_function) \
    X(new_fluid_settings) \
    X(delete_fluid_settings) \
    X(fluid_settings_setnum) \
    X(fluid_settings_setint) \
    X(new_fluid_synth) \
    X(delete_fluid_synth) \
    X(fluid_synth_sfload) \
    X(fluid_synth_noteoff) \
    X(fluid_synth_noteon) \
    X(fluid_synth_key_pressure) \
    X(fluid_synth_cc) \
    X(fluid_synth_program_change) \
    X(fluid_synth_channel_pressure) \
    X(fluid_synth_pitch_bend) \
    X(fluid_synth_all_sounds_off) \
    X(fluid_synth_set_sample_rate) \
    X(fluid_synth_write_float) \
    X(fluid_synth_get_active_voice_count)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct Library {
#define MORVEL_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    MORVEL_FLUID_FUNCTIONS(MORVEL_FLUID_POINTER)
#undef MORVEL_FLUID_POINTER
};
#pragma GCC diagnostic pop

// The installed library's functions, opened on the first call; null when it
// cannot be opened or lacks one of them (error then says why, UTF-8; the
// reason is also written to standard error once).
const Library* Load(std::string& error);
// Whether Load has opened it in this process.
bool Loaded();

// Opens the library file of that name (a test's way to show a failure);
// null and why when it cannot. What it opens stays open.
const Library* LoadFrom(const char* file, std::string& error);

// The file name Load opens.
const char* LibraryFile();

}  // namespace platform::fluid
