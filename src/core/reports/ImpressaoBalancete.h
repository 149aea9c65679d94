#pragma once
// The trial-balance window's printouts without widgets: the "&Imprimir" of the page "BALANCETE"
// (the trial balance with its conta-corrente detail lines, totals, entity legend and signatures,
// then the annex-35 rows of an MS client, publishing and the annex-16 PDF of a PI client) and the
// "&Imprimir" of the page "VALIDAÇÕES" (the list of inconsistencies).
//
// The detail lines come from four grouped statements, each the union of the five detail kinds
// (creditors, bank accounts, agreements, contracts, extra-budgetary items), every typed value bound;
// the amounts meet the detail rows in memory by key. The window's dialogs (signatures, detail
// accounts, the preview) are hooks of the front; the boxes go through the MessageSink.
#include "core/reports/BalanceteZovran.h"
#include "core/reports/UAuxiliar.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zovran::reports {

// The detail period of a month index and its entry-type condition (IE <= ieMaximo).
struct PeriodoDetalhe {
    QDate inicio;
    QDate fim;
    int ieMaximo = 31;
};
// The period of month m (0..15) of the exercise; for 13, 14 and 15 it hangs on the earliest entry of
// type 34, and without one the warning is shown and nothing is returned.
std::optional<PeriodoDetalhe> PERIODO_DETALHE(db::Connection& cn, int mes, int ano);

// The contas-correntes kinds (CONPLA_TCE.TAG) of each detail kind, by the client's state and year.
struct TiposDetalhe {
    QList<int> credores, bancos, convenios, contratos, extras;
};
TiposDetalhe TIPOS_DETALHE(const QString& estado, int ano);

// One detail line (cdsCredor with its four looked-up amounts).
struct LinhaDetalhe {
    QString BALCO;
    int UG = 0;
    QString ISF;
    QString CORRENTE;
    bool correnteNula = false;  // the database's concatenation met a null part
    Decimal SALDO_INICIAL{0, 2};
    Decimal DEBIT{0, 2};
    Decimal CREDI{0, 2};
    Decimal SALDO_FINAL{0, 2};
};

// The fields of the annex-35 dataset, in their order, and its stored name.
QList<datapacket::FieldDef> camposAnexo35();
extern const QString ARQUIVO_ANEXO35;  // "BG_XML_35.XML"

class ImpressaoBalancete {
public:
    enum class Fim { Concluido, Recusado, Configurar };

    ImpressaoBalancete(db::Connection& cn, BalanceteZovran& janela);

    // ---- hooks of the front (empty: nothing shown)
    // The signature dialog (TFDefineAssina), shown modally on the entity the question named (its
    // code as the signature file keeps it) when the signatures are to be defined.
    std::function<void(const QString& codigoEmpresa)> defineAssina;
    // The detail-accounts form (TFrmBalanceteDetalha), shown modally.
    std::function<void()> balanceteDetalha;
    // The preview of a report (modal); the CLI writes it to a PDF instead.
    std::function<void(const report::Report&)> visualiza;
    // The wait window ("Criando detalhes..."); an empty text closes it.
    std::function<void(const QString&)> aguarde;
    // A file the printout wrote (the annex-16 PDF).
    std::function<void(const QString&)> arquivoGravado;

    // ---- settings
    UsuarioPublicacao usuario;  // the signed-in user, for the publishing right
    QString chaveDireitos;      // the key the rights are enciphered with
    QString pastaD;             // folder of path code "D" (empty: CAMINHO_POR_CODIGO("D"))
    QString pastaAP;            // folder of path code "AP" (empty: CAMINHO_POR_CODIGO("AP"))
    // The folder of path code "D" in force (the signature file's, the annex-35 dataset's).
    QString pastaDados() const { return pasta(QStringLiteral("D"), pastaD); }

    // ---- state
    bool PPSUBDETALHE = false;  // the detail lines print under each row
    bool PPREGIONTOTAL = true;
    bool assinaturaEsquerda = false, assinaturaCentro = false, assinaturaDireita = false;
    datapacket::Table CdsAssinatura;
    const std::vector<LinhaDetalhe>& cdsCredor() const { return credor_; }
    // The detail lines of an account and entity, in "BALCO;UG;CORRENTE" order.
    std::vector<const LinhaDetalhe*> detalhes(const QString& balco, int ug) const;

    // ---- operations
    Fim imprime();        // builds the printout, shows it and stores its copies
    void imprimeErros();  // the error list of the printout
    bool POSSUI_CC_CREDOR();
    // Rebuilds the detail lines; false when a closing month has no type-34 entry (the lines
    // are left as they were).
    bool CRIA_DETALHES();
    // The annex-35 rows of the window's entity, stored in the exercise's data file.
    void Gera_XML();

    // The reports as they print with the current state.
    report::Report RELATORIO() const;
    report::Report pperros() const;
    // Texts of the report's header, set by the printout's steps.
    QString Tit2, PPMES, PPUG;
    QString ppresolucao;  // empty: the resolution line, the analytic label and the line hidden
    bool ppAnaliticoPI = false;

private:
    QString pasta(const QString& codigo, const QString& fixada) const;
    void CARREGA_ASSINATURAS();
    QString textoMes() const;

    db::Connection& cn_;
    BalanceteZovran& w_;
    std::vector<LinhaDetalhe> credor_;
    QHash<QString, std::vector<int>> porConta_;  // "BALCO|UG" -> indexes in credor_
};

}  // namespace zovran::reports
