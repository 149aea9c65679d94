// Every monthly package on a generated municipality at N and 2N journal rows (N = 500 000; --quick:
// 20 000; --scale K: K thousand), each next to its floor measured in the same run: a plain fetch,
// through the db layer, of the rows the package reads (for a package that reads by probes, the
// SELECTs it opened in a run of its own, replayed with the same values) plus a plain write of the
// bytes it delivered, synced to the disk as the writer syncs every delivered file. The registers grow with the journal
// (generator scale N / 10 000). A measurement (package or floor) under a second is the median of
// repeated runs (at least five, more until the median's spread is under 10 %: Repeticoes.h), each
// on the database as it stood before the first.
//
// Each measurement runs in a child process of its own (this program re-executed with --child), so
// its peak memory is the child's own maximum resident size (VmHWM) and one package's memory does not
// hide another's. The packages run through the core API as zovran-cli monthly drives them: a
// MonthlyRun with the packages set, December of the city hall, isolated type, one package ticked.
//
// Per package and size: rows (of the floor's fetch), seconds (the package's own checks and
// generation; the whole run with the driver's shared preparation and bookkeeping beside it), rows/s, statements
// prepared/executed through the db layer, peak MiB, floor seconds and the ratio to it; then the 2N/N ratio, each with
// its target (ratio to the floor at 2N <= 1.5; 2N/N <= 2.1).
#include "BaseBench.h"
#include "Filhos.h"
#include "Repeticoes.h"

#if __has_include("DataGen.h")
#include "DataGen.h"

#include "core/cadastros/Cadastros.h"
#include "core/comum/Procedimentos.h"
#include "core/conciliacao/Conciliacao.h"
#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/monthly/ContaContabil.h"
#include "core/monthly/Mensal.h"
#include "platform/db/Errors.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <map>
#include <algorithm>
#include <unistd.h>

