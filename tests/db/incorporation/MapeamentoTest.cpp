// The value mapping: the common tail, the kinds' own rules and blocks, the previous-year account,
// nature and movement rules, and the trial-balance section.
#include "core/incorporation/Mapeamento.h"

#include "Memoria.h"

using namespace zovran;
using zovran::test::arquivo;
using zovran::test::Cabecalho;
using zovran::test::Caminhada;
using zovran::test::contaBalancete;
using zovran::test::movimento;

namespace {

// The one row a record of a kind makes.
incorporation::Linha umaLinha(Caminhada& c, const QString& registro) {
    // The checks below count every row the walk holds, so the caller passes a fresh Caminhada;
    // rows left from an earlier walk would break the count of one.
    c.anda(arquivo(registro));
    // ASSERT_EQ can't be used here because it returns without a value and this function returns a
    // row. The check therefore only records the failure, along with the walk's texts, and
    // execution goes on.
    EXPECT_EQ(c.linhas().size(), 1u) << c.textos().join(" | ").toStdString();
    // After a failed count the list may be empty, and front() on an empty list is undefined. An
    // empty Linha lets the caller's own checks fail normally instead.
    return c.linhas().empty() ? incorporation::Linha() : c.linhas().front();
}

// Wraps a kind's own fields and the movement tail in one element. The three-argument arg() fills
// all markers in a single pass, so a percent sign inside the fields is not taken for a marker, and
// %1 serves both the opening and the closing tag. A test that needs other balances or another
// account passes its own tail.
QString registro(const char* elemento, const QString& proprios, const QString& cauda = movimento()) {
    return QStringLiteral("<%1>%2%3</%1>\n").arg(QString::fromLatin1(elemento), proprios, cauda);
}

}  // namespace

