#pragma once
// CTextLoader: a numbered list of texts. Each line of the list file is itself
// the text; entry i is rendered into a text surface (face 0, 4 x 4
// anti-aliased) the first time it is fetched. Changing the font marks every
// rendered entry; a marked entry is rendered again by its next
// GetWithReload, the others wait for their own fetch.
//
// Colours reach the font as they are packed here: the text colour as
// r << 16 | g << 8 | b and the shadow colour as r | g << 8 | b << 16, the
// byte orders the game's content was made with.

#include <cstdint>
#include <vector>

#include "frame/load_cache.h"
#include "frame/smart_ptr.h"
#include "graphics/text_surface.h"

class CScreenBinding;

struct TextEntry {
    smart_ptr<CTextSurface> surface;
    bool reload = false;
};

class CTextLoader : public CLoadCache {
public:
    // Every text surface of the list is made for this screen.
    explicit CTextLoader(CScreenBinding* screen);
    ~CTextLoader() override;

    void OnSetSize(int count) override;
    void Clear() override;
    int OnLoad(int n) override;
    int OnRelease(int n) override;
    virtual void SetTextColor(int r, int g, int b);
    virtual void SetFontSize(int size);
    virtual void SetShadowColor(int r, int g, int b);

    // Entry n's surface, rendered again first when it was marked. The list
    // keeps it. An index outside the list raises CIndexOutOfBoundsException.
    CTextSurface* GetWithReload(int n);
    // Marks every rendered entry for rendering again.
    void InvalidateAll();

    std::uint32_t GetTextColor() const { return textColor_; }
    int GetFontSize() const { return fontSize_; }
    std::int32_t GetShadowColor() const { return shadowColor_; }

private:
    std::vector<smart_ptr<TextEntry>> texts_;
    std::int32_t fontSize_ = 16;
    std::uint32_t textColor_ = 0xFFFFFF;
    CScreenBinding* screen_;
    std::int32_t shadowColor_ = -1;  // no shadow
};
