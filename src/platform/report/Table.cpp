/*
 * Holds report rows column by column and reads, sorts and filters them without moving cells. A row
 * number goes through stored() to a storage index, whose high bits pick a chunk and whose low 12
 * bits pick the place in it. A text there is an offset into the TextPool, an amount is units plus
 * a scale. Until the first sort or filter the row number is the storage index; afterwards order_
 * maps one to the other. Row numbers are not range-checked, so a row must be appended before its
 * cells are set or read.
 */
#include "platform/report/Table.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>

namespace zovran::report {

// ---- TextPool ------------------------------------------------------------------------------

TextPool::Ref TextPool::add(std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (recent_.empty()) recent_.assign(kRecent, 0);
    // The mask acts as a modulo because kRecent is a power of two. Texts that share an entry
    // replace each other, so a hit is confirmed by comparing the bytes, and a miss only costs
    // storing the text again.
    Ref& recent = recent_[std::hash<std::string_view>{}(utf8) & (kRecent - 1)];
    if (recent != 0 && view(recent) == utf8) return recent;

    // The length as 7-bit groups, low first; the high bit marks a following group.
    char prefix[10];
    std::size_t prefixLen = 0;
    // A length of 200 gives the bytes 0xC8 0x01: the low seven bits (72) with the high bit set,
    // then 200 >> 7 = 1. view() reads them back in the same order.
    for (std::size_t n = utf8.size();; n >>= 7) {
        prefix[prefixLen++] = static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        if (n <= 0x7F) break;
    }
    const std::size_t need = prefixLen + utf8.size();

    if (blocks_.empty()) {
        Block first;
        // Starts small so that a short table does not pay for a whole slot.
        first.bytes.reserve(kFirstBlock);
        first.bytes.push_back(0);  // offset 0: the empty text
        blocks_.push_back(std::move(first));
        blockOfSlot_.push_back(0);
    }
    Block* b = &blocks_.back();
    // A text never spans two blocks, because view() hands out one contiguous range. The room left
    // at the end of the old block stays unused.
    if (b->bytes.size() + need > std::size_t(b->slotCount) * kSlot) {
        // A new block at the next free slot; a text longer than a slot takes several.
        const std::size_t slotCount = (need + kSlot - 1) / kSlot;
        const std::size_t firstSlot = blockOfSlot_.size();
        // A Ref has 32 bits, so offsets end at 4 GiB, which is 4096 slots of 1 MiB.
        if (firstSlot + slotCount > (std::size_t(1) << 32) / kSlot)
            throw std::length_error("report table: more than 4 GiB of text");
        Block next;
        next.firstSlot = static_cast<std::uint32_t>(firstSlot);
        next.slotCount = static_cast<std::uint32_t>(slotCount);
        next.bytes.reserve(slotCount == 1 ? kSlot : need);
        // Each slot the block covers gets its index, so view() finds the block by one division.
        // blocks_.size() is that index only while the block is not yet pushed.
        blockOfSlot_.insert(blockOfSlot_.end(), slotCount, static_cast<std::uint32_t>(blocks_.size()));
        blocks_.push_back(std::move(next));
        // push_back may have moved the Block objects, so the old pointer must not be used again.
        b = &blocks_.back();
    } else if (b->bytes.size() + need > b->bytes.capacity()) {
        // Only a block still below its slot grows, so a move copies at most one slot.
        b->bytes.reserve(
            std::min(std::max(2 * b->bytes.capacity(), b->bytes.size() + need), std::size_t(b->slotCount) * kSlot));
    }
    // The first text of a block starting at slot 1 gets 1 * 1048576 + 0. Taken before the inserts,
    // it points at the length prefix, not at the text.
    const Ref ref = static_cast<Ref>(std::size_t(b->firstSlot) * kSlot + b->bytes.size());
    b->bytes.insert(b->bytes.end(), prefix, prefix + prefixLen);
    b->bytes.insert(b->bytes.end(), utf8.begin(), utf8.end());
    recent = ref;
    return ref;
}

// The result points into the block's bytes. It holds until an add() makes that block grow or the
// pool is replaced, so callers copy it or use it at once.
std::string_view TextPool::view(Ref ref) const {
    if (ref == 0) return {};
    const Block& b = blocks_[blockOfSlot_[ref / kSlot]];
    const char* p = b.bytes.data() + (ref - std::size_t(b.firstSlot) * kSlot);
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        n |= std::size_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return {p, n};
}

// ---- Table ---------------------------------------------------------------------------------

Table::Table(QStringList fields) : fields_(std::move(fields)), columns_(fields_.size()) {}

// The fields stay, and so does one empty column for each. Columns and pool go together, because a
// reference kept from the old pool would mean nothing in the new one.
void Table::clear() {
    columns_ = std::vector<Column>(fields_.size());
    pool_ = TextPool();
    stored_ = 0;
    order_ = {};
    reordered_ = false;
}

int Table::appendRow() {
    // Counts stored rows, including those filtered out, so that storage indexes and row numbers
    // fit an int.
    if (stored_ >= static_cast<std::uint32_t>(INT_MAX)) throw std::length_error("report table: too many rows");
    const std::uint32_t at = stored_++;
    // Once reordered, rowCount() is the size of order_, so the new row must be entered there to be
    // seen. If a filter kept rows 0 and 2 of 3, the next row is stored at 3, order_ becomes {0, 2,
    // 3} and 2 is returned.
    if (reordered_) order_.push_back(at);
    return rowCount() - 1;
}

// An unknown field is ignored. The cell's amount is left alone, so a cell can hold both a text and
// an amount.
void Table::setText(int row, const QString& field, const QString& text) {
    const int i = fieldIndex(field);
    if (i < 0) return;
    const std::uint32_t at = stored(row);
    const QByteArray utf8 = text.toUtf8();
    const TextPool::Ref ref = pool_.add(std::string_view(utf8.constData(), utf8.size()));
    auto& chunks = columns_[i].texts;
    // Storage index 5000 falls in chunk 1 at place 904 (5000 - 4096).
    const std::size_t c = at >> kChunkShift;
    if (ref == 0 && (c >= chunks.size() || chunks[c].empty())) return;  // an unset cell already reads as empty
    if (c >= chunks.size()) chunks.resize(c + 1);
    if (chunks[c].empty()) chunks[c].assign(kChunkRows, 0);
    chunks[c][at & (kChunkRows - 1)] = ref;
}

void Table::setAmount(int row, const QString& field, const Decimal& amount) {
    const int i = fieldIndex(field);
    if (i < 0) return;
    const std::uint32_t at = stored(row);
    auto& chunks = columns_[i].amounts;
    const std::size_t c = at >> kChunkShift;
    if (c >= chunks.size()) chunks.resize(c + 1);
    AmountChunk& chunk = chunks[c];
    if (chunk.units.empty()) {
        chunk.units.assign(kChunkRows, 0);
        // Rows of the chunk not yet set must read as having no amount, which a scale of 0 would
        // not say.
        chunk.scales.assign(kChunkRows, kNoAmount);
    }
    chunk.units[at & (kChunkRows - 1)] = amount.units();
    chunk.scales[at & (kChunkRows - 1)] = static_cast<std::uint8_t>(amount.scale());
}

// Takes a storage index, not a row number. A chunk never made gives 0, the empty text.
TextPool::Ref Table::textRef(int fieldIdx, std::uint32_t at) const {
    const auto& chunks = columns_[fieldIdx].texts;
    const std::size_t c = at >> kChunkShift;
    return c < chunks.size() && !chunks[c].empty() ? chunks[c][at & (kChunkRows - 1)] : 0;
}

std::optional<Decimal> Table::amountAt(int fieldIdx, std::uint32_t at) const {
    const auto& chunks = columns_[fieldIdx].amounts;
    const std::size_t c = at >> kChunkShift;
    if (c >= chunks.size() || chunks[c].units.empty()) return std::nullopt;
    const std::uint8_t scale = chunks[c].scales[at & (kChunkRows - 1)];
    // The scale alone marks an absent amount; units of 0 are a real zero.
    if (scale == kNoAmount) return std::nullopt;
    return Decimal(chunks[c].units[at & (kChunkRows - 1)], scale);
}

Cell Table::cell(int row, int fieldIdx) const {
    if (fieldIdx < 0 || fieldIdx >= static_cast<int>(columns_.size())) return {};
    const std::uint32_t at = stored(row);
    const std::string_view t = pool_.view(textRef(fieldIdx, at));
    return Cell{QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())), amountAt(fieldIdx, at)};
}

