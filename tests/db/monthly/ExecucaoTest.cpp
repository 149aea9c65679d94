// What a run does to the database when it is cut short or meets another run: a failure between
// any two statements of the run's own transaction (the journal repair, the bookkeeping), a second
// run of the same database while one goes on, and a cancel from another thread while the run waits
// for a long statement.
#include "support/Municipio.h"
#include "core/monthly/ContaContabil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <atomic>
#include <thread>

using namespace zovran;
using zovran::monthly::MonthlyRun;
using zovran::monthly::Pacote;
using zovran::test::Municipio;
using Resultado = MonthlyRun::Resultado;

namespace {

// A stray closing entry (type 33 of 30 December) that the preparation removes under the lifted
// client lock, a client lock, the city hall's journal lock of January and an earlier month's row.
const char* kEstado = R"SQL(
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (50, 1, '2015-12-30', '111110101', 33, 1, 0);
UPDATE CADCLI SET TRAVADIARIO = '2015-02-28', TRAVA = 'S';
UPDATE TABEMPRESA SET TRAVADIARIO = '2015-01-31' WHERE EMPRESA = 1;
INSERT INTO DESCRITOR VALUES ('2015', '02', '1', 'CONTABIL');
)SQL";

// The rows a run's bookkeeping and journal repair touch.
QStringList estado(db::Connection& cn) {
    QStringList r;
    for (const auto& row : db::query(cn, "SELECT TRAVA, TRAVADIARIO FROM CADCLI"))
        r << "CADCLI " + row["TRAVA"].toTrimmed() + "|" + row["TRAVADIARIO"].toString();
    for (const auto& row : db::query(cn, "SELECT EMPRESA, TRAVADIARIO FROM TABEMPRESA ORDER BY EMPRESA"))
        r << "TABEMPRESA " + row["EMPRESA"].toString() + "|" + row["TRAVADIARIO"].toString();
    for (const auto& row : db::query(cn, "SELECT * FROM DESCRITOR ORDER BY ENTIDADE_TULK, MES, TIPO"))
        r << "DESCRITOR " + row["MES"].toTrimmed() + "|" + row["ENTIDADE_TULK"].toTrimmed() + "|" +
                 row["TIPO"].toTrimmed();
    return r;
}

int estrays(db::Connection& cn) { return db::scalar(cn, "SELECT COUNT(*) FROM CONDIA_TCE WHERE ID = 50").toInt(); }

std::unique_ptr<MonthlyRun> runContabil(db::Connection& cn, Municipio& m, int mes = 3) {
    auto r = std::make_unique<MonthlyRun>(cn, m.config());
    r->escolheTipo(0);
    r->mes = mes;
    r->setPacote(std::make_unique<monthly::PacoteContaContabil>());
    r->marcados[size_t(Pacote::Contabil)] = true;
    return r;
}

// Runs another package's work inside the run (a second user pressing the button meanwhile).
class PacoteComOutraExecucao : public monthly::PacoteMensal {
public:
    std::function<void()> durante;
    Pacote pacote() const override { return Pacote::Cadastros; }
    QStringList gera(MonthlyRun&) override {
        durante();
        return {"arquivo"};
    }
};

}  // namespace

TEST(MonthlyRunSafety, AFailureBetweenAnyTwoStatementsLeavesAllOrNothing) {
    Municipio m(kEstado);
    const QStringList antes = estado(m.cn());
    QStringList depois;
    int total = 0;
    // The run's statements, counted; then each one in turn fails as a dying process would.
    for (int n = 1; n < 40; ++n) {
        SCOPED_TRACE(n);
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        auto r = runContabil(m.cn(), m);
        int contados = 0;
        r->antesDoComando = [&](const QString&) {
            if (++contados == n) throw std::runtime_error("processo terminado");
        };
        const Resultado res = r->gera();
        const QStringList agora = estado(m.cn());
        if (contados < n) {  // nothing failed: the whole run went through
            ASSERT_EQ(res, Resultado::Sucesso) << rec.texts().join("\n").toStdString();
            total = contados;
            depois = agora;
            break;
        }
        EXPECT_EQ(res, Resultado::Falha);
        EXPECT_EQ(agora, antes);
        // The repair commits on its own: lift, deletion and restore together, or none of them.
        if (estrays(m.cn()) == 1) EXPECT_EQ(agora.first(), "CADCLI S|2015-02-28");
    }
    ASSERT_GT(total, 4);
    EXPECT_EQ(estrays(m.cn()), 0);
    EXPECT_EQ(depois, (QStringList{"CADCLI |", "TABEMPRESA 1|2015-03-31", "TABEMPRESA 2|", "DESCRITOR 02|1|CONTABIL",
                                   "DESCRITOR 03|1|CONTABIL"}));
}

