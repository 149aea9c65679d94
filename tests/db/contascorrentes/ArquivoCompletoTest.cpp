// The whole contas-correntes file over the municipality of every built kind: the closing-detail
// check that follows the packages in month 13, the staging of a group-mode run made twice, and the
// hand-over of an entity's staged rows to the city hall's joint file.
#include <gtest/gtest.h>

#include "golden/contascorrentes/MunicipioArquivoCompleto.h"

#include <QFile>
#include <map>

using namespace zovran;
using Resultado = monthly::MonthlyRun::Resultado;

namespace {

// The staged rows of a month in every kind's table, each as its columns' text, CODIGO first;
// only the entity's when one is given.
std::map<QString, QStringList> encenados(test::Municipio& m, const char* mes, int entidade = 0) {
    std::map<QString, QStringList> r;
    for (const QString& tabela : monthly::tabelasContasCorrentes()) {
        db::Params p{QString::fromLatin1(mes)};
        QString sql = "SELECT * FROM " + tabela + " WHERE EXERC = '2015' AND MES = ?";
        if (entidade) {
            sql += QStringLiteral(" AND ENTIDADE_TULK = ?");
            p.emplace_back(entidade);
        }
        QStringList& linhas = r[tabela];
        for (const db::Row& row : db::query(m.cn(), sql + " ORDER BY CODIGO", p)) {
            QStringList cols;
            for (int k = 0; k < row.size(); ++k)
                cols << (row[k].isNull() ? QStringLiteral("<null>") : row[k].toString());
            linhas << cols.join(u'|');
        }
    }
    return r;
}

qsizetype total(const std::map<QString, QStringList>& linhas) {
    qsizetype n = 0;
    for (const auto& [tabela, l] : linhas) n += l.size();
    return n;
}

Resultado gera(test::MunicipioArquivoCompleto& m, int mes, int tipo = 0, const QString& entidade = {},
               QString* arquivo = nullptr, QStringList* erros = nullptr) {
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = m.corrente(mes, test::kTodasAsPartes, tipo, entidade);
    const Resultado res = r->gera();
    if (arquivo) *arquivo = r->arquivosGerados().value(0);
    if (erros) *erros = r->logErros();
    return res;
}

// The city hall's January and February, as a user runs them before March: March's opening
// balances meet their rows (January's creditor differs from the previous exercise's closing).
void abreTrimestre(test::MunicipioArquivoCompleto& m, const QString& entidade = {}) {
    gera(m, 1, 0, entidade);
    ASSERT_EQ(gera(m, 2, 0, entidade), Resultado::Sucesso);
}

// The records of a delivered file, each as its lines (the elements under ContasCorrentes).
QList<QByteArray> registros(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> r;
    QByteArray atual;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        const bool nivel = linha.startsWith("    <") && !linha.startsWith("     ");
        if (nivel && !linha.startsWith("    </")) atual.clear();
        atual += linha + '\n';
        if (nivel && linha.startsWith("    </")) r << atual;
    }
    return r;
}

}  // namespace

// The availability's source 07 takes the whole balance of source 01 away in the partial closing:
// the account's journal balance is 0, its month-13 detail of source 07 keeps 1.190,50. The check
// after the packages lists the account, the file is written, and the run records nothing and
// leaves the journal lock where March put it.
TEST(ContasCorrentesArquivoCompleto, ClosingDetailWithABalanceListedAfterThePackagesAndTheRunNotRecorded) {
    test::MunicipioArquivoCompleto m(QStringLiteral(
        "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, FONGRUPO, VINGRUPO, VINCODIGO, SEQUENCIA, "
        "EVENTO, GRUPO, DISCRI) VALUES (261, 1, '2015-12-31', '111110103', 33, 0, 1190.50, '07', '110', '000', 261, "
        "'7.0.0.2', 'D', 'TRANSFERENCIA DE FONTE');\n"
        "UPDATE TABEMPRESA SET TRAVADIARIO = '2015-03-31' WHERE EMPRESA = 1;"));
    QString arquivo;
    QStringList erros;
    ASSERT_EQ(gera(m, 13, 0, {}, &arquivo, &erros), Resultado::ComErros);

    const QString regua(126, u'=');
    ASSERT_GE(erros.size(), 3);
    EXPECT_EQ(erros.mid(erros.size() - 3),
              (QStringList{regua,
                           QStringLiteral("CONTA CONTÁBIL 111110103 COM SALDO 0.00 POSSUI DETALHAMENTO COM SALDO QUE "
                                          "DEVE SER ZERADA ANTES DE ENVIAR O ENCERRAMENTO 13. "),
                           regua}))
        << erros.join("\n").toStdString();
    EXPECT_EQ(erros.count(regua), 2);
    EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    EXPECT_EQ(db::scalar(m.cn(), "SELECT COUNT(*) FROM DESCRITOR WHERE EXERC = '2015' AND MES = '13'").toInt(), 0);
    // A recorded month 13 would have moved the lock to 31 December.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1").toDate(), QDate(2015, 3, 31));
}

