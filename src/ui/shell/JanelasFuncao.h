#pragma once
// The function windows the main window opens, by form class name. Each area registers the factory
// of its own window; a class with no factory yet opens as an empty window with its caption.
//
//   "Tfrmpath"      "Configurações Iniciais"   child window (configuration button)
//   "Tfrminicial"   "Peças do Planejamento"    child window (planning button)
//   "Tfrmmensais"   "Movimentos Contábeis"     child window (monthly button)
//   "TFrmAnual"     "Contas Anuais"            child window (annual button)
//   "TFormXmlEdit"  "Editor de Xml"            modal (XML editor button)
//   "TfrmBalanceteZOVRAN" "Gera"               child window (no button: the shortcut Ctrl+B)
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zovran::ui {

// Creates a fresh instance of the window (the main window takes ownership). For the modal XML
// editor the widget is shown modally (a QDialog is exec'd).
using FabricaJanela = std::function<QWidget*(QWidget* parent)>;

void registraJanela(const QString& classe, FabricaJanela fabrica);
// The window of the class: the registered factory's, or an empty window with the class's caption.
QWidget* criaJanela(const QString& classe, QWidget* parent);
// The designed caption of a function window class (empty for an unknown class).
QString captionJanela(const QString& classe);

}  // namespace zovran::ui
