/*
 * Holds the logic of the parameters window: the texts and options it shows, and the reading,
 * editing and saving of the CADCLI row. abre loads the row, alterar and setValor change it in the
 * dataset only, and confirmar sends the change to the database in the data module's shared
 * transaction, while cancelar drops it. modo_ tells the window which state it is in and moves
 * along with the dataset. The data module must exist before a ParametrosZovran is built.
 */
#include "core/config/ParametrosZovran.h"

#include "core/data/AppException.h"
#include "platform/db/Errors.h"

namespace zovran::config {

namespace {

data::TDM& dm() {
    if (!data::DM) throw db::DbError(QStringLiteral("O módulo de dados não foi criado."));
    return *data::DM;
}

// The labels hold accented letters such as those of "NÃO", so the literals are decoded as UTF-8.
Opcao op(const char* valor, const char* rotulo) { return {QString::fromUtf8(valor), QString::fromUtf8(rotulo)}; }

}  // namespace

const std::vector<ParametroOpcoes>& parametrosOpcoes() {
    // Built at the first call and kept, so the returned reference stays valid. The order of the
    // options matters: posicaoOpcao returns an index into it.
    static const std::vector<ParametroOpcoes> t = {
        {QStringLiteral("VINC_ZOVRAN"),
         QStringLiteral("Utiliza Código de Aplicação na Dotação Orçamentária"),
         {op("S", "SIM"), op("N", "NÃO")}},
        {QStringLiteral("QVL_TIPOBALANC"),
         QStringLiteral("Gerar Balancetes da Entidade Principal..."),
         {op("I", "Isoladamente"), op("G", "Agrupados pelo Código da UG do Zovran")}},
        {QStringLiteral("VINC_CRODES_ZOVRAN"),
         QStringLiteral("Utiliza Código de Aplicação no Cronog.de Desembolso"),
         {op("S", "SIM"), op("N", "NÃO")}},
        {QStringLiteral("VINC_PREVRECORC_ZOVRAN"),
         QStringLiteral("Utiliza Código de Aplicação na Previsão de Arrecadação"),
         {op("S", "SIM"), op("N", "NÃO")}},
        {QStringLiteral("INDICADOR_ZOVRAN"),
         QStringLiteral("Gerar Indicador do Programa (Planejamento)..."),
         {op("C", "Com Acentuação"), op("S", "Sem Acentuação")}},
        {QStringLiteral("QVL_SOMAMETA"),
         QStringLiteral("Meta Fisica da Ação"),
         {op("S", "Somar todas as Metas da mesma chave da Ação (Default)"),
          op("P", "Enviar a primeira Meta da chave da Ação")}},
    };
    return t;
}

QString captionPrefeitura() {
    return QStringLiteral(
        "Cód. \"Zovran\" da Entidade \"Prefeitura\" de \racordo com a estrutura orçamentária do "
        "Municipio:");
}

QString captionParametros() { return QStringLiteral("Zovran 2010 (Vrs: ") + data::versaoPrograma() + ')'; }

// Case counts and padding does not: for QVL_TIPOBALANC "G " gives 1, while "g" or an empty value
// gives -1, no option chosen.
int posicaoOpcao(const ParametroOpcoes& p, const QString& valor) {
    const QString v = valor.trimmed();
    for (size_t i = 0; i < p.opcoes.size(); ++i)
        if (p.opcoes[i].valor == v) return int(i);
    return -1;
}

ParametrosZovran::ParametrosZovran() : cds_(QStringLiteral("CdsParametros"), &dm().Conexao, SQL_PARAMETROS) {
    // The client record has no primary key: an update finds its row by all seven columns.
    cds_.setTable(QStringLiteral("CADCLI"));
    // These are the same seven columns that SQL_PARAMETROS selects; a column added there belongs
    // here too.
    cds_.setKeyFields({QStringLiteral("PREF_ZOVRAN"), QStringLiteral("VINC_ZOVRAN"),
                       QStringLiteral("VINC_PREVRECORC_ZOVRAN"), QStringLiteral("VINC_CRODES_ZOVRAN"),
                       QStringLiteral("QVL_TIPOBALANC"), QStringLiteral("INDICADOR_ZOVRAN"),
                       QStringLiteral("QVL_SOMAMETA")});
    // Skip lets apply go on after a failed row instead of throwing, so confirmar learns of the
    // failure from the error count and rolls back.
    cds_.onApplyError = [](db::RowSet&, const db::DbError& e, db::ChangeKind) {
        data::TRATA_ERRO_BANCO(e.message());
        return db::ApplyAction::Skip;
    };
}

void ParametrosZovran::abre() {
    cds_.Close();
    cds_.Open();
    modo_ = Modo::Consulta;
}

// With no client row there is nothing to put in edit state and only the mode changes.
void ParametrosZovran::alterar() {
    if (!cds_.isEmpty() && cds_.state() == db::RowSetState::Browse) cds_.edit();
    modo_ = Modo::Edicao;
}

// A closed or empty dataset gives an empty text, so the window can ask for values before abre.
QString ParametrosZovran::valor(const QString& coluna) const {
    if (!cds_.isOpen() || cds_.isEmpty()) return {};
    return cds_.field(coluna).toTrimmed();
}

// A blank text is stored as a default db::Value, not as an empty string.
void ParametrosZovran::setValor(const QString& coluna, const QString& texto) {
    if (cds_.state() != db::RowSetState::Edit) cds_.edit();
    const QString t = texto.trimmed();
    cds_.setValue(coluna, t.isEmpty() ? db::Value() : db::Value(t));
}

bool ParametrosZovran::confirmar() {
    data::TDM& d = dm();
    db::Transaction& tx = d.transacao(d.TRANSACAO);
    int erros = 0;
    try {
        // The open edit is posted first so that the change count and apply take it in. With
        // nothing changed, apply is skipped and the method still commits and returns to browse
        // mode.
        if (cds_.state() == db::RowSetState::Edit || cds_.state() == db::RowSetState::Insert) cds_.post();
        if (cds_.changeCount() > 0) erros = cds_.apply(tx, -1);
    } catch (...) {
        if (tx.isActive()) tx.rollback();
        // A failure after the post leaves the row in browse state; it is put back in edit state so
        // the user can go on, and the exception still reaches the caller.
        if (cds_.state() == db::RowSetState::Browse && !cds_.isEmpty()) cds_.edit();
        throw;
    }
    if (erros > 0) {
        tx.rollback();
        // The typed values stay in the row, ready to be corrected and confirmed again.
        if (!cds_.isEmpty()) cds_.edit();
        modo_ = Modo::Edicao;
        return false;
    }
    tx.commit();
    modo_ = Modo::Consulta;
    return true;
}

void ParametrosZovran::cancelar() {
    if (cds_.isOpen()) {
        // Both calls are needed: cancel drops the edit still open, cancelUpdates drops changes
        // already posted but not applied, such as those left by a confirmar that failed.
        cds_.cancel();
        cds_.cancelUpdates();
    }
    modo_ = Modo::Consulta;
}

void ParametrosZovran::fechar() {
    if (cds_.isOpen()) cds_.cancel();
    // The data module holds its own copy of the client record, which would go on showing the old
    // parameters until reopened.
    data::TDataSet& cli = dm().QrCliente;
    cli.Close();
    cli.Open();
}

}  // namespace zovran::config
