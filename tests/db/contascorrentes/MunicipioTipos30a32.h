#pragma once
// The monthly tests' municipality with an account of each contas-correntes kind 30 to 32 (transfers
// per receiving organ, social-security transfers, transfers per granting organ) and their journal
// entries for the city hall: opening entries on 1 January, a January movement, and March movements
// (a second organ of kinds 30 and 32, the application codes "001" and "264" of kind 31), plus a
// March transfer of the chamber to receiving organ 3. Every March record is clean once January is
// stored.
#include "../monthly/Municipio.h"
#include "ExecucaoCorrentes.h"
#include "MunicipioParte5.h"

namespace zovran::test {

inline const char* kTipos30a32Sql = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('351120101', 'TRANSFERENCIAS CONCEDIDAS', 'A', 'D', '(30)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('351220101', 'TRANSFERENCIAS PREVIDENCIARIAS', 'A', 'D', '(31)');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, ESPECIFIC) VALUES ('451120102', 'TRANSFERENCIAS RECEBIDAS', 'A', 'C', '(32)');
-- kind 30: receiving organs 3 and 4
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAORECEBEDOR) VALUES (3001, 1, '2015-01-01', '351120101', 1, 1000.00, 0, 3001, '1.0.0.1', 'A', 'SALDO INICIAL', '3');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAORECEBEDOR) VALUES (3002, 1, '2015-01-20', '351120101', 4, 200.00, 0, 3002, '3.5.1.1', 'T', 'REPASSE CONCEDIDO', '3');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAORECEBEDOR) VALUES (3003, 1, '2015-03-10', '351120101', 4, 300.00, 0, 3003, '3.5.1.1', 'T', 'REPASSE CONCEDIDO', '3');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAORECEBEDOR) VALUES (3004, 1, '2015-03-12', '351120101', 4, 0, 50.00, 3004, '3.5.1.2', 'T', 'ESTORNO DE REPASSE', '3');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAORECEBEDOR) VALUES (3005, 1, '2015-03-15', '351120101', 4, 80.00, 0, 3005, '3.5.1.1', 'T', 'REPASSE CONCEDIDO', '4');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAORECEBEDOR) VALUES (3006, 2, '2015-03-18', '351120101', 4, 60.00, 0, 3006, '3.5.1.1', 'T', 'REPASSE DA CAMARA', '3');
-- kind 31: classification 04.122.0001.2001, source 1 with the codes 110/000 and 001/001, source 5 with 264/001
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (3101, 1, '2015-01-01', '351220101', 1, 2000.00, 0, 3101, '1.0.0.1', 'A', 'SALDO INICIAL', '04', '122', '0001', '2001', '1', '110', '000');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (3102, 1, '2015-01-20', '351220101', 4, 100.00, 0, 3102, '3.5.2.1', 'P', 'CONTRIBUICAO PATRONAL', '04', '122', '0001', '2001', '1', '110', '000');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (3103, 1, '2015-03-10', '351220101', 4, 400.00, 0, 3103, '3.5.2.1', 'P', 'CONTRIBUICAO PATRONAL', '04', '122', '0001', '2001', '1', '110', '000');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (3104, 1, '2015-03-12', '351220101', 4, 250.00, 0, 3104, '3.5.2.1', 'P', 'CONTRIBUICAO PATRONAL', '04', '122', '0001', '2001', '1', '001', '001');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO) VALUES (3105, 1, '2015-03-14', '351220101', 4, 75.00, 0, 3105, '3.5.2.1', 'P', 'APORTE', '09', '272', '0002', '2002', '5', '264', '001');
-- kind 32: granting organs 7 and 12
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR) VALUES (3201, 1, '2015-01-01', '451120102', 1, 0, 3000.00, 3201, '1.0.0.1', 'A', 'SALDO INICIAL', '7');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR) VALUES (3202, 1, '2015-01-20', '451120102', 4, 0, 500.00, 3202, '4.5.1.1', 'T', 'REPASSE RECEBIDO', '7');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR) VALUES (3203, 1, '2015-03-10', '451120102', 4, 0, 600.00, 3203, '4.5.1.1', 'T', 'REPASSE RECEBIDO', '7');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR) VALUES (3204, 1, '2015-03-11', '451120102', 4, 100.00, 0, 3204, '4.5.1.2', 'T', 'DEVOLUCAO DE REPASSE', '7');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, DISCRI, ORGAOCONCESSOR) VALUES (3205, 1, '2015-03-15', '451120102', 4, 0, 40.00, 3205, '4.5.1.1', 'T', 'REPASSE RECEBIDO', '12');
)SQL";

// The journal columns of each kind's entries, for the tests' own entries.
inline constexpr const char* kColunas30 = "ORGAORECEBEDOR";
inline constexpr const char* kColunas31 =
    "CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO";
inline constexpr const char* kColunas32 = "ORGAOCONCESSOR";

// A journal entry of the fixture's shape (event "9.9.9.9", group "Z", description "TESTE", the
// sequence its ID): the kind's columns given after the common ones.
inline QString lancamento30a32(int id, int ug, const char* data, const char* conta, double debito, double credito,
                               const char* colunas, const char* valores, int ie = 4) {
    return QStringLiteral(
               "INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, SEQUENCIA, EVENTO, GRUPO, "
               "DISCRI, %1) VALUES (%2, %3, '%4', '%5', %6, %7, %8, %2, '9.9.9.9', 'Z', 'TESTE', %9);\n")
        .arg(QString::fromLatin1(colunas))
        .arg(id)
        .arg(ug)
        .arg(QString::fromLatin1(data), QString::fromLatin1(conta))
        .arg(ie)
        .arg(debito, 0, 'f', 2)
        .arg(credito, 0, 'f', 2)
        .arg(QString::fromUtf8(valores));
}

class MunicipioTipos30a32 : public Municipio {
public:
    explicit MunicipioTipos30a32(const QString& extraSql = {})
        : Municipio(QString::fromUtf8(kTipos30a32Sql) + extraSql) {}
};

// One contas-correntes run of an entity built without the driver, with a kind's items as their
// leaves ("MovimentoContabil/SaldoFinal=...").
struct ExecucaoTipos30a32 : ExecucaoCorrentes {
    ExecucaoTipos30a32(MunicipioTipos30a32& m, int mes, OpcoesExecucao o = {}) : ExecucaoCorrentes(m, mes, o) {}
};

}  // namespace zovran::test
