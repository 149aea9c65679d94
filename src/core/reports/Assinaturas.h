#pragma once
// The report signatures kept per entity: up to three blocks (left, centre, right), each with a name,
// a position and a CPF, in the signature file "ASSINATURA_RELATORIO.XML" stored in the exercise
// database (one file for every entity; record "0" for the consolidated view). The signature dialog
// edits it through CadastroAssinaturas; the report dialogs read it through VerificaAssinatura.
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zovran::reports {

enum class LadoAssinatura { Esquerda = 0, Centro = 1, Direita = 2 };
constexpr std::array<LadoAssinatura, 3> kLadosAssinatura{LadoAssinatura::Esquerda, LadoAssinatura::Centro,
                                                         LadoAssinatura::Direita};
// "ESQUERDA", "CENTRO", "DIREITA": the suffix of the block's fields.
QString sufixoLado(LadoAssinatura lado);
// "ESQ", "CEN", "DIR" (the slot names of the dialog); nothing for any other text.
std::optional<LadoAssinatura> ladoPorSlot(const QString& slot);

// The roles whose officer may fill a block, in the order of the role lists (index 0 is none):
// "", "AUTORIDADE", "CONTADOR", "TESOUREIRO", "AUTORIZADOR DE DESPESA", "SECRETÁRIO DE FINANÇAS".
const QStringList& papeisAssinatura();

struct BlocoAssinatura {
    bool faz = true;
    QString nome, cargo, cpf;
    int tipo = 0;  // index of the role list

    bool operator==(const BlocoAssinatura&) const = default;
};
using BlocosAssinatura = std::array<BlocoAssinatura, 3>;

// The entity code of an item of the entity list ("12 - NOME", "0 - CONSOLIDADO"): every digit
// before " - " (the whole text when there is no " - "), as a plain number without leading zeros
// ("05" gives "5", "123 - FUNDO" gives "123"). No digit gives "0".
QString codigoItemEmpresa(const QString& item);

// The entity list: "0 - CONSOLIDADO" and, for every entity in code order, "EMPRESA - NOME" in upper
// case; empty when there is no entity.
QStringList itensEmpresa(db::Connection& cn);

// The officer of a role in the entity's TABEMPRESA row (name, position, CPF; tipo := the role's
// index). Nothing for the empty or an unknown role, a code that is no number, or no such row (as
// for the consolidated "0").
std::optional<BlocoAssinatura> oficialDoPapel(db::Connection& cn, const QString& codigoEmpresa, const QString& papel);

class CadastroAssinaturas {
public:
    // pastaD: the folder of path code "D" (the file's local name is pastaD + the file name).
    CadastroAssinaturas(db::Connection& cn, QString pastaD, datapacket::Table& cds);

    // Removes the filter and loads the stored file; when none is stored, an empty one is created
    // and stored at once. Errors (database, unreadable packet) reach the caller.
    void carrega();
    // The record of the entity code (the normalised form), or nothing.
    std::optional<BlocosAssinatura> registro(const QString& codigoEmpresa) const;
    // Edits the entity's record (inserts it when there is none) with the blocks and stores the
    // whole file.
    void grava(const QString& codigoEmpresa, const BlocosAssinatura& blocos);

    datapacket::Table& tabela() { return cds_; }

private:
    std::optional<int> linha(const QString& codigoEmpresa) const;
    db::Connection& cn_;
    QString pastaD_;
    datapacket::Table& cds_;
};

}  // namespace zovran::reports
