// The layout half of CHtmlText: measuring, line breaking, alignment, the
// drawing pass and ruby. The tokenizer is in html_tokenizer.cpp.

#include "game/engine/html_text.h"

#include <algorithm>
#include <cstdint>

#include "frame/string_scanner.h"
#include "graphics/font.h"

namespace {

// The full-width space, as lead + 256 x trail.
constexpr int kFullWidthSpace = 0x81 | 0x40 << 8;

// A place on the page, held far inside int's range: a line that never
// breaks (a negative pitch) or a page without end cannot overflow it.
int Place(std::int64_t value) {
    constexpr std::int64_t kFarthest = std::int64_t{1} << 28;
    return static_cast<int>(std::clamp(value, -kFarthest, kFarthest));
}

}  // namespace

CHtmlText::CHtmlText() {
    rubyState.SetFontSize(rubySize);
    rubyState.lineSpacing = 0;
    rubyState.minLineHeight = rubySize;
    rubyState.pitch = 0;
}

CHtmlText::~CHtmlText() = default;

void CHtmlText::DrawRuby(const CTextSource&, int, int, int) {}

std::string CHtmlText::CharacterText(int code) {
    if (code < 0) return std::string();
    if (code < 0x100) return std::string(1, static_cast<char>(code));
    return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8 & 0xFF)};
}

void CHtmlText::ApplyFont(CFont& font, const CTextSource& state, int code) const {
    font.SetWeight(state.bold ? 700 : 400);
    font.SetSize(state.size);
    font.SelectFace(state.face);
    font.SetColor(colorOverride ? overrideColor : state.color);
    font.SetShadowColor(colorOverride ? overrideShadow : state.shadowColor);
    font.SetItalic(state.italic != 0);
    font.SetUnderline(state.underline != 0);
    font.SetStrikeOut(state.strikeOut != 0);
    font.SetQuality(4);
    font.SetText(CharacterText(code));
}

int CHtmlText::MeasureCharacter(const CTextSource& state, int code, int* width, int* height) {
    CFont font;
    ApplyFont(font, state, code < 0 ? kFullWidthSpace : code);
    return font.GetTextExtent(width, height) != 0 ? 1 : 0;
}

int CHtmlText::MeasureGlyph(Rect* box, int rubyIndex) {
    int code = 0;
    if (const int r = GetToken(&code, rubyIndex)) return r;
    currentCode = code;
    int width = 0, height = 0;
    if (MeasureCharacter(working, code, &width, &height) != 0) return -1;
    *box = Rect{0, 0, width, height};
    return 0;
}

bool CHtmlText::IsListedChar(int code) const {
    const auto* p = reinterpret_cast<const unsigned char*>(prohibited.data());
    const auto* end = p + prohibited.size();
    while (p < end) {
        int listed = *p++;
        if (CStringScanner::IsLeadByte(static_cast<unsigned char>(listed)) && p < end) listed |= *p++ << 8;
        if (listed == code) return true;
    }
    return false;
}

void CHtmlText::GetSelectRange(int n, int* first, int* end) const {
    const auto at = [this](std::int64_t i) {
        return i >= 0 && i < static_cast<std::int64_t>(selectRanges.size()) ? selectRanges[std::size_t(i)] : -1;
    };
    *first = at(2 * std::int64_t(n));
    *end = at(2 * std::int64_t(n) + 1);
}

void CHtmlText::BeginReading() {
    working = committed;
    heldFontSizes.clear();
    hasPending_ = false;
    replaceCursor_ = nullptr;
}

int CHtmlText::Seek(int position) {
    BeginReading();
    working.cursor = working.start;
    while (working.GetPosition() < position) {
        int code = 0;
        const int r = GetToken(&code, -1);
        if (r == kEndOfText || r == kUnclosedIf) return 1;
    }
    committed = working;
    return 0;
}

int CHtmlText::CheckNextMessage() {
    BeginReading();
    glyphBoxes.clear();
    glyphValign_.clear();
    commandTags.clear();
    for (;;) {
        int code = 0;
        const int r = GetToken(&code, -1);
        if (r == kCharacter || r == kEndOfMessage) return 0;
        if (r != kLineBreak) return r;
    }
}

void CHtmlText::AppendGlyph(const Rect& box) {
    lineWidth_ = Place(std::int64_t{lineWidth_} + box.Width() + working.pitch - 4);
    lineHeight_ = std::max({lineHeight_, box.Height(), working.minLineHeight});
    glyphBoxes.push_back(box);
    glyphValign_.push_back(working.valign);
}

