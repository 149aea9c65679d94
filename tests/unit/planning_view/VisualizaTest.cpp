// The planning file viewer's reader: the repository's transformation files read the three kinds of
// planning file into the record sets the viewer shows (values as the grids show them), and the
// open steps of a tab refuse, keep or empty what the tab shows as the window does.
#include "Instalacao.h"
#include "core/data/UPath.h"
#include "core/planning/VisualizaPlanejamento.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <functional>

using namespace zovran;
using namespace zovran::planning::visualiza;
using test::Instalacao;

namespace {

// Gives the repository's own copy of the tab's transformation file, so the reading tests need no
// installation folder; the Aberturas tests use the copies that Instalacao makes.
QString transformacao(Aba aba) {
    return QStringLiteral(ZOVRAN_SOURCE_DIR "/data/auxiliares/") + infoAba(aba).arquivoTransformacao;
}

// Shares the loaded transformation with the reader and returns the result as text: a DOC line for
// the document record, then the REC lines. Nothing is caught here, so ErroLeitura and
// text::ConvertError reach the tests that expect them.
QStringList le(Aba aba, const QString& arquivo) {
    auto t = std::make_shared<const Transformacao>(carregaTransformacao(transformacao(aba)));
    return leArquivo(t, arquivo).linhas();
}

TEST(VisualizaLeitura, EachKindOfFileGivesItsRecordSetsAsTheGridsShowThem) {
    struct Caso {
        Aba aba;
        const char* arquivo;
        QStringList linhas;
    };
    // A REC line names the set and its position, counted from 0 within the parent:
    // AcaoDoProgramaLOA[1] is the second action of program 0, while IndicadorAnual[0] starts again
    // under program 1. The LOA program codes are integers, as a later test checks, so the zeros of
    // 0900 come from the way they are shown.
    const std::vector<Caso> casos = {
        {Aba::LoaInicial,
         "LOA_INICIAL.XML",
         {"DOC AnoExercicio=2015|TipoDocumento=PLAN-LOA-INICIAL|Entidade=7|Municipio=3550|DataCriacaoXML=20/01/2015|"
          "QuantidadeProgramas=3|DespesaTotalProgramas=1,234,567.50|DespesaTotalAcoes=-12.00",
          "REC Legislacao[0]|Tipo=03|Numero=1200/2014",
          "REC ProgramaContinuadoAnual[0]|CodigoPrograma=0001|Orgao=1|UO=2|UE=3|CustoAnualPrograma=1,000.00",
          "REC ProgramaContinuadoAnual[0]/IndicadorAnual[0]|CodigoIndicador=|IndiceRecente=0|IndiceFuturo=12.5",
          "REC ProgramaContinuadoAnual[0]/AcaoDoProgramaLOA[0]|Orgao=1|UO=2|UE=3|FuncaoGoverno=04|SubfuncaoGoverno=122|"
          "CodigoAcao=2001|QuantidadeMetaFisica=20|ValorCustoFinanceiro=600.00",
          "REC ProgramaContinuadoAnual[0]/AcaoDoProgramaLOA[1]|Orgao=1|UO=2|UE=4|FuncaoGoverno=10|SubfuncaoGoverno=301|"
          "CodigoAcao=1002|QuantidadeMetaFisica=12.5|ValorCustoFinanceiro=400.00",
          "REC ProgramaContinuadoAnual[1]|CodigoPrograma=0012|Orgao=0|UO=0|UE=0|CustoAnualPrograma=234,567.50",
          "REC ProgramaContinuadoAnual[1]/IndicadorAnual[0]|CodigoIndicador=31|IndiceRecente=1.25|IndiceFuturo=2",
          "REC ProgramaNaoContinuado[0]|CodigoPrograma=0900|Orgao=1|UO=2|UE=3|CustoAnualPrograma=0.00"}},
        {Aba::LoaAtualizada,
         "LOA_ATUALIZADA.XML",
         {"DOC MesExercicio=4|DeclaracaoNegativa=|QuantidadeProgramas=2|DespesaTotalProgramas=1,500.00|"
          "DespesaTotalAcoes=1,500.00|ReceitaPrevista=5000|PercentualAutorizadoSuplementacao=0|"
          "TotalSuplementacaoAnulacao=150.00|TotalSuplementacaoExcesso=0.00|TotalSuplementacaoSuperavit=0.00|"
          "TotalEspecialAnulacao=0.00|TotalEspecialExcesso=2,500.00|TotalEspecialSuperavit=0.00",
          "REC Legislacao[0]|Tipo=03|Numero=1200/2014", "REC Legislacao[1]|Tipo=06|Numero=12/2015",
          "REC ProgramaContinuadoAnual[0]|CodigoPrograma=0001|Orgao=1|UO=2|UE=3|CustoAnualPrograma=1,000.00",
          "REC ProgramaContinuadoAnual[0]/IndicadorAnual[0]|CodigoIndicador=10|IndiceRecente=3|IndiceFuturo=4",
          "REC ProgramaContinuadoAnual[0]/AcaoDoProgramaLOA[0]|Orgao=1|UO=2|UE=3|FuncaoGoverno=04|SubfuncaoGoverno=122|"
          "CodigoAcao=2001|QuantidadeMetaFisica=0|ValorCustoFinanceiro=1,000.00",
          "REC ProgramaNaoContinuado[0]|CodigoPrograma=0900|Orgao=1|UO=2|UE=3|CustoAnualPrograma=500.00",
          "REC ProgramaNaoContinuado[0]/IndicadorAnual[0]|CodigoIndicador=|IndiceRecente=0|IndiceFuturo=0",
          "REC ProgramaNaoContinuado[0]/AcaoDoProgramaLOA[0]|Orgao=1|UO=5|UE=6|FuncaoGoverno=28|SubfuncaoGoverno=843|"
          "CodigoAcao=9001|QuantidadeMetaFisica=1|ValorCustoFinanceiro=500.00",
          "REC DemonstrativoAltOrcam[0]|Finalidade=Credito suplementar|SuplementacaoAnulacao=150.00|"
          "SuplementacaoExcesso=0.00|SuplementacaoSuperavit=0.00|EspecialAnulacao=0.00|EspecialExcesso=0.00|"
          "EspecialSuperavit=0.00",
          "REC DemonstrativoAltOrcam[0]/Legislacao[0]|Tipo=06|Numero=12/2015",
          "REC DemonstrativoAltOrcam[1]|Finalidade=Credito "
          "especial|SuplementacaoAnulacao=0.00|SuplementacaoExcesso=0.00|"
          "SuplementacaoSuperavit=0.00|EspecialAnulacao=0.00|EspecialExcesso=2,500.00|EspecialSuperavit=0.00",
          "REC DemonstrativoAltOrcam[1]/Legislacao[0]|Tipo=06|Numero=13/2015"}},
        // Every field of the updated PPA is text: the values stand as the file writes them, and the
        // goal and cost of each plan year are flattened into the action's record.
        {Aba::PpaAtualizado,
         "PPA_ATUALIZADO.XML",
         {"DOC AnoExercicio=2015|TipoDocumento=PLAN-PPA-ATUALIZADO|Entidade=7|Municipio=3550|DataCriacaoXML=2015-09-10|"
          "AnoInicioPPA=2014|MesExercicio=08|QuantidadeProgramas=1|PrevisaoTotalReceitas=90000.00|"
          "DespesaTotalProgramas=4000.00|DespesaTotalAcoes=4000.00",
          "REC Legislacao[0]|Tipo=03|Numero=1100/2013",
          "REC ProgramaContinuado[0]|CodigoPrograma=0001|Orgao=1|UO=2|UE=3|CustoTotalPrograma=4000.00",
          "REC ProgramaContinuado[0]/IndicadorPlurianual[0]|CodigoIndicador=10|IndiceRecente=1|IndiceFuturo=2|"
          "QuantidadeAno1=5|QuantidadeAno2=6|QuantidadeAno3=7|QuantidadeAno4=8.5",
          "REC ProgramaContinuado[0]/AcaoDoProgramaPPA[0]|Orgao=1|UO=2|UE=3|CodigoAcao=2001|"
          "MFCFAno1_QuantidadeMetaFisica=10|MFCFAno1_ValorCustoFinanceiro=1000.00|MFCFAno2_QuantidadeMetaFisica=20|"
          "MFCFAno2_ValorCustoFinanceiro=1000.00|MFCFAno3_QuantidadeMetaFisica=30|MFCFAno3_ValorCustoFinanceiro=1000."
          "00|"
          "MFCFAno4_QuantidadeMetaFisica=40|MFCFAno4_ValorCustoFinanceiro=1000.00",
          "REC EstimativaReceitasPPA[0]|Tipo=DIRETA|Codigo=11120200|ReceitaDeducao=2|ValorAno1=250.00|"
          "ValorAno2=260.00|ValorAno3=270.00|ValorAno4=280.00"}},
    };
    // Comparing whole lists also fixes the number and order of the records: one that is missing,
    // repeated or moved to another parent fails the case even when the values are right.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        EXPECT_EQ(le(c.aba, Instalacao::fixture(c.arquivo)), c.linhas);
    }
}

