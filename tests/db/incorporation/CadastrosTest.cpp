// The register sections of a cadastros file: one record of each section over memory with every
// column it fills, the sections' edge cases (exact-case names, attribute copies, the text gate,
// 255-character descriptions), and loads of a generated registers file into a real database, read
// back by the joint cadastros run.
#include "Base.h"
#include "Memoria.h"
#include "db/cadastros/Fixture.h"

#include "core/incorporation/Destino.h"

#include <QRegularExpression>
#include <QSet>

using namespace zovran;
using zovran::test::arquivo;
using zovran::test::Cabecalho;
using zovran::test::Caminhada;
using zovran::test::Carga;
using zovran::test::conta;

namespace {

// The kind of file a load is asked for; roda hands it on as ArqRef. The tests of the previous
// exercise's files pass 1 for the trial balance and 2 for the contas correntes.
constexpr int kCadastros = 0;

// Binds the aux prefix on the record's own start tag, for the two records whose children use it.
// The leading space matters, because the text is joined directly after the element's name:
// "<ContratoInicial" + kAux gives a start tag with one attribute.
const QString kAux = QStringLiteral(" xmlns:aux=\"http://tribunal.example/zovran/xml/auxiliar\"");

// Describes the envelope that arquivo puts around the records. The month is left null, so the MES
// of "03" that the rows are expected to carry cannot come from this header. Tests that need
// another year change the returned copy.
Cabecalho cabecalhoCadastros() {
    Cabecalho c;
    c.raiz = QStringLiteral("CadastrosContabeis");
    c.lista = QStringLiteral("ListaCadastros");
    c.tipoDocumento = QStringLiteral("CADASTROS-CONTABEIS");
    c.mes = QString();
    return c;
}

// Sets the kind of file before walking, since the walk works on that state. Rows, messages and
// deletions stay in the Caminhada for the caller to inspect, and an ErroConversao passes through
// to the caller.
void caminhaCadastros(Caminhada& c, const QString& registros) {
    c.estado.tipo = incorporation::TipoArquivo::Cadastros;
    c.anda(arquivo(registros, cabecalhoCadastros()));
}

// The columns a row holds a value in, with their texts.
std::map<QString, QString> preenchidas(const incorporation::Linha& l) {
    // The map holds the row's non-null columns, so comparing it with an expected map also catches
    // a column filled by mistake. An empty text that is not null stays in the map, and would show
    // up as a difference against a case that does not list it.
    std::map<QString, QString> m;
    for (const auto& [coluna, valor] : l.valores())
        if (!valor.isNull()) m[coluna] = valor.toString();
    return m;
}

// The columns that rows of every section carry besides their own. ENTIDADE_TULK is the client's
// own entity number and ENTIDADE_ZOVRAN its court code, so entity 2 appears as 101. CODIGO is "0"
// for rows kept in memory; rows loaded into a real database are expected above 0.
const std::map<QString, QString> kEscrituracao = {
    {"CODIGO", "0"}, {"ENTIDADE_TULK", "2"}, {"ENTIDADE_ZOVRAN", "101"}, {"MES", "03"}, {"EXERC", "2015"}};

// Longer than the 255 characters a description keeps, so a walk must cut it: of 300 letters, 45
// are dropped and 255 are expected in the row.
const QString kDescricao300 = QString(300, u'D');

}  // namespace

