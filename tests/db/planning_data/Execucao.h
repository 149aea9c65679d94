#pragma once
// A planning run on the fixture plan (Fixture.h) with the register generator installed: the
// client's ZOVRAN.INI section gives a temporary output folder and the municipality "1234", the
// files are dated 2016-02-01, the boxes are recorded, and a cancel request can be made when a log
// row of a given description is added.
#include "db/planning_data/Fixture.h"

#include "core/data/BaseDados.h"
#include "core/planning/CadastroPlanejamento.h"
#include "core/planning/Planejamento.h"
#include "platform/messages/MessageSink.h"
#include "support/Golden.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace zovran::test {

class ExecucaoPlanejamento : public xml::RunObserver {
public:
    explicit ExecucaoPlanejamento(const QString& sqlExtra = {})
        : db_(TestDatabase::withSchema(QString::fromUtf8(kPlanejamentoSql) + sqlExtra)), guarda_(mensagens) {
        data::calculaNomesLayout(QStringLiteral("2015"));
        planning::ConfigPlanejamento cfg;
        const QString dir = pasta_.path();
        cfg.ini = [dir](const QString& secao, const QString& chave) -> QString {
            if (secao != QLatin1String("12.345.678/0001-90")) return {};
            if (chave == QLatin1String("DIR2015")) return dir;
            if (chave == QLatin1String("SIAFI_CODIGO"))
                return QStringLiteral("MUNICIPIO EXEMPLO - SP").leftJustified(29, u' ') + QStringLiteral("1234");
            return {};
        };
        cfg.hoje = QDate(2016, 2, 1);
        run = std::make_unique<planning::PlanningRun>(db_->connection(), cfg, this);
        run->instala(std::make_shared<planning::CadastroPlanejamento>());
    }

    // tipo 0 initial, 1 updated; quad 0..2 or -1.
    planning::PlanningRun::Resultado gera(int tipo, int quad, std::initializer_list<planning::Item> itens) {
        run->tipoPacote = tipo;
        run->quadrimestre = quad;
        run->marcados = {};
        for (planning::Item i : itens) run->marcados[size_t(i)] = true;
        return run->gera();
    }

    // "descrição|estado" of every log row.
    QStringList linhas() const {
        QStringList out;
        for (const auto& l : run->logArquivos())
            out << l.nome + u'|' + l.descricao + u'|' + QString::number(l.estado);
        return out;
    }

    db::Connection& conexao() { return db_->connection(); }
    QString pasta() const { return pasta_.path(); }
    QString caminho(const QString& nome) const { return pasta_.path() + u'/' + nome; }

    // The cancel button, pressed when a log row of this description is added.
    QString cancelaEm;
    void linhaArquivoAdicionada(int, const xml::LinhaArquivo& linha) override {
        if (!cancelaEm.isEmpty() && linha.descricao == cancelaEm) run->cancela();
    }

    msg::RecordingSink mensagens;
    std::unique_ptr<planning::PlanningRun> run;

private:
    std::unique_ptr<TestDatabase> db_;
    QTemporaryDir pasta_;
    msg::ScopedSink guarda_;
};

}  // namespace zovran::test
