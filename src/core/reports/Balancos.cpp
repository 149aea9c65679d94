/*
 * Builds the yearly balance file of one package: GERA_BALANCOS checks that the run may start,
 * fills an XML document in memory block by block and saves it at the end. Each block covers one or
 * more entities; its budget amounts come from the budget tables by SQL, the other amounts from the
 * journal, read once per block and summed by account prefix, entry type and date range. Every
 * amount passes through Escreve, which writes it, logs it and then looks for a cancel request. A
 * cancel travels as the Cancelado exception to GERA_BALANCOS, so nothing reaches the disk before
 * all blocks are complete.
 */
#include "core/reports/Balancos.h"

#include "core/comum/Inteiro.h"
#include "core/comum/Procedimentos.h"
#include "core/comum/TipoEntidade.h"
#include "core/comum/TituloAplicacao.h"
#include "core/data/BaseDados.h"
#include "core/reports/Aguarde.h"
#include "core/reports/AnexoFinanceiro.h"
#include "core/reports/ZOVRAN_BALANCOS_2009_A.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"

#include <array>
#include <climits>

namespace zovran::reports {

namespace bal = layouts::ZOVRAN_BALANCOS_2009_A;

namespace {

// The run's own sink wins when the caller gave one; otherwise the boxes go to the shared sink.
msg::MessageSink& caixas(const AmbienteBalancos& a) { return a.sink ? *a.sink : msg::sink(); }

// Sets the progress back to 0 before the line is added, so each log line starts its own count.
// Without a log it does nothing, which lets the steps call it unconditionally.
void insere(AmbienteBalancos& a, const QString& descricao, int registros = 1) {
    if (!a.log) return;
    a.log->setProgresso(0, registros);
    a.log->Insere(descricao);
}
void marca(AmbienteBalancos& a, int estado) {
    if (a.log) a.log->setEstado(estado);
}

// The exercise year of the client record.
int anoExercicio(db::Connection& cn) {
    const db::Value v = db::scalar(cn, QStringLiteral("SELECT MEXER FROM CADCLI"));
    return v.isNull() ? 0 : v.toInt();
}

// A closing entry (type above 30) dated on the last day of the exercise.
bool diarioFinalizado(db::Connection& cn, const QDate& fim) {
    // One matching row is enough, hence FIRST 1. The test is not by entity: a closing entry of any
    // entity on that day satisfies it, while one dated the day before does not, and type 30 itself
    // does not count.
    return !db::scalar(cn, QStringLiteral("SELECT FIRST 1 1 FROM CONDIA_TCE WHERE IE > 30 AND DATAE = ?"), {fim})
                .isNull();
}

// The header's entity: the chosen entity's court code, else the court code of the run, else the
// code of the isolated entity or of the first entity of the joint package in EMPRESA order.
qint32 entidadeCabecalho(db::Connection& cn, const EntradaBalancos& e) {
    // A TCE that reads as 0 counts as not chosen and falls through to the next source.
    if (comum::inteiroOuZero(e.TCE) != 0) return comum::inteiroOuZero(e.TCE);
    if (e.GERA_CODIGO_ZOVRAN && !e.CODZOVRAN.trimmed().isEmpty()) return comum::inteiroOuZero(e.CODZOVRAN);
    db::Value v;
    if (e.tipoPacote == 0) {
        v = db::scalar(cn, QStringLiteral("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?"),
                       {comum::inteiroOuZero(e.ENTIDADE)});
    } else {
        // The lowest EMPRESA among the matches wins, not necessarily the client's own: with client
        // entity 5 and entity 2 marked GERA_ZOVRAN = 'S', the header takes the code of entity 2.
        v = db::scalar(cn, QStringLiteral("SELECT FIRST 1 T.CODZOVRAN FROM TABEMPRESA T "
                                          "WHERE T.EMPRESA = (SELECT FIRST 1 C.EMPRESA FROM CADCLI C) OR ") +
                               comum::sqlEntidadeDoTipo(QStringLiteral("T.TIPO"), comum::kTipoPrefeitura) +
                               QStringLiteral(" OR T.GERA_ZOVRAN = 'S' ORDER BY T.EMPRESA"));
    }
    // A null court code gives 0 in the header instead of stopping the run.
    return v.isNull() ? 0 : v.toInt();
}

// The file's amounts: two decimals with a point, no grouping, "-" for negatives.
QString valor(const Decimal& v) { return text::formatFloat(QStringLiteral("0.00"), v.rescaled(4)); }

// Starting value of the sums, and what a null budget amount stays at.
const Decimal kZero(0, 2);

// One row of the block list.
struct Bloco {
    int empresa = 0;
    QString nome;
    QString codzovran;  // empty when null
};

// The block list of the package and mode, in EMPRESA order.
std::vector<Bloco> listaBlocos(db::Connection& cn, const EntradaBalancos& e) {
    // Without court-code mode a joint package has no WHERE, so each row of TABEMPRESA is a block.
    // In court-code mode, with client entity 1 on code 7, entity 2 on 7, entity 3 on 8 and entity
    // 4 without a code, the list is 1, 3, 4: entity 2 is read inside block 1 by entidadesDoBloco.
    // Entities without a code are kept on purpose, even when the client's own code is null,
    // because GERA_BALANCOS must see them to refuse the run.
    QString sql = QStringLiteral("SELECT T.EMPRESA, T.NOME, T.CODZOVRAN FROM TABEMPRESA T");
    db::Params p;
    if (e.tipoPacote == 0 && e.GERA_CODIGO_ZOVRAN) {
        sql += QStringLiteral(" WHERE T.CODZOVRAN = ?");
        p.emplace_back(comum::inteiroOuZero(e.CODZOVRAN));
        // An empty code is bound as null, and "= NULL" matches no row in SQL, so the list is empty
        // rather than that of code 0.
        if (e.CODZOVRAN.trimmed().isEmpty()) p.back() = db::Value();
    } else if (e.tipoPacote == 0) {
        sql += QStringLiteral(" WHERE T.EMPRESA = ?");
        p.emplace_back(comum::inteiroOuZero(e.ENTIDADE));
    } else if (e.GERA_CODIGO_ZOVRAN) {
        // The entities that share the client entity's court code stand in the client entity's block.
        sql += QStringLiteral(
            " WHERE T.EMPRESA = (SELECT FIRST 1 C.EMPRESA FROM CADCLI C) OR T.CODZOVRAN IS NULL "
            "OR T.CODZOVRAN IS DISTINCT FROM "
            "(SELECT FIRST 1 E.CODZOVRAN FROM TABEMPRESA E JOIN CADCLI C ON C.EMPRESA = E.EMPRESA)");
    }
    // The order decides which entity opens an isolated court-code block, the order of the names in
    // its log line and the order of the blocks in the file.
    sql += QStringLiteral(" ORDER BY T.EMPRESA");
    std::vector<Bloco> l;
    // A null code becomes an empty string, the form GERA_BALANCOS tests for.
    for (const db::Row& r : db::query(cn, sql, p))
        l.push_back({r["EMPRESA"].toInt(), r["NOME"].toTrimmed(),
                     r["CODZOVRAN"].isNull() ? QString() : r["CODZOVRAN"].toString()});
    return l;
}

// The entities of a block: in court-code mode those with the block's court code, else the one.
QList<int> entidadesDoBloco(db::Connection& cn, const EntradaBalancos& e, const Bloco& b) {
    if (!e.GERA_CODIGO_ZOVRAN) return {b.empresa};
    QList<int> l;
    // Reads by the block's code and not by its entity, which brings in the entities that
    // listaBlocos left out for sharing the client's code. The code must not be empty here;
    // GERA_BALANCOS has already refused such blocks.
    for (const db::Row& r :
         db::query(cn, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ? ORDER BY EMPRESA"),
                   {comum::inteiroOuZero(b.codzovran)}))
        l << r["EMPRESA"].toInt();
    return l;
}

// The budget balance's four amounts (codes '1' to '4'); a null amount is 0.
std::array<Decimal, 4> orcamento(db::Connection& cn, const QList<int>& entidades, int ano) {
    // The fragment has one placeholder per entity and is always appended right after a table alias
    // and a point ("R.", "S."), so it must begin with the bare column name.
    const QString em = QStringLiteral("EMPRESA IN (") + marcadores(int(entidades.size())) + QLatin1Char(')');
    const QString receitas = QStringLiteral("SELECT R.FICHA FROM RECDIS R WHERE R.EXTRA = 'N' AND R.") + em;
    // Each SELECT reads from RDB$DATABASE, Firebird's one-row table, so there are always exactly
    // four rows, even for entities without a budget. In '1' only the RECALP sum has a COALESCE:
    // with no RECDIS row the whole amount is null, and the loop below turns it into 0. The entity
    // fragment occurs six times in all, twice of them in '1' and once in '2'.
    const QString sql =
        QStringLiteral("SELECT '1' AS COD, (SELECT SUM(R.TOTOR) FROM RECDIS R WHERE R.EXTRA = 'N' AND R.") + em +
        QStringLiteral(") + COALESCE((SELECT SUM(A.VALOR) FROM RECALP A WHERE A.FICHA IN (") + receitas +
        QStringLiteral(
            ")), 0) AS SALDO_FINAL FROM RDB$DATABASE UNION ALL "
            "SELECT '2', (SELECT SUM(V.VAREC) FROM RECEIT V WHERE V.FICHA IN (") +
        receitas +
        QStringLiteral(
            ")) FROM RDB$DATABASE UNION ALL "
            "SELECT '3', COALESCE((SELECT SUM(S.DOTAC) FROM DESDIS S WHERE S.") +
        em +
        QStringLiteral(
            "), 0) + COALESCE((SELECT SUM(L.VALOR) FROM DESALD L WHERE L.DTLAN <= ? AND L.FICHA IN "
            "(SELECT S.FICHA FROM DESDIS S WHERE S.") +
        em +
        QStringLiteral(
            ")), 0) FROM RDB$DATABASE UNION ALL "
            "SELECT '4', COALESCE((SELECT SUM(P.VADEM) FROM DESPES P WHERE P.DATAE <= ? AND P.FICHA IN "
            "(SELECT S.FICHA FROM DESDIS S WHERE S.EXTRA = 'N' AND S.") +
        em + QStringLiteral(")), 0) FROM RDB$DATABASE ORDER BY 1");
    const QDate fim(ano, 12, 31);
    db::Params p;
    auto ents = [&] {
        for (int e : entidades) p.emplace_back(e);
    };
    // The placeholders are positional, so this sequence must follow the SQL text: four entity
    // lists for '1', '2' and the first part of '3', then date and list for DESALD, then date and
    // list for DESPES. With entities 3 and 5 that makes 14 values: 3, 5 four times, the date, 3,
    // 5, the date, 3, 5. A condition added to the SQL needs its value inserted at the same place
    // here.
    ents();
    ents();
    ents();
    ents();
    p.emplace_back(fim);
    ents();
    p.emplace_back(fim);
    ents();
    std::array<Decimal, 4> v{kZero, kZero, kZero, kZero};
    int i = 0;
    for (const db::Row& r : db::query(cn, sql, p)) {
        if (i < 4 && !r["SALDO_FINAL"].isNull()) v[size_t(i)] = r["SALDO_FINAL"].toDecimal();
        // Counts null rows too; otherwise a null amount would shift the later ones into the wrong
        // place. The index stands for the code only because the query ends with ORDER BY 1.
        ++i;
    }
    return v;
}

// A journal total: the sum of its terms.
Decimal total(const DiarioAgrupado& d, std::initializer_list<Termo> termos) {
    // Each term is summed on its own, so an entry that matches two terms of the list is counted
    // twice; keep the terms of one total disjoint.
    Decimal t = kZero;
    for (const Termo& x : termos) t += d.soma(x);
    return t;
}

// Type limit for a term that must take every entry type: no int is above it.
constexpr int kQualquer = INT_MAX;

// The values of the journal for one block, in the file's order of the three journal groups.
struct ValoresDiario {
    Decimal saldoAnterior, receitaOrc, receitaExtra, despesaOrc, despesaExtra, saldoAtual;
    Decimal ativoFin, ativoPerm, passivoFin, passivoPerm;
    Decimal variacoesAtivas, variacoesPassivas;
};

// The terms use designated initializers: a field not named keeps its default in Termo, and the
// names must stay in the order Termo declares them. The side of each sum follows the account
// group, credit for 2 and 4 and debit for 1 and 3, so that the usual balance comes out positive.
ValoresDiario valoresDiario(const DiarioAgrupado& d, const AnexoFinanceiro& anexo) {
    using S = Soma;
    using D = Datas;
    // Shared by the opening and the closing balance, so that both cover the same accounts; a
    // prefix added for one of them alone would break the comparison of the two.
    const QStringList disponivel = {QStringLiteral("1111"), QStringLiteral("114")};
    ValoresDiario v;
    // Uses the same accounts and the same way of summing as saldoAtual below and differs from it
    // only in the date range and the type limit. A change to the other fields belongs in both.
    v.saldoAnterior = total(d, {{.prefixos = disponivel,
                                 .supFin = 'F',
                                 .tipoMaximo = kQualquer,
                                 .datas = D::AtePrimeiro,
                                 .n6NoPlano = true,
                                 .soma = S::DebitoNulosZero}});
    v.receitaOrc = total(d, {{.prefixos = {QStringLiteral("6212"), QStringLiteral("6213")},
                              .comPlano = false,
                              .tipoMaximo = 33,
                              .datas = D::AteFim,
                              .soma = S::LiquidoCredito}});
    // Three terms, each with its own date range and sum, so their prefixes can't be merged into
    // one. Prefix 21881 takes the credits here and the debits in despesaExtra. The annex's
    // receipts are added outside total because they are already a finished amount.
    v.receitaExtra = total(d, {{.prefixos = {QStringLiteral("5317"), QStringLiteral("5327")},
                                .tipoMaximo = 33,
                                .datas = D::DoPrimeiro,
                                .soma = S::PorLancDebito},
                               {.prefixos = {QStringLiteral("45112")},
                                .tipoMaximo = 33,
                                .datas = D::AposPrimeiro,
                                .soma = S::PorLancCredito},
                               {.prefixos = {QStringLiteral("21881")},
                                .supFin = 'F',
                                .tipoMaximo = 33,
                                .datas = D::AposPrimeiro,
                                .soma = S::Creditos}}) +
                     anexo.receita;
    v.despesaOrc = total(
        d, {{.prefixos = {QStringLiteral("62213")}, .tipoMaximo = 33, .datas = D::AteFim, .soma = S::LiquidoCredito}});
    // The type limits differ on purpose from term to term: 33, 32 and none. The debits of 21881
    // are taken without a limit, unlike its credits in receitaExtra.
    v.despesaExtra =
        total(d, {{.prefixos = {QStringLiteral("3511201"), QStringLiteral("3511202"), QStringLiteral("3511203")},
                   .tipoMaximo = 33,
                   .datas = D::AposPrimeiro,
                   .soma = S::PorLancDebito},
                  {.prefixos = {QStringLiteral("8912102"), QStringLiteral("8912203")},
                   .tipoMaximo = 32,
                   .datas = D::DoPrimeiro,
                   .soma = S::PorLancCredito},
                  {.prefixos = {QStringLiteral("21881")},
                   .supFin = 'F',
                   .tipoMaximo = kQualquer,
                   .datas = D::AposPrimeiro,
                   .soma = S::Debitos}}) +
        anexo.despesa;
    v.saldoAtual = total(d, {{.prefixos = disponivel,
                              .supFin = 'F',
                              .tipoMaximo = 33,
                              .datas = D::AteFim,
                              .n6NoPlano = true,
                              .soma = S::DebitoNulosZero}});
    // The four balance-sheet totals use limit 34, one type more than the variations, which stop at
    // 33. 'F' and 'P' in supFin split the same prefix into the financial and the permanent part.
    v.ativoFin = total(d, {{.prefixos = {QStringLiteral("1")},
                            .supFin = 'F',
                            .tipoMaximo = 34,
                            .datas = D::AteFim,
                            .soma = S::PorLancDebito}});
    v.ativoPerm = total(d, {{.prefixos = {QStringLiteral("1")},
                             .supFin = 'P',
                             .tipoMaximo = 34,
                             .datas = D::AteFim,
                             .soma = S::PorLancDebito}});
    // The second term adds accounts outside group 2, and therefore sets no supFin.
    v.passivoFin = total(d, {{.prefixos = {QStringLiteral("2")},
                              .supFin = 'F',
                              .tipoMaximo = 34,
                              .datas = D::AteFim,
                              .soma = S::PorLancCredito},
                             {.prefixos = {QStringLiteral("6311"), QStringLiteral("6317")},
                              .tipoMaximo = 34,
                              .datas = D::AteFim,
                              .soma = S::PorLancCredito}});
    // Group 23 also begins with "2", so without exceto its 'P' accounts would enter the total.
    v.passivoPerm = total(d, {{.prefixos = {QStringLiteral("2")},
                               .exceto = {QStringLiteral("23")},
                               .supFin = 'P',
                               .tipoMaximo = 34,
                               .datas = D::AteFim,
                               .soma = S::PorLancCredito}});
    // Summed as credits less debits, while the passive variations are debits less credits; the
    // economic result relies on this and subtracts the one from the other.
    v.variacoesAtivas = total(d, {{.prefixos = {QStringLiteral("4")},
                                   .comPlano = false,
                                   .tipoMaximo = 33,
                                   .datas = D::AteFim,
                                   .soma = S::PorLancCredito}});
    v.variacoesPassivas = total(d, {{.prefixos = {QStringLiteral("3")},
                                     .comPlano = false,
                                     .tipoMaximo = 33,
                                     .datas = D::AteFim,
                                     .soma = S::PorLancDebito}});
    return v;
}

// The user's cancel request, polled at the step's cancel points.
struct Cancelado {};
// Throws instead of returning a flag, so the steps in between need no checks. Call it only inside
// the try block of GERA_BALANCOS, where Cancelado is caught.
void pontoCancelamento(const AmbienteBalancos& a) {
    if (a.cancelado && a.cancelado()) throw Cancelado{};
}

// Writes one value to its element and logs it.
struct Escreve {
    // A reference: the environment must outlive this object.
    AmbienteBalancos& a;
    void operator()(const layouts::TXMLNode& grupo, const char* elemento, const QString& rotulo,
                    const Decimal& v) const {
        // The file takes the plain format of valor, the log the one of FORMATA_VALOR. The cancel
        // point comes last, so a value is never written without its log line.
        grupo.writeText(elemento, valor(v));
        insere(a, rotulo + comum::FORMATA_VALOR(v));
        marca(a, 1);
        pontoCancelamento(a);
    }
};

const QString kSemCodigo = QStringLiteral(
    "Existem empresas sem especificação do codigo zovran fornecido pelo TCE. Entre na opção \"Configurações "
    "Iniciais\" e informe o codigo Zovran de cada uma das entidades existentes!");

}  // namespace

// A refused run shows its box and returns saida as constructed, so the default resultado is what
// the caller sees. entrada is not const because the block loop writes to its CODZOVRAN.
SaidaBalancos GERA_BALANCOS(db::Connection& cn, EntradaBalancos& entrada, AmbienteBalancos& ambiente) {
    SaidaBalancos saida;
    // In court-code mode an isolated package is the block of the chosen entity's court code: an
    // entity without one has no block (the file would hold the header alone), so the run is refused
    // as the joint one is, before anything is read.
    if (entrada.tipoPacote == 0 && entrada.GERA_CODIGO_ZOVRAN && entrada.CODZOVRAN.trimmed().isEmpty()) {
        caixas(ambiente).show(QStringLiteral("Atenção"), msg::Icon::Warning, kSemCodigo);
        return saida;
    }
    const int ano = anoExercicio(cn);
    const QString Y = QString::number(ano);

    // In court-code mode every block is read by its court code: an entity without one is refused
    // before the journal is read.
    std::vector<Bloco> blocos = listaBlocos(cn, entrada);
    if (entrada.GERA_CODIGO_ZOVRAN) {
        // Stops at the first block without a code, so the box shows once. This matters for the
        // joint package: the isolated one selects its rows by code and can't return a null one.
        for (const Bloco& b : blocos)
            if (b.codzovran.isEmpty()) {
                caixas(ambiente).show(QStringLiteral("Atenção"), msg::Icon::Warning, kSemCodigo);
                return saida;
            }
    }

    // Comes after the code check, so when both conditions fail the user sees the message about the
    // codes.
    if (!diarioFinalizado(cn, QDate(ano, 12, 31))) {
        caixas(ambiente).show(comum::TITULO_APLICACAO, msg::Icon::Info,
                              QStringLiteral("Diário não Finalizado em 31/12/") + Y + QStringLiteral("!!!"));
        return saida;
    }

    // The earlier file of the name stays until the new one is complete (written to a temporary
    // file and renamed over it).
    if (ambiente.log) ambiente.log->setArquivoAtual(QStringLiteral("Dados de Balanço"));
    // The folder is joined as it stands and must end with its separator. For year 2023 the name
    // ends in "_2023.XML".
    const QString arquivo = entrada.DIRETORIO_ANUAL + QStringLiteral("ZOVRAN_BALANCO_") + entrada.textoTipo +
                            QLatin1Char('_') + Y + QStringLiteral(".XML");

    layouts::Document doc;
    bal::TXMLBalancosType raiz = bal::newDocument(doc, data::LAYOUT_BALANCOS);

    insere(ambiente, QStringLiteral("Descritor"));
    bal::TXMLDescritorType d = raiz.Descritor();
    // The document carries two years: for a client record of 2023, AnoExercicio is 2024 and
    // AnoReferencia 2023.
    d.setAnoExercicio(ano + 1);
    d.setTipoDocumento(entrada.tipoPacote == 0 ? QStringLiteral("Dados de Balanços Isolados")
                                               : QStringLiteral("Dados de Balanços Conjuntos"));
    // Must run before the block loop, which overwrites entrada.CODZOVRAN; afterwards the header
    // could take the code of the last block.
    d.setEntidade(entidadeCabecalho(cn, entrada));
    d.setMunicipio(entrada.SIAFI);
    // A valid hoje fixes the creation date, which makes the output repeatable; otherwise the
    // system date is used.
    d.setDataCriacaoXML(
        (entrada.hoje.isValid() ? entrada.hoje : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")));
    d.setAnoReferencia(ano);
    marca(ambiente, 1);

    const Escreve escreve{ambiente};
    // The chart of accounts is the same for all blocks, so it is read once and handed to each
    // journal reading.
    const PlanoContas plano = PlanoContas::le(cn);
    try {
        for (size_t i = 0; i < blocos.size(); ++i) {
            const Bloco& b = blocos[i];
            // An isolated package in court-code mode is one block of every entity of the code.
            if (entrada.tipoPacote == 0 && entrada.GERA_CODIGO_ZOVRAN) {
                QStringList nomes;
                for (size_t j = i; j < blocos.size(); ++j) nomes << blocos[j].nome;
                insere(ambiente, QStringLiteral("Entidade(s): ") + nomes.join(QStringLiteral(" e ")));
                // Jumps to the last row so that the loop ends after this block. With entities 2, 5
                // and 9 on the code, i goes from 0 to 2 and the increment ends the loop at 3;
                // without the jump the same block would be written three times. The list can't be
                // empty inside the loop, so size() - 1 doesn't wrap.
                i = blocos.size() - 1;
            } else {
                insere(ambiente, QStringLiteral("Entidade: ") + b.nome);
            }
            marca(ambiente, 1);

            bal::TXMLBalancosEntidadeType bloco = raiz.BalancosEntidade().Add();
            bloco.setEntidadeCtb(comum::inteiroOuZero(b.codzovran));
            // Leaves the block's code in the caller's input: after the run, even a cancelled one,
            // it holds the code of the last block reached.
            if (entrada.GERA_CODIGO_ZOVRAN) entrada.CODZOVRAN = b.codzovran;
            const QList<int> entidades = entidadesDoBloco(cn, entrada, b);

            const std::array<Decimal, 4> orc = orcamento(cn, entidades, ano);
            // The number is that of the amounts that follow in the section; adjust it when an
            // element is added.
            insere(ambiente, QStringLiteral("BALANÇO ORÇAMENTÁRIO"), 4);
            const bal::TXMLBalancoOrcamentarioType bo = bloco.BalancoOrcamentario();
            escreve(bo, "ReceitaPrevistaAtualizada", QStringLiteral("      Receita Prevista Atualizada........: "),
                    orc[0]);
            escreve(bo, "TotalReceitaArrecadada", QStringLiteral("      Total da  Receita Arrecadada......: "), orc[1]);
            escreve(bo, "DotacaoAtualizada", QStringLiteral("      Dotação Atualizada....................: "), orc[2]);
            escreve(bo, "TotalDespesaEmpenhada", QStringLiteral("      Total da Despesa Empenhada......: "), orc[3]);

            // No other cancel point follows until the first financial amount is written, so a
            // request during the journal reading waits until then.
            pontoCancelamento(ambiente);
            // Read once per block: the annex and all twelve journal totals are computed from this
            // one object and so agree with each other.
            const DiarioAgrupado diario = DiarioAgrupado::le(cn, plano, entidades, ano);
            const AnexoFinanceiro anexo = calculaAnexo(diario, ano);
            const ValoresDiario v = valoresDiario(diario, anexo);

            insere(ambiente, QStringLiteral("BALANÇO FINANCEIRO"), 6);
            const bal::TXMLBalancoFinanceiroType bf = bloco.BalancoFinanceiro();
            escreve(bf, "SaldoExercAnterior", QStringLiteral("      Saldo do Exercício Anterior.........: "),
                    v.saldoAnterior);
            escreve(bf, "TotalReceitaOrcamentaria", QStringLiteral("      Total da Receita Orçamentária.....: "),
                    v.receitaOrc);
            escreve(bf, "TotalReceitaExtraOrcamentaria", QStringLiteral("      Total da Receita Extra Orçament..: "),
                    v.receitaExtra);
            escreve(bf, "TotalDespesaOrcamentaria", QStringLiteral("      Total da Despesa Orçamentária...: "),
                    v.despesaOrc);
            escreve(bf, "TotalDespesaExtraOrcamentaria", QStringLiteral("      Total da Despesa Extra Orçament: "),
                    v.despesaExtra);
            escreve(bf, "SaldoExercAtual", QStringLiteral("      Saldo Exercício Atual................: "),
                    v.saldoAtual);

            insere(ambiente, QStringLiteral("BALANÇO PATRIMONIAL"), 4);
            const bal::TXMLBalancoPatrimonialType bp = bloco.BalancoPatrimonial();
            escreve(bp, "TotalAtivoFinanceiro", QStringLiteral("      Total Ativo Financeiro...............: "),
                    v.ativoFin);
            escreve(bp, "TotalAtivoPermanente", QStringLiteral("      Total Ativo Permanente.............: "),
                    v.ativoPerm);
            escreve(bp, "TotalPassivoFinanceiro", QStringLiteral("      Total Passivo Financeiro............: "),
                    v.passivoFin);
            escreve(bp, "TotalPassivoPermanente", QStringLiteral("      Total Passivo Permanente..........: "),
                    v.passivoPerm);

            insere(ambiente, QStringLiteral("VARIAÇÕES PATRIMONIAIS"), 3);
            const bal::TXMLDemVariacoesPatrimoniaisType dv = bloco.DemVariacoesPatrimoniais();
            escreve(dv, "TotalVariacoesAtivas", QStringLiteral("      Total das Variações Ativas..........: "),
                    v.variacoesAtivas);
            escreve(dv, "TotalVariacoesPassivas", QStringLiteral("      Total das Variações Passivas.......: "),
                    v.variacoesPassivas);
            // Negative when the passive variations are larger: 1000.00 active and 1200.00 passive
            // give "-200.00" in the file.
            escreve(dv, "ResultadoEconomico", QStringLiteral("      Resultado Econômico................: "),
                    v.variacoesAtivas - v.variacoesPassivas);
        }
    } catch (const Cancelado&) {
        // The partial document is dropped with the function's locals, and an earlier file of the
        // same name stays as it was.
        saida.resultado = ResultadoBalancos::Cancelado;
        return saida;
    }

    try {
        // Lives only inside the try block: C++ destroys it before the handler runs, so the wait
        // notice's object is gone when the box below opens.
        const Aguarde espera(ambiente.aguarde, QStringLiteral("Salvando Arquivo..."));
        layouts::gravaDocumento(doc, arquivo, QString());
    } catch (const xml::FileCreateError& e) {
        if (e.emUso())
            caixas(ambiente).show(
                comum::TITULO_APLICACAO, msg::Icon::Info,
                QStringLiteral("Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!"));
        // Rethrown in both cases, also after the box: the caller still gets the exception and must
        // handle it, since no saida is returned.
        throw;
    }
    // Reached only when the save returned without an exception, so Gravado and the path are set
    // together or not at all.
    saida.resultado = ResultadoBalancos::Gravado;
    saida.arquivo = arquivo;
    return saida;
}

}  // namespace zovran::reports
