// The contas-correntes file, part 1, on a generated municipality at N/2 and N journal rows
// (N = 1 000 000; --quick: 20 000; --scale K: K thousand), each next to its floor measured in the
// same run: a plain fetch, through the db layer, of the city hall's entries on the accounts of the
// built kinds up to the month's end (the journal rows part 1 reads), plus a plain write of the bytes
// delivered. December, isolated type, only "Parte 1" ticked.
//
// Each part runs in a child process of its own (as "pacotes" does), so the peak memory is the
// child's. Per size: rows (of the floor's fetch), seconds of the file (from the header written to
// the file saved: the part's kinds, then the save), the whole package (with the journal repairs and
// the journal-lock check before it), statements prepared/executed by the whole package, per kind
// the statements and seconds from the end of the kind before (the first kind's share holds the
// revenue-code pass that opens part 1), peak MiB, items and bytes of the file, the floor and the
// ratio. Targets: the ratio at most 2 at N; the peak memory not growing with the journal from N/2
// to N: its growth in MiB against what holding the floor's rows costs (measured in a child that
// holds them) and the file's items growth (the rows one file holds).
#include "Bench.h"
#include "Filhos.h"

#if __has_include("DataGen.h")
#include "DataGen.h"

#include "core/contascorrentes/ContasCorrentes.h"
#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/monthly/ContaCorrente.h"
#include "core/monthly/Mensal.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <vector>

