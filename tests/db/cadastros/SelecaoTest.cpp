// Which commitments of March the normal file carries as empenho histories when reductions link
// them: a reduction ("RD") is never sent, nor the commitment it reduces, whatever the month of the
// reduction; the file-log row counts the histories written.
#include "db/cadastros/Fixture.h"

#include <gtest/gtest.h>

using namespace zovran;

namespace {

// The number fills both %2 markers, so each history text is distinct and long enough to raise no
// error. pkempa goes in without quotes: "NULL" becomes an SQL null and "900" a key.
QString empenho(int pkemp, const char* numero, const char* tpem, const char* data, const char* pkempa) {
    return QStringLiteral(
               "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, CODIF, FICHA, VADEM, PKEMPA, PRODU) VALUES "
               "(%1, '%2', '%3', '%4', 10, 1, 100.00, %5, 'HISTORICO DO EMPENHO %2');\n")
        .arg(pkemp)
        .arg(QLatin1String(numero), QLatin1String(tpem), QLatin1String(data), QLatin1String(pkempa));
}

}  // namespace

TEST(CadastrosSelecao, ReductionsLeaveOutWhatTheyLink) {
    struct Caso {
        const char* nome;
        QString sql;
        bool enviado;  // whether commitment 900 ("900") is in the March file
    };
    // The link is followed in both directions: 900 drops out when a reduction points at it and
    // also when it points at a reduction itself. A link to an ordinary commitment, or a reduction
    // aimed at 902, leaves it in. In each case the referenced row is inserted before the row that
    // refers to it.
    const std::vector<Caso> casos{
        {"plain commitment", empenho(900, "900", "OR", "2015-03-10", "NULL"), true},
        {"reduced in the same month",
         empenho(900, "900", "OR", "2015-03-10", "NULL") + empenho(901, "901", "RD", "2015-03-12", "900"), false},
        {"reduced in a later month",
         empenho(900, "900", "OR", "2015-03-10", "NULL") + empenho(901, "901", "RD", "2015-05-12", "900"), false},
        {"refers to a reduction",
         empenho(901, "901", "RD", "2015-02-12", "NULL") + empenho(900, "900", "OR", "2015-03-10", "901"), false},
        {"refers to an ordinary commitment",
         empenho(901, "901", "OR", "2015-02-12", "NULL") + empenho(900, "900", "OR", "2015-03-10", "901"), true},
        {"a reduction of another commitment",
         empenho(900, "900", "OR", "2015-03-10", "NULL") + empenho(902, "902", "OR", "2015-03-11", "NULL") +
             empenho(901, "901", "RD", "2015-03-12", "902"),
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case lets the keys 900 and 901 be used again.
        test::MunicipioCadastros m(c.sql);
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = m.run(3);
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        const QByteArray bytes = test::leArquivo(r->arquivosGerados().value(0));
        EXPECT_EQ(bytes.contains("<gen:Numero>900</gen:Numero>"), c.enviado);
        // This holds in all the cases: 901 is either a reduction or, in the ordinary link, a
        // commitment of February.
        EXPECT_FALSE(bytes.contains("<gen:Numero>901</gen:Numero>"));
        EXPECT_EQ(test::validaCadastros(bytes), QString());
        // Starting at -1 makes a missing log row fail, since the count in the file is never
        // negative.
        int registros = -1;
        for (const auto& linha : r->logArquivos())
            if (linha.descricao == QLatin1String("HistoricoEmpenho")) registros = linha.registros.toInt();
        EXPECT_EQ(registros, bytes.count("<HistoricoEmpenho>"));
    }
}