// In group mode the city hall and the fund that shares its court code are staged as one entity,
// the city hall: a second run of the month replaces the first one's rows in every kind's table, it
// adds none, whichever of the two entities the runs are made for.
TEST(ContasCorrentesArquivoCompleto, GroupModeRunTwiceLeavesOneSetOfStagedRows) {
    for (const char* entidade : {"1", "3"}) {
        SCOPED_TRACE(std::string("entity ") + entidade);
        test::MunicipioArquivoCompleto m(QString::fromUtf8(test::kGrupoSql));
        const QString e = QString::fromLatin1(entidade);
        abreTrimestre(m, e);
        ASSERT_EQ(gera(m, 3, 0, e), Resultado::Sucesso);
        const auto primeira = encenados(m, "03");
        ASSERT_GT(total(primeira), 0);
        ASSERT_EQ(gera(m, 3, 0, e), Resultado::Sucesso);
        const auto segunda = encenados(m, "03");
        for (const auto& [tabela, linhas] : primeira) {
            SCOPED_TRACE(tabela.toStdString());
            const QStringList& depois = segunda.at(tabela);
            ASSERT_EQ(depois.size(), linhas.size());
            // The same rows but their numbers, which the second staging gave anew.
            for (qsizetype k = 0; k < linhas.size(); ++k)
                EXPECT_EQ(depois[k].section(u'|', 1), linhas[k].section(u'|', 1));
        }
        EXPECT_EQ(total(encenados(m, "03", 1)), total(segunda));
    }
}

// The chamber's isolated March stages its rows; the city hall's joint March reads them back as
// they are, without staging them again: with the chamber's journal entries gone, each of its
// records is still in the joint file, in its own file's order, and its rows keep their numbers.
TEST(ContasCorrentesArquivoCompleto, JointRunReadsBackTheEntitysStagedRowsWithoutRestagingThem) {
    test::MunicipioArquivoCompleto m;
    QString isolado;
    ASSERT_EQ(gera(m, 3, 0, QStringLiteral("2"), &isolado), Resultado::Sucesso);
    const QList<QByteArray> daCamara = registros(isolado);
    const auto camara = encenados(m, "03", 2);
    ASSERT_EQ(daCamara.size(), total(camara));
    ASSERT_GT(daCamara.size(), 0);
    m.sqlScript(QStringLiteral("DELETE FROM CONDIA_TCE WHERE UG = 2;"));

    QString conjunto;
    abreTrimestre(m);
    ASSERT_EQ(gera(m, 3, 1, {}, &conjunto), Resultado::Sucesso);
    EXPECT_EQ(encenados(m, "03", 2), camara);
    const QList<QByteArray> todos = registros(conjunto);
    EXPECT_EQ(todos.size(), total(encenados(m, "03")));
    qsizetype ultimo = -1;
    for (const QByteArray& r : daCamara) {
        const qsizetype k = todos.indexOf(r);
        EXPECT_GT(k, ultimo) << r.toStdString();
        ultimo = std::max(ultimo, k);
    }
    // CODIGO order: the chamber's rows, staged first, lead; its availability is the first record.
    EXPECT_EQ(todos.value(0), daCamara.value(0));
}

