#pragma once
// The trial-balance window's logic without widgets: the choices of month, package type, entity and
// group, "Recalcular" (the chart check of the journal, the monthly calculation, the view and the
// check of postings in synthetic accounts), "Visualizar" (the month's rows of the scope, with the
// computed totals per account for the joint and consolidated views), "Inconsistências" (the
// consistency rules), the grid's client-side filters, the account search and the painting rule of
// a cell. The window (ui/reports/UBalanceteZOVRAN) and zovran-cli's balancete-janela drive it; its
// boxes go through the MessageSink.
//
// The grid rows live in memory once a view read them; the filters are predicates over those rows
// and never read the database again.
#include "core/reports/Inconsistencias.h"
#include "core/reports/Razao.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zovran::reports {

// The month list: index 0 "Saldo Abertura", 1..12 the months, 13, 14 the closing months, 15 the year.
const QStringList& mesesBalancete();
// The package types: 0 "BALANCETE-ISOLADO", 1 "BALANCETE-CONJUNTO", 2 "BALANCETE-CONSOLIDADO".
const QStringList& tiposBalancete();
// "Filtrar Sistema": an empty first item, then "O - Orçamentário" ... "C - Compensação".
const QStringList& sistemasBalancete();

// One row of the grid (cdsbalancete).
struct LinhaBalancete {
    int MES = 0;
    int UG = 0;
    QString BALCO;
    QString ISF;
    Decimal SALDO_INICIAL{0, 4};
    Decimal DEBIT{0, 4};
    Decimal CREDI{0, 4};
    Decimal SALDO_FINAL{0, 4};
    QString TITCO, GRUPO, TIPO, D_C, ESPECIFIC;
    QString CC;  // "(" + the digits of ESPECIFIC + ")", empty without ESPECIFIC
};

// A row's final balance runs against the account's nature: a credit-nature analytic account with a
// positive balance, or any debit-nature account with a negative one.
bool SALDO_INVERTIDO(const LinhaBalancete& l);

// How a grid cell is painted.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct EstiloCelula {
    Rgb fundo;
    Rgb fonte;
    bool negrito = false;
};
// numeroRegistro: the row's 1-based record number; coluna: the field of the cell ("DEBIT", ...).
EstiloCelula ESTILO_CELULA(const LinhaBalancete& l, int numeroRegistro, const QString& coluna, bool selecionada,
                           bool focada);

// A month item of the list as painted: red on white up to the locked month, else the list's colours
// (selected: the highlight colours).
enum class EstiloMes { Normal, Selecionado, Travado };
EstiloMes ESTILO_MES(int indice, int mesTrava, bool selecionado);

// The grid's client-side filter: each part present restricts the rows.
struct FiltroGrade {
    std::optional<QString> prefixo;      // BALCO begins with it (taken literally)
    std::optional<QSet<int>> entidades;  // UG one of them (the group part: members and 0)
    bool somenteTotais = false;          // UG = 0
    std::optional<QString> grupoConta;   // GRUPO equal to it
    bool vazio() const { return !prefixo && !entidades && !somenteTotais && !grupoConta; }
    bool aceita(const LinhaBalancete& l) const;
};

// A journal entry posted to a synthetic account (the list of the check window).
struct LancamentoTitulo {
    int SEQUENCIA = 0;
    int UG = 0;
    QString BALCO;
    QString DISCRI;
    QDate DATAE;
    Decimal DEBIT{0, 2};
    Decimal CREDI{0, 2};
};
std::vector<LancamentoTitulo> LANCAMENTOS_TITULO(db::Connection& cn);
// Its report (Letter paper, the memo column of the entry's history wrapping).
report::Report RELATORIO_LANCAMENTOS_TITULO(const std::vector<LancamentoTitulo>& lancamentos);

struct LegendaEntidade {
    QString EMPRESA;  // two digits
    QString NOME;
};

// The controls a step puts the focus on.
enum class Controle { RzMes, COMBOTIPO, editempresa, edgrupo };

class BalanceteZovran {
public:
    enum class Fim { Concluido, Recusado, Cancelado };

    explicit BalanceteZovran(db::Connection& cn);

    // ---- choices (the controls' values; -1: nothing chosen)
    int RzMes = -1;
    int COMBOTIPO = -1;
    QString editempresa;
    QString LABELEMPRESA;
    QString edgrupo;
    QString LBLGRUPO;
    int combogrupo = -1;  // index in sistemasBalancete(), -1 none
    QString Edit1;        // the account code typed under "Localizar Conta"
    bool checkEntidade = true;

    // ---- what the window shows
    bool Painelempresa = true;
    bool checkEntidadeVisivel = false;
    bool PAINELGRUPO = false;
    bool btnrecalcular = true;  // "Recalcular" enabled
    bool panelTotal = true;
    int pagina = 0;     // 0 "BALANCETE", 1 "VALIDAÇÕES"
    QStringList Memo1;  // the findings listed on the page "VALIDAÇÕES"
    QString caption;

    // ---- window state
    int Tag = 0;
    bool PULA_MSG = false;
    int MESTRAVA = -1;
    bool CALCULA_MESMO_CODZOVRAN = false;
    int CODZOVRAN = 0;
    bool DETALHA_CONTA_CORRENTE = false;
    EstadoInconsistencias inconsistencias;
    // The exercise year (ANO_EXERCICIO); empty: the data module's, else the client record's.
    QString anoExercicio;

