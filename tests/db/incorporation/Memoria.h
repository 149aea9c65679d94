/*
 * Builds small accounting XML documents as text and runs the document walk over them with no
 * database behind it. A test adjusts a Cabecalho, joins record fragments into a body, wraps both
 * with arquivo and hands the bytes to Caminhada::anda, which writes them to a temporary file and
 * calls PERCORRE_XML. The Ambiente callbacks capture the fixture itself, so its maps and state can
 * be changed before the walk and its counters, rows and box texts read after it. For the same
 * reason a Caminhada has to stay where it was constructed.
 */
#pragma once
// The walk over memory: small incoming files written to a private folder, an outside of plain
// functions (entity register, correlation, court chart) and the rows the memory sink kept.
#include "core/incorporation/Percurso.h"
#include "platform/messages/MessageSink.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zovran::test {

// A contas-correntes file of entity 101 (month 3 of 2015) around the given records.
struct Cabecalho {
    QString raiz = QStringLiteral("DetalheMovimentoMensal");
    QString lista = QStringLiteral("ContasCorrentes");
    QString ano = QStringLiteral("2015");
    QString mes = QStringLiteral("3");
    QString tipoDocumento = QStringLiteral("BALANCETE-ISOLADO-CONTA-CORRENTE");
    QString entidade = QStringLiteral("101");
};

inline QByteArray arquivo(const QString& corpo, const Cabecalho& c = {}) {
    QString s = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%1 "
                    "xmlns=\"http://tribunal.example/zovran/xml/dadoscontabeis\" "
                    "xmlns:gen=\"http://tribunal.example/zovran/xml/generico\" "
                    "xmlns:aux=\"http://tribunal.example/zovran/xml/auxiliar\">\n<Descritor>\n")
                    .arg(c.raiz);
    // The test is isNull, not isEmpty: a default QString() leaves the element out of the header,
    // while an empty but non-null text would still write an empty element. The month below follows
    // the same rule.
    if (!c.ano.isNull()) s += QStringLiteral("<gen:AnoExercicio>%1</gen:AnoExercicio>\n").arg(c.ano);
    s += QStringLiteral("<gen:TipoDocumento>%1</gen:TipoDocumento>\n<gen:Entidade>%2</gen:Entidade>\n")
             .arg(c.tipoDocumento, c.entidade);
    if (!c.mes.isNull()) s += QStringLiteral("<gen:MesExercicio>%1</gen:MesExercicio>\n").arg(c.mes);
    s += QStringLiteral("</Descritor>\n");
    // An empty lista puts the records directly under the root. Otherwise both texts go through one
    // arg call, so a %1 inside corpo would not be expanded again.
    if (c.lista.isEmpty())
        s += corpo;
    else
        s += QStringLiteral("<%1>\n%2</%1>\n").arg(c.lista, corpo);
    s += QStringLiteral("</%1>\n").arg(c.raiz);
    return s.toUtf8();
}

// The balance block of a contas-correntes record.
inline QString movimento(const QString& conta = QStringLiteral("111110103"), const QString& natI = QStringLiteral("D"),
                         const QString& credito = QStringLiteral("0.00"),
                         const QString& debito = QStringLiteral("0.00"), const QString& natF = QStringLiteral("D")) {
    // The opening 12.50 and the closing 1234.56 are fixed and don't follow from the movements. A
    // test that needs other balances can use contaBalancete, which takes both as arguments.
    return QStringLiteral(
               "<ContaContabil>%1</ContaContabil><MovimentoContabil><SaldoInicial>12.50</SaldoInicial>"
               "<NatInicial>%2</NatInicial><MovimentoCredito>%3</MovimentoCredito>"
               "<MovimentoDebito>%4</MovimentoDebito><SaldoFinal>1234.56</SaldoFinal><NatFinal>%5</NatFinal>"
               "</MovimentoContabil>")
        .arg(conta, natI, credito, debito, natF);
}

