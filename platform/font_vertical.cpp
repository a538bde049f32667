// The vertical glyph forms of a face: the single substitutions its 'vert'
// and 'vrt2' features list in the OpenType GSUB table (small kana and
// punctuation moved to their places in a vertical line, brackets turned).
// Every offset is checked against the table's size.

#include "platform/font_vertical.h"

#include "platform/font_library.h"
#include FT_TRUETYPE_TAGS_H

#include <set>
#include <vector>

namespace platform {
namespace {

using fonts::Fonts;

// Big-endian reads from the table. A read past the end gives 0, so a bad offset turns into an
// unknown format or an empty count and the loops above it stop. The bytes are held by reference
// and must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}
    // Compares with the bytes left instead of adding, since at + bytes could wrap. With 10 bytes
    // of data, two fit at 8 but not at 9.
    bool Has(std::size_t at, std::size_t bytes) const { return at <= data_.size() && bytes <= data_.size() - at; }
    std::uint16_t U16(std::size_t at) const { return Has(at, 2) ? std::uint16_t(data_[at] << 8 | data_[at + 1]) : 0; }
    std::uint32_t U32(std::size_t at) const { return std::uint32_t(U16(at)) << 16 | U16(at + 2); }

private:
    const std::vector<std::uint8_t>& data_;
};

// The coverage table's glyphs in coverage order.
std::vector<std::uint16_t> Coverage(const Reader& r, std::size_t at) {
    std::vector<std::uint16_t> glyphs;
    const std::uint16_t format = r.U16(at), count = r.U16(at + 2);
    if (format == 1) {
        for (std::uint16_t i = 0; i < count && r.Has(at + 4 + 2 * i, 2); ++i) glyphs.push_back(r.U16(at + 4 + 2 * i));
    } else if (format == 2) {
        for (std::uint16_t i = 0; i < count && r.Has(at + 4 + 6 * i, 6); ++i) {
            const std::uint16_t first = r.U16(at + 4 + 6 * i), last = r.U16(at + 6 + 6 * i);
            // The counter is wider than 16 bits because a range ending at 65535 would otherwise
            // never finish. The size cap bounds the list when damaged ranges overlap.
            for (std::uint32_t g = first; g <= last && glyphs.size() < 65536; ++g) glyphs.push_back(std::uint16_t(g));
        }
    }
    return glyphs;
}

// Adds one subtable's pairs to out. emplace keeps an existing entry, so the first substitution
// found for a glyph wins.
void SingleSubstitution(const Reader& r, std::size_t at, std::unordered_map<std::uint32_t, std::uint32_t>& out) {
    const std::uint16_t format = r.U16(at);
    const std::vector<std::uint16_t> covered = Coverage(r, at + r.U16(at + 2));
    if (format == 1) {
        const std::uint16_t delta = r.U16(at + 4);
        // The sum wraps at 16 bits, which lets delta act as negative: 65535 turns glyph 100 into
        // 99.
        for (std::uint16_t g : covered) out.emplace(g, std::uint16_t(g + delta));
    } else if (format == 2) {
        const std::uint16_t count = r.U16(at + 4);
        // The substitute at position i belongs to the i-th covered glyph, so the shorter list sets
        // the end.
        for (std::size_t i = 0; i < covered.size() && i < count && r.Has(at + 6 + 2 * i, 2); ++i)
            out.emplace(covered[i], r.U16(at + 6 + 2 * i));
    }
}

}  // namespace

std::unordered_map<std::uint32_t, std::uint32_t> VerticalForms(FT_Face face) {
    std::unordered_map<std::uint32_t, std::uint32_t> forms;
    FT_ULong length = 0;
    // With no buffer, FreeType only reports the table's length. The header fields read below end
    // at byte 10.
    if (Fonts().FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, nullptr, &length) != 0 || length < 10) return forms;
    std::vector<std::uint8_t> data(length);
    if (Fonts().FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, data.data(), &length) != 0) return forms;
    const Reader r(data);
    // Header: version, then the script, feature and lookup lists.
    const std::size_t features = r.U16(6), lookups = r.U16(8);

    // Both features may name the same lookup; the set keeps it once and visits lookups in
    // ascending index order, which decides which substitution wins.
    std::set<std::uint16_t> wanted;
    const std::uint16_t featureCount = r.U16(features);
    for (std::uint16_t i = 0; i < featureCount; ++i) {
        // A record is a four-byte tag and a two-byte offset counted from the feature list, so
        // record 2 starts 14 bytes in. The script list is not consulted: matching features of
        // every script are gathered.
        const std::size_t record = features + 2 + 6 * std::size_t(i);
        if (!r.Has(record, 6)) break;
        const std::uint32_t tag = r.U32(record);
        if (tag != FT_MAKE_TAG('v', 'e', 'r', 't') && tag != FT_MAKE_TAG('v', 'r', 't', '2')) continue;
        const std::size_t feature = features + r.U16(record + 4);
        const std::uint16_t count = r.U16(feature + 2);
        for (std::uint16_t k = 0; k < count && r.Has(feature + 4 + 2 * k, 2); ++k)
            wanted.insert(r.U16(feature + 4 + 2 * k));
    }
    const std::uint16_t lookupCount = r.U16(lookups);
    for (std::uint16_t index : wanted) {
        if (index >= lookupCount) continue;
        const std::size_t lookup = lookups + r.U16(lookups + 2 + 2 * std::size_t(index));
        const std::uint16_t type = r.U16(lookup), subtables = r.U16(lookup + 4);
        for (std::uint16_t s = 0; s < subtables && r.Has(lookup + 6 + 2 * s, 2); ++s) {
            std::size_t table = lookup + r.U16(lookup + 6 + 2 * s);
            std::uint16_t kind = type;
            // The extension holds the real type at 2 and a 32-bit offset at 4, counted from the
            // extension itself, for subtables beyond the reach of 16 bits.
            if (kind == 7 && r.U16(table) == 1) {  // an extension: the real subtable lies further
                kind = r.U16(table + 2);
                table += r.U32(table + 4);
            }
            if (kind == 1) SingleSubstitution(r, table, forms);
        }
    }
    return forms;
}

}  // namespace platform
