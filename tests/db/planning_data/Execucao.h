#pragma once
// A planning run on the fixture plan (Fixture.h, in place of the monthly municipality's rows) with
// the register generator installed: the client's ZOVRAN.INI section gives the builder's output
// folder and the municipality "1234", the files are dated 2016-02-01, the boxes are recorded, and
// a cancel request can be made when a log row of a given description is added.
#include "db/planning_data/Fixture.h"

#include "core/data/BaseDados.h"
#include "core/planning/CadastroPlanejamento.h"
#include "core/planning/Planejamento.h"
#include "platform/messages/MessageSink.h"
#include "support/Golden.h"
#include "support/Municipio.h"

#include <QFile>
#include <memory>

namespace zovran::test {

class ExecucaoPlanejamento : public Municipio, public xml::RunObserver {
public:
    explicit ExecucaoPlanejamento(const QString& sqlExtra = {})
        : Municipio(MontagemMunicipio()
                        .base(kPlanejamentoSql)
                        .sql(sqlExtra)
                        .ini(QStringLiteral("SIAFI_CODIGO"), kSiafiPlanejamento)),
          guarda_(mensagens) {
        data::calculaNomesLayout(QStringLiteral("2015"));
        planning::ConfigPlanejamento cfg;
        cfg.ini = [this](const QString& secao, const QString& chave) {
            return secao == QLatin1String("12.345.678/0001-90") ? ini.value(chave) : QString();
        };
        cfg.hoje = QDate(2016, 2, 1);
        run = std::make_unique<planning::PlanningRun>(cn(), cfg, this);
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
        for (const auto& l : run->logArquivos()) out << l.nome + u'|' + l.descricao + u'|' + QString::number(l.estado);
        return out;
    }

    db::Connection& conexao() { return cn(); }
    QString caminho(const QString& nome) const { return pastaXml() + u'/' + nome; }

    // The cancel button, pressed when a log row of this description is added.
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
