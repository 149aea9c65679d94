#pragma once
// The monthly tests' municipality with an account of each contas-correntes kind 33 to 35 and their
// journal entries for the city hall in 2015: opening entries on 1 January, a January movement and
// March movements. Kind 33: the schedule of bodies 10 -> 20 (source 1, code 110.000, month 3) and
// one of bodies 11 -> 21 without application code (source 2, month 4); kind 34: bodies 10 -> 30
// (source 1, code 110.000, month 1, contribution 01) of this exercise and a March entry of 2014
// without contribution code; kind 35: the anticipation contract 5/2014 of 10 November 2014.
#include "../monthly/Municipio.h"
#include "ExecucaoCorrentes.h"
#include "MunicipioParte5.h"

namespace zovran::test {

inline const char* kTipos33a35Sql = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('821110101', 'CRONOGRAMA TRANSF. FINANCEIRAS', 'A', 'C', '(33)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('821210101', 'CRONOGRAMA TRANSF. PREVIDENCIARIAS', 'A', 'C', '(34)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('211210101', 'ANTECIPACAO DE RECEITA', 'A', 'C', '(35)');
-- kind 33
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES) VALUES (3301, 1, '2015-01-01', '821110101', 1, 0, 1000.00, 3301, '1.0.0.1', 'A', 'SALDO INICIAL', '10', '20', '1', '110', '000', '03');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES) VALUES (3302, 1, '2015-01-15', '821110101', 4, 200.00, 0, 3302, '8.2.1.1', 'T', 'TRANSFERENCIA', '10', '20', '1', '110', '000', '03');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES) VALUES (3303, 1, '2015-03-10', '821110101', 4, 300.00, 0, 3303, '8.2.1.1', 'T', 'TRANSFERENCIA', '10', '20', '1', '110', '000', '03');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES) VALUES (3304, 1, '2015-03-12', '821110101', 4, 0, 150.00, 3304, '8.2.1.2', 'T', 'PROGRAMACAO', '11', '21', '2', NULL, NULL, '04');
-- kind 34
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES, CODCONTRIBUICAO, ANO_DOC) VALUES (3401, 1, '2015-01-01', '821210101', 1, 0, 2000.00, 3401, '1.0.0.1', 'A', 'SALDO INICIAL', '10', '30', '1', '110', '000', '01', '01', '2015');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES, CODCONTRIBUICAO, ANO_DOC) VALUES (3402, 1, '2015-01-20', '821210101', 4, 500.00, 0, 3402, '8.2.2.1', 'P', 'REPASSE PREVIDENCIARIO', '10', '30', '1', '110', '000', '01', '01', '2015');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES, CODCONTRIBUICAO, ANO_DOC) VALUES (3403, 1, '2015-03-05', '821210101', 4, 400.00, 0, 3403, '8.2.2.1', 'P', 'REPASSE PREVIDENCIARIO', '10', '30', '1', '110', '000', '01', '01', '2015');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR, ORGAORECEBEDOR, FONGRUPO, VINGRUPO, VINCODIGO, MES, CODCONTRIBUICAO, ANO_DOC) VALUES (3404, 1, '2015-03-06', '821210101', 4, 0, 100.00, 3404, '8.2.2.2', 'P', 'PROGRAMACAO DE 2014', '10', '30', '1', '110', '000', '01', NULL, '2014');
-- kind 35
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, FONGRUPO, VINGRUPO, VINCODIGO, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (3501, 1, '2015-01-01', '211210101', 1, 0, 50000.00, 3501, '1.0.0.1', 'A', 'SALDO INICIAL', '1', '110', '000', '5', '2014', '1', '11222333000181', '2014-11-10');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, FONGRUPO, VINGRUPO, VINCODIGO, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (3502, 1, '2015-01-30', '211210101', 4, 5000.00, 0, 3502, '6.2.1.1', 'R', 'AMORTIZACAO', '1', '110', '000', '5', '2014', '1', '11222333000181', '2014-11-10');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, FONGRUPO, VINGRUPO, VINCODIGO, NUMCONTRATO, ANO_CONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML) VALUES (3503, 1, '2015-03-30', '211210101', 4, 5000.00, 0, 3503, '6.2.1.1', 'R', 'AMORTIZACAO', '1', '110', '000', '5', '2014', '1', '11222333000181', '2014-11-10');
)SQL";

class MunicipioTipos33a35 : public Municipio {
public:
    explicit MunicipioTipos33a35(const QString& extraSql = {})
        : Municipio(QString::fromUtf8(kTipos33a35Sql) + extraSql) {}
};

// One contas-correntes run of an entity built without the driver, a kind's items as their leaves.
struct ExecucaoTipos33a35 : ExecucaoCorrentes {
    ExecucaoTipos33a35(MunicipioTipos33a35& m, int mes, OpcoesExecucao o = {}) : ExecucaoCorrentes(m, mes, o) {}

    // The items of a kind, each as "path=text" lines in document order (as ExecucaoParte5 reads them).
    std::vector<QStringList> itens(const char* elemento) const {
        std::vector<QStringList> r;
        for (pugi::xml_node n : ctx->LISTA_CC.element().children(elemento)) {
            QStringList campos;
            ExecucaoParte5::folhas(n, QString(), campos);
            r.push_back(campos);
        }
        return r;
    }
};

}  // namespace zovran::test