// Each case is walked alone over memory and its single row compared as a whole, so a column that
// is missing, extra or holds another text fails the case. A new section, or a new column of an
// existing one, needs its expected map extended here.
TEST(CadastrosIncorporacao, EachSectionFillsExactlyItsColumns) {
    // One record with the table it must land in. The name only labels a failure.
    struct Caso {
        const char* nome;
        QString registro;
        const char* tabela;
        std::map<QString, QString> esperado;  // besides the bookkeeping columns
    };
    // FUNDEB follows the element that gave the fixed part: "N" for CodigoAplicacaoFixo, "S" for
    // CodigoAplicacaoFixoFUNDEB, and unfilled when only the variable part is present. In the
    // initial contract, the code 7 and the number 3/2015 under DespesaComLicitacao reach no
    // column, which the exact comparison confirms.
    const Caso casos[] = {
        {"application code",
         "<CodigoAplicacao><CodigoAplicacaoFixo>100</CodigoAplicacaoFixo><CodigoAplicacaoVariavel>5"
         "</CodigoAplicacaoVariavel><NomeCodigoAplicacao>EDUCACAO BASICA</NomeCodigoAplicacao>"
         "<OperacaoCadastro>INCLUSAO</OperacaoCadastro></CodigoAplicacao>",
         "QVL_CAD_APLICACAO",
         {{"FIXO", "100"}, {"FUNDEB", "N"}, {"VARIAVEL", "5"}, {"NOME", "EDUCACAO BASICA"}, {"OPERACAO", "INCLUSAO"}}},
        {"FUNDEB application code",
         "<CodigoAplicacao><CodigoAplicacaoFixoFUNDEB>264</CodigoAplicacaoFixoFUNDEB>"
         "<CodigoAplicacaoVariavelFUNDEB>2012</CodigoAplicacaoVariavelFUNDEB>"
         "<OperacaoCadastro>INCLUSAO</OperacaoCadastro></CodigoAplicacao>",
         "QVL_CAD_APLICACAO",
         {{"FIXO", "264"}, {"FUNDEB", "S"}, {"VARIAVEL", "2012"}, {"OPERACAO", "INCLUSAO"}}},
        {"variable part only",
         "<CodigoAplicacao><CodigoAplicacaoVariavel>7</CodigoAplicacaoVariavel></CodigoAplicacao>",
         "QVL_CAD_APLICACAO",
         {{"VARIAVEL", "7"}}},
        {"bank domicile",
         "<DomicilioBancario><CodigoBanco>001</CodigoBanco><CodigoAgencia>01234</CodigoAgencia>"
         "<DVCodigoAgencia>0</DVCodigoAgencia><NomeAgencia>CENTRO</NomeAgencia><ContaCorrente>12345"
         "</ContaCorrente><DVContaCorrente>6</DVContaCorrente><TipoContaCorrente>1</TipoContaCorrente>"
         "<NomeContaCorrente>MOVIMENTO</NomeContaCorrente><CodigoFonteRecursos>01</CodigoFonteRecursos>"
         "<CodigoAplicacao>110.000</CodigoAplicacao><OperacaoCadastro>INCLUSAO</OperacaoCadastro>"
         "</DomicilioBancario>",
         "QVL_CAD_BANCARIO",
         {{"CODIGOBANCO", "001"},
          {"CODIGOAGENCIA", "01234"},
          {"DVCODIGOAGENCIA", "0"},
          {"NOMEAGENCIA", "CENTRO"},
          {"CONTACORRENTE", "12345"},
          {"DVCONTACORRENTE", "6"},
          {"TIPOCONTACORRENTE", "1"},
          {"NOMECONTACORRENTE", "MOVIMENTO"},
          {"CODFONTEREC", "01"},
          {"CODIGOAPLICACAO", "110.000"},
          {"OPERACAO", "INCLUSAO"}}},
        // A number outside the four kinds of document (directly under the record) is not the creditor's.
        {"creditor",
         "<CredorFornecedorDevedor><gen:Numero>999</gen:Numero><Identificacao><gen:CNPJ Tipo=\"01\">"
         "<gen:Numero>12345678000195</gen:Numero></gen:CNPJ></Identificacao><Nome>PAPELARIA</Nome><Endereco>"
         "<gen:Logradouro>RUA A</gen:Logradouro><gen:Bairro>CENTRO</gen:Bairro><gen:Cidade>SAO PAULO"
         "</gen:Cidade><gen:UF>SP</gen:UF><gen:CEP>01310-100</gen:CEP></Endereco><Fornecimento>PAPEL"
         "</Fornecimento><OperacaoCadastro>INCLUSAO</OperacaoCadastro></CredorFornecedorDevedor>",
         "QVL_CAD_FORNECEDOR",
         {{"TIPO", "01"},
          {"NUMERO", "12345678000195"},
          {"NOME", "PAPELARIA"},
          {"LOGRADOURO", "RUA A"},
          {"BAIRRO", "CENTRO"},
          {"CIDADE", "SAO PAULO"},
          {"UF", "SP"},
          {"CEP", "01310-100"},
          {"FORNECIMENTO", "PAPEL"},
          {"OPERACAO", "INCLUSAO"}}},
        {"generic inscription",
         "<InscricaoGenerica><InscricaoGenerica Tipo=\"09\"><gen:Numero>4455</gen:Numero>"
         "</InscricaoGenerica><Nome>SINDICATO</Nome><OperacaoCadastro>INCLUSAO</OperacaoCadastro>"
         "</InscricaoGenerica>",
         "QVL_CAD_GENERICA",
         {{"TIPO", "09"}, {"NUMERO", "4455"}, {"NOME", "SINDICATO"}, {"OPERACAO", "INCLUSAO"}}},
        {"commitment history",
         "<HistoricoEmpenho><NumeroEmpenho><gen:Numero>150</gen:Numero><gen:Ano>2015</gen:Ano>"
         "</NumeroEmpenho><UnidadeOrcamentaria>11</UnidadeOrcamentaria><UnidadeExecutora>111"
         "</UnidadeExecutora><NumeroContrato><gen:Numero>0012</gen:Numero><gen:Ano>2014</gen:Ano>"
         "</NumeroContrato><Historico>MATERIAL</Historico><OperacaoCadastro>INCLUSAO"
         "</OperacaoCadastro></HistoricoEmpenho>",
         "QVL_CAD_HISTORICO",
         {{"NUMERO", "150"},
          {"ANO", "2015"},
          {"UO", "11"},
          {"UE", "111"},
          {"NUMEROCONTRATO", "0012"},
          {"ANOCONTRATO", "2014"},
          {"HISTORICO", "MATERIAL"},
          {"OPERACAO", "INCLUSAO"}}},
        {"initial contract",
         "<ContratoInicial" + kAux +
             "><Numero><gen:Numero>0020</gen:Numero><gen:Ano>2015</gen:Ano>"
             "</Numero><TipoContratacao>2</TipoContratacao><IdentificacaoContratado><gen:CPF Tipo=\"02\">"
             "<gen:Numero>12345678909</gen:Numero></gen:CPF></IdentificacaoContratado>"
             "<NumeroProcessoNoOrgao>0020/2015</NumeroProcessoNoOrgao><Objeto>LIMPEZA</Objeto>"
             "<DataAssinatura>2015-03-05</DataAssinatura><DataTermino>2016-03-04</DataTermino>"
             "<ValorContratoInicial>8000.50</ValorContratoInicial><DespesaComLicitacao>"
             "<aux:CodigoComLicitacao>7</aux:CodigoComLicitacao><aux:NumeroLicitacao>3/2015"
             "</aux:NumeroLicitacao></DespesaComLicitacao><OperacaoCadastro>INCLUSAO</OperacaoCadastro>"
             "</ContratoInicial>",
         "QVL_CAD_CONTRATOINICIAL",
         {{"NUMEROCONTRATO", "0020"},
          {"ANOCONTRATO", "2015"},
          {"TIPOCONTRATACAO", "2"},
          {"TIPODOCUMENTO", "02"},
          {"NUMERODOCUMENTO", "12345678909"},
          {"NUMEROPROCESSOORGAO", "0020/2015"},
          {"OBJETO", "LIMPEZA"},
          {"DATAASSINATURA", "2015-03-05"},
          {"DATATERMINO", "2016-03-04"},
          {"VALCON", "8000.50"},
          {"OPERACAO", "INCLUSAO"}}},
        // The agreement's own number by its parent; every other gen:Numero is the document's.
        {"initial agreement",
         "<ConvenioInicial" + kAux +
             "><Numero><gen:Numero>1214</gen:Numero><gen:Ano>2014</gen:Ano>"
             "</Numero><TipoConvenio>3</TipoConvenio><OrgaoConcedente>ESTADO</OrgaoConcedente>"
             "<FonteRecursos>02</FonteRecursos><CodigoAplicacao>100005</CodigoAplicacao>"
             "<IdentificacaoFavorecido><gen:IdentificacaoEspecial Tipo=\"03\"><gen:Numero>12</gen:Numero>"
             "</gen:IdentificacaoEspecial></IdentificacaoFavorecido><Legislacao Tipo=\"1\"><aux:Numero>"
             "123/2014</aux:Numero></Legislacao><NumeroProcessoNoOrgao>45/1999</NumeroProcessoNoOrgao>"
             "<DataAssinatura>2014-05-10</DataAssinatura><DataTermino>2016-05-10</DataTermino>"
             "<Objeto>MERENDA</Objeto><ValorConvenioInicial>50000.00</ValorConvenioInicial>"
             "<OperacaoCadastro>INCLUSAO</OperacaoCadastro></ConvenioInicial>",
         "QVL_CAD_CONVENIOINICIAL",
         {{"NUMEROCONVENIO", "1214"},
          {"ANOCONVENIO", "2014"},
          {"TIPOCONVENIO", "3"},
          {"ORGAOCONCEDENTE", "ESTADO"},
          {"FONTERECURSO", "02"},
          {"CODIGOAPLICACAO", "100005"},
          {"TIPODOCUMENTO", "03"},
          {"NUMERODOCUMENTO", "12"},
          {"TIPOLEGISLACAO", "1"},
          {"NUMEROLEGISLACAO", "123/2014"},
          {"NUMEROPROCESSOORGAO", "45/1999"},
          {"DATAASSINATURA", "2014-05-10"},
          {"DATATERMINO", "2016-05-10"},
          {"OBJETO", "MERENDA"},
          {"VALOR", "50000.00"},
          {"OPERACAO", "INCLUSAO"}}},
        {"agreement's additive term",
         "<TermosAditivosConvenio><NumeroTermo>1</NumeroTermo><AnoEmissao>2015</AnoEmissao>"
         "<NumeroConvenio><gen:Numero>1214</gen:Numero><gen:Ano>2014</gen:Ano></NumeroConvenio>"
         "<DescricaoAlteracao>" +
             kDescricao300 +
             "</DescricaoAlteracao><DataAssinatura>"
             "2015-03-20</DataAssinatura><ValorTermoAditivoConvenio>-1000.00"
             "</ValorTermoAditivoConvenio><OperacaoCadastro>INCLUSAO</OperacaoCadastro>"
             "</TermosAditivosConvenio>",
         "QVL_CAD_ADCONVENIO",
         {{"NUMEROTERMO", "1"},
          {"ANOEMISSAO", "2015"},
          {"NUMEROCONVENIO", "1214"},
          {"ANOCONVENIO", "2014"},
          {"DESCRICAOALTERACAO", QString(255, u'D')},
          {"DATAASSINATURA", "2015-03-20"},
          {"VALOR", "-1000.00"},
          {"OPERACAO", "INCLUSAO"}}},
        // The contract's number and year go where the agreement's go.
        {"contract's additive term",
         "<TermosAditivosContrato><NumeroTermo>2</NumeroTermo><AnoEmissao>2015</AnoEmissao>"
         "<NumeroContrato><gen:Numero>0012</gen:Numero><gen:Ano>2015</gen:Ano></NumeroContrato>"
         "<DescricaoAlteracao>ACRESCIMO</DescricaoAlteracao><DataAssinatura>2015-03-25"
         "</DataAssinatura><ValorTermoAditivoContrato>1500.00</ValorTermoAditivoContrato>"
         "<OperacaoCadastro>INCLUSAO</OperacaoCadastro></TermosAditivosContrato>",
         "QVL_CAD_ADCONTRATO",
         {{"NUMEROTERMO", "2"},
          {"ANOEMISSAO", "2015"},
          {"NUMEROCONVENIO", "0012"},
          {"ANOCONVENIO", "2015"},
          {"DESCRICAOALTERACAO", "ACRESCIMO"},
          {"DATAASSINATURA", "2015-03-25"},
          {"VALOR", "1500.00"},
          {"OPERACAO", "INCLUSAO"}}},
    };
    // A fresh Caminhada per case keeps rows and state of one record from reaching the next.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Caminhada c;
        caminhaCadastros(c, k.registro + u'\n');
        // Checked before the rows, so that a message raised by the walk is printed as the likely
        // reason for a missing row.
        EXPECT_TRUE(c.textos().isEmpty()) << c.textos().join(" | ").toStdString();
        // Must stop the test on failure, because front() on an empty list is undefined behaviour.
        ASSERT_EQ(c.linhas().size(), 1u);
        const auto& l = c.linhas().front();
        EXPECT_EQ(l.tabela(), k.tabela);
        // The case is const, so the bookkeeping columns are merged into a copy. insert keeps an
        // entry that already exists, so a case could state its own value for one of them; none of
        // these does.
        std::map<QString, QString> esperado = k.esperado;
        esperado.insert(kEscrituracao.begin(), kEscrituracao.end());
        // Equality runs both ways. The variable-part case, for example, expects six columns:
        // VARIAVEL and the five of bookkeeping. A FUNDEB of "N" appearing there would fail it.
        EXPECT_EQ(preenchidas(l), esperado);
        // The list's name from the header, ListaCadastros, is kept upper-cased in the state.
        EXPECT_EQ(c.estado.TAGMASTER, "LISTACADASTROS");
    }
}

