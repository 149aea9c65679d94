// The re-send file's run: what it writes for the marked rows of one entity and month, the checks
// that refuse a run (nothing written, an older file of the name left as it was), a failure in the
// middle of the run, and the file log and gauges it reports.
#include "db/reenvio_entidade/Fixture.h"

#include "platform/messages/MessageSink.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace zovran;
using incorporation::ReenvioEntidade;

namespace {

// Records the total gauge and lets a test act in the middle of a run. The highest position is kept
// beside the last one because a gauge that overshot and came back would still end on the right
// value.
struct Observador : monthly::RunObserver {
    int totalMax = 0, totalUltimo = 0, totalMaior = 0;
    std::function<void()> aoProcessar;  // what the window's pending messages do
    void processaEventos() override {
        // Most tests leave the hook unset, and calling an empty std::function would throw.
        if (aoProcessar) aoProcessar();
    }
    void progressoTotal(int posicao, int total) override {
        totalMax = total;
        totalUltimo = posicao;
        totalMaior = std::max(totalMaior, posicao);
    }
};

// The run for a typed entity code, as the window's entity box leaves it.
struct Geracao {
    // The whole run happens in this constructor, so a message sink has to be in place before a
    // Geracao is created. The run stays a member so that tests can read its file name and log
    // afterwards.
    Geracao(test::ReenvioFixture& f, const QString& digitado, int mesItem = 12, Observador* obs = nullptr)
        : run(f.db.connection(), f.configuracao(), obs) {
        // A zero-based position, not a month number: 0 is January, 2 selects the mark "03", 12 the
        // closing month "13", and -1 means that no month is chosen.
        run.RzMes = mesItem;
        run.editempresa = digitado;
        // Must come after the typed code is set and before gera(). Its answer is not looked at
        // here, so the refusal tests still reach gera() with a code that was not accepted.
        run.confereEmpresa();
        resultado = run.gera();
    }
    ReenvioEntidade run;
    ReenvioEntidade::Resultado resultado;
};

// Cuts out the text from the first de up to the first ate after it, both included, so a check
// applies to one element and not to a similar one elsewhere. If either is missing the result is
// empty, and a contains() on it fails. Bytes are taken as Latin-1, so the patterns used with it
// are plain ASCII.
QString elementos(const QByteArray& bytes, const QByteArray& de, const QByteArray& ate) {
    const qsizetype i = bytes.indexOf(de);
    const qsizetype j = bytes.indexOf(ate, i);
    return i < 0 || j < 0 ? QString() : QString::fromLatin1(bytes.mid(i, j - i + ate.size()));
}

}  // namespace

