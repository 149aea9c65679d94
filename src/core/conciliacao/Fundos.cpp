/*
 * Produces the two monthly investment fund files, the fund register and the fund movement, as XML
 * streamed to disk. PacoteFundos::gera runs the selected ones in turn. Each of them ties a
 * document to its output file, fills the descriptor, runs one query limited by the entity filter,
 * adds one record per row and hands the document to grava. Fields found missing go to the run's
 * error log while the record is still written, so one pass gathers the problems of the whole
 * month. An empty path stands for no file delivered.
 */
#include "core/conciliacao/Comum.h"
#include "core/conciliacao/Conciliacao.h"

#include "core/comum/Procedimentos.h"
#include "core/layouts/monthly/ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A.h"
#include "core/layouts/monthly/ZOVRAN_FUNDOS_INVESTIMENTO_2015_A.h"
#include "core/xml/GravaXml.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QHash>

namespace zovran::conciliacao {

using monthly::MonthlyRun;
using namespace detail;
namespace CAD = layouts::ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_2015_A;
namespace MOV = layouts::ZOVRAN_FUNDOS_INVESTIMENTO_2015_A;

namespace {

// ISO date text, such as 2015-03-07; a null field gives empty text.
QString data(const db::Field& f) { return f.isNull() ? QString() : f.toDate().toString(QStringLiteral("yyyy-MM-dd")); }

// A floating quantity made four-decimal (ties to even) and written with six decimals.
QString seisCasas(const db::Field& f) {
    // A null quantity counts as zero and is still written, as 0.000000. A value such as 1.23456 is
    // first cut to 1.2346 and then written 1.234600, so the last two decimals are zeros.
    const Decimal v = f.isNull() ? Decimal(0, 4) : quatroCasas(f.toDouble());
    return text::formatFloat(QStringLiteral("0.000000"), v);
}

// A unit price or quota as text in the general number form; a null field gives no text.
QString textoGeral(const db::Field& f) { return f.isNull() ? QString() : text::formatGeneral(f.toDouble()); }

// Null counts as 0, so callers that must tell a missing number from a zero test isNull themselves,
// as the movement does for QTDCOTISTAS.
std::uint32_t inteiro(const db::Field& f) { return f.isNull() ? 0u : std::uint32_t(f.toInt()); }

// The first row of a provider table per fund.
QHash<int, db::Row> prestadores(db::Connection& cn, const QString& tabela) {
    // The table name is joined into the text because a name can't be a bound parameter; the
    // callers pass fixed names.
    QHash<int, db::Row> r;
    for (auto& row : db::query(cn, QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" ORDER BY CODFI"))) {
        const int k = row["CODFI"].toInt();
        // The first row read wins and later rows of the same fund are dropped. The order is by
        // CODFI alone, so which of several rows comes first is left to the engine. The key is
        // taken before the row is moved away.
        if (!r.contains(k)) r.insert(k, std::move(row));
    }
    return r;
}

// The six provider tables, each keyed by CODFI. They are loaded once before the fund loop, so
// filling a register needs no query of its own.
struct Prestadores {
    QHash<int, db::Row> custod, corret, consult, gestor, admin, distr;
};

// Empty text means either that the fund has no row in the table or that its number holds nothing
// usable. preencheRegistro leaves the provider's block out in both cases; text, on the other hand,
// proves that the row exists, which the lookups after each test rely on.
QString digitos(const QHash<int, db::Row>& t, int codfi, const char* coluna) {
    const auto it = t.constFind(codfi);
    return it == t.constEnd() ? QString() : comum::SOMENTE_DIGITOS((*it)[QString::fromLatin1(coluna)].toString());
}

template <class Rec>
void preencheRegistro(MonthlyRun& run, const Rec& rec, const db::Row& f, const Prestadores& p, bool inclusao) {
    const int codfi = f["CODFI"].toInt();
    const QString cod = QString::number(codfi);
    rec.setCodigo(std::uint32_t(codfi));

    if (const QString d = digitos(p.custod, codfi, "CNPJ"); !d.isEmpty()) {
        // p is const, so operator[] returns a copy of the row and the reference keeps that copy
        // alive to the end of the block. On a missing key it would return an empty row, which
        // can't happen here because digitos found one.
        const db::Row& r = p.custod[codfi];
        const auto n = rec.Custodiante();
        const auto id = n.CNPJCustodiante();
        id.setTipo(QStringLiteral("01"));
        id.setNumero(d);
        n.setNomeCustodiante(r["NOMECUSTODIANTE"].toString());
        n.setTotalPatrimonioCustodiante(dois(r["TOTPATRIMCUSTODIANTE"]));
        n.setTempoAtuacaoCustodiante(inteiro(r["TEMPOATUACAO"]));
    }
    if (const QString d = digitos(p.corret, codfi, "CNPJ"); !d.isEmpty()) {
        const db::Row& r = p.corret[codfi];
        const auto n = rec.Corretora();
        const auto id = n.CNPJCorretora();
        id.setTipo(QStringLiteral("01"));
        id.setNumero(d);
        n.setNomeCorretora(r["NOMECORRETORA"].toString());
        n.setTempoAtuacaoCorretora(inteiro(r["TEMPOATUACAO"]));
    }
    if (const QString d = digitos(p.consult, codfi, "CNPJ"); !d.isEmpty()) {
        const db::Row& r = p.consult[codfi];
        const auto n = rec.Consultoria();
        const auto id = n.CNPJConsultoria();
        id.setTipo(QStringLiteral("01"));
        id.setNumero(d);
        n.setNomeConsultoria(r["NOMECONSULTORIA"].toString());
        n.setTempoAtuacaoConsultoria(inteiro(r["TEMPOATUACAO"]));
    }
    if (const QString d = digitos(p.gestor, codfi, "CPFCNPJ"); !d.isEmpty()) {
        const db::Row& r = p.gestor[codfi];
        const auto n = rec.Gestor();
        // CODTIP picks the element as well as the document type: 01 writes the number as CNPJ with
        // type 01, any other value writes it as CPF with type 02. The code is trimmed first, so
        // padding blanks don't turn a company into a person.
        if (r["CODTIP"].toTrimmed() == QLatin1String("01")) {
            const auto id = n.CNPJGestor();
            id.setTipo(QStringLiteral("01"));
            id.setNumero(d);
        } else {
            const auto id = n.CPFGestor();
            id.setTipo(QStringLiteral("02"));
            id.setNumero(d);
        }
        n.setNomeGestor(r["NOMEGESTOR"].toString());
        n.setTotalPatrimonioGestor(dois(r["TOTPATRIMGESTOR"]));
        n.setTempoAtuacaoGestor(inteiro(r["TEMPOATUACAO"]));
    }
    if (const QString d = digitos(p.admin, codfi, "CNPJ"); !d.isEmpty()) {
        const db::Row& r = p.admin[codfi];
        const auto n = rec.Administradora();
        const auto id = n.CNPJAdministradora();
        id.setTipo(QStringLiteral("01"));
        id.setNumero(d);
        n.setNomeAdministradora(r["NOMEADMINISTRADORA"].toString());
        n.setTotalPatrimonioAdministradora(dois(r["TOTPATRIMADMIN"]));
        n.setTempoAtuacaoAdministradora(inteiro(r["TEMPOATUACAO"]));
    }
    if (const QString d = digitos(p.distr, codfi, "CNPJ"); !d.isEmpty()) {
        const db::Row& r = p.distr[codfi];
        const auto n = rec.Distribuidor();
        const auto id = n.CNPJDistribuidor();
        id.setTipo(QStringLiteral("01"));
        id.setNumero(d);
        n.setNomeDistribuidor(r["NOMEDISTRIBUIDOR"].toString());
        n.setTempoAtuacaoDistribuidor(inteiro(r["TEMPOATUACAO"]));
    }

    const QString tipoFundo = f["FUNDOTIPO"].toTrimmed();
    const QString digFundo = comum::SOMENTE_DIGITOS(f["CNPJ"].toString());
    if (tipoFundo == QLatin1String("C")) {
        const auto fundo = rec.Fundo();
        const auto id = fundo.CNPJFundo();
        id.setTipo(QStringLiteral("01"));
        id.setNumero(digFundo);
        fundo.setNomeFundo(f["NOMEFUNDO"].toString());
    } else if (tipoFundo == QLatin1String("S")) {
        const int selic = text::strToInt(digFundo);  // no digit, or too many: the generation fails
        const auto fundo = rec.Fundo();
        fundo.setSELIC(selic);
        if (inclusao) fundo.setNomeFundo(f["NOMEFUNDO"].toString());
    } else if (tipoFundo == QLatin1String("I")) {
        const auto fundo = rec.Fundo();
        fundo.setImovel(digFundo);
        if (inclusao) fundo.setNomeFundo(f["NOMEFUNDO"].toString());
    }

    // RENDAFIXA holds the category of every class of fund, and its range picks the element: up to
    // 13 fixed income, 14 to 20 variable income, 21 and 22 real estate. So 14 goes to
    // setRendaVariavel and 23 sets none of the three. A null counts as 0 and lands in the first
    // range.
    const int categoria = f["RENDAFIXA"].isNull() ? 0 : f["RENDAFIXA"].toInt();
    if (categoria <= 13)
        rec.setRendaFixa(categoria);
    else if (categoria <= 20)
        rec.setRendaVariavel(categoria);
    else if (categoria <= 22)
        rec.setImoveis(categoria);

    rec.setLimitePercentualCMN(dois(f["LIMITEPERCCMN"]));
    rec.setPercentualInvestido(dois(f["PERCINVESTIDO"]));
    rec.setPercentualAutorizado(dois(f["PERCAUTORIZADO"]));
    rec.setPatrimonioLiquido(dois(f["PATRIMONIOLIQUIDO"]));
    rec.setQuantidadeCotistas(inteiro(f["QTDCOTISTAS"]));

    // The kind of term decides which element receives it. Days and years come from PRAZORESGATE,
    // with null as 0, and the date from PRAZORESGATEDT. A blank kind is logged with the fund's
    // code and the register goes on without a term; a code outside the four sets none either.
    const QString prazo = f["PRAZORESGATETIPO"].toTrimmed();
    if (prazo.isEmpty())
        run.erro(QStringLiteral("Cadastro: Campo Tipo de Prazo de Resgate não informado para Fundo: ") + cod);
    else if (prazo == QLatin1String("DIA"))
        rec.setPrazoResgateDias(f["PRAZORESGATE"].isNull() ? 0 : f["PRAZORESGATE"].toInt());
    else if (prazo == QLatin1String("ANO"))
        rec.setPrazoResgateAnos(f["PRAZORESGATE"].isNull() ? 0 : f["PRAZORESGATE"].toInt());
    else if (prazo == QLatin1String("DATA"))
        rec.setPrazoResgateData(data(f["PRAZORESGATEDT"]));
    else if (prazo == QLatin1String("IND"))
        rec.setPrazoResgateIndefinido(QStringLiteral("Prazo indefinido"));

    rec.setDataAplicacaoInicial(data(f["DTAPLICINICIAL"]));
    rec.setValorAplicacaoInicial(dois(f["VLRAPLICINICIAL"]));
    rec.setQuantidadeInicialCotas(seisCasas(f["QTDINICIALCOTAS"]));
    rec.setValorInicialUnitarioCota(textoGeral(f["VLRINICIALUNITCOTA"]));

    // A blank note is left out. One of fewer than three characters is logged and still written, so
    // the file shows what was typed. The length is that of the untrimmed text: "ok" is reported,
    // "ok " is not.
    const QString obs = f["OBSERVACAO"].toString();
    if (!emBranco(obs)) {
        if (obs.size() < 3)
            run.erro(QStringLiteral("Cadastro: Campo Observação deve ter mais de 2 caracteres (Código Fundo: ") + cod +
                     u')');
        rec.setObservacao(obs);
    }
}

// Last step of both files. The paths that must deliver nothing return before reaching it, and both
// callers check for cancellation just ahead of it.
void grava(layouts::Document& documento, xml::ArquivoXml& arquivo) {
    monthly::gravaComAvisoColetor([&] { layouts::gravaDocumento(documento, arquivo); });
}

}  // namespace

