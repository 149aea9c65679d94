#pragma once
// Spreadsheets (libxlsxwriter) delivered as every output file is: the workbook is written into the
// temporary file of a DeliveredFile (the library's own scratch files in the same folder, so a full
// disk is told of the disk the file goes to), and the library's failures are recorded on it with
// their reason in Portuguese.
#include "platform/files/DeliveredFile.h"

#include <xlsxwriter.h>

namespace zovran::report {

// A new workbook over out's temporary file (out open); null, with the failure recorded, when the
// library cannot start one.
lxw_workbook* newWorkbook(files::DeliveredFile& out);
// False, with the failure recorded on out (the first one kept), when e is an error.
bool checkSpreadsheet(lxw_error e, files::DeliveredFile& out);
// Writes the workbook out and frees it; false, with the failure recorded, when that failed.
bool closeWorkbook(lxw_workbook* wb, files::DeliveredFile& out);

}  // namespace zovran::report