// Looks at chosen columns only, since the subject is which name or attribute reaches a column and
// which of several wins. Two ways of comparing names meet here: the rules that copy attributes
// want the exact letter case, while the elements that fill a column by name match in any case.
TEST(CadastrosIncorporacao, ExactNamesAttributeCopiesAndTheTextGate) {
    // Unlike the previous test's expected map, this one is partial: a column it does not name goes
    // unchecked.
    struct Caso {
        const char* nome;
        QString registro;
        std::map<QString, QString> esperado;  // the columns checked ("" = empty)
    };
    // The attribute's own name plays no part in the copy. With Tipo="02" followed by Outro="07",
    // TIPO ends as 07, and a Marca="05" on the later Nome replaces the 02 read from the CPF. The
    // agreement is stricter: 9 on the record and 8 on Numero are passed over, leaving 02 for the
    // document and 4 for the legislation.
    const Caso casos[] = {
        // The exact name carries a section's rules into any section; another letter case does not.
        {"Identificacao in a commitment history",
         "<HistoricoEmpenho><Identificacao Tipo=\"07\"/></HistoricoEmpenho>",
         {{"TIPO", "07"}}},
        {"IDENTIFICACAO in a commitment history",
         "<HistoricoEmpenho><IDENTIFICACAO Tipo=\"07\"/></HistoricoEmpenho>",
         {{"TIPO", ""}}},
        {"InscricaoGenerica in a commitment history",
         "<HistoricoEmpenho><InscricaoGenerica Tipo=\"05\"/></HistoricoEmpenho>",
         {{"TIPO", "05"}}},
        {"IdentificacaoContratado in a commitment history",
         "<HistoricoEmpenho><IdentificacaoContratado Tipo=\"02\"/></HistoricoEmpenho>",
         {{"TIPODOCUMENTO", "02"}}},
        {"identificacaoContratado in a commitment history",
         "<HistoricoEmpenho><identificacaoContratado Tipo=\"02\"/></HistoricoEmpenho>",
         {{"TIPODOCUMENTO", ""}}},
        {"legislacao in an agreement",
         "<ConvenioInicial><legislacao Tipo=\"1\"/></ConvenioInicial>",
         {{"TIPOLEGISLACAO", ""}}},
        {"a document under identificacaoFavorecido",
         "<ConvenioInicial><identificacaoFavorecido><gen:CNPJ "
         "Tipo=\"01\"/></identificacaoFavorecido></ConvenioInicial>",
         {{"TIPODOCUMENTO", ""}}},
        // Attribute copies: every attribute of every element in order, the last one met wins.
        {"two attributes",
         "<CredorFornecedorDevedor><Identificacao><gen:CPF Tipo=\"02\" Outro=\"07\"><gen:Numero>1"
         "</gen:Numero></gen:CPF></Identificacao></CredorFornecedorDevedor>",
         {{"TIPO", "07"}, {"NUMERO", "1"}}},
        {"a later element's attribute",
         "<CredorFornecedorDevedor><Identificacao><gen:CPF Tipo=\"02\"/></Identificacao>"
         "<Nome Marca=\"05\">JOSE</Nome></CredorFornecedorDevedor>",
         {{"TIPO", "05"}, {"NOME", "JOSE"}}},
        {"no attribute",
         "<InscricaoGenerica><InscricaoGenerica><gen:Numero>1</gen:Numero></InscricaoGenerica>"
         "</InscricaoGenerica>",
         {{"TIPO", ""}, {"NUMERO", "1"}}},
        {"the agreement copies only under IdentificacaoFavorecido and from Legislacao",
         "<ConvenioInicial Tipo=\"9\"><Numero Tipo=\"8\"/><IdentificacaoFavorecido><gen:CPF Tipo=\"02\"/>"
         "</IdentificacaoFavorecido><Legislacao Tipo=\"4\"/></ConvenioInicial>",
         {{"TIPODOCUMENTO", "02"}, {"TIPOLEGISLACAO", "4"}}},
        // The last gen:Numero outside the agreement's number wins.
        {"two documents",
         "<ConvenioInicial><gen:Numero>1</gen:Numero><Numero><gen:Numero>5</gen:Numero></Numero>"
         "<gen:Numero>2</gen:Numero></ConvenioInicial>",
         {{"NUMEROCONVENIO", "5"}, {"NUMERODOCUMENTO", "2"}}},
        // Names compare upper-cased; a section with the text gate leaves an element with children alone.
        {"letter case of CODIGOBANCO",
         "<DomicilioBancario><codigoBANCO>104</codigoBANCO></DomicilioBancario>",
         {{"CODIGOBANCO", "104"}}},
        {"an empty element without the text gate",
         "<DomicilioBancario><CodigoBanco/></DomicilioBancario>",
         {{"CODIGOBANCO", ""}}},
        {"an element with children behind the text gate",
         "<CodigoAplicacao><NomeCodigoAplicacao><x>1</x></NomeCodigoAplicacao></CodigoAplicacao>",
         {{"NOME", ""}}},
        {"a description of 255 stays whole",
         "<TermosAditivosContrato><DescricaoAlteracao>" + QString(255, u'x') +
             "</DescricaoAlteracao></TermosAditivosContrato>",
         {{"DESCRICAOALTERACAO", QString(255, u'x')}}},
    };
    // State must not carry over between cases: a TIPO left from one would hide an attribute that
    // the next should not have copied.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Caminhada c;
        caminhaCadastros(c, k.registro + u'\n');
        ASSERT_EQ(c.linhas().size(), 1u);
        // Reads each named column by its text, in which an unfilled column shows as "". The
        // column's name goes into the failure text, because several can be checked per case.
        for (const auto& [coluna, texto] : k.esperado)
            EXPECT_EQ(c.linhas().front().texto(coluna), texto) << coluna.toStdString();
    }
}

