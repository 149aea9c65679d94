// The LDO files through the planning run on the fixture plan of 2015: the log rows and memo lines
// of both files, the exact cases of the laws, the fiscal targets and the debts, the module's data
// files standing in for empty tables, an error that writes no file, the cancel, the companion
// module's check and statements that do not grow with the programs.
#include "db/planning_data/ExecucaoLdo.h"

#include "platform/db/StatementCounter.h"

#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::planning;
using R = PlanningRun::Resultado;

namespace {

// The file name carries the year of the plan and, for the updated file, the quadrimestre counted
// from 01, while gera counts it from 0: gera(1, 0) writes 01QUAD.
const QString kInicial = QStringLiteral("ZOVRAN_LDO_INICIAL_2015_A.XML");
const QString kQuad1 = QStringLiteral("ZOVRAN_LDO_ATUALIZADO_2015_01QUAD_A.XML");

// This text and the next end in a blank that belongs to the memo line; the comparisons are exact,
// so trimming it would break them.
const QString kCorrigeZovran =
    QStringLiteral("PARA CORRIGIR ENTRE NO MÓDULO PPA/LDO > MENU LDO > 6 - DIGITAÇÃO DA LDO, OPÇÃO ZOVRAN ");
const QString kCorrigeMetas =
    QStringLiteral("PARA CORRIGIR ENTRE NO MÓDULO PPA/LDO > MENU LDO > 6 - DIGITAÇÃO DA LDO, OPÇÃO DE METAS FISCAIS ");

// The file's text (Windows-1252) with its lines joined by "\n".
QString texto(const QByteArray& bytes) {
    QString s;
    // The cast to uchar is needed where char is signed: Ç is the byte 0xC7, which would otherwise
    // be negative and become another character. Byte and code point agree for the accented letters
    // used here.
    for (char c : bytes) s += QChar(uchar(c));
    // Without the carriage returns a test can compare text across lines with a plain \"\\n\",
    // whatever line ending the file has.
    return s.remove(u'\r');
}

// The values of an element of the file, in their order.
QStringList valores(const QByteArray& bytes, const QString& tag) {
    QStringList out;
    const QString t = texto(bytes);
    // Only an opening tag without attributes matches, and the prefix is part of the name, as in
    // gen:MesExercicio. An element that is absent gives an empty list, which several tests use to
    // show that it was not written.
    const QString abre = u'<' + tag + u'>', fecha = QStringLiteral("</") + tag + u'>';
    for (qsizetype i = t.indexOf(abre); i >= 0; i = t.indexOf(abre, i + 1)) {
        const qsizetype ini = i + abre.size();
        out << t.mid(ini, t.indexOf(fecha, ini) - ini);
    }
    return out;
}

}  // namespace

TEST(LdoArquivos, UpdatedFileOfTheFirstQuadrimestre) {
    test::ExecucaoLdo e;
    EXPECT_EQ(e.gera(1, 0), R::Sucesso) << e.mensagens.texts().join('\n').toStdString();
    EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(kQuad1)});
    // The amounts are rounded to two places with halves away from zero: -35000.125 becomes
    // -35000.13, while 42000.0049 becomes 42000.00. Target codes 1, 3, 5 and 6 give revenue,
    // expense, primary and nominal result in that order; debt code 2 is the floating one and 1 the
    // funded one.
    EXPECT_EQ(e.linhas(), (QStringList{
                              "Descritor|1|1",
                              "Legislacao|3|1",
                              "SumarioLDOAtualizado|3|1",
                              "MetasFiscais|4|1",
                              "MetasFiscais - Metas Receitas Anuais........: 1234.50|1|1",
                              "MetasFiscais - Metas Despesas Anuais.......: 1200000.00|1|1",
                              "MetasFiscais - Resultado Primário.............: -35000.13|1|1",
                              "MetasFiscais - Resultado Nominal.............: 42000.00|1|1",
                              "MetasFiscais - Montante da Divida Flutuante.: 125000.40|1|1",
                              "MetasFiscais - Montante da Divida Fundada.: 850000.00|1|1",
                              "ListaProgramaPriorizados|3|1",
                              "        Programa: 0001 EDUCAÇÃO DE QUALIDADE|1|1",
                              "        Programa: 0002 SAÚDE PARA TODOS|1|1",
                              "        Programa: 0003 SANEAMENTO BÁSICO|1|1",
                          }));
    // Printed on failure, since the memo lines tell which check objected.
    EXPECT_TRUE(e.run->logErros().isEmpty()) << e.run->logErros().join('\n').toStdString();
    for (const auto& l : e.run->logArquivos()) EXPECT_EQ(l.nome, kQuad1);
    // Programs by type descending (0003 is annual, "A"), then code.
    EXPECT_EQ(valores(e.arquivo(kQuad1), "CodigoPrograma"), (QStringList{"0001", "0002", "0003"}));
}

