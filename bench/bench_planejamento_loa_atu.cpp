// The updated budget-law file of the third quadrimestre (LOA_ATUAL) on a generated municipality:
// 200 and 2 000 programs (20 actions each, five expenditure lines per action: 2 000 programs make
// 40 000 actions and 200 000 lines), one supplementation decree per program with 50 alteration rows
// each (100 000 rows under 2 000 decrees at the larger size; --quick: 20 and 200 programs), each
// next to its floor measured in the same run: a plain fetch, through the db layer, of the DESDIS,
// DESALD, PPA_ACOES and PPA_METAS rows, plus a plain write of the bytes the file delivered.
//
// Each part runs in a child process (the peak memory is the child's own). Per size: seconds,
// statements prepared/executed through the db layer, peak MiB, the floor and the ratio to it
// (target <= 2, printed, not enforced); then whether the statement counts of both sizes are equal.
#include "bench_planejamento_loa_atu.h"

#include "Filhos.h"

#if __has_include("DataGen.h")
#include "DataGen.h"
#include "gen_planejamento.h"
#include "gen_planejamento_loa_atu.h"

#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/planning/Loa.h"
#include "core/planning/Planejamento.h"
#include "platform/db/StatementCounter.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#if __has_include("BenchPlanejamentoLoa.h")
#include "BenchPlanejamentoLoa.h"
#define ZOVRAN_BENCH_MODO_LOA 1
#endif