// Covers two ways for a walk to end in ErroConversao. The first is seen over memory: an element
// that should give a value holds other elements instead. The second needs the real tables, because
// rows in memory accept a column that the table does not have.
TEST(CadastrosIncorporacao, AnUnreadableValueOrAColumnTheTableLacksEndsTheLoad) {
    // Without the text gate an element of a matching name with element children has no value.
    for (const char* registro :
         {"<DomicilioBancario><CodigoBanco><x>1</x></CodigoBanco></DomicilioBancario>",
          "<TermosAditivosConvenio><NumeroConvenio><gen:Numero><x/></gen:Numero></NumeroConvenio>"
          "</TermosAditivosConvenio>"}) {
        // The record itself serves as the label, as these cases have no name.
        SCOPED_TRACE(registro);
        Caminhada c;
        // CodigoBanco holds <x>1</x> and the convention's gen:Numero holds <x/>: whether or not
        // the child has text, the value cannot be read. Compare NomeCodigoAplicacao in the
        // previous test, where the text gate leaves the column empty and the walk goes on.
        EXPECT_THROW(caminhaCadastros(c, QString::fromLatin1(registro)), incorporation::ErroConversao);
    }
    // The creditor's rules on an Identificacao of a commitment history need TIPO, which the history
    // table lacks: over the real table the load ends; without an attribute nothing is copied.
    struct Caso {
        // A record of the commitment history, and whether walking it over the real table must
        // throw.
        const char* registro;
        bool falha;
    };
    // The second record has both harmless forms at once: the exact name without an attribute, and
    // an attribute under a name in another letter case. Neither asks for TIPO, so the row goes in.
    // The first record is the one that passed over memory in the previous test, giving TIPO 07.
    for (const Caso k :
         {Caso{"<HistoricoEmpenho><Identificacao Tipo=\"07\"/></HistoricoEmpenho>", true},
          Caso{"<HistoricoEmpenho><Identificacao/><IDENTIFICACAO Tipo=\"07\"/></HistoricoEmpenho>", false}}) {
        SCOPED_TRACE(k.registro);
        // A new database for each case, so the count of 1 below can only come from this walk.
        auto base = test::baseMunicipio();
        // Nothing commits this transaction. The walk writes through it and the count further down
        // reads through it, which is why the count sees the row.
        db::Transaction tx(base->connection());
        incorporation::DestinoBanco destino(tx);
        // Here the Caminhada lends only its state, environment, folder and message sink. The rows
        // go to the database destination, so linhas() would tell nothing about this walk, and anda
        // is not used.
        Caminhada c;
        c.estado.tipo = incorporation::TipoArquivo::Cadastros;
        const QString caminho = c.pasta.filePath(QStringLiteral("entrada.xml"));
        QFile f(caminho);
        // Without this check a file that could not be written would look like a failure of the
        // walk.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo(QString::fromLatin1(k.registro), cabecalhoCadastros()));
        // The walk opens the file again by its path, so the buffered bytes must be on disk first;
        // closing flushes them.
        f.close();
        // Takes the messages of a direct call to PERCORRE_XML, and must be in place before it and
        // live until the end of the case.
        msg::ScopedSink guarda(c.caixas);
        if (k.falha) {
            // The missing column surfaces as the same exception type as an unreadable value, so
            // callers have one kind of error to handle for both.
            EXPECT_THROW(incorporation::PERCORRE_XML(caminho, c.estado, c.ambiente, destino),
                         incorporation::ErroConversao);
        } else {
            incorporation::PERCORRE_XML(caminho, c.estado, c.ambiente, destino);
            // A walk can also report trouble through ERROR without throwing, so returning normally
            // is not enough to prove success.
            EXPECT_EQ(c.estado.ERROR, 0);
            EXPECT_EQ(db::scalar(tx, "SELECT COUNT(*) FROM QVL_CAD_HISTORICO").toInt(), 1);
        }
    }
}

