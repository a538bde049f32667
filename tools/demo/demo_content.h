#pragma once
// The demo content is made by areas, each in a file content_<area>.cpp that
// registers one function with MORVEL_DEMO_CONTENT. A function adds files and
// fills entries of the shared list files; several areas can fill one list
// (the button list, the system backgrounds ...) without touching each other's
// lines. morvel-demo runs every area in name order and then writes it all.

#include <map>
#include <string>
#include <vector>

#include "demo_bytes.h"

namespace demo {

// Where a file goes: read loose from the game folder, or packed into the
// archive named after its first folder ("interface" -> interface.dat,
// "bg" -> bg.dat).
enum class Road { Loose, Packed };

// A list file of the game: one entry per line, entry n on the n-th line
// that is neither empty nor a "//" comment. Entries nobody sets are written
// as the filler, so every index below the highest set one exists.
class DemoList {
public:
    explicit DemoList(std::string comment = {});
    // Sets entry n (a file name, or the text itself for text lists; a tab
    // and a note may follow). Setting one entry to two different lines is
    // an error of the content, reported when the list is written.
    void Set(int index, const std::string& line, const char* area);
    void SetFiller(const std::string& line) { filler_ = line; }
    void SetComment(const std::string& comment) { comment_ = comment; }
    // Makes the list at least count entries long (filled).
    void Reserve(int count);
    int Count() const;
    // The file's lines; errors collects what is wrong with the list.
    std::vector<std::string> Lines(const std::string& name, std::vector<std::string>& errors) const;

private:
    struct Entry {
        std::string line;
        std::string area;
    };
    std::string comment_;
    std::string filler_;
    std::map<int, Entry> entries_;
    std::vector<std::string> conflicts_;
    int reserved_ = 0;
};

class DemoContent {
public:
    // path uses "/" separators, relative to the game folder.
    void Add(Road road, const std::string& path, Bytes data);
    // A file the area could not make as it should: said with the others.
    void Fail(const std::string& path, const std::string& why);
    // The list file at path (for instance "cfg/button_list.txt"), made on
    // first use; the area that declares it sets its filler and comment.
    DemoList& List(const std::string& path);

    // The area whose function runs now (for error messages).
    void SetArea(const char* area) { area_ = area; }

    struct File {
        Road road;
        std::string path;
        Bytes data;
        std::string area;
    };
    // Every file, the lists included; errors collects conflicts.
    std::vector<File> Files(std::vector<std::string>& errors) const;

private:
    std::vector<File> files_;
    std::vector<std::string> failures_;
    std::map<std::string, DemoList> lists_;
    const char* area_ = "";
};

using ContentFunction = void (*)(DemoContent&);

struct Registrar {
    Registrar(const char* area, ContentFunction function);
};

// Every registered area, in name order.
std::vector<std::pair<std::string, ContentFunction>> RegisteredAreas();

}  // namespace demo

// MORVEL_DEMO_CONTENT(Area) { content.Add(...); content.List(...).Set(...); }
#define MORVEL_DEMO_CONTENT(area) \
    static void DemoArea_##area(demo::DemoContent& content); \
    static const demo::Registrar demoRegistrar_##area(#area, &DemoArea_##area); \
    static void DemoArea_##area(demo::DemoContent& content)
