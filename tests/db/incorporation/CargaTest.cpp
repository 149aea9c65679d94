// Loads and deletions into a real database: a good file loads exactly its rows with one DESCRITOR
// row; a faulty file, or a file of another exercise, month or entity, changes nothing at all; a
// load holds the monthly runs' lock.
#include "Base.h"
#include "db/cadastros/Fixture.h"

#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>

using namespace zovran;
using zovran::test::Carga;
using zovran::test::conta;

namespace {

constexpr int kCadastros = 0, kContabeis = 1, kCorrentes = 2;

QString escreve(QTemporaryDir& pasta, const char* nome, const QByteArray& bytes) {
    const QString caminho = pasta.filePath(QString::fromLatin1(nome));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return caminho;
}

// Replaces the last occurrence of `de` by `para`.
QByteArray trocaUltimo(QByteArray b, const QByteArray& de, const QByteArray& para) {
    const qsizetype i = b.lastIndexOf(de);
    EXPECT_GE(i, 0) << de.constData();
    return i < 0 ? b : b.replace(i, de.size(), para);
}
QByteArray trocaPrimeiro(QByteArray b, const QByteArray& de, const QByteArray& para) {
    const qsizetype i = b.indexOf(de);
    EXPECT_GE(i, 0) << de.constData();
    return i < 0 ? b : b.replace(i, de.size(), para);
}

// The records of kinds 1 to 7 in a contas-correntes file, by table.
int registros(const QByteArray& b, const char* elemento) {
    return int(
        QString::fromLatin1(b).count(QRegularExpression(QStringLiteral("<%1>").arg(QString::fromLatin1(elemento)))));
}

const std::pair<const char*, const char*> kTiposUmASete[] = {
    {"DisponibilidadeFinanceira", "QVL_CCR_DISPONIBILIDADE"},
    {"DomicilioBancario", "QVL_CCR_BANCARIO"},
    {"CredorFornecedor", "QVL_CCR_FORNECEDOR"},
    {"IdentificadorReceitas", "QVL_CCR_IDENTRECEITA"},
    {"ReceitaArrecadar", "QVL_CCR_ARRECRECEITA"},
    {"PrevisaoReceitaOrcamentaria", "QVL_CCR_PREVRECORC"},
    {"DotacaoOrcamentaria", "QVL_CCR_DOTACAOORC"},
};

}  // namespace

TEST(CargaIncorporacao, AGoodFileLoadsExactlyItsRowsAndOneDescritorRowAndTwiceStillOnce) {
    auto base = test::baseMunicipio();
    const QString arquivo = test::arquivoCorrentes();
    const QByteArray original = test::leArquivo(arquivo);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Carga c{*base};
        ASSERT_EQ(c.roda("I", kCorrentes, 3, arquivo), incorporation::Desfecho::Gravado)
            << c.textos().join(" | ").toStdString();
        EXPECT_EQ(c.textos().last(), "Registros do XML Gravados com Sucesso!!!");
        for (const auto& [elemento, tabela] : kTiposUmASete) {
            EXPECT_EQ(conta(base->connection(),
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTIDADE_TULK = 2 AND MES = '03' "
                                           "AND EXERC = '2015' AND CODIGO > 0")
                                .arg(QString::fromLatin1(tabela))),
                      registros(original, elemento))
                << tabela;
        }
        EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR"), 1);
        EXPECT_EQ(conta(base->connection(),
                        "SELECT COUNT(*) FROM DESCRITOR WHERE ENTIDADE_TULK = '2' AND MES = '03' "
                        "AND EXERC = '2015' AND TIPO = 'CORRENTE'"),
                  1);
    }
    EXPECT_EQ(test::leArquivo(arquivo), original);
    // Exact amounts: "1250.50" of the file is 1250.50 in the column.
    EXPECT_EQ(db::scalar(base->connection(), "SELECT SALDOINICIAL FROM QVL_CCR_DISPONIBILIDADE").toDecimal(),
              Decimal(125050, 2));
}

