#pragma once
// CHtmlText: turns the game's HTML-like Shift-JIS text into positioned
// glyphs, one message (the text up to "<HR>") at a time. It reads tokens
// (GetToken), breaks and aligns lines (Layout), places ruby, and keeps the
// script command tags, choice ranges, value lists and indent requests that
// the text carries. Concrete text classes supply the surface: they draw one
// glyph (DrawGlyph), optionally ruby (DrawRuby), and make the surface ready
// for a message of a given size (PrepareSurface).
//
// The reader never reads past the text's terminating 0, whatever the markup:
// an unclosed tag, a lead byte without its trail byte or a malformed number
// ends the text (token 3) instead.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/smart_ptr.h"
#include "game/engine/text_source.h"
#include "game/transitions/game_screen.h"
#include "graphics/geometry.h"

class CFont;

// Decides an "<if n>" of the text: non-zero reads the first branch.
class CTextCondition {
public:
    virtual ~CTextCondition() = default;
    virtual std::uint8_t IsTrue(int n) = 0;
};

struct RubyEntry {
    // Number of glyph boxes when the ruby tag was read: the ruby belongs to
    // the glyph before it.
    int glyphIndex = 0;
    int xOffset = 0;
    int code = 0;
    // The "<rb" of the entry in the text, and whether more characters stood
    // before its "</rb>" (they are not drawn).
    const char* tag = nullptr;
    bool moreCharacters = false;
    // Filled by Layout for a ruby whose glyph is on the page: its left edge
    // from the text's left edge, and whether it stands off its glyph (more
    // than a ruby's width away from the glyph and the other rubies over it).
    int left = 0;
    bool offGlyph = false;
    // Filled by the ruby pass of Layout.
    Rect box;
};

class CHtmlText {
public:
    // GetToken's results.
    enum Token { kCharacter = 0, kLineBreak = 1, kEndOfMessage = 2, kEndOfText = 3, kUnclosedIf = 4 };
    static constexpr int kRubySize = 12;
    // A measured glyph carries this margin right of and below its ink: the
    // layout takes it off each glyph's width, and below the line it may
    // reach past the page.
    static constexpr int kGlyphMargin = 4;
    // The largest font size content may give (FONT size, TextSize, the
    // layout's window font), either way from 0: a glyph the height of the
    // screen. Nothing on the game's screen needs a larger one, and a much
    // larger glyph costs the font rasteriser more than a frame's time (the
    // cost grows with the square of the size; glyphs are drawn four times
    // as large and reduced).
    static constexpr int kLargestFontSize = game_screen::kHeight;
    // "<Select n>" with a larger n is a syntax error: the ranges are a table
    // indexed by n.
    static constexpr int kMaxSelect = 4096;

    CHtmlText();
    CHtmlText(const CHtmlText&) = delete;
    CHtmlText& operator=(const CHtmlText&) = delete;
    virtual ~CHtmlText();

    // Draws one character (code >= 0) with the given state at (x, y).
    virtual void DrawGlyph(const CTextSource& state, int x, int y, int code) = 0;
    // Draws one ruby character; nothing here.
    virtual void DrawRuby(const CTextSource& state, int x, int y, int code);
    // Makes the drawing surface ready for a message of this size.
    virtual void PrepareSurface(int width, int height) = 0;
    // The size of one character drawn with the state: 0, or non-zero when it
    // cannot be measured. By default a CFont set up as ApplyFont does measures
    // it; an external character (code < 0) measures as a full-width space.
    virtual int MeasureCharacter(const CTextSource& state, int code, int* width, int* height);

    // The next token of the working state: 0 a character (*code), 1 a line
    // break, 2 end of message, 3 end of text or a syntax error, 4 an "<if"
    // or "<else>" without its "<endif>". Ruby read now is tied to glyph
    // rubyIndex; -1 reads ruby without recording it.
    int GetToken(int* code, int rubyIndex);
    // Lays out the message at the committed state and, with draw, sizes the
    // surface and draws it. 0, the token result 3 or 4 that stopped it, or -1
    // when a glyph could not be measured. The committed state stays.
    int Layout(bool draw);
    // Moves the committed state to the text position, re-reading the text
    // from its start. 0, or 1 when the text ended first.
    int Seek(int position);
    // 0 when another message follows the committed state, else the token
    // result that ended the text.
    int CheckNextMessage();
    // Reads one token into currentCode; for a character the box becomes its
    // measured size at (0, 0). A non-zero token result is returned as it is;
    // -1 when the character cannot be measured.
    int MeasureGlyph(Rect* box, int rubyIndex);
    // Whether the character is in the prohibited list.
    bool IsListedChar(int code) const;
    // The first glyph of choice n and the glyph index at its end; -1 where
    // not seen.
    void GetSelectRange(int n, int* first, int* end) const;
    // The font a glyph of the state is measured and drawn with (the override
    // colours while colorOverride is set); the text is the character's.
    void ApplyFont(CFont& font, const CTextSource& state, int code) const;
    // A character as Shift-JIS bytes (an external character gives "").
    static std::string CharacterText(int code);

