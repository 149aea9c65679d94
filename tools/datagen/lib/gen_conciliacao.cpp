/*
 * Fills twelve months of bank reconciliations and investment funds for the given entities, in one
 * transaction. An entity's accounts come first and then its funds, and the random draws follow
 * that order, so a draw added or moved changes the rows after it. Within an account the ledger
 * balance is carried from month to month, and the bank balance is worked out from it and the
 * outstanding items just drawn. New numbers continue from what the tables hold, except the account
 * IDs. The fund generators are moved up just before the commit, and the stage function only turns
 * the run's options into a call.
 */
#include "gen_conciliacao.h"

#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::datagen {

namespace {

// Bank account rows of this stage are numbered from here, apart from those of other stages.
constexpr int kPrimeiroId = 900000;

// The bounds are in cents: centavos(rng, 100, 500000) gives 1.00 to 5000.00. It takes one draw
// from the sequence, so a call cannot be dropped without changing the later amounts.
Decimal centavos(Rng& rng, int lo, int hi) { return Decimal(std::int64_t(rng.entre(lo, hi)), 2); }

// A cash-book amount that does not draw on the seeded sequence (the balances above stay as they are).
Decimal movimentoCaixa(int mes, int conta, int lado) {
    // Month 1, account 1, side 1 gives 10000 + 137 + 911 + 53 = 11101, that is 111.01; side 2
    // gives 111.54. The entity plays no part, so accounts with the same number in two entities
    // move the same amounts.
    return Decimal(std::int64_t(10000 + 137 * mes + 911 * conta + 53 * lado), 2);
}

}  // namespace

