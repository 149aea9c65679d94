#pragma once
// Shared internals of the data-access layer (not for use outside src/platform/db).
#include "platform/db/Charset.h"
#include "platform/db/Errors.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QString>
#include <memory>
#include <set>

namespace zovran::db::detail {

Firebird::IMaster* master();
// A name or message from the engine: UTF-8 when it is valid UTF-8, otherwise code page 1252.
QString engineText(const char* text);
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status vector with its check wrapper; check() turns an error into EngineError.
//
// Every client call clears the status it is given, so an error must be checked before the next
// call on the same status. The dispatcher can also return a plain result (0 from a fetch or a
// segment read, a null pointer, a zero count) with the error only in the status: the status is
// what tells whether a call worked, never the result alone. checked(call(...)) does both.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    void check();
    // The result of a call made with this status, after check().
    template <typename T>
    T checked(T result) {
        check();
        return result;
    }
    EngineError toError();
    // The error of a call whose result says it failed: the status's error, or (a failure the
    // client did not describe) a text naming what was being done, never a success.
    EngineError failure(const char* doing);

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Ends an engine object with end(obj, status) (close, free, detach, rollback) and clears the
// pointer; when the end fails the object is still held, so it is released instead. Never throws.
template <typename T, typename End>
void endQuietly(T*& obj, End end) {
    if (!obj) return;
    Status st;
    end(obj, &st);
    if (st.failed()) obj->release();
    obj = nullptr;
}

struct TransactionImpl;

struct ConnectionImpl {
    Firebird::IAttachment* att = nullptr;
    QString database;
    bool embedded = true;
    Charset charset = Charset::Win1252;
    QString charsetName = "WIN1252";
    std::set<TransactionImpl*> active;

    ~ConnectionImpl();
    void close();
    Firebird::IAttachment* attachment() const;  // throws when closed
};

struct TransactionImpl {
    std::shared_ptr<ConnectionImpl> conn;
    Firebird::ITransaction* tra = nullptr;

    ~TransactionImpl();
    void rollbackQuietly();
    Firebird::ITransaction* transaction() const;  // throws when not active
};

}  // namespace zovran::db::detail
