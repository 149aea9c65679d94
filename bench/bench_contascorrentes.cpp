// The whole contas-correntes file (all seven parts) on a generated municipality of two entities,
// at a small size, at N and (but with --quick) at 2N journal rows (N = 1 000 000, small 20 000;
// --quick: 20 000, small 10 000; --scale K: K thousand), each run next to its floor measured in
// the same run. Four runs per size, in this order on one database: months 3, 12 and 14 of the city
// hall, isolated; then, once the other entity's isolated month 12 has staged its rows (run, not
// measured), month 12 joint (the city hall's rows restaged, every entity's rows of the month
// written).
//
// Each run and each floor runs in a child process of its own (as "pacotes" does), so the peak
// memory is the child's. Per run: rows (of the floor's fetch), seconds of the file (from the
// header written to the file saved: the parts' kinds, then the save), the whole package (with the
// journal repairs and the journal-lock check before it), statements prepared/executed by the
// whole package, peak MiB, items and bytes of the file; per part and per kind the statements and
// seconds (each kind from the end of the kind before: the first kind's share holds the
// revenue-code pass that opens part 1; the save after the last kind); the floor: a plain fetch,
// through the db layer, of the journal rows the whole file reads (the entity's entries on the
// accounts of every kind up to the month's end), plain prepared INSERTs of the rows the run staged
// (read back, not timed, and written again into a fresh database of the suite's tables), plus a
// plain write of the bytes delivered, and the ratio. A run or floor under a second is the median of
// repeated runs (Repeticoes.h), each on the database as it stood before the first. Then the
// statements prepared per kind at the small size and N (a count that follows the rows is a query
// per record) and the peak memory's growth from the small size to N against the
// largest file delivered at N (and against what holding the floor's rows costs, measured in a
// child that holds them); and per run the seconds at 2N over those at N, the run's and its floor's.
#include "BaseBench.h"
#include "Filhos.h"
#include "Repeticoes.h"

#if __has_include("DataGen.h")
#include "DataGen.h"

