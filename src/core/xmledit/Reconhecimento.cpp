/*
 * Turns the schema reference written on an XML file's root element into a concrete schema file on
 * disk. The reference comes from a parsed document or a streamed root, and both feed one rule so
 * they cannot disagree. chooseSchema takes that text, tries it first as a local path and then
 * searches it for known keys; a key leads to a sub-folder and to a variable, whose value in the
 * caller's LayoutNames is the file's base name. Nothing is kept between calls except the constant
 * key table, and failures come back as empty strings or as a Missing choice, not as exceptions.
 */
#include "core/xmledit/Reconhecimento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <libxml/tree.h>

namespace zovran::xmledit {

// A variable given twice keeps its last value, because inserting into a QHash replaces the earlier
// entry.
LayoutNames layoutNames(const std::vector<std::pair<QString, QString>>& pairs) {
    LayoutNames n;
    for (const auto& [k, v] : pairs) n.insert(k, v);
    return n;
}

LayoutNames standardLayoutNames(int layoutYear) {
    static const char* const prefixes[][2] = {
        {"LAYOUT_PPA_INICIAL", "ZOVRAN_PPA_INICIAL_"},
        {"LAYOUT_LDO_INICIAL", "ZOVRAN_LDO_INICIAL_"},
        {"LAYOUT_LOA_INICIAL", "ZOVRAN_LOA_INICIAL_"},
        {"LAYOUT_PPA_ATUALIZADO", "ZOVRAN_PPA_ATUALIZADO_"},
        {"LAYOUT_LDO_ATUALIZADA", "ZOVRAN_LDO_ATUALIZADA_"},
        {"LAYOUT_LOA_ATUALIZADA", "ZOVRAN_LOA_ATUALIZADA_"},
        {"LAYOUT_CADASTRO_PLANEJAMENTO", "ZOVRAN_CADASTRO_PLANEJAMENTO_"},
        {"LAYOUT_CADASTROSCONTABEIS", "ZOVRAN_CADASTROSCONTABEIS_"},
        {"LAYOUT_CONTASCORRENTES", "ZOVRAN_CONTASCORRENTES_"},
        {"LAYOUT_CONTASCONTABEIS", "ZOVRAN_CONTASCONTABEIS_"},
        {"LAYOUT_CONTASCONTABEIS_13", "ZOVRAN_CONTASCONTABEIS_13_"},
        {"LAYOUT_CONTASCORRENTES_13", "ZOVRAN_CONTASCORRENTES_13_"},
        {"LAYOUT_CONTASCONTABEIS_14", "ZOVRAN_CONTASCONTABEIS_14_"},
        {"LAYOUT_CONTASCORRENTES_14", "ZOVRAN_CONTASCORRENTES_14_"},
        {"LAYOUT_CONCILIACOESBANCARIASMENSAIS", "ZOVRAN_CONCILIACOESBANCARIASMENSAIS_"},
        {"LAYOUT_CONCILIACOESBANCARIAS", "ZOVRAN_CONCILIACOESBANCARIAS_"},
        {"LAYOUT_CONTRATOSCONCESSAO", "ZOVRAN_CONTRATOSCONCESSAO_"},
        {"LAYOUT_PRECATORIOS", "ZOVRAN_PRECATORIOS_"},
        {"LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO", "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_"},
        {"LAYOUT_FUNDOS_INVESTIMENTO", "ZOVRAN_FUNDOS_INVESTIMENTO_"},
    };
    // Years below 2014 are raised to 2014 before any name is built, so 2010 gives
    // ZOVRAN_LOA_INICIAL_2014_A and, through the line for the balances, ZOVRAN_BALANCOS_2015_A.
    const int year = std::max(layoutYear, 2014);
    LayoutNames n;
    for (const auto& p : prefixes)
        n.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]) + QString::number(year) + QStringLiteral("_A"));
    n.insert(QStringLiteral("LAYOUT_BALANCOS"), QStringLiteral("ZOVRAN_BALANCOS_%1_A").arg(year + 1));
    return n;
}

