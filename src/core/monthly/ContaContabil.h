#pragma once
// The "CONTA-CONTABIL" package: the month's trial balance as the court's conta-contábil file
// (root BalanceteContabilGeral, "_13"/"_14" for the closing months), isolated, joint or in group
// mode. verifica() holds the package step's checks (joint entities, the month-13 events check, an
// earlier error); gera() is the generator: the recalculation question, CALCULA_BALANCETE, the
// entity and totals checks, the month-14 kept accounts, the records and the file.
#include "core/monthly/Mensal.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

namespace zovran::monthly {

// "C" for a negative amount, "D" for a positive one; for zero the account's nature, else by the
// first digit of the code (1 D, 2 C, 3 D, 4 C, 5 D, 6 C); empty otherwise.
QString NATUREZA_SALDO(const QString& dc, const QString& balco, const Decimal& valor);

// The delivered file's name (without folder) for a month and package type.
QString nomeArquivoContaContabil(const QString& combotipo, const QString& anoLayout, int mes);

class PacoteContaContabil : public PacoteMensal {
public:
    Pacote pacote() const override { return Pacote::Contabil; }
    bool verifica(MonthlyRun& run) override;
    QStringList gera(MonthlyRun& run) override;
};

}  // namespace zovran::monthly