TEST(MonthlyRunSafety, ASecondRunWhileOneGoesOnIsRefusedAndWritesNothing) {
    Municipio m(kEstado);
    auto outra = m.db.connectAgain();
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);

    // The first run, and inside it (another attachment, as another process would) the second.
    auto r = m.run(3);
    auto pacote = std::make_unique<PacoteComOutraExecucao>();
    Resultado segunda = Resultado::Sucesso;
    QStringList estadoDurante, arquivosDurante;
    pacote->durante = [&] {
        estadoDurante = estado(*outra);
        arquivosDurante = QDir(m.pastaXml()).entryList(QDir::Files);
        auto r2 = runContabil(*outra, m);
        segunda = r2->gera();
        EXPECT_TRUE(r2->arquivosGerados().isEmpty());
    };
    r->setPacote(std::move(pacote));
    r->marcados[size_t(Pacote::Cadastros)] = true;
    EXPECT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();

    EXPECT_EQ(segunda, Resultado::Recusado);
    const auto aviso = std::find_if(rec.messages().begin(), rec.messages().end(), [](const msg::Message& x) {
        return x.text == "Já existe uma geração de arquivos em andamento nesta base de dados. Aguarde o seu término.";
    });
    ASSERT_NE(aviso, rec.messages().end()) << rec.texts().join("\n").toStdString();
    EXPECT_EQ(aviso->caption, "Atenção");
    EXPECT_EQ(aviso->icon, msg::Icon::Warning);
    // The refused run wrote no file and no row: what the first run finds after it is what it left.
    EXPECT_EQ(QDir(m.pastaXml()).entryList(QDir::Files), arquivosDurante);
    EXPECT_TRUE(rec.texts().filter("Arquivos gerados").size() == 1);
    EXPECT_EQ(estado(*outra), (QStringList{"CADCLI S|2015-02-28", "TABEMPRESA 1|2015-01-31", "TABEMPRESA 2|",
                                           "DESCRITOR 02|1|CONTABIL", "DESCRITOR 03|1|CADASTRO"}));
    EXPECT_EQ(estadoDurante.first(), "CADCLI S|2015-02-28");

    // With the first one over the database is free again.
    rec.clear();
    EXPECT_EQ(runContabil(*outra, m)->gera(), Resultado::Sucesso) << rec.texts().join("\n").toStdString();
}

