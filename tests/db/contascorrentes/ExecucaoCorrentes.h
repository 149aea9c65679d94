#pragma once
// One contas-correntes run of an entity built without the driver, as the kinds' tests run it: the
// run's choices (the journal's entity column, or the court code in group mode), the context with
// the court's code tables when they are given, and the document with its Descritor and its
// ContasCorrentes element, streamed into a file when one is given (each item written and released
// as the next one comes, as the driver does). Boxes go to the run's own recording sink, set-up
// included. A kind's items are read back as their leaves. verificaTipo runs one kind for a month
// and compares its error log with the lines a check prints.
#include "support/Municipio.h"
#include "core/contascorrentes/Motor.h"
#include "core/contascorrentes/Verificacoes.h"
#include "core/layouts/monthly/ZOVRAN_CONTASCORRENTES_2014_A.h"
#include "core/xml/GravaXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace zovran::test {

struct OpcoesExecucao {
    QString entidade = QStringLiteral("1");
    int tipoPacote = 0;
    std::optional<contascorrentes::AcessoPcasp> pcasp;  // the court's code tables
    xml::ArquivoXml* arquivo = nullptr;                 // streamed into this file
};

struct ExecucaoCorrentes {
    ExecucaoCorrentes(Municipio& m, int mes, OpcoesExecucao o = {}) : run(m.run(mes, o.tipoPacote)) {
        run->estadoEditavel().ENTIDADE_SELECIONADA = o.entidade;
        const bool grupo = db::scalar(m.cn(), "SELECT QVL_TIPOBALANC FROM CADCLI").toTrimmed() == QLatin1String("G");
        if (grupo) {
            run->estadoEditavel().GERA_CODIGO_ZOVRAN = true;
            run->estadoEditavel().CODZOVRAN =
                db::scalar(m.cn(), "SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?", {o.entidade.toInt()})
                    .toString();
            run->estadoEditavel().CAMPO_ENTIDADE_ZOVRAN = QStringLiteral(" TABEMPRESA.CODZOVRAN ");
        } else {
            run->estadoEditavel().CAMPO_ENTIDADE_ZOVRAN = QStringLiteral(" CONDIA_TCE.UG ");
        }
        if (o.pcasp) codigos = std::make_unique<contascorrentes::CodigosTribunal>(*o.pcasp);
        ctx = std::make_unique<contascorrentes::Contexto>(*run);
        preparado = contascorrentes::preparaContexto(*ctx);
        if (preparado) contascorrentes::leConversaoDiario(*ctx);
        if (codigos) ctx->codigos = codigos.get();
        if (o.arquivo) doc.streamTo(*o.arquivo);
        namespace cc = layouts::ZOVRAN_CONTASCORRENTES_2014_A;
        auto raiz = cc::newDocument(doc, QStringLiteral("ZOVRAN_CONTASCORRENTES_2015_A"));
        const auto descritor = raiz.Descritor();
        descritor.setAnoExercicio(QStringLiteral("2015"));
        descritor.setTipoDocumento(QStringLiteral("BALANCETE-ISOLADO-CONTA-CORRENTE"));
        descritor.setEntidade(101);
        descritor.setMunicipio(QStringLiteral("6291"));
        descritor.setDataCriacaoXML(QStringLiteral("2015-04-02"));
        descritor.setMesExercicio(mes);
        ctx->LISTA_CC = raiz.ContasCorrentes().Add();
        if (o.arquivo) layouts::streamLists(ctx->LISTA_CC);
    }

    // The run of an entity (and package type) without the court's tables.
    ExecucaoCorrentes(Municipio& m, int mes, const QString& entidade, int tipoPacote = 0)
        : ExecucaoCorrentes(m, mes, OpcoesExecucao{.entidade = entidade, .tipoPacote = tipoPacote}) {}

    void gera(int tipo) { contascorrentes::GERA_TAG(*ctx, tipo); }
    // The kinds given, in turn.
    void gera(std::initializer_list<int> tipos) {
        for (int t : tipos) gera(t);
    }
    const QStringList& erros() const { return run->logErros(); }

    // The items of a kind, each as "path=text" lines in document order, nested elements by their
    // path ("Credor/gen:CPF/gen:Numero=...", "MovimentoContabil/SaldoFinal=250,00"), attributes as
    // "@Tipo".
    std::vector<QStringList> itens(const char* elemento) const {
        std::vector<QStringList> r;
        for (pugi::xml_node n : ctx->LISTA_CC.element().children(elemento)) {
            QStringList campos;
            folhas(n, QString(), campos);
            r.push_back(campos);
        }
        return r;
    }

    static void folhas(pugi::xml_node n, const QString& caminho, QStringList& campos) {
        for (pugi::xml_attribute a : n.attributes())
            campos << caminho + QStringLiteral("@") + QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const QString nome = caminho + QString::fromUtf8(c.name());
            if (c.first_child().type() == pugi::node_element || c.first_attribute())
                folhas(c, nome + u'/', campos);
            else
                campos << nome + u'=' + QString::fromUtf8(c.child_value());
        }
    }

    msg::RecordingSink caixas;
    msg::ScopedSink guarda{caixas};
    std::unique_ptr<monthly::MonthlyRun> run;
    std::unique_ptr<contascorrentes::CodigosTribunal> codigos;
    layouts::Document doc;
    std::unique_ptr<contascorrentes::Contexto> ctx;
    bool preparado = false;
};

// Runs kind tipo of month mes on m and finds the lines given, each after the one before, among
// the error log's lines (exato: the error log is those lines and no other); the kind's file-log row
// ends in error. Returns the error log for the checks a batch adds.
inline QStringList verificaTipo(Municipio& m, int mes, int tipo, const QStringList& linhas, bool exato = false,
                                OpcoesExecucao o = {}) {
    ExecucaoCorrentes r(m, mes, std::move(o));
    r.gera(tipo);
    const QStringList erros = r.erros();
    if (exato) {
        EXPECT_EQ(erros, linhas);
    } else {
        qsizetype k = 0;
        for (const QString& l : linhas) {
            k = erros.indexOf(l, k);
            EXPECT_GE(k, 0) << "missing or out of order: " << l.toStdString() << "\n"
                            << erros.join(u'\n').toStdString();
            if (k < 0) break;
            ++k;
        }
    }
    EXPECT_EQ(r.run->logArquivos().size(), 1u);
    if (!r.run->logArquivos().empty()) EXPECT_EQ(r.run->logArquivos().front().estado, monthly::DadosIncorretos);
    return erros;
}

}  // namespace zovran::test