namespace zovran::bench {
namespace {

constexpr int kAno = kAnoPacotes;
constexpr int kMes = kMesPacotes;
constexpr int kEntidades = kEntidadesPacotes;
const QString kEntidade = QStringLiteral("1");

// One query of a package's floor: the rows of one of its main tables that the package reads.
struct Leitura {
    const char* sql;
    std::function<db::Params()> parametros;
};

struct PacoteBench {
    const char* nome;
    monthly::Pacote pacote;
    std::vector<Leitura> piso;  // empty: the floor replays the package's own reads (replay below)
    bool repeteLeituras() const { return piso.empty(); }
};

db::Params nenhum() { return {}; }
db::Params entidade() { return {kEntidade.toInt()}; }
QDate inicioMes() { return QDate(kAno, kMes, 1); }
QDate fimMes() { return QDate(kAno, kMes, comum::ultimoDiaDoMesSemFalha(kMes, kAno)); }
db::Params noMes() { return {inicioMes(), fimMes()}; }
db::Params entidadeNoMes() { return {kEntidade.toInt(), inicioMes(), fimMes()}; }
db::Params entidadeNoMesDuasVezes() { return {kEntidade.toInt(), inicioMes(), fimMes(), inicioMes(), fimMes()}; }
db::Params entidadeAteFimMes() { return {kEntidade.toInt(), fimMes()}; }
db::Params dataFimMes() {
    return {QDate(kAno, kMes, comum::ultimoDiaDoMesSemFalha(kMes, kAno)).toString(QStringLiteral("dd.MM.yyyy"))};
}
db::Params mesMM() { return {QStringLiteral("%1").arg(kMes, 2, 10, QLatin1Char('0'))}; }
db::Params exercicioMes() { return {QString::number(kAno), mesMM().front()}; }

// The packages and what each reads. A new package adds its line here.
const std::vector<PacoteBench>& pacotes() {
    static const std::vector<PacoteBench> p = {
        // The cadastros package reads its month through probes: each register section asks the
        // engine for the registers the month's journal rows, commitments and conventions name, and
        // for a first use in the month, and ships none of the journal rows themselves. Listing
        // those reads by hand either fetched far more than the package (the whole journal of the
        // entity) or far less (a count of it), so its floor replays the SELECTs the package itself
        // opened, with the same values bound, fetching every row they return.
        {"cadastros", monthly::Pacote::Cadastros, {}},
        {"contabil",
         monthly::Pacote::Contabil,
         {
             {"SELECT BALCO, UG, ISF, IE, DEBIT, CREDI FROM CONDIA_TCE WHERE UG = ? AND DATAE <= ?", entidadeAteFimMes},
             {"SELECT * FROM CONPLA_TCE", nenhum},
         }},
        {"conciliacao",
         monthly::Pacote::Conciliacao,
         {
             {"SELECT * FROM CONCILIA(?)", dataFimMes},
             // The items with the payment orders, suppliers and transfers their descriptions name.
             {"SELECT * FROM CONCILIA_ZOVRAN(?) A LEFT JOIN ORDPAG P ON P.ORDPG = A.ORDPG "
              "LEFT JOIN DESFOR F ON F.CODIF = P.CODIF LEFT JOIN TRANSFERENCIA T ON T.NTRANSF = A.NTRANSF",
              dataFimMes},
             // Every bank account row: the accounts of a transfer and those that share a bank
             // identification may belong to any entity.
             {"SELECT * FROM DESCON", nenhum},
             {"SELECT * FROM DESCON_CONCILIA WHERE MES = ?", mesMM},
             // The staged rows of the month, from which the file is written.
             {"SELECT * FROM QVL_CONCILIA WHERE EXERC = ? AND MES = ?", exercicioMes},
             {"SELECT * FROM QVL_CONCILIAMOV WHERE EXERC = ? AND MES = ?", exercicioMes},
         }},
        {"fundos",
         monthly::Pacote::Fundos,
         {
             {"SELECT * FROM TABFUNDOINVEST WHERE EMPRESA = ?", entidade},
             {"SELECT * FROM TABFUNDOINVCUSTOD", nenhum},
             {"SELECT * FROM TABFUNDOINVCORRET", nenhum},
             {"SELECT * FROM TABFUNDOINVCONSULT", nenhum},
             {"SELECT * FROM TABFUNDOINVGESTOR", nenhum},
             {"SELECT * FROM TABFUNDOINVADMIN", nenhum},
             {"SELECT * FROM TABFUNDOINVDISTR", nenhum},
             {"SELECT * FROM TABFUNDOINVESTMOV WHERE MES = ?", mesMM},
         }},
    };
    return p;
}

const PacoteBench* pacotePorNome(const QString& nome) {
    for (const auto& p : pacotes())
        if (nome == QLatin1String(p.nome)) return &p;
    return nullptr;
}

// ---- the package's own reads, recorded in a run of it and replayed by its floor ----
// One line per SELECT opened: the text, then each bound value as kind and text, base64 each.

QByteArray valorGravado(const db::Value& v) {
    using K = db::Value::Kind;
    const auto b64 = [](const QString& t) { return t.toUtf8().toBase64(); };
    switch (v.kind()) {
        case K::Null: return "-";
        case K::Bool: return v.toBool() ? "b:1" : "b:0";
        case K::Int32: return "i:" + QByteArray::number(v.toInt());
        case K::Int64: return "l:" + QByteArray::number(qlonglong(v.toInt64()));
        case K::Decimal: return "m:" + b64(v.toString());
        case K::Text: return "s:" + b64(v.toString());
        case K::Date: return "d:" + v.toDate().toString(Qt::ISODate).toLatin1();
        case K::Time: return "t:" + v.toTime().toString(Qt::ISODateWithMs).toLatin1();
        case K::DateTime: return "T:" + v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
        case K::Double: return "f:" + QByteArray::number(v.toDouble(), 'g', 17);
        case K::Blob: return "x:" + v.toBlob().toBase64();
    }
    return "-";
}

db::Value valorLido(const QByteArray& c) {
    const QByteArray t = c.mid(2);
    const auto texto = [&] { return QString::fromUtf8(QByteArray::fromBase64(t)); };
    switch (c.isEmpty() ? '-' : c.at(0)) {
        case 'b': return t == "1";
        case 'i': return t.toInt();
        case 'l': return std::int64_t(t.toLongLong());
        case 'm': return Decimal::parse(texto());
        case 's': return texto();
        case 'd': return QDate::fromString(QString::fromLatin1(t), Qt::ISODate);
        case 't': return QTime::fromString(QString::fromLatin1(t), Qt::ISODateWithMs);
        case 'T': return QDateTime::fromString(QString::fromLatin1(t), Qt::ISODateWithMs);
        case 'f': return t.toDouble();
        case 'x': return QByteArray::fromBase64(t);
        default: return db::Value();
    }
}

bool gravaLeituras(const QString& arquivo, const std::vector<db::OpenedSelect>& leituras) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (const db::OpenedSelect& l : leituras) {
        QByteArray linha = l.sql.toUtf8().toBase64();
        for (const db::Value& v : l.params) linha += ' ' + valorGravado(v);
        f.write(linha + '\n');
    }
    return f.flush();
}

std::vector<LeituraPiso> leiturasGravadas(const QString& arquivo) {
    std::vector<LeituraPiso> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.isEmpty()) continue;
        const QList<QByteArray> partes = linha.split(' ');
        LeituraPiso l{QString::fromUtf8(QByteArray::fromBase64(partes.front())), {}};
        for (qsizetype i = 1; i < partes.size(); ++i) l.parametros.push_back(valorLido(partes[i]));
        r.push_back(std::move(l));
    }
    return r;
}

