/*
 * Keeps the signature blocks of each entity as one record of a table stored in the exercise
 * database, and can fill a block from the officer columns of the entity's row. Field names are a
 * prefix plus the suffix of the side, so reading and writing go through the same suffix function.
 * The table belongs to the caller and is shared by reference. Call carrega before the others:
 * grava stores the whole table, so records not loaded beforehand would be missing from what it
 * writes.
 */
#include "core/reports/Assinaturas.h"

#include "core/datafiles/ArquivosBanco.h"
#include "platform/db/Statement.h"

namespace zovran::reports {

namespace {

// The officer columns of TABEMPRESA per role (index of the role list).
struct ColunasPapel {
    const char* nome;
    const char* cargo;
    const char* cpf;
};
// Runs parallel to papeisAssinatura: "CONTADOR" is index 2 there and NOME_CONT, CARGO_CONTADOR,
// CPF_CONT here. A role added or moved in one list must be added or moved in the other. The null
// entry at 0 is not read, because oficialDoPapel refuses that index.
constexpr ColunasPapel kColunas[] = {
    {nullptr, nullptr, nullptr},
    {"NOME_AUTORID", "CARGO_AUTORID", "CPF_AUTORID"},
    {"NOME_CONT", "CARGO_CONTADOR", "CPF_CONT"},
    {"NOME_TESOU", "CARGO_TESOU", "CPF_TESOU"},
    {"NOME_ORDENA", "CARGO_ORDENA", "CPF_ORDENA"},
    {"NOME_FINAN", "CARGO_FINAN", "CPF_FINAN"},
};

const QString kCodEmpresa = QStringLiteral("COD_EMPRESA");

}  // namespace

QString sufixoLado(LadoAssinatura lado) {
    switch (lado) {
        case LadoAssinatura::Esquerda:
            return QStringLiteral("ESQUERDA");
        case LadoAssinatura::Centro:
            return QStringLiteral("CENTRO");
        case LadoAssinatura::Direita:
            return QStringLiteral("DIREITA");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

std::optional<LadoAssinatura> ladoPorSlot(const QString& slot) {
    if (slot == QLatin1String("ESQ")) return LadoAssinatura::Esquerda;
    if (slot == QLatin1String("CEN")) return LadoAssinatura::Centro;
    if (slot == QLatin1String("DIR")) return LadoAssinatura::Direita;
    return std::nullopt;
}

// The position in this list is what the TIPO_ fields store, so changing the order would give saved
// records another role.
const QStringList& papeisAssinatura() {
    static const QStringList p{QString(),
                               QStringLiteral("AUTORIDADE"),
                               QStringLiteral("CONTADOR"),
                               QStringLiteral("TESOUREIRO"),
                               QStringLiteral("AUTORIZADOR DE DESPESA"),
                               QStringLiteral("SECRETÁRIO DE FINANÇAS")};
    return p;
}

QString codigoItemEmpresa(const QString& item) {
    // The first separator ends the code, so a name with its own dash does no harm: "12 - FUNDO -
    // SAUDE" still gives "12".
    const qsizetype fim = item.indexOf(QLatin1String(" - "));
    const QString codigo = fim < 0 ? item : item.left(fim);
    // Every digit of the code counts: "123 - FUNDO" is entity 123, not 12.
    return datafiles::codigoAssinatura(codigo);
}

QStringList itensEmpresa(db::Connection& cn) {
    QStringList itens;
    const auto rows = db::query(cn, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    // The consolidated item is added only when at least one entity exists, so an empty table gives
    // a truly empty list.
    if (rows.empty()) return itens;
    itens << QStringLiteral("0 - CONSOLIDADO");
    for (const auto& r : rows)
        itens << (r["EMPRESA"].toString() + QStringLiteral(" - ") + r["NOME"].toTrimmed()).toUpper();
    return itens;
}

std::optional<BlocoAssinatura> oficialDoPapel(db::Connection& cn, const QString& codigoEmpresa, const QString& papel) {
    // An unknown role gives -1 and the empty one 0; both stop here, which also keeps the index
    // into kColunas within range.
    const int tipo = int(papeisAssinatura().indexOf(papel));
    if (tipo <= 0) return std::nullopt;
    bool ok = false;
    const int empresa = codigoEmpresa.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const ColunasPapel& c = kColunas[tipo];
    // The column names come from the table above, never from the user.
    const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM TABEMPRESA WHERE EMPRESA = ?")
                            .arg(QLatin1String(c.nome), QLatin1String(c.cargo), QLatin1String(c.cpf));
    const auto rows = db::query(cn, sql, {empresa});
    if (rows.empty()) return std::nullopt;
    // The block keeps the default faz = true, so one filled from a role comes back switched on.
    BlocoAssinatura b;
    b.nome = rows.front()[0].toTrimmed();
    b.cargo = rows.front()[1].toTrimmed();
    b.cpf = rows.front()[2].toTrimmed();
    b.tipo = tipo;
    return b;
}

// Connection and table are held by reference and must outlive this object.
CadastroAssinaturas::CadastroAssinaturas(db::Connection& cn, QString pastaD, datapacket::Table& cds)
    : cn_(cn), pastaD_(std::move(pastaD)), cds_(cds) {}

void CadastroAssinaturas::carrega() {
    cds_.clearFilter();
    const QString arquivo = pastaD_ + datafiles::ARQUIVO_ASSINATURA;
    if (datafiles::XML_DB_EXISTE(cn_, arquivo)) {
        datafiles::LOAD_XML_DB(cn_, cds_, arquivo);
        cds_.clearFilter();
    } else {
        // On first use the columns are defined and the empty table is stored, so later calls find
        // a file to load.
        cds_.define(datafiles::camposAssinatura());
        datafiles::SAVE_XML_DB(cn_, cds_, arquivo);
    }
}

// Finds the row of an entity. A table whose columns are not defined yet counts as having no
// record, and the first match is taken if there are several.
std::optional<int> CadastroAssinaturas::linha(const QString& codigoEmpresa) const {
    if (!cds_.hasField(kCodEmpresa)) return std::nullopt;
    const auto rows = cds_.rowsWhere(kCodEmpresa, codigoEmpresa);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<BlocosAssinatura> CadastroAssinaturas::registro(const QString& codigoEmpresa) const {
    const auto r = linha(codigoEmpresa);
    if (!r) return std::nullopt;
    BlocosAssinatura b;
    for (LadoAssinatura lado : kLadosAssinatura) {
        const QString s = sufixoLado(lado);
        // The enumerator values 0, 1 and 2 serve as array positions, here and in grava.
        BlocoAssinatura& x = b[size_t(lado)];
        x.faz = cds_.boolean(*r, QStringLiteral("FAZ_") + s);
        x.nome = cds_.text(*r, QStringLiteral("NOME_") + s);
        x.cargo = cds_.text(*r, QStringLiteral("CARGO_") + s);
        x.cpf = cds_.text(*r, QStringLiteral("CPF_") + s);
        x.tipo = int(cds_.integer(*r, QStringLiteral("TIPO_") + s));
    }
    return b;
}

void CadastroAssinaturas::grava(const QString& codigoEmpresa, const BlocosAssinatura& blocos) {
    // Lets a record be written to a table that has no columns yet.
    if (!cds_.hasField(kCodEmpresa)) cds_.define(datafiles::camposAssinatura());
    const auto existente = linha(codigoEmpresa);
    // Reusing the row found keeps one record per entity; a new row is appended only for a code
    // without one.
    const int r = existente ? *existente : cds_.append();
    cds_.setValue(r, kCodEmpresa, codigoEmpresa);
    for (LadoAssinatura lado : kLadosAssinatura) {
        const QString s = sufixoLado(lado);
        const BlocoAssinatura& x = blocos[size_t(lado)];
        cds_.setValue(r, QStringLiteral("FAZ_") + s, x.faz);
        cds_.setValue(r, QStringLiteral("NOME_") + s, x.nome);
        cds_.setValue(r, QStringLiteral("CARGO_") + s, x.cargo);
        cds_.setValue(r, QStringLiteral("CPF_") + s, x.cpf);
        cds_.setValue(r, QStringLiteral("TIPO_") + s, std::int64_t(x.tipo));
    }
    datafiles::SAVE_XML_DB(cn_, cds_, pastaD_ + datafiles::ARQUIVO_ASSINATURA);
}

}  // namespace zovran::reports
