/*
 * Runs the program's shared database access: connections that find their own file when opened,
 * datasets and commands bound to them, and one TDM that owns them all. Opening a dataset asks its
 * TConexao for the connection; if that is closed, its before-connect step reads the year, tests
 * the file and fills in location and credentials before the real open. Edits travel back through
 * ApplyUpdates, where the reconcile rule chosen in instalaEventos decides what a failed row does.
 * A TDM must exist before DM or the account-mask figures are used, and the layout names stay empty
 * until calculaNomesLayout runs, normally on the first open of Conexao.
 */
#include "core/data/BaseDados.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/comum/Inteiro.h"
#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/Platform.h"
#include "core/datafiles/ArquivosBanco.h"
#include "core/datafiles/DadosReferencia.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

namespace zovran::data {

// Points to the TDM constructed last; the destructor clears it only when it still points to the
// instance being destroyed.
TDM* DM = nullptr;
const QString MASCARA_CONTA = QStringLiteral("!9.9.9.99.99.99;0;_");
// Both figures are 0 until a TDM is constructed, because its constructor derives them from
// MASCARA_CONTA.
int DIGITOS_CONTA = 0;
int NIVEIS_CONTA = 0;
const QString NOME_SISTEMA = QStringLiteral("ZOVRAN");
QString ANO_EXERCICIO;
QString ANO_LAYOUT;
// Filled through the pointers in tabelaLayouts(). The first three stay empty as long as only
// exercises before 2007 have been calculated.
QString LAYOUT_PPA_INICIAL, LAYOUT_LDO_INICIAL, LAYOUT_LOA_INICIAL, LAYOUT_PPA_ATUALIZADO, LAYOUT_LDO_ATUALIZADA,
    LAYOUT_LOA_ATUALIZADA, LAYOUT_CADASTRO_PLANEJAMENTO, LAYOUT_CADASTROSCONTABEIS, LAYOUT_CONTASCORRENTES,
    LAYOUT_CONTASCONTABEIS, LAYOUT_CONTASCONTABEIS_13, LAYOUT_CONTASCORRENTES_13, LAYOUT_CONTASCONTABEIS_14,
    LAYOUT_CONTASCORRENTES_14, LAYOUT_CONCILIACOESBANCARIASMENSAIS, LAYOUT_CONCILIACOESBANCARIAS, LAYOUT_BALANCOS,
    LAYOUT_CONTRATOSCONCESSAO, LAYOUT_PRECATORIOS, LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO, LAYOUT_FUNDOS_INVESTIMENTO;
int VERSAO_EVENTOS_PCASP = 0;
QString LOGIN_USUARIO, SESSAO_CAMPO2, NOME_USUARIO, SESSAO_CAMPO4, SESSAO_CAMPO5;
bool SESSAO_INDICADOR = false, USUARIO_AUTENTICADO = false, RESPOSTA_MODULO_PRINCIPAL = false, PERMISSAO_MODULO = false;
int QTDE_ERROS = 0;
bool SOMA_META = false;

namespace {

// Ties a variable's name to the variable itself and to the fixed start of its value.
struct NomeLayout {
    const char* variavel;
    // Points at the module variable, so writing through it changes what the rest of the program
    // reads.
    QString* valor;
    const char* prefixo;
};

// The layout names in the order of their table; the first three exist from the exercise 2007 on.
const std::vector<NomeLayout>& tabelaLayouts() {
    // Built once, on the first call. The order is part of the logic: calculaNomesLayout treats
    // indexes 0 to 2 as the initial planning names, so a new entry must not be placed among or
    // before them.
    static const std::vector<NomeLayout> t = {
        {"LAYOUT_PPA_INICIAL", &LAYOUT_PPA_INICIAL, "ZOVRAN_PPA_INICIAL_"},
        {"LAYOUT_LDO_INICIAL", &LAYOUT_LDO_INICIAL, "ZOVRAN_LDO_INICIAL_"},
        {"LAYOUT_LOA_INICIAL", &LAYOUT_LOA_INICIAL, "ZOVRAN_LOA_INICIAL_"},
        {"LAYOUT_PPA_ATUALIZADO", &LAYOUT_PPA_ATUALIZADO, "ZOVRAN_PPA_ATUALIZADO_"},
        {"LAYOUT_LDO_ATUALIZADA", &LAYOUT_LDO_ATUALIZADA, "ZOVRAN_LDO_ATUALIZADA_"},
        {"LAYOUT_LOA_ATUALIZADA", &LAYOUT_LOA_ATUALIZADA, "ZOVRAN_LOA_ATUALIZADA_"},
        {"LAYOUT_CADASTRO_PLANEJAMENTO", &LAYOUT_CADASTRO_PLANEJAMENTO, "ZOVRAN_CADASTRO_PLANEJAMENTO_"},
        {"LAYOUT_CADASTROSCONTABEIS", &LAYOUT_CADASTROSCONTABEIS, "ZOVRAN_CADASTROSCONTABEIS_"},
        {"LAYOUT_CONTASCORRENTES", &LAYOUT_CONTASCORRENTES, "ZOVRAN_CONTASCORRENTES_"},
        {"LAYOUT_CONTASCONTABEIS", &LAYOUT_CONTASCONTABEIS, "ZOVRAN_CONTASCONTABEIS_"},
        {"LAYOUT_CONTASCONTABEIS_13", &LAYOUT_CONTASCONTABEIS_13, "ZOVRAN_CONTASCONTABEIS_13_"},
        {"LAYOUT_CONTASCORRENTES_13", &LAYOUT_CONTASCORRENTES_13, "ZOVRAN_CONTASCORRENTES_13_"},
        {"LAYOUT_CONTASCONTABEIS_14", &LAYOUT_CONTASCONTABEIS_14, "ZOVRAN_CONTASCONTABEIS_14_"},
        {"LAYOUT_CONTASCORRENTES_14", &LAYOUT_CONTASCORRENTES_14, "ZOVRAN_CONTASCORRENTES_14_"},
        {"LAYOUT_CONCILIACOESBANCARIASMENSAIS", &LAYOUT_CONCILIACOESBANCARIASMENSAIS,
         "ZOVRAN_CONCILIACOESBANCARIASMENSAIS_"},
        {"LAYOUT_CONCILIACOESBANCARIAS", &LAYOUT_CONCILIACOESBANCARIAS, "ZOVRAN_CONCILIACOESBANCARIAS_"},
        {"LAYOUT_BALANCOS", &LAYOUT_BALANCOS, "ZOVRAN_BALANCOS_"},
        {"LAYOUT_CONTRATOSCONCESSAO", &LAYOUT_CONTRATOSCONCESSAO, "ZOVRAN_CONTRATOSCONCESSAO_"},
        {"LAYOUT_PRECATORIOS", &LAYOUT_PRECATORIOS, "ZOVRAN_PRECATORIOS_"},
        {"LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO", &LAYOUT_CADASTRO_FUNDOS_INVESTIMENTO,
         "ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_"},
        {"LAYOUT_FUNDOS_INVESTIMENTO", &LAYOUT_FUNDOS_INVESTIMENTO, "ZOVRAN_FUNDOS_INVESTIMENTO_"},
    };
    return t;
}

const QString kBaseNaoEncontrada =
    QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
const QString kCaptionErroBase = QStringLiteral("Erro na Base de Dados");

// Tells why a trial connection failed: a database file that does not exist gets the step's own
// message (true is returned); any other failure (the file held by another process, refused
// access, a damaged file) goes to the database-error translator with its text.
bool avisaFalhaConexao(const FalhaConexao& falha, const QString& mensagemInexistente) {
    if (!falha.arquivoInexistente) {
        TRATA_ERRO_BANCO(falha.texto);
        // False tells the caller that the file exists, so ConexaoBeforeConnect does not ask the
        // program to end for a failure that may pass, such as a locked file.
        return false;
    }
    msg::sink().show(kCaptionErroBase, msg::Icon::Error, mensagemInexistente);
    return true;
}

// Box for the Mensagem rule: it shows the engine's text as it came, without going through the
// translator.
void mensagemReconcilia(const db::DbError& e) {
    msg::sink().show(QStringLiteral("Atenção"), msg::Icon::Info,
                     "Atenção: O seguinte erro ocorreu: \r\r" + e.message() + "\r\rOperação Cancelada !!!");
}

}  // namespace

// Returns copies of the current values, so a list taken before a change of year keeps the old
// names.
std::vector<std::pair<QString, QString>> nomesLayout() {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& n : tabelaLayouts()) out.emplace_back(QString::fromLatin1(n.variavel), *n.valor);
    return out;
}

