/*
 * Copies one tag and reads it piece by piece through a single cursor, at_. Most readers lend
 * CStringScanner a pointer into the copy and store where it stopped as an offset, so each call
 * continues where the last one ended and the order of calls decides what is read.
 */
#include "game/engine/command_tag.h"

#include <cstring>

#include "frame/string_scanner.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

CCommandTag::CCommandTag(const char* afterOpen) {
    if (!afterOpen) return;
    const char* close = std::strchr(afterOpen, '>');
    text_ = close ? std::string(afterOpen, close) : std::string(afterOpen);
}

bool CCommandTag::IsMatch(const char* keyword) {
    char* p = Cursor();
    const bool matched = CStringScanner::IsMatch(&p, keyword);
    MoveTo(p);
    return matched;
}

bool CCommandTag::GetNum(int& value) {
    char* p = Cursor();
    int read = 0;
    // Reads into a local, so value stays untouched on failure.
    const bool ok = CStringScanner::GetNumFromCsv(&p, read, false) == 0;
    if (ok) {
        // The reader skipped blanks and commas, then read the number that
        // ends at p.
        const char* begin = p;
        while (begin > Cursor() && !IsBlank(begin[-1]) && begin[-1] != ',') --begin;
        // at_ has not moved yet, which bounds the walk back: for ", 12" it stops at the blank and
        // stores "12".
        written_.assign(begin, static_cast<const char*>(p));
    } else {
        // Where the number should have begun: what stands there, whole
        // characters, up to an ASCII blank or comma.
        const char* q = p;
        // The test of q[1] keeps a lone lead byte at the end from carrying q past the terminator.
        while (*q != '\0' && !IsBlank(*q) && *q != ',') {
            q += CStringScanner::IsLeadByte(static_cast<unsigned char>(*q)) && q[1] != '\0' ? 2 : 1;
        }
        written_.assign(static_cast<const char*>(p), q);
    }
    // Moves on failure too, so a later reader starts where the scanner stopped.
    MoveTo(p);
    if (ok) value = read;
    return ok;
}

void CCommandTag::SkipComma() {
    if (!AtEnd() && text_[at_] == ',') ++at_;
}

std::string CCommandTag::GetCsvString() {
    char* p = Cursor();
    std::string out = CStringScanner::GetCsvString(&p);
    MoveTo(p);
    return out;
}

std::string CCommandTag::GetWord() {
    char* p = Cursor();
    std::string out = CStringScanner::GetWord(&p);
    MoveTo(p);
    return out;
}

std::string CCommandTag::GetRest() {
    while (!AtEnd() && IsBlank(text_[at_])) ++at_;
    std::string out = text_.substr(at_);
    at_ = text_.size();
    return out;
}

std::string CCommandTag::GetName() {
    while (!AtEnd() && IsBlank(text_[at_])) ++at_;
    const std::size_t begin = at_;
    while (!AtEnd() && !IsBlank(text_[at_]) && text_[at_] != '/') ++at_;
    // The "/" itself stays unread.
    return text_.substr(begin, at_ - begin);
}