// Pins the moment of the deletion by recording the exercise known when it ran. The two walks
// differ only in the header's year and in the exercise the state starts with.
TEST(CadastrosIncorporacao, ARegistersFilesEarlierLoadGoesOnceTheHeaderGaveItsExercise) {
    Caminhada c;
    Cabecalho cab = cabecalhoCadastros();
    cab.ano = QStringLiteral("2014");
    c.estado.tipo = incorporation::TipoArquivo::Cadastros;
    c.anda(arquivo(QStringLiteral("<CodigoAplicacao><CodigoAplicacaoFixo>1</CodigoAplicacaoFixo></CodigoAplicacao>\n"),
                   cab));
    // Once for the whole file, not once per record.
    EXPECT_EQ(c.apagadas, 1);
    // Had the deletion run before the header was read, the exercise noted here would not be the
    // file's 2014.
    EXPECT_EQ(c.exercicioAoApagar, "2014");
    ASSERT_EQ(c.linhas().size(), 1u);
    EXPECT_EQ(c.linhas()[0].texto("EXERC"), "2014");

    // A header without the year: the earlier load goes before the first record, and the rows carry
    // no exercise (never one left from an earlier walk).
    Caminhada d;
    // A null year stands for a header without one, as opposed to a year that is present and
    // different.
    cab.ano = QString();
    d.estado.tipo = incorporation::TipoArquivo::Cadastros;
    // A leftover value planted on purpose. If the walk did not clear it, 2013 would turn up both
    // in the deletion and in the row, and the next checks would fail.
    d.estado.EXERC = QStringLiteral("2013");
    d.anda(arquivo(QStringLiteral("<CodigoAplicacao><CodigoAplicacaoFixo>1</CodigoAplicacaoFixo></CodigoAplicacao>\n"),
                   cab));
    EXPECT_EQ(d.apagadas, 1);
    EXPECT_EQ(d.exercicioAoApagar, "");
    ASSERT_EQ(d.linhas().size(), 1u);
    // Asks whether the column was set, not what it reads as: texto gives "" for an unfilled
    // column, so it could not tell an absent exercise from an empty one.
    EXPECT_FALSE(d.linhas()[0].tem("EXERC"));
}