void calculaNomesLayout(const QString& anoExercicio) {
    // Converted before any variable is written, so a year that is not a number throws and leaves
    // ANO_LAYOUT and the names as they were.
    const int ano = comum::inteiroOuFalha(anoExercicio);
    // Layout years start at 2014: exercise 2010 gives "2014", exercise 2016 gives "2016".
    ANO_LAYOUT = ano <= 2014 ? QStringLiteral("2014") : anoExercicio;
    const int anoLayout = comum::inteiroOuFalha(ANO_LAYOUT);
    for (size_t i = 0; i < tabelaLayouts().size(); ++i) {
        const auto& n = tabelaLayouts()[i];
        // Tests the exercise year, not the layout year, which is never below 2014. A skipped name
        // keeps the value it had, so moving from 2010 to 2005 leaves the three names of 2010 in
        // place.
        if (i < 3 && ano < 2007) continue;  // the initial planning names exist from 2007 on
        // The balance layout is recognised by the address of its variable and carries the
        // following year: exercise 2016 gives ZOVRAN_BALANCOS_2017_A while the others end in
        // 2016_A, and exercise 2012 gives 2015 because the layout year is raised to 2014 first.
        const bool balancos = n.valor == &LAYOUT_BALANCOS;
        *n.valor = QString::fromLatin1(n.prefixo) + (balancos ? QString::number(anoLayout + 1) : ANO_LAYOUT) + "_A";
    }
}