// Order matters because keys are matched as substrings: CONTASCORRENTES_13 also contains
// CONTASCORRENTES, so the suffixed keys must stand before the plain one or they would never be
// reached. Keys must be written in capitals, since they are compared with an upper-cased location.
// The third field must be a variable name that the LayoutNames in use also hold.
const QList<LayoutKey>& recognitionTable() {
    static const QList<LayoutKey> table = {
        {"CADASTROSCONTABEIS", "cadcontabeis", "LAYOUT_CADASTROSCONTABEIS"},
        {"CONTASCORRENTES_13", "dadoscontabeis", "LAYOUT_CONTASCORRENTES_13"},
        {"CONTASCORRENTES_14", "dadoscontabeis", "LAYOUT_CONTASCORRENTES_14"},
        {"CONTASCORRENTES", "dadoscontabeis", "LAYOUT_CONTASCORRENTES"},
        {"CONTASCONTABEIS_13", "dadoscontabeis", "LAYOUT_CONTASCONTABEIS_13"},
        {"CONTASCONTABEIS_14", "dadoscontabeis", "LAYOUT_CONTASCONTABEIS_14"},
        {"CONTASCONTABEIS", "dadoscontabeis", "LAYOUT_CONTASCONTABEIS"},
        {"ZOVRAN_CADASTRO_FUNDO", "fundosinvestimento", "LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO"},
        {"ZOVRAN_FUNDOS_INV", "fundosinvestimento", "LAYOUT_FUNDOS_INVESTIMENTO"},
        {"LOA_INICIAL", "pecasplanejamento", "LAYOUT_LOA_INICIAL"},
        {"LDO_INICIAL", "pecasplanejamento", "LAYOUT_LDO_INICIAL"},
        {"PPA_INICIAL", "pecasplanejamento", "LAYOUT_PPA_INICIAL"},
        {"CADASTRO_PLANEJAMENTO", "pecasplanejamento", "LAYOUT_CADASTRO_PLANEJAMENTO"},
        {"PPA_ATUALIZADO", "pecasplanejamento", "LAYOUT_PPA_ATUALIZADO"},
        {"LDO_ATUALIZADA", "pecasplanejamento", "LAYOUT_LDO_ATUALIZADA"},
        {"LOA_ATUALIZADA", "pecasplanejamento", "LAYOUT_LOA_ATUALIZADA"},
        {"CONCILIA", "conciliacoes", "LAYOUT_CONCILIACOESBANCARIASMENSAIS"},
        {"BALANCO", "balancos", "LAYOUT_BALANCOS"},
        {"CONTRATO", "contratosconcessao", "LAYOUT_CONTRATOSCONCESSAO"},
        {"PRECATORIO", "precatorios", "LAYOUT_PRECATORIOS"},
    };
    return table;
}

// The result has the same length as the input, character for character. fileNamespace relies on
// this when it uses a position found in the capitals to cut the original line.
QString upperAscii(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return r;
}

// A key counts wherever it stands in the location, in a namespace part as well as in a file name.
std::optional<LayoutKey> recognise(const QString& schemaLocation) {
    const QString up = upperAscii(schemaLocation);
    for (const LayoutKey& k : recognitionTable())
        if (up.contains(k.key)) return k;
    return std::nullopt;
}

namespace {

const char* const kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// The rule of the schema reference over the root's two attributes.
QString referenceFrom(const std::optional<QString>& schemaLocation, const std::optional<QString>& noNamespace) {
    // A schemaLocation that is present decides the result even when it is empty; the other
    // attribute is read only when this one is absent.
    if (schemaLocation) {
        QString s = *schemaLocation;
        int i = 0;
        while (i < s.size() && s.at(i).unicode() > 32) ++i;
        // The first part, normally the namespace, is dropped: "ns  a.xsd" stops at i = 2, leaves "
        // a.xsd" and ends as "a.xsd". Later pairs stay in the result, so "ns a.xsd ns2 b.xsd"
        // gives "a.xsd ns2 b.xsd".
        if (i < s.size()) s = s.mid(i);
        int j = 0;
        while (j < s.size() && s.at(j) == u' ') ++j;
        return s.mid(j);
    }
    if (noNamespace) return *noNamespace;
    return {};
}

}  // namespace

QString schemaReference(const xmlsafe::Document& doc) {
    xmlNodePtr root = doc.root();
    if (!root) return {};
    auto attr = [root](const char* name) -> std::optional<QString> {
        xmlChar* v = xmlGetNsProp(root, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(kXsi));
        // Null means the attribute is absent, which must stay distinct from an empty value for
        // referenceFrom. Otherwise libxml2 hands over an allocated string, copied into a QString
        // before it is freed.
        if (!v) return std::nullopt;
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
        xmlFree(v);
        return s;
    };
    return referenceFrom(attr("schemaLocation"), attr("noNamespaceSchemaLocation"));
}

QString schemaReferenceOfFile(const QString& path, bool* rootFound) {
    const xmlsafe::RootElement root = xmlsafe::readRootElement(path);
    // Set before the attributes are looked at, so a caller can tell a file without a root from a
    // root that names no schema; both return an empty string.
    if (rootFound) *rootFound = root.found;
    auto attr = [&root](const char* name) -> std::optional<QString> {
        if (const xmlsafe::RootAttribute* a = root.attribute(QString::fromLatin1(kXsi), QString::fromLatin1(name)))
            return a->value;
        return std::nullopt;
    };
    return referenceFrom(attr("schemaLocation"), attr("noNamespaceSchemaLocation"));
}

