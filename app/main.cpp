// The program: start-up with its version gates, then the main window.
//
//   zovran [--config DIR] [PARAMETERS...]
//
// --config DIR stands for the executable's folder: where TULK.INI and ZOVRAN.INI are looked up.
// The program's own parameters follow (the second one may be "design").
#include <QDir>
#include <cstdio>

#include "Janelas.h"
#include "core/data/Aplicacao.h"
#include "core/mainwindow/UPrincipalZovran.h"
#include "core/shell/Inicio.h"
#include "platform/messages/MessageSink.h"
#include "ui/app/ZovranApplication.h"
#include "ui/shell/UPrincipalZovran.h"

int main(int argc, char** argv) {
    // SIGINT and SIGTERM are blocked before any thread exists, so every thread (the database
    // engine's among them) inherits the block; the message loop reads them from a descriptor.
    zovran::ui::ZovranApplication::bloqueiaSinaisTermino();
    zovran::data::preparaPastaExecucao();
    zovran::ui::ZovranApplication app(argc, argv);
    zovran::ui::QMessageBoxSink sink;
    zovran::msg::ScopedSink guard(sink);

    zovran::shell::OpcoesInicio opcoes;
    opcoes.pastaConfiguracao = QCoreApplication::applicationDirPath();
    QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size();) {
        if (args.at(i) == QLatin1String("--config") && i + 1 < args.size()) {
            opcoes.pastaConfiguracao = QDir(args.at(i + 1)).absolutePath();
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    opcoes.parametros = args;

    // From here on SIGINT and SIGTERM end the program, also while a start-up message box waits.
    app.instalaSinaisTermino();
    const auto inicio = zovran::shell::inicia(opcoes);
    if (!inicio.abreJanelaPrincipal) {
        if (!inicio.erro.isEmpty()) std::fprintf(stderr, "%s\n", inicio.erro.toUtf8().constData());
        zovran::shell::finaliza();
        return inicio.status != 0 ? inicio.status : 3;
    }

    zovran::app::registraJanelas();
    int status = 0;
    {
        // The first-show steps (the sign-on hand-off among them) run from the event loop; a refused
        // hand-off ends the loop with status 3.
        zovran::ui::TFrmPrincipalZovran janela(zovran::mainwindow::configuracaoHandOff());
        janela.showMaximized();
        status = app.exec();
    }
    zovran::shell::finaliza();
    return status;
}
