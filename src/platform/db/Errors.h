#pragma once
// Errors of the data-access layer.
//
//   DbError        base of everything this layer throws (std::exception with a QString message).
//   EngineError    the database engine refused something: carries the engine's first error code
//                  (gdscode), every code of the status vector and the engine's own text, lines
//                  separated by LF exactly as the engine formats them.
//   DatasetError   a situation of the dataset layer itself, with the English text the error
//                  translator recognises. Which situation raises which text:
//       "<name>: Field 'X' not found"          reading or setting a column the row/row set lacks
//                                               (Row, Field, RowSet; <name> is the dataset name)
//       "<name>: Field 'X' is not of the expected type"
//                                               a typed read that cannot apply to the column's kind
//                                               (toDate on a number, toBlob on a date, ...)
//       "Field 'X' must have a value"          RowSet::post with a NOT NULL column (no default,
//                                               not computed, not identity) left null
//       "Key violation"                        RowSet::post of a row whose key another row of the
//                                               same row set already holds
//       "Record/Key deleted"                   RowSet::apply: an update or delete that found no
//                                               row under its original key (someone removed it)
//       "Record locked by another user"        RowSet::apply: the engine reported a lock or update
//                                               conflict (codes 335544345, 335544451 or 335544878 in
//                                               the status vector; the engine puts 335544336
//                                               "deadlock" first, in wait and no-wait modes alike);
//                                               the engine error is kept in engineCode()/engineText()
//       "Cannot perform this operation on a closed dataset"
//                                               any navigation, read or change of a closed RowSet
//       "Cannot perform this operation on an empty dataset"
//                                               RowSet::edit/remove with no current row
//       "Dataset not in edit or insert mode"   RowSet::setValue/post outside edit or insert
//       "'V' is not a valid value for field 'X'. The allowed range is L to H"
//                                               RowSet::setValue of a number outside the column's
//                                               stored range (SMALLINT, INTEGER, BIGINT and the
//                                               scaled NUMERIC/DECIMAL stored in them)
//       "'abc' is not a valid floating point value for field 'X'" (or "integer value")
//                                               RowSet::setValue of text that is no number into a
//                                               number column
//   ConvertError   a text that is not a valid number or date for a typed read (Field::toDecimal on
//                  "abc"), or a text set into a date column:
//                  "'abc' is not a valid floating point value", "'abc' is not a valid integer value",
//                  "'abc' is not a valid date", "'abc' is not a valid date and time", "... time".
//
// Engine unique/primary-key violations during RowSet::apply or exec keep the engine's own text
// (it names the "PK_..." constraint or the "unique index"), so the database-error translator
// can match it; "Key violation" is only the row set's own duplicate key.
#include <QString>
#include <QStringList>
#include <exception>
#include <string>
#include <vector>

namespace zovran::db {

class DbError : public std::exception {
public:
    explicit DbError(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// Well-known engine codes (first code of the status vector unless said otherwise).
namespace gds {
constexpr long kArithExcept = 335544321;     // numeric overflow / string truncation
constexpr long kDeadlock = 335544336;        // first code of every update conflict (text "deadlock")
constexpr long kLockConflict = 335544345;    // lock conflict on no wait transaction
constexpr long kNoDup = 335544349;           // duplicate value in unique index
constexpr long kUpdateConflict = 335544451;  // update conflicts with concurrent update
constexpr long kForeignKey = 335544466;      // violation of FOREIGN KEY constraint
constexpr long kNotValid = 335544347;        // validation error (NOT NULL, CHECK)
constexpr long kUniqueKey = 335544665;       // violation of PRIMARY or UNIQUE KEY constraint
constexpr long kConcurrentTransaction = 335544878;
constexpr long kIoError = 335544344;       // I/O error (e.g. database file not found)
constexpr long kNetworkError = 335544721;  // unable to complete network request
}  // namespace gds

class EngineError : public DbError {
public:
    // codes: every isc error code of the status vector, in order; text: the formatted status.
    EngineError(std::vector<long> codes, QString text);
    long gdscode() const { return codes_.empty() ? 0 : codes_.front(); }
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    // Lock or update conflict with another transaction.
    bool isLockConflict() const;
    // An I/O error whose operating-system reason is that the file (or its folder) does not
    // exist: a database file that is not there, as opposed to one that is in use, damaged or
    // not readable.
    bool isFileNotFound() const { return fileNotFound_; }
    void setFileNotFound(bool v) { fileNotFound_ = v; }

private:
    std::vector<long> codes_;
    bool fileNotFound_ = false;
};

class DatasetError : public DbError {
public:
    explicit DatasetError(QString message, long engineCode = 0, QString engineText = {});
    // When the situation came from an engine error (lock conflict), its code and text.
    long engineCode() const { return engineCode_; }
    const QString& engineText() const { return engineText_; }

    static DatasetError fieldNotFound(const QString& dataset, const QString& field);
    static DatasetError fieldWrongType(const QString& dataset, const QString& field);
    static DatasetError mustHaveValue(const QString& field);
    static DatasetError keyViolation();
    static DatasetError recordDeleted();
    static DatasetError recordLocked(const EngineError& cause);
    static DatasetError closedDataset();
    static DatasetError emptyDataset();
    static DatasetError notEditing();
    // "'x' is not a valid floating point value for field 'F'" / "... integer value for field 'F'"
    static DatasetError invalidNumber(const QString& text, const QString& field, bool integer);
    static DatasetError outOfRange(const QString& value, const QString& field, const QString& low, const QString& high);

private:
    long engineCode_ = 0;
    QString engineText_;
};

class ConvertError : public DbError {
public:
    using DbError::DbError;
    static ConvertError notFloat(const QString& text);     // "'x' is not a valid floating point value"
    static ConvertError notInteger(const QString& text);   // "'x' is not a valid integer value"
    static ConvertError notDate(const QString& text);      // "'x' is not a valid date"
    static ConvertError notTime(const QString& text);      // "'x' is not a valid time"
    static ConvertError notDateTime(const QString& text);  // "'x' is not a valid date and time"
    static ConvertError notBoolean(const QString& text);   // "'x' is not a valid boolean value"
};

}  // namespace zovran::db