namespace {

// The records of a section in a file written two spaces per level: its start tags at depth 2.
int registros(const QByteArray& b, const char* elemento) {
    // Anchoring at exactly four spaces separates records from fields of the same name:
    // CodigoAplicacao is also a field of DomicilioBancario, and InscricaoGenerica holds an element
    // named like itself, both deeper in. MultilineOption lets ^ match at each line. The closing >
    // means that a record whose start tag carries attributes is not counted, so the file must be
    // indented and its record tags plain.
    return int(QString::fromLatin1(b).count(QRegularExpression(
        QStringLiteral("^    <%1>").arg(QString::fromLatin1(elemento)), QRegularExpression::MultilineOption)));
}

// The first row of entity 2's March in a table (CODIGO order), columns joined by "|" (null = "<null>").
QString primeira(db::Connection& cn, const char* tabela, const char* colunas) {
    // Table and column names cannot be bound as parameters, so they are put into the text; pass
    // only literals. EXERC is left out of the condition, so a row left from an earlier load can
    // come first and be noticed. FIRST 1 is meaningful only because of the order by CODIGO.
    const auto r = db::query(cn, QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE ENTIDADE_TULK = '2' AND MES = '03' "
                                                "ORDER BY CODIGO")
                                     .arg(QString::fromLatin1(colunas), QString::fromLatin1(tabela)));
    // Gives a text that no expected row equals, so an empty table shows as an ordinary mismatch
    // and front() is not called on an empty result.
    if (r.empty()) return QStringLiteral("<none>");
    QStringList v;
    // Trimming removes the padding of fixed-width columns, so the expected texts can be written
    // without it. Null gets its own mark, otherwise it would read the same as an empty text.
    for (int i = 0; i < r.front().size(); ++i)
        v << (r.front().value(i).isNull() ? QStringLiteral("<null>") : r.front().value(i).toString().trimmed());
    return v.join(u'|');
}

}  // namespace