// Holds the package back while the run's error log has entries. Pending events are processed only
// on that refusal.
bool PacoteFundos::verifica(MonthlyRun& run) {
    if (!run.logErrosVazio()) {
        run.processaEventos();
        return false;
    }
    return true;
}

// Builds the selected files, the register before the movement, and returns the paths of those
// delivered. Cancelado is the one exception handled here; others reach the caller.
QStringList PacoteFundos::gera(MonthlyRun& run) {
    const QString ano = db::scalar(run.conexao(), "SELECT FIRST 1 MEXER FROM CADCLI").toString();
    const QString mes = run.MM();
    QStringList arquivos;
    try {
        if (ckcadfundo) {
            // An empty path means there is nothing to deliver, so it must not enter the list.
            const QString a = FundoInvestCad(run, mes, ano);
            if (!a.isEmpty()) arquivos << a;
        }
        if (ckmovfundo) {
            const QString a = FundoInvestMov(run, mes);
            if (!a.isEmpty()) arquivos << a;
        }
    } catch (const Cancelado&) {
        // A cancelled run reports no file at all, even when the register was finished before the
        // movement was interrupted.
        return {};
    }
    return arquivos;
}

// Writes the register of the funds sent in the month. The output is set up and the descriptor
// filled before the query runs, so whether there is anything to deliver is known only afterwards;
// the result is then the path, or empty text when no fund came back.
QString PacoteFundos::FundoInvestCad(MonthlyRun& run, const QString& mes, const QString& ano) {
    db::Connection& cn = run.conexao();
    const QString entidade = run.estado().ENTIDADE_SELECIONADA.trimmed();
    // The filter is built for the alias F, which must stay the name of TABFUNDOINVEST in the query
    // its text is appended to.
    const Filtro f = filtroEntidade(QStringLiteral("F"), modoGrupo(cn), entidade);

    run.setArquivoAtual(QStringLiteral("Cadastro de Fundo de Investimento"));
    // For entity 1 in March 2015 the name is FUNDO_INVESTIMENTO_CADASTRO_2015_03_ENT_1.XML. A new
    // run for the same entity and month uses the same name, which is why an outdated file has to
    // be dealt with below.
    const QString caminho = run.estado().PASTA_XML + QStringLiteral("FUNDO_INVESTIMENTO_CADASTRO_") + ano + u'_' + mes +
                            QStringLiteral("_ENT_") + entidade + QStringLiteral(".XML");

    // Streamed into the file: each register is released once the next is added.
    layouts::Document documento;
    xml::ArquivoXml arquivo(caminho, QString());
    // The order matters: the document is tied to the file before its root is created, and the
    // lists are switched to streaming before the first Add. Done later, the registers would pile
    // up in memory.
    documento.streamTo(arquivo);
    auto raiz = CAD::newDocument(
        documento, QStringLiteral("ZOVRAN_CADASTRO_FUNDOS_INVESTIMENTO_") + run.anoLayout() + QStringLiteral("_A"));
    layouts::streamLists(raiz);
    run.setProgressoSecao(0, 1);
    run.Insere(QStringLiteral("Descritor"));
    run.setEstado(monthly::Preenchendo);
    const auto descritor = raiz.Descritor();
    monthly::preencheDescritor(descritor, run, ano.toInt(), QStringLiteral("Cadastro de Fundos de Investimento"));
    descritor.setMesExercicio(mes.toInt());
    run.setProgressoSecao(1);
    run.setEstado(monthly::Gerado);

    bool ok = true;
    const auto fundos = run.sql(
        QStringLiteral("CadastroFundo"),
        QStringLiteral("SELECT F.* FROM TABFUNDOINVEST F INNER JOIN TABEMPRESA T ON T.EMPRESA = F.EMPRESA WHERE "
                       "SUBSTRING(F.MESANOENVIO FROM 1 FOR 2) = ? AND SUBSTRING(F.MESANOENVIO FROM 4 FOR 4) = ?") +
            f.sql + QStringLiteral(" ORDER BY F.TIPOENVIO DESC, F.CODFI"),
        junta({mes, ano}, f.params), &ok);
    // A month without funds delivers no register file, so the one delivered earlier goes; when the
    // query failed nothing is known and that file stays. A file with funds replaces it whole.
    if (ok && fundos.empty()) QFile::remove(caminho);
    checaCancel(run);

    if (!fundos.empty()) {
        Prestadores p{
            prestadores(cn, QStringLiteral("TABFUNDOINVCUSTOD")),  prestadores(cn, QStringLiteral("TABFUNDOINVCORRET")),
            prestadores(cn, QStringLiteral("TABFUNDOINVCONSULT")), prestadores(cn, QStringLiteral("TABFUNDOINVGESTOR")),
            prestadores(cn, QStringLiteral("TABFUNDOINVADMIN")),   prestadores(cn, QStringLiteral("TABFUNDOINVDISTR"))};
        int n = 0;
        for (const db::Row& fundo : fundos) {
            checaCancel(run);
            const QString tipo = fundo["TIPOENVIO"].toTrimmed();
            if (tipo == QLatin1String("I"))
                preencheRegistro(run, raiz.CadastroFundoInvestimento().Add(), fundo, p, true);
            else if (tipo == QLatin1String("A"))
                preencheRegistro(run, raiz.AlteracaoCadastroFundoInvestimento().Add(), fundo, p, false);
            run.setProgressoSecao(++n);
        }
    }
    checaCancel(run);
    run.setEstado(monthly::Gerado);
    // Covers both an empty month and a failed query, where no rows came back; neither reaches
    // grava.
    if (fundos.empty()) return {};
    grava(documento, arquivo);
    return caminho;
}

