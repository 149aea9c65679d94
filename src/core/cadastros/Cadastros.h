#pragma once
// The "CADASTROS-CONTABEIS" package: the month's register file of the court (root
// CadastrosContabeis) with its nine lists: application codes, bank domiciles, creditors and
// suppliers, generic inscriptions, empenho histories, conventions, contracts and the amendments of
// both. gera() writes the normal file and, when registers are marked for re-sending in the month
// and the user confirms, the re-send file. In a joint run both carry the other entities' registers
// staged by the incorporation (QVL_CAD_ tables).
#include "core/monthly/Mensal.h"

#include <QString>
#include <QStringList>

namespace zovran::cadastros {

// A free number-and-year text (process or act number) as digits + "/" + four-digit year:
// "45/99" -> "45/1999", "123/2014" stays, "12/5" -> "12/2005"; a text without a year part gets the
// exercise year; a text without any digit gives "0/0000".
QString FORMATA(const QString& texto, const QString& exercicio);

// A postal code of exactly eight digits (other characters dropped) in the court's form "00000-000";
// false (text unchanged) otherwise.
bool FORMATA_CEP(QString& cep);

// The punctuated CPF (11 digits) or CNPJ (first 14 of 14 or more digits); empty for other counts.
QString FORMATA_DOCUMENTO(const QString& documento);

// Rewrites every supplier document that FORMATA_DOCUMENTO punctuates differently (one bound update
// per changed supplier, committed together). Returns the number of suppliers changed.
int CORRIGE_DOCUMENTOS_FORNECEDORES(db::Connection& cn);

// Modality code of a contract from its MODALI text (empty: 9; first matching fragment; none: 0).
int codigoModalidade(const QString& modali);

// The delivered file's name (without folder).
QString nomeArquivoCadastros(const QString& combotipo, const QString& anoLayout, int mes, bool reenvio);

class PacoteCadastros : public monthly::PacoteMensal {
public:
    monthly::Pacote pacote() const override { return monthly::Pacote::Cadastros; }
    QStringList gera(monthly::MonthlyRun& run) override;
};

// One file: reenvio false the month's registers, true the registers marked for re-sending.
// Returns the path written, or empty when no file was written.
QString cadastros(monthly::MonthlyRun& run, bool reenvio);

// Whether any of the eight marked registers has a row marked for re-sending in the month.
bool temReenvio(db::Connection& cn, int mes);

}  // namespace zovran::cadastros