// Checks each kind's table and the columns its own fields fill, then the columns that come from
// the default tail. Only the columns listed in a case are compared, so an extra column in the row
// goes unnoticed.
TEST(MapeamentoIncorporacao, KindsOneToSevenFillTheirColumns) {
    struct Caso {
        const char* elemento;
        QString proprios;
        const char* tabela;
        std::vector<std::pair<const char*, const char*>> esperado;  // column -> text ("" = empty)
    };
    // Several values change on the way in: application codes 110.000, 11000 and 110 all become
    // 110000, while 1 becomes 1000; month 3 becomes 03 and programme 12 becomes 0012. The other
    // texts arrive as written, leading zeros included.
    const Caso casos[] = {
        {"DisponibilidadeFinanceira",
         "<Entidade>101</Entidade><FonteRecursos>01</FonteRecursos><CodigoAplicacao>110.000</CodigoAplicacao>",
         "QVL_CCR_DISPONIBILIDADE",
         {{"FONTERECURSOS", "01"}, {"CODIGOAPLICACAO", "110000"}, {"ENTIDADE_ZOVRAN", "101"}}},
        {"DomicilioBancario",
         "<Entidade>101</Entidade><Banco>001</Banco><Agencia>1234</Agencia><DVAgencia>5</DVAgencia>"
         "<ContaCorrente>98765</ContaCorrente><DVContaCorrente>X</DVContaCorrente>",
         "QVL_CCR_BANCARIO",
         {{"CODIGOBANCO", "001"},
          {"CODIGOAGENCIA", "1234"},
          {"DVAGENCIA", "5"},
          {"CONTACORRENTE", "98765"},
          {"DVCONTACORRENTE", "X"}}},
        {"CredorFornecedor",
         "<Entidade>101</Entidade><Credor><gen:CNPJ Tipo=\"01\"><gen:Numero>123</gen:Numero></gen:CNPJ></Credor>",
         "QVL_CCR_FORNECEDOR",
         {{"TIPO", "01"}, {"NUMERO", "123"}}},
        {"IdentificadorReceitas",
         "<Entidade>101</Entidade><ClassificacaoEconomicaReceita>11120101</ClassificacaoEconomicaReceita>",
         "QVL_CCR_IDENTRECEITA",
         {{"CLASSIFICACAO", "11120101"}}},
        {"ReceitaArrecadar",
         "<Entidade>101</Entidade><ClassificacaoEconomicaReceita>1112</ClassificacaoEconomicaReceita>"
         "<FonteRecursos>02</FonteRecursos><CodigoAplicacao>11000</CodigoAplicacao>",
         "QVL_CCR_ARRECRECEITA",
         {{"CLASSIFICACAO", "1112"}, {"FONTERECURSOS", "02"}, {"CODIGOAPLICACAO", "110000"}}},
        {"PrevisaoReceitaOrcamentaria",
         "<Entidade>101</Entidade><ClassificacaoEconomicaReceita>1112</ClassificacaoEconomicaReceita>"
         "<FonteRecursos>02</FonteRecursos><CodigoAplicacao>110</CodigoAplicacao><Mes>3</Mes>",
         "QVL_CCR_PREVRECORC",
         {{"MESPREV", "03"}, {"CODIGOAPLICACAO", "110000"}}},
        // Kind 7: the organ goes to the entity too; an Entidade element is not its rule.
        {"DotacaoOrcamentaria",
         "<Entidade>999</Entidade><EntidadeOrcamentaria><gen:Orgao>12</gen:Orgao><gen:UO>1</gen:UO>"
         "<gen:UE>2</gen:UE></EntidadeOrcamentaria><Funcao>04</Funcao><SubFuncao>122</SubFuncao>"
         "<Programa>12</Programa><Acao>2001</Acao><ClassificacaoEconomicaDespesa>31900400</"
         "ClassificacaoEconomicaDespesa>"
         "<FonteRecursos>01</FonteRecursos><CodigoAplicacao>1</CodigoAplicacao>",
         "QVL_CCR_DOTACAOORC",
         {{"ORGAO", "12"},
          {"ENTIDADE_ZOVRAN", "12"},
          {"UO", "1"},
          {"UE", "2"},
          {"FUNCAO", "04"},
          {"SUBFUNCAO", "122"},
          {"PROGRAMA", "0012"},
          {"ACAO", "2001"},
          {"CLASSIFICACAO", "31900400"},
          {"CODIGOAPLICACAO", "1000"}}},
    };
    // A new walk per case keeps rows and state of one kind out of the next, which umaLinha's count
    // of one depends on.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.elemento);
        Caminhada c;
        const auto l = umaLinha(c, registro(k.elemento, k.proprios));
        EXPECT_EQ(l.tabela(), k.tabela);
        for (const auto& [coluna, texto] : k.esperado) EXPECT_EQ(l.texto(coluna), texto) << coluna;
        // The common tail of every kind.
        EXPECT_EQ(l.texto("CONTACONTABIL"), "111110103");
        EXPECT_EQ(l.texto("NATINICIAL"), "D");
        // Decimal takes the digits and then the scale, so 1250 with scale 2 is 12.50. The amounts
        // are compared as decimals, not as text.
        EXPECT_EQ(l.get("SALDOINICIAL").toDecimal(), Decimal(1250, 2));
        EXPECT_EQ(l.get("SALDOFINAL").toDecimal(), Decimal(123456, 2));
        // The previous-year flag is not set in this walk, so the column must be absent, not merely
        // empty.
        EXPECT_FALSE(l.tem("CONTA_ANTERIOR"));
    }
}

TEST(MapeamentoIncorporacao, NamesMatchByTheirCaseFreeQualifiedNameAndAccountsKeepEighteenCharacters) {
    Caminhada c;
    // The record is written out by hand because registro() would append the default tail, which
    // brings a second ContaContabil. The gen: prefix counts as part of the name, so 09 is not the
    // funding source, whereas FONTErecursos differs only in case and supplies 07.
    const auto l = umaLinha(
        c, QStringLiteral("<DisponibilidadeFinanceira><Entidade>101</Entidade><gen:FonteRecursos>09</gen:FonteRecursos>"
                          "<FONTErecursos>07</FONTErecursos><contacontabil>12345678901234567890</contacontabil>"
                          "</DisponibilidadeFinanceira>\n"));
    EXPECT_EQ(l.texto("FONTERECURSOS"), "07");
    // The account has twenty digits; the first eighteen stay and the final 90 is cut.
    EXPECT_EQ(l.texto("CONTACONTABIL"), "123456789012345678");
}