TEST(CargaIncorporacao, TheTrialBalanceLoadsOneSignedRowPerAccount) {
    auto base = test::baseMunicipio();
    Carga c{*base};
    ASSERT_EQ(c.roda("I", kContabeis, 3, test::arquivoBalancete()), incorporation::Desfecho::Gravado)
        << c.textos().join(" | ").toStdString();
    // An account the file splits by its surplus indicator is one row: the file's signed sums.
    const QString b = QString::fromLatin1(test::leArquivo(test::arquivoBalancete()));
    QSet<QString> contas;
    Decimal saldoFinal;
    const QRegularExpression bloco(
        QStringLiteral("<ContaContabil>(\\d+)</ContaContabil>.*?<SaldoFinal>([0-9.]+)</SaldoFinal>\\s*"
                       "<NatFinal>([DC])</NatFinal>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = bloco.globalMatch(b); it.hasNext();) {
        const auto m = it.next();
        contas.insert(m.captured(1));
        const Decimal v = Decimal::parse(m.captured(2));
        saldoFinal = saldoFinal + (m.captured(3) == "C" ? -v : v);
    }
    ASSERT_LT(contas.size(), int(b.count(QStringLiteral("<MovimentoMensal>"))));
    EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE UG = 2 AND MES = 3 AND ISF = '-'"),
              int(contas.size()));
    EXPECT_EQ(db::scalar(base->connection(), "SELECT SUM(SALDO_FINAL) FROM CONPLA_TCE_MES").toDecimal(), saldoFinal);
    EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CONTABIL' AND MES = '03'"), 1);
}

TEST(CargaIncorporacao, AFaultyOrForeignFileChangesNothing) {
    const QByteArray cc = test::leArquivo(test::arquivoCorrentes());
    const QByteArray tb = test::leArquivo(test::arquivoBalancete());
    QByteArray fundo = "<x/>";
    for (int i = 0; i < 40; ++i) fundo = "<x>" + fundo + "</x>";
    const QByteArray doctype = "<!DOCTYPE DetalheMovimentoMensal [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\r\n";
    QByteArray utf8 = trocaPrimeiro(cc, "encoding=\"ISO-8859-1\"", "encoding=\"UTF-8\"");
    utf8 = trocaUltimo(utf8, "<FonteRecursos>01</FonteRecursos>", "<FonteRecursos>0\xe9</FonteRecursos>");
    struct Caso {
        const char* nome;
        int tipo;
        QByteArray bytes;
        incorporation::Desfecho desfecho;
        const char* mensagem;  // a box the run shows (nullptr: not checked)
    };
    const Caso casos[] = {
        {"schema error in the last record", kCorrentes,
         trocaUltimo(cc, "<SaldoFinal>40000.00</SaldoFinal>", "<SaldoFinal>abc</SaldoFinal>"),
         incorporation::Desfecho::Recusado, "Operação Cancelada!!!\rArquivo com Erros, verifique!!!"},
        {"a value the column refuses in the last loaded record", kCorrentes,
         trocaUltimo(cc.left(cc.lastIndexOf("</DotacaoOrcamentaria>")), "<FonteRecursos>01</FonteRecursos>",
                     "<FonteRecursos>12345</FonteRecursos>") +
             cc.mid(cc.lastIndexOf("</DotacaoOrcamentaria>")),
         incorporation::Desfecho::Falha, "Erro ao Gravar os Registros do XML!!!"},
        {"a trial-balance amount beyond the column", kContabeis,
         trocaUltimo(tb, "<SaldoFinal>", "<SaldoFinal>99999999999999999"), incorporation::Desfecho::Falha, nullptr},
        {"truncated", kCorrentes, cc.left(cc.size() - 300), incorporation::Desfecho::Recusado, nullptr},
        {"bytes invalid for the declared encoding", kCorrentes, utf8, incorporation::Desfecho::Recusado, nullptr},
        {"a DOCTYPE with an external entity", kCorrentes,
         QByteArray(cc).insert(cc.indexOf("<DetalheMovimentoMensal"), doctype), incorporation::Desfecho::Recusado,
         nullptr},
        {"nesting beyond the cap", kCorrentes, trocaUltimo(cc, "<Data>2014-11-10</Data>", fundo),
         incorporation::Desfecho::Recusado, nullptr},
        {"another exercise", kCorrentes, trocaPrimeiro(cc, "<gen:AnoExercicio>2015<", "<gen:AnoExercicio>2014<"),
         incorporation::Desfecho::Recusado, "Arquivo XML não é referente ao Exercício de 2015!!!"},
        {"another month", kCorrentes, trocaPrimeiro(cc, "<gen:MesExercicio>3<", "<gen:MesExercicio>4<"),
         incorporation::Desfecho::Recusado, "Arquivo XML não é referente ao Mês Selecionado!!!"},
        {"another entity", kCorrentes, trocaPrimeiro(cc, "<gen:Entidade>101<", "<gen:Entidade>102<"),
         incorporation::Desfecho::Recusado, "XML selecionado não pertence a Entidade selecionada!!!"},
        {"another kind of file", kContabeis, cc, incorporation::Desfecho::Recusado,
         "Arquivo XML não é referente ao Arquivo Selecionado!!!"},
    };
    // The entity's earlier loads of that month, which every faulty file must leave as they are.
    auto base = test::baseMunicipio();
    {
        Carga antes{*base};
        ASSERT_EQ(antes.roda("I", kCorrentes, 3, test::arquivoCorrentes()), incorporation::Desfecho::Gravado);
        ASSERT_EQ(antes.roda("I", kContabeis, 3, test::arquivoBalancete()), incorporation::Desfecho::Gravado);
    }
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const QByteArray impressao = test::impressao(*base);
        QTemporaryDir pasta;
        const QString arquivo = escreve(pasta, "entidade-03.xml", k.bytes);
        Carga c{*base};
        EXPECT_EQ(c.roda("I", k.tipo, 3, arquivo), k.desfecho) << c.textos().join(" | ").toStdString();
        if (k.mensagem)
            EXPECT_TRUE(c.textos().contains(QString::fromUtf8(k.mensagem))) << c.textos().join(" | ").toStdString();
        EXPECT_EQ(c.textos().filter(QStringLiteral("Gravados com Sucesso")).size(), 0);
        for (const auto& m : c.caixas.messages()) EXPECT_EQ(m.caption, "Atenção") << m.text.toStdString();
        EXPECT_EQ(test::impressao(*base), impressao);
        EXPECT_EQ(test::leArquivo(arquivo), k.bytes);
    }
}

