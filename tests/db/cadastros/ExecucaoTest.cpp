// The package inside a monthly run: the re-send question, the supplier clean-up question, a
// cancellation, and the bank accounts of an entity other than 1 under CONTATCE.
#include "db/cadastros/Fixture.h"

#include <gtest/gtest.h>

using namespace zovran;

namespace {

// The month is spelled out in the text, so this constant fits runs of month 3 and no others.
const QString kPerguntaReenvio =
    QStringLiteral("Deseja Gerar o Arquivo de Reenvio dos Cadastros Contábeis referente ao Mês de Março?");

// Compares whole texts, not parts of them: a change of one character in a message makes this
// false.
bool perguntou(const msg::RecordingSink& rec, const QString& texto) { return rec.texts().contains(texto); }

// Sets the cancel request when the file's name is shown, before the first section.
class CancelaNoInicio : public monthly::RunObserver {
public:
    // Keeps a reference to the caller's pointer, not a copy of it. The observer can thus be built
    // before the run exists and still see the run assigned later; the pointer variable must
    // outlive the observer.
    explicit CancelaNoInicio(monthly::MonthlyRun*& r) : run(r) {}
    // Makes one request per observer. Without feito, a declined cancellation would be requested
    // again at the next file name. While the pointer is still null nothing happens and the one
    // request is not used up.
    void arquivoAtual(const QString&) override {
        if (run && !feito) {
            feito = true;
            // This is a request, not a stop: the run reacts by asking "Cancelar?", and the answer
            // decides.
            run->cancelFlag = 1;
        }
    }
    monthly::MonthlyRun*& run;
    bool feito = false;
};

}  // namespace

// The mark has to equal the month of the run: REENVIO '4' raises no question in month 3, REENVIO
// '3' does. A no leaves the one normal file, a yes adds the resend file as the second.
TEST(CadastrosExecucao, ResendQuestionOnlyForMarksOfTheMonth) {
    struct Caso {
        const char* sql;
        bool pergunta;
        bool resposta;
        int arquivos;
    };
    const Caso casos[] = {
        {"", false, false, 1},
        {"UPDATE DESFOR SET REENVIO = '4', TIPOREENVIO = 'INCLUSAO' WHERE CODIF = 13;", false, false, 1},
        {"UPDATE DESFOR SET REENVIO = '3', TIPOREENVIO = 'INCLUSAO' WHERE CODIF = 13;", true, false, 1},
        {"UPDATE CADCONVADITAMENTO SET REENVIO = '3', TIPOREENVIO = 'INCLUSAO';", true, true, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        test::MunicipioCadastros m(QString::fromUtf8(c.sql));
        msg::RecordingSink rec;
        // Declared after the sink it refers to, so it is destroyed first.
        msg::ScopedSink guard(rec);
        // Queued before the run starts, since the question comes up inside gera(). It is queued in
        // the cases without a question too.
        rec.queueAnswer(c.resposta);
        auto r = m.run(3);
        ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        EXPECT_EQ(perguntou(rec, kPerguntaReenvio), c.pergunta);
        // An ASSERT because the second file is read by index below.
        ASSERT_EQ(r->arquivosGerados().size(), c.arquivos);
        if (c.arquivos == 2) {
            EXPECT_TRUE(
                r->arquivosGerados()[1].endsWith("BALANCETE-ISOLADO_Reenvio_2015_03_Março_Cadastros-Contabeis_A.XML"));
            const QByteArray reenvio = test::leArquivo(r->arquivosGerados()[1]);
            // Only the marked amendment; the convention amendment is "INCLUSAO" in both forms.
            EXPECT_EQ(reenvio.count("<TermosAditivosConvenio>"), 1);
            // One operation in the whole file means that no unmarked register came along with the
            // amendment.
            EXPECT_EQ(reenvio.count("<OperacaoCadastro>"), 1);
            EXPECT_EQ(test::validaCadastros(reenvio), QString());
        }
    }
}

// Supplier 40 is referenced nowhere in this SQL, while 41, 42 and 43 are held by a budget, an
// asset and a commitment row in turn. A yes removes 40 and leaves the other three; a no leaves all
// four.
TEST(CadastrosExecucao, NamelessSuppliersRemovedOnlyOnYesAndOnlyWhenUnreferenced) {
    const QString sql = QStringLiteral(
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (40, '');\n"
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (41, NULL);\n"
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (42, NULL);\n"
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (43, '');\n"
        "INSERT INTO FCADORC (ID, CODIF) VALUES (1, 41);\n"
        "INSERT INTO CADPAT (ID, CODIF) VALUES (1, 42);\n"
        "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, CODIF, FICHA, VADEM, PRODU) VALUES (9, '1', 'OR', "
        "'2015-01-10', 43, 1, 1, 'EMPENHO DE JANEIRO');\n");
    // The number of suppliers is part of the compared text, so the count is checked along with the
    // wording.
    const QString pergunta = QStringLiteral(
        "Foram encontrados no cadastro de fornecedores 3 fornecedores sem nome. Esses fornecedores não estão sendo "
        "utilizados na contabilidade e podem ocasionar erros na geração do arquivo XML.Deseja que o sistema "
        "elimine-os?");
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        test::MunicipioCadastros m(sql);
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        rec.queueAnswer(sim);
        auto r = m.run(3);
        // The result is not checked here: the question and the suppliers left in the table are
        // what counts.
        r->gera();
        EXPECT_TRUE(perguntou(rec, pergunta)) << rec.texts().join("\n").toStdString();
        QList<int> restantes;
        // Starting at 40 keeps the fixture's own suppliers out of the comparison, and the ordering
        // makes the list comparable.
        for (const auto& row : db::query(m.cn(), "SELECT CODIF FROM DESFOR WHERE CODIF >= 40 ORDER BY CODIF"))
            restantes << row["CODIF"].toInt();
        EXPECT_EQ(restantes, sim ? QList<int>({41, 42, 43}) : QList<int>({40, 41, 42, 43}));
    }
}

