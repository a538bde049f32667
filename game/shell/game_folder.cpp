#include "game/shell/game_folder.h"

#include <vector>

#include "platform/file_system.h"
#include "platform/text.h"

namespace {

bool SameLetters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

}  // namespace

bool CheckGameFolder(std::string* error) {
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(".", entries);
    for (const platform::DirectoryEntry& entry : entries) {
        if (entry.isDirectory && SameLetters(entry.name, "interface")) return true;
        if (!entry.isDirectory && SameLetters(entry.name, "interface.dat")) return true;
    }
    if (error) {
        const std::string here = platform::HostPath(platform::CurrentDirectory());
        *error = "no game data in " + platform::Utf8ToSjis(here.empty() ? std::string(".") : here) +
                 ": looked for the folder interface/ or the archive interface.dat; start the game in its "
                 "game folder";
    }
    return false;
}