TEST(CargaIncorporacao, ADeletionAsksAndLeavesNoRowOfThatEntityMonthAndKind) {
    auto base = test::baseMunicipio();
    {
        Carga c{*base};
        ASSERT_EQ(c.roda("I", kCorrentes, 3, test::arquivoCorrentes()), incorporation::Desfecho::Gravado);
        ASSERT_EQ(c.roda("I", kContabeis, 3, test::arquivoBalancete()), incorporation::Desfecho::Gravado);
    }
    Carga c{*base};
    ASSERT_EQ(c.roda("E", kCorrentes, 3, {}), incorporation::Desfecho::Excluido);
    ASSERT_EQ(c.caixas.messages().size(), 2u);
    EXPECT_TRUE(c.caixas.messages()[0].isQuestion);
    EXPECT_EQ(c.caixas.messages()[0].text,
              "Deseja realmente excluir os registros de CONTAS CORRENTES referente ao mês de MARÇO pertencente a "
              "entidade CAMARA?");
    EXPECT_EQ(c.caixas.messages()[1].text, "Registros do Excluídos com Sucesso!!!");
    for (const auto& [elemento, tabela] : kTiposUmASete)
        EXPECT_EQ(conta(base->connection(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))),
                  0)
            << tabela;
    EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CORRENTE'"), 0);
    // The trial balance of the month is another kind: it stays.
    EXPECT_GT(conta(base->connection(), "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE UG = 2"), 0);
    EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM DESCRITOR WHERE TIPO = 'CONTABIL'"), 1);

    // Answered No: nothing is deleted.
    Carga nao{*base};
    nao.caixas = msg::RecordingSink(std::deque<bool>{false});
    EXPECT_EQ(nao.roda("E", kContabeis, 3, {}), incorporation::Desfecho::Nada);
    EXPECT_GT(conta(base->connection(), "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE UG = 2"), 0);
}