QString versaoPrograma() { return xml::VERSAO_PROGRAMA(); }

// ---- TConexao ----

TConexao::TConexao(QString nome, std::function<void(TConexao&)> beforeConnect)
    : nome_(std::move(nome)), beforeConnect_(std::move(beforeConnect)) {}

// A closed connection is opened again on the next use, so callers should ask for it each time
// instead of relying on an earlier open.
db::Connection& TConexao::connection() {
    if (!cn_.isConnected()) open();
    return cn_;
}

void TConexao::open() {
    // An open connection is left alone and its step does not run, so a changed year in the
    // settings takes effect only after a close.
    if (cn_.isConnected()) return;
    // Must come before the parameters are built, because the step fills in database, charset and
    // credenciais. An exception thrown by the step leaves the connection closed.
    if (beforeConnect_) beforeConnect_(*this);
    db::ConnectParams p;
    p.database = caminhoSistema(database);
    p.user = credenciais.usuario;
    p.password = credenciais.senha;
    p.charset = charset;
    cn_.open(p);
}

void TConexao::close() { cn_.close(); }

// The close is what makes this work: open() returns at once while connected, and the
// before-connect step would not run again.
void TConexao::reconecta() {
    close();
    open();
}

// ---- TDataSet ----

TDataSet::TDataSet(QString nome, TConexao* conexao, QString commandText)
    : db::RowSet(nome), CommandText(std::move(commandText)), conexao_(conexao) {}

void TDataSet::Open() {
    // A dataset that is already open keeps its rows, so a new CommandText or new Params count only
    // after Close. afterOpen is not repeated either.
    if (isOpen()) return;
    // May open the connection as a side effect, with the before-connect step and the boxes it can
    // show.
    open(conexao_->connection(), CommandText, Params);
    if (afterOpen) afterOpen(*this);
}

void TDataSet::Close() {
    // Runs while the rows can still be read, and not at all for a dataset that is already closed.
    if (isOpen() && beforeClose) beforeClose(*this);
    close();
}

// The new row is begun and then cancelled when aceitaInsercao is false, so the caller gets no
// exception and must not go on filling in fields as if a row were being inserted.
void TDataSet::Append() {
    append();
    if (!aceitaInsercao) cancel();
}

void TDataSet::Insert() {
    insert();
    if (!aceitaInsercao) cancel();
}

