/*
 * Writes the multi-year plan's XML file in one of two layouts, initial or updated, from the
 * planning database. One class template, chosen by the layout's root type, holds both variants.
 * Its run writes the header first and then the laws, loads the remaining data whole, and writes
 * from it the summary, the programs with their goals and actions, and the revenue estimates. The
 * load must come before the summary, because the totals stand ahead of the rows they add up.
 * Progress, section states and error lines go to the run's services, and data errors are logged
 * while the file goes on being written.
 */
#include "core/planning/Ppa.h"

#include "core/comum/TextoDaFalha.h"
#include "core/data/BaseDados.h"
#include "core/layouts/planning/ZOVRAN_PPA_ATUALIZADO_2011_A.h"
#include "core/layouts/planning/ZOVRAN_PPA_INICIAL_2014_A.h"
#include "core/planning/DadosAcao.h"
#include "core/planning/DadosSql.h"
#include "core/xml/GravaXml.h"
#include "core/xml/LogArquivos.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <type_traits>

namespace zovran::planning {

namespace LA = layouts::ZOVRAN_PPA_ATUALIZADO_2011_A;
namespace LI = layouts::ZOVRAN_PPA_INICIAL_2014_A;

namespace {

// Revenue estimates are written without their sign.
QString valorSemSinal(const Decimal& d) { return valor(d).remove(u'-'); }
// Indexes and physical quantities use this general number format and keep their sign; money goes
// through valor.
QString comoTexto(const Decimal& d) { return text::formatGeneral(d); }

// The layouts' differences: the root's content element, the header's month and the schema name.
LA::TXMLPPAConteudoAtualizado_t conteudo(const LA::TXMLPPAAtualizado_t& raiz) { return raiz.PPAConteudoAtualizado(); }
// Overloaded on the root type, so the template's methods can call conteudo(raiz) without asking
// which layout they are filling.
LI::TXMLPPAConteudo_t conteudo(const LI::TXMLPPAInicial_t& raiz) { return raiz.PPAConteudo(); }

// A root type other than the updated one counts as the initial layout; a third layout would need
// its own test here.
template <class Raiz>
constexpr bool kAtualizado = std::is_same_v<Raiz, LA::TXMLPPAAtualizado_t>;

// The branch must be if constexpr: the two newDocument calls return different root types, and only
// the one matching Raiz can compile.
template <class Raiz>
Raiz novoDocumento(layouts::Document& doc, const QString& ano) {
    if constexpr (kAtualizado<Raiz>)
        return LA::newDocument(doc,
                               nomeLayout(data::LAYOUT_PPA_ATUALIZADO, QStringLiteral("ZOVRAN_PPA_ATUALIZADO_"), ano));
    else
        return LI::newDocument(doc, nomeLayout(data::LAYOUT_PPA_INICIAL, QStringLiteral("ZOVRAN_PPA_INICIAL_"), ano));
}

// "number/year" of a law; a law without a date carries the year of the zero date, 1899.
QString numeroLei(const db::Row& r) {
    const int ano = r["DTLEI"].isNull() ? 1899 : r["DTLEI"].toDate().year();
    // A law 1234 dated in 2013 gives "1234/2013"; the same law without a date gives "1234/1899".
    return r["LEI"].toString() + u'/' + QString::number(ano);
}

// The data of one file, loaded in the order the totals need: actions, programs, revenue, goals.
struct Dados {
    // Handed by reference to the action, program and revenue loaders in turn, and read by sumario
    // once all three have run.
    SumarioPPA sumario;
    std::vector<LinhaPrograma> programas;
    // Looked up by the program code PROGRAMA, while the goals below are looked up by CODPROG. The
    // two keys are not interchangeable.
    DadosAcao acoes;
    std::vector<LinhaReceita> receitas;
    MetasProgramas metas;
};

// One object writes one file. Raiz settles the layout at compile time, and with it the queries,
// the checks and the order in which progress is reported.
template <class Raiz>
class Ppa {
public:
    Ppa(ServicosPlanejamento& run, const QString& mes) : run_(run), mes_(mes) {}