TEST(LdoArquivos, UpdatedProgramsGoByTypeDescendingThenCode) {
    // 0001 becomes annual: the continued 0002 comes first, then the annual ones in code order.
    test::ExecucaoLdo e(QString::fromUtf8(test::kLdoSql) +
                        "UPDATE TABPROGRAMA SET TIPO = 'A' WHERE PROGRAMA = '0001';\n");
    EXPECT_EQ(e.gera(1, 0), R::Sucesso);
    EXPECT_EQ(valores(e.arquivo(kQuad1), "CodigoPrograma"), (QStringList{"0002", "0001", "0003"}));
    // Eleven rows come before the programs: four for the sections, six for the amounts and one for
    // the list's heading. The program rows follow the same order as the file's elements.
    EXPECT_EQ(e.linhas().mid(11), (QStringList{"        Programa: 0002 SAÚDE PARA TODOS|1|1",
                                               "        Programa: 0001 EDUCAÇÃO DE QUALIDADE|1|1",
                                               "        Programa: 0003 SANEAMENTO BÁSICO|1|1"}));
}

// The quadrimestre chooses both the month written and the laws. Index 0 gives month 04, 1 gives 08
// and 2 gives 12. An alteration appears only in the quadrimestre where it starts, while the LDO's
// own 210/2014 is repeated in all three files.
TEST(LdoArquivos, QuadrimestresLawsAndMonth) {
    struct Caso {
        int quad;
        const char* arquivo;
        const char* mes;
        QStringList numeros;
    } casos[] = {
        // The LDO's entry and the alterations from its start of effect to 30 April.
        {0, "ZOVRAN_LDO_ATUALIZADO_2015_01QUAD_A.XML", "04", {"210/2014", "320/2015", "330/2015"}},
        {1, "ZOVRAN_LDO_ATUALIZADO_2015_02QUAD_A.XML", "08", {"210/2014", "340/2015"}},
        {2, "ZOVRAN_LDO_ATUALIZADO_2015_03QUAD_A.XML", "12", {"210/2014"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // A new run for each case, so that its folder and log hold nothing from the one before.
        test::ExecucaoLdo e;
        EXPECT_EQ(e.gera(1, c.quad), R::Sucesso);
        const QByteArray b = e.arquivo(QString::fromLatin1(c.arquivo));
        // Stops here if the expected file name was not produced, instead of reporting missing
        // elements.
        ASSERT_FALSE(b.isEmpty());
        EXPECT_EQ(valores(b, "gen:MesExercicio"), QStringList{QString::fromLatin1(c.mes)});
        // 340/2015 is law 6, which starts on 1 May and so moves to the second file; no alteration
        // starts in the last four months.
        EXPECT_EQ(valores(b, "aux:Numero"), c.numeros);
    }
}

TEST(LdoArquivos, InitialFile) {
    test::ExecucaoLdo e;
    EXPECT_EQ(e.gera(0), R::Sucesso) << e.mensagens.texts().join('\n').toStdString();
    EXPECT_EQ(e.run->arquivosGerados(), QStringList{e.caminho(kInicial)});
    // Unlike the updated file, this one has a row for the law itself and one with the count of
    // programs, and it includes program 0007, hence 4 instead of 3. The annual 0003 still comes
    // last, after 0007, because the type is sorted before the code.
    EXPECT_EQ(e.linhas(), (QStringList{
                              "Descritor|1|1",
                              "Lei: 210/2014|1|1",
                              "Quantidade de Programas: 4|1|1",
                              "MetasFiscais|4|1",
                              "MetasFiscais - Metas Receitas Anuais........: 1234.50|1|1",
                              "MetasFiscais - Metas Despesas Anuais.......: 1200000.00|1|1",
                              "MetasFiscais - Resultado Primário.............: -35000.13|1|1",
                              "MetasFiscais - Resultado Nominal.............: 42000.00|1|1",
                              "MetasFiscais - Montante da Divida Flutuante.: 125000.40|1|1",
                              "MetasFiscais - Montante da Divida Fundada.: 850000.00|1|1",
                              "ListaProgramaPriorizados|4|1",
                              "        Programa: 0001 EDUCAÇÃO DE QUALIDADE|1|1",
                              "        Programa: 0002 SAÚDE PARA TODOS|1|1",
                              "        Programa: 0007 GESTÃO ADMINISTRATIVA|1|1",
                              "        Programa: 0003 SANEAMENTO BÁSICO|1|1",
                          }));
    // The reminder before the initial file, then the outcome.
    EXPECT_EQ(e.mensagens.texts(),
              (QStringList{"Efetue a conferencia das Metas Fiscais no Módulo PPA/LDO > Menu LDO > Digitação da LDO > "
                           "Metas Fiscais, pois, após o armazenamento da LDO Inicial o mesmo não poderá ser alterado!",
                           "Arquivos gerados com sucesso!"}));
    const QByteArray b = e.arquivo(kInicial);
    // Only the LDO's own law is written; the alterations belong to the updated file.
    EXPECT_EQ(valores(b, "aux:Numero"), QStringList{"210/2014"});
    EXPECT_FALSE(texto(b).contains("MesExercicio"));
}

TEST(LdoArquivos, LawNumberWithPointsAndLetterKeepsItsDigits) {
    // Both added laws start in February and so fall in the first quadrimestre. Selection goes by
    // DTINIALT but the year in the number by DTLEI: law 7 starts in 2015 and is written as
    // 12345/2014. They come after law 5, which starts later, because the order is by CODLEI.
    test::ExecucaoLdo e(QString::fromUtf8(test::kLdoSql) +
                        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTINIALT, CODIGO)"
                        " VALUES (7, 'ALT', 'AL', '12.345-A', '2014-12-20', '2015-02-01', 107);\n"
                        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTINIALT, CODIGO)"
                        " VALUES (8, 'ALT', 'AL', '88', NULL, '2015-02-02', 108);\n");
    // An error in the memo changes the result but does not hold the file back.
    EXPECT_EQ(e.gera(1, 0), R::ComErros);
    // A law with a number and no date carries the year of the empty date, and the memo says so.
    EXPECT_EQ(valores(e.arquivo(kQuad1), "aux:Numero"),
              (QStringList{"210/2014", "320/2015", "330/2015", "12345/2014", "88/1899"}));
    // The memo names the law by its register code, CODIGO 108, and not by its CODLEI 8.
    EXPECT_EQ(
        e.run->logErros(),
        QStringList{"ERRO: A Data da Lei de Alteração do cadastro com o código 108 não foi informada! Entre no "
                    "módulo PPA/LDO no menu Alteração > 01 - Alterações clique no botão \"Cad.Leis\" e informe!"});
}