int TDataSet::ApplyUpdates(int maxErrors) {
    // What was applied is committed even when a later row failed: the row set has already taken
    // the applied rows out of its change log, so a rollback would lose them silently.
    db::Transaction tx(conexao_->connection());
    // This transaction is separate from the ones TDM holds, so work pending in TRANSACAO is
    // neither committed nor undone here. If apply throws, the commit below is not reached.
    const int falhas = apply(tx, maxErrors);
    tx.commit();
    return falhas;
}

// Replaces the previous rule as a whole, so the last call wins. It covers errors while applying;
// errors while posting are handled by onPostError.
void TDataSet::setReconcilia(Reconcilia r) {
    switch (r) {
        case Reconcilia::Nenhum:
            onApplyError = nullptr;
            break;
        case Reconcilia::Mensagem:
            onApplyError = [](db::RowSet&, const db::DbError& e, db::ChangeKind) {
                mensagemReconcilia(e);
                return db::ApplyAction::Skip;
            };
            break;
        case Reconcilia::Tradutor:
            onApplyError = [](db::RowSet&, const db::DbError& e, db::ChangeKind k) {
                TRATA_ERRO_BANCO(e.message());
                // A delete that the database refused is cancelled, while failed inserts and
                // updates are skipped.
                return k == db::ChangeKind::Delete ? db::ApplyAction::Cancel : db::ApplyAction::Skip;
            };
            break;
        case Reconcilia::TradutorPula:
            // Differs from Tradutor only for a failed delete, which is skipped here instead of
            // cancelled.
            onApplyError = [](db::RowSet&, const db::DbError& e, db::ChangeKind) {
                TRATA_ERRO_BANCO(e.message());
                return db::ApplyAction::Skip;
            };
            break;
    }
}

// ---- TComando ----

std::int64_t TComando::ExecSQL(db::Transaction* tx) {
    // With a caller's transaction nothing is committed here; the statement lasts only if the
    // caller commits.
    if (tx) return db::exec(*tx, CommandText, Params);
    // Without one, the statement commits on its own and cannot be undone together with other work
    // of the caller.
    db::Transaction own(conexao_->connection());
    const auto n = db::exec(own, CommandText, Params);
    own.commit();
    return n;
}

// ---- TDM ----

