/*
 * Carries a libxlsxwriter workbook from creation to delivery over a DeliveredFile. newWorkbook
 * points the library at the temporary file, the caller fills the workbook, and closeWorkbook
 * writes it and sends the result through checkSpreadsheet. That function sorts each error into one
 * explained by errno or one explained by a fixed Portuguese text, so the caller has only a bool to
 * test.
 */
#include "platform/report/Spreadsheet.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace zovran::report {

namespace {

// The library's reason, for the failures that are not a file operation of the system.
QString reasonOf(lxw_error e) {
    switch (e) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return QStringLiteral("Memória insuficiente para montar a planilha.");
        case LXW_ERROR_ZIP_PARAMETER_ERROR:
        case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        case LXW_ERROR_ZIP_INTERNAL_ERROR:
            return QStringLiteral("A planilha não pôde ser compactada.");
        case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
        case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
        case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return QStringLiteral("Um texto passou do tamanho que a planilha aceita numa célula.");
        default:
            return QStringLiteral("A biblioteca de planilhas parou com o erro %1.").arg(int(e));
    }
}

// Failures of the system's file operations, whose errno the library leaves as it found it.
bool fileOperation(lxw_error e) {
    switch (e) {
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE:
            return true;
        default:
            return false;
    }
}

}  // namespace

lxw_workbook* newWorkbook(files::DeliveredFile& out) {
    const QByteArray pasta = QFile::encodeName(QFileInfo(out.temporaryPath()).absolutePath());
    // Value-initialised, so the options not set here stay zero.
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(pasta.constData());  // copied by the library
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(out.temporaryPath()).constData(), &options);
    if (!wb) out.fail(QStringLiteral("Memória insuficiente para montar a planilha."));
    return wb;
}

bool checkSpreadsheet(lxw_error e, files::DeliveredFile& out) {
    if (e == LXW_NO_ERROR) return true;
    // Copied at once, before a later call can overwrite errno.
    const int sistema = errno;
    // With errno at 0 the system has no reason to give, so even a file error falls to reasonOf,
    // whose default branch reports the library's error number.
    if (fileOperation(e) && sistema != 0)
        out.failWithSystemError(sistema);
    else
        out.fail(reasonOf(e));
    return false;
}

bool closeWorkbook(lxw_workbook* wb, files::DeliveredFile& out) {
    // Successful calls do not reset errno, so a value left by earlier work would otherwise be
    // reported as the cause of this failure.
    errno = 0;
    // workbook_close frees wb on failure too, so the pointer is dead whatever this returns.
    return checkSpreadsheet(workbook_close(wb), out);
}

}  // namespace zovran::report
