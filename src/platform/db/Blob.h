#pragma once
// Blobs of the data-access layer (not for use outside src/platform/db): written whole from a
// parameter, read segment by segment into a column's value. Every client call's status is
// checked, the segment reads included.
#include "platform/db/Internal.h"

#include <QByteArray>

namespace zovran::db::detail {

// Creates a blob in the transaction with the bytes and returns its id.
ISC_QUAD writeBlob(ConnectionImpl& conn, TransactionImpl& tx, const QByteArray& data);

// An open blob, read one segment at a time; closed when it goes.
class BlobReader {
public:
    BlobReader(ConnectionImpl& conn, TransactionImpl& tx, const ISC_QUAD& id);
    ~BlobReader();
    BlobReader(const BlobReader&) = delete;
    BlobReader& operator=(const BlobReader&) = delete;

    // Appends the next segment to out; false once the blob is read. Throws the engine error of
    // a failed read (and the blob is then closed).
    bool next(QByteArray& out);
    // The whole blob.
    static QByteArray readAll(ConnectionImpl& conn, TransactionImpl& tx, const ISC_QUAD& id);

private:
    void discard();
    Firebird::IBlob* blob_ = nullptr;
    Status status_;
};

}  // namespace zovran::db::detail
