#include "core/incorporation/Destino.h"

#include "platform/db/Errors.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"

#include <QStringList>

namespace zovran::incorporation {

void Linha::set(const QString& coluna, const db::Value& valor)
{
    const db::Value v = valor.kind() == db::Value::Kind::Text && valor.get<QString>().isEmpty() ? db::Value() : valor;
    for (auto& [nome, atual] : valores_)
        if (nome == coluna) {
            atual = v;
            return;
        }
    valores_.emplace_back(coluna, v);
}

const db::Value& Linha::get(const QString& coluna) const
{
    static const db::Value nulo;
    for (const auto& [nome, v] : valores_)
        if (nome == coluna)
            return v;
    return nulo;
}

bool Linha::tem(const QString& coluna) const
{
    for (const auto& [nome, v] : valores_)
        if (nome == coluna)
            return !v.isNull();
    return false;
}

std::optional<QString> DestinoMemoria::grava(const Linha& linha)
{
    linhas_.push_back(linha);
    return std::nullopt;
}

struct DestinoBanco::Impl {
    db::Transaction& tx;
    // The columns of each table, read once from a prepared SELECT that is never run.
    QHash<QString, std::shared_ptr<const db::ColumnSet>> colunas;
    // One INSERT per table and column list, prepared once and rebound for every row.
    std::map<QString, db::Statement> insercoes;

    const db::ColumnSet& colunasDe(const QString& tabela)
    {
        auto it = colunas.constFind(tabela);
        if (it == colunas.constEnd()) {
            // The table name comes from the section table, never from the file.
            db::Statement st(tx, QStringLiteral("SELECT * FROM %1").arg(tabela), tabela);
            it = colunas.insert(tabela, st.sharedColumns());
        }
        return **it;
    }
};

DestinoBanco::DestinoBanco(db::Transaction& tx) : d(std::make_unique<Impl>(Impl{tx, {}, {}})) {}
DestinoBanco::~DestinoBanco() = default;

void DestinoBanco::exigeColuna(const QString& tabela, const QString& coluna)
{
    if (d->colunasDe(tabela).indexOf(coluna) < 0)
        throw ErroConversao(QStringLiteral("%1: Field '%2' not found").arg(tabela, coluna));
}

std::optional<QString> DestinoBanco::grava(const Linha& linha)
{
    const db::ColumnSet& cols = d->colunasDe(linha.tabela());
    QStringList nomes;
    db::Params valores;
    for (const auto& [coluna, valor] : linha.valores()) {
        const int i = cols.indexOf(coluna);
        if (i < 0)
            throw ErroConversao(QStringLiteral("%1: Field '%2' not found").arg(linha.tabela(), coluna));
        try {
            valores.push_back(db::coerceToColumn(cols.at(i), valor, linha.tabela()));
        } catch (const db::DbError& e) {
            throw ErroConversao(e.message());
        }
        nomes << coluna;
    }
    const QString chave = linha.tabela() + u'(' + nomes.join(u',');
    auto st = d->insercoes.find(chave);
    if (st == d->insercoes.end()) {
        const QStringList marcas(nomes.size(), QStringLiteral("?"));
        st = d->insercoes
                 .emplace(chave, db::Statement(d->tx,
                                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(linha.tabela(), nomes.join(QStringLiteral(", ")),
                                                        marcas.join(QStringLiteral(", "))),
                                               linha.tabela()))
                 .first;
    }
    try {
        st->second.execute(valores);
    } catch (const db::EngineError& e) {
        // The engine refused this row (a text too long, a key taken): the load goes on and counts it.
        return e.message();
    }
    return std::nullopt;
}

} // namespace zovran::incorporation