TDM::TDM()
    : Conexao("Conexao", [this](TConexao& c) { ConexaoBeforeConnect(c); }),
      ConexaoAnt("ConexaoAnt", [this](TConexao& c) { ConexaoAntBeforeConnect(c); }),
      ConexaoPCASP("ConexaoPCASP", [this](TConexao& c) { ConexaoPCASPBeforeConnect(c); }),
      plano("plano", [this](TConexao& c) { planoBeforeConnect(c); }),
      ConexaoTCEFDB("ConexaoTCEFDB", [this](TConexao& c) { ConexaoTCEFDBBeforeConnect(c); }),
      QrCliente("QrCliente", &Conexao, "SELECT * FROM CADCLI"),
      CdsCliente("CdsCliente", &Conexao, "SELECT * FROM CADCLI"),
      cdsCabRel("cdsCabRel", &Conexao,
                "SELECT C.*, C.ENDERE || '     -     CNPJ:' || C.CGC AS End_CGC, 'Exercício de  ' || C.MEXER AS Ano "
                "FROM CADCLI C"),
      CdsEntidade("CdsEntidade", &Conexao,
                  "SELECT * FROM TABEMPRESA T WHERE EXISTS (SELECT 1 FROM DESORC D WHERE D.EMPRESA = T.EMPRESA) "
                  "OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.EMPRESA = T.EMPRESA) "
                  "OR EXISTS (SELECT 1 FROM DESCON D WHERE D.EMPRESA = T.EMPRESA) "
                  "OR EXISTS (SELECT 1 FROM PPA_ACOES D WHERE D.EMPRESA = T.EMPRESA) ORDER BY T.EMPRESA"),
      CDS_UO("CDS_UO", &Conexao,
             "SELECT O.PODER || O.ORGAO AS UO, O.NOME, O.CODZOVRAN, O.PODER, O.ORGAO FROM TABORGAO O "
             "WHERE EXISTS (SELECT 1 FROM DESORC D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO) "
             "OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO AND D.EXTRA = 'N') "
             "OR EXISTS (SELECT 1 FROM PPA_ACOES D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO) "
             "OR EXISTS (SELECT 1 FROM CONDIA_TCE D WHERE D.CDPODER = O.PODER AND D.CDORGAO = O.ORGAO "
             "AND D.CDPODER <> '99') ORDER BY O.PODER, O.ORGAO"),
      CDS_UE("CDS_UE", &Conexao,
             "SELECT * FROM TABUNIDADE U WHERE EXISTS (SELECT 1 FROM DESORC D WHERE D.CODLO = U.CODLO) "
             "OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.CODLO = U.CODLO AND D.EXTRA = 'N') "
             "OR EXISTS (SELECT 1 FROM PPA_ACOES D WHERE D.CODLO = U.CODLO) "
             "OR EXISTS (SELECT 1 FROM CONDIA_TCE D WHERE D.CODLO = U.CODLO AND D.CODLO NOT LIKE '99%') "
             "ORDER BY U.PODER, U.ORGAO, U.UNIDADE"),
      CDSUG("CDSUG", &Conexao, "SELECT * FROM TABEMPRESA"),
      CdsEnt("CdsEnt", &Conexao, "SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"),
      CdsConpla_Tce("CdsConpla_Tce", &Conexao, "SELECT * FROM CONPLA_TCE"),
      QrBalcoRec("QrBalcoRec", &Conexao, "SELECT * FROM CONPLA_TCE WHERE BALCO LIKE '4%'"),
      QrBalcoDes("QrBalcoDes", &Conexao, "SELECT * FROM CONPLA_TCE WHERE BALCO LIKE '3%'"),
      CdsCatec("CdsCatec", &Conexao,
               "SELECT CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, NOME FROM TABCATEC "
               "ORDER BY CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO"),
      CdsElemento("CdsElemento", &Conexao, "SELECT ELEMENTO, NOME FROM TABELEMENTO ORDER BY ELEMENTO"),
      CdsDescontos("CdsDescontos", &Conexao, "SELECT * FROM RECORC_DEDUCOES"),
      CdsRecorc("CdsRecorc", &Conexao, "SELECT * FROM RECORC ORDER BY 2"),
      cdsLogo("cdsLogo", &Conexao, "select * from LOGO"),
      qrLogo("qrLogo", &Conexao, "select * from LOGO"),
      CdsLogPcasp("CdsLogPcasp", &Conexao, "SELECT * FROM PCASP_LOG WHERE SEQ = -1"),
      cdsXML_DB("cdsXML_DB", &Conexao, "select * from XMLFORFILES where NOMEARQUIVO = ?"),
      DSTABWEB("DSTABWEB", &Conexao),
      CdsPCasp("CdsPCasp", &ConexaoPCASP),
      CdsLocReceita("CdsLocReceita", &ConexaoPCASP),
      CdsLocDespesa("CdsLocDespesa", &ConexaoPCASP),
      CdsTCEFDB("CdsTCEFDB", &ConexaoTCEFDB),
      CdsCorrelacao("CdsCorrelacao", &plano),
      Qrb("Qrb", &Conexao),
      QrGeral("QrGeral", &Conexao),
      QrAux("QrAux", &Conexao),
      QRAUX2("QRAUX2", &Conexao),
      qraux3("qraux3", &Conexao),
      CdsAux("CdsAux", &Conexao),
      CdsAux2("CdsAux2", &Conexao),
      CdsAux3("CdsAux3", &Conexao),
      CdsProg("CdsProg", &Conexao),
      CdsLdo("CdsLdo", &Conexao),
      CdsTabela("CdsTabela", &Conexao),
      CdsTabAnt("CdsTabAnt", &Conexao),
      CdsConjunto("CdsConjunto", &Conexao),
      CdsRetornaEnt("CdsRetornaEnt", &Conexao),
      qrAtualiza("qrAtualiza", &Conexao),
      QrAtualiza2("QrAtualiza2", &Conexao),
      qrXML("qrXML", &Conexao),
      SQL("SQL", &Conexao) {
    // Creation handler.
    INSTALA_TRATAMENTO_ERROS();
    {
        // The current settings are read, changed and written back, so the fields not named here
        // keep their values.
        text::FormatSettings f = text::formatSettings();
        f.decimalSeparator = u'.';
        f.thousandSeparator = u',';
        text::setFormatSettings(f);
        QLocale::setDefault(QLocale(QLocale::C));  // Qt's own number texts: decimal ".", thousands ","
    }
    // Reset first, since these are globals and a second TDM would otherwise add to the earlier
    // count.
    DIGITOS_CONTA = 0;
    for (QChar c : MASCARA_CONTA)
        if (c.isDigit()) ++DIGITOS_CONTA;
    // The loop finds ten digits in the mask: nine in 9.9.9.99.99.99 and the 0 between the
    // semicolons, which is an option and not an account digit. Taking one off leaves 9; a mask
    // without that 0 would come out one short.
    DIGITOS_CONTA -= 1;
    // Five points separate six groups, so the result is 6.
    NIVEIS_CONTA = MASCARA_CONTA.count('.') + 1;
    // The court's host in the namespace URIs of every layout file.
    layouts::setCourtAddress(enderecoTribunal());
    // Needs the datasets to be constructed already, which holds in the constructor body.
    instalaEventos();
    DM = this;
    // Every delivered XML file enters the recent-files list.
    xml::setRecentFilesHook([](const QString& arquivo) {
        // The hook captures nothing and looks DM up at each call, so it follows a replacement of
        // the module and does nothing when there is none.
        if (DM) DM->XML_RECENTES(arquivo);
    });
}

