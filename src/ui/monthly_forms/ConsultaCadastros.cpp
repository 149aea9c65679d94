/*
 * Shows a complete register in a grid with no search step. TFrmConsultaCadastro takes a caption,
 * an SQL text and a column list, and its subclasses only supply these. FormShow runs the SQL into
 * query1, which is the inherited CdsLista under another name, and the grid copies its rows. From
 * then on a title click sorts the copy, and the grid moves query1 to the current row.
 */
#include "ui/monthly_forms/ConsultaCadastros.h"

#include "core/lookups/PesquisaCadastros.h"

#include <QHeaderView>
#include <QPushButton>

namespace zovran::ui {

namespace {

const QString kMoeda = QStringLiteral("#,##0.00");

std::vector<ColunaGrade> colunasConvenio() {
    // Each entry gives field, title, mask and calculation. TIPO_R_C is worked out from the row's
    // TIPO, so the register needs no field of that name, and a sort on this column compares the
    // calculated value.
    std::vector<ColunaGrade> c = {
        {QStringLiteral("EMPRESA")},
        {QStringLiteral("CONVENIO"), QStringLiteral("COD. CONVENIO")},
        {QStringLiteral("NUMCONV"), QStringLiteral("NUMERO CONV")},
        {QStringLiteral("TIPO_R_C"),
         QStringLiteral("TIPO CONVENIO"),
         {},
         [](const ValorCampo& v) { return db::Value(lookups::TIPO_R_C(v(QStringLiteral("TIPO")).toString())); }},
        {QStringLiteral("NOME")},
        {QStringLiteral("VALOR"), {}, kMoeda},
        {QStringLiteral("CODIF"), QStringLiteral("FORNECEDOR")}};
    // These fields keep their own names as titles.
    for (const char* f :
         {"NOMEFOR", "FONGRUPO", "FONCODIGO", "VINGRUPO", "VINCODIGO", "BALCO", "TIPO", "ESPECIF", "DATA", "PRAZO",
          "TPEM", "AGENTE", "DTVENC", "DTPUB", "TIPOPRES", "LEGISLACAOTIPO", "LEGISLACAONUM", "PROCESSO"})
        c.push_back({QString::fromLatin1(f)});
    return c;
}

}  // namespace

TFrmConsultaCadastro::TFrmConsultaCadastro(db::Connection& cn, const QString& caption, QString sql,
                                           const std::vector<ColunaGrade>& colunas, QWidget* parent)
    : TFrmPesquisaRegistros(cn, caption, parent), sql_(std::move(sql)) {
    // No search: the whole register, ordered by a title click.
    BtnProcura->hide();
    adicionaNavegacao();
    gridpesquisa->defineColunas(colunas);
    // A second click on the same title sorts ascending again; it does not reverse the order.
    connect(gridpesquisa->horizontalHeader(), &QHeaderView::sectionClicked, gridpesquisa,
            &GradeRegistros::ordenaAscendente);
}

// query1 refers to a base class member, which is still alive while this body runs.
TFrmConsultaCadastro::~TFrmConsultaCadastro() { query1.close(); }

void TFrmConsultaCadastro::FormShow() {
    query1.close();
    query1.open(cn_, sql_);
    // Loading also undoes an earlier sort, so the rows return in the order of the SQL.
    gridpesquisa->carrega(query1);
}

TFrmlocalizaConvenio::TFrmlocalizaConvenio(db::Connection& cn, QWidget* parent)
    : TFrmConsultaCadastro(cn, QStringLiteral("Pesquisa de Convênios (Auxilios, Subvenções e Contribuições)"),
                           lookups::SQL_CONVENIOS, colunasConvenio(), parent) {}

TFrmlocalizaConvenioAditamento::TFrmlocalizaConvenioAditamento(db::Connection& cn, QWidget* parent)
    : TFrmConsultaCadastro(
          cn, QStringLiteral("Pesquisa de Aditamentos de Convênios (Auxilios, Subvenções e Contribuições)"),
          lookups::SQL_ADITAMENTOS_CONVENIO,
          {{QStringLiteral("CONVENIO")},
           {QStringLiteral("DTLAN")},
           {QStringLiteral("DESCRICAO")},
           {QStringLiteral("VALOR"), {}, kMoeda}},
          parent) {}

TFrmLocalizaContratoAditamento::TFrmLocalizaContratoAditamento(db::Connection& cn, QWidget* parent)
    : TFrmConsultaCadastro(cn, QStringLiteral("Pesquisa de Aditamentos de Contrato"), lookups::SQL_ADITAMENTOS_CONTRATO,
                           {{QStringLiteral("CONTRATO")},
                            {QStringLiteral("DTLAN")},
                            {QStringLiteral("TERMO")},
                            {QStringLiteral("DATAENCERRAMENTO")},
                            {QStringLiteral("VALOR"), {}, kMoeda},
                            {QStringLiteral("DESCRICAO")}},
                           parent) {}

}  // namespace zovran::ui
