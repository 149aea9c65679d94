#pragma once
// The statements of the register pick lists: suppliers, contracts, agreements and the amendments
// of contracts and agreements. Every typed value reaches the statement as a bound parameter; the
// SQL text holds only fixed parts.
#include "core/comum/Procedimentos.h"

#include <QString>

namespace zovran::lookups {

using Consulta = comum::SqlFragment;

// ---- Suppliers (DESFOR) ----

// The search options, by index: code, company name, trade name, CNPJ/CPF.
enum OpcaoFornecedor { FORN_CODIGO = 0, FORN_RAZAO, FORN_FANTASIA, FORN_DOCUMENTO };

// "select Codif as Codigo, ... from Desfor " with, when the trimmed text is not empty, the
// option's condition, then " order by Nome ascending". contem: the text may stand anywhere
// (filter "Contém"), otherwise it begins the value ("Começa"); the code takes the text as typed.
Consulta consultaFornecedores(int opcao, bool contem, const QString& texto);

// The option kept between uses: Compras.ini (in the settings folder), section FrmPesqFornecedor,
// key OPC. A missing key or a value that is not an option's index reads as the code option.
int leOpcaoFornecedor();
void gravaOpcaoFornecedor(int opcao);

// ---- Contracts (CONTRATOS) ----

struct FiltroContratos {
    QString codigo;  // "Nº Contrato" as the masked edit holds it ("0001/15"; "    /  " when blank)
    QString dtAss;   // "Dt. Assinatura" dd/mm/yyyy ("  /  /    " when blank)
    QString dtPub;   // "Dt. Publicação"
    QString objeto;  // exact object; a text beginning with ";" matches the objects ending with it
};
Consulta consultaContratos(const FiltroContratos& f);

// ---- Agreements and amendments: the whole register, sorted on the grid ----

extern const QString SQL_CONVENIOS;
extern const QString SQL_ADITAMENTOS_CONVENIO;
extern const QString SQL_ADITAMENTOS_CONTRATO;

// The agreement type of a row: "RECEBIDO" when TIPO is a whole number above 3, "CONCEDIDO" for
// any other whole number, empty when TIPO is empty or not a whole number.
QString TIPO_R_C(const QString& tipo);

}  // namespace zovran::lookups