TEST(ReenvioEntidadeGeracao, WritesTheMarkedRowsOfTheEntityAndMonth) {
    test::ReenvioFixture f;
    msg::RecordingSink rec;
    // Messages reach rec only while this guard lives, hence its place before the run.
    msg::ScopedSink guard(rec);
    Geracao g(f, QStringLiteral("7"));
    // The steps below read the written file, so the test stops here if there is none and prints
    // the messages that explain why.
    ASSERT_EQ(g.resultado, ReenvioEntidade::Resultado::Gerado) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(g.run.arquivoGravado, f.arquivo(QStringLiteral("7")));
    const QByteArray b = test::leArquivo(g.run.arquivoGravado);
    EXPECT_EQ(test::validaReenvioEntidade(b), QString());
    // Comparing the whole list also fixes the order and shows that no warning came between. The
    // second text takes the entity's name from TABEMPRESA.
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Arquivo Gerado com Sucesso!!!"),
                                        QStringLiteral("O ARQUIVO DEVERÁ SER ENVIADO PELO USUÁRIO ZOVRAN DA ENTIDADE 7 "
                                                       "CÂMARA MUNICIPAL!!!")}));

    // The file carries the court code 4321, not the local entity number 7 that the file name uses.
    EXPECT_TRUE(b.contains("<gen:Entidade>4321</gen:Entidade>"));
    // The text in kSiafi before the code fills 29 characters, so the four from position 30 are
    // 6543.
    EXPECT_TRUE(b.contains("<gen:Municipio>6543</gen:Municipio>"));
    EXPECT_TRUE(b.contains("<gen:DataCriacaoXML>2016-01-20</gen:DataCriacaoXML>"));
    EXPECT_TRUE(
        b.contains("xsi:schemaLocation=\"http://tribunal.example/zovran/xml/cadastroscontabeis "
                   "../cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD\""));
    // Only entity 7's rows marked "13": three application codes, not the March, unmarked or other rows.
    EXPECT_EQ(b.count("<NomeCodigoAplicacao>"), 3);
    // These are rows 14, 16 and 15; each misses just one condition: the month, the mark, the
    // entity.
    EXPECT_FALSE(b.contains("MARCADO PARA MARCO") || b.contains("NAO MARCADO") || b.contains("DE OUTRA ENTIDADE"));
    // "N" the plain pair; "S" and an empty mark the FUNDEB pair; OperacaoCadastro last.
    EXPECT_TRUE(b.contains("<CodigoAplicacaoFixo>110</CodigoAplicacaoFixo>"));
    EXPECT_TRUE(b.contains("<CodigoAplicacaoFixoFundeb>262</CodigoAplicacaoFixoFundeb>"));
    EXPECT_TRUE(b.contains("<CodigoAplicacaoFixoFundeb>263</CodigoAplicacaoFixoFundeb>"));
    // The slice ends at the closing tag, so the pattern can only match if nothing follows
    // OperacaoCadastro inside the element; \s* leaves the indentation free.
    EXPECT_TRUE(elementos(b, "<NomeCodigoAplicacao>GERAL", "</CodigoAplicacao>")
                    .contains(QRegularExpression(
                        "</NomeCodigoAplicacao>\\s*<OperacaoCadastro>I</OperacaoCadastro>\\s*</CodigoAplicacao>")));
    // Digits number: "0042/A" is 42, "0012/15" is 1215.
    EXPECT_TRUE(elementos(b, "<ConvenioInicial>", "</ConvenioInicial>").contains("<gen:Numero>42</gen:Numero>"));
    // Taken from row 91: dropping the slash from "0012/15" leaves 001215, and as a number the
    // leading zeros go. In "0042/A" the letter goes as well.
    EXPECT_TRUE(elementos(b, "<TermosAditivosContrato>", "</TermosAditivosContrato>")
                    .contains("<gen:Numero>1215</gen:Numero>"));
    // Type 04: the number under gen:InscricaoGenerica with that Tipo; a blank address has no Endereco.
    const QString associacao = elementos(b, "<gen:InscricaoGenerica Tipo=\"04\">", "</CredorFornecedorDevedor>");
    // The slice is from row 32. Contract row 71 also has a type 04 document, but it comes later in
    // the file and the search takes the first match.
    EXPECT_TRUE(associacao.contains("<gen:Numero>778899</gen:Numero>"));
    // Row 32 mixes spaces, empty strings and NULLs in its address columns; all of them count as
    // blank.
    EXPECT_FALSE(associacao.contains("Endereco"));
    // A partial address holds only its non-blank values.
    EXPECT_TRUE(elementos(b, "<gen:CPF", "</CredorFornecedorDevedor>")
                    .contains(QRegularExpression(
                        "<Endereco>\\s*<gen:Cidade>CAMPINAS</gen:Cidade>\\s*<gen:UF>SP</gen:UF>\\s*</Endereco>")));
    // Contracts come before the agreement amendments.
    EXPECT_LT(b.indexOf("<ContratoInicial>"), b.indexOf("<TermosAditivosConvenio>"));
}

