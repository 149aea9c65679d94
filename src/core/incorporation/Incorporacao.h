#pragma once
// Loading another entity's monthly file (registers, trial balance, contas correntes) into the
// city hall's database, or deleting what an earlier load left there.
//
// A load is one transaction of its own: the deletion of the earlier load of that entity, month
// and kind, the file's rows and the DESCRITOR row are committed together, or nothing of them is.
// The transaction holds the run lock of the monthly runs (monthly::travaExecucao): while a load or a
// deletion goes on, a monthly run or another load on the database is refused, and the other way
// round. The user's file is never written; a private copy is prepared and then walked once, the
// walk validating it against the court's schema as it reads it. Every box goes through the message
// sink, captioned "Atenção".
#include "core/incorporation/Estado.h"
#include "platform/db/Connection.h"

#include <QString>
#include <functional>

namespace zovran::incorporation {

// The databases of a load.
struct Bases {
    db::Connection* exercicio = nullptr;     // the exercise database
    std::function<db::Connection&()> plano;  // chart of accounts (correlation, PLANO_TCE)
    std::function<db::Connection&()> tce;    // court tables (PLANO_TCE of 2012 and 2013)
    std::function<void()> fechaPlanos;       // closes the two above at the end of a run
};

// What a load needs of the settings and of the user besides the window's choices.
struct Configuracao {
    std::function<QString()> pastaXsd;            // the schema folder (pastaXsdOficial)
    xmledit::LayoutNames nomes;                   // the exercise's layout names
    std::function<QString()> localizaXsd;         // the user's pick of a schema file
    std::function<void(const QString&)> aguarde;  // wait window: caption, empty text closes it
    QString enderecoTribunal;                     // base of the court's namespaces
    int anoCorrente = 0;                          // calendar year of the normalised start tag
    // A row the database refused, or a record that could not become a row (table, line, text).
    std::function<void(const QString&, int, const QString&)> linhaRecusada;
};

enum class Desfecho {
    Nada,      // a check refused before anything started, or the user answered No
    Gravado,   // load committed
    Excluido,  // deletion committed
    Recusado,  // the file was refused (invalid, wrong kind, exercise, month or entity): nothing changed
    Falha,     // rows refused or an error during the load: rolled back, nothing changed
};

class CarregaXml {
public:
    CarregaXml(Bases bases, Configuracao configuracao);

    // Mode fields set by the opener.
    int Tag = 0;               // 2: previous-year mode
    bool XMLANTERIOR = false;  // the kind is fixed to contas correntes
    QString CADASTRO;          // "S": a load is always of registers
    // Opened by a monthly run (its previous-year file), whose own transaction holds the run lock
    // for the load.
    bool dentroDaExecucao = false;

    // The window's choices.
    QString OPERACAO;     // "I" load, "E" delete
    int ArqRef = -1;      // kind item, -1 none
    int MesRef = -1;      // month item (month - 1), -1 none
    QString EdtEntidade;  // typed local entity code
    QString EdtLocal;     // path of the chosen file

    // The run's fields after the last run.
    EstadoCarga estado;

    // "&Confirmar": checks the choices, then loads the chosen file or deletes the entity's month
    // of the chosen kind (OPERACAO); a failure is shown and nothing of the run remains.
    Desfecho executaOperacao();

    // Deletes the rows of the chosen entity, month and kind inside tx: registers of the month
    // whatever their exercise, the trial balance and contas correntes of the mode's exercise.
    void APAGA_TABELA(db::Transaction& tx);

private:
    Desfecho executa();
    Desfecho carrega(const QString& nomeEntidade);
    Desfecho conclui(db::Transaction& tx, bool carga);
    // Takes the run lock in tx; false (tx rolled back, the box shown) when a run or a load holds it.
    bool trava(db::Transaction& tx);

    Bases bases_;
    Configuracao cfg_;
};

}  // namespace zovran::incorporation
