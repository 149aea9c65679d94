// Loading another entity's contas-correntes file into the city hall's database, at N and 4N records
// (N = 50 000, 4N = 200 000, about 100 MB; --quick: 2 000 and 8 000; --scale K: K thousand records
// at the larger size, a quarter of that at the smaller), next to its floor measured in the same run:
// `xmllint --stream --schema` on the same file plus a plain prepared INSERT of the same rows.
//
// The file is generated from the records of the contas-correntes golden file of March (entity 101),
// each kind the section table maps taken as a template and repeated in turn with varying amounts;
// it keeps the system's banner, so its copy is cleaned but not normalised, and it is valid against
// the fixture schemas (xmllint's exit proves it).
//
// Each measurement runs in a child process of its own (this program re-executed with --child), so
// its peak memory (VmHWM) is the child's, counted from after its database was created:
//   - carga: the whole load, CarregaXml::executaOperacao, into an embedded database, split into its
//     phases by the wait window's captions: the private copy ("Carregando Arquivo..." ends it),
//     the choice and load of the schema (to that caption's close), the walk that validates the file
//     as it reads it, with its inserts ("Carregando XML..." to its close) and the commit with the
//     DESCRITOR row;
//   - percurso: the walk alone (PERCORRE_XML over the prepared copy, validating it against the
//     schema as the load does, into a sink that keeps nothing), what the walk costs without the
//     database;
//   - piso: the rows the load wrote, read back (not timed) and inserted again into a fresh database
//     through one prepared INSERT per table, then committed.
// Printed: per size the lines of each, the ratio of the validating walk and the commit to the
// floor's two parts (xmllint and the plain inserts) and the whole load against the whole floor
// (target <= 2); then the load's peak at both sizes (target: within a few MiB, flat in the file's
// size).
#include "Bench.h"
#include "Filhos.h"

#if __has_include("DataGen.h") && __has_include("support/TestDatabase.h")
#include "core/incorporation/Incorporacao.h"
#include "core/incorporation/Percurso.h"
#include "core/incorporation/Secoes.table.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace zovran::bench {
namespace {

constexpr double kAlvoRazao = 2.0;    // the whole load against xmllint plus the plain inserts
constexpr double kAlvoMemoria = 4.0;  // MiB the load's peak may grow from N to 4N

const QString kGolden = QStringLiteral(ZOVRAN_FIXTURES_DIR "/../golden/contascorrentes/expected/completo-03.xml");
const QString kXsdFolder = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");
const QString kXsd = kXsdFolder + QStringLiteral("/dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD");

// The golden file's client: exercise 2015 in SP; entity 2 has the court code 101 of its records.
const char* const kMunicipio =
    "INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA) VALUES ('12345678000190', 2015, 'SP', 'MUNICIPIO', 1);\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (1, 'PREFEITURA', '1', 100);\n"
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (2, 'CAMARA', '2', 101);\n";
constexpr int kMes = 3;
const QString kEntidade = QStringLiteral("2");
constexpr int kCodigoEntidade = 101;

// A record of the golden file split around its amounts: pecas[0], amount, pecas[1], ... pecas[n].
struct Modelo {
    QByteArray elemento;
    std::vector<QByteArray> pecas;
};

// The records of the golden file whose kind the section table maps, one template per record.
std::vector<Modelo> modelos(QString* erro) {
    QFile f(kGolden);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("cannot read ") + kGolden;
        return {};
    }
    std::vector<Modelo> todos;
    const QByteArray bytes = f.readAll();
    const qsizetype inicio = bytes.indexOf("<ContasCorrentes>"), fim = bytes.indexOf("</ContasCorrentes>");
    Modelo atual;
    QByteArray registro;
    for (const QByteArray& linha : bytes.mid(inicio, fim - inicio).split('\n')) {
        if (linha.startsWith("    <") && !linha.startsWith("    </") && atual.elemento.isEmpty()) {
            atual.elemento = linha.mid(5, linha.indexOf('>') - 5);
            registro.clear();
        }
        if (atual.elemento.isEmpty()) continue;
        registro += linha + '\n';
        if (linha.startsWith("    </")) {
            // Each amount of the movement becomes a slot.
            qsizetype de = 0;
            for (;;) {
                qsizetype achado = -1;
                QByteArray tag;
                for (const char* t : {"<SaldoInicial>", "<MovimentoCredito>", "<MovimentoDebito>", "<SaldoFinal>"}) {
                    const qsizetype i = registro.indexOf(t, de);
                    if (i >= 0 && (achado < 0 || i < achado)) {
                        achado = i;
                        tag = t;
                    }
                }
                if (achado < 0) break;
                const qsizetype valor = achado + tag.size();
                atual.pecas.push_back(registro.mid(de, valor - de));
                de = registro.indexOf('<', valor);
            }
            atual.pecas.push_back(registro.mid(de));
            const QString kind = QString::fromLatin1(atual.elemento).toUpper();
            if (incorporation::secaoDe(incorporation::Parte::Correntes, kind)) todos.push_back(std::move(atual));
            atual = Modelo{};
        }
    }
    if (todos.empty()) *erro = QStringLiteral("no record of a mapped kind in ") + kGolden;
    return todos;
}