TDM::~TDM() {
    // Only the current module removes the hook; an older instance destroyed later must not switch
    // it off for its successor.
    if (DM == this) xml::setRecentFilesHook(nullptr);
    // The transactions belong to Conexao and are released while it still exists. Conexao is also
    // declared before them, an order to keep because members are destroyed in reverse.
    TRANSACAO.reset();
    TRANSACAO_AUX.reset();
    TRANSACAO_CARGA.reset();
    if (DM == this) DM = nullptr;
}

// Handles three states of h: empty builds a transaction, opening Conexao if needed; finished
// starts the same object again; active returns it untouched, so the caller joins work already in
// progress. Committing stays with the caller.
db::Transaction& TDM::transacao(std::unique_ptr<db::Transaction>& h) {
    if (!h)
        h = std::make_unique<db::Transaction>(Conexao.connection());
    else if (!h->isActive())
        h->start();
    return *h;
}

void TDM::instalaEventos() {
    // For these datasets a failed row shows the raw engine text and is skipped.
    for (TDataSet* d : {&QrGeral, &QrAux, &QRAUX2, &qraux3, &Qrb, &QrBalcoRec, &QrBalcoDes, &CdsRetornaEnt,
                        &CdsEntidade, &CDS_UO, &CDS_UE})
        d->setReconcilia(Reconcilia::Mensagem);
    for (TDataSet* d : {&CdsConpla_Tce, &CdsCatec, &CdsElemento, &CdsCliente, &CdsEnt})
        d->setReconcilia(Reconcilia::Tradutor);
    for (TDataSet* d : {&CdsDescontos, &CdsRecorc}) {
        d->setReconcilia(Reconcilia::TradutorPula);
        // Adds the translator at post time too, so a refused row shows its box and the post is
        // aborted.
        d->onPostError = [](db::RowSet&, const db::DbError& e) {
            TRATA_ERRO_BANCO(e.message());
            return db::PostAction::Abort;
        };
    }
    CdsTabela.setReconcilia(Reconcilia::TradutorPula);
    // Writes to TABCATEC identify the row by its five classification columns.
    CdsCatec.setTable("TABCATEC");
    CdsCatec.setKeyFields({"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO"});
    CdsRecorc.setTable("RECORC");

    // The entity, organ and unit lists take no new rows, and a post is applied at once unless
    // the caller batches (tag 1).
    CdsEntidade.setTable("TABEMPRESA");
    CDS_UO.setTable("TABORGAO");
    // Both columns are needed to find an organ row, since CDS_UO_AfterPost and the list's own
    // query also identify an organ by the pair.
    CDS_UO.setKeyFields({"PODER", "ORGAO"});
    CDS_UE.setTable("TABUNIDADE");
    for (TDataSet* d : {&CdsEntidade, &CDS_UO, &CDS_UE}) d->aceitaInsercao = false;
    auto aplicaJa = [](db::RowSet& rs) {
        // The cast holds because this handler is given only to TDataSet members. With any other
        // tag nothing is sent, and the batching caller must call ApplyUpdates itself.
        if (rs.tag == 0) static_cast<TDataSet&>(rs).ApplyUpdates(0);
    };
    CdsEntidade.afterPost = aplicaJa;
    CDS_UE.afterPost = aplicaJa;
    // CDS_UO has a handler of its own because its change must also reach TABUNIDADE. Capturing
    // this is sound while TDM cannot be copied.
    CDS_UO.afterPost = [this](db::RowSet& rs) { CDS_UOAfterPost(rs); };
}

