#include "game/engine/text_source.h"

#include <cstring>
#include <utility>

void CTextSource::SetFontSize(int n) {
    baseSize = n;
    size = n;
    minLineHeight = lineSpacing + n;
}

void CTextSource::SetText(std::string text) {
    const auto owned = std::make_shared<const std::string>(std::move(text));
    ShareText(std::shared_ptr<const char>(owned, owned->c_str()));
}

void CTextSource::ShareText(std::shared_ptr<const char> text) {
    text_ = std::move(text);
    start = text_.get();
    cursor = text_.get();
}

int CTextSource::GetPosition() const { return static_cast<int>(cursor - start); }

void CTextSource::SetPosition(int n) {
    if (!start) return;
    // A saved position beyond the text (a save made with another version of
    // the scenario) stops on the terminating 0 instead of outside the text.
    cursor = start + (n > 0 ? strnlen(start, static_cast<std::size_t>(n)) : 0);
}
