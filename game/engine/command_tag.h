#pragma once
// CCommandTag: one script command tag of a message, read only up to its own
// closing ">". The text engine keeps, for every tag it does not know itself,
// a pointer to the byte after the tag's "<"; the tag's bytes are copied from
// there up to (not including) the next ">" or the end of the text, and every
// argument is read from that copy. So a name, a number or a case text ends
// with its tag and never runs into the text that follows. (">" is below 0x40
// and so never the second byte of a double-byte character.)
//
// The readers follow the scenario language's argument forms: a keyword is a
// case-insensitive prefix test after blanks; a number is signed decimal after
// any run of blanks and commas; a comma string is the exact text up to the
// next ","; a word runs from the cursor to the next blank.

#include <cstddef>
#include <string>

class CCommandTag {
public:
    // The tag whose "<" stands just before afterOpen (null reads as empty).
    explicit CCommandTag(const char* afterOpen);

    // The keyword test: blanks skipped, letters compared in either case, only
    // the keyword's length compared. On a match the cursor moves past it.
    bool IsMatch(const char* keyword);
    // A number after blanks and commas: true when one was read; a failed read
    // leaves value alone. Either way Written() then gives what stood there:
    // the number as written (digits past the 32-bit range wrap round in
    // value, not there), or the text where no number could be read, up to
    // the next ASCII blank or comma ("" at the tag's end).
    bool GetNum(int& value);
    const std::string& Written() const { return written_; }
    // Moves past one "," when the cursor stands on it.
    void SkipComma();
    // The exact text up to the next "," (the cursor moves past it), or up to
    // the end of the tag.
    std::string GetCsvString();
    // From the cursor, without skipping, up to a space, TAB or LF.
    std::string GetWord();
    // After blanks, the rest of the tag, trailing blanks kept.
    std::string GetRest();
    // After blanks, the text up to a blank or "/".
    std::string GetName();

    // The tag's bytes and the cursor's place in them.
    const std::string& GetText() const { return text_; }
    std::size_t GetOffset() const { return at_; }
    bool AtEnd() const { return at_ >= text_.size(); }

private:
    char* Cursor() { return text_.data() + at_; }
    void MoveTo(const char* p) { at_ = static_cast<std::size_t>(p - text_.data()); }

    std::string text_;
    std::size_t at_ = 0;
    std::string written_;
};
