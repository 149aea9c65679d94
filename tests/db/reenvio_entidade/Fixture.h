/*
 * Sets up the database, settings and expected paths for tests of the entity re-send run, both
 * inside the test process and through the command line. A test builds the fixture, with extra SQL
 * if it needs other rows, then passes configuracao() to a run or calls escreveIni() before
 * starting a separate process. Both ways draw on the same ini map, so a setting has to be changed
 * there before the run starts. The written file is then looked for at arquivo() and its bytes
 * checked with validaReenvioEntidade().
 */
#pragma once
// The city hall's database after the chamber (entity 7, court code 4321) and an autarchy (entity 3)
// had their cadastros files loaded: registers of entity 7 marked for re-sending in the closing month
// ("13"), one of each shape the re-send file distinguishes, beside rows it must leave out (marked
// for March, not marked, of entity 3). Entity 8 has budget rows but no court code, entity 10 the
// court code 0, entity 9 a court code but no budget, bank-account or plan rows (an entity known here
// only by its loaded files), entity 5 produces its own files, entity 1 is the city hall.
#include "core/incorporation/ReenvioEntidade.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"
#include "support/Municipio.h"

#include <QFile>
#include <QMap>

namespace zovran::test {

// Tests depend on these rows by number and count. The rows of entity 7 marked '13' are 11 to 13,
// 21 and 22, 31 to 33, 41, 51 and 52, 61, 71, 81 and 91, and the log test expects exactly those
// counts per section, so one more such row breaks it. MES and REENVIO are independent: row 21 has
// month '02' and mark '13'. Row 17 breaks the numbering by tens: it is an agreement amendment of
// entity 3 without a mark, used by the command line test.
inline const char* kReenvioEntidadeSql = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, EMPRESA) VALUES ('12.345.678/0001-90', 2015, 1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (1, 'PREFEITURA MUNICIPAL', '1', 1001, 'S');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (3, 'SERVICO DE AGUA', '3', 3003, 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (5, 'INSTITUTO DE PREVIDENCIA', '3', 5005, 'S');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (7, 'CÂMARA MUNICIPAL', '2', 4321, 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (8, 'FUNDO SEM CODIGO', '3', NULL, NULL);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (9, 'AUTARQUIA SEM ORCAMENTO', '3', 9009, 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (10, 'FUNDO DE CODIGO ZERO', '3', 0, 'N');
INSERT INTO DESORC (ID, EMPRESA) VALUES (1, 1);
INSERT INTO DESORC (ID, EMPRESA) VALUES (3, 3);
INSERT INTO DESORC (ID, EMPRESA) VALUES (7, 7);
INSERT INTO DESORC (ID, EMPRESA) VALUES (8, 8);
INSERT INTO QVL_CAD_APLICACAO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO, REENVIO)
  VALUES (11, '03', '7', 4321, '2015', 110, 0, 'N', 'GERAL', 'I', '13');
INSERT INTO QVL_CAD_APLICACAO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO, REENVIO)
  VALUES (12, '03', '7', 4321, '2015', 262, 12, 'S', 'FUNDEB MAGISTERIO', 'A', '13');
INSERT INTO QVL_CAD_APLICACAO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO, REENVIO)
  VALUES (13, '03', '7', 4321, '2015', 263, 1, NULL, 'FUNDEB SEM MARCA', 'I', '13');
INSERT INTO QVL_CAD_APLICACAO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO, REENVIO)
  VALUES (14, '03', '7', 4321, '2015', 500, 0, 'N', 'MARCADO PARA MARCO', 'I', '03');
INSERT INTO QVL_CAD_APLICACAO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO, REENVIO)
  VALUES (15, '03', '3', 3003, '2015', 600, 0, 'N', 'DE OUTRA ENTIDADE', 'I', '13');
INSERT INTO QVL_CAD_APLICACAO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, FIXO, VARIAVEL, FUNDEB, NOME, OPERACAO, REENVIO)
  VALUES (16, '03', '7', 4321, '2015', 700, 0, 'N', 'NAO MARCADO', 'I', NULL);
INSERT INTO QVL_CAD_BANCARIO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, CODIGOBANCO, CODIGOAGENCIA, DVCODIGOAGENCIA,
    NOMEAGENCIA, CONTACORRENTE, DVCONTACORRENTE, TIPOCONTACORRENTE, NOMECONTACORRENTE, CODFONTEREC, CODIGOAPLICACAO, OPERACAO, REENVIO)
  VALUES (21, '02', '7', 4321, '2015', '001', '1234', ' ', 'CENTRO', '55555', '', 1, 'MOVIMENTO', '01', NULL, 'I', '13');
INSERT INTO QVL_CAD_BANCARIO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, CODIGOBANCO, CODIGOAGENCIA, DVCODIGOAGENCIA,
    NOMEAGENCIA, CONTACORRENTE, DVCONTACORRENTE, TIPOCONTACORRENTE, NOMECONTACORRENTE, CODFONTEREC, CODIGOAPLICACAO, OPERACAO, REENVIO)
  VALUES (22, '02', '7', 4321, '2015', '104', '0987', '1', 'SAO JOSE', '12345', 'X', 2, 'APLICACAO', '02', '1100000', 'A', '13');
