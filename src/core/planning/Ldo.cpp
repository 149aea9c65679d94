// The initial and the updated LDO files.
#include "core/planning/Ldo.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/layouts/planning/ZOVRAN_LDO_ATUALIZADA_2011_A.h"
#include "core/layouts/planning/ZOVRAN_LDO_INICIAL_2011_A.h"
#include "core/planning/Dados.h"
#include "core/xml/GravaXml.h"
#include "core/xml/LogArquivos.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace zovran::planning {

namespace A = layouts::ZOVRAN_LDO_ATUALIZADA_2011_A;
namespace I = layouts::ZOVRAN_LDO_INICIAL_2011_A;

namespace {

// Builds the initial and the updated LDO documents, with GeradorLdo::gera choosing between them by
// kind. Both work inside one read-only snapshot and fill the same sequence: descriptor, laws,
// summary, fiscal targets, prioritized programs, then the final write through run.grava.
// Alongside, they keep a log in run, where Insere adds a row and setEstado marks the latest one,
// so the order of these calls matters. Missing data is reported in the memo and the file is still
// written, while an exception goes to falha and gives an empty result.
const QString kTipoLei = QStringLiteral("03");
const QString kCorrigeZovran =
    QStringLiteral("PARA CORRIGIR ENTRE NO MÓDULO PPA/LDO > MENU LDO > 6 - DIGITAÇÃO DA LDO, OPÇÃO ZOVRAN ");
const QString kCorrigeMetas =
    QStringLiteral("PARA CORRIGIR ENTRE NO MÓDULO PPA/LDO > MENU LDO > 6 - DIGITAÇÃO DA LDO, OPÇÃO DE METAS FISCAIS ");
const QString kMetasZeradas = QStringLiteral("O ARQUIVO SERÁ GERADO COM OS VALORES DAS METAS FISCAIS ZERADOS!");
const QString kDataLeiLdo = QStringLiteral(
    "ERRO: A Data da Lei da LDO não foi informada! Entre no módulo PPA/LDO no menu PPA > 02 - Lei do PPA e informe!");

// An invalid date gives an empty string.
QString textoData(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The read-only snapshot both files read their data in.
db::TransactionOptions leitura() { return db::TransactionOptions{db::Isolation::Snapshot, true, 0, true}; }

// The header's five common elements, in their order.
template <class Descritor>
void preencheDescritor(ServicosPlanejamento& run, const Descritor& d, const QString& tipoDocumento) {
    d.setAnoExercicio(text::strToInt(run.estado().Ano));
    d.setTipoDocumento(tipoDocumento);
    d.setEntidade(text::strToInt(run.estado().CODIGO_ENTIDADE_PLANEJAMENTO));
    d.setMunicipio(run.estado().CODIGO_MUNICIPIO_PLANEJAMENTO);
    d.setDataCriacaoXML(textoData(run.dataCriacao()));
}

// The fiscal targets of either file. The updated file writes "0.00" for a missing or zero debt;
// the initial one leaves that element out and words its missing-targets line its own way.
template <class Metas>
void metasFiscais(ServicosPlanejamento& run, db::Transaction& tx, const Metas& m, bool atualizado) {
    // Set when no debt record is found or when all four targets are zero; one missing target does
    // not set it.
    bool problema = false;
    run.verificaCancelamento();
    run.setProgresso(0, 4);
    run.Insere(QStringLiteral("MetasFiscais"));
    run.setEstado(xml::Gerado);

    const ValoresLdo metas = CARREGA_METAS_FISCAIS_LDO(tx, run.pastaDados());
    run.setProgresso(0, 1);
    // The setters are held as member pointers of the template's type, so one table serves both
    // layouts, whose classes differ but share the setter names.
    struct Meta {
        int cod;
        const char* rotulo;
        void (Metas::*set)(const QString&) const;
    };
    const Meta tabela[] = {
        {1, "MetasFiscais - Metas Receitas Anuais........: ", &Metas::setMetasReceitasAnuais},
        {3, "MetasFiscais - Metas Despesas Anuais.......: ", &Metas::setMetasDespesasAnuais},
        {5, "MetasFiscais - Resultado Primário.............: ", &Metas::setResultadoPrimario},
        {6, "MetasFiscais - Resultado Nominal.............: ", &Metas::setResultadoNominal},
    };
    // Holds until a target other than zero turns up; missing targets count as zero.
    bool todasZero = true;
    for (const Meta& meta : tabela) {
        const std::optional<Decimal> v = metas.valor(meta.cod);
        const QString texto = valor(v.value_or(Decimal()));
        run.Insere(QString::fromUtf8(meta.rotulo) + texto);
        // A missing target and a stored zero write the same text, and the row's state tells them
        // apart: DadosIncorretos for the missing one, Gerado for the zero.
        run.setEstado(v ? xml::Gerado : xml::DadosIncorretos);
        (m.*meta.set)(texto);
        if (v && !v->isZero()) todasZero = false;
    }

    const ValoresLdo dividas = CARREGA_DIVIDAS_LDO(tx, run.pastaDados());
    if (dividas.origem == ValoresLdo::Origem::Nenhuma) {
        run.erro(QString());
        run.erro(QString());
        run.erro(
            QStringLiteral("ERRO INDICATIVO: MODULO LDO: INFORMAÇÕES DA DIVIDA FLUTUANTE E FUNDADA NÃO ENCONTRADO! "
                           "\rO ARQUIVO SERÁ GERADO COM OS VALORES DAS DIVIDAS ZERADOS!"));
        run.erro(kCorrigeZovran);
        problema = true;
    }
    run.setProgresso(0, 1);
    struct Divida {
        int codigo;
        const char* rotulo;
        void (Metas::*set)(const QString&) const;
        // Keeps the amount after the loop, for the zero checks that follow it.
        Decimal guardada;
    };
    // The order is relied on twice: the checks below use index 0 for the floating debt and 1 for
    // the funded one, and the funded row must be the last inserted when the section's final state
    // is set.
    Divida tabelaDividas[] = {
        {2, "MetasFiscais - Montante da Divida Flutuante.: ", &Metas::setMontanteDaDividaFlutuante, {}},
        {1, "MetasFiscais - Montante da Divida Fundada.: ", &Metas::setMontanteDaDividaFundada, {}},
    };
    // Taken by reference, since a copy would lose the amount stored in guardada.
    for (Divida& d : tabelaDividas) {
        const std::optional<Decimal> v = dividas.valor(d.codigo);
        d.guardada = v.value_or(Decimal());
        run.Insere(QString::fromUtf8(d.rotulo) + valor(d.guardada));
        run.setEstado(v ? xml::Gerado : xml::DadosIncorretos);
        // A zero amount in the initial file reaches neither branch, so the setter is not called
        // and the element stays out.
        if (!d.guardada.isZero())
            (m.*d.set)(valor(d.guardada));
        else if (atualizado)
            (m.*d.set)(QStringLiteral("0.00"));
    }
    // A missing debt was stored as zero, so this line also appears after the "not found" message
    // above. It adds memo lines without touching problema.
    if (tabelaDividas[0].guardada.isZero()) {
        run.erro(QString());
        run.erro(QStringLiteral("ERRO INDICATIVO: VALOR PROJETADO DA DIVIDA FLUTUANTE PARA O EXERCICIO ESTA ZERADO"));
        run.erro(kCorrigeZovran);
    }
    if (tabelaDividas[1].guardada.isZero()) {
        run.erro(QString());
        run.erro(QStringLiteral("ERRO INDICATIVO: VALOR PROJETADO DA DIVIDA FUNDADA PARA O EXERCICIO ESTA ZERADO"));
        run.erro(kCorrigeZovran);
    }
    // The targets were already written as zeros in the loop; this just reports it and marks the
    // section.
    if (todasZero) {
        if (atualizado) {
            run.erro(QString());
            run.erro(QStringLiteral("ERRO IMPEDITIVO: METAS FISCAIS NÃO ENCONTRADA! \r") + kMetasZeradas);
        } else {
            run.erro(QStringLiteral("MODULO LDO: METAS FISCAIS NÃO ENCONTRADA! \r") + kMetasZeradas);
        }
        run.erro(kCorrigeMetas);
        problema = true;
    }
    // The funded-debt row carries the section's outcome.
    run.setEstado(problema ? xml::DadosIncorretos : xml::Gerado);
}

// The prioritized programs: their codes in the file, then one log row per program.
template <class Conteudo>
void programas(ServicosPlanejamento& run, const Conteudo& conteudo, const std::vector<LinhaPrograma>& lista) {
    run.verificaCancelamento();
    run.setProgresso(0, int(lista.size()));
    run.Insere(QStringLiteral("ListaProgramaPriorizados"));
    run.setEstado(xml::Preenchendo);
    // Remembers the section's row, because the program rows inserted later become the current one.
    // The last line of the function uses it to mark the section as done.
    const int linha = run.linhaAtual();
    int n = 0;
    for (const LinhaPrograma& p : lista) {
        run.verificaCancelamento();
        conteudo.ListaProgramasPriorizados().Add(p.PROGRAMA);
        run.setProgresso(++n);
    }
    run.setProgresso(0, 1);
    // A second pass, so that the codes are all in the document before the log rows appear.
    // Cancelling is possible between any two programs in both passes.
    for (const LinhaPrograma& p : lista) {
        run.verificaCancelamento();
        run.Insere(QStringLiteral("        Programa: ") + p.PROGRAMA + u' ' + p.NOMEPROGRAMA);
        run.setEstado(xml::Gerado);
    }
    run.setEstado(linha, xml::Gerado);
}

// An error while the file is built: the last row to state 0, the memo line and the box; no file.
void falha(ServicosPlanejamento& run, const std::exception& e) {
    const QString m = comum::textoDaFalha(e);
    run.setEstado(xml::DadosIncorretos);
    run.erro(QStringLiteral("ERRO: ") + m);
    msg::warning(m);
}

}  // namespace

// For 2024 the name is ZOVRAN_LDO_INICIAL_2024_A.XML.
QString nomeArquivoLdoInicial(const QString& ano) {
    return QStringLiteral("ZOVRAN_LDO_INICIAL_") + ano + QStringLiteral("_A.XML");
}

QString nomeArquivoLdoAtualizado(const QString& ano, const QString& mes) {
    // Text that is not a number becomes 0, which the next test turns into an empty name.
    const int m = text::tryStrToInt(mes).value_or(0);
    if (m != 4 && m != 8 && m != 12) return {};
    // The closing month divided by 4 gives the quadrimestre, padded to two digits: month 8 of 2024
    // gives ZOVRAN_LDO_ATUALIZADO_2024_02QUAD_A.XML.
    return QStringLiteral("ZOVRAN_LDO_ATUALIZADO_") + ano +
           QStringLiteral("_%1QUAD_A.XML").arg(m / 4, 2, 10, QLatin1Char('0'));
}

// Returns the result of run.grava, or an empty string when building fails. The transaction is
// opened inside the try, so a failure to open it is reported by falha like the others.
QString LDO_INICIAL(ServicosPlanejamento& run) {
    const QString nome = nomeArquivoLdoInicial(run.estado().Ano);
    run.setArquivoAtual(nome);
    try {
        db::Transaction tx(run.conexao(), leitura());
        run.verificaCancelamento();
        run.setProgresso(0, 1);
        run.Insere(QStringLiteral("Descritor"));
        run.setEstado(xml::Preenchendo);
        layouts::Document doc;
        xml::ArquivoXml arquivo(run.caminhoArquivo(nome), QString());
        // The document is tied to its file before the root is created, so this must stay ahead of
        // newDocument.
        doc.streamTo(arquivo);
        const I::TXMLLDOInicial_t raiz = I::newDocument(
            doc, nomeLayout(data::LAYOUT_LDO_INICIAL, QStringLiteral("ZOVRAN_LDO_INICIAL_"), run.estado().Ano));
        run.setEstado(xml::Gerado);
        preencheDescritor(run, raiz.Descritor(), QStringLiteral("PLAN-LDO-INICIAL"));

        // The law: the LDO's own, as the number and year text the database composes; the first
        // one by code when there are several.
        run.verificaCancelamento();
        const auto lei = db::query(
            tx, QStringLiteral("SELECT LEI||'/'||EXTRACT(YEAR FROM DTLEI) AS LEI, LEI AS NUMERO, DTLEI, DTPUBL, VIGINI "
                               "FROM PPA_CADASTRO WHERE MODULO = 'LDO' AND TIPO_LANC = 'NV' "
                               "ORDER BY CODLEI"));
        const I::TXMLLDOConteudo_t conteudo = raiz.LDOConteudo();
        // Just the first row is used. With a law dated in 2023 and numbered 15, the text written
        // is 15/2023.
        if (!lei.empty()) {
            const QString numero = lei.front()["LEI"].toString();
            run.Insere(QStringLiteral("Lei: ") + numero);
            run.setEstado(xml::Gerado);
            // A number without its date: the database composes no number, and the memo says why.
            if (!lei.front()["NUMERO"].isNull() && lei.front()["DTLEI"].isNull()) {
                run.erro(kDataLeiLdo);
                run.setEstado(xml::DadosIncorretos);
            }
            const I::TXMLLegislacaoMunicipal_t_auxLDO leg = conteudo.Legislacao().Add();
            leg.setTipo(kTipoLei);
            leg.setNumero(numero);
        } else {
            // Without a law no Legislacao element is added, and the file goes on with the
            // remaining sections.
            run.Insere(QStringLiteral("Leis/Decretos"));
            run.erro(QStringLiteral("ERRO: Lei da LDO não cadastrada!"));
            run.setEstado(xml::DadosIncorretos);
        }

        run.verificaCancelamento();
        Sumario sumario;
        // Loaded ahead of its section because the summary, which comes first, needs the count. The
        // same list is written at the end, so count and codes agree.
        const std::vector<LinhaPrograma> lista = CARREGA_PROGRAMAS_LDO(tx, sumario);
        run.Insere(QStringLiteral("Quantidade de Programas: ") + QString::number(sumario.QTDPROGRAMAS));
        conteudo.SumarioLDO().setQuantidadeProgramas(sumario.QTDPROGRAMAS);
        run.setEstado(xml::Gerado);

        metasFiscais(run, tx, conteudo.MetasFiscais(), false);
        programas(run, conteudo, lista);
        run.verificaCancelamento();
        return run.grava(doc, arquivo);
    } catch (const std::exception& e) {
        falha(run, e);
        return {};
    }
}

QString LDO_ATUAL(ServicosPlanejamento& run, const QString& mes) {
    // The quadrimestre, from the LDO's entry for the first one; an error here reaches the run.
    QDate inicio;
    {
        // This transaction closes with its block, before the one that reads the file's data opens.
        db::Transaction tx(run.conexao(), leitura());
        inicio = inicioQuadrimestreLdo(tx, mes, run.estado().Ano);
    }
    // The end comes from the period of mes, unlike the start, which is looked up in the database.
    const QDate fim = PERIODO_QUADRIMESTRE(mes, run.estado().Ano).fim;
    // Expects mes to be 4, 8 or 12, the months for which the name is not empty.
    const QString nome = nomeArquivoLdoAtualizado(run.estado().Ano, mes);
    run.setArquivoAtual(nome);
    try {
        db::Transaction tx(run.conexao(), leitura());
        run.verificaCancelamento();
        run.setProgresso(0, 1);
        run.Insere(QStringLiteral("Descritor"));
        run.setEstado(xml::Preenchendo);
        layouts::Document doc;
        xml::ArquivoXml arquivo(run.caminhoArquivo(nome), QString());
        doc.streamTo(arquivo);
        const A::TXMLLDOAtualizada_t raiz = A::newDocument(
            doc, nomeLayout(data::LAYOUT_LDO_ATUALIZADA, QStringLiteral("ZOVRAN_LDO_ATUALIZADA_"), run.estado().Ano));
        const A::TXMLDescritorPlanejamentoAtualizacao_t_gen d = raiz.Descritor();
        preencheDescritor(run, d, QStringLiteral("PLAN-LDO-ATUALIZADA"));
        d.setMesExercicio(mes);
        run.setEstado(xml::Gerado);

        // The laws: the alterations of the quadrimestre and the LDO's own entry.
        run.verificaCancelamento();
        // This range selects the laws alone; the programs further down are chosen by mes and ano.
        const std::vector<LeiLdo> leis = CARREGA_LEIS_LDO(tx, inicio, fim);
        run.setProgresso(0, int(leis.size()));
        run.Insere(QStringLiteral("Legislacao"));
        run.setEstado(xml::Gerado);
        const A::TXMLLDOConteudoAtualizado_t conteudo = raiz.LDOConteudoAtualizado();
        int n = 0;
        for (const LeiLdo& l : leis) {
            const A::TXMLLegislacaoMunicipal_t_auxLDOAT leg = conteudo.Legislacao().Add();
            leg.setTipo(kTipoLei);
            if (!l.LEI.isEmpty()) {
                // The number is written even when the date is missing; the check below then
                // reports the gap.
                leg.setNumero(numeroLeiAtualizada(l.LEI, l.DTLEI));
                if (!l.DTLEI.isValid()) {
                    // An alteration law is named in the message by its register code. Any other
                    // module is taken as the LDO's own law, whose message needs no code.
                    if (l.MODULO == QLatin1String("ALT"))
                        run.erro(QStringLiteral("ERRO: A Data da Lei de Alteração do cadastro com o código ") +
                                 l.CODIGO +
                                 QStringLiteral(" não foi informada! Entre no módulo PPA/LDO no menu Alteração > 01 - "
                                                "Alterações clique no botão \"Cad.Leis\" e informe!"));
                    else
                        run.erro(kDataLeiLdo);
                    // The laws share the single "Legislacao" row, so one incomplete law marks it
                    // for all, and complete laws after it do not reset the state.
                    run.setEstado(xml::DadosIncorretos);
                }
            } else {
                if (l.MODULO == QLatin1String("ALT"))
                    run.erro(QStringLiteral("ERRO: O Numero da Lei de Alteração do cadastro com o código ") + l.CODIGO +
                             QStringLiteral(" não foi informada! Entre no módulo PPA/LDO no menu Alteração > 01 - "
                                            "Alterações clique no botão \"Cad.Leis\" e informe!"));
                else
                    run.erro(
                        QStringLiteral("ERRO: O Numero da Lei da LDO não foi informada! Entre no módulo PPA/LDO "
                                       "no menu PPA > 02 - Lei do PPA e informe!"));
                run.setEstado(xml::DadosIncorretos);
                // The element was already added, so it gets a number of zero with the exercise
                // year, such as 0/2024.
                leg.setNumero(QStringLiteral("0/") + run.estado().Ano);
            }
            run.setProgresso(++n);
        }

        // The summary: the programs of the LDO in force at the quadrimestre's end.
        run.verificaCancelamento();
        run.Insere(QStringLiteral("SumarioLDOAtualizado"));
        run.setEstado(xml::Preenchendo);
        Sumario sumario;
        // Kind "A" is what makes the loader fill TIPOPROGRAMA, the key of the sort below.
        std::vector<LinhaPrograma> lista =
            CARREGA_PROGRAMAS(tx, QStringLiteral("LDO"), QStringLiteral("A"), mes, run.estado().Ano, sumario);
        // The programs go by type, descending; equal types keep the loader's order.
        std::stable_sort(lista.begin(), lista.end(), [](const LinhaPrograma& a, const LinhaPrograma& b) {
            // With a stable sort, types "1", "2", "1" come out as "2" and then the two "1"
            // programs in the order loaded, which is by program number.
            return a.TIPOPROGRAMA > b.TIPOPROGRAMA;
        });
        conteudo.SumarioLDO().setQuantidadeProgramas(sumario.QTDPROGRAMAS);
        run.setEstado(xml::Gerado);

        // The true flag makes a zero or missing debt go out as "0.00" instead of being left out.
        metasFiscais(run, tx, conteudo.MetasFiscais(), true);
        programas(run, conteudo, lista);
        run.verificaCancelamento();
        return run.grava(doc, arquivo);
    } catch (const std::exception& e) {
        falha(run, e);
        return {};
    }
}

// Kind "I" gives the initial file and ignores mes. Any other kind gives the updated file for the
// quadrimestre that mes closes.
QString GeradorLdo::gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) {
    Q_UNUSED(item);
    if (tipo == QLatin1String("I")) return LDO_INICIAL(run);
    return LDO_ATUAL(run, mes);
}

}  // namespace zovran::planning