TEST(VisualizaLeitura, TheHandWrittenFilesAreValidPlanningFiles) {
    const QString pasta = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");
    for (const char* nome : {"LOA_INICIAL", "LOA_ATUALIZADA", "PPA_ATUALIZADO"}) {
        SCOPED_TRACE(nome);
        QString erro;
        auto schema = xmlsafe::Schema::load(pasta + "/pecasplanejamento/ZOVRAN_" + nome + "_2015_A.XSD", pasta, &erro);
        // The schema is dereferenced in the next statement, so a failed load has to end the test
        // here; the names that follow in the list are then not checked.
        ASSERT_TRUE(schema) << erro.toStdString();
        const xmlsafe::ValidationResult r = xmlsafe::validateFile(Instalacao::fixture(QString(nome) + ".XML"), *schema);
        EXPECT_TRUE(r.ok()) << r.firstMessage().toStdString();
    }
}

TEST(VisualizaLeitura, TheRecordSetsHaveTheFieldsAndKindsOfTheViewer) {
    // The document records and the program records of the three transformation files.
    struct Caso {
        Aba aba;
        QStringList documento;
        const char* programa;
        QStringList campos;
    };
    const std::vector<Caso> casos = {
        {Aba::PpaAtualizado,
         {"AnoExercicio", "TipoDocumento", "Entidade", "Municipio", "DataCriacaoXML", "AnoInicioPPA", "MesExercicio",
          "QuantidadeProgramas", "PrevisaoTotalReceitas", "DespesaTotalProgramas", "DespesaTotalAcoes"},
         "ProgramaContinuado",
         {"CodigoPrograma", "Orgao", "UO", "UE", "CustoTotalPrograma"}},
        {Aba::LoaInicial,
         {"AnoExercicio", "TipoDocumento", "Entidade", "Municipio", "DataCriacaoXML", "QuantidadeProgramas",
          "DespesaTotalProgramas", "DespesaTotalAcoes"},
         "ProgramaNaoContinuado",
         {"CodigoPrograma", "Orgao", "UO", "UE", "CustoAnualPrograma"}},
        {Aba::LoaAtualizada,
         {"MesExercicio", "DeclaracaoNegativa", "QuantidadeProgramas", "DespesaTotalProgramas", "DespesaTotalAcoes",
          "ReceitaPrevista", "PercentualAutorizadoSuplementacao", "TotalSuplementacaoAnulacao",
          "TotalSuplementacaoExcesso", "TotalSuplementacaoSuperavit", "TotalEspecialAnulacao", "TotalEspecialExcesso",
          "TotalEspecialSuperavit"},
         "ProgramaContinuadoAnual",
         {"CodigoPrograma", "Orgao", "UO", "UE", "CustoAnualPrograma"}},
    };
    auto nomes = [](const DefConjunto& d) {
        QStringList n;
        for (const DefCampo& c : d.campos) n << c.nome;
        return n;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(infoAba(c.aba).titulo.toStdString());
        const Transformacao t = carregaTransformacao(transformacao(c.aba));
        EXPECT_EQ(nomes(t.registro), c.documento);
        const DefConjunto* p = t.registro.conjunto(QString::fromLatin1(c.programa));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(nomes(*p), c.campos);
        // The first field is CodigoPrograma, as the comparison above requires. The updated PPA
        // keeps it as text, so its zeros are the file's own; in the two LOA files it is an
        // integer, which is why a code such as A1 fails to convert in a later test.
        const TipoCampo codigo = p->campos.front().tipo;
        EXPECT_EQ(codigo, c.aba == Aba::PpaAtualizado ? TipoCampo::Texto : TipoCampo::Inteiro);
    }
    // The two LOA files: typed fields, the amounts with the display pattern, the others without.
    const Transformacao atu = carregaTransformacao(transformacao(Aba::LoaAtualizada));
    const DefConjunto& acao = *atu.registro.conjunto("ProgramaNaoContinuado")->conjunto("AcaoDoProgramaLOA");
    const DefCampo& meta = acao.campos[size_t(acao.indiceCampo("QuantidadeMetaFisica"))];
    const DefCampo& custo = acao.campos[size_t(acao.indiceCampo("ValorCustoFinanceiro"))];
    EXPECT_EQ(meta.tipo, TipoCampo::Decimal);
    // Without a pattern a goal shows just the digits it needs: the first test expects 20 and 12.5
    // for goals, where a cost of 600 shows as 600.00.
    EXPECT_TRUE(meta.exibicao.isEmpty());
    // The part before the semicolon serves positive amounts and the part after it negative ones:
    // 1234567.5 shows as 1,234,567.50 and -12 as -12.00, as the first test expects.
    EXPECT_EQ(custo.exibicao, "#,0.00;-#,0.00");
    // Widths of text fields belong to the definition too: 31 for DeclaracaoNegativa here and 1000
    // for the first field of DemonstrativoAltOrcam below. A width on an integer field is refused
    // when the transformation is loaded.
    EXPECT_EQ(atu.registro.campos[size_t(atu.registro.indiceCampo("DeclaracaoNegativa"))].largura, 31);
    EXPECT_EQ(atu.registro.conjunto("DemonstrativoAltOrcam")->campos.front().largura, 1000);
}