TEST(LdoArquivos, MissingLawNumbers) {
    // One number is empty and the other null, and both must count as missing.
    test::ExecucaoLdo e(QString::fromUtf8(test::kLdoSql) +
                        "UPDATE PPA_CADASTRO SET LEI = '' WHERE CODLEI = 4;\n"
                        "UPDATE PPA_CADASTRO SET LEI = NULL WHERE CODLEI = 2;\n");
    EXPECT_EQ(e.gera(1, 0), R::ComErros);
    // The messages follow the order of the laws, so the LDO's (code 2) comes before that of
    // alteration 104, and the two have different texts.
    EXPECT_EQ(
        e.run->logErros(),
        (QStringList{"ERRO: O Numero da Lei da LDO não foi informada! Entre no módulo PPA/LDO no menu PPA > 02 - "
                     "Lei do PPA e informe!",
                     "ERRO: O Numero da Lei de Alteração do cadastro com o código 104 não foi informada! Entre no "
                     "módulo PPA/LDO no menu Alteração > 01 - Alterações clique no botão \"Cad.Leis\" e informe!"}));
    // The section still counts three laws; only its state drops to 0.
    EXPECT_EQ(e.linhas().value(1), QStringLiteral("Legislacao|3|0"));
    // The file is written all the same.
    EXPECT_EQ(valores(e.arquivo(kQuad1), "aux:Numero"), (QStringList{"0/2015", "0/2015", "330/2015"}));
}