TEST(MapeamentoIncorporacao, TheAttributeLoopOfKindThreeKeepsTheLastAttribute) {
    struct Caso {
        QString credor;
        const char* tipo;
    };
    // TIPO takes the value of whichever attribute comes last, whatever its name: Tipo="02"
    // followed by Outro="07" gives 07. With no attribute it stays empty.
    const Caso casos[] = {
        {"<gen:CPF Tipo=\"02\"><gen:Numero>1</gen:Numero></gen:CPF>", "02"},
        {"<gen:CPF Tipo=\"02\" Outro=\"07\"><gen:Numero>1</gen:Numero></gen:CPF>", "07"},
        {"<gen:CPF><gen:Numero>1</gen:Numero></gen:CPF>", ""},
    };
    for (const Caso& k : casos) {
        Caminhada c;
        const auto l =
            umaLinha(c, registro("CredorFornecedor", "<Entidade>101</Entidade><Credor>" + k.credor + "</Credor>"));
        EXPECT_EQ(l.texto("TIPO"), k.tipo) << k.credor.toStdString();
    }
}

TEST(MapeamentoIncorporacao, PreviousYearAccountNatureAndMovementRules) {
    struct Caso {
        const char* nome;
        const char* exercicio;
        bool invertida;
        bool comConta;
        const char* contaAnterior;
        const char* contaAtual;  // nullptr: left empty
        const char* natI;
        const char* natF;
        const char* colunaCredito;
    };
    // The file's account always goes to CONTA_ANTERIOR when there is one; the current account
    // depends on the year. In 2014 it is the correlated account, or the file's own if there is no
    // correlation; in 2013 it is left empty; in 2012 it is the file's own. Without inversion the
    // natures keep their blanks, " D ".
    const Caso casos[] = {
        {"2014, no correlation", "2014", false, true, "111110103", "111110103", " D ", " D ", "MOVIMENTOCREDITO"},
        {"2014, correlated", "2014", false, true, "111110103", "999999999", " D ", " D ", "MOVIMENTOCREDITO"},
        {"2013", "2013", false, true, "111110103", nullptr, " D ", " D ", "MOVIMENTOCREDITO"},
        {"2012", "2012", false, true, "111110103", "111110103", " D ", " D ", "MOVIMENTOCREDITO"},
        // An inverted account: the initial nature is trimmed, the final one compared as it is.
        {"2015, inverted", "2015", true, true, "111110103", "111110103", "C", "D", "MOVIMENTODEBITO"},
        {"2015, inverted, no account", "2015", true, false, nullptr, nullptr, " D ", " D ", "MOVIMENTOCREDITO"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Caminhada c;
        c.estado.anterior = true;
        c.estado.ANO_ATUAL = QString::fromLatin1(k.exercicio);
        // The case's name is also its setup: only a name containing "correlated" gets a
        // correlation. "2014, no correlation" does not contain that word, so renaming a case can
        // change what it tests.
        if (QLatin1String(k.nome).contains(QLatin1String("correlated")))
            c.correlacao.insert(QStringLiteral("111110103"), QStringLiteral("999999999"));
        // The inverted set is filled even for the case without an account. That row must still
        // keep its natures and movements, since there is no account to look up.
        if (k.invertida) c.invertidas.insert(QStringLiteral("111110103"));
        Cabecalho cab;
        // The header carries the year before the current one: 2014 for a current year of 2015.
        cab.ano = QString::number(QString::fromLatin1(k.exercicio).toInt() - 1);
        QString cauda = movimento(QStringLiteral("111110103"), QStringLiteral(" D "), QStringLiteral("10.50"),
                                  QStringLiteral("2.00"), QStringLiteral(" D "));
        // remove() does nothing when the text is not found, so this string must match exactly what
        // movimento() writes for the account.
        if (!k.comConta) cauda.remove(QStringLiteral("<ContaContabil>111110103</ContaContabil>"));
        c.anda(arquivo(registro("DisponibilidadeFinanceira", "<Entidade>101</Entidade>", cauda), cab));
        ASSERT_EQ(c.linhas().size(), 1u) << c.textos().join(" | ").toStdString();
        const auto& l = c.linhas().front();
        EXPECT_EQ(l.texto("CONTA_ANTERIOR"), k.contaAnterior ? k.contaAnterior : "");
        // tem() tells a column that was never filled from one holding a text, which comparing
        // texts with "" would not show.
        EXPECT_EQ(l.tem("CONTACONTABIL"), k.contaAtual != nullptr);
        if (k.contaAtual) EXPECT_EQ(l.texto("CONTACONTABIL"), k.contaAtual);
        EXPECT_EQ(l.texto("NATINICIAL"), k.natI);
        EXPECT_EQ(l.texto("NATFINAL"), k.natF);
        // The credit of 10.50 is looked up in the column the case names: MOVIMENTOCREDITO
        // normally, MOVIMENTODEBITO for an inverted account.
        EXPECT_EQ(l.get(k.colunaCredito).toDecimal(), Decimal(1050, 2));
    }
}

TEST(MapeamentoIncorporacao, AValueTheRuleCannotReadEndsTheWalk) {
    // A code with letters among its digits, a month given as a word and an amount with a decimal
    // comma. Each raises ErroConversao out of the walk; none is turned into a refused row.
    const char* casos[] = {
        "<CodigoAplicacao>11Ab0</CodigoAplicacao>",
        "<Mes>marco</Mes>",
        "<SaldoInicial>12,50</SaldoInicial>",
    };
    for (const char* k : casos) {
        SCOPED_TRACE(k);
        Caminhada c;
        EXPECT_THROW(
            c.anda(arquivo(registro("PrevisaoReceitaOrcamentaria", QStringLiteral("<Entidade>101</Entidade>") + k))),
            incorporation::ErroConversao);
    }
}

TEST(MapeamentoIncorporacao, RETORNA_APLICACAO) {
    // Blank input gives an empty code, and texts of six characters pass unchanged, even "ab cd!".
    // 110.000 loses its point, but the longer 110.0000 stays as it is. For shorter codes the
    // results fit one rule: the first three characters stay and the rest is filled with zeros to
    // three digits, so 26401 is 264 and 01, giving 264001, and 1 gives 1000.
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"   ", ""},
        {"110000", "110000"},
        {"ab cd!", "ab cd!"},
        {"110.000", "110000"},
        {"110.0000", "110.0000"},
        {"11000", "110000"},
        {"110", "110000"},
        {"1", "1000"},
        {"26401", "264001"},
    };
    for (const auto& [entrada, saida] : casos)
        EXPECT_EQ(incorporation::RETORNA_APLICACAO(QString::fromLatin1(entrada)), saida) << entrada;
    // Five characters are too few to pass unchanged, so the letters after 110 would have to be
    // read as a number, and that fails.
    EXPECT_THROW(incorporation::RETORNA_APLICACAO(QStringLiteral("110AB")), incorporation::ErroConversao);
}

