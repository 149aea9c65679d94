/*
 * Keeps small data files as rows of the table XMLFORFILES, and maintains the recent-files list and
 * the report-signature settings. Loading and existence checks first look for a local file of the
 * given name, store its bytes through gravaArmazenado and then rename it out of the way; saving
 * stores the table first and renames afterwards. The row key comes from nomeArmazenado, so files
 * of the same name in different folders share one row. The recent-files list stays on disk, while
 * VerificaAssinatura works through the stored files.
 */
#include "core/datafiles/ArquivosBanco.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"

#include <QFile>
#include <QFileInfo>

namespace zovran::datafiles {

using text::caminhoSistema;

using datapacket::FieldDef;
using datapacket::FieldType;
using datapacket::Table;

const QString ARQUIVO_RECENTES = QStringLiteral("ARQZOVRANRECENTE.XML");
const QString ARQUIVO_ASSINATURA = QStringLiteral("ASSINATURA_RELATORIO.XML");

namespace {

// Gives -1 when there is no separator, so callers that add 1 start at the first character of a
// bare name.
int ultimoSeparador(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

// The platform's UpperCase: only the letters a to z change.
QString maiusculasAscii(const QString& s) {
    // Accented letters keep their case: "Ação.xml" becomes "AçãO.XML". The result is the row key,
    // so changing this rule would make rows already stored under such names unreachable.
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool existeLocal(const QString& fileName) {
    // An empty name, or one that ends in a separator, names no file and is turned down before the
    // disk is asked.
    if (fileName.isEmpty() || ultimoSeparador(fileName) == fileName.size() - 1) return false;
    return QFileInfo(caminhoSistema(fileName)).isFile();
}

// Moves the local file to its set-aside name. With substitui, an older set-aside copy is removed
// first; without it an occupied set-aside name leaves the local file where it is.
void separaLocal(const QString& fileName, bool substitui) {
    const QString origem = caminhoSistema(fileName);
    if (!QFileInfo(origem).isFile()) return;
    const QString destino = caminhoSistema(nomeSeparado(fileName));
    // QFile::rename does not overwrite, so an older copy has to go before the new one can take its
    // name.
    if (substitui && QFileInfo::exists(destino)) QFile::remove(destino);
    QFile::rename(origem, destino);
}

// Writes the bytes as the stored file of that name: the row is located by its key only, changed
// when it exists and added otherwise, and the transaction is committed. Errors reach the caller.
void gravaArmazenado(db::Connection& cn, const QString& nome, const QByteArray& bytes) {
    db::Transaction tx(cn);
    // Both statements take the bytes first and the name second, which is why the INSERT lists
    // ARQUIVO before NOMEARQUIVO. Changing the order in one of them would break the shared list.
    const db::Params params{db::Value(bytes), db::Value(nome)};
    // Zero changed rows means the name is not stored yet. Both statements run in the same
    // transaction.
    if (db::exec(tx, QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = ?"), params) == 0)
        db::exec(tx, QStringLiteral("INSERT INTO XMLFORFILES (ARQUIVO, NOMEARQUIVO) VALUES (?, ?)"), params);
    tx.commit();
}

// Takes a local file of the given full name into the table.
void importaLocal(db::Connection& cn, const QString& fileName) {
    QFile f(caminhoSistema(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw datapacket::PacketError(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(fileName, f.errorString()));
    const QByteArray bytes = f.readAll();
    // Closed before the row is written, so the file is no longer held open here when the caller
    // renames it.
    f.close();
    gravaArmazenado(cn, nomeArmazenado(fileName), bytes);
}

// The stored row of that name: whether it exists, and its bytes.
bool leArmazenado(db::Connection& cn, const QString& nome, QByteArray* bytes, bool* nomePreenchido = nullptr) {
    // The column order matters below: value(0) is the name and value(1) the bytes. Both outputs
    // are optional, and neither is touched when no row is found.
    const auto rows = db::query(
        cn, QStringLiteral("SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?"), {db::Value(nome)});
    if (rows.empty()) return false;
    if (bytes) *bytes = rows.front().value(1).toBlob();
    if (nomePreenchido) *nomePreenchido = !rows.front().value(0).toString().isEmpty();
    return true;
}

}  // namespace

// "C:\X\lista.xml" is stored as "LISTA.XML".
QString nomeArmazenado(const QString& fileName) { return maiusculasAscii(fileName.mid(ultimoSeparador(fileName) + 1)); }

QString nomeSeparado(const QString& fileName) {
    // "C:\X\lista.xml" becomes "C:\X\_IMPORTADO_lista.xml"; for a bare name the folder part is
    // empty.
    const int sep = ultimoSeparador(fileName);
    return fileName.left(sep + 1) + QStringLiteral("_IMPORTADO_") + fileName.mid(sep + 1);
}

void LOAD_XML_DB(db::Connection& cn, Table& target, const QString& fileName) {
    if (existeLocal(fileName)) {
        // The import commits before the file is renamed. If it throws, the local file is still in
        // place and can be taken in by a later call.
        importaLocal(cn, fileName);
        separaLocal(fileName, false);
    }
    QByteArray bytes;
    if (!leArmazenado(cn, nomeArmazenado(fileName), &bytes)) return;
    // Assigned only once the packet has been read, so an unreadable one throws and leaves the
    // target as it was.
    target = datapacket::read(bytes);
}

void SAVE_XML_DB(db::Connection& cn, const Table& table, const QString& fileName) {
    gravaArmazenado(cn, nomeArmazenado(fileName), datapacket::write(table));
    // A local copy left behind would be taken in again over what was just stored.
    separaLocal(fileName, true);
}

// More than a query: a local file found here overwrites the stored row of the same name before the
// answer is given.
bool XML_DB_EXISTE(db::Connection& cn, const QString& fileName) {
    if (existeLocal(fileName)) {
        importaLocal(cn, fileName);
        separaLocal(fileName, true);
    }
    bool preenchido = false;
    return leArmazenado(cn, nomeArmazenado(fileName), nullptr, &preenchido) && preenchido;
}

bool XML_DB_DELETE(db::Connection& cn, const QString& fileName) {
    try {
        // True means that the statement ran, not that a row was there. A local file of that name
        // is left alone, so the next load or existence check would store it again.
        db::exec(cn, QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = ?"),
                 {db::Value(nomeArmazenado(fileName))});
        return true;
    } catch (...) {
        return false;
    }
}

QList<FieldDef> camposRecentes() {
    return {{QStringLiteral("ARQUIVO"), FieldType::String, 255}, {QStringLiteral("DATAHORA"), FieldType::DateTime}};
}

void XML_RECENTES(const QString& pastaD, const QString& fileName, Table* cdsRecente, const QDateTime& now) {
    const QString lista = caminhoSistema(pastaD + ARQUIVO_RECENTES);
    Table recentes(camposRecentes());
    if (QFileInfo::exists(lista)) recentes = datapacket::loadFromFile(lista);

    recentes.clearFilter();
    // Removing the old row and appending a new one moves a repeated name to the end: recording A
    // in the list A, B, C gives B, C, A.
    recentes.removeWhere(QStringLiteral("ARQUIVO"), fileName);

    QDateTime momento = now.isValid() ? now : QDateTime::currentDateTime();
    // Rebuilt from hour, minute and second to drop the milliseconds: 10:20:30.456 is recorded as
    // 10:20:30.
    momento.setTime(QTime(momento.time().hour(), momento.time().minute(), momento.time().second()));
    const int r = recentes.append();
    recentes.setValue(r, QStringLiteral("ARQUIVO"), fileName);
    recentes.setValue(r, QStringLiteral("DATAHORA"), momento);
    datapacket::saveToFile(recentes, lista);
    // Filled after the save, so a save that throws leaves the caller's table unchanged.
    if (cdsRecente) *cdsRecente = recentes;
}

// Gives 16 fields: the code, four for each of the three sides, and then the three TIPO_ fields
// together at the end rather than beside their side.
QList<FieldDef> camposAssinatura() {
    QList<FieldDef> f{{QStringLiteral("COD_EMPRESA"), FieldType::String, 6}};
    for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"}) {
        const QString l = QString::fromLatin1(lado);
        f.push_back({QStringLiteral("FAZ_") + l, FieldType::Boolean});
        f.push_back({QStringLiteral("NOME_") + l, FieldType::String, 200});
        f.push_back({QStringLiteral("CARGO_") + l, FieldType::String, 200});
        f.push_back({QStringLiteral("CPF_") + l, FieldType::String, 20});
    }
    for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"})
        f.push_back({QStringLiteral("TIPO_") + QString::fromLatin1(lado), FieldType::Integer});
    return f;
}

QString codigoAssinatura(const QString& codigoEmpresa) {
    // "0012-3" is reduced to "00123" and then to "123". The loop below stops at one digit, so
    // "000" gives "0".
    QString digitos = comum::SOMENTE_DIGITOS(codigoEmpresa);
    while (digitos.size() > 1 && digitos.front() == u'0') digitos.remove(0, 1);
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

bool VerificaAssinatura(db::Connection& cn, const QString& pastaD, const QString& codigoEmpresa, Table& cdsAssinatura) {
    const QString arquivo = pastaD + ARQUIVO_ASSINATURA;
    // The existence check has already stored and set aside any local copy, so the load normally
    // reads just the row.
    if (XML_DB_EXISTE(cn, arquivo)) {
        LOAD_XML_DB(cn, cdsAssinatura, arquivo);
    } else {
        // The empty set is stored at once, so the next call finds it and takes the first branch.
        cdsAssinatura.define(camposAssinatura());
        SAVE_XML_DB(cn, cdsAssinatura, arquivo);
    }

    const QString codigo = codigoAssinatura(codigoEmpresa);
    cdsAssinatura.setFilter(QStringLiteral("COD_EMPRESA"), codigo);
    // Looked at after the filter is set, so empty means that this entity has no row, even when
    // others do.
    if (!cdsAssinatura.rows().empty()) return true;

    const QString texto = QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + codigo +
                          QStringLiteral(
                              "\" \rDeseja definir as assinaturas agora?\r\rObs.: Caso escolha \"NÃO\" "
                              "o relatório será apresentado sem as assinaturas.");
    const bool definir = msg::sink().ask(QStringLiteral("Definir Assinaturas?"), texto, false, msg::Icon::Question);
    // The answer is inverted: Yes returns false, telling the caller to define the signatures
    // first, and No returns true, so the report goes ahead without them.
    return !definir;
}

}  // namespace zovran::datafiles
