#pragma once
// The trial-balance window's municipality with what the ledger needs besides: the closing entries
// of December (types 32, 33, 34), an entry of the chamber in a bank account given only by its file
// account (CONTA_XML) and with a vínculo, and debits before March whose credits are empty.
#include "../balancete/Municipio.h"

namespace zovran::test {

inline const char* kRazaoSql = R"SQL(
INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (20, 20, 1, '2015-12-30', '111110101', 32, 0, 50.00, 'INDEPENDENTE NO 13');
INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (21, 21, 1, '2015-12-31', '111110101', 33, 20.00, 0, 'ENCERRAMENTO PARCIAL');
INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (22, 22, 1, '2015-12-31', '111110101', 34, 0, 975.00, 'ENCERRAMENTO FINAL');
INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI, VINGRUPO, VINCODIGO, CONTA, CONTA_XML) VALUES (30, 30, 2, '2015-03-05', '111110102', 4, 10.00, NULL, 'TARIFA', '01', '100', NULL, '9999');
INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI, CONTA, CONTA_XML) VALUES (31, 31, 1, '2015-02-10', '111110101', 4, 5.00, NULL, 'SUPRIMENTO', '8888', '9999');
INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI, DISCRI) VALUES (32, 32, 1, '2015-02-10', '331110101', 4, 40.00, NULL, 'ADIANTAMENTO');
)SQL";

inline std::unique_ptr<Municipio> municipioRazao(const QString& extra = {}) {
    return municipioBalancete(QString::fromUtf8(kRazaoSql) + extra);
}

}  // namespace zovran::test
