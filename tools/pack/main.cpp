// morvel-pack: lists, extracts and creates the game's pack archives; see
// kHelp for the commands and the layouts.
//
// Paths on the command line and in messages are host paths. Names inside an
// archive are Shift-JIS with "\" between folders, as the game looks them up.

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/pack_archive.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "morvel-pack: %s\n", message.c_str());
    return 1;
}

const char kHelp[] =
    "morvel-pack: lists, extracts and creates the game's pack archives.\n"
    "\n"
    "usage: morvel-pack list ARCHIVE\n"
    "       morvel-pack extract ARCHIVE DIR\n"
    "       morvel-pack create --layout 1|2|3 ARCHIVE DIR\n"
    "       morvel-pack --help\n"
    "\n"
    "An archive stands in for a folder of the same name beside it: the game\n"
    "looks for bg\\ev\\a.bmp as the file bg/ev/a.bmp, then as the entry a.bmp\n"
    "of bg/ev.dat, then as the entry ev\\a.bmp of bg.dat. Loose files win over\n"
    "archived ones; archives lie inside the game folder.\n"
    "\n"
    "commands:\n"
    "  list ARCHIVE         each entry's size, its stored size and its name\n"
    "                       (\"(damaged)\" marks entries that cannot be read\n"
    "                       whole, and one with no name, shown as \"(no name)\");\n"
    "                       and \"(same name as entry N)\" entries the game\n"
    "                       cannot tell apart (it reads the first); ends\n"
    "                       with status 1 when one is damaged or named twice\n"
    "  extract ARCHIVE DIR  writes every entry as a file below DIR (made when\n"
    "                       missing); names that would land outside DIR are\n"
    "                       refused; a damaged entry, and one of the name of\n"
    "                       an entry before it, is named and left out, the\n"
    "                       others are written, and the status is 1\n"
    "  create --layout N ARCHIVE DIR\n"
    "                       packs every file below DIR, named relative to DIR\n"
    "                       with \"\\\" between folders (--layout=N works too)\n"
    "\n"
    "layouts (the first 8 bytes of the archive name it):\n"
    "  1  \"dazizadu\"  names up to 31 bytes; data stored as it is\n"
    "  2  \"braupkEx\"  names up to 31 bytes; data packed (LZSS) where that\n"
    "                   makes it smaller, else stored\n"
    "  3  \"braupkDx\"  names up to 255 bytes; packed like layout 2\n"
    "Layout 3 suits most content; 2 is the same with short names; 1 never\n"
    "packs. Layouts 2 and 3 pack each file whose packed form comes out more\n"
    "than 8 bytes shorter, whatever its kind, and store the others: BMP, VOZ\n"
    "and texts pack well; a JPEG, MP3 or Ogg file mostly stays stored, but\n"
    "one whose headers or silences pack comes out packed (the game reads\n"
    "either). \"list\" shows which: a stored size below the size is packed.\n"
    "\n"
    "Names are measured in Shift-JIS bytes; a file name with no Shift-JIS\n"
    "form is refused (the game could not look it up), and so are two names\n"
    "that differ only in case (the game matches names without case).\n"
    "Paths are host paths.\n";

int Usage() {
    std::fputs(
        "usage: morvel-pack list ARCHIVE\n"
        "       morvel-pack extract ARCHIVE DIR\n"
        "       morvel-pack create --layout 1|2|3 ARCHIVE DIR\n"
        "       morvel-pack --help\n",
        stderr);
    return 2;
}

// An archive name (Shift-JIS) for messages.
std::string Shown(const std::string& sjis) { return platform::SjisToUtf8(sjis); }

// The host path of an archive name below a host folder.
std::string HostBelow(const std::string& hostDir, const std::string& sjisName) {
    std::string name = Shown(sjisName);
    for (char& c : name)
        if (c == '\\') c = '/';
    return hostDir + (hostDir.empty() || hostDir.back() == '/' ? "" : "/") + name;
}

bool ReadWhole(const std::string& systemPath, std::vector<std::uint8_t>& data) {
    platform::InputFile file;
    std::uint64_t size = 0;
    if (!file.Open(systemPath) || !file.Size(size) || size > kPackArchiveMaxEntrySize) return false;
    data.resize(static_cast<std::size_t>(size));
    return file.Read(data.data(), data.size()) && file.Close();
}

// The whole directory, or a message saying why it cannot be read.
bool ReadDirectory(const std::string& hostArchive, PackArchiveReader& reader, std::vector<PackArchiveEntry>& entries,
                   std::string& error) {
    if (!reader.Open(platform::SystemPathFromHost(hostArchive))) {
        error = "'" + hostArchive + "' is no archive (missing, unknown magic or no entries)";
        return false;
    }
    PackArchiveEntry entry;
    while (reader.Next(entry)) entries.push_back(entry);
    if (static_cast<std::int64_t>(entries.size()) != reader.Count()) {
        error = "'" + hostArchive + "': the directory ends after " + std::to_string(entries.size()) + " of " +
                std::to_string(reader.Count()) + " entries";
        return false;
    }
    return true;
}