// Expects DESCON IDs from 900001 on to be free and the tables to exist. The entities in the
// options are taken as they are, and the returned counters are raised beside the inserts they
// count.
ResumoConciliacao geraConciliacao(db::Connection& cn, const OpcoesConciliacao& op) {
    ResumoConciliacao r;
    // The constant gives this generator a sequence of its own even when another one starts from
    // the same seed.
    Rng rng(op.semente ^ 0x636f6e63696c6961ULL);
    const QList<int> bancos{1, 104, 237, 341, 33};
    db::Transaction tx(cn);
    int id = kPrimeiroId + 1;
    // COALESCE turns the NULL that MAX returns on an empty table into 0. The four counters hold
    // the last number used and are raised before each insert, so the first new row gets the
    // maximum plus one.
    int codfi = int(db::scalar(tx, "SELECT COALESCE(MAX(CODFI), 0) FROM TABFUNDOINVEST").toInt());
    int codmov = int(db::scalar(tx, "SELECT COALESCE(MAX(CODMOV), 0) FROM TABFUNDOINVESTMOV").toInt());
    int reg = int(db::scalar(tx, "SELECT COALESCE(MAX(REG), 0) FROM ORDCAI").toInt());
    int idBanco = int(db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM ORDCAIBANCO").toInt());
    db::Statement selecao(tx, "INSERT INTO DESCON_CONCILIA (CONTA, MES, SIT) VALUES (?, ?, 'S')");
    db::Statement item(tx,
                       "INSERT INTO CONCILIA_ITEM (DATA, CONTA, GRUPO, DTLAN, NTRANSF, CHEQN, NOME, ORDPG, DEBIT, "
                       "CREDI) VALUES (?, ?, ?, ?, 0, ?, ?, 0, ?, ?)");
    db::Statement saldoMes(tx, "INSERT INTO CONCILIA_SALDO (DATA, CONTA, GRUPO, SALDO) VALUES (?, ?, ?, ?)");
    db::Statement caixa(tx, "INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (?, ?, ?, ?, ?)");
    db::Statement extrato(tx, "INSERT INTO ORDCAIBANCO (ID, CONTA, DTCONCILIA, DTCONTABILIZADO) VALUES (?, ?, ?, ?)");
    for (int e : op.entidades) {
        // The ID is raised with the account number but not reset for the next entity, so it stays
        // unique over the whole run.
        for (int c = 1; c <= op.contasPorEntidade; ++c, ++id) {
            // Entity, account number in four digits and its last digit as check digit: entity 1,
            // account 12 gives "10012-2".
            const QString conta = QStringLiteral("%1%2-%3").arg(e).arg(c, 4, 10, QLatin1Char('0')).arg(c % 10);
            // The sum of entity and account walks through the five banks: entity 1, account 4
            // gives index 0, written "001".
            const QString banco = QStringLiteral("%1").arg(bancos[(e + c) % bancos.size()], 3, 10, QLatin1Char('0'));
            const QString agencia = QStringLiteral("%1-%2").arg(rng.entre(1000, 9999)).arg(rng.entre(0, 9));
            db::exec(
                tx,
                "INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, NOME_COMPLETO, DTLAN, SALDOINICIAL, "
                "SALDOBANCO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
                {id, e, QStringLiteral("11111%1").arg(c + 1, 4, 10, QLatin1Char('0')), conta, banco, agencia,
                 QStringLiteral("CONTA MOVIMENTO %1").arg(c), QDate(op.ano, 1, 1)});
            ++r.contas;
            // Opening ledger balance, 1000.00 to 50000.00. It lives outside the month loop because
            // each month continues from the one before.
            Decimal saldo = centavos(rng, 100000, 5000000);
            for (int mes = 1; mes <= 12; ++mes) {
                const QDate fim(op.ano, mes, QDate(op.ano, mes, 1).daysInMonth());
                const QString mm = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
                selecao.execute({conta, mm});
                // Items of the four kinds; the bank balance follows so that both sides meet:
                // bank + k1 - k2 = ledger + k3 - k4.
                Decimal soma[5] = {Decimal(0, 2), Decimal(0, 2), Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)};
                for (int k = 0; k < op.itensPorConta; ++k) {
                    const int grupo = rng.entre(1, 4);
                    // Groups 3 and 4 change places between the stored group and the kind in the
                    // equation above: an item stored as group 3 is summed as k4, and one stored as
                    // group 4 as k3.
                    const int tipo = grupo == 3 ? 4 : grupo == 4 ? 3 : grupo;
                    const Decimal valor = centavos(rng, 100, 500000);
                    soma[tipo] += valor;
                    // Groups 1 and 4 are kinds 1 and 3, the ones added in the equation, and go to
                    // CREDI; the other two are subtracted and go to DEBIT.
                    const bool credito = grupo == 1 || grupo == 4;
                    // Values inside the braces are evaluated left to right, so the day is drawn
                    // before the cheque number. Swapping columns that draw would change the
                    // generated data. The upper bound fim.day() keeps the day valid in short
                    // months.
                    item.execute({fim, conta, grupo, QDate(op.ano, mes, rng.entre(1, fim.day())),
                                  QString::number(rng.entre(1, 999999)), QStringLiteral("LANCAMENTO %1").arg(k + 1),
                                  credito ? Decimal(0, 2) : valor, credito ? valor : Decimal(0, 2)});
                    ++r.itens;
                }
                // The ledger moves by -500.00 to +800.00 a month, whatever the outstanding items
                // add up to.
                saldo += centavos(rng, -50000, 80000);
                // The equation solved for the bank. With ledger 1000.00 and kinds 50.00, 20.00,
                // 10.00 and 5.00 the bank is 975.00, and both sides give 1005.00. A change of sign
                // here must go with the kinds above.
                const Decimal banco_ = saldo - soma[1] + soma[2] + soma[3] - soma[4];
                // Balances share the group column with the items' numbering: 5 is the ledger side
                // and 0 the bank side, outside the 1 to 4 of the items.
                saldoMes.execute({fim, conta, 5, saldo});
                saldoMes.execute({fim, conta, 0, banco_});
                r.saldos += 2;
                // The month's cash-book movements of the account (a deposit and a payment) and the
                // bank-statement line reconciled at the month's end: the accounts form lists the
                // accounts with movement up to the month.
                const QDate dia(op.ano, mes, 1 + (c + mes) % fim.day());
                caixa.execute({++reg, conta, dia, Decimal(0, 2), movimentoCaixa(mes, c, 1)});
                caixa.execute({++reg, conta, dia, movimentoCaixa(mes, c, 2), Decimal(0, 2)});
                extrato.execute({++idBanco, conta, fim, dia});
                r.movimentosCaixa += 2;
            }
        }
        // Fund numbers run on across entities, while f, used in the name, starts again at 1 in
        // each.
        for (int f = 1; f <= op.fundosPorEntidade; ++f) {
            ++codfi;
            const int classe = rng.entre(1, 22);
            const int mesEnvio = rng.entre(1, 12);
            // MESANOENVIO and the first application share the drawn month: month 3 of 2015 gives
            // "03/2015" and 1 March. Dividing by 7.0 gives quota quantities with long fractions,
            // by 100.0 unit values with two decimals.
            db::exec(
                tx,
                "INSERT INTO TABFUNDOINVEST (CODFI, EMPRESA, MESANOENVIO, TIPOENVIO, CNPJ, NOMEFUNDO, FUNDOTIPO, "
                "RENDAFIXA, LIMITEPERCCMN, PERCINVESTIDO, PERCAUTORIZADO, PATRIMONIOLIQUIDO, QTDCOTISTAS, "
                "PRAZORESGATETIPO, PRAZORESGATE, DTAPLICINICIAL, VLRAPLICINICIAL, QTDINICIALCOTAS, "
                "VLRINICIALUNITCOTA) VALUES (?, ?, ?, 'I', ?, ?, 'C', ?, 100, ?, 50, ?, ?, 'DIA', ?, ?, ?, ?, ?)",
                {codfi, e, QStringLiteral("%1/%2").arg(mesEnvio, 2, 10, QLatin1Char('0')).arg(op.ano), cnpj(rng),
                 QStringLiteral("FUNDO %1 DA ENTIDADE %2").arg(f).arg(e), classe, centavos(rng, 100, 5000),
                 centavos(rng, 1000000, 900000000), rng.entre(1, 5000), rng.entre(0, 90), QDate(op.ano, mesEnvio, 1),
                 centavos(rng, 100000, 10000000), rng.entre(1, 99999) / 7.0, rng.entre(100, 9999) / 100.0});
            // From here on, one row in each of the six provider tables, tied to the fund by CODFI
            // and with its own drawn registration number.
            db::exec(tx,
                     "INSERT INTO TABFUNDOINVCUSTOD (CODFI, CNPJ, NOMECUSTODIANTE, TOTPATRIMCUSTODIANTE, TEMPOATUACAO) "
                     "VALUES (?, ?, 'CUSTODIANTE', ?, ?)",
                     {codfi, cnpj(rng), centavos(rng, 1000000, 900000000), rng.entre(1, 300)});
            db::exec(tx,
                     "INSERT INTO TABFUNDOINVCORRET (CODFI, CNPJ, NOMECORRETORA, TEMPOATUACAO) VALUES (?, ?, "
                     "'CORRETORA', ?)",
                     {codfi, cnpj(rng), rng.entre(1, 300)});
            db::exec(tx,
                     "INSERT INTO TABFUNDOINVCONSULT (CODFI, CNPJ, NOMECONSULTORIA, TEMPOATUACAO) VALUES (?, ?, "
                     "'CONSULTORIA', ?)",
                     {codfi, cnpj(rng), rng.entre(1, 300)});
            db::exec(tx,
                     "INSERT INTO TABFUNDOINVGESTOR (CODFI, CODTIP, CPFCNPJ, NOMEGESTOR, TOTPATRIMGESTOR, "
                     "TEMPOATUACAO) VALUES (?, '01', ?, 'GESTORA', ?, ?)",
                     {codfi, cnpj(rng), centavos(rng, 1000000, 900000000), rng.entre(1, 300)});
            db::exec(tx,
                     "INSERT INTO TABFUNDOINVADMIN (CODFI, CNPJ, NOMEADMINISTRADORA, TOTPATRIMADMIN, TEMPOATUACAO) "
                     "VALUES (?, ?, 'ADMINISTRADORA', ?, ?)",
                     {codfi, cnpj(rng), centavos(rng, 1000000, 900000000), rng.entre(1, 300)});
            db::exec(tx,
                     "INSERT INTO TABFUNDOINVDISTR (CODFI, CNPJ, NOMEDISTRIBUIDOR, TEMPOATUACAO) VALUES (?, ?, "
                     "'DISTRIBUIDORA', ?)",
                     {codfi, cnpj(rng), rng.entre(1, 300)});
            ++r.fundos;
            // Movements cover the twelve months, also those before the month of sending.
            for (int mes = 1; mes <= 12; ++mes) {
                // The movement number is raised in the first value of the braces, and the document
                // number further on reads it already raised. This rests on the left-to-right order
                // of a braced list.
                db::exec(tx,
                         "INSERT INTO TABFUNDOINVESTMOV (CODMOV, CODFI, MES, PERCINVESTIDO, RESGATE, REINVESTIMENTO, "
                         "RENDIMENTOPERIODO, RENDIMENTOTOTAL, SALDO, NUMERODOCUMENTOAPR, VALUEATRISK, VOLATILIDADE, "
                         "FATORELEVANTE, PROVISIONAMENTO, QTDCOTAS, VALORUNITCOTA, QTDCOTISTAS, PATRIMONIOLIQUIDO) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, ?, ?, ?, ?)",
                         {++codmov, codfi, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')),
                          centavos(rng, 100, 5000), centavos(rng, 0, 100000), centavos(rng, 0, 100000),
                          centavos(rng, 0, 100000), centavos(rng, 0, 1000000), centavos(rng, 100000, 90000000),
                          QStringLiteral("APR %1/%2").arg(codmov).arg(op.ano), centavos(rng, 0, 10000),
                          centavos(rng, 0, 5000), rng.entre(1, 9999999) / 13.0, rng.entre(100, 9999) / 100.0,
                          rng.entre(1, 5000), centavos(rng, 1000000, 900000000)});
                ++r.movimentos;
            }
        }
    }
    // The databases' numbering of new rows continues after the generated ones.
    for (const auto& [gerador, ultimo] : {std::pair{QStringLiteral("GEN_TABFUNDOINVEST"), codfi},
                                          std::pair{QStringLiteral("GEN_TABFUNDOINVESTMOV"), codmov}}) {
        // A step of 0 reads the generator without moving it.
        const int atual = db::scalar(tx, "SELECT GEN_ID(" + gerador + ", 0) FROM RDB$DATABASE").toInt();
        // GEN_ID adds a step rather than setting a value: at 10, with 34 the last number used, it
        // adds 24. A generator already further on is left alone. Firebird keeps generator steps
        // outside transaction control, so a rollback would not undo them.
        if (ultimo > atual)
            db::scalar(tx, "SELECT GEN_ID(" + gerador + ", CAST(? AS INTEGER)) FROM RDB$DATABASE", {ultimo - atual});
    }
    tx.commit();
    return r;
}

// The default entity is cleared before the municipality's are added, and itensPorConta keeps its
// default at any scale. The seed takes one draw from the run's shared sequence, so stages that
// draw from it later depend on this one having run.
Etapa etapaConciliacao() {
    return {QStringLiteral("conciliacao-fundos"), [](Contexto& c) {
                OpcoesConciliacao op;
                op.ano = c.opcoes.ano;
                op.entidades.clear();
                for (const auto& e : c.municipio.entidades) op.entidades << e.empresa;
                op.contasPorEntidade = 3 * c.opcoes.escala;
                op.fundosPorEntidade = 2 * c.opcoes.escala;
                op.semente = c.rng.next();
                geraConciliacao(c.exercicio, op);
            }};
}

}  // namespace zovran::datagen