void CHtmlText::FinishLine(int align, bool endOfMessage) {
    const CTextSource& s = working;
    // A line wider than the text (one whose last character hangs past the
    // width) starts at the text's left edge at any alignment: begun left of
    // it, its first glyph would be cut off at the page's edge.
    const std::int64_t room = std::max<std::int64_t>(std::int64_t{s.width} - lineWidth_, 0);
    int x = align == 0 ? indent_ : align == 1 ? Place(room >> 1) : align == 2 ? Place(room) : 0;
    for (std::size_t i = lineStart_; i < glyphBoxes.size(); ++i) {
        Rect& g = glyphBoxes[i];
        const int width = g.Width();
        const int height = g.Height();
        g.left += x;
        g.right += x;
        maxRight_ = std::max(maxRight_, g.right);
        x = Place(std::int64_t{x} + width + s.pitch - 4);
        switch (glyphValign_[i]) {
            case 0:
                g.top += lineHeight_ - height + y_;
                g.bottom = lineHeight_ + y_;
                break;
            case 1: {
                const int d = (lineHeight_ - height) / 2;
                g.top += d + y_;
                g.bottom = lineHeight_ - d + y_;
                break;
            }
            case 2:
                g.top += y_;
                g.bottom += y_;
                break;
            default: break;
        }
        g.right -= 4;
    }
    if (lineHeight_ > 0)
        y_ = Place(std::int64_t{y_} + s.lineSpacing + lineHeight_);
    else if (!endOfMessage)
        y_ = Place(std::int64_t{y_} + s.minLineHeight);
    lineStart_ = glyphBoxes.size();
    lineWidth_ = 0;
    lineHeight_ = 0;
    hung_ = false;
    if (bracketIndent != 0) {
        indent_ = Place(std::int64_t{bracketIndent} * (std::int64_t{lastGlyphWidth_} + s.pitch - 4));
        bracketIndent = 0;
    }
}

bool CHtmlText::LineEndsBelowPage() const {
    return pageHeight > 0 && glyphBoxes.size() > lineStart_ &&
           std::int64_t{y_} + lineHeight_ - kGlyphMargin > pageHeight;
}

int CHtmlText::Layout(bool draw) {
    BeginReading();
    commandTags.clear();
    glyphBoxes.clear();
    glyphValign_.clear();
    rubyEntries.clear();
    selectRanges.clear();
    bracketIndent = 0;
    lineStart_ = 0;
    lineWidth_ = lineHeight_ = y_ = indent_ = maxRight_ = lastGlyphWidth_ = 0;
    hung_ = false;
    pageCut = false;
    pageOverrun = false;
    // Characters and line breaks the page keeps, and the choice marks as they
    // were before the token being read (a glyph that begins a line takes the
    // marks read with it along to that line).
    std::size_t taken = 0;
    std::vector<int> rangesBefore;
    // The same where the line being laid out began.
    std::size_t lineTaken = 0;
    std::vector<int> lineRanges;
    // Ends the line being laid out, unless it goes to the next page (false):
    // the page then ends where the line began.
    const auto endLine = [&](int align, bool endOfMessage) {
        if (LineEndsBelowPage()) {
            // The page's first line of glyphs stays whatever its height.
            if (lineStart_ == 0) {
                pageOverrun = true;
            } else {
                glyphBoxes.resize(lineStart_);
                glyphValign_.resize(lineStart_);
                selectRanges = lineRanges;
                taken = lineTaken;
                pageCut = true;
                return false;
            }
        }
        FinishLine(align, endOfMessage);
        return true;
    };
    const auto beginLine = [&](const std::vector<int>& ranges) {
        lineTaken = taken;
        if (pageHeight > 0) lineRanges = ranges;
    };

    for (;;) {
        // A line ends with the alignment it had before the token that ends it.
        const int align = working.align;
        if (pageHeight > 0) rangesBefore = selectRanges;
        Rect box;
        const int r = MeasureGlyph(&box, static_cast<int>(glyphBoxes.size()));
        if (r == -1) return -1;
        if (r == kCharacter) {
            lastGlyphWidth_ = box.Width();
            if (lineWidth_ + box.Width() + indent_ > working.width) {
                // One prohibited character may hang past the width, unless
                // another one follows it.
                bool hang = false;
                if (!hung_ && IsListedChar(currentCode)) {
                    int ahead = 0;
                    pendingResult_ = GetToken(&ahead, -1);
                    pendingCode_ = ahead;
                    hasPending_ = true;
                    hang = pendingResult_ != kCharacter || !IsListedChar(ahead);
                }
                if (hang) {
                    hung_ = true;
                } else {
                    if (!endLine(align, false)) break;
                    beginLine(rangesBefore);
                }
            }
            AppendGlyph(box);
            ++taken;
            continue;
        }
        if (!endLine(align, r == kEndOfMessage)) break;
        if (r == kLineBreak) {
            ++taken;
            beginLine(selectRanges);
            continue;
        }
        if (r != kEndOfMessage) return r;
        break;
    }

    const int rubyRight = PlaceRubies();
    if (!draw) return pageCut ? ReadAgain(false, taken) : 0;
    if (y_ == 0 || maxRight_ == 0) {
        glyphBoxes.clear();
        glyphValign_.clear();
        PrepareSurface(1, 1);
        return pageCut ? ReadAgain(false, taken) : 0;
    }
    // A ruby over the last glyph of the widest line may reach past it.
    PrepareSurface(rubyEnabled ? std::max(maxRight_, rubyRight) : maxRight_, y_ + rubySize);
    const int r = ReadAgain(true, taken);
    if (r != 0) return r;
    RunRubyPass();
    return 0;
}