QByteArray quantia(long long centavos) {
    return QByteArray::number(centavos / 100) + '.' + QByteArray::number(100 + centavos % 100).mid(1);
}

// Writes a file of `registros` records; the kinds' names (in template order) go to *tipos.
bool escreveArquivo(const QString& caminho, long long registros, QStringList* tipos, QString* erro) {
    const std::vector<Modelo> ms = modelos(erro);
    if (ms.empty()) return false;
    for (const Modelo& m : ms)
        if (!tipos->contains(QString::fromLatin1(m.elemento))) *tipos << QString::fromLatin1(m.elemento);
    QFile g(kGolden);
    QFile f(caminho);
    if (!g.open(QIODevice::ReadOnly) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *erro = QStringLiteral("cannot write ") + caminho;
        return false;
    }
    const QByteArray golden = g.readAll();
    const qsizetype lista = golden.indexOf("<ContasCorrentes>");
    f.write(golden.left(golden.indexOf('\n', lista) + 1));
    QByteArray bloco;
    for (long long i = 0; i < registros; ++i) {
        const Modelo& m = ms[size_t(i % static_cast<long long>(ms.size()))];
        for (size_t p = 0; p < m.pecas.size(); ++p) {
            bloco += m.pecas[p];
            if (p + 1 < m.pecas.size()) bloco += quantia((i * 7919 + static_cast<long long>(p) * 104729) % 100000000);
        }
        if (bloco.size() > (1 << 20)) {
            f.write(bloco);
            bloco.clear();
        }
    }
    f.write(bloco);
    f.write("  </ContasCorrentes>\r\n</DetalheMovimentoMensal>\r\n");
    return f.error() == QFileDevice::NoError;
}

// The load as the window runs it (kind contas correntes, March, entity 2), its questions answered
// Yes; the phases' seconds by the wait window's captions.
struct Fases {
    double copia = 0, esquema = 0, percurso = 0, gravacao = 0, total = 0;
    long long linhas = 0;
    incorporation::Desfecho desfecho = incorporation::Desfecho::Nada;
    std::map<QString, incorporation::Contagem> contagens;
    QString caixas;
};

