#pragma once
// CTextSource: the whole reading state of a marked-up text: where the reader
// stands, the layout values and the current font, colour and alignment. It is
// a plain copyable value, so a text object can go back to the start of the
// current message, read a message again or rebuild the state at a saved
// position by copying one. It only points into the text; the text belongs to
// whoever loaded it and must end in a 0 byte.

#include <cstdint>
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
    // Start and cursor at the text's first byte.
    void SetText(const char* text);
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
    const char* cursor = nullptr;
    const char* start = nullptr;
};