TEST(CargaIncorporacao, TheRunsChecksComeBeforeAnythingStarts) {
    auto base = test::baseMunicipio();
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath("entidade-03.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Caso {
        const char* nome;
        int tipo, mes;
        QString entidade, arquivo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no kind", -1, 3, "2", test::arquivoCorrentes(), "Informe o Tipo de Arquivo!!!"},
        {"no month", kCorrentes, 0, "2", test::arquivoCorrentes(), "Informe o Mês de Referência!!!"},
        {"no entity", kCorrentes, 3, " ", test::arquivoCorrentes(), "Informe a Entidade do TULK!!!"},
        {"an entity without court code", kCorrentes, 3, "9", test::arquivoCorrentes(),
         "Informe o Código do Zovran para a Entidade 9 !!!"},
        {"no file", kCorrentes, 3, "2", "", "Informe o Arquivo XML de CONTAS CORRENTES!!!"},
        {"a missing file", kCorrentes, 3, "2", "/nao/existe.xml", "Arquivo Xml não Encontrado!"},
        // Never opened for reading: a FIFO would wait for a writer.
        {"a FIFO", kCorrentes, 3, "2", fifo, incorporation::mensagemArquivoNaoComum(fifo)},
        {"a folder", kCorrentes, 3, "2", pasta.path(), incorporation::mensagemArquivoNaoComum(pasta.path())},
        {"a device", kCorrentes, 3, "2", "/dev/zero", incorporation::mensagemArquivoNaoComum("/dev/zero")},
        {"a registers file without the month word", kCadastros, 3, "2",
         test::golden("cadastros/expected/isolado-03.xml"), "Arquivo XML não é referente ao Mês Selecionado!!!"},
    };
    const QByteArray antes = test::impressao(*base);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Carga c{*base};
        c.roda("I", k.tipo, k.mes, k.arquivo, k.entidade);
        EXPECT_TRUE(c.textos().contains(k.mensagem)) << c.textos().join(" | ").toStdString();
    }
    EXPECT_EQ(test::impressao(*base), antes);
}

namespace {

// The chamber's registers file of March (entity 2, court code 202 of the cadastros municipality).
QString cadastrosDaCamara(QTemporaryDir& pasta) {
    QByteArray b = test::leArquivo(test::golden("cadastros/expected/isolado-03.xml"));
    b.replace("<gen:Entidade>101<", "<gen:Entidade>202<");
    return escreve(pasta, "CADASTROS_MARCO.xml", b);
}

}  // namespace

TEST(CargaIncorporacao, ALoadHoldsTheRunLockAgainstAJointRunAndASecondLoadOfTheMonth) {
    test::MunicipioCadastros m;
    QTemporaryDir pasta;
    const QString arquivo = cadastrosDaCamara(pasta);
    const auto outra = m.db.connectAgain();
    const QString emAndamento = QStringLiteral(
        "Já existe uma geração de arquivos ou uma carga de XML em andamento nesta "
        "base de dados. Aguarde o seu término.");

    // While the load walks its file, on another attachment: the joint run of the month and a second
    // load of the same month are refused at once, nothing of theirs written.
    bool tentou = false;
    monthly::MonthlyRun::Resultado conjunto = monthly::MonthlyRun::Resultado::Sucesso;
    QStringList caixasConjunto, caixasSegunda;
    incorporation::Desfecho segunda = incorporation::Desfecho::Gravado;
    Carga c{m.db};
    c.legenda = [&](const QString& legenda) {
        if (tentou || legenda != QLatin1String("Verificando Arquivo...")) return;
        tentou = true;
        {
            msg::RecordingSink caixas;
            msg::ScopedSink guarda(caixas);
            monthly::MonthlyRun r(*outra, m.config());
            r.escolheTipo(1);
            r.mes = 3;
            r.setPacote(std::make_unique<cadastros::PacoteCadastros>());
            r.marcados[size_t(monthly::Pacote::Cadastros)] = true;
            conjunto = r.gera();
            caixasConjunto = caixas.texts();
        }
        Carga outraCarga{m.db};
        outraCarga.conexao = outra.get();
        segunda = outraCarga.roda("I", kCadastros, 3, arquivo);
        caixasSegunda = outraCarga.textos();
    };
    ASSERT_EQ(c.roda("I", kCadastros, 3, arquivo), incorporation::Desfecho::Gravado)
        << c.textos().join(" | ").toStdString();
    ASSERT_TRUE(tentou);
    EXPECT_EQ(conjunto, monthly::MonthlyRun::Resultado::Recusado);
    EXPECT_EQ(caixasConjunto,
              QStringList{QStringLiteral("Já existe uma geração de arquivos em andamento nesta base de dados. "
                                         "Aguarde o seu término.")});
    EXPECT_EQ(segunda, incorporation::Desfecho::Nada);
    EXPECT_TRUE(caixasSegunda.contains(emAndamento)) << caixasSegunda.join(" | ").toStdString();
    EXPECT_EQ(caixasSegunda.filter(QStringLiteral("Sucesso")).size(), 0);
    // One set of the month's rows, one DESCRITOR row of the load, none of the refused run.
    EXPECT_EQ(conta(m.cn(), "SELECT COUNT(*) FROM QVL_CAD_HISTORICO WHERE ENTIDADE_TULK = '2' AND MES = '03'"), 2);
    EXPECT_EQ(conta(m.cn(), "SELECT COUNT(*) FROM DESCRITOR"), 1);

    // And the other way round: a load (or a deletion) while a run holds the lock is refused.
    {
        db::Transaction execucao(*outra, monthly::opcoesSemEspera());
        monthly::travaExecucao(execucao);
        for (const char* operacao : {"I", "E"}) {
            SCOPED_TRACE(operacao);
            Carga d{m.db};
            EXPECT_EQ(d.roda(QString::fromLatin1(operacao), kCadastros, 3, arquivo), incorporation::Desfecho::Nada);
            EXPECT_TRUE(d.textos().contains(emAndamento)) << d.textos().join(" | ").toStdString();
        }
        // Opened by that run (its previous-year file): the run's lock is its own.
        Carga propria{m.db};
        propria.conexao = outra.get();
        propria.dentroDaExecucao = true;
        EXPECT_EQ(propria.roda("I", kCadastros, 3, arquivo), incorporation::Desfecho::Gravado)
            << propria.textos().join(" | ").toStdString();
    }
    // The lock went with the run: the joint month runs.
    auto r = m.run(3, 1);
    EXPECT_EQ(r->gera(), monthly::MonthlyRun::Resultado::Sucesso) << r->logErros().join("\n").toStdString();
}

