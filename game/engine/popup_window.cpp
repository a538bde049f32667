/*
 * Keeps a short queue of popups and blends them onto a target surface, oldest first, so newer ones
 * lie on top. Opening adds an item whose level counts up, and closing only turns that counter
 * round. The level serves as both opacity and lifetime: Update steps it and drops items that have
 * faded out, while Draw only reads it. Entries are looked up in the lists at each draw, so a list
 * replaced meanwhile changes what open items show.
 */
#include "game/engine/popup_window.h"

#include "game/shell/plane_loader.h"
#include "game/shell/text_loader.h"
#include "game/transitions/trans_blt.h"
#include "graphics/surface.h"

namespace {

// Transition draw modes of the two kinds: text pictures with their colour
// key, pictures with their own alpha where they carry one.
constexpr int kTextDrawMode = 1;
constexpr int kPictureDrawMode = 3;
constexpr int kOpaque = 255;

bool Faded(const CPopupItem& item) {
    // An item that closes to a start above 0 is gone once it is back there.
    return item.closing && (item.level.current < 1 || item.level.current <= item.level.start);
}

}  // namespace

CScriptSub::~CScriptSub() {
    texts_.Release();
    pictures_.Release();
    items_.clear();
}

void CScriptSub::Open(int kind, int index, int x, int y, int effect, int start, int end, int step) {
    auto handle = MakeSmart<CPopupItem>();
    CPopupItem* item = handle.get();
    item->owner = this;
    item->index = index;
    item->x = x;
    item->y = y;
    item->effect = effect;
    item->kind = kind;
    item->level.Set(start, end, step);
    item->level.Reset();
    items_.push_back(handle);
    // Trimming after the push keeps the new item: with a capacity of 16, the 17th removes the
    // first at once, without a fade. Items still closing count too.
    if (static_cast<int>(items_.size()) > capacity_) items_.pop_front();
}

void CScriptSub::AddPicture(int index, int x, int y, int effect, int start, int end, int step) {
    Open(CPopupItem::kPicture, index, x, y, effect, start, end, step);
}

void CScriptSub::AddText(int index, int x, int y, int effect, int start, int end, int step) {
    Open(CPopupItem::kText, index, x, y, effect, start, end, step);
}

int CScriptSub::Close(int index, int kind, int effect) {
    for (const smart_ptr<CPopupItem>& handle : items_) {
        CPopupItem& item = *handle;
        // Skipping closing items lets a second call reach a later duplicate of the same number.
        if (item.closing || item.index != index || item.kind != kind) continue;
        item.closing = true;
        item.effect = effect;
        // The level itself is untouched, so an item closed half open fades from where it stands.
        item.level.down = true;
        return 0;
    }
    return 1;
}

void CScriptSub::Clear() { items_.clear(); }

void CScriptSub::Update(CSurface* /*target*/) {
    // Runs before the stepping, so an item that gets back to its start in this call stays listed
    // until the next.
    items_.remove_if([](const smart_ptr<CPopupItem>& item) { return Faded(*item); });
    for (const smart_ptr<CPopupItem>& item : items_) item->level.IncClamp();
}

CSurface* CScriptSub::PictureOf(const CPopupItem& item, smart_ptr<CSurface>& keep) {
    if (item.index < 0) return nullptr;
    if (item.kind == CPopupItem::kText) {
        if (!texts_ || item.index >= texts_->GetCount()) return nullptr;
        return texts_->GetWithReload(item.index);
    }
    if (!pictures_ || item.index >= pictures_->GetCount()) return nullptr;
    // The caller's handle holds the picture while the returned raw pointer is in use.
    keep = pictures_->GetPlane(item.index);
    return keep.get();
}

void CScriptSub::Draw(CSurface* target) {
    if (!target) return;
    for (const smart_ptr<CPopupItem>& handle : items_) {
        const CPopupItem& item = *handle;
        const int v = item.level.current;
        if (v <= 0) continue;
        smart_ptr<CSurface> keep;
        CSurface* picture = PictureOf(item, keep);
        if (!picture) continue;
        if (v >= kOpaque) {
            target->BltAuto(picture, item.x, item.y);
            continue;
        }
        const int mode = item.kind == CPopupItem::kText ? kTextDrawMode : kPictureDrawMode;
        CTransBlt::Blt(item.effect, target, picture, item.x, item.y, v, mode, kOpaque, nullptr);
    }
}