    // Returns what grava gives back for the finished file, or an empty string when a standard
    // exception stopped the work. The section methods share the transaction, the root and the
    // loaded data, so their order here is also the order of the elements in the file.
    QString gera() {
        const bool atualizado = kAtualizado<Raiz>;
        // Turns the closing month into the number used in the file name, so "08" gives 2. Other
        // text, the initial file's empty month included, gives 0.
        const int quad = mes_ == QLatin1String("04")   ? 1
                         : mes_ == QLatin1String("08") ? 2
                         : mes_ == QLatin1String("12") ? 3
                                                       : 0;
        // With year 2015 and month "08" the updated name is
        // ZOVRAN_PPA_ATUALIZADO_2015_02QUAD_A.XML; the initial one is
        // ZOVRAN_PPA_INICIAL_2015_A.XML and carries no quadrimestre.
        const QString nome =
            atualizado ? QStringLiteral("ZOVRAN_PPA_ATUALIZADO_") + run_.estado().Ano + u'_' +
                             QStringLiteral("%1").arg(quad, 2, 10, QLatin1Char('0')) + QStringLiteral("QUAD_A.XML")
                       : QStringLiteral("ZOVRAN_PPA_INICIAL_") + run_.estado().Ano + QStringLiteral("_A.XML");
        // Named before the try block, so that a failure in opening the transaction or the file is
        // already reported with this file as the current one.
        run_.setArquivoAtual(nome);
        try {
            // All queries of the file run in this one snapshot: changes committed by others
            // meanwhile stay unseen, so the totals and the detail rows agree with each other.
            db::Transaction tx(run_.conexao(), db::TransactionOptions{db::Isolation::Snapshot, true, 0, true});
            // The lines go into the file as the document grows: each law, program and revenue
            // estimate is released once the next one begins.
            layouts::Document doc;
            xml::ArquivoXml arquivo(run_.caminhoArquivo(nome), QString());
            doc.streamTo(arquivo);
            const Raiz raiz = descritor(tx, doc, quad);
            // Must come before the first Add on the content's lists. From here on a list entry has
            // to be complete before the next one is added, since it may have left the document by
            // then.
            layouts::streamLists(conteudo(raiz));
            run_.verificaCancelamento();
            leis(tx, raiz);
            run_.verificaCancelamento();
            // Not const, because programas sorts the program list in place.
            Dados d = carrega(tx);
            sumario(raiz, d);
            run_.verificaCancelamento();
            programas(tx, raiz, d);
            run_.verificaCancelamento();
            receitas(raiz, d);
            run_.verificaCancelamento();
            // A file that cannot be saved is an error of this file like any other.
            return run_.grava(doc, arquivo);
        } catch (const std::exception& e) {
            // The failure ends this file only: it is marked incorrect, logged and shown, and the
            // empty result tells the caller that no file was delivered.
            const QString m = comum::textoDaFalha(e);
            run_.setEstado(xml::DadosIncorretos);
            run_.erro(QStringLiteral("ERRO: ") + m);
            msg::warning(m);
            return {};
        }
    }

private:
    // Code that exists in just one layout is guarded by if constexpr on this constant; a plain if
    // is enough where both branches compile for either layout.
    static constexpr bool kAtual = kAtualizado<Raiz>;