    // ---- the grid
    bool aberto() const { return aberto_; }
    const std::vector<LinhaBalancete>& linhas() const { return linhas_; }  // all rows, "BALCO;UG" order
    const std::vector<int>& visiveis() const { return visiveis_; }         // indexes of rows the filter keeps
    const FiltroGrade& filtro() const { return filtro_; }
    int atual() const { return atual_; }  // index in visiveis(), -1 none
    void setAtual(int i) { atual_ = i; }
    const std::optional<TotaisSaldos>& cds_saldos() const { return saldos_; }
    const std::vector<LegendaEntidade>& cdsLegenda() const { return legenda_; }
    int mesVisualizado() const { return mesVisto_; }  // the MES read (-1: the loaded closing)
    // How many times the grid's rows were read (each Visualizar that reached the query).
    int leituras() const { return leituras_; }

    // ---- hooks of the front (empty: nothing happens)
    std::function<void(int pagina)> aoMostrarPagina;
    // soSeFocado: only when the control already has the focus (Visualizar's checks).
    std::function<void(Controle, bool abreLista, bool soSeFocado)> aoFocar;
    std::function<void()> aoMudarGrade;  // rows, filter, totals or legend changed
    // The entity pick list: true with the chosen code and name.
    std::function<bool(QString& codigo, QString& nome)> pesquisaEmpresa;
    // The group pick list: true with the chosen group and description.
    std::function<bool(QString& grupo, QString& descricao)> pesquisaGrupo;
    // The account search of "Localizar Conta": true with the chosen account code.
    std::function<bool(QString& conta)> pesquisaConta;
    // The check of postings in synthetic accounts after a recalculation: true when there is none. Empty: the list is
    // read and nothing shown.
    std::function<bool()> verificaLancamentosTitulo;
    std::function<void(const QString&)> aguarde;
    // The ledger of a row's double click: creates the ledger dialog, fills it with the selection,
    // prints and frees it without showing it. Empty: nothing is printed.
    std::function<void(const SelecaoRazao&)> imprimeRazao;

    // ---- operations
    // The window opens: its caption, the kind's panels, and the month shown when month and kind are
    // already chosen.
    void abre();
    void mudaMes(int indice);      // a month chosen: the kind list and buttons follow
    void leMesTravado();           // the month list opened: its months are refreshed
    void mudaTipo(int indice);     // isolated, joint or consolidated chosen
    void confereEmpresa();         // the entity typed: its name and the court-code rule
    void escolheEmpresa();         // the entity pick list
    void confereGrupo();           // the group typed: its description
    void escolheGrupo();           // the group pick list
    Fim recalcula();               // recalculates the month and shows it
    Fim visualiza();               // shows the month's stored balances
    Fim confereInconsistencias();  // runs the consistency rules alone
    // The account-prefix filter; a changed text filters the grid again.
    void setEdfiltraconta(const QString& texto);
    const QString& edfiltraconta() const { return edfiltraconta_; }
    void mostraEntidades(bool marcado);  // the entity rows shown or hidden in the consolidated view
    void filtraSistema(int indice);      // the account-system filter (the system's letter)
    bool localizaConta();                // finds the typed account: true when found
    // The "..." of "Localizar Conta": the account search; the account chosen goes to Edit1 and is
    // located as by Enter. True when found; false also when the search was closed without a choice.
    bool localizaPelaPesquisa();
    // The page the user brought to front: the window stays on it until a step shows another.
    void escolhePagina(int p);
    void fechaValidacoes();  // "Fecha&r" on VALIDAÇÕES: back to the page "BALANCETE"
    // The ledger of the current row's account for the month; the selection given to imprimeRazao,
    // or nothing (closed grid, synthetic row, no closing entry).
    std::optional<SelecaoRazao> imprimeRazaoDaLinha();

    // The court-code grouping rule for the typed entity; shows its warning when asked.
    void regraCodigoZovran(bool mostraAviso);
    // The SP rule of the "Recalcular" button for the current kind and entity.
    bool recalcularPermitido() const;
    // The result of the last consistency check (INCONSISTENCIAS), when one ran.
    std::optional<bool> ultimoResultado() const { return resultado_; }
    // How many times the consistency check ran in this window.
    int inconsistenciasRodadas() const { return rodadas_; }

    static QString avisoImportacao();
    // The box of a chosen entity group that has no entity (Visualizar and the printout).
    static QString avisoGrupoSemEmpresas();

private:
    void mostraPagina(int p);
    void foca(Controle c, bool abreLista, bool soSeFocado);
    void mudouGrade();
    // The grid filter from the account prefix, the entity check box and the chosen group.
    void filtraGrade();
    void aplicaFiltro(FiltroGrade f);
    bool verificaEscolhas(bool soSeFocado);
    bool rodaInconsistencias();
    QString ano() const;
    QSet<int> entidadesGrupo(int grupo) const;

    db::Connection& cn_;
    std::vector<LinhaBalancete> linhas_;
    std::vector<int> visiveis_;
    FiltroGrade filtro_;
    std::optional<TotaisSaldos> saldos_;
    std::vector<LegendaEntidade> legenda_;
    QString edfiltraconta_;
    bool aberto_ = false;
    int atual_ = -1;
    int mesVisto_ = 0;
    int leituras_ = 0;
    std::optional<bool> resultado_;
    int rodadas_ = 0;
};

}  // namespace zovran::reports
