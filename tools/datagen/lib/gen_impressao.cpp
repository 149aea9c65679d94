/*
 * Links suppliers, bank accounts and extra-budgetary items to journal rows that already exist, in
 * a single transaction. The values are computed from positions and IDs, so the moduli here must
 * agree with the numbers used on the other side.
 */
#include "gen_impressao.h"

#include "platform/db/Statement.h"

namespace zovran::datagen {

namespace {

void geraImpressao(Contexto& c) {
    db::Transaction tx(c.exercicio);
    // The journal's creditors are kinds 1..3 and numbers "F0".."F4" (the contas-correntes stage):
    // the first fifteen suppliers take one pair each.
    std::vector<int> fornecedores;
    db::forEachRow(tx, QStringLiteral("SELECT FIRST 15 CODIF FROM DESFOR ORDER BY CODIF"), {},
                   [&](const db::Row& r) { fornecedores.push_back(r.value(0).toInt()); });
    {
        db::Statement st(tx, QStringLiteral("UPDATE DESFOR SET ZOVRAN_TIPO = ?, ZOVRAN_NUMERO = ? WHERE CODIF = ?"));
        // As 3 and 5 have no common factor, the fifteen positions give fifteen different pairs:
        // position 7 becomes kind 2, "F2". With fewer suppliers some pairs stay unused.
        for (size_t i = 0; i < fornecedores.size(); ++i)
            st.execute(
                {QString::number(int(i % 3) + 1), QStringLiteral("F") + QString::number(int(i % 5)), fornecedores[i]});
    }
    // ID 900001 becomes 1; the numbers repeat after a thousand IDs.
    db::exec(tx, QStringLiteral("UPDATE DESCON SET SEQUENCIAL = MOD(ID, 1000)"));
    // Three extra-budgetary items per entity, and the entries of the extra-budgetary accounts on them.
    {
        db::Statement st(
            tx, QStringLiteral("INSERT INTO EXTRA (EMPRESA, EXTRA, DESCRICAO, BALCO_TCE) VALUES (?, ?, ?, ?)"));
        static const char* nomes[] = {"CONSIGNACOES INSS", "CONSIGNACOES IRRF", "DEPOSITOS DE TERCEIROS"};
        for (const Entidade& e : c.municipio.entidades)
            for (int i = 0; i < 3; ++i)
                st.execute({e.empresa, i + 1, QString::fromLatin1(nomes[i]), QStringLiteral("218810101")});
    }
    // The remainder plus one stays within items 1 to 3 inserted above: ID 6 goes to item 1, ID 7
    // to item 2.
    db::exec(tx, QStringLiteral("UPDATE CONDIA_TCE C SET FICHA_DES = MOD(C.ID, 3) + 1 WHERE EXISTS (SELECT 1 FROM "
                                "CONPLA_TCE P WHERE P.BALCO = C.BALCO AND P.TAG = 99)"));
    db::exec(tx, QStringLiteral("INSERT INTO BALANCETE_DETALHA (BALCO) SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'A' "
                                "AND TAG IN (2, 3, 22, 23, 25, 99)"));
    tx.commit();
}

}  // namespace

Etapa etapaImpressaoBalancete() { return {QStringLiteral("impressao-balancete"), geraImpressao}; }

}  // namespace zovran::datagen