QString fileNamespace(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        lines << line;
        // The break comes once 201 lines are held, and the last one held is not searched, so at
        // most the first 200 lines are examined.
        if (lines.size() > 2 && lines.size() > 200) break;  // the namespace is on the root element's line, near the top
    }
    // The first line is looked at only when there is a second; the last line never.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        const int at = upperAscii(line).indexOf(QStringLiteral("XMLNS"));
        if (at < 0) continue;
        // In <a xmlns="urn:b"> the match is at 3, so start is 10, the closing quote is at 15 and
        // the result is urn:b. Without a closing quote the rest of the line is returned.
        const int start = at + 7;
        const int end = line.indexOf(u'"', start);
        return end < 0 ? line.mid(start) : line.mid(start, end - start);
    }
    return {};
}

namespace {

// The file of that name in the folder, whatever the case of its letters.
QString findCaseless(const QString& folder, const QString& fileName) {
    const QString exact = QDir(folder).filePath(fileName);
    // The exact name wins over other spellings, which matters on a case-sensitive file system
    // where both may exist; the folder is listed only when it fails.
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(e);
    return {};
}

// Canonical paths resolve links and "..", and are empty for a path that does not exist, which
// counts as not inside. The added slash keeps /xsd2/a.xsd from passing as part of /xsd.
bool inside(const QString& path, const QString& folder) {
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    return !p.isEmpty() && !f.isEmpty() && p.startsWith(f + u'/');
}

}  // namespace

QString findSchemaFile(const QString& xsdFolder, const QString& subFolder, const QString& fileName) {
    if (xsdFolder.isEmpty()) return {};
    // If no sub-folder matches in any case, this path stays as built and the file search in it
    // returns empty.
    QString sub = QDir(xsdFolder).filePath(subFolder);
    if (!QFileInfo(sub).isDir())  // sub-folder names may differ in case too
        for (const QString& e : QDir(xsdFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (e.compare(subFolder, Qt::CaseInsensitive) == 0) sub = QDir(xsdFolder).filePath(e);
    return findCaseless(sub, fileName);
}

QString allowedFolderOfPicked(const QString& picked, const QString& xsdFolder) {
    return inside(picked, xsdFolder) ? xsdFolder
                                     : QFileInfo(picked).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

SchemaChoice chooseSchema(const QString& schemaLocation, const QString& xmlFile, const QString& xsdFolder,
                          const LayoutNames& names) {
    SchemaChoice c;
    if (schemaLocation.isEmpty()) return c;
    // A location that names a schema of the folder itself: relative to the file's folder or the
    // working folder; never a URL, never a file outside the XSD folder.
    const bool isUrl = schemaLocation.contains(QStringLiteral("://"));
    if (!isUrl && !xsdFolder.isEmpty()) {
        // Backslashes are turned round so that a Windows-style relative path also resolves on
        // other platforms.
        const QString local = QString(schemaLocation).replace(u'\\', u'/');
        const QStringList candidates = {QFileInfo(xmlFile).dir().filePath(local), QDir::current().filePath(local)};
        for (const QString& cand : candidates) {
            if (QFileInfo(cand).isFile() && inside(cand, xsdFolder)) {
                c.kind = SchemaChoice::Found;
                c.path = QFileInfo(cand).canonicalFilePath();
                c.folder = xsdFolder;
                // The key stays unset on this path, so callers cannot count on it for a Found
                // choice.
                return c;
            }
        }
    }
    c.key = recognise(schemaLocation);
    if (!c.key) {
        // With no key there is no file name to suggest, so the path carries the location text
        // itself.
        c.kind = SchemaChoice::Missing;
        c.path = schemaLocation;
        return c;
    }
    const QString sub = QDir(xsdFolder).filePath(c.key->folder);
    const QString fileName = names.value(c.key->variable) + QStringLiteral(".XSD");
    const QString found = findSchemaFile(xsdFolder, c.key->folder, fileName);
    if (!found.isEmpty()) {
        c.kind = SchemaChoice::Found;
        c.path = found;
        c.folder = xsdFolder;
    } else {
        c.kind = SchemaChoice::Missing;
        // The folder is left empty here; validaArquivo fills it, and replaces the path, when the
        // user picks a schema.
        c.path = QDir(sub).filePath(fileName);
    }
    return c;
}

}  // namespace zovran::xmledit