void TDM::CDS_UOAfterPost(db::RowSet& rs) {
    // If the organ itself could not be written, its unit is left alone, so the two tables do not
    // drift apart. With a non-zero tag the apply is not tried and the unit update below still
    // runs.
    if (rs.tag == 0 && static_cast<TDataSet&>(rs).ApplyUpdates(0) > 0) return;
    // The organ's main unit ('00') follows the organ: 0 when the organ has a court code, null when not.
    const bool temCodigo = !rs.field("CODZOVRAN").isNull() && !rs.field("CODZOVRAN").toString().trimmed().isEmpty();
    // The order must match the three question marks in the statement. A code made only of blanks
    // counts as missing and sends null; the code itself is not copied, only 0.
    const db::Params p = {temCodigo ? db::Value(0) : db::Value(), rs.field("PODER").toString(),
                          rs.field("ORGAO").toString()};
    const QString sql = "UPDATE TABUNIDADE SET CODZOVRAN = ? WHERE PODER = ? AND ORGAO = ? AND UNIDADE = '00'";
    // Joins the writer's open transaction when there is one, so the unit change is committed or
    // undone with it; otherwise it is committed at once.
    if (TRANSACAO && TRANSACAO->isActive()) {
        db::exec(*TRANSACAO, sql, p);
    } else {
        db::Transaction tx(Conexao.connection());
        db::exec(tx, sql, p);
        tx.commit();
    }
}

// This and the other wrappers that pass Conexao.connection() open the exercise connection when it
// is closed.
void TDM::LOAD_XML_DB(datapacket::Table& target, const QString& fileName) {
    datafiles::LOAD_XML_DB(Conexao.connection(), target, fileName);
}
void TDM::SAVE_XML_DB(const datapacket::Table& table, const QString& fileName) {
    datafiles::SAVE_XML_DB(Conexao.connection(), table, fileName);
}
bool TDM::XML_DB_EXISTE(const QString& fileName) { return datafiles::XML_DB_EXISTE(Conexao.connection(), fileName); }
bool TDM::XML_DB_DELETE(const QString& fileName) { return datafiles::XML_DB_DELETE(Conexao.connection(), fileName); }
// Takes only the folder and no connection, unlike its neighbours.
void TDM::XML_RECENTES(const QString& fileName) { datafiles::XML_RECENTES(CAMINHO_POR_CODIGO("D"), fileName); }
bool TDM::VerificaAssinatura(const QString& codigoEmpresa, datapacket::Table& cdsAssinatura) {
    return datafiles::VerificaAssinatura(Conexao.connection(), CAMINHO_POR_CODIGO("D"), codigoEmpresa, cdsAssinatura);
}
bool TDM::GRAVA_LOG_PCASP(const QString& referencia, const QString& tipo) {
    // The events version and the signed-in user are read from the module variables at the moment
    // of the call, so they must be set before logging.
    return datafiles::GRAVA_LOG_PCASP(Conexao.connection(), referencia, tipo, VERSAO_EVENTOS_PCASP, versaoPrograma(),
                                      LOGIN_USUARIO);
}

QString TDM::CaptionForm() const { return xml::VERSAO_PROGRAMA("Zovran"); }

bool TDM::diretorio(const QString& path, bool create) const {
    const QString p = caminhoSistema(path);
    // True whether or not create is set, so asking to create an existing folder is no error. When
    // a plain file has that name, this test fails and mkpath then returns false.
    if (QFileInfo(p).isDir()) return true;
    if (!create) return false;
    return QDir().mkpath(p);
}