#include "core/comum/Procedimentos.h"
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/contascorrentes/Tipos.h"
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
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace zovran::bench {
namespace {

const QString kEntidade = QStringLiteral("1");
const QString kOutraEntidade = QStringLiteral("2");

// The runs of a size, in the order they run on its database. medida false: a run that only
// prepares the next one (its line says so, without a floor).
struct Execucao {
    const char* nome;
    int mes;
    int tipo;  // 0 isolated, 1 joint (the client's entity)
    QString entidade;
    bool medida;
};
const std::vector<Execucao>& execucoes() {
    static const std::vector<Execucao> e = {
        {"isolado03", 3, 0, kEntidade, true},   {"isolado12", 12, 0, kEntidade, true},
        {"isolado14", 14, 0, kEntidade, true},  {"isolado12.entidade2", 12, 0, kOutraEntidade, false},
        {"conjunto12", 12, 1, kEntidade, true},
    };
    return e;
}

// The last detail kind of each part, parts 1 to 7 in order.
constexpr std::array<int, 7> kUltimoTipoDaParte{8, 9, 15, 17, 27, 28, 35};

int parteDoTipo(int tipo) {
    for (size_t p = 0; p < kUltimoTipoDaParte.size(); ++p)
        if (tipo <= kUltimoTipoDaParte[p]) return int(p) + 1;
    return 0;
}

// The kind a file-log row's description names: "(N)...".
int tipoDaDescricao(const QString& descricao) {
    if (!descricao.startsWith(u'(')) return 0;
    return descricao.mid(1, descricao.indexOf(u')') - 1).toInt();
}

// The period's last day: the month's end; for the closing months the year's end, the date of the
// generated closing entries.
QDate fimPeriodo(int mes) {
    return mes > 12 ? QDate(kAnoPacotes, 12, 31)
                    : QDate(kAnoPacotes, mes, comum::ultimoDiaDoMesSemFalha(mes, kAnoPacotes));
}

// The floor's fetch: the journal columns the kinds group, sum and stage, of the entity's entries
// on the accounts of every kind up to the period's end; read from the accounts through the
// journal's account index (the optimizer's own choice, the date or entity index, walks the whole
// journal for these rows).
const char* kPiso =
    "SELECT C.BALCO, C.UG, C.DATAE, C.IE, C.DEBIT, C.CREDI, C.FONGRUPO, C.VINGRUPO, C.VINCODIGO, C.BANCO, "
    "C.AGENCIA, C.DVAGENCIA, C.CONTA_XML, C.DVCONTA_XML, C.FORN_TIPO, C.FORN_IDENT, C.CODRE, C.CODLO, C.UO, C.UE, "
    "C.CDFUNCAO, C.CDSUBFUNCAO, C.CDPROGRAMA, C.CDPROJATIV, C.CDCATEC, C.NUMEROATO, C.TIPOATO, C.DATA_XML, "
    "C.NDOC, C.ANO_DOC, C.TPEM_NDOC, C.MES, C.SEQUENCIA, C.EVENTO, C.GRUPO, C.DISCRI, C.REGIMEDESPESA, C.LICIT, "
    "C.NUMLIC, C.GRUPO_DES, C.AD_PERIODO, C.NUMCONV, C.ANO_CONV, C.NUMCONTRATO, C.ANO_CONTRATO, C.PROCESSO, "
    "C.ORGAORECEBEDOR, C.ORGAOCONCESSOR, C.CODCONTRIBUICAO "
    "FROM CONPLA_TCE P JOIN CONDIA_TCE C ON C.BALCO = P.BALCO "
    "WHERE P.ESPECIFIC LIKE '%(%)%' AND C.UG = ? AND C.DATAE <= ? "
    "PLAN JOIN (P NATURAL, C INDEX (IX_CONDIA_TCE_BALCO))";

db::Params parametrosPiso(int mes) { return {kEntidade.toInt(), fimPeriodo(mes)}; }

// piso RAIZ MES
int filhoPiso(const QStringList& a) {
    return medePiso(a.value(0), {{QString::fromLatin1(kPiso), parametrosPiso(a.value(1).toInt())}});
}

// The staging tables of the kinds, each once.
QStringList tabelasPreparacao() {
    QStringList t;
    for (int k = 1; k <= kUltimoTipoDaParte.back(); ++k)
        if (const contascorrentes::Tipo* tipo = contascorrentes::tipoDoNumero(k))
            if (!t.contains(QLatin1String(tipo->tabela()))) t << QLatin1String(tipo->tabela());
    return t;
}

// escrita RAIZ MES: the write half of the floor's database work. The rows the run staged for the
// city hall's month (in every run measured, isolated or joint, the city hall's rows are the ones
// staged), read back (not timed), inserted again into a fresh database of the suite's tables
// through one prepared INSERT per table with every column (CODIGO 0: the table's trigger numbers
// the row, as for the run's rows), a table at a time as the kinds stage them, and committed.
int filhoEscrita(const QStringList& a) {
    const QString raiz = a.value(0);
    const QString mes = QStringLiteral("%1").arg(a.value(1).toInt(), 2, 10, QLatin1Char('0'));
    std::vector<std::pair<QString, std::vector<db::Row>>> linhas;
    long long total = 0;
    {
        db::Connection cn;
        cn.open({.database = exercicioGerado(raiz)});
        db::Transaction tx(cn, {db::Isolation::Snapshot, true, 0, true});
        for (const QString& tabela : tabelasPreparacao()) {
            linhas.emplace_back(tabela, db::query(tx,
                                                  QStringLiteral("SELECT * FROM %1 WHERE EXERC = ? AND MES = ? AND "
                                                                 "ENTIDADE_TULK = ? ORDER BY CODIGO")
                                                      .arg(tabela),
                                                  {QString::number(kAnoPacotes), mes, kEntidade.toInt()}));
            total += qsizetype(linhas.back().second.size());
        }
        tx.commit();
    }
    const QString destino = raiz + QStringLiteral("/piso-escrita.fdb");
    db::Connection cn;
    criaBaseFixture(cn, destino);
    QElapsedTimer t;
    t.start();
    {
        db::Transaction tx(cn);
        for (const auto& [tabela, rows] : linhas) {
            if (rows.empty()) continue;
            QStringList nomes;
            for (const db::Column& c : rows.front().columns().all()) nomes << c.name;
            const int codigo = rows.front().columns().indexOf(QStringLiteral("CODIGO"));
            db::Statement insere(tx, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(tabela, nomes.join(QStringLiteral(", ")),
                                              QStringList(nomes.size(), QStringLiteral("?")).join(u',')));
            for (const db::Row& r : rows) {
                db::Params p = r.values();
                if (codigo >= 0) p[size_t(codigo)] = 0;
                insere.execute(p);
            }
        }
        tx.commit();
    }
    const double segundos = t.nsecsElapsed() / 1e9;
    cn.close();
    QFile::remove(destino);
    resultado({{"rows", QString::number(total)}, {"seconds", QString::number(segundos, 'f', 4)}});
    return 0;
}

// retem RAIZ MES: the floor's rows fetched and held, all of them, in the db layer's rows: its
// peak memory less the floor's is what a package holding the journal rows it reads would cost.
int filhoRetem(const QStringList& a) {
    db::Connection cn;
    cn.open({.database = exercicioGerado(a.value(0))});
    db::Transaction tx(cn, {db::Isolation::Snapshot, true, 0, true});
    const std::vector<db::Row> linhas = db::query(tx, QString::fromLatin1(kPiso), parametrosPiso(a.value(1).toInt()));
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
        QString registros;  // the rows of the kind's period query
        db::StatementCounts contagem;
        qint64 nanos = 0;
    };
    explicit Marcos(const QElapsedTimer& relogio) : relogio_(relogio) {}
    void linhaArquivoAdicionada(int indice, const monthly::LinhaArquivo& linha) override {
        if (indice >= int(linhas_.size())) linhas_.resize(size_t(indice) + 1);
        linhas_[size_t(indice)].descricao = linha.descricao;
        linhas_[size_t(indice)].registros = linha.registros;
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

// A share of the run: statements prepared and executed, and nanoseconds.
struct Parcela {
    qint64 preparados = 0, executados = 0, nanos = 0;
    void soma(const db::StatementCounts& de, const db::StatementCounts& ate, qint64 nanosDe, qint64 nanosAte) {
        preparados += ate.prepared - de.prepared;
        executados += ate.executed - de.executed;
        nanos += nanosAte - nanosDe;
    }
    QString texto() const {
        return QStringLiteral("%1/%2:%3s").arg(preparados).arg(executados).arg(nanos / 1e9, 0, 'f', 3);
    }
};

// pacote RAIZ MES TIPO ENTIDADE (TIPO: 0 isolated, 1 joint), all seven parts ticked.
int filhoPacote(const QStringList& a) {
    const QString raiz = a.value(0);
    const int mes = a.value(1).toInt();
    const int tipo = a.value(2).toInt();
    const QString entidade = a.value(3);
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
    // The window's handlers: the type (the joint type chooses the client's entity), the month,
    // then the entity of the isolated type.
    run.escolheTipo(tipo);
    run.mes = mes;
    if (tipo == 0 && !run.escolheEntidade(entidade)) {
        std::fprintf(stderr, "entity %s is not a reporting entity\n", entidade.toUtf8().constData());
        return 1;
    }
    run.marcados = {};
    run.marcados[size_t(monthly::Pacote::Correntes)] = true;
    run.partesContasCorrentes = {true, true, true, true, true, true, true};

    db::resetStatementCounts();
    relogio.start();
    const auto r = run.gera();
    const qint64 fim = relogio.nsecsElapsed();
    const auto n = db::statementCounts();

    // The file's share: from the header row done (the document created) to the end of the run's
    // package; each kind's from the end of the row before, summed by part; the save after the last.
    const auto& linhas = marcos.linhas();
    qint64 inicioArquivo = fim;
    QStringList porTipo;
    std::array<Parcela, 7> partes{};
    std::array<bool, 7> partesRodadas{};
    for (size_t k = 0; k < linhas.size(); ++k) {
        if (k == 0) {
            inicioArquivo = linhas[0].nanos;
            continue;
        }
        const auto& antes = linhas[k - 1];
        Parcela tipoParcela;
        tipoParcela.soma(antes.contagem, linhas[k].contagem, antes.nanos, linhas[k].nanos);
        porTipo << linhas[k].descricao + u':' + tipoParcela.texto() + u':' + linhas[k].registros;
        const int parte = parteDoTipo(tipoDaDescricao(linhas[k].descricao));
        if (parte > 0) {
            partes[size_t(parte - 1)].soma(antes.contagem, linhas[k].contagem, antes.nanos, linhas[k].nanos);
            partesRodadas[size_t(parte - 1)] = true;
        }
    }
    QStringList porParte;
    for (size_t p = 0; p < partes.size(); ++p)
        porParte << QString::number(p + 1) + u':' + (partesRodadas[p] ? partes[p].texto() : QStringLiteral("-"));
    if (!linhas.empty()) {
        Parcela gravacao;
        gravacao.soma(linhas.back().contagem, n, linhas.back().nanos, fim);
        porParte << QStringLiteral("save:") + gravacao.texto();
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
    // The embedded engine's own peak in this process: its page cache and sort memory, which its
    // settings bound, not rows the program holds.
    const double motor =
        double(db::scalar(cn, "SELECT MON$MAX_MEMORY_ALLOCATED FROM MON$MEMORY_USAGE WHERE MON$STAT_GROUP = 0")
                   .toInt64()) /
        (1024.0 * 1024.0);
    resultado({{"seconds", QString::number((fim - inicioArquivo) / 1e9, 'f', 4)},
               {"run", QString::number(fim / 1e9, 'f', 4)},
               {"outcome", r == monthly::MonthlyRun::Resultado::Sucesso ? "clean" : "errors"},
               {"files", QString::number(run.arquivosGerados().size())},
               {"items", QString::number(itens)},
               {"bytes", QString::number(bytes)},
               {"statements", QStringLiteral("%1/%2").arg(n.prepared).arg(n.executed)},
               {"kinds", porTipo.join(u',')},
               {"parts", porParte.join(u',')},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)},
               {"engineMiB", QString::number(motor, 'f', 1)}});
    return run.arquivosGerados().isEmpty() ? 1 : 0;
}

int filho(const QStringList& a) {
    try {
        if (a.value(0) == "piso") return filhoPiso(a.mid(1));
        if (a.value(0) == "pacote") return filhoPacote(a.mid(1));
        if (a.value(0) == "retem") return filhoRetem(a.mid(1));
        if (a.value(0) == "escrita") return filhoEscrita(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

// ---- the parent ----

// A kind's statements prepared and the rows of its period query, in one run.
struct TipoMedido {
    qint64 preparados = 0;
    qint64 registros = 0;
};

// What a size leaves for the comparisons after both: per run its kinds; the highest peak of its
// runs, the largest file delivered, and the held floor rows' cost.
struct Tamanho {
    long long linhas = 0;
    std::map<QString, std::map<QString, TipoMedido>> tipos;  // run -> kind -> measured
    double pico = 0;
    double motor = 0;  // the engine's own peak in the run of the highest peak
    qint64 maiorArquivo = 0;
    double retidas = 0;
    std::map<QString, std::pair<double, double>> segundos;  // run -> (seconds, the floor's)
};

// The kinds of a run's "kinds" value ("label:P/E:Ss:records,...").
std::map<QString, TipoMedido> tiposMedidos(const QString& tipos) {
    std::map<QString, TipoMedido> m;
    for (const QString& t : tipos.split(u',', Qt::SkipEmptyParts)) {
        const QStringList campos = t.split(u':');
        m[campos.value(0)] = {campos.value(1).section(u'/', 0, 0).toLongLong(), campos.value(3).toLongLong()};
    }
    return m;
}

// The printed form of a run's kinds: "label:P/E:Ss" each, without the records.
QString tiposImpressos(const QString& tipos) {
    QStringList l;
    for (const QString& t : tipos.split(u',', Qt::SkipEmptyParts)) l << t.section(u':', 0, 2);
    return l.join(u' ');
}

bool mede(const QString& raiz, bool alvo, Tamanho& t) {
    for (const Execucao& e : execucoes()) {
        const QString nome = QStringLiteral("contascorrentes.%1@%2").arg(QLatin1String(e.nome)).arg(t.linhas);
        const QStringList argumentos{raiz, QString::number(e.mes), QString::number(e.tipo), e.entidade};
        if (!e.medida) {
            const SaidaFilho run = executaFilho("contascorrentes", QStringList{"pacote"} + argumentos);
            if (!run.ok) return false;
            std::printf(
                "%s: seconds=%.3f (whole package %s) statements=%s peakMiB=%s outcome=%s items=%s bytes=%s "
                "(stages the entity's rows for the joint run; no floor)\n",
                nome.toUtf8().constData(), run.valores.value("seconds").toDouble(),
                run.valores.value("run").toUtf8().constData(), run.valores.value("statements").toUtf8().constData(),
                run.valores.value("peakMiB").toUtf8().constData(), run.valores.value("outcome").toUtf8().constData(),
                run.valores.value("items").toUtf8().constData(), run.valores.value("bytes").toUtf8().constData());
            std::fflush(stdout);
            continue;
        }
        // A short run is repeated, each time on the database as it stood before the first (the run
        // restages its month and marks what it delivered).
        const QString banco = exercicioGerado(raiz);
        const QString antes = banco + QStringLiteral(".antes");
        sincroniza(banco);
        if (!copiaSincronizada(banco, antes)) {
            std::printf("  could not copy %s to %s\n", banco.toUtf8().constData(), antes.toUtf8().constData());
            return false;
        }
        Serie segundosRun, pisos, buscas, insercoes, escritas;
        SaidaFilho piso, run, escrita;
        bool primeira = true;
        const bool ok = repete(
            [&] {
                if (!primeira && !copiaSincronizada(antes, banco)) {
                    std::printf("  could not copy %s back to %s\n", antes.toUtf8().constData(),
                                banco.toUtf8().constData());
                    return false;
                }
                primeira = false;
                piso = executaFilho("contascorrentes", {"piso", raiz, QString::number(e.mes)});
                run = executaFilho("contascorrentes", QStringList{"pacote"} + argumentos);
                if (!piso.ok || !run.ok) return false;
                escrita = executaFilho("contascorrentes", {"escrita", raiz, QString::number(e.mes)});
                if (!escrita.ok) return false;
                const double busca = piso.valores.value("seconds").toDouble();
                const double insercao = escrita.valores.value("seconds").toDouble();
                const double plana = escritaPlana(run.arquivos);
                segundosRun.soma(run.valores.value("seconds").toDouble());
                buscas.soma(busca);
                insercoes.soma(insercao);
                escritas.soma(plana);
                pisos.soma(busca + insercao + plana);
                return true;
            },
            {&segundosRun, &pisos});
        QFile::remove(antes);
        if (!ok) return false;
        const long long rows = piso.valores.value("rows").toLongLong();
        const double segundos = segundosRun.mediana();
        const double chao = pisos.mediana();
        const double razao = chao > 0 ? segundos / chao : 0;
        t.tipos[QLatin1String(e.nome)] = tiposMedidos(run.valores.value("kinds"));
        t.segundos[QLatin1String(e.nome)] = {segundos, chao};
        if (run.valores.value("peakMiB").toDouble() > t.pico) {
            t.pico = run.valores.value("peakMiB").toDouble();
            t.motor = run.valores.value("engineMiB").toDouble();
        }
        for (const QString& f : run.arquivos) t.maiorArquivo = std::max(t.maiorArquivo, QFileInfo(f).size());
        std::printf(
            "%s: rows=%lld seconds=%.3f%s (whole package %s) rows/s=%.0f statements=%s peakMiB=%s (engine %s) "
            "outcome=%s items=%s bytes=%s\n",
            nome.toUtf8().constData(), rows, segundos, segundosRun.texto().toUtf8().constData(),
            run.valores.value("run").toUtf8().constData(), segundos > 0 ? rows / segundos : 0,
            run.valores.value("statements").toUtf8().constData(), run.valores.value("peakMiB").toUtf8().constData(),
            run.valores.value("engineMiB").toUtf8().constData(), run.valores.value("outcome").toUtf8().constData(),
            run.valores.value("items").toUtf8().constData(), run.valores.value("bytes").toUtf8().constData());
        std::printf("%s.parts: %s\n", nome.toUtf8().constData(),
                    run.valores.value("parts").replace(u',', QLatin1String(" ")).toUtf8().constData());
        std::printf("%s.kinds: %s\n", nome.toUtf8().constData(),
                    tiposImpressos(run.valores.value("kinds")).toUtf8().constData());
        std::printf(
            "%s.floor: rows=%lld seconds=%.3f%s (fetch %.3f + insert %.3f of %s staged rows + write %.3f) "
            "statements=%s peakMiB=%s ratio=%.2f%s\n",
            nome.toUtf8().constData(), rows, chao, pisos.texto().toUtf8().constData(), buscas.mediana(),
            insercoes.mediana(), escrita.valores.value("rows").toUtf8().constData(), escritas.mediana(),
            piso.valores.value("statements").toUtf8().constData(), piso.valores.value("peakMiB").toUtf8().constData(),
            razao, alvo ? (razao <= 2.0 ? " (target <= 2: met)" : " (target <= 2: MISSED)") : " (target <= 2 at N)");
        std::fflush(stdout);
    }
    // What holding the journal rows of the largest period would cost: the held rows' peak less the
    // floor's.
    const QString mes = QString::number(execucoes().back().mes);
    const SaidaFilho piso = executaFilho("contascorrentes", {"piso", raiz, mes});
    const SaidaFilho retem = executaFilho("contascorrentes", {"retem", raiz, mes});
    if (!piso.ok || !retem.ok) return false;
    t.retidas = retem.valores.value("peakMiB").toDouble() - piso.valores.value("peakMiB").toDouble();
    return true;
}

int benchContasCorrentes(const Options& opt) {
    const long long n = linhasDiario(opt);
    const long long pequeno = std::min<long long>(opt.quick ? 10000 : 20000, n / 2);
    // The small size, N and (but in the quick form) 2N: the cost at 2N over the cost at N shows it
    // linear in the journal.
    std::vector<Tamanho> tamanhos(opt.quick ? 2 : 3);
    tamanhos[0].linhas = pequeno;
    tamanhos[1].linhas = n;
    if (tamanhos.size() > 2) tamanhos[2].linhas = 2 * n;
    for (Tamanho& t : tamanhos) {
        const int escala = int(std::max<long long>(1, t.linhas / 10000));
        const QString raiz = QDir(opt.workDir).filePath(QStringLiteral("contascorrentes-%1").arg(t.linhas));
        const SaidaFilho g =
            executaFilho("pacotes", {"gera", raiz, QString::number(t.linhas), QString::number(escala)});
        if (!g.ok) return 1;
        std::printf("contascorrentes: generated %s journal rows (scale %d) in %s s\n",
                    g.valores.value("journal").toUtf8().constData(), escala,
                    g.valores.value("seconds").toUtf8().constData());
        std::fflush(stdout);
        if (!mede(raiz, &t == &tamanhos[1], t)) return 1;
    }
    if (tamanhos.size() > 2) {
        for (const Execucao& e : execucoes()) {
            const QString nome = QLatin1String(e.nome);
            const auto x = tamanhos[1].segundos.find(nome), y = tamanhos[2].segundos.find(nome);
            if (x == tamanhos[1].segundos.end() || y == tamanhos[2].segundos.end()) continue;
            const double cresc = x->second.first > 0 ? y->second.first / x->second.first : 0;
            std::printf("contascorrentes.%s: 2N/N=%.2f (target <= 2.1: %s) floor 2N/N=%.2f\n", e.nome, cresc,
                        cresc <= 2.1 ? "met" : "MISSED",
                        x->second.second > 0 ? y->second.second / x->second.second : 0);
        }
        std::fflush(stdout);
    }
    const Tamanho& a = tamanhos[0];
    const Tamanho& b = tamanhos[1];

    // Statements: a kind prepares the same statements whatever its rows (its executions follow the
    // rows it stages). A kind without a period row at one of the sizes prepares less (no insert
    // bound, no entity looked up): it is named apart, not compared.
    QStringList diferentes, semLinhas;
    auto compara = [&](const QString& execucao, const QString& tipo, const TipoMedido* x, const TipoMedido* y) {
        const QString nome = execucao + u' ' + tipo;
        if (x && y && (x->registros == 0 || y->registros == 0)) {
            if (x->preparados != y->preparados) semLinhas << nome;
        } else if (!x || !y || x->preparados != y->preparados) {
            diferentes << QStringLiteral("%1 %2 against %3")
                              .arg(nome, x ? QString::number(x->preparados) : QStringLiteral("-"),
                                   y ? QString::number(y->preparados) : QStringLiteral("-"));
        }
    };
    for (const Execucao& e : execucoes()) {
        const QString execucao = QLatin1String(e.nome);
        const auto ta = a.tipos.find(execucao);
        const auto tb = b.tipos.find(execucao);
        if (ta == a.tipos.end() || tb == b.tipos.end()) continue;
        for (const auto& [tipo, y] : tb->second) {
            const auto x = ta->second.find(tipo);
            compara(execucao, tipo, x == ta->second.end() ? nullptr : &x->second, &y);
        }
        for (const auto& [tipo, x] : ta->second)
            if (!tb->second.count(tipo)) compara(execucao, tipo, &x, nullptr);
    }
    const QString comparacao =
        (diferentes.isEmpty() ? QStringLiteral("met")
                              : QStringLiteral("MISSED: ") + diferentes.join(QLatin1String(", "))) +
        (semLinhas.isEmpty()
             ? QString()
             : QStringLiteral("; not compared, no period row at one size: ") + semLinhas.join(QLatin1String(", ")));
    std::printf("contascorrentes.statements: prepared per kind at %lld and %lld journal rows (target: the same: %s)\n",
                a.linhas, b.linhas, comparacao.toUtf8().constData());

    // Memory: the highest peak of the runs at each size and its growth from the small size to N,
    // less the embedded engine's growth in those runs (its page cache and sort memory, which fill
    // up to what its settings allow as the database grows), next to the largest file delivered at
    // N (a run holding one file whole would grow by about that) and to what holding the floor's
    // rows costs at each size (a run holding the journal rows it reads would grow by the difference).
    const double crescimento = b.pico - a.pico;
    const double motor = b.motor - a.motor;
    const double proprio = crescimento - motor;
    const double maior = b.maiorArquivo / (1024.0 * 1024.0);
    std::printf(
        "contascorrentes.memory: peakMiB %lld=%.1f %lld=%.1f growth=%.1f MiB, the engine's %.1f, the program's "
        "%.1f; largest file at %lld: %.1f MiB; holding the floor's rows: %lld=%.1f %lld=%.1f MiB (target: the "
        "program's growth <= largest file: %s)\n",
        a.linhas, a.pico, b.linhas, b.pico, crescimento, motor, proprio, b.linhas, maior, a.linhas, a.retidas, b.linhas,
        b.retidas, proprio <= maior ? "met" : "MISSED");
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("contascorrentes", zovran::bench::benchContasCorrentes);
ZOVRAN_BENCH_CHILD("contascorrentes", zovran::bench::filho);
#endif
