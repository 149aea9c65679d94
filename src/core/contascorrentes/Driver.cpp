#include "core/contascorrentes/ContasCorrentes.h"
#include "core/comum/TextoDaFalha.h"
#include "core/contascorrentes/Motor.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/datafiles/DadosReferencia.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <QFile>
#include <array>
#include <initializer_list>

namespace zovran::contascorrentes {

namespace {

namespace CC = layouts::ZOVRAN_CONTASCORRENTES_2014_A;

// The parts of the file and the detail kinds each runs, in call order; part 1 begins with the
// journal's revenue-code pass.
const std::array<std::initializer_list<int>, 7> kPartes{{
    {1, 2, 3, 4, 5, 6, 7, 8},
    {9},
    {10, 11, 12, 14, 15},
    {16, 17},
    {18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
    {28},
    {29, 30, 31, 32, 33, 34, 35},
}};

// The user asked to cancel (the run button's flag, or a cancel that needs no question).
bool CANCELA(monthly::MonthlyRun& run) {
    run.processaEventos();
    return run.cancelFlag == 1 || run.canceladoSemPergunta();
}

// The journal's application and source codes, over the whole journal, with the client-level lock
// lifted and put back in the same transaction as the repairs.
void reparaDiario(monthly::MonthlyRun& run) {
    run.reparaDiario([&](monthly::TransacaoExecucao& t) {
        t.exec("UPDATE CONDIA_TCE SET VINGRUPO = ?, VINCODIGO = ? WHERE VINGRUPO = ? AND VINCODIGO = ?",
               {QStringLiteral("110"), QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("001")});
        // The source-of-funds groups in the database's order, and the one whose number is 1; codes
        // that are no number are passed over.
        QStringList grupos;
        QString grupo1;
        for (const db::Row& r : db::query(t.tx(), "SELECT FONGRUPO FROM FONGRUPO ORDER BY FONGRUPO")) {
            grupos << r["FONGRUPO"].toString();
            bool ok = false;
            if (grupo1.isEmpty() && r["FONGRUPO"].toTrimmed().toInt(&ok) == 1 && ok) grupo1 = grupos.back();
        }
        // Without that group the entries keep their source codes (they would all be blanked).
        if (grupo1.isEmpty()) return;
        t.exec("UPDATE CONDIA_TCE SET FONGRUPO = ? WHERE FONGRUPO IS NULL", {grupo1});
        // The entries whose code is not in the table: the codes below the first group, between two
        // groups and above the last, so that the index finds them instead of a pass over the journal.
        QString faixas = QStringLiteral("FONGRUPO < ?");
        db::Params p{grupo1, grupos.front()};
        for (qsizetype k = 1; k < grupos.size(); ++k) {
            faixas += QStringLiteral(" OR (FONGRUPO > ? AND FONGRUPO < ?)");
            p.push_back(grupos[k - 1]);
            p.push_back(grupos[k]);
        }
        faixas += QStringLiteral(" OR FONGRUPO > ?");
        p.push_back(grupos.back());
        t.exec("UPDATE CONDIA_TCE SET FONGRUPO = ? WHERE " + faixas, p);
    });
}

// A statement of the run that stays done even when the run stops (in the run's transaction, which
// holds the client record, while a run goes on).
void executa(monthly::MonthlyRun& run, const QString& sql) {
    if (auto* t = run.execucao())
        t->exec(sql);
    else
        db::exec(run.conexao(), sql);
}

QString nomeArquivo(monthly::MonthlyRun& run) {
    return run.COMBOTIPO() + u'_' + run.anoLayout() + u'_' + run.MM() + u'_' + run.textoMesEscolhido() +
           QStringLiteral("_CONTAS-CORRENTES_A.XML");
}

}  // namespace

DriverContasCorrentes::DriverContasCorrentes(AcessoPcasp pcasp) : pcasp_(std::move(pcasp)) {}
DriverContasCorrentes::~DriverContasCorrentes() = default;

QStringList DriverContasCorrentes::contasCorrentes(monthly::MonthlyRun& run) {
    if (run.textoMesEscolhido().isEmpty()) {
        msg::warning(QStringLiteral("Informe o mês de referência!"));
        return {};
    }
    if (!codigos_) codigos_ = std::make_unique<CodigosTribunal>(pcasp_);
    Contexto ctx(run);
    ctx.codigos = codigos_.get();
    const int mes = run.mes;
    const QString tipoTexto = run.COMBOTIPO();
    const QString anoLayout = run.anoLayout();

    try {
        if (!preparaContexto(ctx)) {
            msg::warning(
                QStringLiteral("Não foi encontrado nenhum lançamento de finalização! Portanto não será "
                               "possível calcular o balancete!"));
            return {};
        }

        // Files of the two earlier naming schemes of the month go.
        QFile::remove(run.estado().PASTA_XML + tipoTexto + QStringLiteral("_CONTASCORRENTES_") + anoLayout +
                      QStringLiteral("_A") + run.textoMesEscolhido() + QStringLiteral(".XML"));
        QFile::remove(run.estado().PASTA_XML + tipoTexto + u'_' + anoLayout + u'_' + run.textoMesEscolhido() +
                      QStringLiteral("_CONTAS-CORRENTES_A.XML"));
        const QString nome = nomeArquivo(run);
        run.setArquivoAtual(nome);
        run.setProgressoSecao(0, 1);

        reparaDiario(run);
        if (!VERIFICA_DIARIO_ATUALIZADO(ctx)) return {};

        // All seven boxes: the whole file; otherwise exactly one part.
        int parte = 0, marcadas = 0;
        for (int p = 0; p < 7; ++p)
            if (run.partesContasCorrentes[size_t(p)]) {
                ++marcadas;
                parte = p + 1;
            }
        if (marcadas == 7) {
            parte = 0;
        } else if (marcadas != 1) {
            msg::warning(QStringLiteral("Marcar apenas 1 parte por vez!"));
            return {};
        }

        run.Insere(QStringLiteral("Descritor"));
        run.setEstado(monthly::Preenchendo);
        const QString layout = QStringLiteral("ZOVRAN_CONTASCORRENTES_") +
                               (mes == 13   ? QStringLiteral("13_")
                                : mes == 14 ? QStringLiteral("14_")
                                            : QString()) +
                               anoLayout + QStringLiteral("_A");
        // The document goes into the file as it grows: every item written is released.
        const QString caminho = run.estado().PASTA_XML + nome +
                                (parte == 0 ? QString() : QStringLiteral("_Parte") + QString::number(parte));
        layouts::Document documento;
        xml::ArquivoXml arquivo(caminho, mes == 13   ? QStringLiteral("_13")
                                         : mes == 14 ? QStringLiteral("_14")
                                                     : QString());
        documento.streamTo(arquivo);
        auto raiz = CC::newDocument(documento, layout);
        const QString sufixoTipo = mes == 13   ? QStringLiteral("-ENCERRAMENTO-13-CONTA-CORRENTE")
                                   : mes == 14 ? QStringLiteral("-ENCERRAMENTO-14-CONTA-CORRENTE")
                                               : QStringLiteral("-CONTA-CORRENTE");
        const auto descritor = raiz.Descritor();
        monthly::preencheDescritor(descritor, run, ctx.exerc, tipoTexto + sufixoTipo);
        descritor.setMesExercicio(mes);
        run.setProgressoSecao(1);
        run.setEstado(monthly::Gerado);

        if (mes >= 10) executa(run, QStringLiteral("UPDATE CADCLI SET SEMXML = NULL"));
        leConversaoDiario(ctx);

        ctx.LISTA_CC = raiz.ContasCorrentes().Add();
        layouts::streamLists(ctx.LISTA_CC);

        for (int p = 1; p <= 7; ++p) {
            if (parte != 0 && p != parte) continue;
            if (p == 1) {
                ACERTA_CODRE(ctx);
                if (CANCELA(run)) return {};
            }
            for (int tipo : kPartes[size_t(p - 1)]) {
                if (!tipoDisponivel(tipo)) continue;
                GERA_TAG(ctx, tipo);
                if (CANCELA(run)) return {};
            }
        }

        // Saving: the status shows it meanwhile.
        struct Status {
            monthly::MonthlyRun& run;
            QString nome;
            ~Status() { run.setArquivoAtual(nome); }
        } status{run, nome};
        run.setArquivoAtual(QStringLiteral("Salvando Arquivo..."));
        monthly::gravaComAvisoColetor([&] {
            layouts::gravaDocumento(documento, arquivo);
            datafiles::GRAVA_LOG_PCASP(run.conexao(), run.MM(), QStringLiteral("XML_CORRENTE"),
                                       run.config().versaoEventos, run.config().versaoPrograma,
                                       run.config().loginUsuario);
        });
        return {caminho};
    } catch (const ConsultaRelatada&) {
        // A kind's query failed and was already reported on its file-log row: no file.
        if (run.canceladoSemPergunta()) throw;
        return {};
    } catch (const std::exception& e) {
        // An interrupted statement is the cancel: the run ends it, with no error line.
        if (run.canceladoSemPergunta()) throw;
        const QString m = comum::textoDaFalha(e);
        if (m.contains(QLatin1String("Field")) && m.toUpper().contains(QLatin1String("NOT FOUND"))) {
            VER_ERRO(run, m);
        } else {
            run.erro(QStringLiteral("ERRO: ") + m);
            msg::warning(m);
        }
        return {};
    }
}

void DriverContasCorrentes::liberaRecursos() { codigos_.reset(); }

}  // namespace zovran::contascorrentes