// An entry's data read whole (unpacked and checked to end where its stored
// size says), or null when it cannot be.
std::unique_ptr<std::uint8_t[]> ReadWholeEntry(PackArchiveReader& reader, const PackArchiveEntry& entry) {
    std::uint8_t* block = nullptr;
    if (reader.ReadData(entry, block, true) != 0) return nullptr;
    return std::unique_ptr<std::uint8_t[]>(block);
}

// An entry with no name (its name field zeroed) can be neither looked up
// by the game nor written as a file: its directory entry is damaged.
bool Intact(const PackArchiveEntry& entry) { return !entry.damaged && !entry.name.empty(); }

// What stands for an empty name where a name is shown.
const char kNoName[] = "(no name)";

std::string DamagedCount(int damaged, const std::string& hostArchive) {
    return std::to_string(damaged) + (damaged == 1 ? " damaged entry" : " damaged entries") + " in '" + hostArchive +
           "'";
}

std::string SharedCount(int doubled, const std::string& hostArchive) {
    return std::to_string(doubled) + (doubled == 1 ? " entry has" : " entries have") +
           " the name of an entry before it in '" + hostArchive + "'";
}

// An entry's name as the game and extract take it: ASCII letters in either
// case (the game matches names without case; Shift-JIS aware), "/" and "\\"
// alike (both separate folders where extract writes it).
std::string LookupKey(const std::string& name) {
    std::string key = name;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            key[i] = static_cast<char>(c - 'A' + 'a');
        else if (c == '/')
            key[i] = '\\';
    }
    return key;
}

// For each entry, the places (from 0) of every entry of its name, itself
// among them, where more than one has it: a hand-made or damaged archive
// may hold a name twice, and the game reads the first. Empty for the rest.
std::vector<std::vector<std::size_t>> SameNames(const std::vector<PackArchiveEntry>& entries) {
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].name.empty()) byName[LookupKey(entries[i].name)].push_back(i);
    std::vector<std::vector<std::size_t>> same(entries.size());
    for (const auto& [key, places] : byName)
        if (places.size() > 1)
            for (const std::size_t i : places) same[i] = places;
    return same;
}

// "entry 3", "entries 1 and 3", "entries 1, 3 and 4": the others of a name.
std::string OtherEntries(const std::vector<std::size_t>& places, std::size_t self) {
    std::vector<std::string> others;
    for (const std::size_t i : places)
        if (i != self) others.push_back(std::to_string(i + 1));
    std::string listed;
    for (std::size_t k = 0; k < others.size(); ++k)
        listed += (k == 0 ? "" : k + 1 == others.size() ? " and " : ", ") + others[k];
    return (others.size() == 1 ? "entry " : "entries ") + listed;
}

int List(const std::string& hostArchive) {
    PackArchiveReader reader;
    std::vector<PackArchiveEntry> entries;
    std::string error;
    if (!ReadDirectory(hostArchive, reader, entries, error)) return Fail(error);
    const std::vector<std::vector<std::size_t>> same = SameNames(entries);
    int damaged = 0, doubled = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackArchiveEntry& e = entries[i];
        const bool whole = Intact(e) && ReadWholeEntry(reader, e);
        const std::string shared =
            same[i].empty() ? std::string() : "  (same name as " + OtherEntries(same[i], i) + ")";
        std::printf("%10" PRIu32 " %10" PRIu32 "  %s%s%s\n", e.size, e.storedSize,
                    e.name.empty() ? kNoName : Shown(e.name).c_str(), whole ? "" : "  (damaged)", shared.c_str());
        damaged += whole ? 0 : 1;
        doubled += !same[i].empty() && same[i].front() != i ? 1 : 0;
    }
    if (damaged) Fail(DamagedCount(damaged, hostArchive));
    if (doubled) Fail(SharedCount(doubled, hostArchive) + "; the game reads the first of a name");
    return damaged || doubled ? 1 : 0;
}

// Names extract only below the target folder: no drive, no leading
// separator, no empty, "." or ".." component.
bool SafeName(const std::string& name) {
    if (name.empty() || name.find(':') != std::string::npos) return false;
    std::string component;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const unsigned char c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        if (i < name.size() && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < name.size()) {
            component += name[i];
            component += name[++i];
        } else if (i == name.size() || c == '\\' || c == '/') {
            if (component.empty() || component == "." || component == "..") return false;
            component.clear();
        } else {
            component += static_cast<char>(c);
        }
    }
    return true;
}

