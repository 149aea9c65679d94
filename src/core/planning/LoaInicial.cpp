// The initial budget-law file: the budget law, the totals, and every program of the approved
// appropriations with its indicators (the plan's goals on the first of January) and its actions
// (one per functional key, with the exercise year's physical goal); the checks of the budget
// against the LDO and the plan go to the error memo and never stop the file.
#include "core/planning/Loa.h"
#include "core/comum/TextoDaFalha.h"

#include "core/comum/Procedimentos.h"
#include "core/data/BaseDados.h"
#include "core/layouts/planning/ZOVRAN_LOA_INICIAL_2011_A.h"
#include "core/planning/DadosLoa.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

namespace zovran::planning {

namespace L = layouts::ZOVRAN_LOA_INICIAL_2011_A;

namespace {

// An amount as the file writes it: two decimals, a point, no thousands separator.

// The goal columns of an indicator's recent and future index.
enum class Indice { INDICER, INDICEF, ANO1, ANO2, ANO3, ANO4 };

const Decimal& valorIndice(const LinhaMeta& m, Indice i) {
    switch (i) {
        case Indice::INDICER:
            return m.INDICER;
        case Indice::INDICEF:
            return m.INDICEF;
        case Indice::ANO1:
            return m.ANO1;
        case Indice::ANO2:
            return m.ANO2;
        case Indice::ANO3:
            return m.ANO3;
        case Indice::ANO4:
            return m.ANO4;
    }
    return m.INDICER;
}

// A continued program's index columns follow the plan year of the exercise: the previous year's
// target is the recent index, this year's the future one. None outside the four plan years.
std::optional<std::pair<Indice, Indice>> indicesDoAno(const QString& colunaAno) {
    if (colunaAno == QLatin1String("ANO1")) return std::pair{Indice::INDICER, Indice::ANO1};
    if (colunaAno == QLatin1String("ANO2")) return std::pair{Indice::ANO1, Indice::ANO2};
    if (colunaAno == QLatin1String("ANO3")) return std::pair{Indice::ANO2, Indice::ANO3};
    if (colunaAno == QLatin1String("ANO4")) return std::pair{Indice::ANO3, Indice::ANO4};
    return std::nullopt;
}

const QString kIndicadorVazio = QStringLiteral(
    "ERRO: Indicador da meta não pode ser vazio! Entre no Módulo PPA/LDO > Menu PPA > 03 - Programas e informe!"
    "(Programa %1)");
const QString kIndicadorOutro = QStringLiteral(
    "ERRO: Indicador da meta não pode ser vazio! Entre no Módulo PPA/LDO > Menu PPA > 03 - Programas e informe outro "
    "indicador!(Programa %1)");

struct Contexto {
    ServicosPlanejamento& run;
    Problemas& problema;
    std::optional<std::pair<Indice, Indice>> indicesContinuado;
    const MetasLoa& metas;
    const QHash<QString, std::vector<const AcaoLoa*>>& acoesPorPrograma;
};

// One program of either kind (both carry the same members).
template <class Programa>
void preenchePrograma(const Contexto& c, const Programa& p, const ProgramaLoa& prog, bool naoContinuado) {
    p.setCodigoPrograma(prog.PROGRAMA);
    const L::TXMLEntidadeOrcamentaria_t_gen ent = p.EntidadeOrcamentaria();
    ent.setOrgao(prog.ORGAO.value_or(0));
    ent.setUO(prog.UO.value_or(0));
    ent.setUE(prog.UE.value_or(0));
    p.setCustoAnualPrograma(valor(prog.TOTALPROG));

    // A non-continued program's indexes are its goals' own; a continued one's follow the year.
    const std::optional<std::pair<Indice, Indice>> indices =
        naoContinuado ? std::optional{std::pair{Indice::INDICER, Indice::INDICEF}} : c.indicesContinuado;
    const auto indicesOuFalha = [&indices] {
        if (!indices) throw db::DatasetError::fieldNotFound(QStringLiteral("CdsMetasPPA"), QString());
        return *indices;
    };

    const std::vector<LinhaMeta>& goals = c.metas.doPrograma(prog.PROGRAMA);
    if (goals.empty()) {
        // One indicator all the same, from no goal: no code, both indexes "0".
        const L::TXMLIndicadorAnualLoaIni_t ind = p.IndicadorAnual().Add();
        c.problema(kIndicadorVazio.arg(prog.PROGRAMA));
        indicesOuFalha();
        ind.setCodigoIndicador(QString());
        ind.setIndiceRecente(comum::COMPLETA_ZEROS(1, text::formatGeneral(std::optional<Decimal>())));
        ind.setIndiceFuturo(comum::COMPLETA_ZEROS(1, text::formatGeneral(std::optional<Decimal>())));
    }
    for (const LinhaMeta& m : goals) {
        const L::TXMLIndicadorAnualLoaIni_t ind = p.IndicadorAnual().Add();
        const QString codigo = m.codtce ? QString::number(*m.codtce) : QString();
        if (codigo.isEmpty() || codigo == QLatin1String("0"))
            c.problema((naoContinuado ? kIndicadorVazio : kIndicadorOutro).arg(prog.PROGRAMA));
        const auto [recente, futuro] = indicesOuFalha();
        ind.setCodigoIndicador(codigo);
        ind.setIndiceRecente(comum::COMPLETA_ZEROS(1, text::formatGeneral(valorIndice(m, recente))));
        ind.setIndiceFuturo(comum::COMPLETA_ZEROS(1, text::formatGeneral(valorIndice(m, futuro))));
    }

    const auto acoes = c.acoesPorPrograma.constFind(prog.PROGRAMA);
    if (acoes == c.acoesPorPrograma.cend()) return;
    for (const AcaoLoa* a : *acoes) {
        const L::TXMLAcaoDoProgramaLOA_t item = p.AcaoDoProgramaLOA().Add();
        const L::TXMLEntidadeOrcamentaria_t_gen e = item.EntidadeOrcamentaria();
        e.setOrgao(a->ORGAO);
        e.setUO(a->UO);
        e.setUE(a->UE);
        item.setFuncaoGoverno(c.run.VALIDA_FUNCAO(QStringLiteral("LOA"), a->FUNCAO));
        item.setSubfuncaoGoverno(a->SUBFUNCAO);
        item.setCodigoAcao(c.run.VALIDA_ACAO(QStringLiteral("LOA"), a->PROJATIV));
        const L::TXMLMFCF_t mfcf = item.MFCFAno();
        mfcf.setQuantidadeMetaFisica(valor(a->META1));
        mfcf.setValorCustoFinanceiro(valor(a->VALOR1));
    }
}

// The programs, each with its indicators and its actions. The programs, the keys and the goals are
// released once the last program is written: the memo lines that follow do not need them.
void escreveProgramas(ServicosPlanejamento& run, db::Transaction& tx, const QString& colunaAno,
                      const L::TXMLLOAConteudo_t& conteudo, Problemas& problema, std::vector<ProgramaLoa> programas,
                      std::vector<AcaoLoa> acoes) {
    QHash<QString, QString> cadastro;  // TABPROGRAMA: PROGRAMA -> TIPO
    db::forEachRow(tx, QStringLiteral("SELECT PROGRAMA, TIPO FROM TABPROGRAMA"), {},
                   [&](const db::Row& r) { cadastro.insert(r["PROGRAMA"].toString(), r["TIPO"].toString()); });
    // The keys of each program, in their order.
    QHash<QString, std::vector<const AcaoLoa*>> acoesPorPrograma;
    for (const AcaoLoa& a : acoes) acoesPorPrograma[a.PROGRAMA].push_back(&a);
    const MetasLoa metas = CARREGA_METAS_LOA(tx, QDate(text::strToInt(run.estado().Ano), 1, 1));
    const Contexto ctx{run, problema, indicesDoAno(colunaAno), metas, acoesPorPrograma};

    int n = 0;
    for (const ProgramaLoa& prog : programas) {
        run.verificaCancelamento();
        const auto achado = cadastro.constFind(prog.PROGRAMA);
        QString tipo;
        if (achado == cadastro.cend()) {
            problema(QStringLiteral("Tipo do Programa n.º ") + prog.PROGRAMA + QStringLiteral(" não encontrado!!!"));
        } else {
            tipo = achado->trimmed();
            if (tipo.isEmpty())
                problema(QStringLiteral("Tipo do Programa n.º ") + prog.PROGRAMA + QStringLiteral(" inválido!!!"));
        }
        // A program the register does not know is written as a continued one.
        if (tipo == QLatin1String("A"))
            preenchePrograma(ctx, conteudo.ProgramaNaoContinuado().Add(), prog, true);
        else
            preenchePrograma(ctx, conteudo.ProgramaContinuadoAnual().Add(), prog, false);
        run.setProgresso(++n);
    }
}

void geraArquivo(ServicosPlanejamento& run, db::Transaction& tx, const QString& colunaAno,
                 const L::TXMLLOAInicial_t& raiz) {
    run.setProgresso(0, 1);
    run.Insere(QStringLiteral("Descritor"));
    run.setEstado(2);
    run.setEstado(1);
    const L::TXMLDescritor_t_gen d = raiz.Descritor();
    d.setAnoExercicio(text::strToInt(run.estado().Ano));
    d.setTipoDocumento(QStringLiteral("PLAN-LOA-INICIAL"));
    d.setEntidade(text::strToInt(run.estado().CODIGO_ENTIDADE_PLANEJAMENTO));
    d.setMunicipio(run.estado().CODIGO_MUNICIPIO_PLANEJAMENTO);
    d.setDataCriacaoXML(run.dataCriacao().toString(QStringLiteral("yyyy-MM-dd")));
    run.setProgresso(1);
    run.setEstado(1);

    // The budget law.
    run.verificaCancelamento();
    const L::TXMLLOAConteudo_t conteudo = raiz.LOAConteudo();
    layouts::streamLists(conteudo);
    run.setProgresso(0, 1);
    const auto lei = db::query(tx, QStringLiteral("SELECT FIRST 1 LEI || '/' || EXTRACT(YEAR FROM DTLEI) AS LEI, "
                                                  "LEI AS NUMERO, DTLEI FROM PARAMORC ORDER BY ID"));
    if (!lei.empty()) {
        const QString numero = lei.front()["LEI"].toString();
        run.Insere(QStringLiteral("Lei: ") + numero);
        run.setEstado(1);
        // A number without its date: the database composes no number, and the memo says why.
        if (!lei.front()["NUMERO"].isNull() && lei.front()["DTLEI"].isNull()) {
            run.erro(
                QStringLiteral("ERRO: A Data da Lei da LOA não foi informada! Entre no Módulo Orçamento, Menu "
                               "Parâmetros > Orçamentário e informe!"));
            run.setEstado(0);
        }
        const L::TXMLLegislacaoMunicipal_t_auxLOA leg = conteudo.Legislacao().Add();
        leg.setTipo(QStringLiteral("03"));
        leg.setNumero(numero);
    } else {
        run.Insere(QStringLiteral("Leis/Decretos"));
        run.erro(QStringLiteral("ERRO: Lei da LOA não cadastrada!"));
        run.setEstado(0);
    }
    run.setProgresso(1);

    // The totals, with the programs and the keys they come from, and the budget's checks against
    // the LDO, from one reading of the appropriations. A cancel asked for while the programs load
    // ends the item as a cancellation, as one asked for at the start of a section or of a program.
    run.verificaCancelamento();
    OrcamentoLoa orcamento = CARREGA_ORCAMENTO_LOA(tx);
    SumarioLoa sumario;
    std::vector<ProgramaLoa> programas =
        CARREGA_PROGRAMAS_LOA(orcamento, sumario, [&run] { run.verificaCancelamento(); });
    std::vector<AcaoLoa> acoes = CARREGA_ACOES_LOA(tx, orcamento, run.estado().SOMA_META, sumario);
    // The keys are in acoes now, with their goals: their plan actions are done with.
    std::vector<OrcamentoLoa::Chave>().swap(orcamento.chaves);
    run.setProgresso(1, 1);
    run.Insere(QStringLiteral("SumarioLOA"));
    run.setEstado(2);
    const L::TXMLSumarioLOA_t s = conteudo.SumarioLOA();
    s.setQuantidadeProgramas(sumario.QTDPROGRAMAS);
    s.setDespesaTotalProgramas(valor(sumario.TOTALPROGRAMA));
    s.setDespesaTotalAcoes(valor(sumario.TOTALACAO));
    run.setEstado(1);
    run.setProgresso(1);

    // The programs.
    run.verificaCancelamento();
    run.setProgresso(0, int(programas.size()));
    run.Insere(QStringLiteral("ProgramaLOA"));
    run.setEstado(2);
    Problemas problema(run);
    for (const QString& p : orcamento.foraDaLdo) {
        problema(QStringLiteral("LOA->PROGRAMA ") + p +
                 QStringLiteral(" NÃO CADASTRADO NA LDO! ENTRE NO MÓDULO PPA/LDO E CADASTRE NOS PROGRAMAS DO PPA E "
                                "IMPORTE PARA A LDO!(PROGRAMA ") +
                 p + u')');
    }
    escreveProgramas(run, tx, colunaAno, conteudo, problema, std::move(programas), std::move(acoes));
    run.setEstado(problema.levantado() ? 0 : 1);

    // Appropriations outside the plan: memo lines only.
    for (const DotacaoForaDoPpa& d : orcamento.foraDoPpa)
        run.erro(QStringLiteral("ERRO: Funcional da Ficha: ") + orcamento.texto(d.FICHA) +
                 QStringLiteral(" (Empresa: ") + orcamento.texto(d.EMPRESA) + QStringLiteral(", CODLO: ") +
                 orcamento.texto(d.CODLO) + QStringLiteral(", CFPRO: ") + orcamento.texto(d.CFPRO) +
                 QStringLiteral(") não consta na LDO do exercício!!! "));
}

}  // namespace

QString LOA_INICIAL(ServicosPlanejamento& run) {
    const QString nome = QStringLiteral("ZOVRAN_LOA_INICIAL_") + run.estado().Ano + QStringLiteral("_A.XML");
    run.setArquivoAtual(nome);
    try {
        db::Transaction tx(run.conexao(), db::TransactionOptions{db::Isolation::Snapshot, true, 0, true});
        const QString colunaAno = comum::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
        // The lines go into the file as the document grows: each program is released once the
        // next one begins.
        layouts::Document doc;
        xml::ArquivoXml arquivo(run.caminhoArquivo(nome), QString());
        doc.streamTo(arquivo);
        const L::TXMLLOAInicial_t raiz = L::newDocument(
            doc, nomeLayout(data::LAYOUT_LOA_INICIAL, QStringLiteral("ZOVRAN_LOA_INICIAL_"), run.estado().Ano));
        geraArquivo(run, tx, colunaAno, raiz);
        run.verificaCancelamento();
        return run.grava(doc, arquivo);
    } catch (const std::exception& e) {
        // The file is abandoned; the run goes on with its next item.
        run.setEstado(0);
        const QString m = comum::textoDaFalha(e);
        run.erro(QStringLiteral("ERRO: ") + m);
        msg::warning(m);
        return {};
    }
}

}  // namespace zovran::planning
