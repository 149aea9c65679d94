// Each check of the cadastros sections, given a March register that breaks it, writes its exact
// error-log lines; the file is still written with the record. The fixture month is otherwise clean,
// so the error log holds exactly the lines of the broken register.
#include "db/cadastros/Fixture.h"

#include <gtest/gtest.h>

using namespace zovran;

namespace {

// A journal entry of the city hall on 10 March using an application code, account, supplier or contract.
QString uso(int id, const char* coluna, const char* valor) {
    // The column argument may be a list, as in "VINGRUPO, VINCODIGO", provided the value argument
    // is a list of the same length. Values are inserted as SQL text, so the caller supplies the
    // quotes: "'4444-4'" for an account, plain "30" for a supplier code.
    return QStringLiteral(
               "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, %1) VALUES (%2, 1, "
               "'2015-03-10', '111110102', 5, 1, 0, %3);\n")
        .arg(QLatin1String(coluna))
        .arg(id)
        .arg(QString::fromUtf8(valor));
}

// Runs March on a fixture extended with the given SQL and copies the outcome into the three output
// arguments, because the run object ends with this function. The fixture is returned so that its
// database and output folder are still there while the caller checks them.
std::unique_ptr<test::MunicipioCadastros> roda(const QString& sql, monthly::MonthlyRun::Resultado& res,
                                               QStringList& erros, QString& arquivo) {
    auto m = std::make_unique<test::MunicipioCadastros>(sql);
    auto r = m->run(3);
    res = r->gera();
    erros = r->logErros();
    // When the run wrote no file, value(0) gives an empty string instead of failing, and callers
    // test for that.
    arquivo = r->arquivosGerados().value(0);
    return m;
}

}  // namespace

