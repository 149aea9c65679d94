#pragma once
// The monthly packages of the bank reconciliations and of the investment funds.
//
// PacoteConciliacao ("CONCILIAÇÃO BANCÁRIA"): stages the balances and outstanding items of every
// bank account selected for the month (DESCON_CONCILIA.SIT 'S') from the procedures CONCILIA and
// CONCILIA_ZOVRAN into QVL_CONCILIA / QVL_CONCILIAMOV, writes one Conciliacao per bank account
// (ledger accounts with the same bank identification merged), and marks the balanced accounts as
// sent ('E') and locks them (DESCON.TRAVA_CONCILIA) when no error was found, committing the marks
// only once the file is written. A month with accounts already sent gives the complement file.
//
// PacoteFundos ("FUNDO DE INVESTIMENTO"): the fund register file and the fund movements file.
#include "core/monthly/Mensal.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

namespace zovran::conciliacao {

// "ZOVRAN_CONCILIACAO_" (or "ZOVRAN_CONCILIACAO_COMPLEMENTO_") + year + "_" + MM + "_ENT_" + entity + ".XML".
QString nomeArquivoConciliacao(bool complemento, const QString& ano, const QString& mm, const QString& entidade);
// A difference as the error line writes it: decimal point, no thousands separator, only the
// decimals needed (at most four): 40, 12.5, -0.0125.
QString textoDiferenca(const Decimal& v);
// A floating value as a four-decimal fixed-point number, ties to even.
Decimal quatroCasas(double v);

class PacoteConciliacao : public monthly::PacoteMensal {
public:
    monthly::Pacote pacote() const override { return monthly::Pacote::Conciliacao; }
    bool verifica(monthly::MonthlyRun& run) override;
    QStringList gera(monthly::MonthlyRun& run) override;
};

class PacoteFundos : public monthly::PacoteMensal {
public:
    // The window's two check boxes "Cadastro dos Fundos" and "Movimento dos Fundos"; both ticked
    // when the package is ticked.
    bool ckcadfundo = true;
    bool ckmovfundo = true;

    monthly::Pacote pacote() const override { return monthly::Pacote::Fundos; }
    bool verifica(monthly::MonthlyRun& run) override;
    QStringList gera(monthly::MonthlyRun& run) override;

    // The two generators; each returns the file it wrote (empty: none).
    QString FundoInvestCad(monthly::MonthlyRun& run, const QString& mes, const QString& ano);
    QString FundoInvestMov(monthly::MonthlyRun& run, const QString& mes);
};

}  // namespace zovran::conciliacao
