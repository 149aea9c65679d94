#pragma once
// The monthly tests' municipality with the accounts and journal entries of the contas-correntes
// kinds 28 (issued commitments) and 29 (liquidated commitments): an account of each kind whose
// balance may not invert (and a second one without entries), the city hall's commitments of the
// budget location 010101 (organ 101, budget unit 11, executing unit 111 at the court) with opening
// entries on 1 January, movements in January and March, one commitment with its own budget and
// executing units, one commitment in a second executing unit, one commitment issued and liquidated
// on two dates; and one commitment of the chamber (court code 202) in March. Every entry is
// complete: March after January gives the records of both kinds with no error line.
#include "../monthly/Municipio.h"
#include "ExecucaoCorrentes.h"

namespace zovran::test {

inline const char* kTipos28a29Sql = R"SQL(
UPDATE TABEMPRESA SET TRAVA = '2015-12-31';
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('622130501', 'EMPENHOS EMITIDOS', 'A', 'C', '(28)', 'N');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('622130502', 'EMPENHOS EMITIDOS A LIQUIDAR', 'A', 'C', '(28)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC, INVERTE_SALDO) VALUES ('622130601', 'EMPENHOS LIQUIDADOS', 'A', 'C', '(29)', 'N');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('622130602', 'EMPENHOS LIQUIDADOS A PAGAR', 'A', 'C', '(29)');
-- kind 28: ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2801, 1, '2015-01-01', '622130501', 1, 0, 1000.00, '010101', NULL, NULL, '5', '2014', '2014-11-10', 2801, '1.0.0.1', 'A', 'SALDO DE EMPENHOS');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2802, 1, '2015-01-20', '622130501', 4, 0, 300.00, '010101', NULL, NULL, '12', '2015', '2015-01-20', 2802, '5.2.2.1', 'E', 'EMPENHO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2803, 1, '2015-03-05', '622130501', 4, 50.00, 0, '010101', NULL, NULL, '12', '2015', '2015-03-05', 2803, '5.2.2.2', 'E', 'ANULACAO PARCIAL');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2804, 1, '2015-03-10', '622130501', 4, 0, 700.00, '010101', '12', '121', '20', '2015', '2015-03-10', 2804, '5.2.2.1', 'E', 'EMPENHO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2805, 1, '2015-03-12', '622130501', 4, 0, 400.00, '010101', NULL, NULL, '25', '2015', '2015-03-12', 2805, '5.2.2.1', 'E', 'EMPENHO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2806, 1, '2015-03-20', '622130501', 4, 0, 100.00, '010101', NULL, NULL, '25', '2015', '2015-03-20', 2806, '5.2.2.3', 'E', 'REFORCO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2807, 1, '2015-03-15', '622130501', 4, 200.00, 0, '010101', NULL, NULL, '5', '2014', '2015-03-15', 2807, '5.2.2.4', 'E', 'CANCELAMENTO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2808, 1, '2015-03-25', '622130501', 4, 0, 60.00, '010101', NULL, '112', '12', '2015', '2015-03-25', 2808, '5.2.2.1', 'E', 'EMPENHO');
-- kind 29: the same commitments liquidated (DATA_XML is the liquidation date)
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2851, 1, '2015-01-01', '622130601', 1, 0, 600.00, '010101', NULL, NULL, '5', '2014', '2014-12-15', 2851, '1.0.0.1', 'A', 'SALDO DE LIQUIDADOS');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2852, 1, '2015-01-25', '622130601', 4, 0, 120.00, '010101', NULL, NULL, '12', '2015', '2015-01-25', 2852, '6.2.2.1', 'L', 'LIQUIDACAO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2853, 1, '2015-03-08', '622130601', 4, 100.00, 0, '010101', NULL, NULL, '5', '2014', '2014-12-15', 2853, '6.2.2.2', 'P', 'PAGAMENTO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2854, 1, '2015-03-12', '622130601', 4, 0, 400.00, '010101', NULL, NULL, '25', '2015', '2015-03-12', 2854, '6.2.2.1', 'L', 'LIQUIDACAO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2855, 1, '2015-03-20', '622130601', 4, 0, 100.00, '010101', NULL, NULL, '25', '2015', '2015-03-20', 2855, '6.2.2.1', 'L', 'LIQUIDACAO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2856, 1, '2015-03-22', '622130601', 4, 0, 30.00, '010101', NULL, NULL, '12', '2015', '2015-01-25', 2856, '6.2.2.3', 'L', 'LIQUIDACAO COMPLEMENTAR');
-- the chamber's commitment 3/2015 (organ 202, budget unit 21, executing unit 211)
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2901, 2, '2015-03-11', '622130501', 4, 0, 80.00, '020101', NULL, NULL, '3', '2015', '2015-03-11', 2901, '5.2.2.1', 'E', 'EMPENHO');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, CODLO, UO, UE, NDOC, ANO_DOC, DATA_XML, SEQUENCIA, EVENTO, GRUPO, DISCRI) VALUES (2951, 2, '2015-03-18', '622130601', 4, 0, 80.00, '020101', NULL, NULL, '3', '2015', '2015-03-18', 2951, '6.2.2.1', 'L', 'LIQUIDACAO');
)SQL";

class MunicipioTipos28a29 : public Municipio {
public:
    explicit MunicipioTipos28a29(const QString& extraSql = {})
        : Municipio(QString::fromUtf8(kTipos28a29Sql) + extraSql) {}
};

// One contas-correntes run of an entity built without the driver, kinds run in turn, and a kind's
// items as their leaves.
struct Execucao28a29 : ExecucaoCorrentes {
    Execucao28a29(MunicipioTipos28a29& m, int mes, const QString& entidade = QStringLiteral("1"), int tipoPacote = 0)
        : ExecucaoCorrentes(m, mes, {.entidade = entidade, .tipoPacote = tipoPacote}) {}

    void gera(std::initializer_list<int> tipos) {
        for (int t : tipos) ExecucaoCorrentes::gera(t);
    }
};

}  // namespace zovran::test