// Where the last folder separator of a Shift-JIS path stands.
std::size_t LastSeparator(const std::string& path) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
            ++i;
        else if (c == '\\' || c == '/')
            last = i;
    }
    return last;
}

int Extract(const std::string& hostArchive, const std::string& hostDir) {
    PackArchiveReader reader;
    std::vector<PackArchiveEntry> entries;
    std::string error;
    if (!ReadDirectory(hostArchive, reader, entries, error)) return Fail(error);
    for (const auto& e : entries)
        if (!e.name.empty() && !SafeName(e.name))
            return Fail("entry '" + Shown(e.name) + "' would land outside the folder");
    const std::string dir = platform::SystemPathFromHost(hostDir);
    if (!platform::MakeDirectory(dir)) return Fail("cannot make the folder '" + hostDir + "'");
    // A damaged entry is named and left out; every intact one is written.
    // An entry of a name an entry before it has would be written over that
    // one's file: it is named with it and left out, as the game never reads
    // it.
    const std::vector<std::vector<std::size_t>> same = SameNames(entries);
    int damaged = 0, doubled = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackArchiveEntry& e = entries[i];
        if (!same[i].empty() && same[i].front() != i) {
            const std::size_t first = same[i].front();
            Fail("entry " + std::to_string(i + 1) + " '" + Shown(e.name) + "' has the name of entry " +
                 std::to_string(first + 1) + " '" + Shown(entries[first].name) +
                 "', which the game reads; not written over it");
            ++doubled;
            continue;
        }
        const std::unique_ptr<std::uint8_t[]> block = Intact(e) ? ReadWholeEntry(reader, e) : nullptr;
        if (!block) {
            const std::string named =
                e.name.empty() ? std::to_string(i + 1) + " " + kNoName : "'" + Shown(e.name) + "'";
            Fail("entry " + named + " is damaged (offset " + std::to_string(e.offset) + ", size " +
                 std::to_string(e.size) + ", stored " + std::to_string(e.storedSize) + "); not written");
            ++damaged;
            continue;
        }
        const std::string target = dir + "\\" + e.name;
        const bool ok = platform::MakeDirectory(target.substr(0, LastSeparator(target))) &&
                        platform::ReplaceFile(target, block.get(), e.size) == platform::WriteResult::Done;
        if (!ok) return Fail("cannot write '" + HostBelow(hostDir, e.name) + "'");
    }
    if (damaged) Fail(DamagedCount(damaged, hostArchive) + "; the others are written");
    if (doubled) Fail(SharedCount(doubled, hostArchive) + "; the others are written");
    return damaged || doubled ? 1 : 0;
}

// Every file below `folder` (a host path), named relative to the top with
// "\\" between folders.
bool Collect(const std::string& hostFolder, const std::string& prefix, std::vector<PackArchiveFile>& files,
             std::string& error) {
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::ListDirectory(platform::SystemPathFromHost(hostFolder), entries)) {
        error = "cannot list '" + hostFolder + "'";
        return false;
    }
    for (const auto& e : entries) {
        const std::string hostPath = hostFolder + "/" + e.hostName;
        if (!platform::HasSjisForm(e.hostName)) {
            error = "'" + hostPath + "': the name has no Shift-JIS form, so the game could not look it up; rename it";
            return false;
        }
        if (e.isDirectory) {
            if (!Collect(hostPath, prefix + e.name + "\\", files, error)) return false;
            continue;
        }
        PackArchiveFile file;
        file.name = prefix + e.name;
        if (!ReadWhole(platform::SystemPathFromHost(hostPath), file.data)) {
            error = "cannot read '" + hostPath + "'";
            return false;
        }
        files.push_back(std::move(file));
    }
    return true;
}

int Create(const std::string& layoutText, const std::string& hostArchive, const std::string& hostDir) {
    if (layoutText != "1" && layoutText != "2" && layoutText != "3")
        return Fail("unknown layout '" + layoutText + "' (1, 2 or 3)");
    std::vector<PackArchiveFile> files;
    std::string error;
    std::string top = hostDir;
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    if (!Collect(top, "", files, error)) return Fail(error);
    if (files.empty()) return Fail("no files in '" + hostDir + "'");
    std::vector<std::uint8_t> archive;
    if (!BuildPackArchive(layoutText[0] - '0', files, archive, error)) return Fail(Shown(error));
    if (platform::ReplaceFile(platform::SystemPathFromHost(hostArchive), archive.data(), archive.size()) !=
        platform::WriteResult::Done)
        return Fail("cannot write '" + hostArchive + "'");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
    if (args.size() == 5 && args[0] == "create" && args[1] == "--layout") return Create(args[2], args[3], args[4]);
    if (args.size() == 4 && args[0] == "create" && args[1].rfind("--layout=", 0) == 0)
        return Create(args[1].substr(9), args[2], args[3]);
    return Usage();
}