INSERT INTO QVL_CAD_FORNECEDOR (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, TIPO, NUMERO, NOME, LOGRADOURO, BAIRRO,
    CIDADE, UF, CEP, FORNECIMENTO, OPERACAO, REENVIO)
  VALUES (31, '03', '7', 4321, '2015', '01', '12.345.678/0001-95', 'PAPELARIA D''OESTE LTDA', 'RUA DAS FLORES, 100', 'CENTRO',
    'SÃO PAULO', 'SP', '01310-100', 'MATERIAL DE ESCRITÓRIO', 'I', '13');
INSERT INTO QVL_CAD_FORNECEDOR (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, TIPO, NUMERO, NOME, LOGRADOURO, BAIRRO,
    CIDADE, UF, CEP, FORNECIMENTO, OPERACAO, REENVIO)
  VALUES (32, '03', '7', 4321, '2015', '04', '778899', 'ASSOCIAÇÃO DE MORADORES', '  ', NULL, '', NULL, ' ', NULL, 'A', '13');
INSERT INTO QVL_CAD_FORNECEDOR (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, TIPO, NUMERO, NOME, LOGRADOURO, BAIRRO,
    CIDADE, UF, CEP, FORNECIMENTO, OPERACAO, REENVIO)
  VALUES (33, '03', '7', 4321, '2015', '02', '123.456.789-09', 'José da Silva', NULL, NULL, 'CAMPINAS', 'SP', NULL, NULL, 'I', '13');
INSERT INTO QVL_CAD_GENERICA (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, TIPO, NUMERO, NOME, OPERACAO, REENVIO)
  VALUES (41, '04', '7', 4321, '2015', '09', 'INSS-445', 'INSTITUTO NACIONAL', 'I', '13');
INSERT INTO QVL_CAD_HISTORICO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMERO, ANO, UO, UE, NUMEROCONTRATO,
    ANOCONTRATO, HISTORICO, OPERACAO, REENVIO)
  VALUES (51, '04', '7', 4321, '2015', '150', 2015, 1, 10, '12', '2015', 'AQUISIÇÃO DE MATERIAL', 'I', '13');
INSERT INTO QVL_CAD_HISTORICO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMERO, ANO, UO, UE, NUMEROCONTRATO,
    ANOCONTRATO, HISTORICO, OPERACAO, REENVIO)
  VALUES (52, '04', '7', 4321, '2015', '151', 2015, 1, 10, NULL, ' ', 'DIÁRIAS', 'I', '13');
INSERT INTO QVL_CAD_CONVENIOINICIAL (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMEROCONVENIO, ANOCONVENIO,
    TIPOCONVENIO, ORGAOCONCEDENTE, FONTERECURSO, CODIGOAPLICACAO, TIPODOCUMENTO, NUMERODOCUMENTO, TIPOLEGISLACAO,
    NUMEROLEGISLACAO, NUMEROPROCESSOORGAO, DATAASSINATURA, DATATERMINO, OBJETO, VALOR, OPERACAO, REENVIO)
  VALUES (61, '05', '7', 4321, '2015', '0042/A', 2015, '03', 'GOVERNO DO ESTADO', '02', '1100000', '01',
    '46.379.400/0001-50', 1, '123/2014', '45/1999', '2015-05-10', '2016-05-10', 'MERENDA ESCOLAR', 50000.00, 'I', '13');
INSERT INTO QVL_CAD_CONTRATOINICIAL (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMEROCONTRATO, ANOCONTRATO,
    TIPOCONTRATACAO, TIPODOCUMENTO, NUMERODOCUMENTO, NUMEROPROCESSOORGAO, OBJETO, DATAASSINATURA, DATATERMINO, VALCON, OPERACAO, REENVIO)
  VALUES (71, '05', '7', 4321, '2015', '0012/15', 2015, 7, '04', '5544', '3/2015', 'LIMPEZA', '2015-03-02', '2015-12-31',
    '15000.00', 'I', '13');
INSERT INTO QVL_CAD_ADCONVENIO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMEROTERMO, ANOEMISSAO, NUMEROCONVENIO,
    ANOCONVENIO, DESCRICAOALTERACAO, DATAASSINATURA, VALOR, OPERACAO, REENVIO)
  VALUES (81, '06', '7', 4321, '2015', '1', 2015, '0042/A', 2015, 'PRORROGAÇÃO DE PRAZO', '2015-06-20', -1000.00, 'I', '13');
INSERT INTO QVL_CAD_ADCONTRATO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMEROTERMO, ANOEMISSAO, NUMEROCONVENIO,
    ANOCONVENIO, DESCRICAOALTERACAO, DATAASSINATURA, VALOR, OPERACAO, REENVIO)
  VALUES (91, '06', '7', 4321, '2015', '2', 2015, '0012/15', 2015, 'ACRÉSCIMO DE 10 POR CENTO', '2015-06-25', -1500.00, 'I', '13');
