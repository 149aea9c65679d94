/*
 * Gate and launcher for a monthly package whose file is built by an injected driver. The check
 * reads the client record, then the DESCRITOR rows of the previous exercise, then in the joint
 * type those of the other entities, and reports gaps as error lines in the run. Its result also
 * depends on lines already in that shared log. Generation does no checking itself and just hands
 * the run to the driver.
 */
#include "core/monthly/ContaCorrente.h"
#include "core/comum/TipoEntidade.h"

#include "platform/messages/MessageSink.h"

namespace zovran::monthly {

PacoteContaCorrente::PacoteContaCorrente(std::unique_ptr<ContasCorrentesDriver> driver,
                                         std::function<void()> abreCarregaXmlAnterior)
    : driver_(std::move(driver)), abreCarregaXmlAnterior_(std::move(abreCarregaXmlAnterior)) {}

bool PacoteContaCorrente::verifica(MonthlyRun& run) {
    db::Connection& cn = run.conexao();
    // Without a client row the check fails silently: no error line is added.
    const auto cli = db::query(cn, "SELECT FIRST 1 MEXER, CONSIDERA_ANOANT FROM CADCLI");
    if (cli.empty()) return false;
    // With MEXER 2024 the query below looks for EXERC "2023" and MES "14".
    const int mexer = cli.front()["MEXER"].toInt();
    const QString entidade = run.estado().ENTIDADE_SELECIONADA.trimmed();

    // The previous exercise's final-closing file of the entity.
    const bool anterior = !db::query(cn,
                                     "SELECT FIRST 1 MES FROM DESCRITOR WHERE EXERC = ? AND ENTIDADE_TULK = ? AND "
                                     "MES = '14'",
                                     {QString::number(mexer - 1), entidade})
                               .empty();
    // An "N" in CONSIDERA_ANOANT waives more than the previous exercise: it also turns off the
    // joint check of the other entities.
    bool verificaOutras = true;
    if (!anterior) {
        if (cli.front()["CONSIDERA_ANOANT"].toTrimmed() == QLatin1String("N")) {
            verificaOutras = false;
        } else {
            msg::warning(
                QStringLiteral("Existem XMLs (Conta-Corrente) da Entidade referente ao exercício anterior que "
                               "não foram carregados!"));
            // DESCRITOR is not queried again after this call, so the check still fails even if the
            // file was just loaded; the package has to be run again.
            if (abreCarregaXmlAnterior_) abreCarregaXmlAnterior_();
            // No file this time: the run must not record the package as delivered.
            run.erro(QStringLiteral("XML Conta-Corrente de encerramento do exercício anterior da Entidade ") +
                     entidade +
                     QStringLiteral(" não foi gerado nem carregado: o arquivo Conta-Corrente do mês não foi gerado."));
            return false;
        }
    }

    if (verificaOutras && run.estado().TIPO_CONJUNTO) {
        QString sql = QStringLiteral("SELECT EMPRESA, NOME, GERA_ZOVRAN FROM TABEMPRESA WHERE ") +
                      comum::sqlEntidadeForaDoTipo(QStringLiteral("TIPO"), comum::kTipoPrefeitura) +
                      QStringLiteral(
                          " AND EMPRESA NOT IN (SELECT EMPRESA FROM CADCLI WHERE EMPRESA IS NOT NULL) "
                          "AND (DATA_EXT IS NULL OR DATA_EXT >= ?)");
        // Values must follow the order of the placeholders: the date first, then the optional
        // code. With DATA_FIM_MES at 31 March, a DATA_EXT of 15 March excludes the entity.
        db::Params p{run.estado().DATA_FIM_MES};
        if (run.estado().GERA_CODIGO_ZOVRAN) {
            // The NULL branch is needed because in SQL NULL <> ? is not true, which would drop
            // entities without a code.
            sql += QStringLiteral(" AND ((CODZOVRAN <> ?) OR (CODZOVRAN IS NULL))");
            p.emplace_back(run.estado().CODZOVRAN.toInt());
        }
        sql += QStringLiteral(" ORDER BY EMPRESA");
        for (const auto& e : db::query(cn, sql, p)) {
            const QString emp = e["EMPRESA"].toString();
            if (!db::query(cn,
                           "SELECT FIRST 1 TIPO FROM DESCRITOR WHERE EXERC = ? AND MES = ? AND ENTIDADE_TULK = ? AND "
                           "TIPO = 'CORRENTE'",
                           {QString::number(mexer), run.MM(), emp})
                     .empty())
                continue;
            // The loop goes on after a gap, so one run lists every entity still lacking its file.
            run.erro(QStringLiteral("XML Conta-Corrente Isolado da Entidade ") + emp + u'-' + e["NOME"].toTrimmed() +
                     (e["GERA_ZOVRAN"].toTrimmed() == QLatin1String("S")
                          ? QStringLiteral(" não foi gerado para o Mês de Referencia")
                          : QStringLiteral(" não foi carregado para o Mês de Referencia")));
        }
    }
    // Lines of this check or of a package that ran before: no file.
    if (run.logErrosVazio()) return true;
    run.mostraAbaErros();
    return false;
}

QStringList PacoteContaCorrente::gera(MonthlyRun& run) {
    if (!driver_) return {};
    // Releases the driver's resources on normal return and on exception. The catch keeps a failing
    // release from leaving the destructor, which would terminate the program.
    struct Libera {
        ContasCorrentesDriver& d;
        ~Libera() {
            try {
                d.liberaRecursos();
            } catch (...) {}
        }
    } libera{*driver_};
    return driver_->contasCorrentes(run);
}

}  // namespace zovran::monthly