TEST(CargaIncorporacao, AControlByteOfTheFileIsShownEscapedInTheRefusal) {
    auto base = test::baseMunicipio();
    QTemporaryDir pasta;
    const QByteArray cc = test::leArquivo(test::arquivoCorrentes());
    const QString arquivo =
        escreve(pasta, "entidade-03.xml",
                trocaUltimo(cc, "<FonteRecursos>01</FonteRecursos>", "<FonteRecursos>0\x01\x1b</FonteRecursos>"));
    Carga c{*base};
    EXPECT_EQ(c.roda("I", kCorrentes, 3, arquivo), incorporation::Desfecho::Recusado);
    const QStringList invalido = c.textos().filter(QStringLiteral("Arquivo inválido!"));
    ASSERT_EQ(invalido.size(), 1) << c.textos().join(" | ").toStdString();
    EXPECT_TRUE(invalido.first().contains(QStringLiteral("<FonteRecursos>0\\x01\\x1B</FonteRecursos>")))
        << invalido.first().toStdString();
    for (const QChar ch : invalido.first()) EXPECT_TRUE(ch.unicode() >= 0x20 || ch == u'\r') << int(ch.unicode());
}

// The file is validated by the walk that loads it, yet a fault of its form or validity anywhere
// in it is what the load tells, before what the walk met on its way (a check that stopped it, rows
// the database refused, a value a column cannot take), as when the whole file was validated first;
// nothing of such a file is loaded or reported.
TEST(CargaIncorporacao, AFaultOfTheFileAnywhereIsToldBeforeWhatTheWalkMet) {
    const QByteArray cc = test::leArquivo(test::arquivoCorrentes());
    const QByteArray tb = test::leArquivo(test::arquivoBalancete());
    const auto invalidoNoFim = [](QByteArray b) { return trocaUltimo(b, "<SaldoFinal>", "<SaldoFinal>abc"); };
    struct Caso {
        const char* nome;
        int tipo;
        QByteArray bytes;
        const char* escondida;  // what the walk met, never shown
    };
    const Caso casos[] = {
        {"another exercise", kCorrentes,
         invalidoNoFim(trocaPrimeiro(cc, "<gen:AnoExercicio>2015<", "<gen:AnoExercicio>2014<")),
         "Arquivo XML não é referente ao Exercício de 2015!!!"},
        {"another entity", kCorrentes, invalidoNoFim(trocaPrimeiro(cc, "<gen:Entidade>101<", "<gen:Entidade>102<")),
         "XML selecionado não pertence a Entidade selecionada!!!"},
        {"a row the database refuses", kCorrentes,
         invalidoNoFim(trocaPrimeiro(cc, "<FonteRecursos>01</FonteRecursos>", "<FonteRecursos>12345</FonteRecursos>")),
         "Erro ao Gravar os Registros do XML!!!"},
        {"an amount beyond its column", kCorrentes,
         invalidoNoFim(trocaPrimeiro(cc, "<SaldoInicial>", "<SaldoInicial>99999999999999999")), "SALDOINICIAL"},
        {"a trial-balance amount beyond its column", kContabeis,
         invalidoNoFim(trocaPrimeiro(tb, "<SaldoFinal>", "<SaldoFinal>99999999999999999")), "SALDO_FINAL"},
        {"a truncated end", kCorrentes,
         trocaPrimeiro(cc, "<gen:AnoExercicio>2015<", "<gen:AnoExercicio>2014<").left(cc.size() - 300), "Exercício"},
    };
    auto base = test::baseMunicipio();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const QByteArray impressao = test::impressao(*base);
        QTemporaryDir pasta;
        Carga c{*base};
        EXPECT_EQ(c.roda("I", k.tipo, 3, escreve(pasta, "entidade-03.xml", k.bytes)),
                  incorporation::Desfecho::Recusado);
        ASSERT_EQ(c.textos().filter(QStringLiteral("Arquivo inválido! \rLINHA:")).size(), 1)
            << c.textos().join(" | ").toStdString();
        EXPECT_EQ(c.textos().last(), "Operação Cancelada!!!\rArquivo com Erros, verifique!!!");
        EXPECT_EQ(c.textos().filter(QString::fromUtf8(k.escondida)).size(), 0) << c.textos().join(" | ").toStdString();
        EXPECT_TRUE(c.recusadas.isEmpty()) << c.recusadas.join(" | ").toStdString();
        EXPECT_TRUE(c.estado.contagens.empty());
        EXPECT_EQ(test::impressao(*base), impressao);
    }
}

