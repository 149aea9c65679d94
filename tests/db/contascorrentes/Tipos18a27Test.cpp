/*
 * Generates kinds 18 to 27 for January and then March over one fixture and prints each month's
 * error lines, followed by the items of ten record elements. The body asserts nothing, so its
 * output has to be read by eye.
 */
#include <gtest/gtest.h>
#include "MunicipioParte5.h"
using namespace zovran;
using zovran::test::ExecucaoParte5;
using zovran::test::MunicipioParte5;
TEST(Parte5Rascunho, Mostra) {
    MunicipioParte5 m;
    for (int mes : {1, 3}) {
        ExecucaoParte5 e(m, mes);
        for (int t = 18; t <= 27; ++t) {
            e.gera(t);
        }
        for (const QString& l : e.erros()) printf("LOG %s\n", l.toUtf8().constData());
        const char* els[] = {"ArrecadacaoDiaria","ConcessaoAdiantamentos","UtilizadoAdiantamentos","DevolucaoAdiantamentos","ConcessaoConvenios","RecebimentoConvenios","QuitacaoConvenios","Contratos","PreEmpenho","DotacaoUtilizada"};
        for (const char* el : els)
            for (const auto& it : e.itens(el)) printf("%d %s: %s\n", mes, el, it.join(" | ").toUtf8().constData());
    }
}
