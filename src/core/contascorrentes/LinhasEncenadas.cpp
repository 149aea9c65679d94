/*
 * Rebuilds in memory the rows a caller has inserted, from the values it bound. The constructor
 * takes the table's description; the first acrescenta matches its columns to the values by name,
 * and later calls reuse those positions, so they must bring the same columns in the same order.
 * The first doubt clears certas_ for good, and later calls then do nothing.
 */
#include "core/contascorrentes/LinhasEncenadas.h"

#include "platform/db/StoredForm.h"

namespace zovran::contascorrentes {

LinhasEncenadas::LinhasEncenadas(db::Transaction& tx, const QString& tabela)
    : tabela_(db::Statement(tx, QStringLiteral("SELECT * FROM ") + tabela).columns()),
      preenchidas_(db::columnsFilledByTheTable(tx, tabela)) {}

void LinhasEncenadas::acrescenta(const std::vector<std::pair<QString, db::Value>>& valores) {
    if (!certas_) return;
    if (!colunas_) {
        std::vector<db::Column> colunas;
        for (const db::Column& c : tabela_.all()) {
            if (c.name.compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0) continue;
            int origem = -1;
            for (size_t i = 0; i < valores.size(); ++i)
                if (valores[i].first.compare(c.name, Qt::CaseInsensitive) == 0) origem = int(i);
            // This depends on the columns alone, so it is settled at the first row, before any is
            // kept.
            if (origem < 0 && preenchidas_.contains(c.name, Qt::CaseInsensitive)) {
                certas_ = false;
                return;
            }
            colunas.push_back(c);
            origem_.push_back(origem);
        }
        colunas_ = std::make_shared<const db::ColumnSet>(tabela_.datasetName(), std::move(colunas));
    }
    db::Row linha(colunas_);
    for (size_t i = 0; i < origem_.size(); ++i) {
        if (origem_[i] < 0) continue;
        auto armazenado = db::storedForm(colunas_->at(int(i)), valores[size_t(origem_[i])].second);
        if (!armazenado) {
            certas_ = false;
            // The rows already kept go too: a partial list would pass for the whole table.
            linhas_.clear();
            return;
        }
        linha.values()[i] = std::move(*armazenado);
    }
    linhas_.push_back(std::move(linha));
}

}  // namespace zovran::contascorrentes
