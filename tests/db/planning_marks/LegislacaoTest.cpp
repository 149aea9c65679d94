// The legislation register: the checks of a post in their order, and every save in a transaction
// of the register's own, committed at once (deletions too).
#include "Base.h"

#include <gtest/gtest.h>

#include "core/planning/Legislacao.h"
#include "platform/messages/MessageSink.h"

using namespace zovran;

namespace {

// An act that passes every check. Tests change single fields of it, so a refusal can only come
// from the field they touched.
planning::Ato atoCompleto() {
    return {QStringLiteral("03 - LEI"), QStringLiteral("25"), QStringLiteral("2015"),
            QDate(2015, 5, 4),          QDate(2015, 5, 5),    QStringLiteral("LEI DE SUPLEMENTACAO")};
}

// The acts as the database holds them, read on a connection of their own.
QStringList atosGravados(const test::TestDatabase& base) {
    // Another connection sees only committed rows, so a save still waiting in the register's
    // transaction would not appear here.
    auto cn = base.connectAgain();
    QStringList out;
    for (const db::Row& r :
         db::query(*cn, QStringLiteral("SELECT NUMERO, ANO, TIPO FROM LEGIS_ZOVRAN ORDER BY ANO, NUMERO")))
        out << r.value(0).toString() + u'/' + r.value(1).toString() + u'/' + r.value(2).toString();
    return out;
}

}  // namespace

// Each case breaks a fresh copy of the complete act and compares the one message returned. Only
// the first failing check is reported, so reordering the checks changes what the user reads.
TEST(Legislacao, TheChecksInTheRegistersOrder) {
    const struct {
        const char* nome;
        void (*muda)(planning::Ato&);
        const char* mensagem;
    } casos[] = {
        {"complete", [](planning::Ato&) {}, ""},
        {"blank type", [](planning::Ato& a) { a.tipo = "   "; }, "Tipo da Legislação deve ser informado!!!"},
        {"no number (and no year)",
         [](planning::Ato& a) {
             // Number and year are both missing, and the message names the number: that check
             // comes before the year's.
             a.numero.clear();
             a.ano.clear();
         },
         "Número da Legislação deve ser informado!!!"},
        {"no year", [](planning::Ato& a) { a.ano.clear(); }, "Ano da Legislação deve ser informado!!!"},
        {"two-digit year", [](planning::Ato& a) { a.ano = "15"; }, "Ano da Legislação digitado inválido!!!"},
        {"no publication (and no effect)",
         [](planning::Ato& a) {
             // With both dates missing, the publication date is the one reported.
             a.dtpubl = {};
             a.dtvige = {};
         },
         "Data de Publicação deve ser informado!!!"},
        {"no effect", [](planning::Ato& a) { a.dtvige = {}; }, "Data de Vigência deve ser informado!!!"},
        {"no description", [](planning::Ato& a) { a.descricao.clear(); }, "Descrição deve ser informado!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        planning::Ato a = atoCompleto();
        c.muda(a);
        EXPECT_EQ(planning::verificaLegislacao(a), QString::fromUtf8(c.mensagem));
    }
}

// Follows one act through a refusal, a correction and a second post on the same register object.
TEST(Legislacao, ARefusedActIsNotSavedAndACompleteOneIsCommittedAtOnce) {
    auto base = test::basePlanejamento();
    msg::RecordingSink caixas;
    msg::ScopedSink guarda(caixas);
    planning::CadastroLegislacao cadastro(base->connection());
    cadastro.abre();
    const QStringList antes = atosGravados(*base);

    planning::Ato curto = atoCompleto();
    curto.ano = QStringLiteral("15");
    EXPECT_FALSE(cadastro.inclui(curto));
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Ano da Legislação digitado inválido!!!")});
    // The correction below relies on this state: setValue changes the year of the pending row, and
    // posta saves that row without a second inclui.
    EXPECT_EQ(cadastro.cdslegis.state(), db::RowSetState::Insert);  // the row stays in editing
    EXPECT_EQ(atosGravados(*base), antes);

    // Corrected and posted again: saved and visible to another connection at once.
    cadastro.cdslegis.setValue(QStringLiteral("ANO"), QStringLiteral("2015"));
    // Drops the refusal's message, so the check after the post sees only what the post itself
    // raised.
    caixas.clear();
    EXPECT_TRUE(cadastro.posta());
    EXPECT_TRUE(caixas.texts().isEmpty());
    EXPECT_TRUE(atosGravados(*base).contains(QStringLiteral("25/2015/03 - LEI")));
}

TEST(Legislacao, ADeletionIsSavedAtOnce) {
    auto base = test::basePlanejamento();
    planning::CadastroLegislacao cadastro(base->connection());
    cadastro.abre();
    // Stops the test if the decree is not found, because exclui works on the current row and would
    // otherwise act on a different one.
    ASSERT_TRUE(cadastro.localiza(QStringLiteral("7"), QStringLiteral("2015"), QStringLiteral("06 - DECRETO")));
    EXPECT_TRUE(cadastro.exclui());
    EXPECT_EQ(atosGravados(*base), (QStringList{"10/2014/03 - LEI", "10/2015/03 - LEI"}));
}

// Shows that changes are saved independently: one that fails stays in the change count and is
// tried again at the next post, without holding back the others.
TEST(Legislacao, AFailedChangeStaysPendingWhileTheOthersAreCommitted) {
    auto base = test::basePlanejamento();
    msg::RecordingSink caixas;
    msg::ScopedSink guarda(caixas);
    planning::CadastroLegislacao cadastro(base->connection());
    cadastro.abre();
    // The decree is deleted behind the register's back: editing it cannot be saved.
    db::exec(base->connection(), QStringLiteral("DELETE FROM LEGIS_ZOVRAN WHERE NUMERO = '7'"));
    // The register loaded its rows in abre, before the delete, so it still finds the decree. The
    // failure only comes when the edit is posted and there is no longer a row to update.
    ASSERT_TRUE(cadastro.localiza(QStringLiteral("7"), QStringLiteral("2015"), QStringLiteral("06 - DECRETO")));
    cadastro.cdslegis.edit();
    cadastro.cdslegis.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("DECRETO ALTERADO"));
    EXPECT_FALSE(cadastro.posta());
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Erro ao Gravar!!!")});
    EXPECT_EQ(cadastro.cdslegis.changeCount(), 1);

    // The next post tries the failed change again; the new act is saved all the same.
    caixas.clear();
    // The result is false although the new act is saved, because the decree's change failed again
    // in the same post. False therefore does not mean that nothing was written.
    EXPECT_FALSE(cadastro.inclui(atoCompleto()));
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Erro ao Gravar!!!")});
    EXPECT_EQ(cadastro.cdslegis.changeCount(), 1);
    // The new act 25/2015 is visible to another connection, and the decree is still absent: the
    // failed edit did not bring it back.
    EXPECT_EQ(atosGravados(*base), (QStringList{"10/2014/03 - LEI", "10/2015/03 - LEI", "25/2015/03 - LEI"}));
}
