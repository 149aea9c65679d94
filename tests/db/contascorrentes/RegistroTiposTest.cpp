// The kind registry as its readers see it: every kind of the registry has its row in the kind
// table under the same number, with the registry's staging table and item element and an item
// class of that element; the monthly run clears and reads the staging tables in its fixed order;
// the XML writer knows every record element once.
#include <gtest/gtest.h>

#include "core/contascorrentes/Tipos.h"
#include "core/monthly/Mensal.h"
#include "core/tiposcc/TiposContasCorrentes.h"
#include "core/xml/GravaXml.h"

#include <QSet>
#include <QStringList>

using namespace zovran;

TEST(RegistroTipos, EveryKindHasItsRowInTheKindTableUnderItsNumber) {
    for (const tiposcc::TipoContaCorrente& id : tiposcc::TIPOS) {
        SCOPED_TRACE(id.numero);
        const contascorrentes::Tipo* t = contascorrentes::tipoDoNumero(id.numero);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->numero, id.numero);
        EXPECT_STREQ(t->tabela(), id.tabela);
        EXPECT_STREQ(t->elemento(), id.elemento);
        // The item class is the one of the kind's element ("TXMLCC_<element>_t").
        EXPECT_EQ(QString::fromLatin1(t->classeItem().className),
                  QStringLiteral("TXMLCC_%1_t").arg(QString::fromLatin1(id.elemento)));
        EXPECT_NE(QString::fromLatin1(t->LABEL_TAG).indexOf(QStringLiteral("(%1)").arg(id.numero)), -1) << t->LABEL_TAG;
    }
    for (int numero : {0, 13, 36}) EXPECT_EQ(contascorrentes::tipoDoNumero(numero), nullptr) << numero;
}

TEST(RegistroTipos, TheMonthlyRunClearsAndReadsTheStagingTablesInItsOrder) {
    const QStringList esperadas = {
        "QVL_CCR_DISPONIBILIDADE",   "QVL_CCR_BANCARIO",          "QVL_CCR_FORNECEDOR",
        "QVL_CCR_IDENTRECEITA",      "QVL_CCR_ARRECRECEITA",      "QVL_CCR_PREVRECORC",
        "QVL_CCR_DOTACAOORC",        "QVL_CCR_ALTERACAODOTACAO",  "QVL_CCR_EMISSAOEMPENHO",
        "QVL_CCR_REFORCOEMPENHO",    "QVL_CCR_ANULACAOEMPENHO",   "QVL_CCR_CRODES",
        "QVL_CCR_VENCIMENTOEMPENHO", "QVL_CCR_RPNPROCESSADO",     "QVL_CCR_PAGEMPENHO",
        "QVL_CCR_CANCELRP",          "QVL_CCR_ARRECADACAODIARIA", "QVL_CCR_CONCESSAOCONVENIO",
        "QVL_CCR_UTILADIANTAMENTO",  "QVL_CCR_DEVOLADIANTAMENTO", "QVL_CCR_CONCADIANTAMENTO",
        "QVL_CCR_RECEBCONVENIO",     "QVL_CCR_QUITACAOCONVENIO",  "QVL_CCR_CONTRATOS",
        "QVL_CCR_PREEMPENHO",        "QVL_CCR_DOTACAOUTILIZADA",  "QVL_CCR_EMPENHOEMITIDO",
        "QVL_CCR_LIQUIDACAOEMPENHO", "QVL_CCR_ORGAORECEBEDOR",    "QVL_CCR_TRANSFPREVIDENC",
        "QVL_CCR_ORGAOCONCESSOR",    "QVL_CCR_CROTRANFIN",        "QVL_CCR_CROTRANPREV",
        "QVL_CCR_ANTECRECEITA"};
    EXPECT_EQ(monthly::tabelasContasCorrentes(), esperadas);
}

TEST(RegistroTipos, TheWriterKnowsEveryRecordElementOnceByKindNumber) {
    const auto& nomes = xml::nomesRegistrosContasCorrentes();
    QSet<QString> vistos;
    for (size_t k = 0; k < nomes.size(); ++k) {
        EXPECT_EQ(nomes[k], QString::fromLatin1(tiposcc::TIPOS[k].elemento));
        vistos.insert(nomes[k]);
    }
    EXPECT_EQ(vistos.size(), qsizetype(tiposcc::TIPOS.size()));
    EXPECT_EQ(nomes.front(), QStringLiteral("DisponibilidadeFinanceira"));
    EXPECT_EQ(nomes.back(), QStringLiteral("AntecipacaoReceitaOrcamentaria"));
}
