#pragma once
// Which layout a file is, and which schema of the XSD folder checks it.
#include "platform/xmlsafe/XmlSafe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zovran::xmledit {

// The exercise's layout names: variable name (LAYOUT_CONTASCORRENTES ...) -> value.
using LayoutNames = QHash<QString, QString>;
LayoutNames layoutNames(const std::vector<std::pair<QString, QString>>& pairs);
// The names the exercise connection sets for a layout year (prefix + year + "_A"; balances year + 1).
LayoutNames standardLayoutNames(int layoutYear);

struct LayoutKey {
    QString key;       // searched in the schema location in capitals
    QString folder;    // sub-folder of the XSD folder
    QString variable;  // layout-name variable naming the schema file
};
// The recognition table, in the order the keys are tried.
const QList<LayoutKey>& recognitionTable();
// The first key found in the schema location (capitals), if any.
std::optional<LayoutKey> recognise(const QString& schemaLocation);

// Upper-casing of the letters a to z only (the suite's text tests).
QString upperAscii(const QString& s);

// The schema reference of a parsed document: the root's xsi:schemaLocation from its first
// character of code 32 or less on, without leading blanks (the whole value when it has none),
// otherwise the root's xsi:noNamespaceSchemaLocation; empty when neither is there.
QString schemaReference(const xmlsafe::Document& doc);
// The same reference read from a file by streaming it only up to its root element (a big file is
// never loaded whole); empty also for a file that cannot be read or carries a DOCTYPE. rootFound
// (when given) tells whether the file has a root element at all.
QString schemaReferenceOfFile(const QString& path, bool* rootFound = nullptr);

// The namespace read from the file's text: the first line (not the first line of a one-line
// file, never the last line) whose capitals contain "XMLNS" gives what follows the seven
// characters xmlns=" up to the next double quote.
QString fileNamespace(const QString& path);

// The schema file <fileName> in the sub-folder <subFolder> of the XSD folder, whatever the case of
// the letters of the sub-folder's and the file's names; empty when there is none (or no XSD folder).
QString findSchemaFile(const QString& xsdFolder, const QString& subFolder, const QString& fileName);

// The folder the includes and imports of a schema file the user picked may use: the XSD folder when
// the file lies inside it, otherwise the folder above the file's own (the court's schemas import
// their siblings' folders: ../generico, ../auxiliar).
QString allowedFolderOfPicked(const QString& picked, const QString& xsdFolder);

// Where the schema of a file is.
struct SchemaChoice {
    enum Kind { None, Found, Missing } kind = None;
    QString path;    // Found: the schema file; Missing: the path looked for (or the location)
    QString folder;  // the folder includes of that schema may use
    std::optional<LayoutKey> key;
};
// Chooses the schema for a schema location from the XSD folder: a location naming an existing
// schema inside the folder is used as it is; otherwise the recognition table and the layout name
// give folder/<sub-folder>/<name>.XSD (the file name's case is not significant).
SchemaChoice chooseSchema(const QString& schemaLocation, const QString& xmlFile, const QString& xsdFolder,
                          const LayoutNames& names);

}  // namespace zovran::xmledit
