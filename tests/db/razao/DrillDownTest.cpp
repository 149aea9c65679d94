// The trial-balance window's drill-down on a fresh embedded database: the period of each month
// (the closing months anchored at their earliest closing entry), the entry types ticked and the tag,
// the entity, and the refusals (closed grid, synthetic row, no closing entry).
#include "Razao.h"

#include "core/reports/BalanceteZovran.h"
#include "platform/messages/MessageSink.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::reports;

namespace {

// "DE|ATE|TYPES|TAG|SCOPE|ENTITY|ACCOUNT" of the selection the hook received.
QString resumo(const SelecaoRazao& s) {
    QList<int> tipos = s.tipos;
    std::sort(tipos.begin(), tipos.end());
    QStringList t;
    for (int v : tipos) t << QString::number(v);
    return QStringList{s.de,          s.ate,    t.join(u','), QString::number(s.Tag), QString::number(s.REntidade),
                       s.editempresa, s.dbbalco}
        .join(u'|');
}

// The window on a view of the month with one analytic row of 111110101 and a synthetic one.
struct Janela {
    std::unique_ptr<test::Municipio> db;
    std::unique_ptr<BalanceteZovran> b;
    QStringList impressos;

    Janela(int mes, const QString& entidade, const QString& extra) {
        db = test::municipioRazao(
            extra +
            QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1) VALUES ('450000000', 'TITULO', "
                           "'S', NULL, 'P', '400000000');"));
        b = std::make_unique<BalanceteZovran>(db->cn());
        b->anoExercicio = "2015";
        b->imprimeRazao = [this](const SelecaoRazao& s) { impressos << resumo(s); };
        b->RzMes = mes;
        b->editempresa = entidade;
    }
};

}  // namespace

TEST(DrillDown, ThePeriodTheTypesAndTheTagOfEachMonth) {
    const QString fechamentos =
        // A later partial closing: the anchor is the earliest one.
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (60, 60, 1, '2015-12-31', "
        "'237110101', 33, 1, 0);"
        "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (61, 61, 1, '2016-01-05', "
        "'237110101', 34, 1, 0);";
    const struct {
        int mes;
        const char* entidade;
        const char* esperado;
    } casos[] = {
        {0, "", "01/01/2015|01/01/2015|1,4|0|0||111110101"},
        {1, "1", "02/01/2015|31/01/2015|1,4|0|1|1|111110101"},
        {2, "", "01/02/2015|28/02/2015|1,4|0|0||111110101"},
        {12, "2", "01/12/2015|31/12/2015|1,4|0|1|2|111110101"},
        {13, "", "01/12/2015|30/12/2015|32,33|13|0||111110101"},
        {14, "", "01/12/2015|31/12/2015|34|14|0||111110101"},
        {15, "", "02/01/2015|31/12/2015|1,4,32,33,34|15|0||111110101"},
    };
    for (const auto& c : casos) {
        Janela j(c.mes, c.entidade, fechamentos);
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        // The grid as a view leaves it: the rows of the month, the cursor on the analytic account.
        ASSERT_FALSE(j.b->imprimeRazaoDaLinha()) << "closed grid: nothing";
        db::exec(j.db->cn(),
                 "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
                 "VALUES (?, 1, '111110101', 'F', 0, 0, 0, 0)",
                 {c.mes});
        j.b->mudaTipo(2);
        j.b->RzMes = c.mes;
        ASSERT_EQ(j.b->visualiza(), BalanceteZovran::Fim::Concluido) << c.mes << sink.texts().join("\n").toStdString();
        j.b->editempresa = c.entidade;
        for (int k = 0; k < int(j.b->visiveis().size()); ++k)
            if (j.b->linhas()[size_t(j.b->visiveis()[size_t(k)])].BALCO == "111110101") j.b->setAtual(k);
        j.b->imprimeRazaoDaLinha();
        EXPECT_EQ(j.impressos, QStringList{c.esperado}) << "month " << c.mes;
    }
}

TEST(DrillDown, WithoutTheClosingEntryOfItsMonthNothingPrints) {
    const struct {
        int mes;
        const char* aviso;
    } casos[] = {
        {13, "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível calcular o balancete!"},
        {14, "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
        {15, "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o balancete!"},
    };
    for (const auto& c : casos) {
        Janela j(c.mes, "", {});
        msg::RecordingSink sink;
        msg::ScopedSink guarda(sink);
        db::exec(j.db->cn(),
                 "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) "
                 "VALUES (?, 1, '111110101', 'F', 0, 0, 0, 0)",
                 {c.mes});
        j.b->mudaTipo(2);
        j.b->RzMes = c.mes;
        ASSERT_EQ(j.b->visualiza(), BalanceteZovran::Fim::Concluido);
        // Only the closing entries of the other months remain.
        db::exec(j.db->cn(),
                 c.mes == 13 ? "DELETE FROM CONDIA_TCE WHERE IE IN (32, 33)" : "DELETE FROM CONDIA_TCE WHERE IE = 34");
        j.b->setAtual(0);
        sink.clear();
        EXPECT_FALSE(j.b->imprimeRazaoDaLinha());
        EXPECT_TRUE(j.impressos.isEmpty());
        EXPECT_EQ(sink.texts(), QStringList{c.aviso}) << c.mes;
    }
}