TEST(LdoArquivos, WithoutTheLdoEntry) {
    // The updated file starts its first quadrimestre on 1 January; the initial file logs the
    // missing law and its content begins with the summary.
    const QString sql = QString::fromUtf8(test::kLdoSql) + "DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO';\n";
    {
        test::ExecucaoLdo e(sql);
        // For the updated file a missing LDO entry is no error, so the same data succeeds here and
        // gives errors in the initial file.
        EXPECT_EQ(e.gera(1, 0), R::Sucesso) << e.run->logErros().join('\n').toStdString();
        EXPECT_EQ(valores(e.arquivo(kQuad1), "aux:Numero"), (QStringList{"320/2015", "330/2015"}));
    }
    {
        test::ExecucaoLdo e(sql);
        EXPECT_EQ(e.gera(0), R::ComErros);
        EXPECT_EQ(e.run->logErros(), QStringList{"ERRO: Lei da LDO não cadastrada!"});
        // This row stands where the law's own row would be, and in state 0.
        EXPECT_EQ(e.linhas().value(1), QStringLiteral("Leis/Decretos|1|0"));
        const QString t = texto(e.arquivo(kInicial));
        // The exact line break and indentation show that nothing comes between the opening of the
        // content and the summary.
        EXPECT_TRUE(t.contains("<LDOConteudo>\n    <SumarioLDO>")) << t.toStdString();
        EXPECT_FALSE(t.contains("Legislacao"));
    }
}

TEST(LdoArquivos, OnlyTwoTargetsGiveZeroForTheOthersWithoutTheBlockingLine) {
    // Leaves revenue (1) and expense (3) and removes the codes of both results. Because the table
    // still has rows, the targets count as found and the message about missing targets does not
    // appear.
    const QString sql = QString::fromUtf8(test::kLdoSql) + "DELETE FROM LDO_META WHERE COD NOT IN (1, 3);\n";
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        test::ExecucaoLdo e(sql);
        // Rows in state 0 do not by themselves turn the result into one with errors; here the memo
        // stays empty.
        EXPECT_EQ(e.gera(tipo, tipo ? 0 : -1), R::Sucesso);
        const QByteArray b = e.arquivo(tipo ? kQuad1 : kInicial);
        EXPECT_EQ(valores(b, "ResultadoPrimario"), QStringList{"0.00"});
        EXPECT_EQ(valores(b, "ResultadoNominal"), QStringList{"0.00"});
        EXPECT_EQ(valores(b, "MetasReceitasAnuais"), QStringList{"1234.50"});
        const QStringList l = e.linhas();
        // The amount is written as zero, and state 0 records that no row supplied it.
        EXPECT_TRUE(l.contains("MetasFiscais - Resultado Primário.............: 0.00|1|0"));
        EXPECT_TRUE(l.contains("MetasFiscais - Resultado Nominal.............: 0.00|1|0"));
        for (const QString& m : e.run->logErros()) EXPECT_FALSE(m.contains("ERRO IMPEDITIVO")) << m.toStdString();
        EXPECT_TRUE(e.run->logErros().isEmpty());
    }
}

