// The document walk over memory: which file it accepts, when the earlier load goes, which records
// become rows and what the bookkeeping columns say.
#include "Memoria.h"

using namespace zovran;
using zovran::test::arquivo;
using zovran::test::Cabecalho;
using zovran::test::Caminhada;
using zovran::test::movimento;

namespace {

// The entity here belongs to the record and is separate from the one in the header; a joint file
// is filtered by it.
QString disponibilidade(const QString& entidade = QStringLiteral("101")) {
    return QStringLiteral(
               "<DisponibilidadeFinanceira><Entidade>%1</Entidade><FonteRecursos>01</FonteRecursos>"
               "<CodigoAplicacao>110000</CodigoAplicacao>%2</DisponibilidadeFinanceira>\n")
        .arg(entidade, movimento());
}

}  // namespace

TEST(PercursoIncorporacao, ARecordBecomesOneRowWithTheBookkeepingColumnsAfterTheEarlierLoadWent) {
    Caminhada c;
    c.anda(arquivo(disponibilidade() + disponibilidade()));
    ASSERT_EQ(c.linhas().size(), 2u);
    const auto& l = c.linhas().front();
    EXPECT_EQ(l.tabela(), "QVL_CCR_DISPONIBILIDADE");
    // Two codes are stored: the typed entity 2 and the court code 101 that the file carries.
    EXPECT_EQ(l.texto("ENTIDADE_TULK"), "2");
    EXPECT_EQ(l.texto("ENTIDADE_ZOVRAN"), "101");
    // The header says 3 and the row says 03, so the month is padded to two digits.
    EXPECT_EQ(l.texto("MES"), "03");
    EXPECT_EQ(l.texto("EXERC"), "2015");
    EXPECT_EQ(l.get("CODIGO").toInt(), 0);
    EXPECT_EQ(l.texto("FONTERECURSOS"), "01");
    // The text 12.50 has to arrive as an exact decimal, 1250 with two places.
    EXPECT_EQ(l.get("SALDOINICIAL").toDecimal(), Decimal(1250, 2));
    EXPECT_GT(l.linhaXml(), 1);
    // Deleted once, right after the document element, before the header was read.
    EXPECT_EQ(c.apagadas, 1);
    // The state is 1 when the deletion runs and 2 once the walk has finished. The empty exercise
    // differs from the fixture's initial "?", so it confirms that the callback really saw EXERC
    // before it was filled.
    EXPECT_EQ(c.situacaoAoApagar, 1);
    EXPECT_EQ(c.exercicioAoApagar, "");
    EXPECT_EQ(c.estado.SITUACAO, 2);
    EXPECT_TRUE(c.textos().isEmpty());
    EXPECT_EQ(c.estado.contagens["QVL_CCR_DISPONIBILIDADE"].gravadas, 2);
}

