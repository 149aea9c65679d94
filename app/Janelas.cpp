#include "Janelas.h"

#include <QPushButton>

#include "core/data/BaseDados.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "core/reports/UAuxiliar.h"
#include "ui/config/UPath.h"
#include "ui/monthly/Umensais.h"
#include "ui/shell/JanelasFuncao.h"
#include "ui/shell/UPrincipalZovran.h"
#include "ui/xml/XmlEditPadrao.h"

namespace zovran::app {
namespace {

// The client's header for the editor's data view: the consolidated name, address and CNPJ.
xmledit::CabecalhoCliente cabecalhoCliente() {
    xmledit::CabecalhoCliente c;
    if (!data::DM) return c;
    try {
        db::Connection& cn = data::DM->Conexao.connection();
        c.nome = reports::DADOS_CABECALHO(cn, QStringLiteral("NOME"), 0, 0);
        c.endereco = reports::DADOS_CABECALHO(cn, QStringLiteral("ENDERECO"), 0, 0);
        c.cnpj = reports::DADOS_CABECALHO(cn, QStringLiteral("CNPJ"), 0, 0);
    } catch (const std::exception&) {
        // The header only decorates the report; an unreadable client record leaves it blank.
    }
    return c;
}

// While a monthly run is in progress the main window's buttons that would replace the window stay
// disabled.
void bloqueiaPrincipal(bool bloqueia) {
    auto* p = ui::FrmPrincipalZovran;
    if (!p) return;
    for (QPushButton* b : {p->BTNCONFIG, p->BTNPLANEJAMENTO, p->BTNMOVIMENTOS})
        if (b) b->setEnabled(!bloqueia);
}

}  // namespace

void registraJanelas() {
    ui::registraJanelaConfiguracao();
    ui::registraJanelaMensais([](ui::Tfrmmensais* janela) {
        QObject::connect(janela, &ui::Tfrmmensais::execucaoIniciada, [] { bloqueiaPrincipal(true); });
        QObject::connect(janela, &ui::Tfrmmensais::execucaoTerminada, [] { bloqueiaPrincipal(false); });
    });
    ui::registraJanela(QStringLiteral("TFormXmlEdit"), [](QWidget* parent) -> QWidget* {
        return new ui::TFormXmlEdit(ui::configuracaoPadraoXmlEdit(mainwindow::CNPJ_CLIENTE, cabecalhoCliente(), parent),
                                    parent);
    });
}

}  // namespace zovran::app