// The database takes the rows a few hundred at a time: every refused row is still told with its
// own record's line, whatever its place in the file, and counted out of those written.
TEST(CargaIncorporacao, EveryRefusedRowIsToldWithItsRecordsLineWhereverItIs) {
    const QByteArray cc = test::leArquivo(test::arquivoCorrentes());
    const qsizetype inicio = cc.indexOf("  <ContasCorrentes>\r\n") + 21;
    const qsizetype fim = cc.indexOf("  </ContasCorrentes>");
    ASSERT_GT(inicio, 21);
    const QByteArray registros = cc.mid(inicio, fim - inicio);
    // The records repeated 30 times; in every seventh copy the appropriation's source of funds is
    // longer than its column.
    QByteArray b = cc.left(inicio);
    QList<int> linhasRecusadas;
    int copias = 0;
    for (int i = 0; i < 30; ++i) {
        QByteArray copia = registros;
        if (i % 7 == 3) {
            const qsizetype dotacao = copia.indexOf("    <DotacaoOrcamentaria>");
            const qsizetype fonte = copia.indexOf("<FonteRecursos>01</FonteRecursos>", dotacao);
            ASSERT_GT(fonte, dotacao);
            copia.replace(fonte, 33, "<FonteRecursos>12345</FonteRecursos>");
            linhasRecusadas << int(b.count('\n') + copia.left(dotacao).count('\n')) + 1;
        }
        b += copia;
        ++copias;
    }
    b += cc.mid(fim);
    auto base = test::baseMunicipio();
    QTemporaryDir pasta;
    Carga c{*base};
    EXPECT_EQ(c.roda("I", kCorrentes, 3, escreve(pasta, "entidade-03.xml", b)), incorporation::Desfecho::Falha);
    QStringList esperadas;
    for (const int linha : linhasRecusadas) esperadas << QStringLiteral("QVL_CCR_DOTACAOORC|%1|").arg(linha);
    QStringList recusadas;
    for (const QString& r : c.recusadas) recusadas << r.section(u'|', 0, 1) + u'|';
    EXPECT_EQ(recusadas, esperadas);
    EXPECT_EQ(c.estado.contagens["QVL_CCR_DOTACAOORC"].recusadas, int(linhasRecusadas.size()));
    EXPECT_EQ(c.estado.contagens["QVL_CCR_DOTACAOORC"].gravadas, copias - int(linhasRecusadas.size()));
    EXPECT_EQ(c.estado.contagens["QVL_CCR_DISPONIBILIDADE"].gravadas,
              copias * registros.count("<DisponibilidadeFinanceira>"));
    EXPECT_EQ(c.estado.ERROR, int(linhasRecusadas.size()));
    EXPECT_EQ(conta(base->connection(), "SELECT COUNT(*) FROM QVL_CCR_DOTACAOORC"), 0);
}