Fases carrega(test::TestDatabase& base, const QString& arquivo) {
    incorporation::Bases b;
    b.exercicio = &base.connection();
    b.plano = []() -> db::Connection& { throw std::runtime_error("no chart of accounts in this measurement"); };
    b.tce = b.plano;
    incorporation::Configuracao cfg;
    cfg.pastaXsd = [] { return kXsdFolder; };
    cfg.nomes = xmledit::standardLayoutNames(2015);
    cfg.enderecoTribunal = QStringLiteral("http://tribunal.example");
    cfg.anoCorrente = 2015;
    QElapsedTimer relogio;
    qint64 fimCopia = 0, fimEsquema = 0, inicioPercurso = 0, fimPercurso = 0;
    cfg.aguarde = [&](const QString& legenda) {
        const qint64 agora = relogio.nsecsElapsed();
        if (legenda == QLatin1String("Carregando Arquivo...") && !fimCopia)
            fimCopia = agora;
        else if (legenda.isEmpty() && fimCopia && !fimEsquema)
            fimEsquema = agora;
        else if (legenda == QLatin1String("Carregando XML..."))
            inicioPercurso = agora;
        else if (legenda.isEmpty() && inicioPercurso)
            fimPercurso = agora;
    };
    incorporation::CarregaXml c(std::move(b), std::move(cfg));
    c.OPERACAO = QStringLiteral("I");
    c.ArqRef = int(incorporation::TipoArquivo::Correntes);
    c.MesRef = kMes - 1;
    c.EdtEntidade = kEntidade;
    c.EdtLocal = arquivo;
    msg::RecordingSink caixas{std::deque<bool>(8, true)};
    msg::ScopedSink guarda(caixas);
    relogio.start();
    Fases f;
    f.desfecho = c.executaOperacao();
    const qint64 fim = relogio.nsecsElapsed();
    f.total = fim / 1e9;
    f.copia = fimCopia / 1e9;
    f.esquema = (fimEsquema - fimCopia) / 1e9;
    f.percurso = (fimPercurso - inicioPercurso) / 1e9;
    f.gravacao = (fim - fimPercurso) / 1e9;
    f.contagens = c.estado.contagens;
    for (const auto& [tabela, n] : f.contagens) f.linhas += n.gravadas;
    f.caixas = caixas.texts().join(QStringLiteral(" | "));
    return f;
}

bool cargaGravada(const Fases& f, long long esperadas) {
    if (f.desfecho == incorporation::Desfecho::Gravado && f.linhas == esperadas) return true;
    std::fprintf(stderr, "incorporar: load ended %d with %lld rows of %lld: %s\n", int(f.desfecho), f.linhas, esperadas,
                 qPrintable(f.caixas));
    return false;
}

