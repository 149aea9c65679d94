#pragma once
// A small exercise for the planning run's tests: the city hall (entity 1, court code 101) and the
// chamber (entity 2, court code 202) with budget rows, their organs and units with court codes,
// the client record of 2016, and a ZOVRAN.INI of the client's section in a temporary folder. A
// generator written for the tests stands in for the planning generators.
#include "core/planning/Planejamento.h"
#include "platform/messages/MessageSink.h"
#include "support/Municipio.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <functional>
#include <memory>

namespace zovran::test {

inline const char* kExercicioSql = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA, QVL_SOMAMETA) VALUES ('12.345.678/0001-90', 2016, 'SP', 'PREFEITURA MUNICIPAL DE TESTE', 1, 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (1, 'PREFEITURA MUNICIPAL', '1', 101, 'S');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (2, 'CAMARA MUNICIPAL', '2', 202, 'S');
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, VALOR) VALUES (1, 1, '01', '01', '010101', 1000);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, VALOR) VALUES (2, 2, '02', '01', '020101', 500);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('01', '01', 'GABINETE', 11);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('02', '01', 'CAMARA', 21);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('01', '01', '01', '010101', 'GABINETE', 111);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('02', '01', '01', '020101', 'CAMARA', 211);
)SQL";

// One call of a generator: the item, the type and the month it was given.
struct Chamada {
    planning::Item item;
    QString tipo, mes;
    bool operator==(const Chamada&) const = default;
};

// A generator for the tests: one log section, then what the case asks for (memo lines, a failure,
// a cancel poll), then the file "<ITEM>_<tipo>.XML" (no file when escreve is false).
class GeradorTeste : public planning::GeradorPlanejamento {
public:
    explicit GeradorTeste(std::vector<planning::Item> itens, std::vector<Chamada>* chamadas)
        : itens_(std::move(itens)), chamadas_(chamadas) {}
    bool atende(planning::Item item) const override {
        return std::find(itens_.begin(), itens_.end(), item) != itens_.end();
    }
    QString gera(planning::ServicosPlanejamento& run, planning::Item item, const QString& tipo,
                 const QString& mes) override {
        if (chamadas_) chamadas_->push_back({item, tipo, mes});
        const QString nome = planning::textoItem(item).left(3) + QLatin1Char('_') + tipo + QStringLiteral(".XML");
        run.setArquivoAtual(nome);
        run.setProgresso(0, 1);
        run.Insere(QStringLiteral("Descritor"));
        run.setEstado(xml::Preenchendo);
        if (durante) durante(run, item);
        run.verificaCancelamento();
        run.setEstado(xml::Gerado);
        if (!escreve) return {};
        return run.grava(nome,
                         {QStringLiteral("<?xml version=\"1.0\"?>"),
                          QStringLiteral("<Teste Entidade=\"%1\"/>").arg(run.estado().CODIGO_ENTIDADE_PLANEJAMENTO)});
    }
    std::function<void(planning::ServicosPlanejamento&, planning::Item)> durante;
    bool escreve = true;

private:
    std::vector<planning::Item> itens_;
    std::vector<Chamada>* chamadas_;
};

// The exercise over the municipality builder: its own rows in place of the monthly municipality's,
// the output folder as DIR2016 and a program folder beside it.
class Exercicio : public Municipio {
public:
    explicit Exercicio(const QString& extraSql = {})
        : Municipio(MontagemMunicipio()
                        .base(kExercicioSql)
                        .sql(extraSql)
                        .ini(QStringLiteral("SIAFI_CODIGO"), QString(29, u'X') + QStringLiteral("6291"))) {
        ini.remove(QStringLiteral("DIR2015"));  // an exercise of 2016 names its folder DIR2016
        ini[QStringLiteral("DIR2016")] = pasta.path() + QStringLiteral("/xml");
        QDir().mkpath(pastaPrograma());
    }

    QString pastaXml() const { return pasta.path() + QStringLiteral("/xml"); }
    QString pastaPrograma() const { return pasta.path() + QStringLiteral("/programa"); }
    QStringList arquivos() const { return QDir(pastaXml()).entryList(QDir::Files, QDir::Name); }

    planning::ConfigPlanejamento config() {
        planning::ConfigPlanejamento c;
        c.ini = [this](const QString& secao, const QString& chave) {
            if (secao == QLatin1String("PATH")) return caminhos.value(chave);
            return secao == QLatin1String("12.345.678/0001-90") ? ini.value(chave) : QString();
        };
        c.hoje = QDate(2016, 2, 1);
        c.pastaPrograma = pastaPrograma();
        return c;
    }

    // A run over this exercise with the type, the quadrimestre and the items given, and the
    // test generator installed for every item.
    std::unique_ptr<planning::PlanningRun> run(int tipo, int quadrimestre, std::initializer_list<planning::Item> itens,
                                               xml::RunObserver* obs = nullptr) {
        auto r = std::make_unique<planning::PlanningRun>(cn(), config(), obs);
        gerador = std::make_shared<GeradorTeste>(
            std::vector<planning::Item>{planning::Item::Cadastro, planning::Item::PPA, planning::Item::LDO,
                                        planning::Item::LOA, planning::Item::Reenvio},
            &chamadas);
        r->instala(gerador);
        r->tipoPacote = tipo;
        r->quadrimestre = quadrimestre;
        for (planning::Item i : itens) r->marcados[size_t(i)] = true;
        return r;
    }

    // The companion PPA/LDO module in the program's folder.
    void criaModuloPpaLdo(const QString& nome = QString::fromLatin1(planning::kModuloPpaLdoPadrao)) {
        QFile f(QDir(pastaPrograma()).filePath(nome));
        f.open(QIODevice::WriteOnly);
    }

    QMap<QString, QString> caminhos;  // [PATH]
    std::shared_ptr<GeradorTeste> gerador;
    std::vector<Chamada> chamadas;
};

}  // namespace zovran::test
