#pragma once
// The monthly tests' municipality with what the contas-correntes driver reads besides: the city
// hall's journal made final up to the year's end (TABEMPRESA.TRAVA), a client-level journal lock,
// journal entries whose application code, source of funds and revenue code the driver repairs or
// checks, the source-of-funds groups, and the court's code tables in a journal-events database of
// their own (opened and closed through AcessoPcasp, counted).
#include "MunicipioCorrentes.h"

namespace zovran::test {

inline const char* kDriverSql = R"SQL(
UPDATE TABEMPRESA SET TRAVA = '2015-12-31';
UPDATE CADCLI SET TRAVADIARIO = '2015-02-28';
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('01', 'TESOURO');
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('02', 'TRANSFERENCIAS');
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPONOME) VALUES ('AB', 'OUTRAS');
-- ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO, FONGRUPO, CODRE
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO, FONGRUPO, CODRE)
  VALUES (201, 1, '2015-01-01', '111110102', 1, 10.00, 0, '001', '001', '02', '1112.04.31');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO, FONGRUPO, CODRE)
  VALUES (202, 1, '2015-01-01', '451120101', 1, 0, 10.00, '001', '002', 'ZZ', '');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO, FONGRUPO, CODRE)
  VALUES (203, 2, '2015-01-01', '111110101', 1, 5.00, 0, '001', '001', NULL, ' ');
INSERT INTO CONDIA_TCE (ID, UG, DATAE, BALCO, IE, DEBIT, CREDI, VINGRUPO, VINCODIGO, FONGRUPO, CODRE)
  VALUES (204, 2, '2015-01-01', '237110101', 1, 0, 5.00, '110', '000', '01', '9999.99');
)SQL";

// The court's tables: revenue codes of SP 2015 (one summary, one out of use, one of another year)
// and expense categories whose first 8 characters hold summary and analytic rows.
inline const char* kPcaspSql = R"SQL(
INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('11120431', 'A', 'SP', '2015', 'S');
INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('11120000', 'S', 'SP', '2015', 'S');
INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('17210132', 'A', 'SP', '2015', 'N');
INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('19110800', 'A', 'SP', '2014', 'S');
INSERT INTO TABRECEITA (CODRE, TIPO, UF, ANO, UTILIZA) VALUES ('19110800', 'A', 'MG', '2015', 'S');
INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES ('31900000', 'S', 'SP', '2015');
INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES ('3190110100', 'S', 'SP', '2015');
INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES ('3190110101', 'A', 'SP', '2015');
INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES ('44905200', 'A', 'SP', '2014');
)SQL";

class MunicipioDriver : public MunicipioCorrentes {
public:
    explicit MunicipioDriver(const QString& extraSql = {})
        : MunicipioCorrentes(MontagemMunicipio().sql(kDriverSql).sql(extraSql), QString::fromUtf8(kPcaspSql)) {}
};

}  // namespace zovran::test