TEST(LdoArquivos, NoTargetsNoDebtsNoFiles) {
    // Memo lines shared by both files, the debts before the targets. The \"\\r\" lies inside a
    // single memo entry, so the list is compared entry by entry and must not be split there.
    const QStringList comuns{
        "",
        "",
        "ERRO INDICATIVO: MODULO LDO: INFORMAÇÕES DA DIVIDA FLUTUANTE E FUNDADA NÃO ENCONTRADO! \rO ARQUIVO SERÁ "
        "GERADO "
        "COM OS VALORES DAS DIVIDAS ZERADOS!",
        kCorrigeZovran,
        "",
        "ERRO INDICATIVO: VALOR PROJETADO DA DIVIDA FLUTUANTE PARA O EXERCICIO ESTA ZERADO",
        kCorrigeZovran,
        "",
        "ERRO INDICATIVO: VALOR PROJETADO DA DIVIDA FUNDADA PARA O EXERCICIO ESTA ZERADO",
        kCorrigeZovran,
    };
    const QString zerados = QStringLiteral("O ARQUIVO SERÁ GERADO COM OS VALORES DAS METAS FISCAIS ZERADOS!");
    struct Caso {
        int tipo;
        // Only the message about the targets differs: the updated file calls it blocking and puts
        // an empty line before it, the initial one does neither.
        QStringList memo;
        // The updated file writes debts of zero as 0.00, while the initial file leaves the
        // elements out, hence the empty list.
        QStringList dividas;  // the two debt elements' values
    } casos[] = {
        {1,
         comuns + QStringList{"", "ERRO IMPEDITIVO: METAS FISCAIS NÃO ENCONTRADA! \r" + zerados, kCorrigeMetas},
         {"0.00", "0.00"}},
        {0, comuns + QStringList{"MODULO LDO: METAS FISCAIS NÃO ENCONTRADA! \r" + zerados, kCorrigeMetas}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // This SQL replaces the fixture's LDO rows, so targets and debts are empty, but it still
        // gives the laws their register codes. The data folder is empty too, which leaves the
        // loaders without any source.
        test::ExecucaoLdo e(QStringLiteral("UPDATE PPA_CADASTRO SET CODIGO = CODLEI;\n"));
        EXPECT_EQ(e.gera(c.tipo, c.tipo ? 0 : -1), R::ComErros);
        EXPECT_EQ(e.run->logErros(), c.memo);
        const QByteArray b = e.arquivo(c.tipo ? kQuad1 : kInicial);
        EXPECT_EQ(valores(b, "MetasReceitasAnuais") + valores(b, "MetasDespesasAnuais") +
                      valores(b, "ResultadoPrimario") + valores(b, "ResultadoNominal"),
                  (QStringList{"0.00", "0.00", "0.00", "0.00"}));
        EXPECT_EQ(valores(b, "MontanteDaDividaFlutuante") + valores(b, "MontanteDaDividaFundada"), c.dividas);
        const QStringList l = e.linhas();
        ASSERT_GE(l.size(), 10);
        // In both files four rows come before the six amounts, so the same positions serve for
        // either type.
        EXPECT_EQ(l.mid(4, 6), (QStringList{"MetasFiscais - Metas Receitas Anuais........: 0.00|1|0",
                                            "MetasFiscais - Metas Despesas Anuais.......: 0.00|1|0",
                                            "MetasFiscais - Resultado Primário.............: 0.00|1|0",
                                            "MetasFiscais - Resultado Nominal.............: 0.00|1|0",
                                            "MetasFiscais - Montante da Divida Flutuante.: 0.00|1|0",
                                            "MetasFiscais - Montante da Divida Fundada.: 0.00|1|0"}));
    }
}

TEST(LdoArquivos, FundedDebtOfZero) {
    // Code 1, the funded debt, keeps its row but with an amount of zero, which is not the same as
    // having no row.
    const QString sql = QString::fromUtf8(test::kLdoSql) + "UPDATE LDO_ZOVRAN SET VALOR = 0 WHERE CODIGO = 1;\n";
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        test::ExecucaoLdo e(sql);
        // A debt of zero is reported in the memo and so gives a result with errors, whereas the
        // missing targets of the earlier test do not.
        EXPECT_EQ(e.gera(tipo, tipo ? 0 : -1), R::ComErros);
        EXPECT_EQ(e.run->logErros(),
                  (QStringList{"", "ERRO INDICATIVO: VALOR PROJETADO DA DIVIDA FUNDADA PARA O EXERCICIO ESTA ZERADO",
                               kCorrigeZovran}));
        // State 1, because a row was found; without any debt data the same line is in state 0.
        EXPECT_TRUE(e.linhas().contains("MetasFiscais - Montante da Divida Fundada.: 0.00|1|1"));
        const QByteArray b = e.arquivo(tipo ? kQuad1 : kInicial);
        // The initial file omits only the debt that is zero; the floating one, with a value, is
        // still written.
        EXPECT_EQ(valores(b, "MontanteDaDividaFundada"), tipo ? QStringList{"0.00"} : QStringList{});
        EXPECT_EQ(valores(b, "MontanteDaDividaFlutuante"), QStringList{"125000.40"});
    }
}

