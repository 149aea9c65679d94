#pragma once
// The report layout manager: before a report dialog prints, the stored default layouts of that
// dialog's report (table RB_RELATORIOS) are looked up; one is applied at once, several are offered
// to the user through the chooser, none leaves the report as the dialog built it. When the client
// record asks for it (CADCLI.DATAHORAREL "S"), three stamp lines go into the report's footer.
//
// A stored layout is a small XML document of our own:
//
//   <zovran-layout version="1">
//     <page paper="A4" orientation="landscape" margins="10 10 10 10"/>
//     <element name="titulo" text="R A Z Ã O" visible="true" font-size="16"/>
//     <column field="DISCRI" title="HISTÓRICO" width="4" visible="true"/>
//   </zovran-layout>
//
// Only these three kinds of child and these attributes exist (margins in millimetres: left, top,
// right, bottom); there are no scripts, expressions, paths or addresses. Every attribute but the
// name (field) is optional. An element names one of the report's elements, summary regions or
// sub-line blocks (the two last only by visibility). Anything else refuses the document.
// Stored blobs without this root (templates of another engine) are left out of the choice.
#include "platform/db/Connection.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace zovran::reports {

// A stored layout that is ours but cannot be read or does not fit the report.
class ErroLayout : public std::runtime_error {
public:
    explicit ErroLayout(const QString& message) : std::runtime_error(message.toStdString()), mensagem(message) {}
    QString mensagem;
};

// One stored default layout of a form's report.
struct LayoutGuardado {
    int codigo = 0;
    QString nome;
    QDateTime modificado;
    QByteArray layout;
};

// The parsed stored layout.
struct LayoutZovran {
    struct Pagina {
        std::optional<report::PaperSize> papel;
        std::optional<bool> paisagem;
        std::optional<QMarginsF> margens;
    };
    struct Elemento {
        QString nome;
        std::optional<QString> texto;
        std::optional<bool> visivel;
        std::optional<qreal> tamanhoFonte;
    };
    struct Coluna {
        QString campo;
        std::optional<QString> titulo;
        std::optional<double> largura;
        std::optional<bool> visivel;
    };
    std::optional<Pagina> pagina;
    QList<Elemento> elementos;
    QList<Coluna> colunas;
};

// Whether the blob's root element is "zovran-layout" (after an optional byte-order mark, XML
// declaration, comments and blanks); says nothing about the rest of the document.
bool ehLayoutZovran(const QByteArray& blob);
// Parses a stored layout (through the hardened XML layer); throws ErroLayout.
LayoutZovran leLayout(const QByteArray& blob);
// Applies a layout to the report; throws ErroLayout for a name the report does not have.
void aplicaLayout(const LayoutZovran& layout, report::Report& r);

// The picker: the stored layouts in the order shown (by name); returns the chosen one's index.
using EscolheLayout = std::function<int(const QList<LayoutGuardado>& layouts)>;
// The chooser every manager uses when its own is not set (the program installs the picker here at
// start-up; without one the first by name is taken).
extern EscolheLayout escolhaPadrao;
// A chooser that takes the layout of that name (the first of it); throws ErroLayout when none has it.
EscolheLayout escolhePorNome(const QString& nome);

// Names of the footer stamp lines (the manager replaces its own lines, never adds them twice).
QString nomeCarimbo(int linha);

class TdmRelatorios {
public:
    explicit TdmRelatorios(db::Connection& cn) : cn_(cn) {}

    // Called when more than one stored default layout is found; without it escolhaPadrao.
    EscolheLayout escolhe;
    // The signed-in user's display name and the caption forms receive (empty: the data module's).
    std::optional<QString> nomeUsuario;
    std::optional<QString> captionForm;

    // Applies the stored default layout of (form name, report name) and stamps the footer when the
    // client record asks for it. Database errors and an unreadable layout of ours (ErroLayout)
    // reach the caller, which then prints nothing.
    void CARREGA_RELATORIO(report::Report& r, const QString& formulario, const QString& relatorio);

    // The stored default layouts of a form's report that are ours, by name.
    QList<LayoutGuardado> layoutsPadrao(const QString& formulario, const QString& relatorio);

private:
    db::Connection& cn_;
};

// The shared instance over the data module's exercise connection, made at its first use.
TdmRelatorios& dmRelatorios();

// The logo record: the report shows the stored bitmap when MOSTRA is "S".
void aplicaLogo(db::Connection& cn, report::Report& r);

}  // namespace zovran::reports
