#pragma once
// CTextSource: the whole reading state of a marked-up text: where the reader
// stands, the layout values and the current font, colour and alignment. It is
// a plain copyable value, so a text object can go back to the start of the
// current message, read a message again or rebuild the state at a saved
// position by copying one. It holds its text: copies share it, and it lives
// as long as any of them, whatever becomes of the caller's string.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextSource {
public:
    CTextSource() = default;
    CTextSource(const CTextSource&) = default;
    CTextSource& operator=(const CTextSource&) = default;
    virtual ~CTextSource() = default;

    // The base and current font size; the least line height follows it
    // (a later change of lineSpacing leaves minLineHeight alone).
    void SetFontSize(int n);
    // The text becomes the source's own (a string moved in costs no copy);
    // start and cursor at its first byte.
    void SetText(std::string text);
    // A text shared with its owner, who keeps it as well (a scenario's whole
    // text, which every message of it reads): `text` points at its first
    // byte and ends in a 0 byte; the handle keeps it alive. Start and cursor
    // at its first byte.
    void ShareText(std::shared_ptr<const char> text);
    // Whether both read the one text held (a copy of the other, say), so
    // that their cursors may be compared.
    bool SharesTextWith(const CTextSource& other) const { return text_ && text_ == other.text_; }
    // Bytes read since the start.
    int GetPosition() const;
    // The cursor n bytes after the start, never past the text's end.
    void SetPosition(int n);

    int width = 640;
    int lineSpacing = 2;
    int minLineHeight = 30;
    // A glyph advances by its measured width + pitch - 4.
    int pitch = 4;
    // Colours are 0x00BBGGRR; 0xFFFFFFFF (-1) draws no shadow.
    std::uint32_t shadowColor = 0xFFFFFFFF;
    int baseSize = 28;
    int face = 0;
    int size = 28;
    std::uint32_t color = 0xFFFFFF;
    // What enclosing FONT tags replaced, innermost last.
    std::vector<int> faceStack;
    std::vector<int> sizeStack;
    std::vector<int> colorStack;
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    // 0 left, 1 centre, 2 right.
    int align = 0;
    // A glyph's place in its line: 0 bottom, 1 middle, 2 top.
    int valign = 0;
    // Into the text held, or null before any.
    const char* cursor = nullptr;
    const char* start = nullptr;

private:
    std::shared_ptr<const char> text_;
};