// Both answers to the same request: a yes must leave the folder empty, a no must let the run go on
// to its file.
TEST(CadastrosExecucao, ConfirmedCancelWritesNoFileDeclinedCancelWritesIt) {
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma);
        test::MunicipioCadastros m;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        rec.queueAnswer(confirma);
        monthly::MonthlyRun* alvo = nullptr;
        // The pointer is still null here and is filled once the run exists. Declaring the observer
        // before the run also means that the run, which holds its address, is destroyed first.
        CancelaNoInicio obs(alvo);
        auto r = m.run(3);
        alvo = r.get();
        r->setObserver(&obs);
        r->gera();
        EXPECT_TRUE(rec.texts().contains(QStringLiteral("Cancelar?")));
        // Lists the folder itself instead of asking the run for its files, so a partial file left
        // behind by a cancelled run would be found as well.
        const QStringList arquivos = QDir(m.pastaXml()).entryList(QDir::Files);
        // One comparison serves both rounds: an empty folder when the cancel is confirmed, at
        // least one file when it is declined.
        EXPECT_EQ(arquivos.isEmpty(), confirma) << arquivos.join(",").toStdString();
    }
}

TEST(CadastrosExecucao, CourtRegisteredAccountsOfAnyEntityOfTheFilter) {
    // The chamber's account, with its court-registered numbers, in the chamber's own file.
    test::MunicipioCadastros m(QStringLiteral(
        "UPDATE CADCLI SET CONTATCE = 'S';\n"
        "UPDATE DESCON SET CONTA_XML = '55555', DV_CONTA_XML = '5', AGENCIA_XML = '01234', DVAGENCIA_XML = '9' "
        "WHERE ID = 3;\n"));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    // Has to come before gera(). If the choice failed, the run would not be for the chamber and
    // the checks below would mean nothing, hence the ASSERT.
    ASSERT_TRUE(r->escolheEntidade(QStringLiteral("2")));
    r->gera();
    // value(0) yields an empty name when no file was made, where indexing would go out of range;
    // the count below then reports the failure.
    const QByteArray bytes = test::leArquivo(r->arquivosGerados().value(0));
    EXPECT_EQ(bytes.count("<DomicilioBancario>"), 1) << bytes.toStdString();
    // The line end and indentation in the pattern tie the check digit to the agency right before
    // it; two separate searches could match different accounts.
    EXPECT_TRUE(bytes.contains("<CodigoAgencia>01234</CodigoAgencia>\r\n      <DVCodigoAgencia>9</DVCodigoAgencia>"));
    EXPECT_TRUE(bytes.contains("<ContaCorrente>55555</ContaCorrente>\r\n      <DVContaCorrente>5</DVContaCorrente>"));
    EXPECT_TRUE(bytes.contains("<NomeContaCorrente>CAMARA MOVIMENTO</NomeContaCorrente>"));
}

