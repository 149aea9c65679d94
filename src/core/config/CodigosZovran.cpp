/*
 * Maintains the court codes and the isolated-package flag through the data module's shared
 * datasets. Codes are edited on the dataset's current row, so the caller positions it first,
 * whereas the flag is changed by a direct update and the dataset reloaded afterwards. The yearly
 * copy matches rows of the previous database by trimmed key text and fills only those still
 * without a code. Everything reaches the module through dm(), which fails with a DbError while the
 * module doesn't exist.
 */
#include "core/config/CodigosZovran.h"

#include <QHash>

#include "core/data/UPath.h"
#include "platform/db/Errors.h"

namespace zovran::config {

namespace {

data::TDM& dm() {
    if (!data::DM) throw db::DbError(QStringLiteral("O módulo de dados não foi criado."));
    return *data::DM;
}

// Null and blank are both taken as no code, so a column filled with blanks still receives one in
// the copy.
bool vazio(const db::Field& f) { return f.isNull() || f.toTrimmed().isEmpty(); }

// Key text of a row over the given columns.
QString chave(const db::RowSet& rs, const QStringList& colunas) {
    // The separator keeps composite keys apart: without it 1 + 23 and 12 + 3 would both read 123.
    // Trimming lets fixed-width columns of the two databases match.
    QStringList partes;
    for (const QString& c : colunas) partes << rs.field(c).toTrimmed();
    return partes.join(QChar(0x1f));
}

// Copies the previous year's codes into the rows of ds that have none; returns how many.
int copiaCodigos(data::TDataSet& ds, const QString& tabela, const QStringList& colunas) {
    // Reads through ConexaoAnt, which the caller must have opened on the previous year's database.
    // The whole table goes into a hash first, so the loop over ds makes no further queries.
    data::TDataSet anterior(QStringLiteral("QrAuxAnterior"), &dm().ConexaoAnt,
                            QStringLiteral("SELECT * FROM ") + tabela);
    anterior.Open();
    QHash<QString, db::Value> codigos;
    for (anterior.first(); !anterior.eof(); anterior.next())
        codigos.insert(chave(anterior, colunas), anterior.value(QStringLiteral("CODZOVRAN")));
    anterior.Close();

    ds.Close();
    ds.Open();
    int copiados = 0;
    ds.tag = 1;  // many posts, one apply
    try {
        for (ds.first(); !ds.eof(); ds.next()) {
            if (!vazio(ds.field(QStringLiteral("CODZOVRAN")))) continue;
            const auto it = codigos.constFind(chave(ds, colunas));
            if (it == codigos.constEnd()) continue;
            ds.edit();
            ds.setValue(QStringLiteral("CODZOVRAN"), *it);
            ds.post();
            ++copiados;
        }
    } catch (...) {
        // The dataset is shared, so the mark must not outlive this loop even on failure; later
        // single edits count on being applied when posted.
        ds.tag = 0;
        throw;
    }
    ds.tag = 0;
    // One apply covers all the posts, and it is skipped when nothing changed.
    if (ds.changeCount() > 0) ds.ApplyUpdates(-1);
    return copiados;
}

}  // namespace

data::TDataSet& datasetDe(Lista lista) {
    switch (lista) {
        case Lista::Entidade:
            return dm().CdsEntidade;
        case Lista::Orgao:
            return dm().CDS_UO;
        case Lista::Unidade:
            return dm().CDS_UE;
    }
    // Reached only by a value outside the enumeration; it falls back to the entities.
    return dm().CdsEntidade;
}

void reabre(Lista lista) {
    data::TDataSet& ds = datasetDe(lista);
    ds.Close();
    ds.Open();
}

void gravaCodigo(Lista lista, const QString& texto) {
    data::TDataSet& ds = datasetDe(lista);
    const QString t = texto.trimmed();
    ds.edit();
    try {
        ds.setValue(QStringLiteral("CODZOVRAN"), t.isEmpty() ? db::Value() : db::Value(t));
    } catch (...) {
        // Takes the row out of edit mode before the error goes on, so the rejected text doesn't
        // linger in the shared dataset.
        ds.cancel();
        throw;
    }
    ds.post();
}

bool ofereceGeraZovran(int empresa) {
    data::TDataSet& cli = dm().QrCliente;
    cli.Close();
    cli.Open();
    if (cli.isEmpty()) return true;
    const db::Field propria = cli.field(QStringLiteral("EMPRESA"));
    // With no client record, or one without an entity, there is no own entity to exclude and the
    // flag is offered.
    return propria.isNull() || propria.toInt() != empresa;
}

// The caption names what a click will do, not the current state: with S it offers to forbid.
QString textoGeraZovran(const QString& geraZovran) {
    return geraZovran.trimmed() == QLatin1String("S")
               ? QStringLiteral("Não permitir geração de Movimento Isolado do Zovran")
               : QStringLiteral("Permitir geração de Movimento Isolado do Zovran");
}

QString proximoGeraZovran(const QString& geraZovran) {
    return geraZovran.trimmed() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
}

QString alternaGeraZovran(int empresa, const QString& geraZovran) {
    // The new value derives from the flag the caller passes, not from the table, so the caller
    // must hand over the current one.
    const QString novo = proximoGeraZovran(geraZovran);
    data::TComando& upd = dm().qrAtualiza;
    upd.CommandText = QStringLiteral("UPDATE TABEMPRESA SET GERA_ZOVRAN = ? WHERE EMPRESA = ?");
    upd.Params = {novo, empresa};
    upd.ExecSQL();
    data::TDataSet& ds = dm().CdsEntidade;
    ds.Close();
    ds.Open();
    // Reopening loses the position; this returns to the entity just changed.
    ds.locate({empresa});
    return novo;
}

int codigosZovran() {
    data::TDataSet& ent = dm().CdsEntidade;
    ent.Open();
    if (!ent.isEmpty()) {
        ent.first();
        // The first entity stands for the whole list: once it has a code, the copy is taken as
        // done and the previous database isn't touched.
        if (!vazio(ent.field(QStringLiteral("CODZOVRAN")))) return 0;
    }
    data::TDataSet& cli = dm().QrCliente;
    cli.Close();
    cli.Open();
    // For 2015 the database sought is TULK2014.FDB.
    const int ano = cli.isEmpty() ? 0 : cli.field(QStringLiteral("MEXER")).toInt();
    if (!data::TESTA_CONEXAO(QStringLiteral("TULK") + QString::number(ano - 1) + QStringLiteral(".FDB"),
                             QStringLiteral("DA")))
        return 0;
    // Closes the previous year's connection on every way out from here, a failed copy included. It
    // tests DM itself because dm() may throw, which a destructor must not do.
    struct FechaAnterior {
        ~FechaAnterior() {
            if (data::DM) data::DM->ConexaoAnt.close();
        }
    } fecha;
    int n = copiaCodigos(ent, QStringLiteral("TABEMPRESA"), {QStringLiteral("EMPRESA")});
    n += copiaCodigos(dm().CDS_UO, QStringLiteral("TABORGAO"), {QStringLiteral("PODER"), QStringLiteral("ORGAO")});
    n += copiaCodigos(dm().CDS_UE, QStringLiteral("TABUNIDADE"),
                      {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE")});
    return n;
}

}  // namespace zovran::config
