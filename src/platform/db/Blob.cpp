/*
 * Stores and fetches blob contents through the Firebird client, in pieces of at most 32768 bytes.
 * Writing creates, fills and closes one blob and hands back its id; reading opens a blob by id and
 * appends pieces until the engine reports the end. Both work inside a transaction that must be
 * active.
 */
#include "platform/db/Blob.h"

#include <algorithm>

using namespace Firebird;

namespace zovran::db::detail {

namespace {
constexpr unsigned kSegment = 32768;
}

ISC_QUAD writeBlob(ConnectionImpl& conn, TransactionImpl& tx, const QByteArray& data) {
    ISC_QUAD id{};
    Status st;
    IBlob* blob = st.checked(conn.attachment()->createBlob(&st, tx.transaction(), &id, 0, nullptr));
    qsizetype pos = 0;
    while (pos < data.size()) {
        // 70000 bytes go out as 32768, 32768 and 4464. Empty data skips the loop and still gives a
        // blob, an empty one.
        const unsigned chunk = unsigned(std::min<qsizetype>(data.size() - pos, kSegment));
        blob->putSegment(&st, chunk, data.constData() + pos);
        if (st.failed()) {
            // The error is copied before cancel() reuses the same status. A successful cancel
            // frees the handle; after a failed one it has to be released here.
            EngineError e = st.toError();
            blob->cancel(&st);
            if (st.failed()) blob->release();
            throw e;
        }
        pos += chunk;
    }
    blob->close(&st);
    if (st.failed()) {
        EngineError e = st.toError();
        blob->release();
        throw e;
    }
    return id;
}

BlobReader::BlobReader(ConnectionImpl& conn, TransactionImpl& tx, const ISC_QUAD& id) {
    ISC_QUAD copy = id;
    blob_ = status_.checked(conn.attachment()->openBlob(&status_, tx.transaction(), &copy, 0, nullptr));
    if (!blob_) throw DbError(QStringLiteral("The database client opened no blob"));
}

BlobReader::~BlobReader() { discard(); }

void BlobReader::discard() {
    endQuietly(blob_, [](auto* b, auto* st) { b->close(st); });
}

bool BlobReader::next(QByteArray& out) {
    // The pointer is null once the end was reached, so further calls keep returning false.
    if (!blob_) return false;
    char buf[kSegment];
    unsigned got = 0;
    const int r = blob_->getSegment(&status_, sizeof buf, buf, &got);
    // A failed status wins over the result: after an engine shutdown or a lost connection the
    // dispatcher returns 0 (RESULT_OK) with the error only in the status.
    if (status_.failed() || (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT && r != IStatus::RESULT_NO_DATA)) {
        EngineError e = status_.failure("reading a blob segment");
        discard();
        throw e;
    }
    if (r == IStatus::RESULT_NO_DATA) {
        blob_->close(&status_);
        if (status_.failed()) {
            EngineError e = status_.toError();
            blob_->release();
            blob_ = nullptr;
            throw e;
        }
        // A successful close has already freed the interface, so the pointer is only cleared.
        blob_ = nullptr;
        return false;
    }
    // RESULT_SEGMENT means the buffer took only part of a segment; the next call brings the rest,
    // and appending joins them.
    out.append(buf, qsizetype(got));
    return true;
}

QByteArray BlobReader::readAll(ConnectionImpl& conn, TransactionImpl& tx, const ISC_QUAD& id) {
    BlobReader reader(conn, tx, id);
    QByteArray out;
    while (reader.next(out)) {}
    return out;
}

}  // namespace zovran::db::detail