// carga FILE RECORDS
int filhoCarga(const QStringList& a) {
    auto base = test::TestDatabase::withSchema(QString::fromLatin1(kMunicipio));
    resetPeakMemory();
    const Fases f = carrega(*base, a.value(0));
    if (!cargaGravada(f, a.value(1).toLongLong())) return 1;
    // What the embedded engine allocated at most (its page cache, which its settings bound).
    const double motor = double(db::scalar(base->connection(),
                                           "SELECT MON$MAX_MEMORY_ALLOCATED FROM MON$MEMORY_USAGE "
                                           "WHERE MON$STAT_GROUP = 0")
                                    .toInt64()) /
                         1048576.0;
    resultado({{"rows", QString::number(f.linhas)},
               {"engineMiB", QString::number(motor, 'f', 1)},
               {"seconds", QString::number(f.total, 'f', 4)},
               {"copy", QString::number(f.copia, 'f', 4)},
               {"schema", QString::number(f.esquema, 'f', 4)},
               {"walk", QString::number(f.percurso, 'f', 4)},
               {"commit", QString::number(f.gravacao, 'f', 4)},
               {"tables", QString::number(f.contagens.size())},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return 0;
}

// A sink that checks nothing and keeps nothing: the walk's own cost.
class DestinoContado : public incorporation::Destino {
public:
    void exigeColuna(const QString&, const QString&) override {}
    void grava(const incorporation::Linha& linha) override {
        colunas += static_cast<long long>(linha.valores().size());
        ++linhas;
    }
    long long linhas = 0, colunas = 0;
};

// percurso FILE RECORDS
int filhoPercurso(const QStringList& a) {
    QString erro;
    const auto copia =
        incorporation::CopiaArquivo::prepara(a.value(0), QStringLiteral("http://tribunal.example"), 2015, &erro);
    if (!copia) {
        std::fprintf(stderr, "incorporar: %s\n", qPrintable(erro));
        return 1;
    }
    incorporation::EstadoCarga e;
    e.tipo = incorporation::TipoArquivo::Correntes;
    e.mes = kMes;
    e.entidade = kEntidade;
    e.ANO_ATUAL = QStringLiteral("2015");
    e.EST = QStringLiteral("SP");
    e.ENTIDADE_ZOVRAN_PADRAO = kCodigoEntidade;
    incorporation::Ambiente amb;
    amb.empresasDoCodigo = [](const QString& c) {
        return c.trimmed().toInt() == kCodigoEntidade ? QStringList{kEntidade} : QStringList();
    };
    amb.codZovranDe = [](const QString&) { return kCodigoEntidade; };
    DestinoContado destino;
    msg::RecordingSink caixas;
    msg::ScopedSink guarda(caixas);
    resetPeakMemory();
    QElapsedTimer t;
    t.start();
    QString erroEsquema;
    const auto esquema = xmlsafe::Schema::load(kXsd, kXsdFolder, &erroEsquema);
    if (!esquema) {
        std::fprintf(stderr, "incorporar: %s\n", qPrintable(erroEsquema));
        return 1;
    }
    incorporation::PERCORRE_XML(copia->caminho(), e, amb, destino, esquema.get());
    const double segundos = t.nsecsElapsed() / 1e9;
    if (e.SITUACAO == 99 || destino.linhas != a.value(1).toLongLong()) {
        std::fprintf(stderr, "incorporar: the walk gave %lld rows: %s\n", destino.linhas,
                     qPrintable(caixas.texts().join(QStringLiteral(" | "))));
        return 1;
    }
    resultado({{"rows", QString::number(destino.linhas)},
               {"seconds", QString::number(segundos, 'f', 4)},
               {"values", QString::number(destino.colunas)},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return 0;
}

// The rows inserted into a fresh database through one prepared INSERT per table with every column
// (CODIGO 0, numbered by the table's trigger as the load's rows are), in one transaction,
// committed; the tables in the order given, one row of the table each. Seconds.
double insercoesPlanas(const std::map<QString, std::vector<db::Row>>& linhas, const QStringList& ordem) {
    auto base = test::TestDatabase::withSchema(QString::fromLatin1(kMunicipio));
    QElapsedTimer t;
    t.start();
    db::Transaction tx(base->connection());
    struct Insercao {
        std::unique_ptr<db::Statement> st;
        const std::vector<db::Row>* linhas = nullptr;
        int codigo = -1;
        size_t proxima = 0;
    };
    std::map<QString, Insercao> insercoes;
    for (const auto& [tabela, rows] : linhas) {
        if (rows.empty()) continue;
        const db::ColumnSet& cols = rows.front().columns();
        QStringList nomes, marcas;
        for (const db::Column& c : cols.all()) {
            nomes << c.name;
            marcas << QStringLiteral("?");
        }
        insercoes[tabela] =
            Insercao{std::make_unique<db::Statement>(
                         tx, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))),
                     &rows, cols.indexOf(QStringLiteral("CODIGO"))};
    }
    for (const QString& tabela : ordem) {
        Insercao& ins = insercoes[tabela];
        db::Params p = (*ins.linhas)[ins.proxima++].values();
        if (ins.codigo >= 0) p[size_t(ins.codigo)] = 0;
        ins.st->execute(p);
    }
    tx.commit();
    return t.nsecsElapsed() / 1e9;
}

// piso FILE RECORDS: the load's rows (loaded and read back, not timed) inserted again plainly, in
// the file's order (the floor), and grouped by table (what the engine takes for the same rows when
// it fills one table at a time, which a streamed load cannot do).
int filhoPiso(const QStringList& a) {
    const long long registros = a.value(1).toLongLong();
    QString erro;
    QStringList modelo;  // the table of each template, in the templates' order
    for (const Modelo& m : modelos(&erro))
        modelo << QString::fromLatin1(
            incorporation::secaoDe(incorporation::Parte::Correntes, QString::fromLatin1(m.elemento).toUpper())->tabela);
    if (modelo.isEmpty()) return 1;
    std::map<QString, std::vector<db::Row>> linhas;
    {
        auto carregada = test::TestDatabase::withSchema(QString::fromLatin1(kMunicipio));
        const Fases f = carrega(*carregada, a.value(0));
        if (!cargaGravada(f, registros)) return 1;
        for (const auto& [tabela, n] : f.contagens)
            linhas[tabela] =
                db::query(carregada->connection(), QStringLiteral("SELECT * FROM %1 ORDER BY CODIGO").arg(tabela));
    }
    // Record i of the file is of template i modulo their number.
    QStringList arquivo, porTabela;
    for (long long i = 0; i < registros; ++i) arquivo << modelo[qsizetype(i % modelo.size())];
    for (const auto& [tabela, rows] : linhas)
        for (size_t i = 0; i < rows.size(); ++i) porTabela << tabela;
    resetPeakMemory();
    // Grouped first: the floor runs second, in a process as warm as the load's.
    const double agrupadas = insercoesPlanas(linhas, porTabela);
    const double segundos = insercoesPlanas(linhas, arquivo);
    resultado({{"rows", QString::number(arquivo.size())},
               {"seconds", QString::number(segundos, 'f', 4)},
               {"byTable", QString::number(agrupadas, 'f', 4)},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return 0;
}

int filho(const QStringList& a) {
    try {
        const QString qual = a.value(0);
        if (qual == QLatin1String("carga")) return filhoCarga(a.mid(1));
        if (qual == QLatin1String("percurso")) return filhoPercurso(a.mid(1));
        if (qual == QLatin1String("piso")) return filhoPiso(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "incorporar: %s\n", qPrintable(mensagemErro(e)));
    }
    return 1;
}

double valorDe(const SaidaFilho& s, const char* chave) {
    return s.valores.value(QString::fromLatin1(chave)).toDouble();
}

void linha(const QString& nome, const SaidaFilho& s, const QString& extra = {}) {
    const double segundos = valorDe(s, "seconds");
    std::printf("%s: rows=%lld seconds=%.3f rows/s=%.0f peakMiB=%.1f%s%s\n", qPrintable(nome),
                s.valores.value("rows").toLongLong(), segundos,
                segundos > 0 ? s.valores.value("rows").toDouble() / segundos : 0.0, valorDe(s, "peakMiB"),
                extra.isEmpty() ? "" : " ", qPrintable(extra));
    std::fflush(stdout);
}

QString alvo(bool cumprido) { return cumprido ? QStringLiteral("met") : QStringLiteral("MISSED"); }

int benchIncorporar(const Options& opt) {
    const long long maior = opt.scale > 0 ? opt.scale * 1000LL : (opt.quick ? 8000 : 200000);
    const long long tamanhos[2] = {maior / 4, maior};
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    double picos[2] = {0, 0}, motores[2] = {0, 0}, caminhadas[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const long long n = tamanhos[k];
        const QString sufixo = QStringLiteral("@%1").arg(n);
        const QString arquivo = QDir(opt.workDir).filePath(QStringLiteral("CORRENTES-MARCO-%1.xml").arg(n));
        QStringList tipos;
        QString erro;
        if (!escreveArquivo(arquivo, n, &tipos, &erro)) {
            std::fprintf(stderr, "incorporar: %s\n", qPrintable(erro));
            return 1;
        }
        const double mib = QFileInfo(arquivo).size() / 1048576.0;
        std::printf("incorporar.file%s: records=%lld fileMiB=%.1f kinds=%lld (%s)\n", qPrintable(sufixo), n, mib,
                    static_cast<long long>(tipos.size()), qPrintable(tipos.join(QLatin1Char(','))));

        double lint = 0;
        if (xmllint.isEmpty()) {
            std::printf("incorporar.xmllint%s: not installed\n", qPrintable(sufixo));
        } else {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(xmllint, {"--stream", "--noout", "--nonet", "--schema", kXsd, arquivo});
            p.waitForFinished(-1);
            lint = t.nsecsElapsed() / 1e9;
            std::printf("incorporar.xmllint%s: rows=%lld seconds=%.3f exit=%d\n", qPrintable(sufixo), n, lint,
                        p.exitCode());
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                std::fprintf(stderr, "incorporar: xmllint refused the generated file:\n%s",
                             p.readAllStandardError().left(2000).constData());
                return 1;
            }
        }

        const QStringList args{arquivo, QString::number(n)};
        const SaidaFilho carga = executaFilho("incorporar", QStringList{"carga"} + args);
        const SaidaFilho percurso = executaFilho("incorporar", QStringList{"percurso"} + args);
        const SaidaFilho piso = executaFilho("incorporar", QStringList{"piso"} + args);
        if (!carga.ok || !percurso.ok || !piso.ok) return 1;
        const double copia = valorDe(carga, "copy"), esquema = valorDe(carga, "schema"),
                     caminhada = valorDe(carga, "walk"), gravacao = valorDe(carga, "commit"),
                     total = valorDe(carga, "seconds"), insercoes = valorDe(piso, "seconds");
        linha(
            QStringLiteral("incorporar.carga") + sufixo, carga,
            QStringLiteral("(copy %1 + schema %2 + validating walk with inserts %3 + commit %4) tables=%5 engineMiB=%6")
                .arg(copia, 0, 'f', 3)
                .arg(esquema, 0, 'f', 3)
                .arg(caminhada, 0, 'f', 3)
                .arg(gravacao, 0, 'f', 3)
                .arg(carga.valores.value("tables"), carga.valores.value("engineMiB")));
        linha(
            QStringLiteral("incorporar.percurso") + sufixo, percurso,
            QStringLiteral("(the validating walk alone, no database) values=%1").arg(percurso.valores.value("values")));
        linha(QStringLiteral("incorporar.insercoes") + sufixo, piso,
              QStringLiteral("(plain prepared INSERTs in the file's order and commit; grouped by table %1 s)")
                  .arg(valorDe(piso, "byTable"), 0, 'f', 3));
        const double piso_ = lint + insercoes;
        const double razao = piso_ > 0 ? total / piso_ : 0;
        std::printf(
            "incorporar.ratio%s: walk+commit/(xmllint+inserts)=%.2f (%.3f s / %.3f s + %.3f s) "
            "load/floor=%.2f (%.3f s / %.3f s; target <= %.0f: %s)\n",
            qPrintable(sufixo), piso_ > 0 ? (caminhada + gravacao) / piso_ : 0.0, caminhada + gravacao, lint, insercoes,
            razao, total, piso_, kAlvoRazao, qPrintable(alvo(xmllint.isEmpty() ? false : razao <= kAlvoRazao)));
        std::fflush(stdout);
        picos[k] = valorDe(carga, "peakMiB");
        motores[k] = valorDe(carga, "engineMiB");
        caminhadas[k] = valorDe(percurso, "peakMiB");
        QFile::remove(arquivo);
    }
    const double crescimento = picos[1] - picos[0];
    std::printf(
        "incorporar.memory: peakMiB %lld=%.1f %lld=%.1f growth=%.1f MiB (target <= %.0f: %s); the walk alone "
        "%.1f and %.1f MiB; the engine allocated at most %.1f and %.1f MiB\n",
        tamanhos[0], picos[0], tamanhos[1], picos[1], crescimento, kAlvoMemoria,
        qPrintable(alvo(crescimento <= kAlvoMemoria)), caminhadas[0], caminhadas[1], motores[0], motores[1]);
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace zovran::bench

ZOVRAN_BENCH("incorporar", zovran::bench::benchIncorporar);
ZOVRAN_BENCH_CHILD("incorporar", zovran::bench::filho);
#endif
