// The module parameters in the client record: browse and editing modes, confirm, failed saves, cancel.
#include <gtest/gtest.h>

#include "core/config/ParametrosZovran.h"
#include "db/config/Instalacao.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

using namespace zovran;
using namespace zovran::config;
using Modo = ParametrosZovran::Modo;

namespace {
// Reads through the test's own connection, so it sees committed data and not a pending edit. There
// is no WHERE because the fixture inserts a single CADCLI row. Trimming removes padding before the
// comparison.
QString cadcli(test::Instalacao& inst, const QString& coluna) {
    return inst.valor("SELECT " + coluna + " FROM CADCLI").toTrimmed();
}
}  // namespace

TEST(ModuleParameters, RadioGroupsStoreTheValueBesideEachItem) {
    const auto& t = parametrosOpcoes();
    ASSERT_EQ(t.size(), 6u);
    QStringList colunas;
    for (const auto& p : t) colunas << p.coluna;
    // The order is part of the contract, because the cases below address the groups by index.
    EXPECT_EQ(colunas, QStringList({"VINC_ZOVRAN", "QVL_TIPOBALANC", "VINC_CRODES_ZOVRAN", "VINC_PREVRECORC_ZOVRAN",
                                    "INDICADOR_ZOVRAN", "QVL_SOMAMETA"}));
    // The same letter can mean different items: "S" is position 0 in group 0 but position 1 in
    // group 4.
    const struct {
        int grupo;
        const char* valor;
        int posicao;
    } casos[] = {
        {0, "S", 0}, {0, "N", 1}, {1, "I", 0},  {1, "G", 1},  {4, "C", 0}, {4, "S", 1},
        {5, "S", 0}, {5, "P", 1}, {0, "X", -1}, {4, "N", -1}, {5, "", -1},
    };
    // A value the group does not know, empty included, gives -1, so no item is selected rather
    // than the first one.
    for (const auto& c : casos) EXPECT_EQ(posicaoOpcao(t[size_t(c.grupo)], c.valor), c.posicao) << c.grupo << c.valor;
    EXPECT_EQ(captionParametros(), "Zovran 2010 (Vrs: " + data::versaoPrograma() + ")");
}

TEST(ModuleParameters, EditAndConfirmWriteTheClientRecord) {
    test::Instalacao inst;
    ParametrosZovran p;
    p.abre();
    EXPECT_EQ(p.modo(), Modo::Consulta);
    EXPECT_EQ(p.valor("QVL_TIPOBALANC"), "I");
    p.alterar();
    EXPECT_EQ(p.modo(), Modo::Edicao);
    EXPECT_EQ(p.dataset().state(), db::RowSetState::Edit);
    // The fixture starts with a null court code and the opposite option in the other six columns,
    // for example "N" in VINC_ZOVRAN. Each check after the confirm therefore proves a real change.
    p.setValor("PREF_ZOVRAN", "321");
    p.setValor("VINC_ZOVRAN", "S");
    p.setValor("QVL_TIPOBALANC", "G");
    p.setValor("VINC_CRODES_ZOVRAN", "S");
    p.setValor("VINC_PREVRECORC_ZOVRAN", "S");
    p.setValor("INDICADOR_ZOVRAN", "S");
    p.setValor("QVL_SOMAMETA", "P");
    ASSERT_TRUE(p.confirmar());
    EXPECT_EQ(p.modo(), Modo::Consulta);
    EXPECT_EQ(cadcli(inst, "PREF_ZOVRAN"), "321");
    EXPECT_EQ(cadcli(inst, "VINC_ZOVRAN"), "S");
    EXPECT_EQ(cadcli(inst, "QVL_TIPOBALANC"), "G");
    EXPECT_EQ(cadcli(inst, "VINC_CRODES_ZOVRAN"), "S");
    EXPECT_EQ(cadcli(inst, "VINC_PREVRECORC_ZOVRAN"), "S");
    EXPECT_EQ(cadcli(inst, "INDICADOR_ZOVRAN"), "S");
    EXPECT_EQ(cadcli(inst, "QVL_SOMAMETA"), "P");
    // Columns outside the seven are untouched.
    EXPECT_EQ(cadcli(inst, "CGC"), "12.345.678/0001-90");
    // The transaction may not exist at all, hence the null test first. If it does exist, the
    // confirm must have ended it.
    EXPECT_FALSE(inst.dm().TRANSACAO && inst.dm().TRANSACAO->isActive());
}

TEST(ModuleParameters, ConfirmWithNothingChangedReturnsToBrowse) {
    test::Instalacao inst;
    ParametrosZovran p;
    p.abre();
    p.alterar();
    // No value was set since alterar, yet the confirm succeeds and leaves editing mode instead of
    // reporting an error.
    EXPECT_TRUE(p.confirmar());
    EXPECT_EQ(p.modo(), Modo::Consulta);
    EXPECT_EQ(cadcli(inst, "VINC_ZOVRAN"), "N");
}

