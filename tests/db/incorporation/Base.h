#pragma once
// A city-hall database for loads: the client of exercise 2015 in SP, the city hall (court code 100)
// and the chamber, entity 2, with court code 101 (the code of the generated files). The files
// loaded are the generated ones of the golden tests, valid against the fixture schemas.
#include "core/incorporation/Incorporacao.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "support/Golden.h"
#include "support/Municipio.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace zovran::test {

// Entity 101's files of March 2015: contas correntes (every kind) and trial balance.
inline QString arquivoCorrentes() { return golden("contascorrentes/expected/completo-03.xml"); }
inline QString arquivoBalancete() { return golden("monthly/expected/isolado-03.xml"); }

inline std::unique_ptr<TestDatabase> baseMunicipio() {
    return MontagemMunicipio()
        .base(QStringLiteral(
            "INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA) VALUES ('12345678000190', 2015, 'SP', 'MUNICIPIO', "
            "1);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (1, 'PREFEITURA', '1', 100);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (2, 'CAMARA', '2', 101);\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN) VALUES (3, 'AUTARQUIA', '3', 102);\n"))
        .banco();
}

// Every row of every table of the database, hashed, read on a connection of its own: equal
// fingerprints mean equal contents.
inline QByteArray impressao(const TestDatabase& base) {
    auto cn = base.connectAgain();
    QStringList tabelas;
    for (const auto& r :
         db::query(*cn, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                       "ORDER BY 1")))
        tabelas << r.value(0).toString();
    QCryptographicHash total(QCryptographicHash::Sha256);
    for (const QString& t : tabelas) {
        QList<QByteArray> linhas;
        for (const auto& r : db::query(*cn, QStringLiteral("SELECT * FROM %1").arg(t))) {
            QStringList v;
            for (int i = 0; i < r.size(); ++i)
                v << (r.value(i).isNull() ? QStringLiteral("<null>") : r.value(i).toString());
            linhas << QCryptographicHash::hash(v.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256);
        }
        std::sort(linhas.begin(), linhas.end());
        total.addData(t.toUtf8());
        for (const auto& h : linhas) total.addData(h);
    }
    return total.result();
}

inline int conta(db::Connection& cn, const QString& sql, const db::Params& p = {}) {
    return db::scalar(cn, sql, p).toInt();
}

// A load or deletion as the window runs it, its boxes recorded and its questions answered Yes.
struct Carga {
    TestDatabase& base;
    msg::RecordingSink caixas{std::deque<bool>(8, true)};
    QStringList recusadas;
    incorporation::EstadoCarga estado;
    db::Connection* plano = nullptr;    // the chart of accounts (correlation, court chart), when the case needs it
    db::Connection* conexao = nullptr;  // another attachment to the database; none: the base's own
    std::function<void(const QString&)> legenda;  // the wait window's captions, as the run shows them
    bool dentroDaExecucao = false;                // opened by a monthly run that holds the run lock

    incorporation::Desfecho roda(const QString& operacao, int tipo, int mes, const QString& arquivo,
                                 const QString& entidade = QStringLiteral("2"), bool anterior = false) {
        incorporation::Bases b;
        b.exercicio = conexao ? conexao : &base.connection();
        b.plano = [this]() -> db::Connection& {
            if (!plano) throw std::runtime_error("no chart of accounts in this test");
            return *plano;
        };
        b.tce = b.plano;
        incorporation::Configuracao cfg;
        const QString xsd = fixturePath(QStringLiteral("xsd"));
        cfg.pastaXsd = [xsd] { return xsd; };
        cfg.nomes = xmledit::standardLayoutNames(2015);
        cfg.enderecoTribunal = QStringLiteral("http://tribunal.example");
        cfg.anoCorrente = 2015;
        cfg.aguarde = legenda;
        cfg.linhaRecusada = [this](const QString& t, int l, const QString& x) {
            recusadas << t + u'|' + QString::number(l) + u'|' + x;
        };
        incorporation::CarregaXml c(std::move(b), std::move(cfg));
        c.Tag = anterior ? 2 : 0;
        c.dentroDaExecucao = dentroDaExecucao;
        c.OPERACAO = operacao;
        c.ArqRef = tipo;
        c.MesRef = mes - 1;
        c.EdtEntidade = entidade;
        c.EdtLocal = arquivo;
        msg::ScopedSink guarda(caixas);
        const auto d = c.executaOperacao();
        estado = c.estado;
        return d;
    }
    QStringList textos() const { return caixas.texts(); }
};

}  // namespace zovran::test