// Three stages on one database, and their order matters: the client's own run shows the tables
// empty, the chamber's run fills them, and the joint run then has to carry those rows.
TEST(CadastrosExecucao, AnotherEntitysIsolatedFileIsStagedForTheJointRun) {
    test::MunicipioCadastros m;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // Adds up the rows of three staging tables in one number. RDB$DATABASE is Firebird's one-row
    // system table, so the select gives exactly one result.
    const auto staged = [&] {
        return db::scalar(m.cn(),
                          "SELECT (SELECT COUNT(*) FROM QVL_CAD_APLICACAO) + (SELECT COUNT(*) FROM "
                          "QVL_CAD_HISTORICO) + (SELECT COUNT(*) FROM QVL_CAD_BANCARIO) FROM RDB$DATABASE")
            .toInt();
    };
    // The client's own entity stages nothing.
    ASSERT_EQ(m.run(3)->gera(), monthly::MonthlyRun::Resultado::Sucesso);
    EXPECT_EQ(staged(), 0);

    // Makes a new run for the chamber at each call, as a user generating the month again would.
    // Running it twice shows whether the second run adds to the first: 3 rows must stay 3, not
    // become 6.
    const auto camara = [&] {
        auto r = m.run(3);
        EXPECT_TRUE(r->escolheEntidade(QStringLiteral("2")));
        EXPECT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    };
    camara();
    EXPECT_EQ(staged(), 3);  // its application code, its commitment and its bank account
    camara();                // a new file of the month replaces the rows
    EXPECT_EQ(staged(), 3);

    // The second argument 1 asks for the joint package. No entity is chosen for it, and it has to
    // come after the chamber's runs, whose rows it picks up.
    auto conjunto = m.run(3, 1);
    ASSERT_EQ(conjunto->gera(), monthly::MonthlyRun::Resultado::Sucesso)
        << conjunto->logErros().join("\n").toStdString();
    const QByteArray bytes = test::leArquivo(conjunto->arquivosGerados().value(0));
    // The three checks match the three staged kinds: the application code, the commitment through
    // its budget unit, and the bank account.
    EXPECT_TRUE(bytes.contains("<NomeCodigoAplicacao>SO DA CAMARA</NomeCodigoAplicacao>"));
    EXPECT_TRUE(bytes.contains("<UnidadeOrcamentaria>21</UnidadeOrcamentaria>\r\n      <UnidadeExecutora>211<"));
    EXPECT_TRUE(bytes.contains("<ContaCorrente>55555</ContaCorrente>"));
    EXPECT_EQ(test::validaCadastros(bytes), QString());
}

