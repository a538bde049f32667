#pragma once
// The markup the scenario text's reader takes itself, in one table: the
// reader (html_tokenizer.cpp) tries its forms in this order and acts on the
// one that matches, and the checks that tell an author what the reader takes
// otherwise than meant know a tag by the words of this table. Every other
// "<...>" is a script command (command_table.h). Also here: how far a
// ruby's reading runs, which the reader and the checks both follow.

#include <string>
#include <string_view>

namespace markup {

enum class Tag {
    kLineBreak,
    kParagraphEnd,
    kMessageEnd,
    kLessThan,
    kGreaterThan,
    kAmpersand,
    kComment,
    kHead,
    kHtml,
    kHtmlEnd,
    kBody,
    kBodyEnd,
    kBold,
    kBoldEnd,
    kFont,
    kFontEnd,
    kUnderline,
    kUnderlineEnd,
    kStrikeOut,
    kStrikeOutEnd,
    kItalic,
    kItalicEnd,
    kParagraph,
    kParagraphAttributes,
    kValueList,
    kIndentForBracket,
    kGaiji,
    kReplaceString,
    kBottom,
    kMiddle,
    kTop,
    kSelect,
    kSelectEnd,
    kIf,
    kElse,
    kEndif,
    kRuby,
    kRubyEnd,
    kReading,
};

struct Form {
    Tag tag;
    // As the reader matches it: its letters in either case, blanks allowed
    // before it; a form without its ">" reads what follows itself.
    const char* text;
};

// In the order the reader tries them: "<BR>" before "<B>", "<P>" before
// "<P ".
inline constexpr Form kForms[] = {
    {Tag::kLineBreak, "<BR>"},
    {Tag::kParagraphEnd, "</P>"},
    {Tag::kMessageEnd, "<HR>"},
    {Tag::kLessThan, "&lt;"},
    {Tag::kGreaterThan, "&gt;"},
    {Tag::kAmpersand, "&amp;"},
    {Tag::kComment, "<!"},
    {Tag::kHead, "<head>"},
    {Tag::kHtml, "<html>"},
    {Tag::kHtmlEnd, "</html>"},
    {Tag::kBody, "<body>"},
    {Tag::kBodyEnd, "</body>"},
    {Tag::kBold, "<B>"},
    {Tag::kBoldEnd, "</B>"},
    {Tag::kFont, "<FONT"},
    {Tag::kFontEnd, "</FONT>"},
    {Tag::kUnderline, "<U>"},
    {Tag::kUnderlineEnd, "</U>"},
    {Tag::kStrikeOut, "<S>"},
    {Tag::kStrikeOutEnd, "</S>"},
    {Tag::kItalic, "<I>"},
    {Tag::kItalicEnd, "</I>"},
    {Tag::kParagraph, "<P>"},
    {Tag::kParagraphAttributes, "<P "},
    {Tag::kValueList, "<VDATA="},
    {Tag::kIndentForBracket, "<IndentForBracket"},
    {Tag::kGaiji, "<GAIJI "},
    {Tag::kReplaceString, "<ReplaceString "},
    {Tag::kBottom, "<Bottom>"},
    {Tag::kMiddle, "<Middle>"},
    {Tag::kTop, "<Top>"},
    {Tag::kSelect, "<Select "},
    {Tag::kSelectEnd, "</Select "},
    {Tag::kIf, "<if "},
    {Tag::kElse, "<else>"},
    {Tag::kEndif, "<endif>"},
    {Tag::kRuby, "<ruby>"},
    {Tag::kRubyEnd, "</ruby>"},
    {Tag::kReading, "<rb"},
};

// The form of a tag of the table.
const char* FormOf(Tag tag);

// The word of a form, as written in the table: "FONT" of "<FONT", "P" of
// "</P>", "rb" of "<rb"; empty for an entity and for the comment.
std::string WordOf(const char* form);

// Whether the word, its letters in either case, is the word of a form of
// the table.
bool IsWord(std::string_view word);

// What ends a ruby's reading.
inline constexpr const char* kReadingEnd = "</rb>";

// A ruby's reading, read from just past its "<rb x>". It is one character
// and ends at its "</rb>" (in either case); one that reaches another tag
// ("<" of any kind) or the text's end first is left open: it is its first
// character at most, and the text goes on right after that character, so
// no text after it is taken into it.
struct Reading {
    // Its character (one byte, or a lead and a trail byte), or null: an
    // empty reading, or one left open before any character.
    const char* character = nullptr;
    // Where the text goes on after it.
    const char* end = nullptr;
    // Left open: no "</rb>" before `runsInto`, the "<" of the tag it
    // reached or the text's end.
    bool leftOpen = false;
    const char* runsInto = nullptr;
    // More characters stand before its "</rb>" than the one drawn.
    bool moreCharacters = false;
};
Reading ReadingAt(const char* p);

}  // namespace markup
