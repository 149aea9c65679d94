#pragma once
// The sections of the cadastros contábeis file and the state of one file that they share. Each
// section adds its file-log row through the run's sql service, appends its records at the end of
// ListaCadastros (own rows in query order, then the month's staged rows of other entities in a
// joint run) and reports its problems as error-log lines.
#include "core/layouts/monthly/ZOVRAN_CADASTROSCONTABEIS_2014_A.h"
#include "core/monthly/Mensal.h"

#include <QDate>
#include <QString>

namespace zovran::cadastros {

struct Contexto {
    Contexto(monthly::MonthlyRun& r, db::Connection& c) : run(r), cn(c) {}
    monthly::MonthlyRun& run;
    db::Connection& cn;
    bool reenvio = false;
    int m = 0;      // 1..13
    QString MM;     // "01".."13"
    QString mexer;  // exercise year
    QDate inicio, fim;
    bool erro = false;  // the current section's error flag
    layouts::ZOVRAN_CADASTROSCONTABEIS_2014_A::TXMLCadastrosContabeis_t raiz;
};

void secaoCodigoAplicacao(Contexto& c);
void secaoDomicilioBancario(Contexto& c);
// The question about suppliers without a name and, on Yes, their removal.
void limpaFornecedoresSemNome(Contexto& c);
void secaoCredorFornecedor(Contexto& c);
void secaoHistoricoEmpenho(Contexto& c);
void secaoConvenioInicial(Contexto& c);
void secaoTermosAditivosConvenio(Contexto& c);
void secaoContratoInicial(Contexto& c);
void secaoTermosAditivosContrato(Contexto& c);

// After an isolated normal file of an entity other than the client's own: its records become the
// month's staging rows of that entity (replacing earlier ones), for the joint run of this database.
void gravaPreparacao(Contexto& c);

}  // namespace zovran::cadastros
