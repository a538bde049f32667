/*
 * Renders lines of text into surfaces and keeps them for later fetches. GetWithReload maps the
 * index, releases an entry that is marked, then goes through Load; OnLoad renders with the font
 * values set at that moment. The setters only store a value and mark entries, so several changes
 * in a row cost one rendering.
 */
#include "game/shell/text_loader.h"

#include "frame/exceptions.h"

CTextLoader::CTextLoader(CScreenBinding* screen) : screen_(screen) {}

CTextLoader::~CTextLoader() { Clear(); }

void CTextLoader::OnSetSize(int count) { texts_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

// Swapping with an empty vector also gives up the storage; the length becomes 0, so OnSetSize must
// run again before OnLoad, whose at() would throw.
void CTextLoader::Clear() { std::vector<smart_ptr<TextEntry>>().swap(texts_); }

int CTextLoader::OnLoad(int n) {
    smart_ptr<TextEntry>& slot = texts_.at(static_cast<std::size_t>(n));
    slot = MakeSmart<TextEntry>();
    slot->surface = MakeSmart<CTextSurface>(screen_);
    CTextSurface& surface = *slot->surface;
    CFont& font = surface.font;
    font.SelectFace(0);
    font.SetColor(textColor_);
    font.SetSize(fontSize_);
    font.SetShadowColor(static_cast<std::uint32_t>(shadowColor_));
    font.SetText(GetName(n));
    surface.Clear(nullptr);
    // A text that cannot be rendered leaves an empty surface; the entry
    // still counts as loaded.
    surface.RenderAntialias4x();
    slot->reload = false;
    return 0;
}

int CTextLoader::OnRelease(int n) {
    texts_.at(static_cast<std::size_t>(n)).Release();
    return 0;
}

void CTextLoader::InvalidateAll() {
    for (smart_ptr<TextEntry>& entry : texts_) {
        if (entry) entry->reload = true;
    }
}

void CTextLoader::SetTextColor(int r, int g, int b) {
    textColor_ = static_cast<std::uint32_t>(r & 0xFF) << 16 | static_cast<std::uint32_t>(g & 0xFF) << 8 |
                 static_cast<std::uint32_t>(b & 0xFF);
    InvalidateAll();
}

void CTextLoader::SetFontSize(int size) {
    fontSize_ = size;
    InvalidateAll();
}

void CTextLoader::SetShadowColor(int r, int g, int b) {
    // 255, 128, 0 packs to 0x0080FF. The result is never negative, so this setter cannot bring
    // back the initial -1.
    shadowColor_ =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(r & 0xFF) | static_cast<std::uint32_t>(g & 0xFF) << 8 |
                                  static_cast<std::uint32_t>(b & 0xFF) << 16);
    InvalidateAll();
}

CTextSurface* CTextLoader::GetWithReload(int n) {
    GetIndexMap()->Map(n);
    if (n < 0 || static_cast<std::size_t>(n) >= texts_.size())
        throw CIndexOutOfBoundsException(DescribeMissingEntry(n));
    if (texts_[static_cast<std::size_t>(n)] && texts_[static_cast<std::size_t>(n)]->reload) Release(n);
    Load(n);
    smart_ptr<TextEntry>& entry = texts_[static_cast<std::size_t>(n)];
    // A slot still null after Load has no surface to return, so it raises the same exception as a
    // bad index.
    if (!entry) throw CIndexOutOfBoundsException(DescribeMissingEntry(n));
    return entry->surface.get();
}
