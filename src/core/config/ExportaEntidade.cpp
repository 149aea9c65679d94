/*
 * Reads three lists of names from the exercise database and writes each to its own sheet of a new
 * workbook. exportaEntidades drives the run: it checks the path, asks the user, has
 * nomesExportacao read all the lists, and only then lets gravaPlanilha create the output. A
 * database failure therefore leaves any existing file untouched. Write failures are gathered in
 * the one DeliveredFile that the sheet writers share; gravaPlanilha turns them into false with a
 * reason, and exportaEntidades turns that into an exception.
 */
#include "core/config/ExportaEntidade.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <stdexcept>

#include "core/data/BaseDados.h"
#include "platform/db/Errors.h"
#include "platform/files/DeliveredFile.h"
#include "platform/messages/MessageSink.h"
#include "platform/report/Spreadsheet.h"

namespace zovran::config {

namespace {

// The queries read every matching row in the wanted order and the names are made unique here,
// each kept at its first place, so the order does not hang on how the engine combines DISTINCT
// with an ORDER BY on columns outside the select list.
const QString kSqlEntidades = QStringLiteral(
    "SELECT T.NOME FROM TABEMPRESA T WHERE EXISTS (SELECT 1 FROM DESDIS D WHERE D.EMPRESA = T.EMPRESA) "
    "ORDER BY T.TIPO, T.EMPRESA");
const QString kSqlOrgaos = QStringLiteral(
    "SELECT O.NOME FROM TABORGAO O WHERE EXISTS (SELECT 1 FROM DESORC D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO) "
    "ORDER BY O.PODER, O.ORGAO");
// A unit that bears the name of an organ with budget rows is left out, since that name already
// stands on the "UO" sheet. The inner EXISTS repeats the condition of kSqlOrgaos, so a change to
// one must be made in the other.
const QString kSqlUnidades = QStringLiteral(
    "SELECT U.NOME FROM TABUNIDADE U WHERE U.UNIDADE <> '00' "
    "AND EXISTS (SELECT 1 FROM DESORC D WHERE D.PODER = U.PODER AND D.ORGAO = U.ORGAO AND D.UNIDADE = U.UNIDADE) "
    "AND NOT EXISTS (SELECT 1 FROM TABORGAO O WHERE O.NOME = U.NOME AND EXISTS (SELECT 1 FROM DESORC D2 "
    "WHERE D2.PODER = O.PODER AND D2.ORGAO = O.ORGAO)) "
    "ORDER BY U.PODER, U.ORGAO, U.UNIDADE");

// Names are compared after trimming, so CHAR padding makes no difference: "SAUDE  " and "SAUDE"
// give one entry, at the place of the first. The set answers the lookup, the list keeps the order.
QStringList nomesUnicos(db::Connection& cn, const QString& sql) {
    QStringList out;
    QSet<QString> vistos;
    for (const db::Row& r : db::query(cn, sql)) {
        const QString nome = r.field(0).toTrimmed();
        if (vistos.contains(nome)) continue;
        vistos.insert(nome);
        out << nome;
    }
    return out;
}

bool escreveFolha(lxw_workbook* wb, const char* nome, const QStringList& nomes, files::DeliveredFile& saida) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, nome);
    if (!ws) {
        saida.fail(QStringLiteral("A folha %1 não pôde ser criada.").arg(QString::fromLatin1(nome)));
        return false;
    }
    // The library counts rows and columns from 0: the first name goes to row 11 - 1 + 0 = 10,
    // shown as row 11, and column 1 is B. An empty list leaves an empty sheet.
    for (int i = 0; i < nomes.size(); ++i) {
        const QByteArray texto = nomes.at(i).toUtf8();
        if (!report::checkSpreadsheet(
                worksheet_write_string(ws, lxw_row_t(LINHA_INICIAL - 1 + i), 1, texto.constData(), nullptr), saida))
            return false;
    }
    return true;
}

}  // namespace

NomesExportacao nomesExportacao() {
    if (!data::DM) throw db::DbError(QStringLiteral("O módulo de dados não foi criado."));
    db::Connection& cn = data::DM->Conexao.connection();
    NomesExportacao n;
    n.entidades = nomesUnicos(cn, kSqlEntidades);
    n.orgaos = nomesUnicos(cn, kSqlOrgaos);
    n.unidades = nomesUnicos(cn, kSqlUnidades);
    return n;
}

bool gravaPlanilha(const NomesExportacao& nomes, const QString& arquivo, QString* erro) {
    // Delivered as every output file: written beside the target and renamed over it only when complete.
    files::DeliveredFile saida(arquivo);
    if (saida.open()) {
        if (lxw_workbook* wb = report::newWorkbook(saida)) {
            // The && chain stops at the first sheet that fails. The workbook has to be closed on
            // both paths, because closing it is also what frees it.
            const bool escrito = escreveFolha(wb, "ORG", nomes.entidades, saida) &&
                                 escreveFolha(wb, "UO", nomes.orgaos, saida) &&
                                 escreveFolha(wb, "UE", nomes.unidades, saida);
            if (escrito)
                report::closeWorkbook(wb, saida);
            else
                workbook_close(wb);  // the failure is already recorded
        }
        saida.commit();
    }
    if (saida.failed()) {
        if (erro) *erro = saida.failure();
        return false;
    }
    return true;
}

ResultadoExportacao exportaEntidades(const QString& arquivo) {
    if (arquivo.trimmed().isEmpty()) return ResultadoExportacao::Nada;
    // A bare file name is resolved against the current directory, so it passes this test when that
    // directory exists.
    const QFileInfo info(arquivo);
    if (!info.absoluteDir().exists()) {
        msg::sink().show(QStringLiteral("Atenção"), msg::Icon::Error,
                         QStringLiteral("O Caminho da Planilha informado não existe !"));
        return ResultadoExportacao::PastaInexistente;
    }
    if (!msg::ask(QStringLiteral("Exportar Entidades para planilha?"), false)) return ResultadoExportacao::Recusada;
    const NomesExportacao nomes = nomesExportacao();
    QString erro;
    if (!gravaPlanilha(nomes, arquivo, &erro)) throw std::runtime_error(erro.toStdString());
    msg::warning(
        QStringLiteral("O sistema exportou para a planilha somente os nomes das Entidades, UOs, UEs. É "
                       "necessário completar a planilha com os tipos de cada entidade e unidade e também "
                       "suas  !"));
    return ResultadoExportacao::Gravada;
}

}  // namespace zovran::config
