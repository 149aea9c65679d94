#pragma once
// The register of municipal acts that the planning register cites (LEGIS_ZOVRAN), as
// TFrmCadLegis edits it: every post is checked, then saved at once in a transaction of the
// register's own; a deletion is saved at once too. An act is identified by NUMERO, ANO and TIPO.
#include "platform/db/Connection.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zovran::planning {

// The act kinds of the type pick list (CdSTipoLei), in its order; the first two characters are
// the court's code of the kind.
QStringList tiposLegislacao();

// An act as typed.
struct Ato {
    QString tipo, numero, ano;
    QDate dtpubl, dtvige;  // null: not given
    QString descricao;
};

// The message of the first check the act fails, in the register's order; empty when it passes.
QString verificaLegislacao(const Ato& ato);

class CadastroLegislacao {
public:
    explicit CadastroLegislacao(db::Connection& cn);

    // cdslegis: "select * from legis_zovran order by ano, numero".
    db::RowSet cdslegis{QStringLiteral("cdslegis")};

    // Reopens the register (pending changes are dropped).
    void abre();
    // The act being edited or inserted.
    Ato atoAtual() const;
    // Posts the row being edited or inserted: the checks first (the failed one's box; the row
    // stays in editing and false is returned), then the save. True when nothing was in editing.
    bool posta();
    // Deletes the current row and saves at once.
    bool exclui();
    // Applies the pending changes in a transaction of its own. What applied is committed; a change
    // that failed stays pending (the next save tries it again) and "Erro ao Gravar!!!" is shown.
    bool grava();
    // New row with the act's values, then posta().
    bool inclui(const Ato& ato);
    // Moves to the act of that number, year and type; false when the register has none.
    bool localiza(const QString& numero, const QString& ano, const QString& tipo);

private:
    db::Connection& cn_;
};

}  // namespace zovran::planning
