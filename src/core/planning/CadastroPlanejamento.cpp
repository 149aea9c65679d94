/*
 * Builds the planning register as an XML document, reading the whole content through one snapshot
 * transaction and streaming it to disk section by section. The mode in tipo picks the source of
 * the legal acts: "I" takes the two initial budget laws, "A" the acts of a period, and other
 * values the acts marked for re-sending. Outside "I", programs, actions and indicator registers
 * follow, from lists loaded before any of them is written. Incomplete data does not stop the file:
 * it is written as found, and most sections report it through Problemas. Cancel polls stand
 * between the steps and inside the loops.
 */
#include "core/planning/CadastroPlanejamento.h"

#include "core/comum/Procedimentos.h"
#include "core/data/BaseDados.h"
#include "core/layouts/planning/ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A.h"
#include "core/planning/Dados.h"
#include "core/planning/DadosSql.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"

namespace zovran::planning {

namespace L = layouts::ZOVRAN_CADASTRO_PLANEJAMENTO_2012_A;
using comum::TIRA_ACENTOS;

namespace {

// A missing date is the zero date of the date arithmetic.
QDate dataOuZero(const db::Field& f) { return f.isNull() ? QDate(1899, 12, 30) : f.toDate(); }
// Gives the year-month-day text the date elements take, so the zero date comes out as
// "1899-12-30". An invalid QDate would give an empty text, which is why missing dates are turned
// into the zero date first.
QString textoData(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// One legal act in the form shared by the three sources of acts. A date missing in the database is
// held as 1899-12-30, so the later test for a year below 2000 catches absent and implausible dates
// alike.
struct Ato {
    QString tipo, numero;
    QDate publicacao, vigencia;
    QString descricao;
};

// Add() starts a new list item, and with streamed lists the act before it may already have left
// memory. Each act is therefore filled completely here, and the callers must not keep or revisit
// an earlier one.
void escreveAto(const L::TXMLCadastroPlanejamento& raiz, const Ato& ato) {
    const L::TXMLLeisDecretos_t item = raiz.LeisDecretos().Add();
    const L::TXMLLegislacaoMunicipalComDatas_t_aux leg = item.Legislacao();
    leg.setTipo(ato.tipo);
    leg.setNumero(ato.numero);
    leg.setDataPublicacao(textoData(ato.publicacao));
    leg.setDataVigencia(textoData(ato.vigencia));
    item.setDescricao(ato.descricao);
}

// "law number/year": empty when either is missing, as the database's concatenation gives it.
QString numeroAno(const db::Field& numero, const db::Field& data) {
    // Law 1234 dated 2014-12-10 becomes "1234/2014": the year is that of the law's own date, not
    // the exercise year.
    if (numero.isNull() || data.isNull()) return {};
    return numero.toString() + u'/' + QString::number(data.toDate().year());
}

// Fills the file's header. The log row stands at state 2 while the section is being filled and
// goes to 1 when it is complete.
void descritor(ServicosPlanejamento& run, db::Transaction& tx, const L::TXMLCadastroPlanejamento& raiz) {
    run.setProgresso(0, 1);
    run.Insere(QStringLiteral("Descritor"));
    run.setEstado(2);
    const L::TXMLDescritorPlanejamento_t_gen d = raiz.Descritor();
    d.setAnoExercicio(text::strToInt(run.estado().Ano));
    d.setTipoDocumento(QStringLiteral("PLAN-CADASTRO"));
    d.setEntidade(text::strToInt(run.estado().CODIGO_ENTIDADE_PLANEJAMENTO));
    d.setMunicipio(run.estado().CODIGO_MUNICIPIO_PLANEJAMENTO);
    d.setDataCriacaoXML(textoData(run.dataCriacao()));
    run.verificaCancelamento();
    // Of several new plan records, the one with the lowest CODLEI decides the budget cycle.
    const auto ppa = db::query(tx, QStringLiteral("SELECT FIRST 1 ANOINI FROM PPA_CADASTRO "
                                                  "WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV' ORDER BY CODLEI"));
    run.verificaCancelamento();
    if (!ppa.empty()) {
        // An empty cycle, from a start year outside the known range, leaves the element unset. The
        // same happens when there is no plan record, and the rest of the header is still written.
        const QString ciclo = CadastroPlanejamento::cicloOrcamento(ppa.front()["ANOINI"].toInt());
        if (!ciclo.isEmpty()) d.setCicloOrcamento(ciclo);
    }
    run.setProgresso(1, 1);
    run.setEstado(1);
}

// Mode "I": the annual budget law and the budget guidelines law.
void leisIniciais(ServicosPlanejamento& run, db::Transaction& tx, const L::TXMLCadastroPlanejamento& raiz) {
    run.verificaCancelamento();
    run.setProgresso(0, 2);
    run.Insere(QStringLiteral("Leis/Decretos"));
    Problemas problema(run);

    const auto loa = db::query(tx, QStringLiteral("SELECT FIRST 1 LEI, DTLEI, DTPUBLICACAO, DTVIGENCIA FROM PARAMORC "
                                                  "ORDER BY ID"));
    // These values stand when PARAMORC has no row. The act is then still written, with an empty
    // number and both dates at 1899-12-30, and the two year checks below report it.
    Ato ato{QStringLiteral("03"),
            {},
            QDate(1899, 12, 30),
            QDate(1899, 12, 30),
            QStringLiteral("Lei Orçamentária Anual - Inicial")};
    // Stays false when there is no row or when LEI itself is null, so the message about the law's
    // date appears only where a number exists without one.
    bool loaSemData = false;
    if (!loa.empty()) {
        const db::Row& r = loa.front();
        ato.numero = numeroAno(r["LEI"], r["DTLEI"]);
        ato.publicacao = dataOuZero(r["DTPUBLICACAO"]);
        ato.vigencia = dataOuZero(r["DTVIGENCIA"]);
        loaSemData = !r["LEI"].isNull() && r["DTLEI"].isNull();
    }
    escreveAto(raiz, ato);
    run.setProgresso(1);
    // A number without its date gives no number: said as the law's other missing data.
    if (loaSemData) problema(QStringLiteral("MÓDULO ORÇAMENTO: DATA DA LEI ORÇAMENTÁRIA NÃO INFORMADA!"));
    if (ato.vigencia.year() < 2000)
        problema(QStringLiteral("MÓDULO ORÇAMENTO: DATA DE VIGÊNCIA DA LEI ORÇAMENTÁRIA INVÁLIDA!"));
    if (ato.publicacao.year() < 2000)
        problema(QStringLiteral("MÓDULO ORÇAMENTO: DATA DE PUBLICAÇÃO DA LEI ORÇAMENTÁRIA INVÁLIDA!"));

    const auto ldo = db::query(tx, QStringLiteral("SELECT FIRST 1 LEI, DTLEI, DTPUBL, VIGINI FROM PPA_CADASTRO "
                                                  "WHERE MODULO = 'LDO' AND TIPO_LANC = 'NV' ORDER BY CODLEI"));
    // Unlike the annual budget law, a missing guidelines law gets no placeholder act: the problem
    // is reported and the file carries one act fewer.
    if (ldo.empty()) {
        problema(QStringLiteral("MÓDULO PPA/LDO: LEI DA LDO NÃO INFORMADA!"));
    } else {
        const db::Row& r = ldo.front();
        const Ato lei{QStringLiteral("03"), numeroAno(r["LEI"], r["DTLEI"]), dataOuZero(r["DTPUBL"]),
                      dataOuZero(r["VIGINI"]), QStringLiteral("Lei de Diretrizes Orçamentárias - Inicial")};
        escreveAto(raiz, lei);
        if (!r["LEI"].isNull() && r["DTLEI"].isNull())
            problema(QStringLiteral("MÓDULO PPA/LDO: DATA DA LEI DE DIRETRIZES ORÇAMENTÁRIAS (LDO) NÃO INFORMADA!"));
        if (lei.vigencia.year() < 2000)
            problema(
                QStringLiteral("MÓDULO PPA/LDO: DATA DE VIGÊNCIA DA LEI DE DIRETRIZES ORÇAMENTÁRIAS (LDO) INVÁLIDA!"));
        if (lei.publicacao.year() < 2000)
            problema(QStringLiteral(
                "MÓDULO PPA/LDO: DATA DE PUBLICAÇÃO DA LEI DE DIRETRIZES ORÇAMENTÁRIAS (LDO) INVÁLIDA!"));
    }
    run.setProgresso(2);
    // Sections that own a Problemas end with fecha(), after their last possible message. The
    // sections without one set state 1 themselves.
    problema.fecha();
}

// The acts of the quadrimestre: supplementation laws and decrees of the period, and the plan's
// alteration laws that start in it; duplicates removed, by year and number.
const QString kAtosDoPeriodo = QStringLiteral(
    "SELECT C.LEI AS LEI, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI, '03' AS TIPO, C.DTLAN AS DTPUBL, "
    "C.DTLAN AS VIGINI, C.HISTORICO AS HISTORICO, 'CON' AS MODULO FROM CADDECRETO C "
    "WHERE C.DTLAN BETWEEN ? AND ? "
    "AND NOT EXISTS (SELECT 1 FROM PARAMORC O WHERE O.LEI = C.LEI "
    "AND EXTRACT(YEAR FROM O.DTLEI) = EXTRACT(YEAR FROM C.DTLEI)) "
    "AND NOT EXISTS (SELECT 1 FROM PPA_CADASTRO K WHERE CAST(K.LEI AS VARCHAR(12)) = CAST(C.LEI AS VARCHAR(12)) "
    "AND EXTRACT(YEAR FROM K.DTLEI) = EXTRACT(YEAR FROM C.DTLEI)) "
    "UNION "
    "SELECT C.DECRETO, EXTRACT(YEAR FROM C.DTLAN), '06', C.DATAPUB, C.DTLAN, C.HISTORICO, 'CON' "
    "FROM CADDECRETO C WHERE C.DTLAN BETWEEN ? AND ? "
    "UNION "
    "SELECT K.LEI, EXTRACT(YEAR FROM K.DTLEI), '03', K.DTPUBL, K.DTINIALT, SUBSTRING(K.JUSTIFICA FROM 1 FOR 250), "
    "'PPA' FROM PPA_CADASTRO K WHERE K.MODULO = 'ALT' AND K.DTINIALT BETWEEN ? AND ? "
    "AND NOT EXISTS (SELECT 1 FROM PARAMORC O WHERE O.LEI = K.LEI "
    "AND EXTRACT(YEAR FROM O.DTLEI) = EXTRACT(YEAR FROM K.DTLEI)) "
    "AND NOT EXISTS (SELECT 1 FROM PPA_CADASTRO K2 WHERE K2.MODULO = 'ALT' AND K2.CODLEI <> K.CODLEI "
    "AND K2.LEI = K.LEI AND EXTRACT(YEAR FROM K2.DTLEI) = EXTRACT(YEAR FROM K.DTLEI) AND K2.DTINIALT < ?) "
    "ORDER BY 2, 1, 3, 4, 5, 6, 7");

void leisDoPeriodo(ServicosPlanejamento& run, db::Transaction& tx, const L::TXMLCadastroPlanejamento& raiz,
                   const Periodo& periodo) {
    const db::Value ini = sql::data(periodo.inicio);
    const db::Value fim = sql::data(periodo.fim);
    run.verificaCancelamento();
    // The values follow the order of the question marks: a start and end pair for each of the
    // three SELECTs, then the start once more. That last one drops a plan alteration whose law,
    // same number and year, already had another alteration starting before the period. UNION
    // removes only rows equal in every column, so one CADDECRETO row can still give two acts, its
    // law ("03") and its decree ("06").
    const auto atos = db::query(tx, kAtosDoPeriodo, {ini, fim, ini, fim, ini, fim, ini});
    run.setProgresso(0, int(atos.size()));
    run.Insere(QStringLiteral("Legislacao"));
    Problemas problema(run);
    int n = 0;
    for (const db::Row& r : atos) {
        run.verificaCancelamento();
        // UNION takes its column names from the first SELECT, so a decree's number also arrives as
        // LEI and the year of its DTLAN as ANOLEI. Decree 45 of 2015 becomes "45/2015".
        const Ato ato{r["TIPO"].toString(), r["LEI"].toString() + u'/' + r["ANOLEI"].toString(),
                      dataOuZero(r["DTPUBL"]), dataOuZero(r["VIGINI"]), r["HISTORICO"].toString()};
        escreveAto(raiz, ato);
        const QString modulo = r["MODULO"].toString();
        // The module is tested before the type because plan alterations also carry type "03" and
        // would otherwise be reported as supplementation laws. arg() fills in the date's name
        // before the act's number is appended, so nothing in the number can be taken for a
        // placeholder.
        const auto mensagem = [&](const QString& data) {
            const QString alvo =
                modulo == QLatin1String("PPA")    ? QStringLiteral("MÓDULO PPA/LDO: %1 DA LEI DE ALTERAÇÃO ")
                : ato.tipo == QLatin1String("03") ? QStringLiteral("MÓDULO CONTAS: %1 DA LEI DE SUPLEMENTAÇÃO ")
                                                  : QStringLiteral("MÓDULO CONTAS: %1 DO DECRETO DE SUPLEMENTAÇÃO ");
            return alvo.arg(data) + ato.numero + QStringLiteral(" INVÁLIDA!");
        };
        if (ato.vigencia.year() < 2000) problema(mensagem(QStringLiteral("DATA DE VIGÊNCIA")));
        if (ato.publicacao.year() < 2000) problema(mensagem(QStringLiteral("DATA DE PUBLICAÇÃO")));
        run.setProgresso(++n);
    }
    problema.fecha();
}

// Mode "R": the acts marked for re-sending, without date checks.
void leisReenvio(ServicosPlanejamento& run, db::Transaction& tx, const L::TXMLCadastroPlanejamento& raiz) {
    // The acts come ready from LEGIS_ZOVRAN, with number and year in columns of their own. Reading
    // them leaves REENVIO as it is, so repeating the run selects the same acts again.
    run.verificaCancelamento();
    const auto atos = db::query(tx, QStringLiteral("SELECT NUMERO, ANO, TIPO, DTPUBL, DTVIGE, DESCRICAO "
                                                   "FROM LEGIS_ZOVRAN WHERE REENVIO = 'S' ORDER BY NUMERO, ANO, TIPO"));
    run.setProgresso(0, int(atos.size()));
    run.Insere(QStringLiteral("Legislacao"));
    int n = 0;
    for (const db::Row& r : atos) {
        run.verificaCancelamento();
        // The type is cut to two characters, the length of the codes "03" and "06" that the other
        // modes write.
        escreveAto(raiz, Ato{r["TIPO"].toString().left(2), r["NUMERO"].toString() + u'/' + r["ANO"].toString(),
                             dataOuZero(r["DTPUBL"]), dataOuZero(r["DTVIGE"]), r["DESCRICAO"].toString()});
        run.setProgresso(++n);
    }
    run.setEstado(1);
}

// The two attributes of a program that are taken from TABPROGRAMA rather than from the loaded
// program list.
struct CadastroPrograma {
    QString tipo, classif;
};

void programas(ServicosPlanejamento& run, db::Transaction& tx, const L::TXMLCadastroPlanejamento& raiz,
               const std::vector<LinhaPrograma>& lista, const MetasProgramas& metas) {
    run.verificaCancelamento();
    run.setProgresso(0, int(lista.size()));
    run.Insere(QStringLiteral("Programa"));
    Problemas problema(run);
    QHash<QString, CadastroPrograma> cadastro;
    // The table is read once into a hash, which spares a query for each program in the loop.
    // Should a code occur twice, insert() keeps the row read last.
    db::forEachRow(tx, QStringLiteral("SELECT PROGRAMA, TIPO, CLASSIF FROM TABPROGRAMA"), {}, [&](const db::Row& r) {
        cadastro.insert(r["PROGRAMA"].toString(), {r["TIPO"].toString(), r["CLASSIF"].toString()});
    });
    int n = 0;
    for (const LinhaPrograma& prog : lista) {
        run.verificaCancelamento();
        run.setEstado(2);
        const L::TXMLPrograma_t p = raiz.Programa().Add();
        p.setNumeroPrograma(prog.PROGRAMA);
        const auto achado = cadastro.constFind(prog.PROGRAMA);
        // A program absent from TABPROGRAMA gets neither type nor classification, but its name,
        // objective, justification and indicators are still written.
        if (achado == cadastro.cend()) {
            problema(QStringLiteral("Tipo do Programa nº ") + prog.PROGRAMA + QStringLiteral(" não encontrado!!!"));
        } else {
            // Type "A" is written as "1" and any other text as "2". A blank type is reported and
            // leaves the element unset.
            if (achado->tipo.trimmed().isEmpty())
                problema(QStringLiteral("Tipo do Programa nº ") + prog.PROGRAMA + QStringLiteral(" inválido!!!"));
            else
                p.setTipoPrograma(achado->tipo.trimmed() == QLatin1String("A") ? QStringLiteral("1")
                                                                               : QStringLiteral("2"));
            // In contrast to the type, a missing classification is both reported and written, as
            // "0".
            if (achado->classif.isEmpty()) {
                problema(QStringLiteral("Classificação do Programa nº ") + prog.PROGRAMA +
                         QStringLiteral(" não informado!!!\rEntre no Módulo PPA/LDO clique no \"Menu Tabelas "
                                        "Auxiliares > 5 - Programas\" e efetue o acerto!!!"));
                p.setClassificacaoPrograma(QStringLiteral("0"));
            } else {
                p.setClassificacaoPrograma(achado->classif);
            }
        }
        // The cut comes before the accents are removed, so the limits of 100, 300 and 1000
        // characters count the text as stored. The checks for a missing objective or justification
        // look at the full stored text.
        p.setNomePrograma(TIRA_ACENTOS(prog.NOMEPROGRAMA.left(100)));
        p.setObjetivoPrograma(TIRA_ACENTOS(prog.OBJETIVO.left(300)));
        if (prog.OBJETIVO.trimmed().isEmpty())
            problema(QStringLiteral("MÓDULO PPA:OBJETIVO DO PROGRAMA NÃO INFORMADO - PROGRAMA:") + prog.PROGRAMA +
                     u'-' + prog.NOMEPROGRAMA);
        p.setJustificativaPrograma(TIRA_ACENTOS(prog.JUSTIFICATIVA.left(1000)));
        if (prog.JUSTIFICATIVA.trimmed().isEmpty())
            problema(QStringLiteral("MÓDULO PPA:JUSTIFICATIVA DO PROGRAMA NÃO INFORMADO - PROGRAMA:") + prog.PROGRAMA +
                     u'-' + prog.NOMEPROGRAMA);

        // Goals are looked up by CODPROG, while the file and TABPROGRAMA identify the program by
        // PROGRAMA. The two keys must not be swapped.
        const std::vector<LinhaMeta>& goals = metas.doPrograma(prog.CODPROG);
        // A program without goals still gets one indicator, with empty name and unit, besides the
        // reported problem. The loop below then has nothing to add.
        if (goals.empty()) {
            problema(QStringLiteral("MÓDULO PPA: NÃO EXISTE INDICADOR CADASTRADO PARA O PROGRAMA ") + prog.PROGRAMA);
            const L::TXMLIndicador_t ind = p.Indicador().Add();
            ind.setNomeIndicador(QString());
            ind.setUnidadeMedida(QString());
        }
        for (const LinhaMeta& m : goals) {
            const L::TXMLIndicador_t ind = p.Indicador().Add();
            // A goal without codtce is written with an empty code, not with zero.
            ind.setCodigoIndicador(m.codtce ? QString::number(*m.codtce) : QString());
            ind.setNomeIndicador(m.INDICADOR.left(100));
            ind.setUnidadeMedida(TIRA_ACENTOS(m.UNIDADEMEDIDA.left(100)));
        }
        run.setProgresso(++n);
    }
    problema.fecha();
}

const QString kMenuProjativ =
    QStringLiteral("Entre no módulo PPA/LDO no menu Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial");

// Works only on the list loaded earlier, so it needs no transaction. Each action is written before
// it is judged, and one with a reported problem therefore remains in the file.
void acoes(ServicosPlanejamento& run, const L::TXMLCadastroPlanejamento& raiz, const std::vector<LinhaAcao>& lista) {
    run.verificaCancelamento();
    run.setProgresso(0, int(lista.size()));
    run.Insere(QStringLiteral("Ações"));
    run.setEstado(2);
    Problemas problema(run);
    for (const LinhaAcao& a : lista) {
        run.verificaCancelamento();
        const L::TXMLAcaoCad_t item = raiz.Acao().Add();
        const L::TXMLAcaoGoverno_t_gen gov = item.AcaoGoverno();
        gov.setNumeroAcao(a.PROJATIV);
        gov.setTipoAcao(a.TIPOACAO);
        item.setNomeAcao(TIRA_ACENTOS(a.NOME));
        item.setMetaAcao(TIRA_ACENTOS(a.INDICADOR));
        item.setUnidadeMedidaAcao(TIRA_ACENTOS(a.UNIDADEMEDIDA));

        const QString projativ = QStringLiteral("(Projativ ") + a.PROJATIV + u')';
        // The cleaned text decides whether the indicator is usable, and the stored text then tells
        // why it is not: blank in both means it was never filled in, blank only after cleaning
        // means nothing usable was left. The length test comes last, on the cleaned text, so
        // "Obra" with 4 characters is reported and "Obras" with 5 passes.
        const QString indicador = TIRA_ACENTOS(a.INDICADOR).trimmed();
        if (indicador.isEmpty() && a.INDICADOR.trimmed().isEmpty())
            problema(QStringLiteral("ERRO: Indicador da Ação não pode ser vazio! ") + kMenuProjativ +
                     QStringLiteral(" - ") + projativ);
        else if (indicador.isEmpty())
            problema(QStringLiteral("ERRO: Indicador da Ação inválido(") + a.INDICADOR + QStringLiteral(")!") +
                     kMenuProjativ + QStringLiteral(" e informe outro indicador para o ") + projativ);
        else if (indicador.size() < 5)
            problema(QStringLiteral("ERRO: Indicador da Ação (") + a.INDICADOR +
                     QStringLiteral(") deve possuir no mínimo 5 caracteres!") + kMenuProjativ +
                     QStringLiteral(" e informe outro indicador para o ") + projativ);

        // The same two-step test, but without a minimum length: a unit such as "UN" is accepted.
        const QString unidade = TIRA_ACENTOS(a.UNIDADEMEDIDA).trimmed();
        if (unidade.isEmpty() && a.UNIDADEMEDIDA.trimmed().isEmpty())
            problema(QStringLiteral("ERRO: Unidade de Medida da Ação não pode ser vazio! ") + kMenuProjativ +
                     QStringLiteral(" - ") + projativ);
        else if (unidade.isEmpty())
            problema(QStringLiteral("ERRO: Unidade de Medida da Ação inválido(") + a.UNIDADEMEDIDA +
                     QStringLiteral(")!") + kMenuProjativ +
                     QStringLiteral(" e informe outra Unidade de Medida para o Projativ ") + a.PROJATIV);
    }
    problema.fecha();
}

// Progress counts indicators, not programs: two programs with 3 and 2 indicators give a total of
// 5, which is why the sizes are added up before the row is inserted.
void cadastroIndicadores(ServicosPlanejamento& run, const L::TXMLCadastroPlanejamento& raiz,
                         const std::vector<IndicadoresPrograma>& pais) {
    run.verificaCancelamento();
    int total = 0;
    for (const IndicadoresPrograma& pai : pais) total += int(pai.indicadores.size());
    run.setProgresso(0, total);
    run.Insere(QStringLiteral("CadastroIndicadores"));
    run.setEstado(2);
    int n = 0;
    for (const IndicadoresPrograma& pai : pais) {
        run.verificaCancelamento();
        // The register is added even when the program's indicator list is empty. It then holds
        // just the program number and does not move the progress.
        const L::TXMLCadastroIndicadores_t item = raiz.CadastroIndicadores().Add();
        item.setNumeroPrograma(pai.NumeroPrograma);
        for (const LinhaIndicador& i : pai.indicadores) {
            const L::TXMLIndicador_t ind = item.Indicador().Add();
            ind.setCodigoIndicador(i.CodigoIndicador);
            ind.setNomeIndicador(i.NomeIndicador.left(100));
            ind.setUnidadeMedida(TIRA_ACENTOS(i.UnidadeMedida));
            run.setProgresso(++n);
        }
    }
    run.setEstado(1);
}

}  // namespace

// Both items lead to the same gera(), which ignores the item. What sets a re-send apart there is
// tipo.
bool CadastroPlanejamento::atende(Item item) const { return item == Item::Cadastro || item == Item::Reenvio; }

// Modes "I" and "R" have fixed names whatever the month. Otherwise the month must be the last of a
// quadrimestre: "08" gives the 02QUAD file, and a month such as "05" gives an empty name.
QString CadastroPlanejamento::nomeArquivo(const QString& tipo, const QString& mes) {
    if (tipo == QLatin1String("I")) return QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_INICIAL_2015.XML");
    if (tipo == QLatin1String("R")) return QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_REENVIO.XML");
    if (mes == QLatin1String("04")) return QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_01QUAD.XML");
    if (mes == QLatin1String("08")) return QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_02QUAD.XML");
    if (mes == QLatin1String("12")) return QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_03QUAD.XML");
    return {};
}

QString CadastroPlanejamento::cicloOrcamento(int anoInicio) {
    // Cycles last four years from 2006: 2006 to 2009 give "1", 2014 gives 8 / 4 + 1 = "3" and 2021
    // gives "4". The lower bound is needed because integer division rounds towards zero, so 2005
    // would also come out as "1".
    if (anoInicio < 2006 || anoInicio > 2021) return {};
    return QString::number((anoInicio - 2006) / 4 + 1);
}

QString CadastroPlanejamento::gera(ServicosPlanejamento& run, Item item, const QString& tipo, const QString& mes) {
    Q_UNUSED(item);
    const QString nome = nomeArquivo(tipo, mes);
    // Goals without a court code take their own code: the generator's only change to the database.
    db::exec(run.conexao(), QStringLiteral("UPDATE PPA_METAS SET CODTCE = CODMETA WHERE CODTCE IS NULL"));

    run.setArquivoAtual(nome);
    const Periodo periodo = PERIODO_QUADRIMESTRE(mes, run.estado().Ano);
    // Opened after the update above, so that its snapshot can include the codes just filled in.
    // Acts, programs, actions and goals are all read through it and describe the same moment, even
    // if others write meanwhile.
    db::Transaction tx(run.conexao(), db::TransactionOptions{db::Isolation::Snapshot, true, 0, true});

    // The lines go into the file as the document grows: each act, program, action and indicator
    // register is released once the next one begins.
    layouts::Document doc;
    xml::ArquivoXml arquivo(run.caminhoArquivo(nome), QString());
    doc.streamTo(arquivo);
    const L::TXMLCadastroPlanejamento raiz =
        L::newDocument(doc, nomeLayout(data::LAYOUT_CADASTRO_PLANEJAMENTO,
                                       QStringLiteral("ZOVRAN_CADASTRO_PLANEJAMENTO_"), run.estado().Ano));
    layouts::streamLists(raiz);
    descritor(run, tx, raiz);
    if (tipo == QLatin1String("I"))
        leisIniciais(run, tx, raiz);
    else if (tipo == QLatin1String("A"))
        leisDoPeriodo(run, tx, raiz, periodo);
    else
        leisReenvio(run, tx, raiz);

    run.verificaCancelamento();
    // The initial register ends after its laws: it carries no programs, actions or indicator
    // registers.
    if (tipo != QLatin1String("I")) {
        // Passed because the loader takes it; its content is not used here.
        Sumario sumario;
        std::vector<LinhaPrograma> progs =
            CARREGA_PROGRAMAS(tx, QStringLiteral("CADASTRO"), tipo, mes, run.estado().Ano, sumario);
        run.verificaCancelamento();
        // The callback hands the cancel poll to the loader, so that a cancel need not wait for the
        // whole list of actions.
        const std::vector<LinhaAcao> listaAcoes = CARREGA_ACOES_CADASTRO(
            tx, QStringLiteral("CADASTRO"), tipo, mes, run.estado().Ano, [&run] { run.verificaCancelamento(); });
        const std::vector<IndicadoresPrograma> pais =
            CARREGA_INDICADORES_CADASTRO(tx, tipo, periodo.inicio, periodo.fim, progs);
        // The re-send of the initial register takes the goals as of the first day of the exercise;
        // the other runs those in force at the end of the quadrimestre.
        const bool inicial = tipo == QLatin1String("R") && mes.isEmpty();
        // A re-send with an empty month loads the goals as mode "I", without month or year. A
        // re-send for month "08" loads them exactly as mode "A" does for "08", and there the
        // METAS_POR_PERIODO setting applies.
        const MetasProgramas metas =
            inicial ? CARREGA_METAS(tx, QStringLiteral("CADASTRO"), QStringLiteral("I"), {}, {}, {}, true)
                    : CARREGA_METAS(tx, QStringLiteral("CADASTRO"), QStringLiteral("A"), {}, mes, run.estado().Ano,
                                    run.estado().METAS_POR_PERIODO);
        programas(run, tx, raiz, progs, metas);
        acoes(run, raiz, listaAcoes);
        cadastroIndicadores(run, raiz, pais);
    }
    run.verificaCancelamento();
    return run.grava(doc, arquivo);
}

}  // namespace zovran::planning
