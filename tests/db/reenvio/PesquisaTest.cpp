// The statements of the register pick lists on a real database: every typed value bound (the SQL
// text holds placeholders only), the commitment search's filters and its totals matching its rows,
// the supplier, contract and account searches, the agreement type and the supplier option kept
// in Compras.ini.
#include "Registros.h"

#include "core/data/UPath.h"
#include "core/lookups/PesquisaCadastros.h"
#include "core/lookups/PesquisaConta.h"
#include "core/lookups/PesquisaEmpenho.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <QTemporaryDir>

using namespace zovran;
using namespace zovran::lookups;

namespace {

// Returns one column in the order of the rows, so comparing the list also checks the statement's
// sorting. Values are trimmed because fixed-width columns come padded with blanks.
QStringList coluna(db::Connection& cn, const QString& sql, const db::Params& p, const QString& campo) {
    QStringList r;
    for (const db::Row& l : db::query(cn, sql, p)) r << l[campo].toTrimmed();
    return r;
}

// The typed texts that must never stand in the statement's text.
void semValores(const QString& sql, const QStringList& digitados) {
    // The comparison is case-sensitive, so callers pass the text in the form the search would use,
    // such as ESCOLA for a typed "escola".
    for (const QString& d : digitados)
        EXPECT_FALSE(sql.contains(d)) << sql.toStdString() << " holds " << d.toStdString();
}

}  // namespace

// The order number is padded to five digits and, when its year is blank, takes the last two digits
// of the exercise: 12 in 2015 becomes 00012/15. A year already typed stays, and an empty mask
// gives an empty text, which means no filter.
TEST(PesquisaEmpenho, PedidoCompletado) {
    EXPECT_EQ(completaPedido("12   /  ", "2015"), "00012/15");
    EXPECT_EQ(completaPedido("12", "2015"), "00012/15");
    EXPECT_EQ(completaPedido("00012/14", "2015"), "00012/14");
    EXPECT_EQ(completaPedido("     /  ", "2015"), "");
    // Each blank of the mask becomes "_", which stands for exactly one character in LIKE, so the
    // typed digits keep their positions; the final "%" accepts whatever follows.
    EXPECT_EQ(padraoMascara("04.122.    .    .    "), "04.122.____.____.____%");
}

