/*
 * Keeps a sorted map of strings and moves it between memory, a text file and a stream. Typed
 * writes end in the one SetString that takes two strings, so a number is formatted on the way in
 * and parsed again on each read. Load empties the map only after the file has been read and feeds
 * its lines to ParseLine, while Save writes the map back in the same "#key value" form. Serialize
 * builds a separate map when loading and swaps it in at the end.
 */
#include "frame/string_table.h"

#include "frame/file.h"
#include "frame/string_scanner.h"

int CStringTable::SetNum(const std::string& key, std::int64_t value) {
    std::string text;
    CStringScanner::Int64ToString(text, value);
    return SetString(key, text);
}

int CStringTable::SetString(const std::string& key, const std::string& value) {
    map_[key] = value;
    return 0;
}

int CStringTable::SetNum(const std::string& key, int value) { return SetNum(key, static_cast<std::int64_t>(value)); }

int CStringTable::SetString(const std::string& key, const char* value) {
    return SetString(key, std::string(value ? value : ""));
}

// Parsing stops at the first non-digit, so a stored "12abc" gives 12 with status 0, while "abc"
// gives status 1.
int CStringTable::GetNum(const std::string& key, std::int64_t& value) {
    std::string text;
    if (GetString(key, text) != 0) {
        value = 0;
        return -1;
    }
    return CStringScanner::StrToLongLong(text, value);
}

int CStringTable::GetString(const std::string& key, std::string& value) {
    auto found = map_.find(key);
    if (found == map_.end()) {
        value.clear();
        return -1;
    }
    value = found->second;
    return 0;
}

std::string CStringTable::GetString(const std::string& key, const std::string& fallback) {
    auto found = map_.find(key);
    if (found == map_.end() || found->second.empty()) return fallback;
    return found->second;
}

int CStringTable::GetNum(const std::string& key, int fallback) {
    std::int64_t value = 0;
    // The plain 64-bit local selects the status overload. A stored 4294967297 (2^32 + 1) then
    // comes back as 1 after the cast.
    if (GetNum(key, value) != 0) return fallback;
    return static_cast<int>(value);
}

std::int64_t CStringTable::GetNum(const std::string& key, const std::int64_t& fallback) {
    std::int64_t value = 0;
    if (GetNum(key, value) != 0) return fallback;
    return value;
}

bool CStringTable::Remove(const std::string& key) { return map_.erase(key) != 0; }

void CStringTable::Clear() { map_.clear(); }

void CStringTable::ParseLine(const std::string& line) {
    if (line.empty() || line[0] != '#') return;  // also "//" comments
    // The scanner needs a writable char pointer, hence the copy.
    std::string copy = line;
    char* cursor = copy.data() + 1;
    CStringScanner::SkipSpace(&cursor);
    std::string key = CStringScanner::GetWord(&cursor);
    CStringScanner::SkipSpace(&cursor);
    // The value is a single word: "#name a b" stores "a". A key met again later overwrites the
    // earlier entry.
    std::string value = CStringScanner::GetWord(&cursor);
    if (!value.empty()) SetString(key, value);
}

int CStringTable::Load(const std::string& name) {
    CFile file;
    const int result = file.Read(name);
    if (result != 0) return result;
    Clear();
    std::string line;
    while (file.ReadLine(line) == 0) {
        // Lines end in CR LF. A file saved with bare line feeds would come as
        // one line; take its pieces one by one rather than lose all but the
        // first entry.
        std::size_t begin = 0;
        for (std::size_t lf; (lf = line.find('\n', begin)) != std::string::npos; begin = lf + 1) {
            std::size_t end = lf;
            if (end > begin && line[end - 1] == '\r') --end;
            ParseLine(line.substr(begin, end - begin));
        }
        // What follows the last LF, or the whole line when it holds none. It may be empty, which
        // ParseLine ignores.
        ParseLine(line.substr(begin));
    }
    return 0;
}

int CStringTable::Save(const std::string& name) {
    CFile file;
    if (file.OpenFILEWithPath(name, "w") != 0) return 1;
    int result = 0;
    for (const auto& [key, value] : map_) {
        // CR LF whatever the host's text mode does: the reader splits on it.
        if (file.PutLine("#" + key + " " + value + "\r\n") != 0) {
            result = 2;
            break;
        }
    }
    // The file is closed after a failed write too, but the write error keeps precedence.
    if (file.Close() != 0 && result == 0) result = 3;
    return result;
}

void CStringTable::ReplaceKeys(std::string& text, bool caseSensitive) {
    // Later keys also see text put in by earlier ones: with a=b and b=c, "a" ends as "c".
    for (const auto& [key, value] : map_) CStringScanner::Replace(text, key, value, caseSensitive);
}

std::map<std::string, std::string>& CStringTable::GetMap() { return map_; }

void CStringTable::Serialize(CSerialize& stream) {
    if (stream.IsStoring()) {
        std::uint32_t count = static_cast<std::uint32_t>(map_.size());
        stream.Serialize(count);
        for (const auto& [key, value] : map_) {
            // Map keys are const and Serialize also fills its argument when loading, so copies are
            // passed.
            std::string k = key, v = value;
            stream.Serialize(k).Serialize(v);
        }
        return;
    }
    std::uint32_t count = 0;
    stream.Serialize(count);
    std::map<std::string, std::string> loaded;
    for (std::uint32_t i = 0; i < count && !stream.IsFailed(); ++i) {
        std::string key, value;
        stream.Serialize(key).Serialize(value);
        // With emplace the first of two equal keys wins, unlike in ParseLine.
        loaded.emplace(std::move(key), std::move(value));
    }
    if (!stream.IsFailed()) map_ = std::move(loaded);
}