// Two codes are used on the same account, 007 on 31 December and 008 the day before. Only 007 may
// appear in the file of month 13.
TEST(CadastrosExecucao, PartialClosingMonthTakesOnlyRegistersFirstUsedOn31December) {
    test::MunicipioCadastros m(
        QString::fromUtf8(zovran::test::kEncerramentoSql) +
        QStringLiteral(
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('300', '007', 'ULTIMO DIA');\n"
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('300', '008', 'PENULTIMO DIA');\n"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO) VALUES "
            "(401, 1, '2015-12-31', '111110102', 5, 1, 0, '300', '007');\n"
            "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO) VALUES "
            "(402, 1, '2015-12-30', '111110102', 5, 1, 0, '300', '008');\n"));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // Month 13 is the partial closing, which shows in the file name as both the number and the
    // label.
    auto r = m.run(13);
    r->gera();
    const QString arquivo = r->arquivosGerados().value(0);
    EXPECT_TRUE(arquivo.endsWith(
        QStringLiteral("BALANCETE-ISOLADO_2015_13_13º Encerramento Parcial_Cadastros-Contabeis_A.XML")))
        << arquivo.toStdString() << r->logErros().join("\n").toStdString();
    const QByteArray bytes = test::leArquivo(arquivo);
    // The count excludes 008 and any code of the fixture itself; the next check tells that the one
    // left is 007.
    EXPECT_EQ(bytes.count("<CodigoAplicacao>"), 1) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<NomeCodigoAplicacao>ULTIMO DIA</NomeCodigoAplicacao>"));
    // Amendments go by the month of their date: month 13 has none.
    EXPECT_FALSE(bytes.contains("<TermosAditivos"));
}

TEST(CadastrosExecucao, CourtLoadedClientSendsGenericInscriptionsAndStoredNumbers) {
    // With CARREGA_XML the party kinds 04..09 are generic inscriptions, contracts keep their stored
    // court number and conventions their number as stored.
    test::MunicipioCadastros m(
        QStringLiteral("UPDATE CADCLI SET CARREGA_XML = 'S';\n"
                       "UPDATE CONTRATOS SET CONTRATO_XML = '12A' WHERE CODIGO = '0012/15';\n"));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    const QByteArray bytes = test::leArquivo(r->arquivosGerados().value(0));
    // The element holds an inner one of the same name. The party's kind goes into the Tipo
    // attribute and its code into the number, in place of a supplier record.
    EXPECT_TRUE(
        bytes.contains("<InscricaoGenerica>\r\n      <InscricaoGenerica Tipo=\"05\">\r\n        "
                       "<gen:Numero>12</gen:Numero>\r\n      </InscricaoGenerica>\r\n      <Nome>ASSOCIACAO DE "
                       "MORADORES</Nome>\r\n      <OperacaoCadastro>INCLUSAO</OperacaoCadastro>"))
        << bytes.toStdString();
    // The stored 12A is written as it stands, letter included, with the year in its own element.
    // The process number below still comes from the contract's code, 0012/15, with the year in
    // four digits.
    EXPECT_TRUE(bytes.contains("<gen:Numero>12A</gen:Numero>\r\n        <gen:Ano>2015</gen:Ano>\r\n      </Numero>"));
    EXPECT_TRUE(bytes.contains("<NumeroProcessoNoOrgao>0012/2015</NumeroProcessoNoOrgao>"));
    // The convention's number keeps its slash and is not split into number and year.
    EXPECT_TRUE(bytes.contains("<gen:Numero>12/14</gen:Numero>"));
    EXPECT_EQ(test::validaCadastros(bytes), QString());
}