TEST(VisualizaLeitura, EmptyElementsAreNullAndTextsThatDoNotConvertFailTheReading) {
    const Instalacao inst;
    // The text stops inside the open Descritor, so a case supplies just the fields and the test
    // adds the closing tags. The gen prefix stands in the file alone: paths in a transformation
    // may not carry a prefix, yet gen:AnoExercicio is found.
    const QByteArray cabeca =
        "<?xml version=\"1.0\"?><LOAInicial xmlns=\"http://tribunal.example/zovran/xml/planejamento\" "
        "xmlns:gen=\"http://tribunal.example/zovran/xml/generico\"><Descritor>";
    struct Caso {
        const char* nome;
        QByteArray descritor;
        QString erro;  // empty: read; the first line otherwise
        QString doc;
    };
    // Four ways of having no value give the same empty field: a self-closed element, an empty one,
    // one with a blank in an integer field, and one that is missing. Blanks around digits are
    // dropped. 2147483648 is one more than the largest signed 32-bit number, and 20/01/2015, the
    // form in which a date is shown, is refused as the form in which it is written.
    const std::vector<Caso> casos = {
        {"empty and missing",
         "<gen:AnoExercicio/><gen:TipoDocumento></gen:TipoDocumento><gen:Entidade> </gen:Entidade>",
         {},
         "DOC AnoExercicio=|TipoDocumento=|Entidade=|Municipio=|DataCriacaoXML=|QuantidadeProgramas=|"
         "DespesaTotalProgramas=|DespesaTotalAcoes="},
        {"blanks around an integer",
         "<gen:AnoExercicio> 2015 </gen:AnoExercicio>",
         {},
         "DOC AnoExercicio=2015|TipoDocumento=|Entidade=|Municipio=|DataCriacaoXML=|QuantidadeProgramas=|"
         "DespesaTotalProgramas=|DespesaTotalAcoes="},
        {"integer", "<gen:AnoExercicio>20x5</gen:AnoExercicio>", "'20x5' is not a valid integer value", {}},
        {"integer beyond 32 bits",
         "<gen:Entidade>2147483648</gen:Entidade>",
         "'2147483648' is not a valid integer value",
         {}},
        {"date", "<gen:DataCriacaoXML>20/01/2015</gen:DataCriacaoXML>", "'20/01/2015' is not a valid date", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString f = inst.arquivo("f.xml", cabeca + c.descritor + "</Descritor></LOAInicial>");
        if (c.erro.isEmpty()) {
            EXPECT_EQ(le(Aba::LoaInicial, f).value(0), c.doc);
            continue;
        }
        // A try block is used instead of EXPECT_THROW because the message is compared too.
        // ADD_FAILURE is reached when the reading succeeds; an exception of another type passes
        // the handler and fails the test through GoogleTest.
        try {
            le(Aba::LoaInicial, f);
            ADD_FAILURE() << "read";
        } catch (const text::ConvertError& e) {
            EXPECT_EQ(e.message(), c.erro);
        }
    }
    // An amount that is no number.
    const QString f = inst.arquivo("g.xml", cabeca +
                                                "</Descritor><LOAConteudo><SumarioLOA><DespesaTotalAcoes>1.234,50"
                                                "</DespesaTotalAcoes></SumarioLOA></LOAConteudo></LOAInicial>");
    // A dot for thousands and a comma for decimals, as in 1.234,50, is usual in Brazil but does
    // not convert. Just the exception's type is checked here.
    EXPECT_THROW(le(Aba::LoaInicial, f), text::ConvertError);
}

// Failures of the XML itself arrive as ErroLeitura, apart from the text::ConvertError expected
// when well-formed XML holds a text that does not fit its field.
TEST(VisualizaLeitura, TheHardenedParserRefusesWhatIsOutsideXml) {
    const Instalacao inst;
    struct Caso {
        const char* nome;
        QByteArray texto;
        QString mensagem;  // empty: any message
    };
    // The DOCTYPE case must fail with exactly the message that xmlsafe gives for it, though the
    // document is otherwise well formed. The other two leave the wording open and ask merely for a
    // text that is not empty.
    const std::vector<Caso> casos = {
        {"DOCTYPE",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE LOAInicial [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "<LOAInicial><Descritor><TipoDocumento>&x;</TipoDocumento></Descritor></LOAInicial>",
         xmlsafe::doctypeRefusedMessage()},
        {"not well formed", "<LOAInicial><Descritor></LOAInicial>", {}},
        {"not XML", "TipoDocumento=PLAN-LOA-INICIAL", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString f = inst.arquivo("h.xml", c.texto);
        try {
            le(Aba::LoaInicial, f);
            ADD_FAILURE() << "read";
        } catch (const ErroLeitura& e) {
            if (!c.mensagem.isEmpty()) EXPECT_EQ(QString::fromStdString(e.what()), c.mensagem);
            EXPECT_FALSE(QString::fromStdString(e.what()).isEmpty());
        }
    }
}

TEST(VisualizaTransformacao, OnlyItsOwnDeclarativeFormIsAccepted) {
    struct Caso {
        const char* nome;
        QByteArray texto;
        const char* trecho;  // part of the refusal's text
    };
    // The texts are kept small so that one rule is broken at a time. Some borders they mark: a
    // name must be unique within its record even when the elements differ (A from A and A from B),
    // a root with the right name is refused inside a namespace, a pattern needs a numeric kind,
    // and a width is refused on an integer.
    const std::vector<Caso> casos = {
        {"DOCTYPE", "<!DOCTYPE transformacao [<!ENTITY e \"x\">]><transformacao/>", "DOCTYPE"},
        {"another root", "<transform/>", "a raiz não é <transformacao>"},
        {"root in a namespace", "<transformacao xmlns=\"urn:x\"/>", "a raiz não é <transformacao>"},
        {"an element of no meaning", "<transformacao><script>x</script></transformacao>",
         "elemento <script> desconhecido"},
        {"an attribute of no meaning",
         "<transformacao><campo nome=\"A\" elemento=\"A\" tipo=\"texto\" onload=\"x\"/></transformacao>",
         "atributo \"onload\" desconhecido"},
        {"a field without kind", "<transformacao><campo nome=\"A\" elemento=\"A\"/></transformacao>", "sem \"tipo\""},
        {"an unknown kind", "<transformacao><campo nome=\"A\" elemento=\"A\" tipo=\"float\"/></transformacao>",
         "tipo desconhecido \"float\""},
        {"a field without path", "<transformacao><campo nome=\"A\" tipo=\"texto\"/></transformacao>",
         "sem \"elemento\" nem \"atributo\""},
        {"a path with a prefix", "<transformacao><campo nome=\"A\" elemento=\"gen:A\" tipo=\"texto\"/></transformacao>",
         "caminho inválido \"gen:A\""},
        {"an expression for a path",
         "<transformacao><campo nome=\"A\" elemento=\"A//B\" tipo=\"texto\"/></transformacao>",
         "caminho inválido \"A//B\""},
        {"a field twice",
         "<transformacao><campo nome=\"A\" elemento=\"A\" tipo=\"texto\"/><campo nome=\"A\" elemento=\"B\" "
         "tipo=\"texto\"/></transformacao>",
         "campo \"A\" repetido"},
        {"a pattern on a text",
         "<transformacao><campo nome=\"A\" elemento=\"A\" tipo=\"texto\" exibicao=\"0.00\"/></transformacao>",
         "só vale para números"},
        {"a width on a number",
         "<transformacao><campo nome=\"A\" elemento=\"A\" tipo=\"inteiro\" largura=\"3\"/></transformacao>",
         "largura inválida"},
        {"content in a field",
         "<transformacao><campo nome=\"A\" elemento=\"A\" tipo=\"texto\">x</campo></transformacao>",
         "não tem conteúdo"},
        {"a set without path", "<transformacao><conjunto nome=\"S\"/></transformacao>", "sem \"elemento\""},
        {"a processing instruction", "<transformacao><?x y?></transformacao>", "conteúdo inesperado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            transformacaoDeTexto(c.texto);
            ADD_FAILURE() << "accepted";
        } catch (const ErroTransformacao& e) {
            const QString m = QString::fromStdString(e.what());
            EXPECT_TRUE(m.startsWith("Arquivo de transformação inválido: ")) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.trecho))) << m.toStdString();
        }
    }
}