    // Creates the document and returns its root, which the later sections need, so this has to run
    // first.
    Raiz descritor(db::Transaction& tx, layouts::Document& doc, int quad) {
        run_.setProgresso(0, 1);
        run_.Insere(QStringLiteral("Descritor"));
        run_.setEstado(xml::Preenchendo);
        const Raiz raiz = novoDocumento<Raiz>(doc, run_.estado().Ano);
        if (!kAtual) run_.setEstado(xml::Gerado);
        const auto d = raiz.Descritor();
        if constexpr (kAtual) {
            d.setAnoExercicio(text::strToInt(run_.estado().Ano));
        } else {
            // The initial header takes its exercise year from the client register, whereas the
            // file name and the layout name use the run's Ano.
            const db::Value mexer = db::scalar(tx, QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
            d.setAnoExercicio(text::strToInt(mexer.toString().trimmed()));
        }
        d.setTipoDocumento(kAtual ? QStringLiteral("PLAN-PPA-ATUALIZADO") : QStringLiteral("PLAN-PPA-INICIAL"));
        d.setEntidade(text::strToInt(run_.estado().CODIGO_ENTIDADE_PLANEJAMENTO));
        d.setMunicipio(run_.estado().CODIGO_MUNICIPIO_PLANEJAMENTO);
        d.setDataCriacaoXML(run_.dataCriacao().toString(QStringLiteral("yyyy-MM-dd")));
        // The plan's start year comes from the new-plan record with the lowest law code. With no
        // such record the field is written empty and the file goes on.
        const auto lei = db::query(tx, QStringLiteral("SELECT FIRST 1 ANOINI FROM PPA_CADASTRO "
                                                      "WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV' ORDER BY CODLEI"));
        d.setAnoInicioPPA(lei.empty() ? QString() : lei.front()["ANOINI"].toString());
        if constexpr (kAtual) {
            // The month is written only when it is one of the three closing months; with quad 0
            // the element is left unset.
            if (quad > 0) d.setMesExercicio(mes_);
        }
        run_.setProgresso(1);
        run_.setEstado(xml::Gerado);
        return raiz;
    }

    // The PPA law and, in the updated file, the amending acts in force by the quadrimestre's end,
    // by law code.
    void leis(db::Transaction& tx, const Raiz& raiz) {
        // The date limit applies to the 'ALT' rows alone: the plan's own 'PPA' rows are taken
        // whatever their date. An 'ALT' row with a null DTINIALT fails the comparison and is left
        // out.
        std::vector<db::Row> atos;
        if constexpr (kAtual) {
            atos =
                db::query(tx,
                          QStringLiteral("SELECT CODLEI, LEI, DTLEI FROM PPA_CADASTRO "
                                         "WHERE (MODULO = 'ALT' AND DTINIALT <= ?) OR MODULO = 'PPA' ORDER BY CODLEI"),
                          {sql::data(PERIODO_QUADRIMESTRE(mes_, run_.estado().Ano).fim)});
        } else {
            atos = db::query(tx, QStringLiteral("SELECT FIRST 1 CODLEI, LEI, DTLEI FROM PPA_CADASTRO "
                                                "WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA' ORDER BY CODLEI"));
        }
        run_.setProgresso(0, int(atos.size()));
        run_.Insere(QStringLiteral("Legislacao"));
        run_.setProgresso(0);
        run_.setEstado(xml::Gerado);
        // Remembers an error until the end, where the closing setEstado would otherwise replace
        // the incorrect state with Gerado.
        bool problema = false;
        // Adds one law entry whatever the data holds. A number and a date give a plain entry; a
        // number without a date is written with 1899 and logged; a null row or an empty number is
        // logged and written as "0/" plus the year, such as "0/2015".
        const auto escreve = [&](const db::Row* r) {
            const auto leg = conteudo(raiz).Legislacao().Add();
            leg.setTipo(QStringLiteral("03"));
            if (r && !(*r)["LEI"].toString().isEmpty()) {
                leg.setNumero(numeroLei(*r));
                if ((*r)["DTLEI"].isNull()) {
                    run_.erro(
                        QStringLiteral("ERRO: A Data da Lei de PPA não foi informada! Entre no módulo PPA/LDO no "
                                       "menu PPA > 02 - Lei do PPA e informe!"));
                    run_.setEstado(xml::DadosIncorretos);
                    problema = true;
                }
            } else {
                run_.erro(
                    QStringLiteral("ERRO: O Numero da Lei de PPA não foi informada! Entre no módulo PPA/LDO no "
                                   "menu PPA > 02 - Lei do PPA e informe!"));
                run_.setEstado(xml::DadosIncorretos);
                problema = true;
                leg.setNumero(QStringLiteral("0/") + run_.estado().Ano);
            }
        };
        if constexpr (kAtual) {
            int n = 0;
            for (const db::Row& r : atos) {
                escreve(&r);
                run_.setProgresso(++n);
            }
        } else {
            // The initial file names the plan's law alone (the first one; none: without a number).
            escreve(atos.empty() ? nullptr : &atos.front());
            run_.setProgresso(1);
        }
        run_.setEstado(problema ? xml::DadosIncorretos : xml::Gerado);
    }

    // Loads in dependency order: the actions first, because CARREGA_PROGRAMAS_PPA needs them for
    // the programs' totals. Moving the programs ahead would hand it an empty action set.
    Dados carrega(db::Transaction& tx) {
        Dados d;
        const QString tipo = kAtual ? QStringLiteral("A") : QStringLiteral("I");
        const QString mes = kAtual ? mes_ : QString();
        // The program and goal loaders get an empty month and year for the initial file; the
        // action loader above them is given the run's year in both variants.
        const QString ano = kAtual ? run_.estado().Ano : QString();
        // The programs' totals are the money of their actions.
        d.acoes = CARREGA_DADOS_ACAO(tx, QStringLiteral("PPA"), tipo, mes_, run_.estado().Ano, run_.estado().SOMA_META,
                                     d.sumario);
        d.programas = CARREGA_PROGRAMAS_PPA(tx, tipo, mes, ano, d.acoes, d.sumario);
        d.receitas = CARREGA_RECEITAS_PPA(tx, d.sumario);
        // The initial file's goals are those in force on 1 January, alterations included; the
        // updated file's those at the quadrimestre's end.
        d.metas = CARREGA_METAS(tx, QStringLiteral("PPA"), tipo, {}, mes, ano,
                                kAtual ? run_.estado().METAS_POR_PERIODO : false);
        return d;
    }

    // Copies the totals gathered by carrega and computes nothing itself, so it depends on all the
    // loaders having finished.
    void sumario(const Raiz& raiz, const Dados& d) {
        run_.setProgresso(0, 4);
        run_.Insere(QStringLiteral("Sumario"));
        run_.setEstado(xml::Preenchendo);
        const auto s = conteudo(raiz).SumarioPPA();
        s.setQuantidadeProgramas(d.sumario.QTDPROGRAMAS);
        if (kAtual) run_.setProgresso(1);
        s.setPrevisaoTotalReceitas(valor(d.sumario.TOTALRECEITA));
        if (kAtual) run_.setProgresso(2);
        s.setDespesaTotalProgramas(valor(d.sumario.TOTALPROGRAMA));
        if (kAtual) run_.setProgresso(3);
        s.setDespesaTotalAcoes(valor(d.sumario.TOTALACAO));
        if (kAtual) run_.setProgresso(4);
        run_.setEstado(xml::Gerado);
    }

    // Writes for each program its code, responsible unit, cost, indicators and actions. Missing
    // data is logged and replaced by zeros or a placeholder entry, so the program itself is not
    // dropped.
    void programas(db::Transaction& tx, const Raiz& raiz, Dados& d) {
        std::vector<LinhaPrograma>& lista = d.programas;
        // Orders the updated file by program code compared as text, so "10" comes before "9".
        // Equal codes keep the loader's order, and the initial file keeps that order throughout.
        if (kAtual)
            std::stable_sort(lista.begin(), lista.end(),
                             [](const LinhaPrograma& a, const LinhaPrograma& b) { return a.PROGRAMA < b.PROGRAMA; });
        // The initial file checks each program's kind in the program register.
        QHash<QString, QString> tipos;
        // Read once into a hash to spare a query per program. If a code appears twice, the row
        // read last wins.
        if (!kAtual)
            db::forEachRow(tx, QStringLiteral("SELECT PROGRAMA, TIPO FROM TABPROGRAMA"), {},
                           [&](const db::Row& r) { tipos.insert(r["PROGRAMA"].toString(), r["TIPO"].toString()); });

        run_.setProgresso(0, int(lista.size()));
        run_.Insere(QStringLiteral("ProgramaPPA"));
        run_.setEstado(xml::Preenchendo);
        bool problema = false;
        // With estado false the section's displayed state stays as it is for now, but problema
        // still turns it to incorrect after the last program.
        const auto falha = [&](const QString& linha, bool estado) {
            run_.erro(linha);
            if (estado) run_.setEstado(xml::DadosIncorretos);
            problema = true;
        };
        int n = 0;
        for (const LinhaPrograma& prog : lista) {
            run_.verificaCancelamento();
            if (!kAtual) run_.setProgresso(n + 1);
            const auto p = conteudo(raiz).ProgramaContinuado().Add();
            p.setCodigoPrograma(prog.PROGRAMA);
            // These register checks write straight to the error log and not through falha, so on
            // their own they leave the section's final state at Gerado. The program is written in
            // each case.
            if (!kAtual) {
                const auto t = tipos.constFind(prog.PROGRAMA);
                if (t == tipos.cend())
                    run_.erro(QStringLiteral("Tipo do Programa n.º ") + prog.PROGRAMA +
                              QStringLiteral(" não encontrado!!!"));
                else if (t->trimmed().isEmpty())
                    run_.erro(QStringLiteral("Tipo do Programa n.º ") + prog.PROGRAMA + QStringLiteral(" inválido!!!"));
                else if (t->trimmed() == QLatin1String("A"))
                    run_.erro(QStringLiteral("O Programa n.º ") + prog.PROGRAMA +
                              QStringLiteral(" não é válido para o PPA, pois é do tipo Anual!!!"));
            }
            const auto ent = p.EntidadeOrcamentaria();
            // The three codes are taken together or not at all: if only UE is missing, UG and UO
            // are written as 0 too.
            if (prog.UG && prog.UO && prog.UE) {
                ent.setOrgao(*prog.UG);
                ent.setUO(*prog.UO);
                ent.setUE(*prog.UE);
            } else {
                falha(QStringLiteral("MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:") + prog.PROGRAMA +
                          u'-' + prog.NOMEPROGRAMA,
                      true);
                ent.setOrgao(0);
                ent.setUO(0);
                ent.setUE(0);
            }
            p.setCustoTotalPrograma(valor(prog.TOTALPROG));

            const std::vector<LinhaMeta>& metas = d.metas.doPrograma(prog.CODPROG);
            for (const LinhaMeta& m : metas) {
                const auto ind = p.IndicadorPlurianual().Add();
                // An indicator without a court code is written with code "0" and is not logged as
                // an error.
                ind.setCodigoIndicador(m.codtce ? QString::number(*m.codtce) : QStringLiteral("0"));
                ind.setIndiceRecente(comoTexto(m.INDICER));
                ind.setIndiceFuturo(comoTexto(m.INDICEF));
                ind.setQuantidadeAno1(comoTexto(m.ANO1));
                ind.setQuantidadeAno2(comoTexto(m.ANO2));
                ind.setQuantidadeAno3(comoTexto(m.ANO3));
                ind.setQuantidadeAno4(comoTexto(m.ANO4));
            }
            // A program without goals is an error in both files, yet it still gets one indicator
            // entry. The updated file only logs it here, while the initial one also marks the
            // section at once.
            if (metas.empty()) {
                if (kAtual)
                    falha(QStringLiteral("ERRO: Não foi encontrado nenhum indicador para o Programa n.º ") +
                              prog.PROGRAMA +
                              QStringLiteral("! Entre no módulo PPA/LDO no menu PPA > 03 - Programas e informe!"),
                          false);
                else
                    falha(
                        QStringLiteral("MÓDULO PPA: NÃO EXISTE INDICADOR CADASTRADO PARA O PROGRAMA ") + prog.PROGRAMA,
                        true);
                const auto ind = p.IndicadorPlurianual().Add();
                const QString zero = QStringLiteral("0");
                ind.setCodigoIndicador(QString());
                // The placeholder's recent index is the one value that differs by layout: "0" in
                // the updated file, empty in the initial one.
                ind.setIndiceRecente(kAtual ? zero : QString());
                ind.setIndiceFuturo(zero);
                ind.setQuantidadeAno1(zero);
                ind.setQuantidadeAno2(zero);
                ind.setQuantidadeAno3(zero);
                ind.setQuantidadeAno4(zero);
            }

            // Context text for VALIDA_ACAO, naming the program that the checked action belongs to.
            const QString moduloAcao = QStringLiteral("PPA - Programa:") + prog.PROGRAMA;
            for (const LinhaDadosAcao* a : d.acoes.doPrograma(prog.PROGRAMA)) {
                const auto item = p.AcaoDoProgramaPPA().Add();
                const auto e = item.EntidadeOrcamentaria();
                // Same rule as for the program: an incomplete unit is logged with the action's
                // code and written as three zeros.
                if (a->ORGAO && a->UO && a->UE) {
                    e.setOrgao(*a->ORGAO);
                    e.setUO(*a->UO);
                    e.setUE(*a->UE);
                } else {
                    falha(QStringLiteral("MODULO PPA:UNIDADE EXECUTORA NÃO INFORMADA PARA O PROGRAMA:") +
                              prog.PROGRAMA + QStringLiteral(" AÇÃO:") + a->PROJATIV,
                          true);
                    e.setOrgao(0);
                    e.setUO(0);
                    e.setUE(0);
                }
                // The file carries the code returned by the check, not the raw PROJATIV.
                item.setCodigoAcao(run_.VALIDA_ACAO(moduloAcao, a->PROJATIV));
                // The element parameter is generic so that one lambda serves the four year
                // elements of both layouts, whatever their types are.
                const auto ano = [&](const auto& mfcf, const Decimal& meta, const Decimal& custo) {
                    mfcf.setQuantidadeMetaFisica(comoTexto(meta));
                    mfcf.setValorCustoFinanceiro(valor(custo));
                };
                ano(item.MFCFAno1(), a->META1, a->VALOR1);
                ano(item.MFCFAno2(), a->META2, a->VALOR2);
                ano(item.MFCFAno3(), a->META3, a->VALOR3);
                ano(item.MFCFAno4(), a->META4, a->VALOR4);
            }
            if (kAtual) run_.setProgresso(n + 1);
            ++n;
        }
        // Decided only after the last program, so one faulty program marks the whole section even
        // when later ones are complete.
        run_.setEstado(problema ? xml::DadosIncorretos : xml::Gerado);
        if (kAtual) run_.setProgresso(1);
    }

    // Writes the estimates in the loader's order. This section has no data checks of its own, so
    // once the loop ends its state is Gerado.
    void receitas(const Raiz& raiz, const Dados& d) {
        run_.setProgresso(0, int(d.receitas.size()));
        run_.Insere(QStringLiteral("EstimativaReceitaPPA"));
        run_.setEstado(xml::Preenchendo);
        int n = 0;
        for (const LinhaReceita& r : d.receitas) {
            const auto est = conteudo(raiz).EstimativaReceitasPPA().Add();
            const auto rec = est.Receita();
            rec.setTipo(r.TIPO);
            rec.setCodigo(r.CODIGO);
            est.setReceitaDeducao(r.RECEITADEDUCAO);
            // The sign is dropped in all four years: an estimate of -1500 and one of 1500 give the
            // same amount text.
            est.setValorAno1(valorSemSinal(r.ANO1));
            est.setValorAno2(valorSemSinal(r.ANO2));
            est.setValorAno3(valorSemSinal(r.ANO3));
            est.setValorAno4(valorSemSinal(r.ANO4));
            run_.setProgresso(++n);
        }
        run_.setEstado(xml::Gerado);
    }

    // Held by reference, so the run must outlive this object. The entry points below meet this by
    // building a temporary and calling gera on it at once.
    ServicosPlanejamento& run_;
    QString mes_;
};

}  // namespace

// The empty month gives quad 0, which the initial variant uses neither in the file name nor in the
// header.
QString PPA_INICIAL(ServicosPlanejamento& run) { return Ppa<LI::TXMLPPAInicial_t>(run, QString()).gera(); }

// Expects mes as "04", "08" or "12". Other text is not refused here: the name then carries
// "00QUAD" and the header has no month.
QString PPA_ATUAL(ServicosPlanejamento& run, const QString& mes) {
    return Ppa<LA::TXMLPPAAtualizado_t>(run, mes).gera();
}

// Only tipo "I" selects the initial file, and mes is then ignored; any other value produces the
// updated file. The item plays no part in the choice.
QString GeradorPpa::gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) {
    Q_UNUSED(item);
    return tipo == QLatin1String("I") ? PPA_INICIAL(run) : PPA_ATUAL(run, mes);
}

}  // namespace zovran::planning