    std::vector<RubyEntry> rubyEntries;
    CTextSource rubyState;
    int rubySize = kRubySize;
    bool rubyEnabled = true;
    // The state at the start of the current message; the owner moves on by
    // copying working into it.
    CTextSource committed;
    CTextSource working;
    // One box per character token of the current message, in reading order.
    std::vector<Rect> glyphBoxes;
    std::array<std::vector<int>, 16> valueLists;
    // One pointer per unrecognised tag of the message, at the byte after "<".
    std::vector<const char*> commandTags;
    // One pointer into each FONT tag read since the last reading began whose
    // size went past the largest font size and was held to it.
    std::vector<const char*> heldFontSizes;
    // Without it a "<" that starts no known tag is an ordinary character.
    bool collectCommands = true;
    int bracketIndent = 0;
    // Counts a negative IndentForBracket takes: -1 the first, -16 the last.
    std::array<int, 16> indentTable{};
    // Entry 2n: first glyph of choice n; 2n + 1: glyph index at its end.
    std::vector<int> selectRanges;
    // Characters that must not begin a line.
    std::string prohibited;
    int currentCode = 0;
    bool colorOverride = false;
    std::uint32_t overrideColor = 0x808080;
    std::uint32_t overrideShadow = 0xFFFFFFFF;
    // Strings that "<ReplaceString n>" inserts. Without a list that tag is a
    // syntax error of the text (token 3).
    smart_ptr<std::vector<std::string>> replaceList;
    smart_ptr<CTextCondition> condition;
    // The height a page of text may take, 0 for none. Layout lays out a
    // message up to the last line whose glyphs end within it, each line as
    // high as its highest glyph; the rest of the message is not read: the
    // working state stops after the page's last token, so the owner goes on
    // from there as from a message of its own. Each page holds at least one
    // line of glyphs, so reading always moves on.
    int pageHeight = 0;
    // The last Layout stopped at the page height before the message's end.
    bool pageCut = false;
    // The last Layout's first line of glyphs alone ends below the page
    // height: it stays on the page, its foot cut off.
    bool pageOverrun = false;

private:
    // One tag or stretch of markup at the cursor; see html_tokenizer.cpp.
    int ReadToken(int* code, int rubyIndex);
    bool NextReplacementCharacter(int* code);
    int ReadFontAttributes(const char*& p);
    int ReadParagraphAttributes(const char*& p);
    int ReadValueList(const char*& p);
    int ReadRuby(const char*& p, int rubyIndex);
    int SkipFalseBranch(const char*& p, bool stopAtElse);
    int MarkSelect(const char*& p, int side);
    // Starts a fresh reading of the committed state.
    void BeginReading();
    // The second reading of a laid-out message: from the committed state up
    // to its end, or over the `taken` tokens of a page cut short. With draw
    // the glyphs are drawn.
    int ReadAgain(bool draw, std::size_t taken);
    // The glyphs of the line being laid out end below the page height (their
    // ink, not their margin): unless it is the page's first line of glyphs,
    // the line goes to the next page.
    bool LineEndsBelowPage() const;
    void AppendGlyph(const Rect& box);
    void FinishLine(int align, bool endOfMessage);
    void RunRubyPass();
    // Fills each ruby's place from its glyph's; the width the text's surface
    // needs for the rubies on their glyphs (0 without any).
    int PlaceRubies();

    // One token read ahead by Layout, handed out by the next GetToken.
    bool hasPending_ = false;
    int pendingCode_ = 0;
    int pendingResult_ = 0;
    const char* replaceCursor_ = nullptr;
    // The valign each glyph box was laid out with.
    std::vector<int> glyphValign_;

    // Line state of Layout.
    std::size_t lineStart_ = 0;
    int lineWidth_ = 0;
    int lineHeight_ = 0;
    int y_ = 0;
    int indent_ = 0;
    int maxRight_ = 0;
    int lastGlyphWidth_ = 0;
    // A prohibited character already hangs past the width on this line.
    bool hung_ = false;
};
