#include "Janelas.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/cadastros/Cadastros.h"
#include "core/conciliacao/Conciliacao.h"
#include "core/contascorrentes/ContasCorrentes.h"
#include "core/data/BaseDados.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "core/monthly/ContaCorrente.h"
#include "core/reports/UAuxiliar.h"
#include "ui/config/UPath.h"
#include "ui/incorporation/UCarregaXMLEntidade.h"
#include "ui/incorporation/UReenvioEntidade.h"
#include "ui/monthly/Umensais.h"
#include "ui/monthly_forms/UCadFundoInv.h"
#include "ui/monthly_forms/UContaConciliacao.h"
#include "ui/monthly_forms/UReenvio.h"
#include "ui/monthly_forms/URIRPP.h"
#include "ui/planning/UCadPlanej.h"
#include "ui/planning/UInicial.h"
#include "ui/reports/UAuxiliar.h"
#include "ui/reports/UBalanceteZOVRAN.h"
#include "ui/reports/uRelatorioImp.h"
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

// The monthly window's packages besides the conta contábil, and the forms its buttons open.
void completaMensais(ui::Tfrmmensais* janela) {
    ui::ligaJanelaPrincipal(janela);

    janela->oferecePacote(std::make_unique<cadastros::PacoteCadastros>());
    // The contas-correntes file reads the court's code tables from the journal-events database,
    // opened for the load and closed after it. When the entity's closing file of the previous
    // exercise is missing, the package opens the incorporation window in its previous-year mode.
    contascorrentes::AcessoPcasp pcasp{[]() -> db::Connection& { return data::DM->ConexaoPCASP.connection(); },
                                       [] { data::DM->ConexaoPCASP.close(); }};
    janela->oferecePacote(std::make_unique<monthly::PacoteContaCorrente>(
        std::make_unique<contascorrentes::DriverContasCorrentes>(std::move(pcasp)),
        ui::abreCarregaXmlAnteriorDe(janela)));
    janela->oferecePacote(std::make_unique<conciliacao::PacoteConciliacao>());
    auto fundos = std::make_unique<conciliacao::PacoteFundos>();
    conciliacao::PacoteFundos* f = fundos.get();
    QObject::connect(janela->ckcadfundo, &QCheckBox::toggled, [f](bool v) { f->ckcadfundo = v; });
    QObject::connect(janela->ckmovfundo, &QCheckBox::toggled, [f](bool v) { f->ckmovfundo = v; });
    janela->oferecePacote(std::move(fundos));

    db::Connection& cn = data::DM->Conexao.connection();
    janela->abreConciliacao = [janela, &cn] {
        ui::TFrmContaConciliacao form(cn, janela);
        form.ENTIDADE = janela->run().estado().ENTIDADE_SELECIONADA;
        form.MES = janela->run().MM();
        form.exec();
    };
    janela->abreFundos = [janela, &cn] {
        ui::TFrmRIRPP form(cn, janela);
        form.abreCadastroFundos = [&cn](QWidget* parent) {
            ui::TFrmCadFundoInv cadastro(cn, parent);
            cadastro.exec();
        };
        form.exec();
    };

    // Re-send of other entities' registers (the joint package's "Reenvio de Cadastros").
    janela->abreReenvioEntidade = [janela] { ui::abreReenvioEntidade(janela); };
    // The other entities' files of any kind and month (the joint package's "Carrega XML Entidades").
    janela->abreCarregaXml = [janela] { ui::abreCarregaXml(janela, 0, false); };

    // Re-send marks of the city hall's own registers (isolated package type).
    janela->abreReenvio = [janela, &cn] {
        ui::TfrmReenvio frmReenvio(cn, janela);
        frmReenvio.exec();
    };
}

}  // namespace

void registraJanelas() {
    // Report layouts: the picker chooses among a report's stored default layouts.
    reports::escolhaPadrao = ui::escolhaNaJanela();
    ui::registraJanelaConfiguracao();
    ui::registraJanelaMensais(completaMensais);
    ui::registraJanela(QStringLiteral("TFormXmlEdit"), [](QWidget* parent) -> QWidget* {
        return new ui::TFormXmlEdit(ui::configuracaoPadraoXmlEdit(mainwindow::CNPJ_CLIENTE, cabecalhoCliente(), parent),
                                    parent);
    });
    // Planning: the planning window (its "Envio de Cadastros" form plugs in through
    // ui::Tfrminicial::abreCadPlanej).
    ui::registraJanelaPlanejamento();
    // Planning re-send selection: the form the planning window's "Envio de Cadastros" opens.
    ui::Tfrminicial::abreCadPlanej = ui::abreCadPlanej;

    // -- Annual accounts: the "Contas Anuais" window
    ui::registraJanela(QStringLiteral("TFrmAnual"),
                       [](QWidget* parent) -> QWidget* { return ui::criaJanelaAnual(parent); });

    // -- Trial balance: "TfrmBalanceteZOVRAN", opened by the main window's Ctrl+B
    ui::registraJanela(QStringLiteral("TfrmBalanceteZOVRAN"),
                       [](QWidget* parent) -> QWidget* { return ui::criaJanelaBalancete(parent); });
}

}  // namespace zovran::app
