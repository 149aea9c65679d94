// The trial-balance window's drill-down: a double click on a grid row prints the ledger of the
// row's account for the chosen month, through the ledger dialog that is never shown.
#include "core/reports/BalanceteZovran.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

namespace zovran::reports {

namespace {

QString texto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The earliest date of the closing entries of the types; nothing when there is none.
std::optional<QDate> primeiroEncerramento(db::Connection& cn, int de, int ate) {
    std::optional<QDate> data;
    db::Transaction tx(cn);
    db::forEachRow(tx, QStringLiteral("SELECT MIN(DATAE) AS DATAE FROM CONDIA_TCE WHERE IE BETWEEN ? AND ?"),
                   db::Params{de, ate}, [&](const db::Row& r) {
                       if (!r["DATAE"].isNull()) data = r["DATAE"].toDate();
                   });
    tx.commit();
    return data;
}

}  // namespace

std::optional<SelecaoRazao> BalanceteZovran::imprimeRazaoDaLinha() {
    if (!aberto_) return std::nullopt;
    if (atual_ < 0 || atual_ >= int(visiveis_.size())) return std::nullopt;
    const LinhaBalancete& linha = linhas_[size_t(visiveis_[size_t(atual_)])];
    // A synthetic account holds no entries of its own: its ledger would be empty.
    if (linha.D_C.isEmpty() || linha.TIPO == QLatin1String("S")) {
        msg::info(
            QStringLiteral("PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA ANALITICA! "
                           "ESSA CONTA É SINTÉTICA!"));
        return std::nullopt;
    }

    // The period of the month.
    const int a = ano().toInt();
    const int m = RzMes;
    QDate de, ate;
    if (m <= 0) {
        de = ate = QDate(a, 1, 1);
    } else if (m <= 12) {
        de = QDate(a, m, m == 1 ? 2 : 1);
        ate = QDate(a, m, comum::ULTIMO_DIA_MES(quint16(m), quint16(a)));
    } else {
        const auto data = m == 13 ? primeiroEncerramento(cn_, 32, 33) : primeiroEncerramento(cn_, 34, 34);
        if (!data) {
            msg::warning(m == 13 ? QStringLiteral("Não foi encontrado nenhum lançamento de encerramento! Portanto não "
                                                  "será possível calcular o balancete!")
                                 : QStringLiteral("Não foi encontrado nenhum lançamento de finalização! Portanto não "
                                                  "será possível calcular o balancete!"));
            return std::nullopt;
        }
        de = m == 15 ? QDate(a, 1, 2) : QDate(data->year(), data->month(), 1);
        ate = *data;
    }

    // The ledger dialog as the drill-down fills it.
    SelecaoRazao s;
    s.editempresa = editempresa;
    if (!editempresa.isEmpty()) s.REntidade = SelecaoRazao::Entidade;
    s.dbbalco = linha.BALCO;
    for (int tipo : tiposRazao(cn_)) {
        const bool marca = m == 13   ? (tipo == 32 || tipo == 33)
                           : m == 14 ? tipo == 34
                           : m == 15 ? true
                                     : (tipo != 32 && tipo != 33 && tipo != 34);
        if (marca) s.tipos << tipo;
    }
    if (m == 13 || m == 14 || m == 15) s.Tag = m;
    s.de = texto(de);
    s.ate = texto(ate);
    if (imprimeRazao) imprimeRazao(s);
    return s;
}

}  // namespace zovran::reports
