#pragma once
// The check of postings in synthetic accounts (title accounts): VERIFICA_LANCAMENTOS_TITULO lists
// the journal entries posted to an account of kind "S"; with none it answers true, otherwise it
// previews their report (Letter paper, maximised at 100 %) and answers false.
#include <QWidget>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/report/Report.h"

namespace zovran::ui {

class TFRMCHECKTITULO : public QWidget {
    Q_OBJECT
public:
    explicit TFRMCHECKTITULO(db::Connection& cn, QWidget* parent = nullptr);

    bool VERIFICA_LANCAMENTOS_TITULO();

    // The report's preview; default: the report preview.
    std::function<void(const report::Report&)> mostraRelatorio;

private:
    db::Connection& cn_;
};

}  // namespace zovran::ui