TEST(CadastrosExecucao, StagedSuppliersAndGenericInscriptionsKeepTheirColumns) {
    // One staging table, two kinds of record: a court-loaded client sends supplier 12 (kind "05")
    // as a generic inscription, staged as kind "09" without an address.
    test::MunicipioCadastros m(QStringLiteral("UPDATE CADCLI SET CARREGA_XML = 'S';\n"));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3);
    // The chamber is chosen because the client's own entity stages nothing; its code 2 then shows
    // in the fourth field of the rows.
    ASSERT_TRUE(r->escolheEntidade(QStringLiteral("2")));
    r->gera();
    // Each staged record becomes one text line. The values are trimmed so that column padding does
    // not count, and a null street is spelled "null" to tell it from an empty one.
    QStringList linhas;
    for (const auto& row : db::query(m.cn(),
                                     "SELECT TIPO, NOME, LOGRADOURO, ENTIDADE_TULK, MES FROM QVL_CAD_FORNECEDOR "
                                     "ORDER BY TIPO"))
        linhas << row["TIPO"].toTrimmed() + u'|' + row["NOME"].toTrimmed() + u'|' +
                      (row["LOGRADOURO"].isNull() ? QStringLiteral("null") : row["LOGRADOURO"].toTrimmed()) + u'|' +
                      row["ENTIDADE_TULK"].toTrimmed() + u'|' + row["MES"].toTrimmed();
    // The middle row has a placeholder street and the last a real null, so the two kinds of record
    // must not share the address rule.
    EXPECT_EQ(linhas, (QStringList{"01|PAPELARIA D OESTE LTDA|RUA DAS FLORES 100|2|03",
                                   "02|JOSE DA SILVA|Nao definido|2|03", "09|ASSOCIACAO DE MORADORES|null|2|03"}));
}

// Both inserted rows belong to entity 2 and year 2015 and differ in month, 03 against 04, so the
// month alone keeps ABRIL out.
TEST(CadastrosExecucao, JointRunCarriesTheLoadedGenericInscriptionsAfterTheStagedSuppliers) {
    // A loaded file's generic inscriptions are staged in their own table; April's row stays out.
    test::MunicipioCadastros m(
        QString::fromUtf8(test::kConjuntoSql) +
        QStringLiteral("INSERT INTO QVL_CAD_GENERICA (CODIGO, MES, ENTIDADE_TULK, EXERC, TIPO, NUMERO, NOME, OPERACAO) "
                       "VALUES (0, '03', '2', '2015', '07', '8899', 'CONSORCIO INTERMUNICIPAL', 'INCLUSAO');\n"
                       "INSERT INTO QVL_CAD_GENERICA (CODIGO, MES, ENTIDADE_TULK, EXERC, TIPO, NUMERO, NOME, OPERACAO) "
                       "VALUES (0, '04', '2', '2015', '07', '1111', 'ABRIL', 'INCLUSAO');\n"));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.run(3, 1);
    ASSERT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
    const QByteArray bytes = test::leArquivo(r->arquivosGerados().value(0));
    const QByteArray carregada =
        "<InscricaoGenerica>\r\n      <InscricaoGenerica Tipo=\"07\">\r\n        "
        "<gen:Numero>8899</gen:Numero>\r\n      </InscricaoGenerica>\r\n      <Nome>CONSORCIO "
        "INTERMUNICIPAL</Nome>\r\n      <OperacaoCadastro>INCLUSAO</OperacaoCadastro>";
    const qsizetype i = bytes.indexOf(carregada);
    // Checked first because a missing block gives -1, which would make the position checks below
    // misleading.
    ASSERT_GE(i, 0) << bytes.toStdString();
    EXPECT_GT(i, bytes.indexOf("<Nome>SINDICATO DOS SERVIDORES</Nome>"));
    // lastIndexOf, so the block must follow the start of the last supplier, not just of the first.
    EXPECT_GT(i, bytes.lastIndexOf("<CredorFornecedorDevedor>"));
    // Also fails when the file has no commitment history, as indexOf is then -1 and the position
    // cannot be below it.
    EXPECT_LT(i, bytes.indexOf("<HistoricoEmpenho>"));
    EXPECT_FALSE(bytes.contains("<Nome>ABRIL</Nome>"));
    EXPECT_EQ(test::validaCadastros(bytes), QString());
}