// Writes the fund movement of the month. Unlike the register, an empty month still gives a file,
// holding a negative declaration; only a failed query gives an empty path. The year is read again
// here because the caller passes just the month.
QString PacoteFundos::FundoInvestMov(MonthlyRun& run, const QString& mes) {
    db::Connection& cn = run.conexao();
    const QString ano = db::scalar(cn, "SELECT FIRST 1 MEXER FROM CADCLI").toString();
    const QString entidade = run.estado().ENTIDADE_SELECIONADA.trimmed();
    const Filtro f = filtroEntidade(QStringLiteral("F"), modoGrupo(cn), entidade);

    run.setArquivoAtual(QStringLiteral("Movimento de Fundo de Investimento"));
    const QString caminho = run.estado().PASTA_XML + QStringLiteral("FUNDO_INVESTIMENTO_MOVIMENTO_") + ano + u'_' +
                            mes + QStringLiteral("_ENT_") + entidade + QStringLiteral(".XML");

    // Streamed into the file: each movement is released once the next is added.
    layouts::Document documento;
    xml::ArquivoXml arquivo(caminho, QString());
    documento.streamTo(arquivo);
    auto raiz = MOV::newDocument(
        documento, QStringLiteral("ZOVRAN_FUNDOS_INVESTIMENTO_") + run.anoLayout() + QStringLiteral("_A"));
    layouts::streamLists(raiz);
    run.setProgressoSecao(0, 1);
    run.Insere(QStringLiteral("Descritor"));
    run.setEstado(monthly::Preenchendo);
    const auto descritor = raiz.Descritor();
    monthly::preencheDescritor(descritor, run, ano.toInt(), QStringLiteral("Fundos de Investimento"));
    descritor.setMesExercicio(mes.toInt());
    run.setProgressoSecao(1);
    run.setEstado(monthly::Gerado);

    bool ok = true;
    // RENDAFIXA and PRAZORESGATETIPO come from the fund's register, since the loop needs them and
    // takes them from the same row. The filter again relies on the alias F, and its parameters
    // follow the month. Movements come out with the highest CODMOV first.
    const auto movs =
        run.sql(QStringLiteral("MovimentoFundo"),
                QStringLiteral(
                    "SELECT M.*, F.RENDAFIXA, F.PRAZORESGATETIPO FROM TABFUNDOINVESTMOV M INNER JOIN TABFUNDOINVEST F "
                    "ON F.CODFI = M.CODFI INNER JOIN TABEMPRESA T ON T.EMPRESA = F.EMPRESA WHERE M.MES = ?") +
                    f.sql + QStringLiteral(" ORDER BY M.CODMOV DESC"),
                junta({mes}, f.params), &ok);
    // A failed query is in the error log with its cause; it writes no file, and the one delivered
    // earlier stays: a negative declaration would claim the month has no movement.
    if (!ok) return {};
    checaCancel(run);

    // Reached only when the query succeeded, so no rows really means no movement. The declaration
    // goes into the file and the same fact into the error log, where the user sees it.
    if (movs.empty()) {
        raiz.setDeclaracaoNegativa(QStringLiteral("Nenhum dado a declarar"));
        run.erro(QStringLiteral("Não foi informada nenhuma movimentação de Fundo de Investimento"));
        run.setEstado(monthly::Gerado);
    } else {
        int n = 0;
        for (const db::Row& m : movs) {
            checaCancel(run);
            const QString cod = QString::number(m["CODFI"].toInt());
            const QString fim = QStringLiteral(" (Código Fundo: ") + cod + u')';
            // The register's own check runs only when that file is generated, so the movement
            // repeats it. The message doesn't stop the record from being added.
            if (m["PRAZORESGATETIPO"].toTrimmed().isEmpty())
                run.erro(QStringLiteral("Cadastro: Campo Tipo de Prazo de Resgate deve ser informado") + fim);
            const auto r = raiz.FundoInvestimento().Add();
            r.setCodigo(std::uint32_t(m["CODFI"].toInt()));
            r.setPercentualInvestido(dois(m["PERCINVESTIDO"]));
            r.setResgate(dois(m["RESGATE"]));
            r.setReinvestimento(dois(m["REINVESTIMENTO"]));
            r.setRendimentonoPeriodo(dois(m["RENDIMENTOPERIODO"]));
            r.setRendimentoTotal(dois(m["RENDIMENTOTOTAL"]));
            r.setSaldo(dois(m["SALDO"]));
            r.setNumeroDocumentoAPR(m["NUMERODOCUMENTOAPR"].toString());
            // Categories 1 and 8 carry neither value at risk nor volatility. A null category
            // becomes empty text, which differs from both, so its record does carry them; as a
            // number it would pass for category 0.
            const QString categoria = m["RENDAFIXA"].isNull() ? QString() : QString::number(m["RENDAFIXA"].toInt());
            if (categoria != QLatin1String("1") && categoria != QLatin1String("8")) {
                r.setValueatRisk(dois(m["VALUEATRISK"]));
                // A missing volatility is written as empty text, not as zero.
                r.setVolatilidade(m["VOLATILIDADE"].isNull() ? QString()
                                                             : textoDiferenca(m["VOLATILIDADE"].toDecimal()));
            }
            r.setFatoRelevante(m["FATORELEVANTE"].toString());
            r.setProvisionamento(dois(m["PROVISIONAMENTO"]));
            r.setQuantidadeCotas(seisCasas(m["QTDCOTAS"]));
            r.setValorUnitarioCota(textoGeral(m["VALORUNITCOTA"]));
            // Tested on the field itself because inteiro turns null into 0, after which a missing
            // count would look like a real zero. That 0 is what the file receives.
            if (m["QTDCOTISTAS"].isNull())
                run.erro(QStringLiteral("Movimento: Campo \"Qtd. Cotistas\" deve ser informado") + fim);
            r.setQuantidadeCotistas(inteiro(m["QTDCOTISTAS"]));
            if (m["PATRIMONIOLIQUIDO"].isNull())
                run.erro(QStringLiteral("Movimento: Campo \"Patrimônio Líquido\" deve ser informado") + fim);
            r.setPatrimonioLiquido(dois(m["PATRIMONIOLIQUIDO"]));
            const QString obs = m["OBSERVACAO"].toString();
            // Same rule as in the register: blank is left out, one or two characters are logged
            // and written all the same.
            if (!emBranco(obs)) {
                if (obs.size() < 3)
                    run.erro(QStringLiteral("Movimento: Campo Observação deve ter mais de 2 caracteres") + fim);
                r.setObservacao(obs);
            }
            run.setProgressoSecao(++n);
        }
    }
    // Last chance to cancel: past this point the document is written to its end.
    checaCancel(run);
    run.setEstado(monthly::Gerado);
    grava(documento, arquivo);
    return caminho;
}

}  // namespace zovran::conciliacao