// ---- Before-connect steps ----

void TDM::ConexaoBeforeConnect(TConexao& c) {
    // Read before everything else because the file name is built from it: year 2016 gives
    // TULK2016.FDB.
    ANO_EXERCICIO = lerTulkIni("ano");
    // Read first: a refused password file stops the open with its own reason.
    c.credenciais = credenciaisBanco();
    const QString arquivo = "TULK" + ANO_EXERCICIO + ".FDB";
    FalhaConexao falha;
    // Termination is asked for only when the trial fails and the file does not exist. After other
    // failures the user has seen the translator's boxes and the real open is still attempted.
    if (!TESTA_CONEXAO(arquivo, "D", &falha) && avisaFalhaConexao(falha, kBaseNaoEncontrada)) pedeTermino();
    c.database = CAMINHO_POR_CODIGO("B") + arquivo;
    // Keeps the names in step with the exercise being opened. A year that is not a number throws
    // here and so stops the open.
    calculaNomesLayout(ANO_EXERCICIO);
    layouts::setCourtAddress(enderecoTribunal());
}

void TDM::ConexaoAntBeforeConnect(TConexao& c) {
    bool ok = false;
    // Kept in a local variable, so opening the previous exercise does not change ANO_EXERCICIO.
    int ano = lerTulkIni("ano").trimmed().toInt(&ok);
    if (!ok) ano = 0;
    // Year 2016 leads to TULK2015.FDB. No trial connection is made here, so a missing file shows
    // up as a failure of the open itself.
    c.database = CAMINHO_POR_CODIGO("BA") + "TULK" + QString::number(ano - 1) + ".FDB";
    c.credenciais = credenciaisBanco();
}

namespace {
// The common step of the journal-events, chart and court-table connections (the credentials are
// read by the caller, before the trial connection). On a failed trial connection the location is
// cleared, so the open that follows fails.
void conexaoTribunal(TConexao& c, const QString& arquivo, const QString& anoPadrao, const QString& mensagem,
                     Credenciais credenciais) {
    // Writes the shared year, using the caller's default for the setting, but does not recalculate
    // the layout names; only the step of Conexao does that.
    ANO_EXERCICIO = lerTulkIni("ano", anoPadrao);
    FalhaConexao falha;
    if (!TESTA_CONEXAO(arquivo, "TD", &falha)) {
        // The result is not needed: whichever box was shown, the location is cleared below.
        avisaFalhaConexao(falha, mensagem);
        c.database.clear();
        return;
    }
    c.charset = "WIN1252";
    c.database = CAMINHO_POR_CODIGO("TB") + arquivo;
    c.credenciais = std::move(credenciais);
}
QString mensagemTribunal(const QString& arquivo) {
    return "Base de Dados com o plano de contas " + NOME_SISTEMA + " não encontrada " + arquivo +
           "!!! O Sistema será finalizado.";
}
}  // namespace

void TDM::ConexaoPCASPBeforeConnect(TConexao& c) {
    // The credentials are an argument, so they are read before conexaoTribunal starts, and a
    // failure there comes before the trial connection and its box.
    conexaoTribunal(
        c, "TCE_PCASP.FDB", "2014",
        "Base de Dados com o plano de contas ZOVRAN não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.",
        credenciaisBanco());
}

void TDM::planoBeforeConnect(TConexao& c) {
    (void)lerTulkIni("DLL", "GDS32.DLL");  // read, but the connection keeps its own client library
    // Opens the same file as ConexaoPCASP over a separate connection, with 2007 instead of 2014 as
    // the default year.
    conexaoTribunal(c, "TCE_PCASP.FDB", "2007", mensagemTribunal("TCE_PCASP.FDB"), credenciaisBanco());
}

void TDM::ConexaoTCEFDBBeforeConnect(TConexao& c) {
    (void)lerTulkIni("DLL", "GDS32.DLL");
    // The only step that asks for the Tribunal credentials; the others use the default kind.
    conexaoTribunal(c, "TCE.FDB", "2007", mensagemTribunal("TCE.FDB"), credenciaisBanco(TipoCredencial::Tribunal));
}

}  // namespace zovran::data
