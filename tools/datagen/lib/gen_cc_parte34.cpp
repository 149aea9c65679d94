#include "gen_cc_parte34.h"

#include "platform/db/Statement.h"

namespace zovran::datagen {

namespace {

// The accounts of a kind: the analytic accounts under the prefix (six each in the default chart).
struct Marcacao {
    const char* prefixo;
    const char* especific;
    bool empenho;      // entries carry a commitment (every kind but the schedule)
    bool anoAnterior;  // commitments of the year before (the payables carried over)
};
constexpr Marcacao kMarcacoes[] = {
    {"63101", "(10)", true, false}, {"63102", "(11)", true, false}, {"83203", "(12)", false, false},
    {"63103", "(14)", true, true},  {"63201", "(15)", true, true},  {"63202", "(16)", true, false},
    {"63203", "(17)", true, true},
};

}  // namespace

int geraContasCorrentesPartes34(db::Transaction& tx, int ano) {
    db::Statement tag(tx,
                      "UPDATE CONPLA_TCE SET ESPECIFIC = ?, INVERTE_SALDO = 'S' WHERE TIPO = 'A' AND "
                      "BALCO STARTING WITH ?");
    // One commitment per entry pair, numbered 1 to 97, in the entity's first budget unit that has a
    // court code of its own.
    db::Statement empenho(tx,
                          "UPDATE CONDIA_TCE SET CODLO = (SELECT FIRST 1 D.CODLO FROM DESORC D JOIN TABUNIDADE U "
                          "ON U.CODLO = D.CODLO WHERE D.EMPRESA = CONDIA_TCE.UG ORDER BY CASE WHEN "
                          "U.CODZOVRAN > 0 THEN 0 ELSE 1 END, D.ID), NDOC = CAST(MOD((ID + 1) / 2, 97) + 1 AS "
                          "VARCHAR(20)), ANO_DOC = ?, DATA_XML = DATAE WHERE BALCO STARTING WITH ?");
    db::Statement cronograma(tx,
                             "UPDATE CONDIA_TCE SET GRUPO_DES = CAST(MOD((ID + 1) / 2, 3) + 3 AS VARCHAR(2)), "
                             "MES = LPAD(CAST(EXTRACT(MONTH FROM DATAE) AS VARCHAR(2)), 2, '0'), "
                             "VINGRUPO = COALESCE(VINGRUPO, '110'), VINCODIGO = COALESCE(VINCODIGO, '000') "
                             "WHERE BALCO STARTING WITH ?");
    int contas = 0;
    for (const Marcacao& m : kMarcacoes) {
        const QString prefixo = QString::fromLatin1(m.prefixo);
        contas += int(tag.execute({QString::fromLatin1(m.especific), prefixo}));
        if (m.empenho)
            empenho.execute({QString::number(m.anoAnterior ? ano - 1 : ano), prefixo});
        else
            cronograma.execute({prefixo});
    }
    return contas;
}

}  // namespace zovran::datagen
