/*
 * Checks the acts of the register and saves them through one shared row set, cdslegis. abre()
 * loads it and comes first, since the other methods work on those rows. An edited row is read back
 * by atoAtual(), judged by verificaLegislacao() and posted by posta(); both posta() and exclui()
 * end in grava(), the one place that writes to the database.
 */
#include "core/planning/Legislacao.h"

#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

namespace zovran::planning {

QStringList tiposLegislacao() { return {QStringLiteral("03 - LEI"), QStringLiteral("06 - DECRETO")}; }

QString verificaLegislacao(const Ato& ato) {
    if (ato.tipo.trimmed().isEmpty()) return QStringLiteral("Tipo da Legislação deve ser informado!!!");
    if (ato.numero.isEmpty()) return QStringLiteral("Número da Legislação deve ser informado!!!");
    if (ato.ano.isEmpty()) return QStringLiteral("Ano da Legislação deve ser informado!!!");
    // Length is the whole test here: "24" is refused, "2024" passes.
    if (ato.ano.size() != 4) return QStringLiteral("Ano da Legislação digitado inválido!!!");
    if (ato.dtpubl.isNull()) return QStringLiteral("Data de Publicação deve ser informado!!!");
    if (ato.dtvige.isNull()) return QStringLiteral("Data de Vigência deve ser informado!!!");
    if (ato.descricao.isEmpty()) return QStringLiteral("Descrição deve ser informado!!!");
    return {};
}

CadastroLegislacao::CadastroLegislacao(db::Connection& cn) : cn_(cn) {
    cdslegis.setTable(QStringLiteral("LEGIS_ZOVRAN"));
    // localiza() passes its values in this key order, so the two lists must change together.
    cdslegis.setKeyFields({QStringLiteral("NUMERO"), QStringLiteral("ANO"), QStringLiteral("TIPO")});
}

void CadastroLegislacao::abre() {
    cdslegis.close();
    cdslegis.open(cn_, QStringLiteral("select * from legis_zovran order by ano, numero"));
}

Ato CadastroLegislacao::atoAtual() const {
    Ato a;
    // During the insert of a first row the set may still count as empty, so only an empty set in
    // Browse yields the blank act.
    if (!cdslegis.isOpen() || (cdslegis.isEmpty() && cdslegis.state() == db::RowSetState::Browse)) return a;
    a.tipo = cdslegis["TIPO"].toString();
    a.numero = cdslegis["NUMERO"].toString();
    a.ano = cdslegis["ANO"].toString();
    a.dtpubl = cdslegis["DTPUBL"].isNull() ? QDate() : cdslegis["DTPUBL"].toDate();
    a.dtvige = cdslegis["DTVIGE"].isNull() ? QDate() : cdslegis["DTVIGE"].toDate();
    a.descricao = cdslegis["DESCRICAO"].toString();
    return a;
}

bool CadastroLegislacao::posta() {
    const auto estado = cdslegis.state();
    if (estado != db::RowSetState::Edit && estado != db::RowSetState::Insert) return true;
    // The check reads the row itself, so typed values and those set by inclui() meet the same
    // rules.
    const QString falha = verificaLegislacao(atoAtual());
    if (!falha.isEmpty()) {
        msg::warning(falha);
        return false;
    }
    cdslegis.post();
    return grava();
}

bool CadastroLegislacao::exclui() {
    if (cdslegis.isEmpty()) return true;
    cdslegis.remove();
    return grava();
}

bool CadastroLegislacao::grava() {
    // Without pending changes no transaction is opened.
    if (cdslegis.changeCount() == 0) return true;
    db::Transaction tx(cn_);
    // The result counts the failed changes: with three pending and one failing, erros is 1, two
    // are committed and false is returned.
    const int erros = cdslegis.apply(tx);
    // The changes that applied have left the change log: they are committed even when another
    // failed, so the list never shows as saved a row the database does not hold.
    tx.commit();
    if (erros == 0) return true;
    msg::warning(QStringLiteral("Erro ao Gravar!!!"));
    return false;
}

bool CadastroLegislacao::inclui(const Ato& ato) {
    cdslegis.append();
    cdslegis.setValue(QStringLiteral("TIPO"), ato.tipo);
    cdslegis.setValue(QStringLiteral("NUMERO"), ato.numero);
    cdslegis.setValue(QStringLiteral("ANO"), ato.ano);
    // A missing date is stored as null, which atoAtual() turns back into a null QDate for the
    // check to refuse.
    cdslegis.setValue(QStringLiteral("DTPUBL"), ato.dtpubl.isNull() ? db::Value() : db::Value(ato.dtpubl));
    cdslegis.setValue(QStringLiteral("DTVIGE"), ato.dtvige.isNull() ? db::Value() : db::Value(ato.dtvige));
    cdslegis.setValue(QStringLiteral("DESCRICAO"), ato.descricao);
    return posta();
}

bool CadastroLegislacao::localiza(const QString& numero, const QString& ano, const QString& tipo) {
    return cdslegis.locate({numero, ano, tipo});
}

}  // namespace zovran::planning