// ---- the open steps of a tab ----

struct Aberturas : ::testing::Test {
    // GoogleTest builds this fixture anew for each test, so a test may delete or overwrite files
    // in inst without touching another. The order of the members matters: sink is built before
    // guarda, which refers to it, and destruction runs backwards, so guarda goes before sink and v
    // before inst.
    Instalacao inst;
    msg::RecordingSink sink;
    msg::ScopedSink guarda{sink};
    // The viewer receives its auxiliary-files folder from this function, with the slash at the
    // end, instead of from TULK.INI. The lambda holds this, which works because v lives no longer
    // than inst.
    VisualizaPlanejamento v{[this] { return inst.auxiliar() + "/"; }};

    // Gives the messages since the last call as caption|icon|text and then clears the sink.
    // Calling it twice without an opening between gives an empty list the second time, so a test
    // must store the result if it needs it again.
    QStringList mensagens() {
        QStringList m;
        for (const msg::Message& x : sink.messages()) m << x.caption + "|" + msg::iconName(x.icon) + "|" + x.text;
        sink.clear();
        return m;
    }
};

TEST_F(Aberturas, AFileOfAnotherKindIsRefusedOnTheTabsThatCheckTheKind) {
    struct Caso {
        Aba aba;
        const char* arquivo;
        bool aberto;
        QString mensagem;
    };
    const QString titulo = QStringLiteral("Zovran (Layout 2015)|info|");
    const std::vector<Caso> casos = {
        {Aba::PpaAtualizado, "LOA_INICIAL.XML", false, titulo + "Arquivo informado não pertence ao PPA Atualizado!!!"},
        {Aba::LoaInicial, "LOA_ATUALIZADA.XML", false, titulo + "Arquivo informado não pertence a LOA Inicial!!!"},
        {Aba::LoaInicial, "PPA_ATUALIZADO.XML", false, titulo + "Arquivo informado não pertence a LOA Inicial!!!"},
        {Aba::PpaAtualizado, "PPA_ATUALIZADO.XML", true, {}},
        {Aba::LoaInicial, "LOA_INICIAL.XML", true, {}},
        // The updated LOA tab takes any planning file: the fields its paths do not find stay empty.
        {Aba::LoaAtualizada, "PPA_ATUALIZADO.XML", true, {}},
        {Aba::LoaAtualizada, "LOA_ATUALIZADA.XML", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // The tab shows a file first: a refusal empties it.
        const QString proprio = c.aba == Aba::PpaAtualizado ? "PPA_ATUALIZADO.XML"
                                : c.aba == Aba::LoaInicial  ? "LOA_INICIAL.XML"
                                                            : "LOA_ATUALIZADA.XML";
        // The viewer is shared by the cases, so each begins by filling its tab. Without this, a
        // refusal on a tab that was already empty would not show that the old document is dropped.
        ASSERT_TRUE(v.abre(c.aba, Instalacao::fixture(proprio)));
        EXPECT_EQ(v.abre(c.aba, Instalacao::fixture(c.arquivo)), c.aberto);
        EXPECT_EQ(v.documento(c.aba).has_value(), c.aberto);
        EXPECT_EQ(mensagens(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    ASSERT_TRUE(v.abre(Aba::LoaAtualizada, Instalacao::fixture("PPA_ATUALIZADO.XML")));
    // The single DOC line shows what the tab makes of a foreign file. MesExercicio is found and
    // shows 8 where the PPA tab shows the text 08. QuantidadeProgramas exists in that file too,
    // but not where this transformation looks, so it stays empty; no set finds a record.
    EXPECT_EQ(v.documento(Aba::LoaAtualizada)->linhas(),
              QStringList{"DOC MesExercicio=8|DeclaracaoNegativa=|QuantidadeProgramas=|DespesaTotalProgramas=|"
                          "DespesaTotalAcoes=|ReceitaPrevista=|PercentualAutorizadoSuplementacao=|"
                          "TotalSuplementacaoAnulacao=|TotalSuplementacaoExcesso=|TotalSuplementacaoSuperavit=|"
                          "TotalEspecialAnulacao=|TotalEspecialExcesso=|TotalEspecialSuperavit="});
}

// This fixes the order of the steps: the transformation file is looked for before the path is
// checked and before the tab is cleared. The failure therefore leaves the old document, unlike a
// blank path or a refused file.
TEST_F(Aberturas, AMissingTransformationFileKeepsWhatTheTabShows) {
    const QString titulo = QStringLiteral("Zovran (Layout 2015)|info|");
    const std::vector<std::pair<Aba, QString>> casos = {
        {Aba::PpaAtualizado,
         "Arquivo \"ZOVRAN_PPA_ATUALIZADO_2015_A.xtr\" não encontrado!!!\rAtualize os arquivos "
         "Auxiliares do Nivole para a vrs. 8.0.0.202 ou superior!!!"},
        {Aba::LoaInicial,
         "Arquivo \"ZOVRAN_LOA_INICIAL_2015_A.xtr\" não encontrado!!!\rAtualize os arquivos "
         "Auxiliares do Nivole para a vrs. 8.0.0.200 ou superior!!!"},
        {Aba::LoaAtualizada,
         "Arquivo \"ZOVRAN_LOA_ATUALIZADA_2015_A.xtr\" não encontrado!!!\rAtualize os arquivos "
         "Auxiliares do Nivole para a vrs. 8.0.0.200 ou superior!!!"},
    };
    // Indexed by int(aba), so the order here must match the values of Aba: the PPA first, then the
    // initial LOA, then the updated one.
    const QString arquivos[] = {"PPA_ATUALIZADO.XML", "LOA_INICIAL.XML", "LOA_ATUALIZADA.XML"};
    for (const auto& [aba, texto] : casos) {
        SCOPED_TRACE(texto.toStdString());
        ASSERT_TRUE(v.abre(aba, Instalacao::fixture(arquivos[int(aba)])));
        const QStringList antes = v.documento(aba)->linhas();
        ASSERT_TRUE(QFile::remove(v.caminhoTransformacao(aba)));
        // Even a blank path: the transformation file is looked for first.
        for (const QString& caminho : {Instalacao::fixture(arquivos[int(aba)]), QString("   ")}) {
            EXPECT_FALSE(v.abre(aba, caminho));
            // The same message for both paths proves the order: a blank path would otherwise be
            // answered with Informe o arquivo XML!!!.
            EXPECT_EQ(mensagens(), QStringList{titulo + texto});
            ASSERT_TRUE(v.documento(aba).has_value());
            EXPECT_EQ(v.documento(aba)->linhas(), antes);
        }
    }
}

TEST_F(Aberturas, ABlankPathEmptiesTheTabAndAPathWithBlanksAroundIsTakenAsItIs) {
    ASSERT_TRUE(v.abre(Aba::LoaInicial, Instalacao::fixture("LOA_INICIAL.XML")));
    // A path of blanks and a tab character counts as no path. This is a normal refusal with a
    // message, and it empties a tab that was showing a document.
    EXPECT_FALSE(v.abre(Aba::LoaInicial, " \t "));
    EXPECT_EQ(mensagens(), QStringList{"Zovran (Layout 2015)|info|Informe o arquivo XML!!!"});
    EXPECT_FALSE(v.documento(Aba::LoaInicial).has_value());
    // No file has the name with the blanks: the reader's failure, and the tab stays empty.
    ASSERT_TRUE(v.abre(Aba::LoaInicial, Instalacao::fixture("LOA_INICIAL.XML")));
    // Blanks are used to decide whether a path was given but are not cut off from the one that is
    // opened. The leading space thus names another file, and opening it ends in an exception
    // instead of a return of false.
    EXPECT_THROW(v.abre(Aba::LoaInicial, " " + Instalacao::fixture("LOA_INICIAL.XML")), ErroLeitura);
    EXPECT_FALSE(v.documento(Aba::LoaInicial).has_value());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(Aberturas, AFileTheReaderRefusesReachesTheCallerWithTheTabClosed) {
    struct Caso {
        const char* nome;
        QByteArray texto;
        // A function per case, because EXPECT_THROW needs the exception's type at compile time and
        // the two cases expect different ones.
        std::function<void(VisualizaPlanejamento&, const QString&)> espera;
    };
    // The second text names the initial LOA as its kind, so it is not the kind check that stops
    // it. The failure comes from A1 in CodigoPrograma, an integer field.
    const std::vector<Caso> casos = {
        {"DOCTYPE", "<!DOCTYPE LOAInicial><LOAInicial/>",
         [](VisualizaPlanejamento& vv, const QString& f) { EXPECT_THROW(vv.abre(Aba::LoaInicial, f), ErroLeitura); }},
        {"a code that is no number",
         "<LOAInicial><Descritor><TipoDocumento>PLAN-LOA-INICIAL</TipoDocumento></Descritor><LOAConteudo>"
         "<ProgramaContinuadoAnual><CodigoPrograma>A1</CodigoPrograma></ProgramaContinuadoAnual></LOAConteudo></"
         "LOAInicial>",
         [](VisualizaPlanejamento& vv, const QString& f) {
             EXPECT_THROW(vv.abre(Aba::LoaInicial, f), text::ConvertError);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(v.abre(Aba::LoaInicial, Instalacao::fixture("LOA_INICIAL.XML")));
        c.espera(v, inst.arquivo("r.xml", c.texto));
        EXPECT_FALSE(v.documento(Aba::LoaInicial).has_value());
        EXPECT_TRUE(mensagens().isEmpty());
    }
    // A malformed transformation file fails the same way.
    inst.arquivo("TULK_8/NIVOLE/ZOVRAN_LOA_INICIAL_2015_A.xtr", "<transformacao><campo/></transformacao>");
    // The file written above takes the place of the installation's copy; its campo lacks the
    // required attributes. Being malformed, it ends in an exception, while a missing file gives a
    // message and false.
    EXPECT_THROW(v.abre(Aba::LoaInicial, Instalacao::fixture("LOA_INICIAL.XML")), ErroTransformacao);
    EXPECT_FALSE(v.documento(Aba::LoaInicial).has_value());
}

TEST_F(Aberturas, TheTabsAreIndependent) {
    ASSERT_TRUE(v.abre(Aba::PpaAtualizado, Instalacao::fixture("PPA_ATUALIZADO.XML")));
    ASSERT_TRUE(v.abre(Aba::LoaInicial, Instalacao::fixture("LOA_INICIAL.XML")));
    EXPECT_FALSE(v.abre(Aba::LoaInicial, ""));
    EXPECT_TRUE(v.documento(Aba::PpaAtualizado).has_value());
    EXPECT_FALSE(v.documento(Aba::LoaAtualizada).has_value());
}

TEST(VisualizaCaminho, TheTransformationFilesLieInTheAuxiliaryFilesFolder) {
    // The default folder is CAMINHO_POR_CODIGO("TD") of the installation's TULK.INI.
    const Instalacao inst;
    // This must come before the folder is worked out: v is built without a folder function and so
    // relies on the TULK.INI found through this setting.
    data::setPastaExecutavel(inst.config());
    const VisualizaPlanejamento v;
    // cleanPath removes doubled separators and a slash at the end, so the expected path has
    // exactly one slash before the file name. The folder is TULK_8/NIVOLE, the database folder
    // from TULK.INI plus the auxiliary one.
    EXPECT_EQ(v.caminhoTransformacao(Aba::LoaAtualizada),
              QDir::cleanPath(inst.auxiliar()) + "/ZOVRAN_LOA_ATUALIZADA_2015_A.xtr");
}

}  // namespace
