#pragma once
// A small municipality for the monthly run's tests: two entities (the city hall 1, court code 101,
// and the chamber 2, court code 202), a chart of accounts with six levels, a journal of 2015 with
// its opening entries, and a ZOVRAN.INI of the client's section in a temporary folder. A batch
// adds what it needs through MontagemMunicipio: schema files, SQL after the fixture's rows, the
// packages its runs are offered and tick, the entity of an isolated run and INI values; a batch
// whose municipality is another one gives its own rows in place of these (`base`).
//
//   Municipio m(MontagemMunicipio().sql(kCadastrosSql).pacote<cadastros::PacoteCadastros>()
//                                   .marca(monthly::Pacote::Cadastros).entidade("1"));
#include "core/monthly/Mensal.h"
#include "core/monthly/Pacote.h"
#include "platform/messages/MessageSink.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zovran::test {

inline const char* kMunicipioSql = R"SQL(
INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA, QVL_TIPOBALANC, CONSIDERA_ANOANT)
  VALUES ('12.345.678/0001-90', 2015, 'SP', 'PREFEITURA MUNICIPAL DE TESTE', 1, 'I', 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (1, 'PREFEITURA MUNICIPAL', '1', 101, 'S');
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODZOVRAN, GERA_ZOVRAN) VALUES (2, 'CAMARA MUNICIPAL', '2', 202, 'S');
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, VALOR) VALUES (1, 1, '01', '01', '010101', 1000);
INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, CODLO, VALOR) VALUES (2, 2, '02', '01', '020101', 500);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('01', '01', 'GABINETE', 11);
INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES ('02', '01', 'CAMARA', 21);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('01', '01', '01', '010101', 'GABINETE', 111);
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES ('02', '01', '01', '020101', 'CAMARA', 211);
INSERT INTO PCASP_LOG (SEQ, REF, VRS_EVENTO, VRS_EXE, TIPO_LANC) VALUES (1, '00', 60, '8.21.16.47', 'ABERTURA INICIAL');
INSERT INTO PCASP_LOG (SEQ, REF, VRS_EVENTO, VRS_EXE, TIPO_LANC) VALUES (2, '00', 60, '8.21.16.47', 'ORCAMENTO');
-- chart: BALCO, TIPO, D_C, N1..N6, default indicator
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('100000000', 'ATIVO', 'S', 'D', '100000000', NULL, NULL, NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('110000000', 'ATIVO CIRCULANTE', 'S', 'D', '100000000', '110000000', NULL, NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('111000000', 'DISPONIVEL', 'S', 'D', '100000000', '110000000', '111000000', NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('111110000', 'CAIXA E EQUIVALENTES', 'S', 'D', '100000000', '110000000', '111000000', '111110000', NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('111110100', 'CAIXA E BANCOS', 'S', 'D', '100000000', '110000000', '111000000', '111110000', '111110100', NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6, IDENTIFICADOR_SUP_FINAN) VALUES ('111110101', 'CAIXA', 'A', 'D', '100000000', '110000000', '111000000', '111110000', '111110100', '111110101', 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6, IDENTIFICADOR_SUP_FINAN) VALUES ('111110102', 'BANCOS', 'A', 'D', '100000000', '110000000', '111000000', '111110000', '111110100', '111110102', 'F');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('200000000', 'PASSIVO E PL', 'S', 'C', '200000000', NULL, NULL, NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('230000000', 'PATRIMONIO LIQUIDO', 'S', 'C', '200000000', '230000000', NULL, NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6, IDENTIFICADOR_SUP_FINAN) VALUES ('237110101', 'SUPERAVIT', 'A', 'C', '200000000', '230000000', NULL, NULL, NULL, '237110101', 'P');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('300000000', 'VPD', 'S', 'D', '300000000', NULL, NULL, NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('331110101', 'REMUNERACAO', 'A', 'D', '300000000', NULL, NULL, NULL, NULL, '331110101');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('400000000', 'VPA', 'S', 'C', '400000000', NULL, NULL, NULL, NULL, NULL);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, N1, N2, N3, N4, N5, N6) VALUES ('451120101', 'TRANSFERENCIAS', 'A', 'C', '400000000', NULL, NULL, NULL, NULL, '451120101');
-- journal of 2015: ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (1, 1, '2015-01-01', '111110101', 1, 1000.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (2, 1, '2015-01-01', '237110101', 1, 0, 1000.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (3, 1, '2015-02-05', '111110102', 5, 100.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (4, 1, '2015-02-05', '451120101', 5, 0, 100.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (5, 1, '2015-03-10', '111110102', 5, 500.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (6, 1, '2015-03-10', '451120101', 5, 0, 500.00);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (7, 1, '2015-03-20', '331110101', 5, 200.25, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (8, 1, '2015-03-20', '111110102', 5, 0, 200.25);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (9, 1, '2015-03-25', '111110101', 5, 50.00, 0, 'P');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, ISF) VALUES (10, 1, '2015-03-25', '237110101', 5, 0, 50.00, 'P');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (11, 2, '2015-03-15', '111110101', 5, 300.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (12, 2, '2015-03-15', '451120101', 5, 0, 300.00);
)SQL";

// Closing entries of 31 December for the city hall: partial (32) and final (34) closing.
inline const char* kEncerramentoSql = R"SQL(
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (101, 1, '2015-12-31', '451120101', 32, 600.00, 0);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (102, 1, '2015-12-31', '331110101', 32, 0, 200.25);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI) VALUES (103, 1, '2015-12-31', '237110101', 32, 0, 399.75);
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, EVENTO) VALUES (104, 1, '2015-12-31', '237110101', 34, 10.00, 0, '8.0.0.1');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, EVENTO) VALUES (105, 1, '2015-12-31', '111110101', 34, 0, 10.00, '8.0.0.1');
)SQL";

// Inserting a trial-balance row takes minutes: the conta-contábil package then waits inside one
// statement for as long as nobody interrupts it (cancel and signal tests).
inline const char* kCalculoDemoradoSql = R"SQL(
SET TERM ^ ;
CREATE TRIGGER CONPLA_TCE_MES_DEMORA FOR CONPLA_TCE_MES BEFORE INSERT AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 2000000000) DO I = I + 1;
END^
SET TERM ; ^
)SQL";

// What a test's municipality is built from, beyond the fixture above.
class MontagemMunicipio {
public:
    // The schema files (the suite's schema.sql when none is given).
    MontagemMunicipio& esquemas(const QStringList& arquivos) {
        esquemas_ = arquivos;
        return *this;
    }
    // The rows of a fixture of its own (its client record, entities, chart, journal), run in place
    // of the municipality's rows above; an empty text builds the bare schema.
    MontagemMunicipio& base(const QString& texto) {
        base_ = texto;
        return *this;
    }
    MontagemMunicipio& base(const char* texto) { return base(QString::fromUtf8(texto)); }
    // SQL run after the fixture's rows (and after SQL given before).
    MontagemMunicipio& sql(const QString& texto) {
        sql_ += texto;
        return *this;
    }
    MontagemMunicipio& sql(const char* texto) { return sql(QString::fromUtf8(texto)); }
    // A package every run is offered.
    template <class P>
    MontagemMunicipio& pacote() {
        pacotes_.push_back([] { return std::make_unique<P>(); });
        return *this;
    }
    // A package every run ticks.
    MontagemMunicipio& marca(monthly::Pacote p) {
        marcados_.push_back(p);
        return *this;
    }
    // The entity an isolated run chooses.
    MontagemMunicipio& entidade(const QString& codigo) {
        entidade_ = codigo;
        return *this;
    }
    // A ZOVRAN.INI value of the client's section.
    MontagemMunicipio& ini(const QString& chave, const QString& valor) {
        ini_[chave] = valor;
        return *this;
    }

    // The database alone (schema files, rows and SQL), for a test that needs no output folder, INI
    // values nor run.
    std::unique_ptr<TestDatabase> banco() const {
        return std::make_unique<TestDatabase>(esquemasDoBanco(), sqlDoBanco());
    }

private:
    friend class Municipio;
    QStringList esquemasDoBanco() const { return esquemas_.isEmpty() ? QStringList{schemaPath()} : esquemas_; }
    QString sqlDoBanco() const { return base_.value_or(QString::fromUtf8(kMunicipioSql)) + sql_; }
    QStringList esquemas_;
    std::optional<QString> base_;
    QString sql_;
    std::vector<std::function<std::unique_ptr<monthly::PacoteMensal>()>> pacotes_;
    std::vector<monthly::Pacote> marcados_;
    QString entidade_;
    QMap<QString, QString> ini_;
};

class Municipio {
public:
    explicit Municipio(const QString& extraSql = {}) : Municipio(MontagemMunicipio().sql(extraSql)) {}
    explicit Municipio(const MontagemMunicipio& m)
        : db(m.esquemasDoBanco(), m.sqlDoBanco()),
          pacotes_(m.pacotes_),
          marcados_(m.marcados_),
          entidade_(m.entidade_) {
        ini[QStringLiteral("DIR2015")] = pasta.path() + QStringLiteral("/xml");
        ini[QStringLiteral("SIAFI_CODIGO")] = QString(29, u'X') + QStringLiteral("6291") + QStringLiteral("ZZ");
        for (auto it = m.ini_.cbegin(); it != m.ini_.cend(); ++it) ini[it.key()] = it.value();
        QDir().mkpath(ini[QStringLiteral("DIR2015")]);
    }

    db::Connection& cn() { return db.connection(); }
    QString pastaXml() const { return ini.value(QStringLiteral("DIR2015")); }

    monthly::RunConfig config() {
        monthly::RunConfig c;
        c.ini = [this](const QString& secao, const QString& chave) {
            return secao == QLatin1String("12.345.678/0001-90") ? ini.value(chave) : QString();
        };
        c.versaoPrograma = QStringLiteral("8.15.1.0");
        c.loginUsuario = QStringLiteral("TESTE");
        c.hoje = QDate(2015, 4, 2);
        return c;
    }

    // A run over this database of the type (0 isolated, 1 joint) and month given, offered and
    // ticking the built packages, the isolated run with the built entity (when one was given).
    std::unique_ptr<monthly::MonthlyRun> run(int mes, int tipo = 0) {
        auto r = std::make_unique<monthly::MonthlyRun>(cn(), config());
        for (const auto& p : pacotes_) r->setPacote(p());
        r->escolheTipo(tipo);
        r->mes = mes;
        if (tipo == 0 && !entidade_.isEmpty()) r->escolheEntidade(entidade_);
        for (monthly::Pacote p : marcados_) r->marcados[size_t(p)] = true;
        return r;
    }

    void sqlScript(const QString& s) { db.runScript(s); }

    TestDatabase db;
    QTemporaryDir pasta;
    QMap<QString, QString> ini;

private:
    std::vector<std::function<std::unique_ptr<monthly::PacoteMensal>()>> pacotes_;
    std::vector<monthly::Pacote> marcados_;
    QString entidade_;
};

}  // namespace zovran::test