// Each case puts an older file where a run could write, then requires one message, the same bytes
// and no other file. A single message also shows that the first failed check ends the run.
TEST(ReenvioEntidadeGeracao, RefusalsWriteNothingAndKeepAnOlderFile) {
    struct Caso {
        const char* digitado;
        int mes;
        const char* mensagem;
        const char* antigo;  // the entity code of an older file that must stay
    } casos[] = {
        // Typed but not accepted: produces its own files, the city hall, not a code.
        {"5", 12, "Informe a Entidade a ser Gerada!!!", "5"},
        {"1", 12, "Informe a Entidade a ser Gerada!!!", "1"},
        {"X7", 12, "Informe a Entidade a ser Gerada!!!", "7"},
        {"", 12, "Informe a Entidade a ser Gerada!!!", "7"},
        // Accepted without court code, or with the code 0.
        {"8", 12, "Informe o Código do Zovran para a Entidade 8 !!!", "8"},
        {"10", 12, "Informe o Código do Zovran para a Entidade 10 !!!", "10"},
        {"7", -1, "Informe o Mês de Referência!!! ", "7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        test::ReenvioFixture f;
        // The older file has its own column because "X7" and an empty code name no entity. For
        // "X7" it is entity 7's file, the one that would be overwritten if the letter were
        // dropped.
        const QString antigo = f.arquivo(QString::fromLatin1(c.antigo));
        {
            // The inner block destroys the QFile before the run, which flushes and closes it;
            // otherwise the text could still be in the buffer when the file is read back.
            QFile a(antigo);
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            a.write("arquivo anterior");
        }
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        EXPECT_EQ(Geracao(f, QString::fromLatin1(c.digitado), c.mes).resultado, ReenvioEntidade::Resultado::Recusado);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(test::leArquivo(antigo), QByteArray("arquivo anterior"));
        // Listing the folder also catches a partial or temporary file left under another name.
        EXPECT_EQ(QDir(f.pastaXml()).entryList(QDir::Files), QStringList{QFileInfo(antigo).fileName()});
    }
}

TEST(ReenvioEntidadeGeracao, MissingMunicipalityCodeOrFolderStopsBeforeWriting) {
    struct Caso {
        const char* nome;
        const char* chave;
        const char* valor;  // nullptr: the key is missing
        const char* mensagem;
    } casos[] = {
        {"municipality code", "SIAFI_CODIGO", "SP - SEM CODIGO",
         "O código SIAFI não foi definido! Entre nas configurações iniciais e informe o código SIAFI do município!"},
        {"output folder of the exercise", "DIR2015", nullptr,
         "O diretório  onde serão salvos os arquivos XML não foi especificado! Entre na opção \"Configurações "
         "Iniciais\" e  especifique!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::ReenvioFixture f;
        // A null value removes the key; otherwise it is replaced. "SP - SEM CODIGO" has 15
        // characters, so nothing stands at position 30 and no municipality code can be read.
        if (c.valor)
            f.ini.insert(QString::fromLatin1(c.chave), QString::fromLatin1(c.valor));
        else
            f.ini.remove(QString::fromLatin1(c.chave));
        // Nothing goes into the working folder either.
        QTemporaryDir trabalho;
        // With no output folder, a bare file name would land in the working folder, so the run is
        // moved to an empty one where that would show.
        const QString antes = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // Only the result is kept, so the working folder can be put back before any check is made.
        const auto resultado = Geracao(f, QStringLiteral("7")).resultado;
        // The working folder belongs to the whole process. It has to be restored before trabalho
        // is destroyed, which deletes that folder, or later tests would run in a folder that is
        // gone.
        QDir::setCurrent(antes);
        EXPECT_EQ(resultado, ReenvioEntidade::Resultado::Recusado);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(QDir(f.pastaXml()).isEmpty());
        EXPECT_TRUE(QDir(trabalho.path()).isEmpty());
    }
}

TEST(ReenvioEntidadeGeracao, AnEntityWithoutBudgetBankOrPlanRowsTakesItsRegistersCourtCode) {
    // Entity 9 is known here only by its loaded registers: its court code is the one of its register.
    test::ReenvioFixture f(QStringLiteral(
        "INSERT INTO QVL_CAD_HISTORICO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMERO, ANO, UO, UE, "
        "HISTORICO, OPERACAO, REENVIO) VALUES (53, '03', '9', 9009, '2015', '300', 2015, 1, 10, 'AGUA TRATADA', 'I', "
        "'13');"));
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Geracao g(f, QStringLiteral("9"));
    ASSERT_EQ(g.resultado, ReenvioEntidade::Resultado::Gerado) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(g.run.arquivoGravado, f.arquivo(QStringLiteral("9")));
    const QByteArray b = test::leArquivo(g.run.arquivoGravado);
    // A file with a single section is still valid against the schema.
    EXPECT_EQ(test::validaReenvioEntidade(b), QString());
    EXPECT_TRUE(b.contains("<gen:Entidade>9009</gen:Entidade>"));
    // Row 53, inserted above, is the only marked row of entity 9.
    EXPECT_EQ(b.count("<HistoricoEmpenho>"), 1);
    EXPECT_TRUE(b.contains("<Historico>AGUA TRATADA</Historico>"));
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Arquivo Gerado com Sucesso!!!")));
}

TEST(ReenvioEntidadeGeracao, AFailureInASectionLeavesTheOlderFileAndMarksTheRow) {
    // An agreement number without digits cannot be written.
    test::ReenvioFixture f(
        QStringLiteral("UPDATE QVL_CAD_CONVENIOINICIAL SET NUMEROCONVENIO = 'S/N' WHERE CODIGO = 61;"));
    const QString antigo = f.arquivo(QStringLiteral("7"));
    {
        QFile a(antigo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("arquivo anterior");
    }
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Geracao g(f, QStringLiteral("7"));
    const ReenvioEntidade* run = &g.run;
    // Falha differs from Recusado: the initial checks passed and the run stopped while it was
    // building the file.
    EXPECT_EQ(g.resultado, ReenvioEntidade::Resultado::Falha);
    // Exactly one message, so the two closing messages of a successful run do not follow the
    // error.
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].caption, QStringLiteral("Atenção"));
    // The digits rule that turns "0042/A" into 42 finds no digit in "S/N", and the conversion to a
    // number fails.
    EXPECT_TRUE(rec.messages()[0].text.contains("is not a valid integer value"))
        << rec.messages()[0].text.toStdString();
    EXPECT_EQ(test::leArquivo(antigo), QByteArray("arquivo anterior"));
    // Sections before the agreements had already been handled by then, yet no part of the new file
    // is left in the folder.
    EXPECT_EQ(QDir(f.pastaXml()).entryList(QDir::Files), QStringList{QFileInfo(antigo).fileName()});
    ASSERT_FALSE(run->logArquivos().empty());
    // The log ends at the section that failed: the sections after it get no row, and its state
    // tells the user where the wrong data is.
    EXPECT_EQ(run->logArquivos().back().descricao, QStringLiteral("ConvenioInicial"));
    EXPECT_EQ(run->logArquivos().back().estado, int(monthly::DadosIncorretos));
}

TEST(ReenvioEntidadeGeracao, LogRowsAndGauges) {
    test::ReenvioFixture f;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Observador obs;
    Geracao g(f, QStringLiteral("7"), 12, &obs);
    const ReenvioEntidade* run = &g.run;
    ASSERT_EQ(g.resultado, ReenvioEntidade::Resultado::Gerado);
    // The log holds the bare file name, without the folder that arquivogravado carries.
    const QString nome = QStringLiteral("CadastrosContabeis_A_Reenvio_entidade_tulk_7_2015_13º Encerramento .XML");
    // In the order the sections are written. Descritor is the header and counts 1; the other
    // counts are the fixture's rows of entity 7 marked "13", for example 11, 12 and 13 for
    // CodigoAplicacao. They are compared as text.
    const std::pair<const char*, const char*> esperado[] = {
        {"Descritor", "1"},
        {"CodigoAplicacao", "3"},
        {"DomicilioBancario", "2"},
        {"CredorFornecedorDevedor", "3"},
        {"InscricaoGenerica", "1"},
        {"HistoricoEmpenho", "2"},
        {"ConvenioInicial", "1"},
        {"ContratoInicial", "1"},
        {"TermosAditivosConvenio", "1"},
        {"TermosAditivosContrato", "1"},
    };
    // Stops the test on a different size, since the loop below indexes the log by position.
    ASSERT_EQ(run->logArquivos().size(), std::size(esperado));
    for (size_t k = 0; k < std::size(esperado); ++k) {
        const auto& l = run->logArquivos()[k];
        EXPECT_EQ(l.nome, nome);
        EXPECT_EQ(l.descricao, QString::fromLatin1(esperado[k].first));
        EXPECT_EQ(l.registros, QString::fromLatin1(esperado[k].second));
        EXPECT_EQ(l.estado, int(monthly::Gerado));
    }
    // The run's steps: the header's two, two per section.
    EXPECT_EQ(obs.totalMax, 19);
    // Last and highest position both equal the total: the gauge ends full and never passes its
    // end.
    EXPECT_EQ(obs.totalUltimo, 19);
    EXPECT_EQ(obs.totalMaior, 19);
}

TEST(ReenvioEntidadeGeracao, NoMarkedRowsGivesTheHeaderOnlyAndAnotherMonthItsName) {
    test::ReenvioFixture f;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    // March: only the application code marked "03".
    Geracao marco(f, QStringLiteral("7"), 2);
    ASSERT_EQ(marco.resultado, ReenvioEntidade::Resultado::Gerado);
    // Unlike the closing month, this month's name has no trailing space.
    EXPECT_EQ(marco.run.arquivoGravado, f.arquivo(QStringLiteral("7"), QStringLiteral("Março")));
    // Row 14, the one the runs for month 13 leave out.
    EXPECT_EQ(test::leArquivo(marco.run.arquivoGravado).count("<NomeCodigoAplicacao>"), 1);
    // January: nothing marked, no ListaCadastros.
    Geracao janeiro(f, QStringLiteral("7"), 0);
    // Having nothing to send is not a refusal: the run succeeds and writes a file.
    ASSERT_EQ(janeiro.resultado, ReenvioEntidade::Resultado::Gerado);
    const QByteArray b = test::leArquivo(janeiro.run.arquivoGravado);
    // The list element is left out altogether instead of being written empty, and the file stays
    // valid without it.
    EXPECT_FALSE(b.contains("ListaCadastros"));
    EXPECT_EQ(test::validaReenvioEntidade(b), QString());
}

TEST(ReenvioEntidadeGeracao, AStartWhileARunGoesOnIsRefused) {
    test::ReenvioFixture f;
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    Observador obs;
    // Built by hand and not through Geracao, because the hook below needs the run object before
    // gera() starts.
    ReenvioEntidade run(f.db.connection(), f.configuracao(), &obs);
    run.RzMes = 12;
    run.editempresa = QStringLiteral("7");
    ASSERT_TRUE(run.confereEmpresa());
    // "Gerar arquivos" pressed again while the run processes pending messages.
    std::vector<ReenvioEntidade::Resultado> segundas;
    // The inner call happens on the same thread, inside the outer gera(). It must return before it
    // processes events itself, or this hook would call gera() again without end.
    obs.aoProcessar = [&] { segundas.push_back(run.gera()); };
    EXPECT_EQ(run.gera(), ReenvioEntidade::Resultado::Gerado);
    // Without this the loop below would pass even if the hook had never been called.
    ASSERT_FALSE(segundas.empty());
    for (auto r : segundas) EXPECT_EQ(r, ReenvioEntidade::Resultado::Recusado);
    // The refused starts neither cleared the log of the run in progress nor added rows to it.
    EXPECT_EQ(run.logArquivos().size(), 10u);
    // So a refused second start shows no message of its own.
    EXPECT_EQ(rec.texts().size(), 2);  // the two closing messages of the one run
    // The running state is released at the end, so a later start is possible.
    EXPECT_FALSE(run.emExecucao());
}

TEST(ReenvioEntidadeGeracao, SchemaNameOfTheExercise) {
    struct Caso {
        int mexer;
        const char* configurado;  // the data module's LAYOUT_CADASTROSCONTABEIS; empty: none
        const char* esquema;
    } casos[] = {
        {2015, "", "ZOVRAN_CADASTROSCONTABEIS_2015_A"},
        {2013, "", "ZOVRAN_CADASTROSCONTABEIS_2014_A"},
        {2013, "ZOVRAN_CADASTROSCONTABEIS_2014_A", "ZOVRAN_CADASTROSCONTABEIS_2014_A"},
    };
    // The 2013 exercise gives the 2014_A schema both without a configured name and with one, so
    // the schema year need not be the exercise year.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mexer);
        // Runs after the base rows and so overrides their MEXER of 2015.
        test::ReenvioFixture f(QStringLiteral("UPDATE CADCLI SET MEXER = %1;").arg(c.mexer));
        // The fixture sets only DIR2015, and without this key the 2013 cases would be refused for
        // a missing folder. For 2015 it writes the same value again.
        f.ini.insert(QStringLiteral("DIR%1").arg(c.mexer), f.pastaXml() + u'/');
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        // A copy, so the schema name can be set for this case alone; its ini lookup still reads
        // from f.
        auto cfg = f.configuracao();
        cfg.esquema = QString::fromLatin1(c.configurado);
        ReenvioEntidade run(f.db.connection(), cfg);
        run.RzMes = 12;
        run.editempresa = QStringLiteral("7");
        run.confereEmpresa();
        ASSERT_EQ(run.gera(), ReenvioEntidade::Resultado::Gerado);
        // Compared by its ending because arquivo() always builds the 2015 name.
        EXPECT_TRUE(run.arquivoGravado.endsWith(QStringLiteral("_tulk_7_%1_13º Encerramento .XML").arg(c.mexer)));
        const QByteArray b = test::leArquivo(run.arquivoGravado);
        EXPECT_TRUE(b.contains("../cadcontabeis/" + QByteArray(c.esquema) + ".XSD\""));
        // The year in the header follows the exercise, 2013, even where the schema is named
        // 2014_A.
        EXPECT_TRUE(b.contains("<gen:AnoExercicio>" + QByteArray::number(c.mexer) + "</gen:AnoExercicio>"));
    }
}