// Loads the same file twice for each of two client exercises. The expected row counts are taken
// from the file itself, while the first row of each table is written out in full. Together they
// show that records are neither lost nor doubled and that values land in the right columns.
TEST(CadastrosIncorporacao, AGeneratedRegistersFileLoadsOneRowPerRecordOnceWhateverTheClientsExercise) {
    // The generated file with a generic inscription and a description of 300 characters.
    QByteArray original = test::leArquivo(test::golden("cadastros/expected/isolado-03.xml"));
    // An empty result would make the later searches fail for a less obvious reason.
    ASSERT_FALSE(original.isEmpty());
    // The search text includes the four spaces of indentation, so the position is the start of a
    // line and the inserted record gets lines of its own. indexOf gives -1 when nothing is found,
    // which the next check stops before the insertion.
    const qsizetype historico = original.indexOf("    <HistoricoEmpenho>");
    ASSERT_GT(historico, 0);
    // The indentation must follow the file's, two spaces per level: registros finds the outer tag
    // by its four spaces and must pass over the inner one at six.
    original.insert(historico,
                    "    <InscricaoGenerica>\r\n      <InscricaoGenerica Tipo=\"09\">\r\n        <gen:Numero>4455"
                    "</gen:Numero>\r\n      </InscricaoGenerica>\r\n      <Nome>SINDICATO DOS SERVIDORES</Nome>\r\n"
                    "      <OperacaoCadastro>INCLUSAO</OperacaoCadastro>\r\n    </InscricaoGenerica>\r\n");
    // replace does nothing when the text is absent, so its presence is checked first. Otherwise
    // the case of the long description would silently drop out of the file.
    ASSERT_TRUE(original.contains("PRORROGACAO DE PRAZO"));
    original.replace("PRORROGACAO DE PRAZO", kDescricao300.toLatin1());
    // Ties a record's element to its table. The count comes from the element, and primeira is the
    // text the function of the same name must return for these columns.
    struct Tabela {
        const char* elemento;
        const char* tabela;
        const char* colunas;  // those the joint cadastros run reads
        QString primeira;
    };
    // The order of the columns must match the order of the values in the text, since they are
    // joined by position. For the agreement's additive term the description is expected as 255
    // letters although the file holds 300.
    const Tabela tabelas[] = {
        {"CodigoAplicacao", "QVL_CAD_APLICACAO", "FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO",
         "100|5|N|EDUCACAO BASICA|INCLUSAO"},
        {"DomicilioBancario", "QVL_CAD_BANCARIO",
         "CODIGOBANCO, CODIGOAGENCIA, DVCODIGOAGENCIA, NOMEAGENCIA, CONTACORRENTE, DVCONTACORRENTE, TIPOCONTACORRENTE, "
         "NOMECONTACORRENTE, CODFONTEREC, CODIGOAPLICACAO, OPERACAO",
         "001|01234|0|AGENCIA CENTRO|12345|6|1|MOVIMENTO GERAL|01|100005|INCLUSAO"},
        {"CredorFornecedorDevedor", "QVL_CAD_FORNECEDOR",
         "TIPO, NUMERO, NOME, LOGRADOURO, BAIRRO, CIDADE, UF, CEP, FORNECIMENTO, OPERACAO",
         "01|12345678000195|PAPELARIA D OESTE LTDA|RUA DAS FLORES 100|CENTRO|SAO PAULO|SP|01310-100|"
         "PAPELARIA D OESTE LTDA|INCLUSAO"},
        {"InscricaoGenerica", "QVL_CAD_GENERICA", "TIPO, NUMERO, NOME, OPERACAO",
         "09|4455|SINDICATO DOS SERVIDORES|INCLUSAO"},
        {"HistoricoEmpenho", "QVL_CAD_HISTORICO",
         "NUMERO, ANO, UO, UE, NUMEROCONTRATO, ANOCONTRATO, HISTORICO, OPERACAO",
         "150|2015|11|111|0012|2015|AQUISICAO DE MATERIAL DE ESCRITORIO PARA A SECRETARIA|INCLUSAO"},
        {"ConvenioInicial", "QVL_CAD_CONVENIOINICIAL",
         "NUMEROCONVENIO, ANOCONVENIO, TIPOCONVENIO, ORGAOCONCEDENTE, FONTERECURSO, CODIGOAPLICACAO, TIPODOCUMENTO, "
         "NUMERODOCUMENTO, TIPOLEGISLACAO, NUMEROLEGISLACAO, NUMEROPROCESSOORGAO, DATAASSINATURA, DATATERMINO, OBJETO, "
         "VALOR, OPERACAO",
         "1214|2014|3|GOVERNO DO ESTADO DE SAO PAULO|02|100005|03|12|1|123/2014|45/1999|2014-05-10|2016-05-10|"
         "CONVENIO PARA MERENDA ESCOLAR|50000.00|INCLUSAO"},
        {"ContratoInicial", "QVL_CAD_CONTRATOINICIAL",
         "NUMEROCONTRATO, ANOCONTRATO, TIPOCONTRATACAO, TIPODOCUMENTO, NUMERODOCUMENTO, NUMEROPROCESSOORGAO, OBJETO, "
         "DATAASSINATURA, DATATERMINO, VALCON, OPERACAO",
         "0012|2015|1|01|12345678000195|0012/2015|AQUISICAO DE MATERIAL DE ESCRITORIO|2015-03-02|2015-12-31|15000.00|"
         "INCLUSAO"},
        {"TermosAditivosConvenio", "QVL_CAD_ADCONVENIO",
         "NUMEROTERMO, ANOEMISSAO, NUMEROCONVENIO, ANOCONVENIO, DESCRICAOALTERACAO, DATAASSINATURA, VALOR, OPERACAO",
         "1|2015|1214|2014|" + QString(255, u'D') + "|2015-03-20|-1000.00|INCLUSAO"},
        {"TermosAditivosContrato", "QVL_CAD_ADCONTRATO",
         "NUMEROTERMO, ANOEMISSAO, NUMEROCONVENIO, ANOCONVENIO, DESCRICAOALTERACAO, DATAASSINATURA, VALOR, OPERACAO",
         "1|2015|0012|2015|ACRESCIMO DE 10 POR CENTO|2015-03-25|1500.00|INCLUSAO"},
    };
    // The file's exercise is 2015: a client of 2016 loads it too, under the file's year.
    for (const char* mexer : {"2015", "2016"}) {
        SCOPED_TRACE(mexer);
        // A new database per client exercise, so the rows planted below are there for both and the
        // first load of each starts from the same contents.
        auto base = test::baseMunicipio();
        db::Connection& cn = base->connection();
        {
            // The block ends the transaction before the load, which is given only the connection
            // and works outside this transaction.
            db::Transaction tx(cn);
            db::exec(tx, QStringLiteral("UPDATE CADCLI SET MEXER = ?"), {QString::fromLatin1(mexer).toInt()});
            // An earlier load without an exercise goes; another month's and another entity's rows stay.
            const QString sql = QStringLiteral(
                "INSERT INTO QVL_CAD_FORNECEDOR (CODIGO, ENTIDADE_TULK, MES, EXERC, NOME) "
                "VALUES (0, ?, ?, ?, ?)");
            // This row has CODIGO 0 while loaded rows are above 0. If the load left it, it would
            // come first in primeira and also raise the count by one.
            db::exec(tx, sql,
                     {QStringLiteral("2"), QStringLiteral("03"), db::Value(), QStringLiteral("SEM EXERCICIO")});
            db::exec(tx, sql, {QStringLiteral("2"), QStringLiteral("04"), db::Value(), QStringLiteral("ABRIL")});
            // Same month and exercise as the file but entity 3, so it would go if the deletion
            // forgot the entity. The April row plays the same part for the month.
            db::exec(tx, sql,
                     {QStringLiteral("3"), QStringLiteral("03"), QStringLiteral("2015"), QStringLiteral("AUTARQUIA")});
            // Without the commit the planted rows would not last beyond this block, and the checks
            // on what goes and what stays would have nothing to work on.
            tx.commit();
        }
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("CADASTROS_MARCO.xml"));
        {
            // The inner block closes the file, so its whole content is on disk before roda reads
            // it.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        // The second pass loads over the rows of the first. The checks are the same in both, so a
        // load that added rows without removing its earlier ones would show double counts.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            // A new Carga each time, so that the recorded boxes, the refused lines and the
            // prepared Yes answers belong to one load.
            Carga c{*base};
            // The recorded messages and refused lines are printed on failure, since the outcome
            // alone does not say why a load did not go through.
            ASSERT_EQ(c.roda("I", kCadastros, 3, arquivo), incorporation::Desfecho::Gravado)
                << c.textos().join(" | ").toStdString() << c.recusadas.join(" | ").toStdString();
            for (const Tabela& t : tabelas) {
                SCOPED_TRACE(t.tabela);
                const QString tabela = QString::fromLatin1(t.tabela);
                // Counts the rows with the full bookkeeping: the file's exercise even for the
                // client of 2016, the court code, and a CODIGO given by the load.
                EXPECT_EQ(
                    conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTIDADE_TULK = '2' AND MES = '03' AND "
                                             "EXERC = '2015' AND ENTIDADE_ZOVRAN = 101 AND CODIGO > 0")
                                  .arg(tabela)),
                    registros(original, t.elemento));
                // The same count without the exercise. The two can agree only if the entity's
                // March holds no row of another exercise or of none, such as the planted one with
                // a null EXERC.
                EXPECT_EQ(
                    conta(
                        cn,
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTIDADE_TULK = '2' AND MES = '03'").arg(tabela)),
                    registros(original, t.elemento));
                EXPECT_EQ(primeira(cn, t.tabela, t.colunas), t.primeira);
            }
            // The two planted rows that must survive: the April one of entity 2 and the March one
            // of entity 3. A file with n creditors therefore leaves n + 2 rows in this table,
            // after either pass.
            EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM QVL_CAD_FORNECEDOR WHERE MES = '04' OR ENTIDADE_TULK = '3'"), 2);
            EXPECT_EQ(
                conta(cn,
                      "SELECT COUNT(*) FROM DESCRITOR WHERE ENTIDADE_TULK = '2' AND MES = '03' AND EXERC = '2015' "
                      "AND TIPO = 'CADASTRO'"),
                1);
            // Over the whole table, without conditions, so a second row under another month,
            // exercise or type would be noticed too.
            EXPECT_EQ(conta(cn, "SELECT COUNT(*) FROM DESCRITOR"), 1);
        }
    }
}

