// Voices of the story: the lines the scenarios name with VOICE, encoded as
// Ogg Vorbis because the game plays voices through its Ogg plug-in. A
// heroine's lines begin with her prefix (ha_, ka_, mi_ ...), which the
// settings use to switch her voice off.

#include <string>

#include "demo_content.h"
#include "demo_ogg.h"

namespace {

struct VoiceLine {
    const char* name;
    double pitch;
    int syllables;
};

constexpr VoiceLine kLines[] = {
    {"ha_0001", 300.0, 5},
    {"ha_0002", 300.0, 3},
    {"ka_0001", 340.0, 4},
    {"mi_0001", 260.0, 6},
};

}  // namespace

MORVEL_DEMO_CONTENT(voices) {
    constexpr std::uint32_t kRate = 22050;
    for (const VoiceLine& line : kLines) {
        content.Add(demo::Road::Loose, std::string("snd/voice/") + line.name + ".ogg",
                    demo::EncodeOgg(demo::MakeVoiceLine(line.pitch, line.syllables, kRate), kRate));
    }
}