TEST(MapeamentoIncorporacao, ProgrammesKeepTheirDigitsBeyondFour) {
    Caminhada c;
    // Four digits is a minimum width, not a limit: 12 is padded to 0012 elsewhere, but 12345 must
    // not be cut. The record has no Entidade because this kind takes its entity from the organ.
    const auto l = umaLinha(c, registro("DotacaoOrcamentaria",
                                        "<EntidadeOrcamentaria><gen:Orgao>101</gen:Orgao></EntidadeOrcamentaria>"
                                        "<Programa>12345</Programa>"));
    EXPECT_EQ(l.texto("PROGRAMA"), "12345");
}

// The trial balance: one row per MovimentoMensal, posted once complete.
TEST(BalanceteIncorporacao, CompleteAccountsBecomeSignedRowsAndSplitAccountsAreSummed) {
    Cabecalho cab;
    cab.raiz = QStringLiteral("BalanceteContabilGeral");
    cab.lista = QString();
    cab.tipoDocumento = QStringLiteral("BALANCETE-ISOLADO-CONTA-CONTABIL");
    Caminhada c;
    c.estado.tipo = incorporation::TipoArquivo::Contabeis;
    // The amounts after the account are initial balance, credit, debit and final balance, with a
    // nature after each balance. Account 211000000 comes in two parts that must end as one row.
    c.anda(arquivo(contaBalancete("100000000", "1100.00", "D", "200.25", "550.00", "1449.75", "D") +
                       contaBalancete("211000000", "10.00", "C", "5.00", "0.00", "15.00", "C") +
                       contaBalancete("211000000", "2.50", "C", "0.00", "1.00", "1.50", "C") +
                       // Another entity's account of a trial balance is not this entity's.
                       contaBalancete("300000000", "0.00", "D", "1.00", "1.00", "0.00", "D", "102"),
                   cab));
    EXPECT_TRUE(c.textos().isEmpty()) << c.textos().join(" | ").toStdString();
    ASSERT_EQ(c.linhas().size(), 2u);
    const auto& a = c.linhas()[0];
    EXPECT_EQ(a.tabela(), "CONPLA_TCE_MES");
    EXPECT_EQ(a.get("UG").toInt(), 2);
    EXPECT_EQ(a.get("MES").toInt(), 3);
    EXPECT_EQ(a.texto("ISF"), "-");
    EXPECT_EQ(a.texto("BALCO"), "100000000");
    EXPECT_EQ(a.get("CREDI").toDecimal(), Decimal(20025, 2));
    EXPECT_EQ(a.get("SALDO_FINAL").toDecimal(), Decimal(144975, 2));
    const auto& b = c.linhas()[1];
    // Credit balances are stored negative, so the two parts give -10.00 - 2.50 = -12.50 at the
    // start and -15.00 - 1.50 = -16.50 at the end. Movements are summed unsigned.
    EXPECT_EQ(b.get("SALDO_INICIAL").toDecimal(), Decimal(-1250, 2));
    EXPECT_EQ(b.get("CREDI").toDecimal(), Decimal(500, 2));
    EXPECT_EQ(b.get("DEBIT").toDecimal(), Decimal(100, 2));
    EXPECT_EQ(b.get("SALDO_FINAL").toDecimal(), Decimal(-1650, 2));
    // Leaving out the other entity's account counts as a discard, not as an error, so ERROR stays
    // at 0.
    EXPECT_EQ(c.estado.contagens["CONPLA_TCE_MES"].descartadas, 1);
    EXPECT_EQ(c.estado.ERROR, 0);
}