// One trial-balance account.
inline QString contaBalancete(const QString& conta, const QString& saldoI, const QString& natI, const QString& credito,
                              const QString& debito, const QString& saldoF, const QString& natF,
                              const QString& entidade = QStringLiteral("101")) {
    // The entity is the last parameter because it has a default, hence %8 near the start of the
    // text.
    return QStringLiteral(
               "<MovimentoMensal><CodigoContabil><ContaContabil>%1</ContaContabil><EntidadeCtb>%8</EntidadeCtb>"
               "</CodigoContabil><MovimentoContabil><SaldoInicial>%2</SaldoInicial><NatInicial>%3</NatInicial>"
               "<MovimentoCredito>%4</MovimentoCredito><MovimentoDebito>%5</MovimentoDebito>"
               "<SaldoFinal>%6</SaldoFinal><NatFinal>%7</NatFinal></MovimentoContabil></MovimentoMensal>\n")
        .arg(conta, saldoI, natI, credito, debito, saldoF, natF, entidade);
}

struct Caminhada {
    QTemporaryDir pasta;
    incorporation::EstadoCarga estado;
    incorporation::Ambiente ambiente;
    incorporation::DestinoMemoria destino;
    msg::RecordingSink caixas;
    int apagadas = 0;
    int situacaoAoApagar = -1;
    // Like the -1 above, "?" means the deletion has not run. An empty text could not mark that,
    // because EXERC can really be empty at that moment.
    QString exercicioAoApagar = QStringLiteral("?");
    QHash<QString, QString> correlacao;
    QSet<QString> invertidas;
    QHash<QString, QString> plano;
    int leiturasPlano = 0;
    std::vector<std::tuple<QString, int, QString>> recusadas;

    // These values agree with the defaults of Cabecalho, so an unmodified header passes the checks
    // on kind, exercise, month and entity, and a test changes just the one field it is about.
    Caminhada() {
        estado.tipo = incorporation::TipoArquivo::Correntes;
        estado.mes = 3;
        estado.entidade = QStringLiteral("2");
        estado.ANO_ATUAL = QStringLiteral("2015");
        estado.EST = QStringLiteral("SP");
        estado.ENTIDADE_ZOVRAN_PADRAO = 101;
        // Entities 2 and 4 share the court code 101; entity 3 has 102.
        ambiente.empresasDoCodigo = [](const QString& c) {
            // The code is compared as a number, so "0101" also matches; text that isn't a number
            // becomes 0 and gets the empty list.
            if (c.trimmed().toInt() == 101) return QStringList{QStringLiteral("4"), QStringLiteral("2")};
            if (c.trimmed().toInt() == 102) return QStringList{QStringLiteral("3")};
            return QStringList();
        };
        ambiente.codZovranDe = [](const QString& e) { return e == QLatin1String("3") ? 102 : 101; };
        // Copies the state at the moment of the call, since the walk goes on changing it
        // afterwards.
        ambiente.apagaTabela = [this] {
            ++apagadas;
            situacaoAoApagar = estado.SITUACAO;
            exercicioAoApagar = estado.EXERC;
        };
        // An account without an entry maps to itself, so an empty table means no correlation.
        ambiente.contaCorrelacao = [this](const QString& c) { return correlacao.value(c, c); };
        ambiente.inverteOrigem = [this](const QString& c) { return invertidas.contains(c); };
        ambiente.planoTce = [this] {
            ++leiturasPlano;
            return plano;
        };
        ambiente.linhaRecusada = [this](const QString& t, int l, const QString& x) { recusadas.emplace_back(t, l, x); };
    }

    // Walks bytes written to a file; the boxes are recorded.
    void anda(const QByteArray& bytes) {
        // The name is fixed, so a second call overwrites the file, while rows, boxes and counters
        // of the first walk stay in the fixture.
        const QString caminho = pasta.filePath(QStringLiteral("entrada.xml"));
        QFile f(caminho);
        // ASSERT_TRUE needs a void function and leaves only anda, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the buffered bytes before the walk opens the same path.
        f.close();
        msg::ScopedSink guarda(caixas);
        incorporation::PERCORRE_XML(caminho, estado, ambiente, destino);
    }

    const std::vector<incorporation::Linha>& linhas() const { return destino.linhas(); }
    QStringList textos() const { return caixas.texts(); }
};

}  // namespace zovran::test
