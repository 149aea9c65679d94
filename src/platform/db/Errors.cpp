/*
 * Builds the exceptions of the data-access layer. The static factories put names and values into
 * fixed English texts and pass them down to DbError, which keeps each text both as a QString and
 * as a std::string for what(). EngineError adds the list of engine codes, and its lock test
 * searches that whole list.
 */
#include "platform/db/Errors.h"

#include <algorithm>

namespace zovran::db {

// what_ is converted from message_, not from the parameter, which has already been moved from.
// This relies on message_ being declared before what_ in the class, because members are
// initialised in declaration order.
DbError::DbError(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}

EngineError::EngineError(std::vector<long> codes, QString text) : DbError(std::move(text)), codes_(std::move(codes)) {}

bool EngineError::hasCode(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

// Searches the whole status vector because gdscode() gives only its first code. For codes
// {335544336, 335544451} gdscode() is 335544336, and the second code makes this true; 335544336
// alone gives false.
bool EngineError::isLockConflict() const {
    return hasCode(gds::kLockConflict) || hasCode(gds::kUpdateConflict) || hasCode(gds::kConcurrentTransaction);
}

DatasetError::DatasetError(QString message, long engineCode, QString engineText)
    : DbError(std::move(message)), engineCode_(engineCode), engineText_(std::move(engineText)) {}

DatasetError DatasetError::fieldNotFound(const QString& dataset, const QString& field) {
    // Both names go into one arg() call, which fills the places in a single pass, so a "%2" inside
    // a dataset name stays as it is. Chained arg() calls would replace it with the field name.
    return DatasetError(QStringLiteral("%1: Field '%2' not found").arg(dataset, field));
}
DatasetError DatasetError::fieldWrongType(const QString& dataset, const QString& field) {
    return DatasetError(QStringLiteral("%1: Field '%2' is not of the expected type").arg(dataset, field));
}
DatasetError DatasetError::mustHaveValue(const QString& field) {
    return DatasetError(QStringLiteral("Field '%1' must have a value").arg(field));
}
DatasetError DatasetError::keyViolation() { return DatasetError(QStringLiteral("Key violation")); }
DatasetError DatasetError::recordDeleted() { return DatasetError(QStringLiteral("Record/Key deleted")); }
DatasetError DatasetError::recordLocked(const EngineError& cause) {
    // engineCode() becomes the first code of the cause, so for {335544336, 335544451} it holds
    // 335544336 and not the more specific second code.
    return DatasetError(QStringLiteral("Record locked by another user"), cause.gdscode(), cause.message());
}
DatasetError DatasetError::closedDataset() {
    return DatasetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}
DatasetError DatasetError::emptyDataset() {
    return DatasetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}
DatasetError DatasetError::notEditing() { return DatasetError(QStringLiteral("Dataset not in edit or insert mode")); }
DatasetError DatasetError::invalidNumber(const QString& text, const QString& field, bool integer) {
    // For "abc", "QTY" and true the text is "'abc' is not a valid integer value for field 'QTY'".
    return DatasetError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                            .arg(text, integer ? QStringLiteral("integer") : QStringLiteral("floating point"), field));
}
DatasetError DatasetError::outOfRange(const QString& value, const QString& field, const QString& low,
                                      const QString& high) {
    return DatasetError(QStringLiteral("'%1' is not a valid value for field '%2'. The allowed range is %3 to %4")
                            .arg(value, field, low, high));
}

ConvertError ConvertError::notFloat(const QString& t) {
    return ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
}
ConvertError ConvertError::notInteger(const QString& t) {
    return ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
}
ConvertError ConvertError::notDate(const QString& t) {
    return ConvertError(QStringLiteral("'%1' is not a valid date").arg(t));
}
ConvertError ConvertError::notTime(const QString& t) {
    return ConvertError(QStringLiteral("'%1' is not a valid time").arg(t));
}
ConvertError ConvertError::notDateTime(const QString& t) {
    return ConvertError(QStringLiteral("'%1' is not a valid date and time").arg(t));
}
ConvertError ConvertError::notBoolean(const QString& t) {
    return ConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(t));
}

}  // namespace zovran::db