TEST(LdoArquivos, TheModulesDataFilesStandInForEmptyTables) {
    test::ExecucaoLdo e(QStringLiteral("UPDATE PPA_CADASTRO SET CODIGO = CODLEI;\n"));
    // The files can be written after the run is set up, since they are read only during
    // generation. The codes are out of order and the column names in mixed case, so neither
    // position nor spelling may decide which amount goes where.
    ASSERT_TRUE(test::gravaArquivoLdo(
        e.pastaDados() + "/LDOMETAS.XML",
        test::pacoteLdo("<FIELD attrname=\"Cod\" fieldtype=\"i4\"/><FIELD attrname=\"vcrra\" fieldtype=\"r8\" "
                        "SUBTYPE=\"Money\"/>",
                        {"Cod=\"6\" vcrra=\"-10.5\"", "Cod=\"1\" vcrra=\"500\"", "Cod=\"3\" vcrra=\"400.25\"",
                         "Cod=\"5\" vcrra=\"7\""})));
    ASSERT_TRUE(test::gravaArquivoLdo(
        e.pastaDados() + "/LDOZOVRAN.XML",
        test::pacoteLdo("<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/><FIELD attrname=\"VALOR\" fieldtype=\"r8\"/>",
                        {"CODIGO=\"1\" VALOR=\"300\"", "CODIGO=\"2\" VALOR=\"20.125\""})));
    EXPECT_EQ(e.gera(1, 0), R::Sucesso) << e.run->logErros().join('\n').toStdString();
    const QByteArray b = e.arquivo(kQuad1);
    // Listed by element and not by code: code 5 is the primary result (7.00), 6 the nominal one
    // (-10.50), debt 2 the floating one, where 20.125 is rounded to 20.13, and debt 1 the funded
    // one.
    EXPECT_EQ(valores(b, "MetasReceitasAnuais") + valores(b, "MetasDespesasAnuais") + valores(b, "ResultadoPrimario") +
                  valores(b, "ResultadoNominal") + valores(b, "MontanteDaDividaFlutuante") +
                  valores(b, "MontanteDaDividaFundada"),
              (QStringList{"500.00", "400.25", "7.00", "-10.50", "20.13", "300.00"}));
}

TEST(LdoArquivos, AnUnreadableDataFileWritesNoFileAndTheRunGoesOn) {
    test::ExecucaoLdo e(QStringLiteral("UPDATE PPA_CADASTRO SET CODIGO = CODLEI;\n"));
    // The table of targets is empty, so this file is read; its DOCTYPE is refused even though the
    // entity is an internal one.
    ASSERT_TRUE(test::gravaArquivoLdo(e.pastaDados() + "/LDOMETAS.XML",
                                      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"e\">]><DATAPACKET/>"));
    // The loader's exception does not leave the run: it becomes a memo line and a result with
    // errors.
    EXPECT_EQ(e.gera(1, 0), R::ComErros);
    EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
    // The folder is checked besides the list of files, so a partly written file would be noticed
    // too.
    EXPECT_TRUE(QDir(e.pastaXml()).isEmpty());
    ASSERT_EQ(e.run->logErros().size(), 1);
    EXPECT_TRUE(e.run->logErros().front().startsWith("ERRO: ")) << e.run->logErros().front().toStdString();
    EXPECT_TRUE(e.run->logErros().front().contains("LDOMETAS.XML"));
    // The last row added (the section's) is in state 0; the error's box, then the closing message.
    EXPECT_EQ(e.linhas().last(), QStringLiteral("MetasFiscais|4|0"));
    const auto m = e.mensagens.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].caption, QStringLiteral("Atenção"));
    // The same text goes to both places, with the prefix added only in the memo.
    EXPECT_EQ("ERRO: " + m[0].text, e.run->logErros().front());
}

