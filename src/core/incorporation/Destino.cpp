#include "core/incorporation/Destino.h"

#include "platform/db/Errors.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"

#include <QStringList>

namespace zovran::incorporation {

void Linha::set(const QString& coluna, const db::Value& valor) {
    const db::Value v = valor.kind() == db::Value::Kind::Text && valor.get<QString>().isEmpty() ? db::Value() : valor;
    for (auto& [nome, atual] : valores_)
        if (nome == coluna) {
            atual = v;
            return;
        }
    valores_.emplace_back(coluna, v);
}

const db::Value& Linha::get(const QString& coluna) const {
    static const db::Value nulo;
    for (const auto& [nome, v] : valores_)
        if (nome == coluna) return v;
    return nulo;
}

bool Linha::tem(const QString& coluna) const {
    for (const auto& [nome, v] : valores_)
        if (nome == coluna) return !v.isNull();
    return false;
}

void DestinoMemoria::grava(const Linha& linha) { linhas_.push_back(linha); }

struct DestinoBanco::Impl {
    // A table's columns, read once from a prepared SELECT that is never run, the index of each
    // column name the mapping writes, and one INSERT per column list, prepared once and rebound
    // for every row.
    struct Tabela {
        std::shared_ptr<const db::ColumnSet> colunas;
        QHash<QString, int> indices;  // -1: the table lacks the column
        std::map<std::vector<int>, db::Statement> insercoes;
        // The insert of the table's last row: the next row of a kind usually has its columns.
        const std::vector<int>* ultimaChave = nullptr;
        db::Statement* ultimaInsercao = nullptr;

        int indice(const QString& coluna) {
            auto it = indices.constFind(coluna);
            if (it == indices.constEnd()) it = indices.insert(coluna, colunas->indexOf(coluna));
            return *it;
        }
    };

    // A row taken and not written yet.
    struct Pendente {
        db::Statement* insercao;
        db::Params valores;
        QString tabela;
        int linhaXml;
    };
    static constexpr size_t kLote = 256;

    db::Transaction& tx;
    std::map<QString, Tabela> tabelas;
    std::vector<Pendente> pendentes;
    // The table asked for last: a record's columns are checked one after the other.
    QString ultimoNome;
    Tabela* ultima = nullptr;
    // The row being written: its values converted and their columns' indices (reused row by row).
    db::Params valores;
    std::vector<int> indices;

    Tabela& tabela(const QString& nome) {
        if (ultima && ultimoNome == nome) return *ultima;
        auto it = tabelas.find(nome);
        if (it == tabelas.end()) {
            // The table name comes from the section table, never from the file.
            db::Statement st(tx, QStringLiteral("SELECT * FROM %1").arg(nome), nome);
            it = tabelas.emplace(nome, Tabela{st.sharedColumns(), {}, {}, nullptr, nullptr}).first;
        }
        ultimoNome = nome;
        ultima = &it->second;
        return it->second;
    }
};

namespace {
ErroConversao semColuna(const QString& tabela, const QString& coluna) {
    return ErroConversao(QStringLiteral("%1: Field '%2' not found").arg(tabela, coluna));
}
}  // namespace

DestinoBanco::DestinoBanco(db::Transaction& tx) : d(std::make_unique<Impl>(Impl{tx, {}, {}, {}, nullptr, {}, {}})) {
    d->pendentes.reserve(Impl::kLote);
}
DestinoBanco::~DestinoBanco() = default;

void DestinoBanco::exigeColuna(const QString& tabela, const QString& coluna) {
    if (d->tabela(tabela).indice(coluna) < 0) throw semColuna(tabela, coluna);
}

void DestinoBanco::grava(const Linha& linha) {
    Impl::Tabela& t = d->tabela(linha.tabela());
    d->valores.clear();
    d->indices.clear();
    for (const auto& [coluna, valor] : linha.valores()) {
        const int i = t.indice(coluna);
        if (i < 0) throw semColuna(linha.tabela(), coluna);
        try {
            d->valores.push_back(db::coerceToColumn(t.colunas->at(i), valor, linha.tabela()));
        } catch (const db::DbError& e) {
            throw ErroConversao(e.message());
        }
        d->indices.push_back(i);
    }
    if (!t.ultimaChave || *t.ultimaChave != d->indices) {
        auto st = t.insercoes.find(d->indices);
        if (st == t.insercoes.end()) {
            QStringList nomes;
            for (const auto& [coluna, valor] : linha.valores()) nomes << coluna;
            const QStringList marcas(nomes.size(), QStringLiteral("?"));
            st = t.insercoes
                     .emplace(d->indices, db::Statement(d->tx,
                                                        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                            .arg(linha.tabela(), nomes.join(QStringLiteral(", ")),
                                                                 marcas.join(QStringLiteral(", "))),
                                                        linha.tabela()))
                     .first;
        }
        t.ultimaChave = &st->first;
        t.ultimaInsercao = &st->second;
    }
    d->pendentes.push_back(Impl::Pendente{t.ultimaInsercao, d->valores, linha.tabela(), linha.linhaXml()});
    if (d->pendentes.size() >= Impl::kLote) escreve();
}

void DestinoBanco::escreve() {
    // Taken out first: a failure of the database leaves nothing to be written twice.
    std::vector<Impl::Pendente> lote;
    lote.swap(d->pendentes);
    d->pendentes.reserve(Impl::kLote);
    for (Impl::Pendente& p : lote) {
        try {
            p.insercao->execute(p.valores);
        } catch (const db::EngineError& e) {
            // The engine refused this row (a text too long, a key taken): the load goes on and counts it.
            if (recusada) recusada(p.tabela, p.linhaXml, e.message());
        }
    }
}

}  // namespace zovran::incorporation