TEST(ModuleParameters, RejectedUpdateShowsTheTranslatedErrorAndStaysInEditing) {
    // The constraint is added after the client row. It can be, because that row's PREF_ZOVRAN is
    // null, which the check allows.
    test::Instalacao inst(
        QString::fromUtf8(test::kMunicipio) +
        "ALTER TABLE CADCLI ADD CONSTRAINT CK_CADCLI_PREF CHECK (PREF_ZOVRAN IS NULL OR PREF_ZOVRAN > 0);");
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    ParametrosZovran p;
    p.abre();
    p.alterar();
    // -5 is a valid number, so setValor accepts it. The database refuses it later, during the
    // confirm.
    p.setValor("PREF_ZOVRAN", "-5");
    // A second, valid change shows that the update fails as a whole: this column must stay "N" in
    // the database too.
    p.setValor("VINC_ZOVRAN", "S");
    EXPECT_FALSE(p.confirmar());
    EXPECT_EQ(p.modo(), Modo::Edicao);
    ASSERT_FALSE(sink.messages().empty());
    // The translated message must still name the violated constraint. Case is ignored in the
    // comparison.
    EXPECT_TRUE(sink.texts().join("\n").contains("CK_CADCLI_PREF", Qt::CaseInsensitive))
        << sink.texts().join("\n").toStdString();
    // Rolled back: nothing of the row reached the database; the typed values are still there.
    EXPECT_TRUE(inst.valor("SELECT PREF_ZOVRAN FROM CADCLI").isNull());
    EXPECT_EQ(cadcli(inst, "VINC_ZOVRAN"), "N");
    EXPECT_EQ(p.valor("PREF_ZOVRAN"), "-5");
    EXPECT_EQ(p.valor("VINC_ZOVRAN"), "S");
    // A failed confirm ends its transaction as well, so the retry below does not start inside the
    // old one.
    EXPECT_FALSE(inst.dm().TRANSACAO->isActive());

    // Corrected and confirmed again, it is saved.
    sink.clear();
    // Only the refused value is typed again. The "S" in VINC_ZOVRAN comes from the edit that
    // survived the failure.
    p.setValor("PREF_ZOVRAN", "12");
    EXPECT_TRUE(p.confirmar());
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_EQ(cadcli(inst, "PREF_ZOVRAN"), "12");
    EXPECT_EQ(cadcli(inst, "VINC_ZOVRAN"), "S");
}

TEST(ModuleParameters, CancelDiscardsTheEdit) {
    test::Instalacao inst;
    ParametrosZovran p;
    p.abre();
    p.alterar();
    p.setValor("VINC_ZOVRAN", "S");
    p.cancelar();
    EXPECT_EQ(p.modo(), Modo::Consulta);
    EXPECT_EQ(p.valor("VINC_ZOVRAN"), "N");
    // A later edit and confirm does not carry the cancelled value.
    p.alterar();
    // Changing a different column gives the confirm something to write, so a leftover "S" from the
    // cancelled edit would reach the database with it.
    p.setValor("QVL_SOMAMETA", "P");
    ASSERT_TRUE(p.confirmar());
    EXPECT_EQ(cadcli(inst, "VINC_ZOVRAN"), "N");
    EXPECT_EQ(cadcli(inst, "QVL_SOMAMETA"), "P");
}

TEST(ModuleParameters, CourtCodeThatIsNotANumberIsRefused) {
    test::Instalacao inst;
    ParametrosZovran p;
    p.abre();
    p.alterar();
    // The text is refused on assignment, before any confirm, and the editing mode stays so the
    // user can correct it.
    EXPECT_THROW(p.setValor("PREF_ZOVRAN", "ABC"), db::DbError);
    EXPECT_EQ(p.modo(), Modo::Edicao);
}

TEST(ModuleParameters, CloseRefreshesTheClientRecordOfTheDataModule) {
    test::Instalacao inst;
    data::TDataSet& cli = inst.dm().QrCliente;
    // Opened before the edit, so this dataset holds the old row while the parameters are changed
    // elsewhere.
    cli.Open();
    EXPECT_EQ(cli.field("VINC_ZOVRAN").toTrimmed(), "N");
    ParametrosZovran p;
    p.abre();
    p.alterar();
    p.setValor("VINC_ZOVRAN", "S");
    ASSERT_TRUE(p.confirmar());
    EXPECT_EQ(cli.field("VINC_ZOVRAN").toTrimmed(), "N");  // still the old read
    // Closing is what makes the data module read the client again. The confirm alone leaves the
    // open dataset at "N", and the test never reopens it itself.
    p.fechar();
    EXPECT_EQ(cli.field("VINC_ZOVRAN").toTrimmed(), "S");
}
