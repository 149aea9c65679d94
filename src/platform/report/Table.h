#pragma once
// The in-memory table a report prints: named fields, rows of cells, each a text, an amount or
// nothing. A data view holds hundreds of thousands of rows, so the table keeps them compactly:
// column by column in chunks of rows, texts as references into one pool of UTF-8 text, amounts
// as units and scale. Growing never copies what is already stored; sort and filter only reorder
// the rows' references.
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zovran::report {

// One value of the report's table: a text, an amount, or nothing.
struct Cell {
    QString text;
    std::optional<Decimal> amount;
    bool isNull() const { return text.isEmpty() && !amount; }
};

// The table's texts, each as its UTF-8 bytes after a length, in blocks that are never moved once
// full. A text equal to one stored shortly before is not stored again but shared (the same value
// repeats down a column: tags, field names, natures, an account on two lines).
class TextPool {
public:
    using Ref = std::uint32_t;  // 0: the empty text

    Ref add(std::string_view utf8);
    std::string_view view(Ref ref) const;

private:
    struct Block {
        std::vector<char> bytes;
        std::uint32_t firstSlot = 0;  // the block starts at firstSlot * kSlot in the pool's offsets
        std::uint32_t slotCount = 1;  // it may grow to slotCount * kSlot bytes
    };
    static constexpr std::uint32_t kSlot = 1u << 20;
    static constexpr std::uint32_t kFirstBlock = 4096;
    static constexpr std::size_t kRecent = 4096;

    std::vector<Block> blocks_;
    std::vector<std::uint32_t> blockOfSlot_;
    std::vector<Ref> recent_;  // by hash of the text: the last one stored
};

class Table {
public:
    Table() = default;
    explicit Table(QStringList fields);

    const QStringList& fields() const { return fields_; }
    int fieldIndex(const QString& name) const { return fields_.indexOf(name); }
    int rowCount() const { return static_cast<int>(reordered_ ? order_.size() : stored_); }
    void clear();

    int appendRow();
    void setText(int row, const QString& field, const QString& text);
    void setAmount(int row, const QString& field, const Decimal& amount);
    // An unknown field reads as an empty cell.
    Cell cell(int row, const QString& field) const;
    Cell cell(int row, int fieldIdx) const;
    QString text(int row, const QString& field) const;
    std::optional<Decimal> amount(int row, const QString& field) const;

    // Stable sort by the fields in order (amounts numerically, texts by code point).
    void sortBy(const QStringList& fields);
    // Keeps only the rows for which keep(row) is true, in their order (the dropped rows' storage
    // is kept until clear()).
    void filter(const std::function<bool(const Table&, int row)>& keep);

private:
    static constexpr std::uint32_t kChunkShift = 12;
    static constexpr std::uint32_t kChunkRows = 1u << kChunkShift;
    static constexpr std::uint8_t kNoAmount = 0xFF;  // scale of a cell without amount

    struct AmountChunk {
        std::vector<std::int64_t> units;
        std::vector<std::uint8_t> scales;
    };
    // A field's cells, chunk by chunk; a chunk is made when a cell in it is first set.
    struct Column {
        std::vector<std::vector<TextPool::Ref>> texts;
        std::vector<AmountChunk> amounts;
    };

    std::uint32_t stored(int row) const { return reordered_ ? order_[row] : static_cast<std::uint32_t>(row); }
    TextPool::Ref textRef(int fieldIdx, std::uint32_t at) const;
    std::optional<Decimal> amountAt(int fieldIdx, std::uint32_t at) const;
    // The rows' storage order, materialised before the first reordering.
    std::vector<std::uint32_t>& order();

    QStringList fields_;
    std::vector<Column> columns_;
    TextPool pool_;
    std::uint32_t stored_ = 0;          // rows stored, in the order they were appended
    std::vector<std::uint32_t> order_;  // the rows' storage indexes, once reordered
    bool reordered_ = false;
};

}  // namespace zovran::report