TEST(CadastrosVerificacoes, EachCheckWritesItsLines) {
    // These four prefixes hold the column lists, so a case only adds its tuple of values. The
    // order of the values in a case must follow the list here; a column added to a prefix has to
    // be added to all its tuples.
    const QString conta = QStringLiteral(
        "INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO, FONGRUPO) VALUES ");
    // The address columns are part of the list because the supplier checks read them too. Each
    // supplier case fills all of them acceptably except the one under test, so that a single line
    // is expected.
    const QString forn =
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEPCI, UF, CEP) VALUES ");
    // The commitments are dated 20 March, inside the month being run, so they need no journal
    // entry from uso to be picked up.
    const QString empenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, CODIF, FICHA, VADEM, CONTRATO, CONVENIO, PRODU) VALUES ");
    // MODALI and PROCLIC go together: a "Dispensa" with a null PROCLIC passes, while a "Leilão"
    // with a null PROCLIC is reported as lacking its procurement number.
    const QString contrato = QStringLiteral(
        "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, ANO, TIPOCO, OBJETO, DTASSI, VIGENF, VALCON, MODALI, PROCLIC) "
        "VALUES ");
    // Each case pairs the SQL of one broken register with all the log lines it must give, in
    // order. An empty list marks a limit that still passes: a history of 10 characters where 9 are
    // refused, and a contract of 1970 ending in 2050 where 1969 and 2051 are refused. Some lines
    // show converted values: 'ÁGUA' is reported as AGUA, four letters against a minimum of five,
    // and account '123-45-6' as number 12345 with digit 6, which collides with an account of the
    // fixture. A convention numbered 'SN' counts as having no number.
    const std::vector<std::pair<QString, std::vector<const char*>>> casos = {
        // application codes
        {"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('220', '001', 'ÁGUA');\n" +
             uso(301, "VINGRUPO, VINCODIGO", "'220', '001'"),
         {"NOME DO VINCULO MUITO PEQUENO TEM QUE TER NO MÍNIMO 5 CARACTERES(220-001:AGUA)",
          " SOLUÇÃO: ENTRE NO \"CADASTROS AUXILIARES\" \"CODIGO DE APLICAÇÃO\" E ALTERE O NOME DO VINCULO "
          "(220-001:AGUA) INFORMANDO UM NOME MAIOR, CONTENDO MAIS DE 5 LETRAS!"}},
        {"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('999', '001', 'GRUPO INEXISTENTE');\n" +
             uso(301, "VINGRUPO, VINCODIGO", "'999', '001'"),
         {"ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDO UTILIZADO EM UMA DAS OPÇÕES RECEITA/DESPESA/CONTA "
          "CORRENTEGRUPO DO VINCULO 999INVÁLIDO PARA O ZOVRAN",
          "ERRO: MÓDULO CONTAS - O CÓDIGO DE APLICAÇÃO 999 NÃO PODE SER DESDOBRADO EM 001 POIS NÃO É PERMITIDO PELAS "
          "REGRAS ZOVRAN!VINCULO 999 001 NÃO PODE POSSUIR DESDOBRO DIFERENTE DE 000. Só é permitido desdobro p/ os "
          "códigos(100,130,131,200,210,220,230,240,300,400,500,600)."}},
        // bank domiciles
        {conta + "(4, 1, '3112001', '4444-4', '999', '1234-5', 'CONTA RUIM', '100', '005', '1');\n" +
             uso(301, "CONTA", "'4444-4'"),
         {"ERRO: MÓDULO CONTAS - CONTA CORRENTE - 4444-4 CONTA RUIM BANCO INVÁLIDO->999"}},
        {conta + "(4, 1, '3112001', '7', '001', '1234-5', 'CONTA CURTA', '100', '005', '1');\n" +
             uso(301, "CONTA", "'7'"),
         {"ERRO:CONTA BANCARIA FICARÁ VAZIA POR TER APENAS UM NÚMERO E NÃO POSSUIR DÍGITO OU POR TER SOMENTE LETRAS-> "
          "CONTA:7",
          "     Solução:ENTRE NO MÓDULO CONTAS \"CONTA CORRENTE\" E ALTERE A CONTA INFORMANDO MAIS DE 1 DIGITO PARA O "
          "NÚMERO DA CONTA OU NÚMEROS AO INVÉS DE LETRAS!"}},
        {conta + "(4, 1, '3112001', '123-45-6', '001', '1234-5', 'MESMA CONTA', '100', '005', '1');\n" +
             uso(301, "CONTA", "'123-45-6'"),
         {"ERRO:CONTA BANCARIA DUPLICADA - CONTA:12345 DV:6",
          "     Solução:ENTRE NO MÓDULO CONTAS \"CONTA CORRENTE\" E ALTERE A CONTA :12345"}},
        {conta + "(4, 1, '3112001', '4444-4', '001', '1234-5', 'VINCULO RUIM', '999', '001', '1');\n" +
             uso(301, "CONTA", "'4444-4'"),
         {"ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDO P/ CONTA CORRENTE :4444-4GRUPO DO VINCULO 999INVÁLIDO "
          "PARA O ZOVRAN"}},
        // suppliers
        {forn + "(30, 'FORNECEDOR DEZ', '1234567890', 'RUA A', '1', 'CENTRO', 'CIDADE', 'SP', NULL);\n" +
             uso(301, "CODIF", "30"),
         {"ERRO:CADASTRO FORNECEDOR - CPF INVÁLIDO(1234567890) COD:30 NOME:FORNECEDOR DEZ"}},
        {forn + "(31, 'EMPRESA QUINZE', '123456789012345', 'RUA A', '1', 'CENTRO', 'CIDADE', 'SP', NULL);\n" +
             uso(301, "CODIF", "31"),
         {"ERRO:CADASTRO FORNECEDOR - CNPJ INVÁLIDO(123456789012345) COD:31 NOME:EMPRESA QUINZE"}},
        {forn + "(32, 'Ana', '98765432100', 'RUA A', '1', 'CENTRO', 'CIDADE', 'SP', NULL);\n" + uso(301, "CODIF", "32"),
         {"ERRO:CADASTRO FORNECEDOR - NOME NÃO PODE TER MENOS DE CINCO CARACTERES - COD:32 - NOME:ANA"}},
        {forn + "(33, 'FORNECEDOR RUA', '98765432100', 'RUA', NULL, 'CENTRO', 'CIDADE', 'SP', NULL);\n" +
             uso(301, "CODIF", "33"),
         {"ERRO:CADASTRO FORNECEDOR - LOGRADOURO NÃO PODE TER MENOS DE CINCO CARACTERES - COD:33 - LOGRADOURO:RUA"}},
        {forn + "(34, 'FORNECEDOR BAIRRO', '98765432100', 'RUA A', '1', 'AB', 'CIDADE', 'SP', NULL);\n" +
             uso(301, "CODIF", "34"),
         {"ERRO:CADASTRO FORNECEDOR - BAIRRO NÃO PODE TER MENOS DE TRÊS CARACTERES - COD:34 - BAIRRO:AB"}},
        {forn + "(35, 'FORNECEDOR UF', '98765432100', 'RUA A', '1', 'CENTRO', 'CIDADE', 'XX', NULL);\n" +
             uso(301, "CODIF", "35"),
         {"ERRO: MÓDULO CONTAS- FORNECEDOR - 35 FORNECEDOR UF->ERRO: ESTADO INVÁLIDO->XX"}},
        // empenho history
        {empenho + "(10, '170', 'OR', '2015-03-20', 10, 1, 50, '0099/15', NULL, 'EMPENHO DE CONTRATO SEM CADASTRO');\n",
         {"ERRO: MÓDULO CONTAS- CONTRATO N.º 0099/15 INFORMADO NO EMPENHO N.º '170/OR' NÃO ENCONTRADO NA TABELA DE "
          "CADASTRO DE CONTRATOS!!!"}},
        {contrato +
             "('0030/15', 2, 10, NULL, '1', 'CONTRATO DA CAMARA', '2015-01-02', '2015-12-31', 1, 'Dispensa', NULL);\n" +
             empenho + "(10, '171', 'OR', '2015-03-20', 10, 1, 50, '0030/15', NULL, 'EMPENHO DE CONTRATO SEM ANO');\n",
         {"ERRO: MÓDULO CONTAS- ANO DO CONTRATO N.º 0030/15 NÃO PODE SER VAZIO!!!"}},
        {empenho + "(10, '172', 'OR', '2015-03-20', 10, 1, 50, NULL, NULL, '123456789');\n",
         {"ERRO: MÓDULO CONTAS- EMPENHO - 172 OR->ERRO: HISTÓRICO DO EMPENHO DEVE POSSUIR MAIS DE 10 CARACTERES -> "
          "123456789"}},
        {empenho + "(10, '173', 'OR', '2015-03-20', 10, 1, 50, NULL, NULL, '1234567890');\n", {}},
        // conventions
        {"INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ESPECIF) VALUES ('CONV02', 1, 'SN', '');\n" + empenho +
             "(10, '174', 'OR', '2015-03-20', 10, 1, 50, NULL, 'CONV02', 'EMPENHO DO CONVENIO DOIS');\n",
         {"ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM NÚMERO DO CONVÊNIO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME O NÚMERO DO CONVENIO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM DATA DO CONVÊNIO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME A DATA DO CONVENIO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM DATA DE VENCIMENTO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME A DATA DE VENCIMENTO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM GRUPO DE APLICAÇÃO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME O GRUPO DE APLICAÇÃO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM CODIGO DE APLICAÇÃO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME O CODIGO DE APLICAÇÃO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM FONTE DE RECURSO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME A FONTE DE RECURSO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM INFORMAÇÃO DO FAVORECIDO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME O ORGÃO FAVORECIDO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM INFORMAÇÃO DO ORGÃO CONCESSOR.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME O ORGÃO CONCESSOR P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM INFORMAÇÃO DO TIPO DE LEGISLAÇÃO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME O TIPO DE LEGISLAÇÃO P/ O CONVENIO DE COD:CONV02",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:CONV02 SEM DESCRIÇÃO DO CONVENIO.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME A DESCRIÇÃO P/ O CONVENIO DE COD:CONV02"}},
        {"INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ANO, TIPO, DATA, DTVENC, VINGRUPO, VINCODIGO, FONGRUPO, "
         "LEGISLACAOTIPO, ESPECIF, CODIF, CODIF_CONC) VALUES ('CONV03', 1, '3/15', 2015, 1, '2015-03-01', "
         "'2015-12-31', '100', '005', '1', 1, 'CURTO', 12, 14);\n" +
             empenho + "(10, '175', 'OR', '2015-03-20', 10, 1, 50, NULL, 'CONV03', 'EMPENHO DO CONVENIO TRES');\n",
         {"ERRO:CADASTRO DE CONVÊNIOS - COD:CONV03 DESCRIÇÃO DO CONVENIO DEVE POSSUIR MAIS DE 5 CARACTERES.",
          "     Solução:ENTRE NO CADASTRO DE CONVÊNIO E ALTERE A DESCRIÇÃO DETALHANDO UM POUCO MAIS SOBRE CONVENIO DE "
          "COD:CONV03"}},
        {"INSERT INTO CADCONVADITAMENTO (ID, CONVENIO, TERMO, DTLAN, DESCRICAO, VALOR) VALUES (2, 'CONV01', NULL, "
         "'2015-03-22', NULL, 10);\n",
         {"ERRO:CADASTRO DE CONVÊNIOS - COD:12/14 SEM O NÚMERO DO TERMO ADITIVO DO CONVENIO.",
          "ERRO:CADASTRO DE CONVÊNIOS - COD:12/14 SEM DESCRIÇÃO DO TERMO ADITIVO DO CONVENIO."}},
        // contracts
        {contrato +
             "('0040/69', 1, 10, '1969', '1', 'CONTRATO ANTIGO', '1969-01-02', '2015-12-31', 1, 'Dispensa', NULL);\n" +
             uso(301, "CONTRATO", "'0040/69'"),
         {"ERRO:CADASTRO DE CONTRATOS - COD:0040/1969 COM O ANO DO CONTRATO INVÁLIDO"}},
        {contrato +
             "('0041/70', 1, 10, '1970', '1', 'CONTRATO DE 1970', '1970-01-02', '2050-12-31', 1, 'Dispensa', NULL);\n" +
             uso(301, "CONTRATO", "'0041/70'"),
         {}},
        {contrato +
             "('0042/15', 1, 10, '2015', '1', 'CONTRATO LONGO', '2015-01-02', '2051-12-31', 1, 'Dispensa', NULL);\n" +
             uso(301, "CONTRATO", "'0042/15'"),
         {"ERRO:CADASTRO DE CONTRATOS - COD:0042/2015 COM A DATA DE VIGÊNCIA FINAL \"31/12/2051\" INVÁLIDA"}},
        {contrato +
             "('0043/15', 1, 10, '2015', '1', 'CONTRATO LEILAO', '2015-01-02', '2015-12-31', 1, 'Leilão', NULL);\n" +
             uso(301, "CONTRATO", "'0043/15'"),
         {"ERRO:CADASTRO DE CONTRATOS - COD:0043/2015 SEM INFORMAÇÃO DO NÚMERO DE LICITAÇÃO"}},
        {"INSERT INTO CONTRATOSADITAMENTO (ID, CONTRATO, TERMO, DTLAN, DESCRICAO, VALOR) VALUES (2, '0012/15', '', "
         "'2015-03-26', '', 5);\n",
         {"ERRO:CADASTRO DE CONTRATOS - COD:0012/15 SEM O NÚMERO DO TERMO ADITIVO DO CONTRATO.",
          "ERRO:CADASTRO DE CONTRATOS - COD:0012/15 SEM DESCRIÇÃO DO TERMO ADITIVO DO CONTRATO."}},
    };
    // Every case builds its own database, which is why the same identifiers (journal entry 301,
    // account 4, commitment 10) can appear in nearly all of them.
    for (const auto& [sql, linhas] : casos) {
        // The SQL is the only label a case has, so a failure prints it to show which register was
        // at fault.
        SCOPED_TRACE(sql.toStdString());
        // The sink must be in place before the run starts, because messages raised during
        // generation are recorded there and not shown.
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        monthly::MonthlyRun::Resultado res;
        QStringList erros;
        QString arquivo;
        // The fixture is held until the end of the iteration, since the file named by arquivo is
        // still read below.
        auto m = roda(sql, res, erros, arquivo);
        QStringList esperado;
        // The expected texts contain accents and are stored as UTF-8 in the source, so they are
        // decoded before the comparison with the log.
        for (const char* l : linhas) esperado << QString::fromUtf8(l);
        // The whole lists are compared: an extra line, a missing one or a different order fails
        // the case. That also proves that a broken register sets off no check besides its own.
        EXPECT_EQ(erros, esperado);
        // The result follows from the log: a single line is enough for ComErros, and only the
        // cases with an empty list may end in Sucesso.
        EXPECT_EQ(res, esperado.isEmpty() ? monthly::MonthlyRun::Resultado::Sucesso
                                          : monthly::MonthlyRun::Resultado::ComErros);
        // The record stays: the file is written, and valid unless the check leaves out the element it
        // refused (an invalid bank code or state: "...INVÁLIDO->" + the value).
        ASSERT_FALSE(arquivo.isEmpty());
        // The arrow is part of the search on purpose. It matches "BANCO INVÁLIDO->999" and "ESTADO
        // INVÁLIDO->XX", but not "CPF INVÁLIDO(1234567890)" or "999INVÁLIDO PARA O ZOVRAN", whose
        // files must still satisfy the schema. A new message that contains this text would switch
        // off the schema check for its case.
        const bool omiteElemento = esperado.join(u'\n').contains(QStringLiteral("INVÁLIDO->"));
        if (!omiteElemento) EXPECT_EQ(test::validaCadastros(test::leArquivo(arquivo)), QString());
    }
}

TEST(CadastrosVerificacoes, ConversionFailureEndsTheFileWithoutWritingIt) {
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    monthly::MonthlyRun::Resultado res;
    QStringList erros;
    QString arquivo;
    // The account is acceptable in every field except the last: 'X' stands in FONGRUPO, where a
    // number is needed. Unlike the refused values of the previous test, this one cannot be
    // converted, so generation stops instead of logging the line and going on. The journal entry
    // makes March use the account; the failure depends on that record being read.
    auto m = roda(QStringLiteral("INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, "
                                 "VINCODIGO, FONGRUPO) VALUES (4, 1, '3112001', '4444-4', '001', '1234-5', 'FONTE "
                                 "RUIM', '100', '005', 'X');\n") +
                      uso(301, "CONTA", "'4444-4'"),
                  res, erros, arquivo);
    // The failed conversion is reported as ComErros, the same result as a check that logs a line,
    // so the result alone does not tell whether a file exists.
    EXPECT_EQ(res, monthly::MonthlyRun::Resultado::ComErros);
    EXPECT_TRUE(arquivo.isEmpty());
    // The log carries the conversion message behind an "ERRO: " prefix. Only the first line is
    // compared, so further lines would be tolerated here.
    EXPECT_EQ(erros.value(0), QStringLiteral("ERRO: 'X' is not a valid integer value"));
    // The user is shown the same text without the prefix.
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("'X' is not a valid integer value")));
    // Looking in the folder itself, and not only at the list of generated files, also rules out a
    // partial file left behind.
    EXPECT_TRUE(QDir(m->pastaXml()).entryList(QDir::Files).isEmpty());
}