namespace zovran::bench {
namespace {

const QString kEntidade = QStringLiteral("1");
// Part 1: the kinds its boxes run (those built are those the package logs).
constexpr std::array<bool, 7> kParte1{true, false, false, false, false, false, false};

QDate fimMes() { return QDate(kAnoPacotes, kMesPacotes, monthly::ULTIMO_DIA_MES(kMesPacotes, kAnoPacotes)); }

// The floor's fetch: the columns kinds 1 to 8 group and sum, of the entity's entries on their
// accounts up to the month's end; read from the accounts through the journal's account index (the
// optimizer's own choice, the date or entity index, walks the whole journal for these few rows).
const char* kPiso =
    "SELECT C.BALCO, C.UG, C.DATAE, C.IE, C.DEBIT, C.CREDI, C.FONGRUPO, C.VINGRUPO, C.VINCODIGO, C.BANCO, "
    "C.AGENCIA, C.DVAGENCIA, C.CONTA_XML, C.DVCONTA_XML, C.FORN_TIPO, C.FORN_IDENT, C.CODRE, C.CODLO, C.UO, C.UE, "
    "C.CDFUNCAO, C.CDSUBFUNCAO, C.CDPROGRAMA, C.CDPROJATIV, C.CDCATEC, C.NUMEROATO, C.TIPOATO, C.DATA_XML "
    "FROM CONPLA_TCE P JOIN CONDIA_TCE C ON C.BALCO = P.BALCO "
    "WHERE (P.ESPECIFIC LIKE '%(1)%' OR P.ESPECIFIC LIKE '%(2)%' OR P.ESPECIFIC LIKE '%(3)%' OR "
    "P.ESPECIFIC LIKE '%(4)%' OR P.ESPECIFIC LIKE '%(5)%' OR P.ESPECIFIC LIKE '%(6)%' OR "
    "P.ESPECIFIC LIKE '%(7)%' OR P.ESPECIFIC LIKE '%(8)%') AND C.UG = ? AND C.DATAE <= ? "
    "PLAN JOIN (P NATURAL, C INDEX (IX_CONDIA_TCE_BALCO))";

// piso RAIZ
int filhoPiso(const QStringList& a) {
    return medePiso(a.value(0), {{QString::fromLatin1(kPiso), {kEntidade.toInt(), fimMes()}}});
}

// retem RAIZ: the floor's rows fetched and held, all of them, in the db layer's rows: its peak
// memory less the floor's is what a package holding the journal rows it reads would cost.
int filhoRetem(const QStringList& a) {
    db::Connection cn;
    cn.open({.database = exercicioGerado(a.value(0))});
    db::Transaction tx(cn, {db::Isolation::Snapshot, true, 0, true});
    const std::vector<db::Row> linhas = db::query(tx, QString::fromLatin1(kPiso), {kEntidade.toInt(), fimMes()});
    tx.commit();
    resultado({{"rows", QString::number(linhas.size())}, {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return 0;
}

// What the run shows, timed: the statement counts and the clock at every change of a file-log
// row's state; a kind's share ends at its row's last state.
class Marcos : public monthly::RunObserver {
public:
    struct Marco {
        QString descricao;
        db::StatementCounts contagem;
        qint64 nanos = 0;
    };
    explicit Marcos(const QElapsedTimer& relogio) : relogio_(relogio) {}
    void linhaArquivoAdicionada(int indice, const monthly::LinhaArquivo& linha) override {
        if (indice >= int(linhas_.size())) linhas_.resize(size_t(indice) + 1);
        linhas_[size_t(indice)].descricao = linha.descricao;
        marca(indice);
    }
    void estadoArquivo(int indice, int) override { marca(indice); }
    const std::vector<Marco>& linhas() const { return linhas_; }

private:
    void marca(int indice) {
        if (indice < 0 || indice >= int(linhas_.size())) return;
        linhas_[size_t(indice)].contagem = db::statementCounts();
        linhas_[size_t(indice)].nanos = relogio_.nsecsElapsed();
    }
    const QElapsedTimer& relogio_;
    std::vector<Marco> linhas_;
};

// pacote RAIZ
int filhoPacote(const QStringList& a) {
    const QString raiz = a.value(0);
    data::setPastaExecutavel(raiz);
    layouts::setCourtAddress(data::enderecoTribunal());
    db::Connection cn;
    cn.open({.database = exercicioGerado(raiz)});
    const QString eventos = raiz + "/TULK_8/NIVOLE/TCE_PCASP.FDB";
    db::Connection pcasp;
    contascorrentes::AcessoPcasp acesso{[&]() -> db::Connection& {
                                            if (!pcasp.isConnected()) pcasp.open({.database = eventos});
                                            return pcasp;
                                        },
                                        [&] { pcasp.close(); }};

    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    monthly::RunConfig cfg;
    const QString ini = data::arquivoZovranIni();
    cfg.ini = [ini](const QString& secao, const QString& chave) { return ini::IniFile(ini).readString(secao, chave); };
    cfg.hoje = QDate(kAnoPacotes + 1, 1, 15);
    QElapsedTimer relogio;
    Marcos marcos(relogio);
    monthly::MonthlyRun run(cn, cfg, &marcos);
    run.setPacote(std::make_unique<monthly::PacoteContaCorrente>(
        std::make_unique<contascorrentes::DriverContasCorrentes>(std::move(acesso)), std::function<void()>{}));
    run.escolheTipo(0);
    run.mes = kMesPacotes;
    if (!run.escolheEntidade(kEntidade)) {
        std::fprintf(stderr, "entity %s is not a reporting entity\n", kEntidade.toUtf8().constData());
        return 1;
    }
    run.marcados = {};
    run.marcados[size_t(monthly::Pacote::Correntes)] = true;
    run.partesContasCorrentes = kParte1;

    db::resetStatementCounts();
    relogio.start();
    const auto r = run.btngerarClick();
    const qint64 fim = relogio.nsecsElapsed();
    const auto n = db::statementCounts();

    // The file's share: from the header row done (the document created) to the end of the run's
    // package; each kind's from the end of the row before.
    const auto& linhas = marcos.linhas();
    qint64 inicioArquivo = fim;
    QStringList porTipo;
    for (size_t k = 0; k < linhas.size(); ++k) {
        if (k == 0) {
            inicioArquivo = linhas[0].nanos;
            continue;
        }
        const auto& antes = linhas[k - 1];
        porTipo << QStringLiteral("%1:%2/%3:%4s")
                       .arg(linhas[k].descricao)
                       .arg(linhas[k].contagem.prepared - antes.contagem.prepared)
                       .arg(linhas[k].contagem.executed - antes.contagem.executed)
                       .arg((linhas[k].nanos - antes.nanos) / 1e9, 0, 'f', 3);
    }
    qint64 bytes = 0;
    long long itens = 0;
    for (const QString& f : run.arquivosGerados()) {
        bytes += QFileInfo(f).size();
        QFile arquivo(f);
        if (arquivo.open(QIODevice::ReadOnly))
            while (!arquivo.atEnd())
                if (arquivo.readLine().contains("<MovimentoContabil>")) ++itens;
        std::printf("FILE %s\n", f.toUtf8().constData());
    }
    for (const QString& l : run.logErros()) std::fprintf(stderr, "ERR %s\n", l.toUtf8().constData());
    for (const auto& m : rec.messages()) std::fprintf(stderr, "MSG %s\n", m.text.toUtf8().constData());
    resultado({{"seconds", QString::number((fim - inicioArquivo) / 1e9, 'f', 4)},
               {"run", QString::number(fim / 1e9, 'f', 4)},
               {"outcome", r == monthly::MonthlyRun::Resultado::Sucesso ? "clean" : "errors"},
               {"files", QString::number(run.arquivosGerados().size())},
               {"items", QString::number(itens)},
               {"bytes", QString::number(bytes)},
               {"statements", QStringLiteral("%1/%2").arg(n.prepared).arg(n.executed)},
               {"kinds", porTipo.join(u',')},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return run.arquivosGerados().isEmpty() ? 1 : 0;
}

int filho(const QStringList& a) {
    try {
        if (a.value(0) == "piso") return filhoPiso(a.mid(1));
        if (a.value(0) == "pacote") return filhoPacote(a.mid(1));
        if (a.value(0) == "retem") return filhoRetem(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

struct Medida {
    double peak = 0;
    long long itens = 0;
    double retidas = 0;  // MiB that holding the floor's rows costs
};

int benchContasCorrentes(const Options& opt) {
    const long long n = opt.scale > 0 ? opt.scale * 1000LL : (opt.quick ? 20000 : 1000000);
    Medida medidas[2];
    for (int tamanho = 0; tamanho < 2; ++tamanho) {
        const long long linhas = n / 2 * (tamanho + 1);
        const int escala = int(std::max<long long>(1, linhas / 10000));
        const QString raiz = QDir(opt.workDir).filePath(QStringLiteral("contascorrentes-%1").arg(linhas));
        const SaidaFilho g = executaFilho("pacotes", {"gera", raiz, QString::number(linhas), QString::number(escala)});
        if (!g.ok) return 1;
        std::printf("contascorrentes: generated %s journal rows (scale %d) in %s s\n",
                    g.valores.value("journal").toUtf8().constData(), escala, g.valores.value("seconds").toUtf8().constData());
        std::fflush(stdout);
        const SaidaFilho piso = executaFilho("contascorrentes", {"piso", raiz});
        const SaidaFilho run = executaFilho("contascorrentes", {"pacote", raiz});
        const SaidaFilho retem = executaFilho("contascorrentes", {"retem", raiz});
        if (!piso.ok || !run.ok || !retem.ok) return 1;
        const QString nome = QStringLiteral("contascorrentes.parte1@%1").arg(linhas);
        const long long rows = piso.valores.value("rows").toLongLong();
        const double segundos = run.valores.value("seconds").toDouble();
        const double escrita = escritaPlana(run.arquivos);
        const double chao = piso.valores.value("seconds").toDouble() + escrita;
        const double razao = chao > 0 ? segundos / chao : 0;
        medidas[tamanho] = {run.valores.value("peakMiB").toDouble(), run.valores.value("items").toLongLong(),
                            retem.valores.value("peakMiB").toDouble() - piso.valores.value("peakMiB").toDouble()};
        std::printf("%s: rows=%lld seconds=%.3f (whole package %s) rows/s=%.0f statements=%s peakMiB=%s outcome=%s "
                    "items=%s bytes=%s\n",
                    nome.toUtf8().constData(), rows, segundos, run.valores.value("run").toUtf8().constData(),
                    segundos > 0 ? rows / segundos : 0, run.valores.value("statements").toUtf8().constData(),
                    run.valores.value("peakMiB").toUtf8().constData(), run.valores.value("outcome").toUtf8().constData(),
                    run.valores.value("items").toUtf8().constData(), run.valores.value("bytes").toUtf8().constData());
        std::printf("%s.kinds: %s\n", nome.toUtf8().constData(),
                    run.valores.value("kinds").replace(u',', QLatin1String(" ")).toUtf8().constData());
        std::printf("%s.floor: rows=%lld seconds=%.3f (fetch %.3f + write %.3f) statements=%s peakMiB=%s ratio=%.2f%s\n",
                    nome.toUtf8().constData(), rows, chao, chao - escrita, escrita,
                    piso.valores.value("statements").toUtf8().constData(),
                    piso.valores.value("peakMiB").toUtf8().constData(), razao,
                    tamanho == 1 ? (razao <= 2.0 ? " (target <= 2: met)" : " (target <= 2: MISSED)")
                                 : " (target <= 2 at N)");
        std::fflush(stdout);
    }
    // Memory: what the peak grew by from N/2 to N, in MiB, next to what holding the journal rows
    // read would have added (the held floor rows' cost at N less at N/2). Met when the growth stays
    // under a quarter of that, plus the share of the file's items in the peak at N/2 scaled by
    // their growth (the rows one file holds): the database's page cache and sort memory, a few
    // MiB, are not rows held, while a package that holds the journal grows by the whole of it.
    const Medida& a = medidas[0];
    const Medida& b = medidas[1];
    const double itensCresc = a.itens > 0 ? double(b.itens) / double(a.itens) : 1.0;
    const double crescimento = b.peak - a.peak;
    const double retidas = b.retidas - a.retidas;
    const double permitido = a.peak * std::max(itensCresc - 1.0, 0.0) + retidas / 4;
    std::printf("contascorrentes.memory: peakMiB N/2=%.1f N=%.1f growth=%.1f MiB items N/2=%lld N=%lld growth=%.2f; "
                "holding the floor's rows: N/2=%.1f N=%.1f MiB, growth %.1f MiB (target: peak growth <= %.1f MiB, a "
                "quarter of it plus the items' share: %s)\n",
                a.peak, b.peak, crescimento, a.itens, b.itens, itensCresc, a.retidas, b.retidas, retidas, permitido,
                crescimento <= permitido ? "met" : "MISSED");
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("contascorrentes", zovran::bench::benchContasCorrentes);
ZOVRAN_BENCH_CHILD("contascorrentes", zovran::bench::filho);
#endif