namespace {

// The process ending at a point of the run (a crash, a kill): nothing catches it, the run's own
// transaction goes back, what was committed before stays.
struct ProcessoTerminado {};

// Stops a run at the file-log row of a description: the user's cancel (the button pressed when
// the row is done, seen by the poll after it), the process ending when the row is done (after its
// kind's staging is committed and read back), or a termination signal when the row is added
// (inside the kind, before its rows are staged).
class Parada : public monthly::RunObserver {
public:
    enum Modo { Cancela, Termina, Sinal };
    Parada(monthly::MonthlyRun& run, Modo modo, QString descricao)
        : run_(run), modo_(modo), descricao_(std::move(descricao)) {}
    void linhaArquivoAdicionada(int, const monthly::LinhaArquivo& linha) override {
        if (modo_ == Sinal && linha.descricao == descricao_) run_.cancela();
    }
    void estadoArquivo(int indice, int estado) override {
        if (modo_ == Sinal || estado == monthly::Preenchendo) return;
        if (run_.logArquivos()[size_t(indice)].descricao != descricao_) return;
        if (modo_ == Cancela)
            run_.cancelFlag = 1;
        else
            throw ProcessoTerminado{};
    }

private:
    monthly::MonthlyRun& run_;
    Modo modo_;
    QString descricao_;
};

bool correnteRegistrado(test::Municipio& m, const char* entidade) {
    return db::scalar(m.cn(),
                      "SELECT COUNT(*) FROM DESCRITOR WHERE EXERC = '2015' AND MES = '03' AND TIPO = 'CORRENTE' AND "
                      "ENTIDADE_TULK = ?",
                      {QString::fromLatin1(entidade)})
               .toInt() == 1;
}

}  // namespace

// The chamber's March delivered, then its journal fixed and the month run again, stopped half way.
// Afterwards the month is either untouched (every staging table as the delivered run left it, the
// CORRENTE row there) or no longer recorded as delivered, and the city hall's joint run refuses it
// instead of reading its half new, half old rows.
TEST(ContasCorrentesArquivoCompleto, AStoppedRerunNeverLeavesAHalfRestagedMonthRecordedAsDelivered) {
    struct Caso {
        const char* nome;
        Parada::Modo modo;
        const char* linha;  // the file-log row it stops at
        bool intacto;       // nothing restaged: the month stays delivered
    };
    const Caso casos[] = {
        {"cancel before the first kind", Parada::Cancela, "Descritor", true},
        {"cancel before kind 2", Parada::Cancela, "(1)DisponibilidadeFinanceira", false},
        {"cancel before kind 29", Parada::Cancela, "(28)EmpenhoEmitido", false},
        {"process ends after kind 1", Parada::Termina, "(1)DisponibilidadeFinanceira", false},
        {"process ends after the last kind", Parada::Termina, "(35)AntecipaçãoReceitaOrçamentária", false},
        {"signal inside kind 1", Parada::Sinal, "(1)DisponibilidadeFinanceira", true},
        {"signal inside kind 3", Parada::Sinal, "(3)Credor/Fornecedor", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::MunicipioArquivoCompleto m;
        ASSERT_EQ(gera(m, 3, 0, QStringLiteral("2")), Resultado::Sucesso);
        ASSERT_TRUE(correnteRegistrado(m, "2"));
        const auto entregue = encenados(m, "03", 2);
        // Every amount of the chamber's entries grows: each kind it has restages other rows.
        m.sqlScript(QStringLiteral("UPDATE CONDIA_TCE SET DEBIT = DEBIT + 1 WHERE UG = 2 AND DEBIT > 0;"));

        {
            msg::RecordingSink rec;
            msg::ScopedSink guard(rec);
            auto r = m.corrente(3, test::kTodasAsPartes, 0, QStringLiteral("2"));
            Parada parada(*r, c.modo, QString::fromUtf8(c.linha));
            r->setObserver(&parada);
            EXPECT_NE(r->gera(), Resultado::Sucesso);
            EXPECT_TRUE(r->arquivosGerados().isEmpty());
            r->setObserver(nullptr);
        }

        const bool registrado = correnteRegistrado(m, "2");
        EXPECT_EQ(registrado, c.intacto);
        if (registrado) {
            EXPECT_EQ(encenados(m, "03", 2), entregue);
            continue;
        }
        EXPECT_NE(encenados(m, "03", 2), entregue);
        QStringList erros;
        EXPECT_EQ(gera(m, 3, 1, {}, nullptr, &erros), Resultado::ComErros);
        EXPECT_TRUE(erros.contains(
            "XML Conta-Corrente Isolado da Entidade 2-CAMARA MUNICIPAL não foi gerado para o Mês de Referencia"))
            << erros.join("\n").toStdString();
    }
}