INSERT INTO QVL_CAD_ADCONVENIO (CODIGO, MES, ENTIDADE_TULK, ENTIDADE_ZOVRAN, EXERC, NUMEROTERMO, ANOEMISSAO, NUMEROCONVENIO,
    ANOCONVENIO, DESCRICAOALTERACAO, DATAASSINATURA, VALOR, OPERACAO, REENVIO)
  VALUES (17, '06', '3', 3003, '2015', '1', 2015, '0001/B', 2015, 'DE OUTRA ENTIDADE', '2015-06-20', 0, 'I', NULL);
)SQL";

// The same text as CADCLI.CGC in the rows above, and also the name of the ini section that holds
// the settings; the two must change together.
inline const QString kCnpj = QStringLiteral("12.345.678/0001-90");
// SIAFI_CODIGO: the municipality code is the four characters from position 30.
inline const QString kSiafi = QStringLiteral("SP - MUNICIPIO DE EXEMPLO    6543");

// The database (these rows in place of the monthly municipality's), the output folder and the
// ZOVRAN.INI values the run reads.
struct ReenvioFixture : Municipio {
    // The extra SQL runs after the base rows, so a test can correct one of them (UPDATE ... WHERE
    // CODIGO = 61) as well as add new ones. With no argument the base rows stand alone.
    explicit ReenvioFixture(const QString& sqlExtra = {})
        : Municipio(
              MontagemMunicipio().base(kReenvioEntidadeSql).sql(sqlExtra).ini(QStringLiteral("SIAFI_CODIGO"), kSiafi)) {
        // The key carries the exercise, here the 2015 of CADCLI.MEXER. A test that changes MEXER
        // has to add the key of its own year, such as DIR2013, or the run finds no output folder.
        // The value ends in a slash, while pastaXml() does not.
        ini.insert(QStringLiteral("DIR2015"), pastaXml() + u'/');
    }
    // A folder below the one that receives ZOVRAN.INI, so the ini file never counts as output when
    // a test requires this folder to be empty or to hold a single file.
    QString pastaXml() const { return pasta.path() + QStringLiteral("/xml"); }
    // The default month name ends in a space that is part of the file name: entity 7 gives
    // "..._tulk_7_2015_13º Encerramento .XML". The year is fixed at 2015, so a test with another
    // exercise must compare the name by itself.
    QString arquivo(const QString& entidade, const QString& mes = QStringLiteral("13º Encerramento ")) const {
        return pastaXml() + QStringLiteral("/CadastrosContabeis_A_Reenvio_entidade_tulk_") + entidade +
               QStringLiteral("_2015_") + mes + QStringLiteral(".XML");
    }
    // The returned object refers back to this fixture, which must outlive any run that uses it.
    incorporation::ConfiguracaoReenvio configuracao() const {
        incorporation::ConfiguracaoReenvio c;
        // Captures this instead of copying the map, so a lookup sees the values as they are at
        // that moment, including those a test changes after this call.
        c.ini = [this](const QString& secao, const QString& chave) {
            // Only the section named by the CNPJ has values. Another section gives an empty
            // string, and so does a key removed from the map, which is how a test makes a setting
            // missing.
            return secao == kCnpj ? ini.value(chave) : QString();
        };
        // A fixed day keeps the creation date in the file at 2016-01-20 whenever the tests run;
        // the command line tests pass the same day with --date.
        c.hoje = QDate(2016, 1, 20);
        return c;
    }
    // Writes the ZOVRAN.INI those values stand for into the configuration folder (zovran-cli).
    void escreveIni() const {
        QFile f(pasta.path() + QStringLiteral("/ZOVRAN.INI"));
        // Truncate makes a repeated call replace the file, so keys removed from the map do not
        // survive from an earlier call.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // One section is enough, as configuracao() also answers for this one alone. Names and
        // values go out as UTF-8.
        f.write("[" + kCnpj.toUtf8() + "]\r\n");
        for (auto it = ini.cbegin(); it != ini.cend(); ++it)
            f.write(it.key().toUtf8() + '=' + it.value().toUtf8() + "\r\n");
    }
};

// The validation message of a file against the older layout's fixture schema (empty: valid).
inline QString validaReenvioEntidade(const QByteArray& bytes) {
    auto schema = xmlsafe::Schema::load(fixturePath("xsd-antigo/cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD"),
                                        fixturePath(""));
    // An empty result means valid, so a schema that can't be loaded has to return some text;
    // otherwise a missing schema would let every file pass.
    if (!schema) return QStringLiteral("schema not loaded");
    const auto v = xmlsafe::validateMemory(bytes, *schema);
    // The first message is enough for a test to fail with a readable reason, since callers compare
    // the result with an empty string.
    return v.ok() ? QString() : v.firstMessage();
}

}  // namespace zovran::test
