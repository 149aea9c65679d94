#pragma once
// A planning run on the fixture plan (Fixture.h in place of the monthly municipality's rows, with
// the LDO's data of FixtureLdo.h unless the case gives its own) with the LDO generator installed:
// the companion PPA/LDO module in the program's folder, a data folder of its own for the module's
// data files, the client's ZOVRAN.INI section with the builder's output folder and the
// municipality "1234" (and a [PATH] section of the
// case's), files dated 2016-02-01, the boxes recorded, and a cancel request when a log row of a
// given description is added.
#include "db/planning_data/Fixture.h"
#include "db/planning_data/FixtureLdo.h"

#include "core/data/BaseDados.h"
#include "core/planning/Ldo.h"
#include "core/planning/Planejamento.h"
#include "platform/messages/MessageSink.h"
#include "support/Golden.h"
#include "support/Municipio.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <memory>

namespace zovran::test {

class ExecucaoLdo : public Municipio, public xml::RunObserver {
public:
    // sqlLdo: the LDO's own rows (the targets, the debts, changes to the laws); the fixture's by
    // default.
    explicit ExecucaoLdo(const QString& sqlLdo = QString::fromUtf8(kLdoSql))
        : Municipio(MontagemMunicipio()
                        .base(kPlanejamentoSql)
                        .sql(sqlLdo)
                        .ini(QStringLiteral("SIAFI_CODIGO"), kSiafiPlanejamento)),
          guarda_(mensagens) {
        data::calculaNomesLayout(QStringLiteral("2015"));
        QDir().mkpath(pastaPrograma());
        QDir().mkpath(pastaDados());
        QFile modulo(QDir(pastaPrograma()).filePath(QString::fromLatin1(planning::kModuloPpaLdoPadrao)));
        modulo.open(QIODevice::WriteOnly);
        planning::ConfigPlanejamento cfg;
        cfg.ini = [this](const QString& secao, const QString& chave) -> QString {
            if (secao == QLatin1String("PATH")) return caminhos.value(chave);
            return secao == QLatin1String("12.345.678/0001-90") ? ini.value(chave) : QString();
        };
        cfg.hoje = QDate(2016, 2, 1);
        cfg.pastaPrograma = pastaPrograma();
        cfg.pastaDados = pastaDados();
        run = std::make_unique<planning::PlanningRun>(cn(), cfg, this);
        run->instala(std::make_shared<planning::GeradorLdo>());
    }

    // tipo 0 initial, 1 updated; quad 0..2 or -1.
    planning::PlanningRun::Resultado gera(int tipo, int quad = -1) {
        run->tipoPacote = tipo;
        run->quadrimestre = quad;
        run->marcados = {};
        run->marcados[size_t(planning::Item::LDO)] = true;
        return run->gera();
    }

    // "descrição|regs|estado" of every log row.
    QStringList linhas() const {
        QStringList out;
        for (const auto& l : run->logArquivos())
            out << l.descricao + u'|' + l.registros + u'|' + QString::number(l.estado);
        return out;
    }

    db::Connection& conexao() { return cn(); }
    QString pastaPrograma() const { return pasta.path() + QStringLiteral("/programa"); }
    QString pastaDados() const { return pasta.path() + QStringLiteral("/dados"); }
    QString caminho(const QString& nome) const { return pastaXml() + u'/' + nome; }
    QByteArray arquivo(const QString& nome) const { return leArquivo(caminho(nome)); }

    QMap<QString, QString> caminhos;  // ZOVRAN.INI [PATH]
    QString cancelaEm;
    void linhaArquivoAdicionada(int, const xml::LinhaArquivo& linha) override {
        if (!cancelaEm.isEmpty() && linha.descricao == cancelaEm) run->cancela();
    }

    msg::RecordingSink mensagens;
    std::unique_ptr<planning::PlanningRun> run;

private:
    msg::ScopedSink guarda_;
};

}  // namespace zovran::test