TEST(BalanceteIncorporacao, AnIncompleteAccountIsARefusedRowNeverMergedIntoTheNext) {
    Cabecalho cab;
    cab.raiz = QStringLiteral("BalanceteContabilGeral");
    cab.lista = QString();
    Caminhada c;
    c.estado.tipo = incorporation::TipoArquivo::Contabeis;
    QString incompleta = contaBalancete("100000000", "1.00", "D", "1.00", "1.00", "1.00", "D");
    // The whole element goes, not just its amount. A movement of 0.00, as in the next account,
    // still counts as present.
    incompleta.remove(QStringLiteral("<MovimentoDebito>1.00</MovimentoDebito>"));
    c.anda(arquivo(incompleta + contaBalancete("110000000", "2.00", "D", "0.00", "0.00", "2.00", "D"), cab));
    ASSERT_EQ(c.linhas().size(), 1u);
    EXPECT_EQ(c.linhas()[0].texto("BALCO"), "110000000");
    // 2.00 shows that nothing of the refused account was carried over; a merge would have brought
    // in its 1.00.
    EXPECT_EQ(c.linhas()[0].get("SALDO_INICIAL").toDecimal(), Decimal(200, 2));
    EXPECT_EQ(c.estado.ERROR, 1);
    ASSERT_EQ(c.recusadas.size(), 1u);
    EXPECT_EQ(std::get<0>(c.recusadas[0]), "CONPLA_TCE_MES");
    // The third part of a refusal is its message, which must name the column that was missing.
    EXPECT_TRUE(std::get<2>(c.recusadas[0]).contains("DEBIT")) << std::get<2>(c.recusadas[0]).toStdString();
}

