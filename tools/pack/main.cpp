// morvel-pack: lists, extracts and creates the game's pack archives.
//
//   morvel-pack list ARCHIVE
//   morvel-pack extract ARCHIVE DIR
//   morvel-pack create --layout 1|2|3 ARCHIVE DIR
//
// Paths on the command line are host paths. Names inside an archive are
// Shift-JIS with "\" between folders, as the game looks them up.

#include <cinttypes>
#include <cstdio>
#include <cstring>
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

int Usage() {
    std::fputs("usage: morvel-pack list ARCHIVE\n"
               "       morvel-pack extract ARCHIVE DIR\n"
               "       morvel-pack create --layout 1|2|3 ARCHIVE DIR\n",
               stderr);
    return 2;
}

// A host path for messages.
std::string Shown(const std::string& sjis) { return platform::SjisToUtf8(sjis); }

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

int List(const std::string& hostArchive) {
    PackArchiveReader reader;
    std::vector<PackArchiveEntry> entries;
    std::string error;
    if (!ReadDirectory(hostArchive, reader, entries, error)) return Fail(error);
    int damaged = 0;
    for (const auto& e : entries) {
        std::printf("%10" PRIu32 " %10" PRIu32 "  %s%s\n", e.size, e.storedSize, Shown(e.name).c_str(),
                    e.damaged ? "  (damaged)" : "");
        damaged += e.damaged;
    }
    if (damaged) return Fail(std::to_string(damaged) + " damaged entries in '" + hostArchive + "'");
    return 0;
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
        if (!SafeName(e.name)) return Fail("entry '" + Shown(e.name) + "' would land outside the folder");
    const std::string dir = platform::SystemPathFromHost(hostDir);
    if (!platform::MakeDirectory(dir)) return Fail("cannot make the folder '" + hostDir + "'");
    for (const auto& e : entries) {
        std::uint8_t* block = nullptr;
        const int result = reader.ReadData(e, block);
        if (result != 0)
            return Fail("entry '" + Shown(e.name) + "' is damaged (offset " + std::to_string(e.offset) + ", size " +
                        std::to_string(e.size) + ", stored " + std::to_string(e.storedSize) + ")");
        const std::string target = dir + "\\" + e.name;
        const bool ok = platform::MakeDirectory(target.substr(0, LastSeparator(target))) &&
                        platform::ReplaceFile(target, block, e.size) == platform::WriteResult::Done;
        delete[] block;
        if (!ok) return Fail("cannot write '" + Shown(target) + "'");
    }
    return 0;
}

// Every file below `folder`, named relative to the top with "\" between folders.
bool Collect(const std::string& folder, const std::string& prefix, std::vector<PackArchiveFile>& files,
             std::string& error) {
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::ListDirectory(folder, entries)) {
        error = "cannot list '" + Shown(folder) + "'";
        return false;
    }
    for (const auto& e : entries) {
        const std::string path = folder + "\\" + e.name;
        if (e.isDirectory) {
            if (!Collect(path, prefix + e.name + "\\", files, error)) return false;
            continue;
        }
        PackArchiveFile file;
        file.name = prefix + e.name;
        if (!ReadWhole(path, file.data)) {
            error = "cannot read '" + Shown(path) + "'";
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
    if (!Collect(platform::SystemPathFromHost(hostDir), "", files, error)) return Fail(error);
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
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
    if (args.size() == 5 && args[0] == "create" && args[1] == "--layout") return Create(args[2], args[3], args[4]);
    if (args.size() == 4 && args[0] == "create" && args[1].rfind("--layout=", 0) == 0)
        return Create(args[1].substr(9), args[2], args[3]);
    return Usage();
}
