#pragma once
// The commitment search: the filters of the commitment pick list turned into the statement of its
// rows and the statement of its totals, which share one WHERE part and its parameters, so the
// totals always describe exactly the rows listed. Typed values are bound; the SQL text holds only
// fixed parts.
#include "core/comum/Procedimentos.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::lookups {

// The commitment types the list offers, in the order the database gives them: the distinct TIPO
// of DESPES that are one of "PE", "DJ", "CE", "ID", "DV", "MO", "AA", "IC", "IF", "IN".
QStringList tiposEmpenho(db::Connection& cn);

// The order number as the search completes it: a text shorter than 8 characters whose first five
// are not blank becomes those five as a five-digit number, "/" and characters 3 and 4 of the
// exercise year ("12" in 2015: "00012/15"); shorter and blank in the first five: empty; 8 or more
// characters stay as typed.
QString completaPedido(const QString& pedido, const QString& exercicio);

// The filters as the edits hold them (masked edits with their literals, blanks as spaces).
struct FiltroEmpenho {
    std::vector<comum::ItemChecklist> tipos;  // LC101 types
    QString emp;                              // commitment number
    QString pedido;                           // order number, already completed
    QString reserva;
    QString produ;  // history contains
    QString balco;  // account begins with
    QString processo;
    QString vinccod;  // application code
    QString vincpre;  // application group begins with
    QString data;     // dd/mm/yyyy
    QString empresa;
    QString ficha;
    QString local;      // mask 999999
    QString funcional;  // mask 99.999.9999.9999.9999
    QString categoria;  // mask 9.9.99.99.99
    QString nome;       // supplier name: first ";" piece begins it, the others occur in it
    QString codif;
    QString tpem;
    bool pagos = false, aPagar = false;
    bool orcamentaria = false, restos = false, extras = false;
};

struct ConsultaEmpenho {
    QString linhas;     // the grid's rows, ordered by DESPES.NEMPG
    QString totais;     // QUANT, VADEM, VAPAG of the same rows
    db::Params params;  // of both
};
ConsultaEmpenho consultaEmpenhos(const FiltroEmpenho& f);

// The mask pattern of a partly typed masked edit: every blank a single-character wildcard, "%"
// appended.
QString padraoMascara(const QString& texto);

}  // namespace zovran::lookups
