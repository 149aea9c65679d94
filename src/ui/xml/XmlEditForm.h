#pragma once
// TFormXmlEdit: the window in which the user opens a layout file, reads its text (read-only),
// sees its element tree, searches it, validates it against the court's schema and prints its data.
#include "core/xmledit/Reconhecimento.h"
#include "core/xmledit/VisaoXml.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zovran::ui {

// What the window needs from the rest of the program (supplied by whoever opens it).
struct XmlEditSettings {
    // Rows of the recent-files list: file and date-time.
    std::function<QList<std::pair<QString, QDateTime>>()> recentes;
    QString pastaSaida;                 // start folder of the file choice (output folder)
    std::function<QString()> pastaXsd;  // the XSD folder (may ask the user for it)
    std::function<xmledit::LayoutNames()> nomesLayout;
    std::function<void()> redefineLayouts;  // REDEFINE_LAYOUTS_CONTAS: reset the exercise's names
    xmledit::CabecalhoCliente cliente;
    QString pastaPrograma;  // where the companion programs are looked for
    QString analisadorSaldos = QStringLiteral("AnalisadorSaldos");
    QString comparaXml = QStringLiteral("ComparaXML");
    QString classeJanela = QStringLiteral("TFrmPrincipal");
    // Replaceable dialogs (tests): the open-file dialog, the schema dialog, the grouping question
    // (0 "&CONTA", 1 "&TAG", 2 "&Cancelar") and the report preview.
    std::function<QString(const QString& startFolder, const QString& filter)> escolheArquivo;
    std::function<int()> agrupamento;
    std::function<void(const report::Report&)> mostraRelatorio;
};

class TFormXmlEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormXmlEdit(XmlEditSettings settings, QWidget* parent = nullptr);

    // The controls, named as the window's design names them.
    QComboBox* EditXmlFile;
    QPushButton* BitBtn1;
    QLineEdit* Edit1;
    QPushButton* BTNCONSULTA;
    QPushButton* BitBtn2;  // "Validar"
    QPushButton* BitBtn3;  // "Visualizar dados"
    QPushButton* BtnAnalisador;
    QPushButton* BtnComparar;
    QPlainTextEdit* MemoXml;
    QLabel* xmlBar[3];
    QTabWidget* Paginas;
    QLabel* lblArquivo;
    QPushButton* BtnRefresh;
    QTreeWidget* XmlBrowser;

    void btnLoad();         // load the file named in the box
    void escolheArquivo();  // BitBtn1
    void procuraProximo();  // PROCURA_PROXIMO with Edit1's text
    void valida();          // "Validar"
    void visualizaDados();  // "Visualizar dados"
    void refreshBrowser();  // the tree viewer shows the file in use
    // Find: selects the character at (line index from 0, column from 1), or that many characters
    // from it (a search selects its whole match).
    void Find(int linha, int coluna, int tamanho = 1);
    QString arquivoEmUso() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reparse();
    void atualizaPosicao();
    void abrePrograma(const QString& exe);
    bool mudaAba(int index);

    XmlEditSettings s_;
    int abaAtual_ = 0;
};

}  // namespace zovran::ui