namespace zovran::bench {

namespace {

constexpr const char* kMedida = "planejamento-loa-atu";
constexpr int kAcoesPorPrograma = 20, kMetasPorPrograma = 10, kAlteracoesPorPrograma = 20;
constexpr int kDotacoesPorAcao = 5, kAlteracoesPorDecreto = 50;

// The rows the updated file reads, fetched plainly.
const char* const kPiso[] = {"SELECT * FROM DESDIS", "SELECT * FROM DESALD", "SELECT * FROM PPA_ACOES",
                             "SELECT * FROM PPA_METAS"};

// The LOA item wired to the updated file alone.
class GeradorLoaAtualizada : public planning::GeradorPlanejamento {
public:
    bool atende(planning::Item item) const override { return item == planning::Item::LOA; }
    QString gera(planning::ServicosPlanejamento& run, planning::Item, const QString& tipo, const QString& mes) override {
        return tipo == QLatin1String("A") ? planning::LOA_ATUAL(run, mes) : QString();
    }
};

datagen::ResumoLoaAtual geraOrcamento(db::Connection& cn, int decretos) {
    datagen::OpcoesLoaAtual o;
    o.ano = kAnoPacotes;
    o.alteracoesPorDecreto = kAlteracoesPorDecreto;
    o.dotacoesPorAcao = kDotacoesPorAcao;
    // The planning stage has its own six decrees.
    o.decretosExtras = qMax(0, decretos - 6);
    return datagen::geraLoaAtual(cn, o);
}

// gera RAIZ PROGRAMAS: a municipality with its plan and the updated file's budget.
int filhoGera(const QStringList& a) {
    datagen::OpcoesInstalacao inst;
    inst.raiz = a.value(0);
    datagen::Opcoes op;
    op.ano = kAnoPacotes;
    op.entidades = kEntidadesPacotes;
    op.somenteEtapas = {QStringLiteral("cadastros")};
    QDir(inst.raiz).removeRecursively();
    QElapsedTimer t;
    t.start();
    datagen::criaInstalacao(inst, op);
    const int programas = a.value(1).toInt();
    {
        db::Connection cn;
        cn.open({.database = exercicioGerado(inst.raiz)});
        datagen::OpcoesPlanejamento p;
        p.ano = kAnoPacotes;
        p.programas = programas;
        p.acoesPorPrograma = kAcoesPorPrograma;
        p.metasPorPrograma = kMetasPorPrograma;
        p.alteracoes = kAlteracoesPorPrograma * programas;
        p.entidades = {1, 2};
        datagen::geraPlanejamento(cn, p);
    }
    QMap<QString, QString> r = geraOrcamentoLoaAtual(inst.raiz, programas);
    r["seconds"] = QString::number(t.nsecsElapsed() / 1e9, 'f', 1);
    r["programs"] = QString::number(programas);
    resultado(r);
    return 0;
}

// piso RAIZ
int filhoPiso(const QStringList& a) {
    std::vector<LeituraPiso> leituras;
    for (const char* sql : kPiso) leituras.push_back({QString::fromLatin1(sql), {}});
    return medePiso(a.value(0), leituras);
}

// loa RAIZ: the planning run as zovran-cli planning drives it, updated type, third quadrimestre,
// the LOA item ticked.
int filhoLoa(const QStringList& a) {
    const QString raiz = a.value(0);
    data::setPastaExecutavel(raiz);
    layouts::setCourtAddress(data::enderecoTribunal());
    db::Connection cn;
    cn.open({.database = exercicioGerado(raiz)});
    msg::RecordingSink rec;
    msg::ScopedSink guard(rec);
    planning::ConfigPlanejamento cfg;
    const QString ini = data::arquivoZovranIni();
    cfg.ini = [ini](const QString& secao, const QString& chave) { return ini::IniFile(ini).readString(secao, chave); };
    cfg.hoje = QDate(kAnoPacotes + 1, 1, 20);
    planning::PlanningRun run(cn, cfg);
    run.instala(std::make_shared<GeradorLoaAtualizada>());
    run.tipoPacote = 1;
    run.quadrimestre = 2;
    run.marcados = {};
    run.marcados[size_t(planning::Item::LOA)] = true;
    db::resetStatementCounts();
    QElapsedTimer t;
    t.start();
    const auto r = run.btngerarClick();
    const double segundos = t.nsecsElapsed() / 1e9;
    const auto n = db::statementCounts();
    qint64 bytes = 0;
    for (const QString& f : run.arquivosGerados()) {
        bytes += QFileInfo(f).size();
        std::printf("FILE %s\n", f.toUtf8().constData());
    }
    using R = planning::PlanningRun::Resultado;
    const bool escrito = !run.arquivosGerados().isEmpty() && (r == R::Sucesso || r == R::ComErros);
    if (!escrito)
        for (const auto& m : rec.messages()) std::fprintf(stderr, "MSG %s\n", m.text.toUtf8().constData());
    resultado({{"seconds", QString::number(segundos, 'f', 4)},
               {"outcome", r == R::Sucesso ? "clean" : r == R::ComErros ? "errors" : "failed"},
               {"errors", QString::number(run.logErros().size())},
               {"bytes", QString::number(bytes)},
               {"statements", QStringLiteral("%1/%2").arg(n.prepared).arg(n.executed)},
               {"peakMiB", QString::number(maxRssMiB(), 'f', 1)}});
    return escrito ? 0 : 1;
}

int filho(const QStringList& a) {
    const QString tipo = a.value(0);
    try {
        if (tipo == "gera") return filhoGera(a.mid(1));
        if (tipo == "piso") return filhoPiso(a.mid(1));
        if (tipo == "loa") return filhoLoa(a.mid(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", mensagemErro(e).toUtf8().constData());
        return 1;
    }
    return 64;
}

int benchLoaAtual(const Options& opt) {
    // The larger size is ten times the smaller: 200 and 2 000 programs, --quick 20 and 200.
    const int base = opt.scale > 0 ? opt.scale : (opt.quick ? 20 : 200);
    const int tamanhos[] = {base, 10 * base};
    QString instrucoes[2];
    int falhas = 0;
    for (int t = 0; t < 2; ++t) {
        const int programas = tamanhos[t];
        const QString raiz = QDir(opt.workDir).filePath(QStringLiteral("planejamento-loa-atu-%1").arg(programas));
        const SaidaFilho g = executaFilho(kMedida, {"gera", raiz, QString::number(programas)});
        if (!g.ok) return 1;
        std::printf("%s: generated %s programs, %s appropriations, %s decrees, %s alterations in %s s\n", kMedida,
                    g.valores.value("programs").toUtf8().constData(), g.valores.value("appropriations").toUtf8().constData(),
                    g.valores.value("decrees").toUtf8().constData(), g.valores.value("alterations").toUtf8().constData(),
                    g.valores.value("seconds").toUtf8().constData());
        instrucoes[t] = medeLoaAtual(raiz, QStringLiteral("%1.atualizado-q3@%2").arg(QLatin1String(kMedida)).arg(programas));
        if (instrucoes[t].isEmpty()) ++falhas;
        std::fflush(stdout);
    }
    if (!instrucoes[0].isEmpty() && !instrucoes[1].isEmpty())
        std::printf("%s.atualizado-q3: statements %s at %d programs, %s at %d (%s)\n", kMedida,
                    instrucoes[0].toUtf8().constData(), tamanhos[0], instrucoes[1].toUtf8().constData(), tamanhos[1],
                    instrucoes[0] == instrucoes[1] ? "equal" : "NOT EQUAL");
    std::fflush(stdout);
    return falhas ? 1 : 0;
}

}  // namespace

void geraOrcamentoLoaAtual(db::Connection& cn, int decretos) { geraOrcamento(cn, decretos); }

QMap<QString, QString> geraOrcamentoLoaAtual(const QString& raiz, int decretos) {
    db::Connection cn;
    cn.open({.database = exercicioGerado(raiz)});
    const datagen::ResumoLoaAtual r = geraOrcamento(cn, decretos);
    return {{"appropriations", QString::number(r.dotacoes)},
            {"decrees", QString::number(r.decretos + 6)},
            {"alterations", QString::number(r.alteracoes)}};
}

#ifdef ZOVRAN_BENCH_MODO_LOA
// The updated file of the third quadrimestre in the budget-law measurement: its floor adds the
// appropriations and their alterations.
ModoLoa modoLoaAtual() { return {"atualizado-q3", 1, 2, {"DESDIS", "DESALD"}, &geraOrcamentoLoaAtual}; }
#endif

QString medeLoaAtual(const QString& raiz, const QString& nome) {
    const QByteArray n = nome.toUtf8();
    const SaidaFilho piso = executaFilho(kMedida, {"piso", raiz});
    if (!piso.ok) return {};
    const SaidaFilho run = executaFilho(kMedida, {"loa", raiz});
    if (!run.ok) return {};
    const double busca = piso.valores.value("seconds").toDouble();
    const double escrita = escritaPlana(run.arquivos);
    const double segundos = run.valores.value("seconds").toDouble();
    const double chao = busca + escrita;
    const double razao = chao > 0 ? segundos / chao : 0;
    std::printf("%s: seconds=%.3f statements=%s peakMiB=%s outcome=%s (%s memo lines) bytes=%s\n", n.constData(), segundos,
                run.valores.value("statements").toUtf8().constData(), run.valores.value("peakMiB").toUtf8().constData(),
                run.valores.value("outcome").toUtf8().constData(), run.valores.value("errors").toUtf8().constData(),
                run.valores.value("bytes").toUtf8().constData());
    std::printf("%s.floor: rows=%s seconds=%.3f (fetch %.3f + write %.3f) statements=%s peakMiB=%s ratio=%.2f "
                "(target <= 2: %s)\n",
                n.constData(), piso.valores.value("rows").toUtf8().constData(), chao, busca, escrita,
                piso.valores.value("statements").toUtf8().constData(), piso.valores.value("peakMiB").toUtf8().constData(),
                razao, razao <= 2 ? "met" : "MISSED");
    return run.valores.value("statements");
}

}  // namespace zovran::bench

ZOVRAN_BENCH("planejamento-loa-atu", zovran::bench::benchLoaAtual);
ZOVRAN_BENCH_CHILD("planejamento-loa-atu", zovran::bench::filho);
#endif