// ---- the children: one line "RESULT key=value ..." on stdout, FILE lines for the files written ----

// gera RAIZ JOURNAL_ROWS SCALE
int filhoGera(const QStringList& a) {
    datagen::OpcoesInstalacao inst;
    inst.raiz = a.value(0);
    datagen::Opcoes op;
    op.ano = kAno;
    op.entidades = kEntidades;
    op.linhasDiario = a.value(1).toLongLong();
    op.escala = a.value(2).toInt();
    QDir(inst.raiz).removeRecursively();
    QElapsedTimer t;
    t.start();
    datagen::criaInstalacao(inst, op);
    const double segundos = t.nsecsElapsed() / 1e9;
    db::Connection cn;
    cn.open({.database = exercicioGerado(inst.raiz)});
    resultado({{"seconds", QString::number(segundos, 'f', 1)},
               {"journal", QString::number(db::scalar(cn, "SELECT COUNT(*) FROM CONDIA_TCE").toInt64())}});
    return 0;
}

// piso RAIZ PACKAGE [READS]: READS is the file of the package's recorded reads, for a package whose
// floor replays them.
int filhoPiso(const QStringList& a) {
    const PacoteBench* p = pacotePorNome(a.value(1));
    if (!p) return 64;
    std::vector<LeituraPiso> leituras;
    if (p->repeteLeituras()) {
        leituras = leiturasGravadas(a.value(2));
        if (leituras.empty()) {
            std::fprintf(stderr, "no recorded reads in %s\n", a.value(2).toUtf8().constData());
            return 1;
        }
    }
    for (const Leitura& l : p->piso) leituras.push_back({QString::fromLatin1(l.sql), l.parametros()});
    return medePiso(a.value(0), leituras);
}

// The package's own time: its checks and its generation, without the run's preparation and
// bookkeeping, which every package shares and which do not grow with its data. With a list, the
// SELECTs the package opens in that time are recorded in it.
class Cronometrado : public monthly::PacoteMensal {
public:
    Cronometrado(std::unique_ptr<monthly::PacoteMensal> p, qint64& nanos, std::vector<db::OpenedSelect>* leituras)
        : p_(std::move(p)), nanos_(nanos), leituras_(leituras) {}
    monthly::Pacote pacote() const override { return p_->pacote(); }
    bool verifica(monthly::MonthlyRun& run) override {
        return mede<bool>([&] { return p_->verifica(run); });
    }
    QStringList gera(monthly::MonthlyRun& run) override {
        return mede<QStringList>([&] { return p_->gera(run); });
    }

private:
    template <typename R, typename Fn>
    R mede(Fn&& fn) {
        db::recordOpenedSelects(leituras_);
        QElapsedTimer t;
        t.start();
        R r = fn();
        nanos_ += t.nsecsElapsed();
        db::recordOpenedSelects(nullptr);
        return r;
    }

    std::unique_ptr<monthly::PacoteMensal> p_;
    qint64& nanos_;
    std::vector<db::OpenedSelect>* leituras_;
};

