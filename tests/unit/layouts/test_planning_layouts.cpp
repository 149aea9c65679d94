// The planning layouts of the PPA and the LDO: documents built through the typed accessors.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/layouts/planning/ZOVRAN_LDO_ATUALIZADA_2011_A.h"
#include "core/layouts/planning/ZOVRAN_LDO_INICIAL_2011_A.h"
#include "core/layouts/planning/ZOVRAN_PPA_ATUALIZADO_2011_A.h"
#include "core/layouts/planning/ZOVRAN_PPA_INICIAL_2014_A.h"

namespace zovran::layouts::test {
namespace {

namespace PPAI = ZOVRAN_PPA_INICIAL_2014_A;
namespace PPAA = ZOVRAN_PPA_ATUALIZADO_2011_A;
namespace LDOI = ZOVRAN_LDO_INICIAL_2011_A;
namespace LDOA = ZOVRAN_LDO_ATUALIZADA_2011_A;

TEST(PlanningLayouts, Compile) {
    Document d1, d2, d3, d4;
    // The layout name is passed separately from the namespace: a 2014_A or 2011_A namespace is
    // asked here for a 2015_A document.
    auto a = PPAI::newDocument(d1, "ZOVRAN_PPA_INICIAL_2015_A");
    auto b = PPAA::newDocument(d2, "ZOVRAN_PPA_ATUALIZADO_2015_A");
    auto c = LDOI::newDocument(d3, "ZOVRAN_LDO_INICIAL_2015_A");
    auto e = LDOA::newDocument(d4, "ZOVRAN_LDO_ATUALIZADA_2015_A");
    // No expectation follows for this chain or the next two statements; they check that the
    // accessors compile and that the calls run without throwing.
    a.PPAConteudo().ProgramaContinuado().Add().AcaoDoProgramaPPA().Add().MFCFAno3().setQuantidadeMetaFisica("1");
    b.Descritor().setMesExercicio("04");
    c.LDOConteudo().ListaProgramasPriorizados().Add("0010");
    auto l = e.LDOConteudoAtualizado().ListaProgramasPriorizados();
    l.Add("0010");
    // Inserting at index 0 moves "0010" from 0 to 1, so Items(1) shows both that indexes start at
    // zero and that nothing was overwritten.
    l.Insert(0, "0005");
    EXPECT_EQ(l.Items(1), "0010");
    EXPECT_EQ(l.Count(), 2);
}

}  // namespace
}  // namespace zovran::layouts::test