TEST(BalanceteIncorporacao, PreviousYearAdmissionReadsTheCourtChartOnce) {
    struct Caso {
        const char* exercicio;
        int mes;
    };
    for (const Caso k : {Caso{"2015", -1}, Caso{"2013", -888}}) {
        SCOPED_TRACE(k.exercicio);
        Cabecalho cab;
        cab.raiz = QStringLiteral("BalanceteContabilGeral_14");
        cab.lista = QString();
        cab.ano = QString::number(QString::fromLatin1(k.exercicio).toInt() - 1);
        cab.mes = QStringLiteral("14");
        Caminhada c;
        c.estado.tipo = incorporation::TipoArquivo::Contabeis;
        // Month 14 selects the closing balance of the previous year but is not what the row
        // stores: MES becomes -1, or -888 when the current year is 2013.
        c.estado.mes = 14;
        c.estado.anterior = true;
        c.estado.ANO_ATUAL = QString::fromLatin1(k.exercicio);
        c.plano.insert(QStringLiteral("100000000"), QStringLiteral("S"));  // takes no entries
        c.plano.insert(QStringLiteral("110000000"), QStringLiteral("A"));
        c.correlacao.insert(QStringLiteral("110000000"), QStringLiteral("111000000"));
        // Inversion, like the correlation, is keyed by the account as the file writes it, not by
        // the 111000000 it is translated to.
        c.invertidas.insert(QStringLiteral("110000000"));
        // Account 100000000 is refused in both years, so 110000000 is the first row either way.
        // 120000000 has a final balance but is not in the chart, and 130000000 has neither; both
        // enter only in 2015, making three rows against one.
        c.anda(arquivo(contaBalancete("100000000", "1.00", "D", "1.00", "1.00", "1.00", "D") +
                           contaBalancete("110000000", "3.00", "D", "5.00", "7.00", "5.00", "C") +
                           contaBalancete("120000000", "1.00", "D", "0.00", "0.00", "1.00", "D") +
                           contaBalancete("130000000", "1.00", "D", "0.00", "1.00", "0.00", "D"),
                       cab));
        // Four accounts consult the chart, yet it is loaded a single time for the whole walk.
        EXPECT_EQ(c.leiturasPlano, 1);
        // 2013 admits only charted accounts with a final balance; later years every account the
        // chart does not mark as taking no entries.
        const bool corte = k.mes == -888;
        ASSERT_EQ(c.linhas().size(), corte ? 1u : 3u);
        const auto& l = c.linhas()[0];
        EXPECT_EQ(l.get("MES").toInt(), k.mes);
        EXPECT_EQ(l.texto("BALCO"), "111000000");
        EXPECT_EQ(l.texto("BALCO_ANTERIOR"), "110000000");
        // Inverted: movements exchanged, natures exchanged (D -> C, C -> D).
        EXPECT_EQ(l.get("DEBIT").toDecimal(), Decimal(500, 2));
        EXPECT_EQ(l.get("CREDI").toDecimal(), Decimal(700, 2));
        // The exchange comes before the sign: 3.00 D turns into C and is stored as -3.00, and the
        // final 5.00 C turns into D and is stored as 5.00.
        EXPECT_EQ(l.get("SALDO_INICIAL").toDecimal(), Decimal(-300, 2));
        EXPECT_EQ(l.get("SALDO_FINAL").toDecimal(), Decimal(500, 2));
    }
}
