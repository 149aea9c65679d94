#pragma once
// The data view of a layout file: its records as rows of an in-memory table (Qrb) and the
// report layout that prints them.
#include "core/xmledit/Reconhecimento.h"
#include "platform/report/Report.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace zovran::xmledit {

// The client record's lines of every page header (CLNT1, CGC, ENDERE).
struct CabecalhoCliente {
    QString nome;
    QString cnpj;
    QString endereco;
};

enum class TipoVisao { Cadastros, ContasCorrentes, ContasContabeis, Planejamento, Inesperado };
// The kind of view by the schema location (capitals), first match wins.
TipoVisao tipoVisao(const QString& schemaLocation);

enum class LayoutVisao { RELATORIO_TAG, RELATORIO_CONTA, CADASTROS, CONTA_CONTABIL, PLANEJAMENTO };

// The fields of Qrb, in order.
QStringList camposQrb();

// A file the view cannot read (not well formed, refused): the message names the line and column
// where the parser stopped, when it gives them.
class ErroLeituraXml : public std::runtime_error {
public:
    explicit ErroLeituraXml(const xmlsafe::ValidationError& e);
    const xmlsafe::ValidationError& erro() const { return erro_; }

private:
    xmlsafe::ValidationError erro_;
};

// Builds Qrb from the file (MONTA_VISAO_XML over the root), streaming it: one record at a time,
// each node read once. Throws DecimalError when an amount text cannot be read and ErroLeituraXml
// when the file cannot be read to its end.
report::Table montaTabelaVisao(const QString& arquivo, const QString& schemaLocation);

// PPTIPO of a planning file, by its name in capitals; the last matching check wins.
QString tipoPlanejamento(const QString& fileName);

// The report layout with the table already ordered (and filtered) for it.
report::Report relatorioVisao(LayoutVisao layout, report::Table table, const QString& arquivo,
                              const CabecalhoCliente& cliente, const QString& ppTipo = {});

struct VisaoPedido {
    QString arquivo;
    CabecalhoCliente cliente;
    // The contas-correntes question "Agrupar relatório por...": 0 = "&CONTA", 1 = "&TAG", 2 = "&Cancelar".
    std::function<int()> agrupamento;
    std::function<void(const QString&)> aguarde;  // wait window text; empty closes it
};

// The data view: returns the report to show, or nothing (a message was shown, or cancelled).
// A conversion error of an amount (DecimalError) and a file that cannot be read (ErroLeituraXml)
// propagate after the wait window is closed, for the application's handler.
std::optional<report::Report> visualizaDados(const VisaoPedido& pedido);

}  // namespace zovran::xmledit
