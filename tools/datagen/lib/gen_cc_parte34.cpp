#include "gen_cc_parte34.h"

#include "platform/db/Statement.h"

#include <QDate>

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

// The month's movements of every entity beside the journal's own: a pair of entries between two
// accounts of these kinds (so that no other kind's account moves), the debit's and the credit's
// kind (two accounts of the same kind for the schedule).
struct Par {
    const char* debito;
    const char* credito;
};
constexpr Par kPares[] = {{"63102", "63101"}, {"63203", "63103"}, {"63201", "63202"}, {"83203", "83203"}};

QString primeiraConta(db::Transaction& tx, const char* prefixo, int ordem) {
    return db::scalar(tx, QStringLiteral("SELECT FIRST 1 SKIP %1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO "
                                         "STARTING WITH ? ORDER BY BALCO").arg(ordem),
                      {QString::fromLatin1(prefixo)})
        .toTrimmed();
}

void acrescentaMovimentos(db::Transaction& tx, int ano) {
    db::Statement ins(tx, "INSERT INTO CONDIA_TCE (ID, SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, DEBIT, CREDI, "
                          "FONGRUPO, HISTORICO) VALUES (?, ?, ?, ?, ?, 4, '5.2.0.1', ?, ?, '01', 'EXECUCAO "
                          "ORCAMENTARIA')");
    long long id = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM CONDIA_TCE").toInt64();
    QList<int> entidades;
    for (const auto& row : db::query(tx, "SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"))
        entidades << row["EMPRESA"].toInt();
    for (const Par& p : kPares) {
        const QString debito = primeiraConta(tx, p.debito, 0);
        const QString credito = primeiraConta(tx, p.credito, QLatin1String(p.debito) == QLatin1String(p.credito));
        for (int ug : entidades)
            for (int mes = 1; mes <= 12; ++mes) {
                const QDate dia(ano, mes, 10 + ug % 10);
                const Decimal valor = Decimal::fromInt(100 + mes * 10 + ug);
                for (int lado = 0; lado < 2; ++lado) {
                    ++id;
                    ins.execute({id, id, ug, dia, lado ? credito : debito, lado ? Decimal() : valor,
                                 lado ? valor : Decimal()});
                }
            }
    }
}

}  // namespace

int geraContasCorrentesPartes34(db::Transaction& tx, int ano) {
    acrescentaMovimentos(tx, ano);
    db::Statement tag(tx, "UPDATE CONPLA_TCE SET ESPECIFIC = ?, INVERTE_SALDO = 'S' WHERE TIPO = 'A' AND "
                          "BALCO STARTING WITH ?");
    // One commitment per entry pair, numbered 1 to 97, in the entity's first budget unit that has a
    // court code of its own.
    db::Statement empenho(tx, "UPDATE CONDIA_TCE SET CODLO = (SELECT FIRST 1 D.CODLO FROM DESORC D JOIN TABUNIDADE U "
                              "ON U.CODLO = D.CODLO WHERE D.EMPRESA = CONDIA_TCE.UG ORDER BY CASE WHEN "
                              "U.CODZOVRAN > 0 THEN 0 ELSE 1 END, D.ID), NDOC = CAST(MOD((ID + 1) / 2, 97) + 1 AS "
                              "VARCHAR(20)), ANO_DOC = ?, DATA_XML = DATAE WHERE BALCO STARTING WITH ?");
    db::Statement cronograma(tx, "UPDATE CONDIA_TCE SET GRUPO_DES = CAST(MOD((ID + 1) / 2, 3) + 3 AS VARCHAR(2)), "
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