// Each filter alone, the rows it lists and totals that count and sum exactly those rows.
TEST(PesquisaEmpenho, FiltrosETotais) {
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    EXPECT_EQ(tiposEmpenho(cn), (QStringList{"DJ", "PE"}));

    // digitados stays empty where the typed text is too short to look for, as a lone "2" could
    // stand in the statement for other reasons.
    struct Caso {
        const char* nome;
        std::function<void(FiltroEmpenho&)> filtro;
        QStringList pkemp;
        QStringList digitados;
    };
    // Several words separated by ";" must occur in that order: "ABC; DEF" finds two commitments
    // and "DEF; ABC" none. Ticking both paid and to pay drops the condition instead of joining the
    // two lists: commitment 6 is in neither of them, yet appears when both are ticked.
    const std::vector<Caso> casos = {
        {"tudo", [](FiltroEmpenho&) {}, {"1", "2", "3", "4", "5", "6", "7"}, {}},
        {"pedido 12 de 2015",
         [](FiltroEmpenho& f) { f.pedido = completaPedido("12   /  ", "2015"); },
         {"1", "3"},
         {"00012"}},
        {"numero", [](FiltroEmpenho& f) { f.emp = "2"; }, {"2"}, {}},
        {"tipo LC101",
         [](FiltroEmpenho& f) {
             // An unticked type is passed along with its flag false and must not take part in the
             // condition.
             f.tipos = {{"DJ", true}, {"PE", false}};
         },
         {"2"},
         {"DJ"}},
        {"dois tipos",
         [](FiltroEmpenho& f) {
             // Ticking both types is still a filter: commitment 4, listed when nothing is
             // filtered, is left out.
             f.tipos = {{"DJ", true}, {"PE", true}};
         },
         {"1", "2", "3", "5", "6", "7"},
         {}},
        {"historico", [](FiltroEmpenho& f) { f.produ = "escola"; }, {"2"}, {"ESCOLA"}},
        {"fornecedor ABC; DEF", [](FiltroEmpenho& f) { f.nome = "ABC; DEF"; }, {"3", "4"}, {"ABC", "DEF"}},
        {"fornecedor DEF; ABC", [](FiltroEmpenho& f) { f.nome = "DEF; ABC"; }, {}, {}},
        {"funcional em parte",
         [](FiltroEmpenho& f) { f.funcional = "04.122.    .    .    "; },
         {"1", "2", "5", "6", "7"},
         {"04.122"}},
        {"funcional em branco",
         [](FiltroEmpenho& f) { f.funcional = "  .   .    .    .    "; },
         {"1", "2", "3", "4", "5", "6", "7"},
         {}},
        {"categoria", [](FiltroEmpenho& f) { f.categoria = "3.3.90.3 .  "; }, {"1", "2"}, {"3.3.90"}},
        {"data", [](FiltroEmpenho& f) { f.data = "12/03/2015"; }, {"2"}, {"2015"}},
        {"pagos", [](FiltroEmpenho& f) { f.pagos = true; }, {"1", "3", "7"}, {}},
        {"a pagar", [](FiltroEmpenho& f) { f.aPagar = true; }, {"2", "3", "4", "5"}, {}},
        {"pagos e a pagar",
         [](FiltroEmpenho& f) { f.pagos = f.aPagar = true; },
         {"1", "2", "3", "4", "5", "6", "7"},
         {}},
        {"restos", [](FiltroEmpenho& f) { f.restos = true; }, {"3"}, {}},
        {"orcamentaria e extras",
         [](FiltroEmpenho& f) { f.orcamentaria = f.extras = true; },
         {"1", "2", "4", "5", "6", "7"},
         {}},
        {"conta", [](FiltroEmpenho& f) { f.balco = "3211"; }, {"3"}, {"3211"}},
        {"entidade", [](FiltroEmpenho& f) { f.empresa = "2"; }, {"4"}, {}},
        {"tipo do empenho", [](FiltroEmpenho& f) { f.tpem = "rd"; }, {}, {"rd"}},
        {"aspas", [](FiltroEmpenho& f) { f.processo = "10/2015' OR '1'='1"; }, {}, {"OR '1'"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroEmpenho f;
        c.filtro(f);
        // The rows and the totals share one list of parameters, so both statements must hold the
        // same placeholders in the same order.
        const ConsultaEmpenho q = consultaEmpenhos(f);
        semValores(q.linhas, c.digitados);
        semValores(q.totais, c.digitados);
        const auto linhas = db::query(cn, q.linhas, q.params);
        QStringList pk;
        // The sums are made again here from the listed rows in Decimal, so they can be compared
        // with the database's totals exactly, without rounding.
        Decimal vadem, vapag;
        for (const db::Row& r : linhas) {
            pk << r["PKEMP"].toString();
            vadem = vadem + r["VADEM"].toDecimal();
            vapag = vapag + r["VAPAG"].toDecimal();
        }
        EXPECT_EQ(pk, c.pkemp);
        // An aggregate without grouping returns one row even when nothing matches, so taking the
        // first is valid.
        const auto tot = db::query(cn, q.totais, q.params).front();
        EXPECT_EQ(tot["QUANT"].toInt(), int(linhas.size()));
        // SUM over no rows is null, which has to read as zero in the cases that list nothing.
        EXPECT_EQ(tot["VADEM"].isNull() ? Decimal() : tot["VADEM"].toDecimal(), vadem);
        EXPECT_EQ(tot["VAPAG"].isNull() ? Decimal() : tot["VAPAG"].toDecimal(), vapag);
    }
    // The columns the grid paints by.
    const auto r = db::query(cn, consultaEmpenhos({}).linhas, {});
    // The rows come in the order 1 to 7 seen in the unfiltered case, so index 6 is commitment 7.
    EXPECT_EQ(r[6]["PRESTOU_CONTA"].toInt(), 7);
    EXPECT_TRUE(r[0]["PRESTOU_CONTA"].isNull());
    EXPECT_EQ(r[2]["EXTRA"].toTrimmed(), "S");
    EXPECT_EQ(r[1]["HISTORICO"].toTrimmed(), "MERENDA DA ESCOLA");
}

TEST(PesquisaFornecedor, Opcoes) {
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    struct Caso {
        int opcao;
        bool contem;
        const char* texto;
        QStringList codigos;
    };
    // Without contem the text must begin the field, with it the text may stand anywhere: "silva"
    // finds supplier 11 only in the second way. Lower case finds names in upper case, and the
    // apostrophe of "d'oeste" is plain text because the value is bound.
    const Caso casos[] = {
        {FORN_CODIGO, false, "", {"12", "11", "10"}},  // by name
        {FORN_CODIGO, false, "11", {"11"}},
        {FORN_CODIGO, true, "1", {}},  // the code as typed, the filter does not apply
        {FORN_RAZAO, false, "jose", {"11"}},
        {FORN_RAZAO, false, "silva", {}},
        {FORN_RAZAO, true, "silva", {"11"}},
        {FORN_RAZAO, true, "d'oeste", {"10"}},
        {FORN_FANTASIA, false, "papel", {"10"}},
        {FORN_DOCUMENTO, false, "123.", {"11"}},
        {FORN_DOCUMENTO, true, "0001", {"12", "10"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Consulta q = consultaFornecedores(c.opcao, c.contem, c.texto);
        // Texts shorter than four bytes are not checked, since a short number could occur in the
        // statement by itself. The check uses upper case, the form in which names are compared.
        if (strlen(c.texto) >= 4) semValores(q.sql, {QString::fromUtf8(c.texto).toUpper()});
        EXPECT_EQ(coluna(cn, q.sql, q.params, "CODIGO"), c.codigos);
    }
}

TEST(PesquisaContratos, FiltrosLigados) {
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    struct Caso {
        FiltroContratos f;
        QStringList codigos;
    };
    // A mask with nothing typed counts as an empty field and adds no condition. The second field
    // is the signing date, DTASSI.
    const Caso casos[] = {
        {{"    /  ", "  /  /    ", "  /  /    ", ""}, {"0001/15", "0002/15", "0003/15"}},
        {{"0002/15", "  /  /    ", "  /  /    ", ""}, {"0002/15"}},
        {{"    /  ", "10/03/2015", "  /  /    ", ""}, {"0002/15"}},
        {{"    /  ", "  /  /    ", "05/03/2015", ""}, {"0001/15"}},
        {{"    /  ", "  /  /    ", "  /  /    ", "MERENDA"}, {}},  // the whole object, exactly
        {{"    /  ", "  /  /    ", "  /  /    ", "MERENDA ESCOLAR"}, {"0001/15"}},
        {{"    /  ", "  /  /    ", "  /  /    ", "; LOTE 2"}, {"0002/15"}},  // ends with the text, ";" included
        {{"    /  ", "  /  /    ", "  /  /    ", "O'BRIEN"}, {"0003/15"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.f.objeto.toStdString() + c.f.codigo.toStdString());
        const Consulta q = consultaContratos(c.f);
        semValores(q.sql, {"0002", "2015", "MERENDA", "LOTE", "BRIEN"});
        EXPECT_EQ(coluna(cn, q.sql, q.params, "CODIGO"), c.codigos);
    }
    // Pins the exact text, double blank included: the two filled fields give two placeholders,
    // code before signing date, and the two empty ones leave no trace.
    const Consulta q = consultaContratos({"0001/15", "02/03/2015", "  /  /    ", ""});
    EXPECT_EQ(
        q.sql,
        "Select CODIGO, DTASSI, DTPUBL, OBJETO, VALCON from CONTRATOS Where CODIGO = CAST(? AS VARCHAR(1000))  and "
        "DTASSI = ?");
}

TEST(PesquisaConvenios, TipoEAditamentos) {
    // Codes other than 5 and 3, the empty one included, give an empty text rather than an error.
    EXPECT_EQ(TIPO_R_C("5"), "RECEBIDO");
    EXPECT_EQ(TIPO_R_C("3"), "CONCEDIDO");
    EXPECT_EQ(TIPO_R_C(""), "");
    EXPECT_EQ(TIPO_R_C("X"), "");
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    EXPECT_EQ(coluna(cn, SQL_CONVENIOS, {}, "NOMEFOR").size(), 3);
    QStringList termos = coluna(cn, SQL_ADITAMENTOS_CONTRATO, {}, "TERMO");
    // Sorted before comparing, so the test does not rely on the order in which the statement
    // returns the amendments.
    termos.sort();
    EXPECT_EQ(termos, (QStringList{"1", "2"}));
    EXPECT_EQ(coluna(cn, SQL_ADITAMENTOS_CONVENIO, {}, "DESCRICAO"), QStringList{"PRAZO"});
}

TEST(PesquisaConta, Filtros) {
    auto b = test::baseRegistros();
    db::Connection& cn = b->connection();
    EXPECT_EQ(tiposConta(cn).size(), 3);
    struct Caso {
        const char* nome;
        std::function<void(FiltroConta&)> filtro;
        QStringList contas;
    };
    // Expected accounts are in the order of the list, by resource, not by number. "movimento;
    // geral" follows the rule of words in sequence, here in lower case against the stored names.
    const std::vector<Caso> casos = {
        {"tudo", [](FiltroConta&) {}, {"98765-X", "55555-5", "12345-6"}},  // by resource
        {"entidade", [](FiltroConta& f) { f.empresa = "2"; }, {"55555-5"}},
        {"conta", [](FiltroConta& f) { f.conta = "123"; }, {"12345-6"}},
        {"recurso em duas palavras", [](FiltroConta& f) { f.recur = "movimento; geral"; }, {"12345-6"}},
        {"banco", [](FiltroConta& f) { f.banco = "001"; }, {"55555-5", "12345-6"}},
        {"tipos",
         [](FiltroConta& f) {
             // FO is passed unticked, so account 55555-5 drops out while the two ticked types
             // stay.
             f.tipos = {{"FM", true}, {"EI", true}, {"FO", false}};
         },
         {"98765-X", "12345-6"}},
        {"grupo com branco", [](FiltroConta& f) { f.vingrupo = "1 2"; }, {"98765-X", "55555-5"}},
        {"codigo", [](FiltroConta& f) { f.vincodigo = "00"; }, {"98765-X", "55555-5", "12345-6"}},
        {"patrimonial", [](FiltroConta& f) { f.balco = "1111"; }, {"98765-X", "12345-6"}},
        {"abertas", [](FiltroConta& f) { f.situacao = CONTAS_ABERTAS; }, {"55555-5", "12345-6"}},
        {"encerradas", [](FiltroConta& f) { f.situacao = CONTAS_ENCERRADAS; }, {"98765-X"}},
        {"aspas", [](FiltroConta& f) { f.banco = "001' OR '1'='1"; }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroConta f;
        c.filtro(f);
        // Built a second time only to inspect its text; the rows below come from abreContas, which
        // receives the filter itself.
        const comum::SqlFragment q = consultaContas(f);
        semValores(q.sql, {"123", "MOVIMENTO", "001", "1111", "'1'"});
        db::RowSet rs("cdsLocDescon");
        abreContas(rs, cn, f);
        QStringList contas;
        // Walks the row set by its cursor, as a grid would, and keeps the order.
        for (rs.first(); !rs.eof(); rs.next()) contas << rs["CONTA"].toTrimmed();
        EXPECT_EQ(contas, c.contas);
    }
    EXPECT_EQ(perguntaContaEncerrada(QDate(2015, 2, 28)),
              "Conta Encerrada na data de 28/02/2015!!!\rDeseja continuar assim mesmo?");
    // value_or("-") turns a missing name into a visible mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(nomeEmpresa(cn, "2").value_or("-"), "CAMARA MUNICIPAL");
    EXPECT_FALSE(nomeEmpresa(cn, "9"));
    // A code that is not a number is answered like an unknown one, with no name and no exception.
    EXPECT_FALSE(nomeEmpresa(cn, "x"));
    EXPECT_EQ(nomeGrupoVinculo(cn, "10").value_or("-"), "EDUCACAO");
    EXPECT_FALSE(nomeGrupoVinculo(cn, "9"));
    // A vínculo is looked up by group and code together.
    EXPECT_EQ(nomeVinculo(cn, "1", "00").has_value(), true);
    EXPECT_FALSE(nomeVinculo(cn, "100", "9"));
}

// The supplier option survives in Compras.ini; a missing or foreign value reads as the code.
TEST(PesquisaFornecedor, OpcaoGuardada) {
    QTemporaryDir pasta;
    // Must come before the first read: it points the configuration folder at an empty temporary
    // one, so the test starts without a Compras.ini and leaves a real one untouched.
    data::setPastaExecutavel(pasta.path());
    EXPECT_EQ(leOpcaoFornecedor(), FORN_CODIGO);
    gravaOpcaoFornecedor(FORN_FANTASIA);
    EXPECT_EQ(leOpcaoFornecedor(), FORN_FANTASIA);
    // PASTA_CONFIGURACAO returns the folder that holds the named file, so the name is appended
    // again to get the path.
    QFile f(data::PASTA_CONFIGURACAO("Compras.ini") + "Compras.ini");
    // Truncating removes the option saved just before; otherwise the old value could answer the
    // last check.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[FrmPesqFornecedor]\r\nOPC=abc\r\n");
    // Closing flushes the text to disk before it is read back.
    f.close();
    EXPECT_EQ(leOpcaoFornecedor(), FORN_CODIGO);
}