// Follows the loaded histories through to the joint run's output, which is generated three times:
// before a load, after two loads and after the deletion. The differences between its counts show
// what the loaded rows contribute, without fixing how many histories the municipality has by
// itself.
TEST(CadastrosIncorporacao, ARegistersLoadReplacesTheEntitysMonthWhateverItsExercise) {
    // The chamber (entity 2, court code 202) of the cadastros municipality; its registers file of
    // March is the generated one, stated for its court code.
    test::MunicipioCadastros m;
    msg::RecordingSink rec;
    // Serves the monthly runs; roda puts a sink of its own in place for each load and deletion.
    msg::ScopedSink guard(rec);
    // Generates the registers and counts the history records in the first file written. It checks
    // with EXPECT because the fatal ASSERT macros return without a value, which a lambda returning
    // int does not allow.
    const auto historicosDoConjunto = [&] {
        auto r = m.run(3, 1);
        EXPECT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        return int(test::leArquivo(r->arquivosGerados().value(0)).count("<HistoricoEmpenho>"));
    };
    // Taken before any load, as the baseline for the two later runs.
    const int semCarga = historicosDoConjunto();

    QByteArray bytes = test::leArquivo(test::golden("cadastros/expected/isolado-03.xml"));
    // The file must state the court code of the entity it is loaded for: 202 in this municipality,
    // 101 in the generated file.
    bytes.replace("<gen:Entidade>101<", "<gen:Entidade>202<");
    const int historicos = int(bytes.count("<HistoricoEmpenho>"));
    // With no histories in the file the later comparisons would hold without proving anything.
    ASSERT_GT(historicos, 0);
    QTemporaryDir pasta;
    // The order counts. The file of 2014 goes in first, so the one of 2015 finds rows of another
    // exercise to remove. Both are for the same entity and month.
    for (const char* ano : {"2014", "2015"}) {
        SCOPED_TRACE(ano);
        QByteArray b = bytes;
        // The opening tag and the < after the year keep the replacement to the header's exercise;
        // other mentions of 2015 in the records stay. For "2015" the bytes come out unchanged.
        b.replace("<gen:AnoExercicio>2015<", "<gen:AnoExercicio>" + QByteArray(ano) + '<');
        const QString arquivo = pasta.filePath(QStringLiteral("CADASTROS_MARCO_%1.xml").arg(QLatin1String(ano)));
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b);
        }
        Carga c{m.db};
        ASSERT_EQ(c.roda("I", kCadastros, 3, arquivo), incorporation::Desfecho::Gravado)
            << c.textos().join(" | ").toStdString();
        // Inside the loop this shows that the rows carry the year of the file just loaded. That
        // the earlier year's rows went is shown by the count after the loop, which leaves the
        // exercise out.
        EXPECT_EQ(conta(m.cn(),
                        "SELECT COUNT(*) FROM QVL_CAD_HISTORICO WHERE ENTIDADE_TULK = '2' AND MES = '03' AND EXERC = ?",
                        {QString::fromLatin1(ano)}),
                  historicos);
    }
    // The file of 2015 replaced the one of 2014: one set of rows, one DESCRITOR row.
    EXPECT_EQ(conta(m.cn(), "SELECT COUNT(*) FROM QVL_CAD_HISTORICO WHERE ENTIDADE_TULK = '2' AND MES = '03'"),
              historicos);
    // The type is part of the condition, so rows that describe other kinds of file would not
    // disturb the count.
    EXPECT_EQ(conta(m.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE ENTIDADE_TULK = '2' AND TIPO = 'CADASTRO'"), 1);
    // The loaded histories come on top of the municipality's own, and once: with a baseline of s
    // and h in the file the run must give s + h.
    EXPECT_EQ(historicosDoConjunto(), semCarga + historicos);

    // "Excluir" leaves none of either year.
    Carga exclui{m.db};
    // A deletion needs no file, so the path is empty; operation, kind, month and entity say what
    // goes. The question it may ask is answered Yes by Carga's sink, and the outcome differs from
    // that of a load.
    ASSERT_EQ(exclui.roda("E", kCadastros, 3, {}), incorporation::Desfecho::Excluido);
    // The tables of the nine sections. Neither month nor exercise is in the condition, so a row of
    // the entity left under any of them fails, and the table's name says where.
    for (const char* tabela :
         {"QVL_CAD_APLICACAO", "QVL_CAD_BANCARIO", "QVL_CAD_FORNECEDOR", "QVL_CAD_GENERICA", "QVL_CAD_HISTORICO",
          "QVL_CAD_CONTRATOINICIAL", "QVL_CAD_CONVENIOINICIAL", "QVL_CAD_ADCONTRATO", "QVL_CAD_ADCONVENIO"})
        EXPECT_EQ(conta(m.cn(),
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTIDADE_TULK = '2'").arg(QLatin1String(tabela))),
                  0)
            << tabela;
    // No type in this condition: the entity must have no description left of any kind of file.
    EXPECT_EQ(conta(m.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE ENTIDADE_TULK = '2'"), 0);
    // Back at the baseline: the deletion took away what the loads had added and left the
    // municipality's own histories in the output.
    EXPECT_EQ(historicosDoConjunto(), semCarga);
}
