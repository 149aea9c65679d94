/*
 * Sets up one small planning database for the tests beside it and turns its re-send marks into
 * text they can compare. basePlanejamento fills a fresh database and passes its ownership to the
 * caller, so marks made by one test do not reach another. The tests then mark or edit records and
 * call marcasDe, which reads the table itself and so also shows rows that a list of marked records
 * leaves out.
 */
#pragma once
// Planning registers for the marks: programs 0001 (twice in the plan) and 0002 of the plan and
// 0009 of the register only; actions 1001 and 2001 of the plan and 9001 of the register only;
// goals 1 and 2 of program 0001 and 3 of program 0002; two acts of number 10 (2014 and 2015) and
// a decree. Nothing is marked.
#include "platform/db/Statement.h"
#include "support/Municipio.h"

#include <memory>

namespace zovran::test {

// Plan rows 1 and 2 both name program 0001, and PPA_ACOES rows 1 and 2 both name action 1001. A
// list that joined the plan without removing repeats would show them twice, while the tests expect
// each once.
inline std::unique_ptr<TestDatabase> basePlanejamento() {
    return MontagemMunicipio()
        .base(QStringLiteral(
            "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO) VALUES ('0001', 'SAUDE', 'A');\n"
            "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO) VALUES ('0002', 'EDUCACAO', 'C');\n"
            "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO) VALUES ('0009', 'FORA DO PPA', 'A');\n"
            "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC, PPA) VALUES (1, '0001', 'NV', 'S');\n"
            "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC, PPA) VALUES (2, '0001', 'IN', 'S');\n"
            "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, TIPO_LANC, PPA) VALUES (3, '0002', 'NV', 'S');\n"
            "INSERT INTO TABPROJATIV (PROJATIV, TIPO, NOME) VALUES ('1001', '1', 'CONSTRUCAO DE POSTO');\n"
            "INSERT INTO TABPROJATIV (PROJATIV, TIPO, NOME) VALUES ('2001', '2', 'MANUTENCAO DE ESCOLA');\n"
            "INSERT INTO TABPROJATIV (PROJATIV, TIPO, NOME) VALUES ('9001', '2', 'SEM ACAO NO PPA');\n"
            "INSERT INTO PPA_ACOES (ID, CODACAO, CODPROG, PROJATIV) VALUES (1, 1, 1, '1001');\n"
            "INSERT INTO PPA_ACOES (ID, CODACAO, CODPROG, PROJATIV) VALUES (2, 2, 1, '1001');\n"
            "INSERT INTO PPA_ACOES (ID, CODACAO, CODPROG, PROJATIV) VALUES (3, 3, 3, '2001');\n"
            "INSERT INTO PPA_METAS (CODMETA, CODTCE, CODPROG, DESCRICAO, UNIDADE) VALUES (1, 11, 1, 'LEITOS', 'UN');\n"
            "INSERT INTO PPA_METAS (CODMETA, CODTCE, CODPROG, DESCRICAO, UNIDADE) VALUES (2, 12, 1, 'CONSULTAS', "
            "'UN');\n"
            "INSERT INTO PPA_METAS (CODMETA, CODTCE, CODPROG, DESCRICAO, UNIDADE) VALUES (3, 13, 3, 'VAGAS', 'UN');\n"
            "INSERT INTO LEGIS_ZOVRAN (NUMERO, ANO, TIPO, DTPUBL, DTVIGE, DESCRICAO) "
            "VALUES ('10', '2014', '03 - LEI', '2014-03-01', '2014-03-02', 'LEI DO PPA');\n"
            "INSERT INTO LEGIS_ZOVRAN (NUMERO, ANO, TIPO, DTPUBL, DTVIGE, DESCRICAO) "
            "VALUES ('10', '2015', '03 - LEI', '2015-03-01', '2015-03-02', 'LEI DE ALTERACAO');\n"
            "INSERT INTO LEGIS_ZOVRAN (NUMERO, ANO, TIPO, DTPUBL, DTVIGE, DESCRICAO) "
            "VALUES ('7', '2015', '06 - DECRETO', '2015-04-01', '2015-04-01', 'DECRETO');\n"))
        .banco();
}

// The marks of a table as "KEY=REENVIO/TIPOREENVIO" (null as "-"), in key order.
inline QStringList marcasDe(db::Connection& cn, const QString& tabela, const QString& chave, bool comStatus = true) {
    QStringList out;
    // Table and column names cannot be bound as parameters, so they go into the text and must come
    // from the tests' own constants. The key may be an expression, as NUMERO || '/' || ANO is, and
    // it sorts as text: 10/2015 comes before 7/2015.
    const QString sql = QStringLiteral("SELECT %1, REENVIO%2 FROM %3 ORDER BY %1")
                            .arg(chave, comStatus ? QStringLiteral(", TIPOREENVIO") : QString(), tabela);
    for (const db::Row& r : db::query(cn, sql)) {
        QString s = r.value(0).toString() + u'=' + (r.value(1).isNull() ? QStringLiteral("-") : r.value(1).toString());
        // Column 2 is selected only with comStatus. A marked program reads "0001=S/A", a marked
        // goal just "3=S".
        if (comStatus) s += u'/' + (r.value(2).isNull() ? QStringLiteral("-") : r.value(2).toString());
        out << s;
    }
    return out;
}

}  // namespace zovran::test