Cell Table::cell(int row, const QString& field) const { return cell(row, fieldIndex(field)); }

QString Table::text(int row, const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0) return {};
    const std::string_view t = pool_.view(textRef(i, stored(row)));
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

std::optional<Decimal> Table::amount(int row, const QString& field) const {
    const int i = fieldIndex(field);
    return i < 0 ? std::nullopt : amountAt(i, stored(row));
}

// From here on stored() reads order_, so it is filled with 0, 1, 2 and so on before the flag is
// set, which keeps the current row order.
std::vector<std::uint32_t>& Table::order() {
    if (!reordered_) {
        order_.resize(stored_);
        std::iota(order_.begin(), order_.end(), 0u);
        reordered_ = true;
    }
    return order_;
}

void Table::sortBy(const QStringList& fields) {
    std::vector<int> idx;
    // Unknown fields are skipped; with none left, the rows keep their order.
    for (const QString& f : fields)
        if (int i = fieldIndex(f); i >= 0) idx.push_back(i);
    std::vector<std::uint32_t>& rows = order();
    std::stable_sort(rows.begin(), rows.end(), [this, &idx](std::uint32_t a, std::uint32_t b) {
        for (int i : idx) {
            const std::optional<Decimal> x = amountAt(i, a);
            const std::optional<Decimal> y = amountAt(i, b);
            // An amount on either side decides this field and the texts are not looked at. Equal
            // amounts pass on to the next field.
            if (x || y) {
                if (!x || !y) return !x;  // empty first, as an index does
                if (*x != *y) return *x < *y;
                continue;
            }
            const TextPool::Ref ta = textRef(i, a);
            const TextPool::Ref tb = textRef(i, b);
            // The same reference means the same text and saves the comparison. Different
            // references may still hold equal texts, so those are compared by their bytes.
            if (ta == tb) continue;
            // UTF-8 bytes compared unsigned order the texts by code point.
            if (const int c = pool_.view(ta).compare(pool_.view(tb)); c != 0) return c < 0;
        }
        return false;
    });
}

void Table::filter(const std::function<bool(const Table&, int)>& keep) {
    std::vector<std::uint32_t> kept;
    // order_ is replaced only after the loop, so the row numbers given to keep stay valid
    // throughout. What is kept is the storage index, which lets a filter follow an earlier sort or
    // filter.
    for (int r = 0; r < rowCount(); ++r)
        if (keep(*this, r)) kept.push_back(stored(r));
    order_ = std::move(kept);
    reordered_ = true;
}

}  // namespace zovran::report
