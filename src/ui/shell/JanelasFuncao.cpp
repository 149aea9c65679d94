/*
 * Creates function windows by class name, from a registered factory if there is one, otherwise as
 * a placeholder taken from a fixed table.
 */
#include "ui/shell/JanelasFuncao.h"

#include <QDialog>
#include <QHash>
#include <QVBoxLayout>
#include <QWidget>

namespace zovran::ui {
namespace {

struct Classe {
    const char* nome;
    const char* caption;
    bool modal;
};
const Classe kClasses[] = {
    {"Tfrmpath", "Configurações Iniciais", false},  {"Tfrminicial", "Peças do Planejamento", false},
    {"Tfrmmensais", "Movimentos Contábeis", false}, {"TFrmAnual", "Contas Anuais", false},
    {"TFormXmlEdit", "Editor de Xml", true},        {"TfrmBalanceteZOVRAN", "Gera", false},
};

QHash<QString, FabricaJanela>& fabricas() {
    // A local static is built on first use, so registration works even from another file's static
    // initialiser.
    static QHash<QString, FabricaJanela> f;
    return f;
}

const Classe* classe(const QString& nome) {
    for (const Classe& c : kClasses)
        if (nome == QLatin1String(c.nome)) return &c;
    return nullptr;
}

}  // namespace

// Registering a class again replaces its earlier factory.
void registraJanela(const QString& classe, FabricaJanela fabrica) { fabricas().insert(classe, std::move(fabrica)); }

QString captionJanela(const QString& nome) {
    const Classe* c = classe(nome);
    return c ? QString::fromUtf8(c->caption) : QString();
}

QWidget* criaJanela(const QString& nome, QWidget* parent) {
    // An empty std::function counts as no factory, since calling it would throw.
    if (auto it = fabricas().constFind(nome); it != fabricas().constEnd() && *it) return (*it)(parent);
    // Not built yet: an empty window of the class, captioned as designed.
    const Classe* c = classe(nome);
    // A class outside the table gives a plain widget with an empty caption.
    QWidget* w = c && c->modal ? new QDialog(parent) : new QWidget(parent);
    w->setObjectName(nome);
    w->setWindowTitle(captionJanela(nome));
    w->resize(800, 600);
    return w;
}

}  // namespace zovran::ui