int CHtmlText::ReadAgain(bool draw, std::size_t taken) {
    // This reading also collects the command tags once more, in text order,
    // and leaves the working state where the page ends.
    BeginReading();
    commandTags.clear();
    std::size_t next = 0;
    std::size_t read = 0;
    while (!pageCut || read < taken) {
        int code = 0;
        const int r = GetToken(&code, -1);
        if (r == kCharacter) {
            ++read;
            // A text that reads differently the second time (its condition
            // answers otherwise) has no box for the extra characters.
            if (!draw || next >= glyphBoxes.size()) continue;
            Rect& g = glyphBoxes[next++];
            g.top += rubySize;
            g.bottom += rubySize - 2;
            if (code >= 0) DrawGlyph(working, g.left, g.top, code);
        } else if (r == kLineBreak) {
            ++read;
        } else if (r == kEndOfMessage) {
            break;
        } else {
            return r;
        }
    }
    return 0;
}

int CHtmlText::PlaceRubies() {
    // The rubies of a reading stand in a row over their glyph: those that
    // reach the glyph through one another, with less than a ruby's width
    // between neighbours, are on it; any other stands off it.
    struct Piece {
        int glyph;
        std::int64_t left, right;
        RubyEntry* ruby;  // null for the glyph itself
    };
    std::vector<Piece> pieces;
    std::vector<bool> glyphTaken(glyphBoxes.size(), false);
    for (RubyEntry& e : rubyEntries) {
        if (e.glyphIndex < 1 || static_cast<std::size_t>(e.glyphIndex) > glyphBoxes.size()) continue;
        const auto glyph = static_cast<std::size_t>(e.glyphIndex - 1);
        const Rect& g = glyphBoxes[glyph];
        e.left = Place(std::int64_t{g.left} + e.xOffset);
        e.offGlyph = true;
        pieces.push_back({e.glyphIndex, e.left, std::int64_t{e.left} + rubySize, &e});
        if (!glyphTaken[glyph]) {
            glyphTaken[glyph] = true;
            pieces.push_back({e.glyphIndex, g.left, g.right, nullptr});
        }
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& x, const Piece& y) { return x.glyph != y.glyph ? x.glyph < y.glyph : x.left < y.left; });
    int right = 0;
    for (std::size_t first = 0; first < pieces.size();) {
        std::size_t end = first + 1;
        std::int64_t reach = pieces[first].right;
        while (end < pieces.size() && pieces[end].glyph == pieces[first].glyph && pieces[end].left < reach + rubySize)
            reach = std::max(reach, pieces[end++].right);
        const bool onGlyph = std::any_of(pieces.begin() + std::ptrdiff_t(first), pieces.begin() + std::ptrdiff_t(end),
                                         [](const Piece& p) { return p.ruby == nullptr; });
        for (std::size_t k = first; k < end; ++k) {
            if (!onGlyph || !pieces[k].ruby) continue;
            pieces[k].ruby->offGlyph = false;
            right = std::max(right, Place(pieces[k].right));
        }
        first = end;
    }
    return right;
}

void CHtmlText::RunRubyPass() {
    if (!rubyEnabled) return;
    // A ruby tag before the message's first glyph has no glyph to stand over.
    const auto glyphOf = [this](const RubyEntry& e) -> Rect* {
        if (e.glyphIndex < 1 || static_cast<std::size_t>(e.glyphIndex) > glyphBoxes.size()) return nullptr;
        return &glyphBoxes[static_cast<std::size_t>(e.glyphIndex - 1)];
    };
    for (RubyEntry& e : rubyEntries) {
        const Rect* g = glyphOf(e);
        if (!g) continue;
        const int x = g->left + e.xOffset;
        const int top = g->top - rubySize + 1;
        e.box = Rect{x, top, x + rubySize, top + rubySize};
        DrawRuby(rubyState, x, top, e.code);
    }
    for (const RubyEntry& e : rubyEntries) {
        Rect* g = glyphOf(e);
        if (!g) continue;
        g->left = std::min(g->left, e.box.left);
        g->top = std::min(g->top, e.box.top);
        g->right = std::max(g->right, e.box.right);
        g->bottom = std::max(g->bottom, e.box.bottom);
    }
}