TEST(MonthlyRunSafety, ACancelFromAnotherThreadInterruptsTheRunningStatement) {
    Municipio m(QString(kEstado) + test::kCalculoDemoradoSql);
    const QStringList antes = estado(m.cn());
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    auto r = runContabil(m.cn(), m);

    // The window's thread (or the signal thread of zovran-cli) cancels while the run waits for the
    // trial-balance statement, which alone would take minutes.
    std::atomic<bool> fim{false};
    std::thread cancelador([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        while (!fim) {
            r->cancela();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const Resultado res = r->gera();
    fim = true;
    cancelador.join();

    EXPECT_EQ(res, Resultado::Cancelado);
    EXPECT_TRUE(rec.texts().contains("Operação cancelada pelo usuário!"));
    EXPECT_FALSE(rec.texts().contains("Cancelar?"));  // confirmed where it was asked
    EXPECT_TRUE(r->arquivosGerados().isEmpty());
    // Nothing of the package was committed, nor any bookkeeping; the journal repair was.
    EXPECT_EQ(db::scalar(m.cn(), "SELECT COUNT(*) FROM CONPLA_TCE_MES").toInt(), 0);
    EXPECT_EQ(estado(m.cn()), antes);
    EXPECT_EQ(estrays(m.cn()), 0);
    EXPECT_EQ(r->cancelFlag, 0);
    EXPECT_FALSE(r->canceladoSemPergunta());

    // A cancel while nothing runs (a signal before the run, a Yes between two statements) stops
    // the run without leaving the engine a cancel for a later statement: the connection serves
    // the next run as before (the trigger gone).
    m.sqlScript("DROP TRIGGER CONPLA_TCE_MES_DEMORA;");
    r->cancela();
    EXPECT_EQ(r->gera(), Resultado::Cancelado);
    rec.clear();
    EXPECT_EQ(r->gera(), Resultado::Sucesso) << rec.texts().join("\n").toStdString();
}

namespace {

// The process ending at a point of the run (a crash, a kill): nothing catches it, the run's own
// transaction goes back, what was committed before stays.
struct ProcessoTerminado {};

// Stops a conta-contábil run: the user's cancel at the question after the file's header (before
// the recalculation), or, at the second record of the file (the month's trial balance already
// recalculated and committed), the user's cancel, a termination signal or the process ending.
class ParadaContabil : public monthly::RunObserver {
public:
    enum Modo { AntesDoCalculo, Cancela, Sinal, Termina };
    ParadaContabil(MonthlyRun& run, Modo modo) : run_(run), modo_(modo) {}
    void estadoArquivo(int indice, int estado) override {
        if (modo_ == AntesDoCalculo && estado == monthly::Gerado &&
            run_.logArquivos()[size_t(indice)].descricao == QLatin1String("Descritor"))
            run_.cancelFlag = 1;
    }
    void progressoSecao(int posicao, int total) override {
        if (modo_ == AntesDoCalculo || total <= 1 || posicao != 2) return;
        if (modo_ == Cancela)
            run_.cancelFlag = 1;
        else if (modo_ == Sinal)
            run_.cancela();
        else
            throw ProcessoTerminado{};
    }

private:
    MonthlyRun& run_;
    Modo modo_;
};

// The chamber's trial-balance rows of March, and whether its conta-contábil file is recorded.
QStringList balanceteCamara(db::Connection& cn) {
    QStringList r;
    for (const auto& row : db::query(cn,
                                     "SELECT BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL FROM "
                                     "CONPLA_TCE_MES WHERE MES = 3 AND UG = 2 ORDER BY BALCO, ISF")) {
        QStringList c;
        for (int k = 0; k < row.size(); ++k) c << row.value(k).toTrimmed();
        r << c.join(u'|');
    }
    return r;
}

bool contabilRegistrado(db::Connection& cn) {
    return db::scalar(cn,
                      "SELECT COUNT(*) FROM DESCRITOR WHERE EXERC = '2015' AND MES = '03' AND TIPO = "
                      "'CONTABIL' AND ENTIDADE_TULK = '2'")
               .toInt() == 1;
}

}  // namespace

// The chamber's conta-contábil March delivered, then its journal fixed and the month run again,
// the trial balance recalculated and the run stopped before its file. Afterwards the month is
// either untouched (its trial-balance rows as delivered, the CONTABIL row there) or no longer
// recorded as delivered, and the city hall's joint run refuses it instead of reading the new rows.
TEST(MonthlyRunSafety, AStoppedRunNeverLeavesItsNewTrialBalanceUnderTheEarlierRecord) {
    struct Caso {
        const char* nome;
        ParadaContabil::Modo modo;
        bool intacto;
    };
    const Caso casos[] = {
        {"cancel before the recalculation", ParadaContabil::AntesDoCalculo, true},
        {"cancel during the records", ParadaContabil::Cancela, false},
        {"signal during the records", ParadaContabil::Sinal, false},
        {"process ends during the records", ParadaContabil::Termina, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Municipio m;
        msg::RecordingSink rec;
        msg::ScopedSink guard(rec);
        {
            auto r = runContabil(m.cn(), m);
            ASSERT_TRUE(r->escolheEntidade("2"));
            r->marcados[size_t(Pacote::Contabil)] = true;
            ASSERT_EQ(r->gera(), Resultado::Sucesso) << r->logErros().join("\n").toStdString();
        }
        ASSERT_TRUE(contabilRegistrado(m.cn()));
        const QStringList entregue = balanceteCamara(m.cn());
        m.sqlScript(
            "UPDATE CONDIA_TCE SET DEBIT = 301 WHERE ID = 11; UPDATE CONDIA_TCE SET CREDI = 301 WHERE ID = 12;");

        rec.clear();
        rec.queueAnswer(true);  // "Recalcular Balancete?" (the month has rows), or "Cancelar?" before it
        rec.queueAnswer(true);  // "Cancelar?"
        auto r = runContabil(m.cn(), m);
        ASSERT_TRUE(r->escolheEntidade("2"));
        r->marcados[size_t(Pacote::Contabil)] = true;
        ParadaContabil parada(*r, c.modo);
        r->setObserver(&parada);
        EXPECT_NE(r->gera(), Resultado::Sucesso);
        EXPECT_TRUE(r->arquivosGerados().isEmpty());
        r->setObserver(nullptr);

        const bool registrado = contabilRegistrado(m.cn());
        EXPECT_EQ(registrado, c.intacto);
        if (registrado) {
            EXPECT_EQ(balanceteCamara(m.cn()), entregue);
            continue;
        }
        EXPECT_NE(balanceteCamara(m.cn()), entregue);
        auto conjunto = runContabil(m.cn(), m);
        conjunto->escolheTipo(1);
        conjunto->marcados[size_t(Pacote::Contabil)] = true;
        EXPECT_EQ(conjunto->gera(), Resultado::ComErros);
        EXPECT_TRUE(conjunto->logErros().contains(
            "XML Conta-Contábil Isolado da Entidade 2-CAMARA MUNICIPAL não foi gerado para o Mês de Referencia"))
            << conjunto->logErros().join("\n").toStdString();
        EXPECT_TRUE(conjunto->arquivosGerados().isEmpty());
    }
}