TEST(LdoArquivos, ACancelAtASectionWritesNoFile) {
    // One cancel comes at a section's row and the other in the middle of the list of programs,
    // when part of the content has already been produced.
    for (const char* secao : {"MetasFiscais", "        Programa: 0002 SAÚDE PARA TODOS"}) {
        SCOPED_TRACE(secao);
        test::ExecucaoLdo e;
        // The request is made inside the callback that announces the row, while the generator is
        // still working. The description must match exactly, leading blanks included.
        e.cancelaEm = QString::fromUtf8(secao);
        EXPECT_EQ(e.gera(1, 0), R::Cancelado);
        EXPECT_TRUE(e.run->arquivosGerados().isEmpty());
        EXPECT_TRUE(QDir(e.pastaXml()).isEmpty());
        EXPECT_EQ(e.mensagens.texts().last(), QStringLiteral("Operação Cancelada pelo Usuário!"));
    }
}

TEST(LdoArquivos, TheCompanionModuleNamedInTheSettingsMustBeInTheProgramsFolder) {
    const QString recusa =
        QStringLiteral("Geração do Arquivo XML não Permitida!!!\rEfetue a Atualização do Módulo PPA/LDO!!!");
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        test::ExecucaoLdo e;
        // The default name is there, the configured one is not.
        e.caminhos["MODULO_PPA_LDO"] = QStringLiteral("PLANEJA.EXE");
        EXPECT_EQ(e.gera(tipo, tipo ? 0 : -1), R::Recusado);
        // The refusal is the only box, for the initial file as well: the module is checked before
        // the reminder about the targets is shown.
        EXPECT_EQ(e.mensagens.texts(), QStringList{recusa});
        EXPECT_TRUE(QDir(e.pastaXml()).isEmpty());
        // Only the file name of the setting counts: the module is looked for in the program's folder.
        e.caminhos["MODULO_PPA_LDO"] = QStringLiteral("../outra/PLANEJA.EXE");
        // An empty file is enough, as only its presence under that name is checked. No folder
        // named outra is created, so following the setting's path would fail.
        QFile f(QDir(e.pastaPrograma()).filePath("PLANEJA.EXE"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Removes the refusal recorded above, so a failure prints only the second attempt's
        // messages.
        e.mensagens.clear();
        EXPECT_EQ(e.gera(tipo, tipo ? 0 : -1), R::Sucesso) << e.mensagens.texts().join('\n').toStdString();
        EXPECT_EQ(e.run->arquivosGerados().size(), 1);
    }
    test::ExecucaoLdo e;
    // Without a setting the default name is looked for. The fixture created that file, so it has
    // to be removed to bring about the refusal.
    QFile::remove(QDir(e.pastaPrograma()).filePath(QString::fromLatin1(kModuloPpaLdoPadrao)));
    EXPECT_EQ(e.gera(1, 0), R::Recusado);
    EXPECT_EQ(e.mensagens.texts(), QStringList{recusa});
}

TEST(LdoArquivos, StatementsDoNotGrowWithThePrograms) {
    // Indexed by size of the plan, then by type of file, so that the larger plan is compared with
    // the smaller one for the same file.
    db::StatementCounts contagem[2][2];
    for (int maior = 0; maior < 2; ++maior) {
        for (int tipo = 0; tipo < 2; ++tipo) {
            test::ExecucaoLdo e(QString::fromUtf8(test::kLdoSql) +
                                (maior ? QString::fromUtf8(test::kMaisProgramasSql) : QString()));
            // Reset after the fixture is built, or the statements of its set-up would be counted
            // with those of the generation.
            db::resetStatementCounts();
            EXPECT_EQ(e.gera(tipo, tipo ? 0 : -1), R::Sucesso);
            contagem[maior][tipo] = db::statementCounts();
        }
    }
    for (int tipo = 0; tipo < 2; ++tipo) {
        SCOPED_TRACE(tipo);
        // A query made once per program would raise these counts with the added programs; equal
        // counts mean that the programs are read in sets.
        EXPECT_EQ(contagem[0][tipo].prepared, contagem[1][tipo].prepared);
        EXPECT_EQ(contagem[0][tipo].executed, contagem[1][tipo].executed);
    }
}