// pacote RAIZ PACKAGE [READS]: with READS, the SELECTs the run opened are written to that file.
int filhoPacote(const QStringList& a) {
    const PacoteBench* p = pacotePorNome(a.value(1));
    if (!p) return 64;
    const QString raiz = a.value(0);
    data::setPastaExecutavel(raiz);
    layouts::setCourtAddress(data::enderecoTribunal());
    db::Connection cn;
    cn.open({.database = exercicioGerado(raiz)});

    msg::RecordingSink rec;
    for (int k = 0; k < 16; ++k) rec.queueAnswer(true);  // "Deseja criar?" and the like: yes
    msg::ScopedSink guard(rec);
    monthly::RunConfig cfg;
    const QString ini = data::arquivoZovranIni();
    cfg.ini = [ini](const QString& secao, const QString& chave) { return ini::IniFile(ini).readString(secao, chave); };
    cfg.hoje = QDate(kAno + 1, 1, 15);
    monthly::MonthlyRun run(cn, cfg);
    qint64 nanosPacote = 0;
    const QString arquivoLeituras = a.value(2);
    std::vector<db::OpenedSelect> leituras;
    auto cronometra = [&](std::unique_ptr<monthly::PacoteMensal> pacote) {
        run.setPacote(std::make_unique<Cronometrado>(std::move(pacote), nanosPacote,
                                                     arquivoLeituras.isEmpty() ? nullptr : &leituras));
    };
    cronometra(std::make_unique<cadastros::PacoteCadastros>());
    cronometra(std::make_unique<monthly::PacoteContaContabil>());
    cronometra(std::make_unique<conciliacao::PacoteConciliacao>());
    cronometra(std::make_unique<conciliacao::PacoteFundos>());
    run.escolheTipo(0);
    run.mes = kMes;
    if (!run.escolheEntidade(kEntidade)) {
        std::fprintf(stderr, "entity %s is not a reporting entity\n", kEntidade.toUtf8().constData());
        return 1;
    }
    run.marcados = {};
    run.marcados[size_t(p->pacote)] = true;

    db::resetStatementCounts();
    QElapsedTimer t;
    t.start();
    const auto r = run.gera();
    const double segundos = t.nsecsElapsed() / 1e9;
    const auto n = db::statementCounts();
    if (!arquivoLeituras.isEmpty() && !gravaLeituras(arquivoLeituras, leituras)) {
        std::fprintf(stderr, "could not write %s\n", arquivoLeituras.toUtf8().constData());
        return 1;
    }
    qint64 bytes = 0;
    for (const QString& f : run.arquivosGerados()) {
        bytes += QFileInfo(f).size();
        std::printf("FILE %s\n", f.toUtf8().constData());
    }
    for (const QString& l : run.logErros()) std::fprintf(stderr, "ERR %s\n", l.toUtf8().constData());
    for (const auto& m : rec.messages()) std::fprintf(stderr, "MSG %s\n", m.text.toUtf8().constData());
    resultado({{"seconds", QString::number(nanosPacote / 1e9, 'f', 4)},
               {"run", QString::number(segundos, 'f', 4)},
               {"outcome", r == monthly::MonthlyRun::Resultado::Sucesso ? "clean" : "errors"},
               {"files", QString::number(run.arquivosGerados().size())},
               {"bytes", QString::number(bytes)},
               {"statements", QStringLiteral("%1/%2").arg(n.prepared).arg(n.executed)},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return r == monthly::MonthlyRun::Resultado::Sucesso ? 0 : 1;
}

int filho(const QStringList& a) {
    const QString tipo = a.value(0);
    try {
        if (tipo == "gera") return filhoGera(a.mid(1));
        if (tipo == "piso") return filhoPiso(a.mid(1));
        if (tipo == "pacote") return filhoPacote(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

// ---- the parent ----

struct Medida {
    long long linhas = 0;
    double segundos = 0, piso = 0;
};

int benchPacotes(const Options& opt) {
    const long long n = opt.scale > 0 ? opt.scale * 1000LL : (opt.quick ? 20000 : 500000);
    int falhas = 0;
    std::map<std::string, Medida> medidas[2];
    for (int tamanho = 0; tamanho < 2; ++tamanho) {
        const long long linhas = n * (tamanho + 1);
        const int escala = int(std::max<long long>(1, linhas / 10000));
        const QString raiz = QDir(opt.workDir).filePath(QStringLiteral("pacotes-%1").arg(linhas));
        const SaidaFilho g = executaFilho("pacotes", {"gera", raiz, QString::number(linhas), QString::number(escala)});
        if (!g.ok) return 1;
        std::printf("pacotes: generated %s journal rows (scale %d) in %s s\n",
                    g.valores.value("journal").toUtf8().constData(), escala,
                    g.valores.value("seconds").toUtf8().constData());
        std::fflush(stdout);
        for (const PacoteBench& p : pacotes()) {
            const QString nome = QStringLiteral("pacotes.%1@%2").arg(QLatin1String(p.nome)).arg(linhas);
            // A short measurement is the median of repeated runs (Repeticoes.h), each on the
            // database as it stood before the package's first run (a run marks and records what it
            // delivered).
            const QString banco = exercicioGerado(raiz);
            const QString antes = banco + QStringLiteral(".antes");
            sincroniza(banco);
            if (!copiaSincronizada(banco, antes)) return 1;
            // A floor that replays the package's reads has them recorded in a run of its own first,
            // on the same database, which is then put back.
            const QString leituras = QDir(opt.workDir).filePath(QStringLiteral("%1.leituras").arg(nome));
            QStringList argsPiso{"piso", raiz, p.nome};
            if (p.repeteLeituras()) {
                const SaidaFilho gravacao = executaFilho("pacotes", {"pacote", raiz, p.nome, leituras});
                if (!gravacao.ok || !copiaSincronizada(antes, banco)) {
                    ++falhas;
                    QFile::remove(antes);
                    continue;
                }
                argsPiso << leituras;
            }
            Serie segundos, pisos, buscas, escritas, sincronias;
            SaidaFilho piso, run;
            bool primeira = true;
            const bool ok = repete(
                [&] {
                    if (!primeira && !copiaSincronizada(antes, banco)) return false;
                    primeira = false;
                    piso = executaFilho("pacotes", argsPiso);
                    run = executaFilho("pacotes", {"pacote", raiz, p.nome});
                    if (!piso.ok || !run.ok) return false;
                    double sincronia = 0;
                    const double escrita = escritaPlana(run.arquivos, &sincronia);
                    const double busca = piso.valores.value("seconds").toDouble();
                    segundos.soma(run.valores.value("seconds").toDouble());
                    pisos.soma(busca + escrita);
                    buscas.soma(busca);
                    escritas.soma(escrita);
                    sincronias.soma(sincronia);
                    return true;
                },
                {&segundos, &pisos});
            QFile::remove(antes);
            QFile::remove(leituras);
            if (!ok) {
                ++falhas;
                continue;
            }
            Medida m;
            m.linhas = piso.valores.value("rows").toLongLong();
            m.segundos = segundos.mediana();
            m.piso = pisos.mediana();
            medidas[tamanho][p.nome] = m;
            const double razao = m.piso > 0 ? m.segundos / m.piso : 0;
            std::printf(
                "%s: rows=%lld seconds=%.3f%s (whole run %s) rows/s=%.0f statements=%s peakMiB=%s outcome=%s "
                "files=%s bytes=%s\n",
                nome.toUtf8().constData(), m.linhas, m.segundos, segundos.texto().toUtf8().constData(),
                run.valores.value("run").toUtf8().constData(), m.segundos > 0 ? m.linhas / m.segundos : 0,
                run.valores.value("statements").toUtf8().constData(), run.valores.value("peakMiB").toUtf8().constData(),
                run.valores.value("outcome").toUtf8().constData(), run.valores.value("files").toUtf8().constData(),
                run.valores.value("bytes").toUtf8().constData());
            std::printf(
                "%s.floor: rows=%lld seconds=%.3f%s (fetch %.3f + write %.3f, of which sync %.3f) statements=%s "
                "peakMiB=%s ratio=%.2f%s\n",
                nome.toUtf8().constData(), m.linhas, m.piso, pisos.texto().toUtf8().constData(), buscas.mediana(),
                escritas.mediana(), sincronias.mediana(), piso.valores.value("statements").toUtf8().constData(),
                piso.valores.value("peakMiB").toUtf8().constData(), razao,
                tamanho == 1 ? (razao <= 1.5 ? " (target <= 1.5: met)" : " (target <= 1.5: MISSED)")
                             : " (target <= 1.5 at 2N)");
            std::fflush(stdout);
        }
    }
    for (const PacoteBench& p : pacotes()) {
        if (!medidas[0].count(p.nome) || !medidas[1].count(p.nome)) continue;
        const Medida& a = medidas[0][p.nome];
        const Medida& b = medidas[1][p.nome];
        const double cresc = a.segundos > 0 ? b.segundos / a.segundos : 0;
        std::printf("pacotes.%s: 2N/N=%.2f (target <= 2.1: %s) floor 2N/N=%.2f\n", p.nome, cresc,
                    cresc <= 2.1 ? "met" : "MISSED", a.piso > 0 ? b.piso / a.piso : 0);
    }
    std::fflush(stdout);
    return falhas ? 1 : 0;
}

}  // namespace

// ---- shared with the other measurements run in children (Filhos.h) ----

QString exercicioGerado(const QString& raiz) {
    return raiz + "/TULK_8/ARQ" + QString::number(kAnoPacotes) + "/TULK" + QString::number(kAnoPacotes) + ".FDB";
}

QString mensagemErro(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    return d ? d->message() : QString::fromUtf8(e.what());
}

// The child's own peak resident size (VmHWM). Not getrusage's maximum: Linux carries that over an
// exec from the process replaced, here the forked copy of the parent, so a child started by a
// parent that had grown (one that read a large delivered file for its write floor) reported the
// parent's size.
double maxRssMiB() { return peakMemoryMiB(); }

void resultado(const QMap<QString, QString>& v) {
    QString linha = QStringLiteral("RESULT");
    for (auto it = v.begin(); it != v.end(); ++it) linha += u' ' + it.key() + u'=' + it.value();
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

int medePiso(const QString& raiz, const std::vector<LeituraPiso>& leituras) {
    db::Connection cn;
    cn.open({.database = exercicioGerado(raiz)});
    db::resetStatementCounts();
    long long linhas = 0;
    double segundos = 0;
    {
        db::Transaction tx(cn, {db::Isolation::Snapshot, true, 0, true});
        for (const LeituraPiso& l : leituras) {
            double s = 0;
            linhas += plainFetch(tx, l.sql, l.parametros, &s);
            segundos += s;
        }
        tx.commit();
    }
    const auto n = db::statementCounts();
    resultado({{"rows", QString::number(linhas)},
               {"seconds", QString::number(segundos, 'f', 4)},
               {"statements", QStringLiteral("%1/%2").arg(n.prepared).arg(n.executed)},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return 0;
}

SaidaFilho executaFilho(const char* medida, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), QStringList{"--child", QString::fromLatin1(medida)} + args);
    SaidaFilho s;
    if (!p.waitForFinished(-1)) {
        std::printf("  child %s did not run: %s\n", args.value(0).toUtf8().constData(),
                    p.errorString().toUtf8().constData());
        return s;
    }
    for (const QByteArray& linha : p.readAllStandardOutput().split('\n')) {
        const QString l = QString::fromUtf8(linha);
        if (l.startsWith(QLatin1String("FILE "))) s.arquivos << l.mid(5);
        if (!l.startsWith(QLatin1String("RESULT"))) continue;
        for (const QString& par : l.mid(6).split(u' ', Qt::SkipEmptyParts)) {
            const auto k = par.indexOf(u'=');
            s.valores[par.left(k)] = par.mid(k + 1);
        }
    }
    const QByteArray erros = p.readAllStandardError();
    s.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !s.valores.isEmpty();
    if (!s.ok)
        std::printf("  child %s failed (exit %d):\n%s", args.value(0).toUtf8().constData(), p.exitCode(),
                    erros.left(4000).constData());
    return s;
}

void sincroniza(const QString& arquivo) {
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) ::fdatasync(f.handle());
}

bool copiaSincronizada(const QString& de, const QString& para) {
    QFile::remove(para);
    if (!QFile::copy(de, para)) return false;
    sincroniza(para);
    return true;
}

// The write floor: the delivered bytes written again, plainly, to the same folder, and synced to
// the disk as the writer syncs every delivered file before it takes the delivery name (so that
// the bookkeeping committed after it never stands for a file a crash could lose). sincronia (when
// given) gets the part of the time that the sync took.
double escritaPlana(const QStringList& arquivos, double* sincronia) {
    double segundos = 0;
    if (sincronia) *sincronia = 0;
    for (const QString& a : arquivos) {
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        const QString copia = a + ".plain";
        QElapsedTimer t;
        t.start();
        {
            QFile c(copia);
            if (c.open(QIODevice::WriteOnly)) {
                c.write(bytes);
                c.flush();
                QElapsedTimer s;
                s.start();
                ::fdatasync(c.handle());
                if (sincronia) *sincronia += s.nsecsElapsed() / 1e9;
            }
        }
        segundos += t.nsecsElapsed() / 1e9;
        QFile::remove(copia);
    }
    return segundos;
}

}  // namespace zovran::bench

ZOVRAN_BENCH("pacotes", zovran::bench::benchPacotes);
ZOVRAN_BENCH_CHILD("pacotes", zovran::bench::filho);
#endif