// Each case has one mismatch and is otherwise acceptable, so the message identifies the check that
// stopped the walk. The state 99 marks that stop, and no row is kept even though the body holds a
// good record.
TEST(PercursoIncorporacao, AFailedCheckShowsOneBoxAndExaminesNothingFurther) {
    struct Caso {
        const char* nome;
        incorporation::TipoArquivo tipo;
        bool anterior;
        Cabecalho cab;
        QString mensagem;
    };
    Cabecalho outraRaiz;
    outraRaiz.raiz = QStringLiteral("BalanceteContabilGeral");
    Cabecalho ano2014;
    ano2014.ano = QStringLiteral("2014");
    Cabecalho mes4;
    mes4.mes = QStringLiteral("4");
    // 999 belongs to no entity in the fixture, which gives the "not found" message. The 102 below
    // does exist but leads to entity 3 and not to the typed 2, so it gets a different one.
    Cabecalho semCodigo;
    semCodigo.entidade = QStringLiteral("999");
    Cabecalho outraEntidade;
    outraEntidade.entidade = QStringLiteral("102");
    const Caso casos[] = {
        {"another kind's root", incorporation::TipoArquivo::Correntes, false, outraRaiz,
         "Arquivo XML não é referente ao Arquivo Selecionado!!!"},
        {"registers expected",
         incorporation::TipoArquivo::Cadastros,
         false,
         {},
         "Arquivo XML não é referente ao Arquivo Selecionado!!!"},
        {"another exercise", incorporation::TipoArquivo::Correntes, false, ano2014,
         "Arquivo XML não é referente ao Exercício de 2015!!!"},
        {"the client's exercise in previous-year mode",
         incorporation::TipoArquivo::Correntes,
         true,
         {},
         "Arquivo XML não é referente ao Exercício de 2014!!!"},
        {"another month", incorporation::TipoArquivo::Correntes, false, mes4,
         "Arquivo XML não é referente ao Mês Selecionado!!!"},
        {"an unknown court code", incorporation::TipoArquivo::Correntes, false, semCodigo,
         "Código da Entidade do Zovran não Encontrada!!!"},
        {"another entity's code", incorporation::TipoArquivo::Correntes, false, outraEntidade,
         "XML selecionado não pertence a Entidade selecionada!!!"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Caminhada c;
        c.estado.tipo = k.tipo;
        // With the client in 2015 this mode expects 2014, so the default header, right in the
        // other cases, becomes the wrong one.
        c.estado.anterior = k.anterior;
        c.anda(arquivo(disponibilidade(), k.cab));
        EXPECT_EQ(c.estado.SITUACAO, 99);
        EXPECT_EQ(c.textos(), QStringList{k.mensagem});
        EXPECT_TRUE(c.linhas().empty());
        ASSERT_EQ(c.caixas.messages().size(), 1u);
        EXPECT_EQ(c.caixas.messages()[0].caption, "Atenção");
    }
}

TEST(PercursoIncorporacao, EntitiesThatShareACourtCodeAllOwnItsFiles) {
    // Court code 101 lists entity 4 first; the typed entity 2 shares it.
    Caminhada c;
    // The list for 101 is 4, 2, so comparing only its first entry with the typed entity would
    // reject this file. The row must carry the typed 2, not the 4.
    c.anda(arquivo(disponibilidade()));
    EXPECT_EQ(c.estado.SITUACAO, 2);
    ASSERT_EQ(c.linhas().size(), 1u);
    EXPECT_EQ(c.linhas()[0].texto("ENTIDADE_TULK"), "2");
}

TEST(PercursoIncorporacao, AJointFileKeepsOnlyTheTypedEntitysRecords) {
    Cabecalho conjunto;
    conjunto.tipoDocumento = QStringLiteral("BALANCETE-CONJUNTO-CONTA-CORRENTE");
    conjunto.entidade = QStringLiteral("555");  // a joint file's own code is not checked
    const QString semEntidade =
        QStringLiteral("<DomicilioBancario><Banco>001</Banco>%1</DomicilioBancario>\n").arg(movimento());
    Caminhada c;
    // Of the five records, 101 and 0101 are kept, the second because codes compare as numbers. The
    // one for 102 and the empty one are discarded under DISPONIBILIDADE, and the bank record
    // without an entity under BANCARIO, which gives the counts 2 and 1 below.
    c.anda(arquivo(disponibilidade("101") + disponibilidade("102") + semEntidade +
                       QStringLiteral("<DisponibilidadeFinanceira/>\n") + disponibilidade("0101"),
                   conjunto));
    EXPECT_EQ(c.estado.SITUACAO, 2);
    EXPECT_TRUE(c.estado.CONJUNTO);
    // The code comes from the typed entity, not from the 555 in the header.
    EXPECT_EQ(c.estado.ENTIDADEZOVRAN, 101);
    ASSERT_EQ(c.linhas().size(), 2u);
    // Goes through a number so that a stored 0101 would count as 101 too.
    for (const auto& l : c.linhas()) EXPECT_EQ(l.get("ENTIDADE_ZOVRAN").toString().toInt(), 101);
    EXPECT_EQ(c.estado.contagens["QVL_CCR_DISPONIBILIDADE"].descartadas, 2);
    EXPECT_EQ(c.estado.contagens["QVL_CCR_BANCARIO"].descartadas, 1);
}

// The unlisted element gives no row. The empty record gives one with its month but no account,
// unlike in a joint file, where a record without an entity is discarded. The name ending in _14 is
// treated as the plain one, which is why TAGPAI ends without the suffix.
TEST(PercursoIncorporacao, RecordsOutsideTheSectionTableAddNoRowAndAnEmptyRecordKeepsItsBookkeeping) {
    Caminhada c;
    c.anda(
        arquivo(QStringLiteral(
                    "<UmTipoQualquer><Entidade>101</Entidade>%1</UmTipoQualquer>\n"
                    "<DisponibilidadeFinanceira/>\n<DisponibilidadeFinanceira_14>%1</DisponibilidadeFinanceira_14>\n")
                    .arg(movimento())));
    ASSERT_EQ(c.linhas().size(), 2u);
    EXPECT_EQ(c.linhas()[0].tabela(), "QVL_CCR_DISPONIBILIDADE");
    EXPECT_FALSE(c.linhas()[0].tem("CONTACONTABIL"));
    EXPECT_EQ(c.linhas()[0].texto("MES"), "03");
    EXPECT_EQ(c.linhas()[1].texto("CONTACONTABIL"), "111110103");
    EXPECT_EQ(c.estado.TAGPAI, "DISPONIBILIDADEFINANCEIRA");
}

// The client is in 2015 and the header says 2013 with no month at all. For a contas-correntes file
// that exercise would bring up a box; here the walk completes and EXERC takes the file's year.
TEST(PercursoIncorporacao, ARegistersFileIsNeitherCheckedForItsExerciseNorForAMonth) {
    Cabecalho cad;
    cad.raiz = QStringLiteral("CadastrosContabeis");
    cad.lista = QStringLiteral("ListaCadastros");
    cad.ano = QStringLiteral("2013");
    cad.mes = QString();
    Caminhada c;
    c.estado.tipo = incorporation::TipoArquivo::Cadastros;
    c.anda(arquivo(QStringLiteral("<CodigoAplicacao><Nome>x</Nome></CodigoAplicacao>\n"), cad));
    EXPECT_EQ(c.estado.SITUACAO, 2);
    EXPECT_EQ(c.estado.EXERC, "2013");
    EXPECT_TRUE(c.textos().isEmpty());
}

TEST(PercursoIncorporacao, AFileTheReaderCannotFinishRaises) {
    const QByteArray bom = arquivo(disponibilidade() + disponibilidade());
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    // Wraps one element in 40 levels. The innermost <a> is turned into <a/> further down, so the
    // document is well formed and depth is the only reason to refuse it.
    QByteArray fundo = "<a>";
    for (int i = 0; i < 40; ++i) fundo = "<b>" + fundo + "</b>";
    // Cutting 40 bytes leaves both records whole and breaks off inside the closing ContasCorrentes
    // tag, so the failure comes only after good records were read. The DOCTYPE goes in after the
    // first line break, because the XML declaration has to stay first.
    const Caso casos[] = {
        {"truncated", bom.left(bom.size() - 40)},
        {"nested beyond the cap", arquivo(QStringLiteral("<DisponibilidadeFinanceira>%1</DisponibilidadeFinanceira>")
                                              .arg(QString::fromLatin1(fundo.replace("<a>", "<a/>"))))},
        {"a DOCTYPE with an external entity",
         QByteArray(bom).insert(bom.indexOf('\n') + 1, "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n")},
        // The walk stops at the header, the file's broken end is what counts: no box.
        {"another month and truncated",
         [] {
             Cabecalho mes4;
             mes4.mes = QStringLiteral("4");
             const QByteArray b = arquivo(disponibilidade() + disponibilidade(), mes4);
             return b.left(b.size() - 40);
         }()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Caminhada c;
        // The exception must pass through anda to the caller. The checks after it make sure the
        // failure isn't also reported in another way, as a box, as state 99 or as a refused row.
        EXPECT_THROW(c.anda(k.bytes), std::runtime_error);
        EXPECT_TRUE(c.textos().isEmpty()) << c.textos().join(" | ").toStdString();
        EXPECT_NE(c.estado.SITUACAO, 99);
        EXPECT_TRUE(c.recusadas.empty());
    }
}
