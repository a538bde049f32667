/*
 * Gathers what the areas produce and checks it as a whole. Registrar objects enter each area's
 * name and function in one table during static initialisation, and RegisteredAreas returns a
 * sorted copy. The area functions then fill a DemoContent with files and list entries, and Files
 * turns the lists into text files and looks for clashes. Problems are collected as messages and
 * don't stop the work, so one run can report many.
 */
#include "demo_content.h"

#include <algorithm>
#include <set>
#include <utility>

namespace demo {

namespace {

// A static inside the function is built on first use, so a Registrar in another source file can
// add to it whatever order the files are initialised in.
std::vector<std::pair<std::string, ContentFunction>>& Areas() {
    static std::vector<std::pair<std::string, ContentFunction>> areas;
    return areas;
}

}  // namespace

Registrar::Registrar(const char* area, ContentFunction function) { Areas().emplace_back(area, function); }

std::vector<std::pair<std::string, ContentFunction>> RegisteredAreas() {
    auto areas = Areas();
    std::sort(areas.begin(), areas.end());
    return areas;
}

DemoList::DemoList(std::string comment) : comment_(std::move(comment)) {}

void DemoList::Set(int index, const std::string& line, const char* area) {
    if (index < 0) {
        conflicts_.push_back("entry " + std::to_string(index) + " (negative) set by " + area);
        return;
    }
    // emplace leaves an existing entry alone, so the first line set stays. Setting the same line
    // again is accepted silently.
    auto [it, inserted] = entries_.emplace(index, Entry{line, area});
    if (!inserted && it->second.line != line) {
        conflicts_.push_back("entry " + std::to_string(index) + " set to \"" + it->second.line + "\" by " +
                             it->second.area + " and to \"" + line + "\" by " + area);
    }
}

void DemoList::Reserve(int count) { reserved_ = std::max(reserved_, count); }

int DemoList::Count() const {
    // The map is ordered, so its last key is the highest index: with 123 as the highest, the count
    // is 124.
    const int highest = entries_.empty() ? 0 : entries_.rbegin()->first + 1;
    return std::max(highest, reserved_);
}

std::vector<std::string> DemoList::Lines(const std::string& name, std::vector<std::string>& errors) const {
    for (const std::string& conflict : conflicts_) errors.push_back(name + ": " + conflict);
    std::vector<std::string> lines;
    if (!comment_.empty()) lines.push_back("// " + comment_);
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        auto it = entries_.find(i);
        if (it != entries_.end()) {
            lines.push_back(it->second.line);
        } else if (!filler_.empty()) {
            lines.push_back(filler_);
        } else {
            errors.push_back(name + ": entry " + std::to_string(i) + " is not set and the list has no filler");
            lines.push_back("-");
        }
        // An empty line or a "//" line would not count as an entry and
        // would shift every later index.
        const std::string& written = lines.back();
        if (written.empty() || written.rfind("//", 0) == 0) {
            errors.push_back(name + ": entry " + std::to_string(i) + " would not count as an entry");
        }
    }
    return lines;
}

void DemoContent::Add(Road road, const std::string& path, Bytes data) {
    files_.push_back(File{road, path, std::move(data), area_});
}

void DemoContent::Fail(const std::string& path, const std::string& why) {
    failures_.push_back(path + ": " + why + " (" + area_ + ")");
}

// The reference stays valid while other lists are made, as std::map doesn't move its elements.
DemoList& DemoContent::List(const std::string& path) { return lists_[path]; }

// Works on a copy of the files, so the content is unchanged and can be asked again. The lists join
// the copy before the checks, so a list that shares a path with an added file is caught too.
std::vector<DemoContent::File> DemoContent::Files(std::vector<std::string>& errors) const {
    std::vector<File> files = files_;
    errors.insert(errors.end(), failures_.begin(), failures_.end());
    for (const auto& [path, list] : lists_)
        files.push_back(File{Road::Loose, path, MakeText(list.Lines(path, errors)), "lists"});
    std::set<std::string> seen;
    for (const File& file : files) {
        std::string key = file.path;
        // Paths are compared in lower case because Windows file names ignore case: "A.bmp" and
        // "a.bmp" would be one file. The duplicate is reported but stays in the result.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!seen.insert(key).second) errors.push_back(file.path + ": written twice (again by " + file.area + ")");
        if (file.road == Road::Packed && file.path.rfind("interface/", 0) != 0 && file.path.rfind("bg/", 0) != 0) {
            errors.push_back(file.path + ": only interface/ and bg/ are packed (" + file.area + ")");
        }
    }
    return files;
}

}  // namespace demo
