#pragma once
// The value mapping of an incorporation (CARREGA_VALOR): one record element of an incoming file
// onto the columns of its row, driven by the section table (Secoes.table.h), with the common
// rules of the contas-correntes sections and the trial-balance section.
#include "core/incorporation/Destino.h"
#include "core/incorporation/Estado.h"
#include "platform/xmlsafe/RecordReader.h"

namespace zovran::incorporation {

// Maps node and its subtree onto linha, by estado.TAGMASTER and estado.TAGPAI. Raises
// ErroConversao for a value that cannot be converted (a programme or month that is no number, a
// código de aplicação with a non-numeric part, a column the table lacks).
void CARREGA_VALOR(const xmlsafe::XmlNode& node, EstadoCarga& estado, Ambiente& ambiente, Destino& destino,
                   Linha& linha);

// Normal form of a código de aplicação: "110.000" -> "110000", "11000" -> "110000", "1" -> "1000";
// six characters or eight and more unchanged; blank -> "". Raises ErroConversao for a
// non-numeric number part.
QString RETORNA_APLICACAO(const QString& codigo);

// The trial-balance section's completeness (BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL, NATI,
// NATF all present); the names of what is missing, empty when complete.
QStringList faltamNoBalancete(const EstadoCarga& estado, const Linha& linha);

}  // namespace zovran::incorporation
