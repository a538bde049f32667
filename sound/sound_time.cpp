#include "sound/sound.h"

int ISound::ConvertToMMSS(int ms, int& hours, int& minutes, int& seconds, int& milliseconds) {
    if (ms < 0) return -1;
    milliseconds = ms % 1000;
    seconds = ms / 1000 % 60;
    minutes = ms / 1000 / 60 % 60;
    hours = ms / 1000 / 60 / 60;
    return 0;
}

int ISound::ConvertFromMMSS(int& ms, int hours, int minutes, int seconds, int milliseconds) {
    if (hours < 0 || minutes < 0 || seconds < 0 || milliseconds < 0) return -1;
    // Wide arithmetic, so that large inputs wrap like the 32-bit original
    // instead of overflowing a signed int.
    const long long total = ((static_cast<long long>(hours) * 60 + minutes) * 60 + seconds) * 1000LL + milliseconds;
    ms = static_cast<int>(static_cast<unsigned int>(total));
    return 0;
}
