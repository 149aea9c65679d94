#pragma once
// The program's start-up up to the point where the main window would open, with the two
// database version gates. No widgets: the program (app/main.cpp) and zovran-cli both run it.
#include <QString>
#include <QStringList>

namespace zovran::shell {

// Minimum schema script of the exercise database and minimum build of the journal-events program.
constexpr int kScriptMinimo = 8577;
constexpr int kVersaoEventosMinima = 230;

// True when VERSAO.NROSCRIPT of the exercise database and VERSAO.NROVERSAO of TCE_PCASP.FDB are
// recent enough. With mostraMensagens false only the unreadable journal-events database is told.
// Errors of the exercise database (missing file) are not caught here.
bool VERIFICA_VERSAO_BANCO(bool mostraMensagens);

struct OpcoesInicio {
    QString pastaConfiguracao;  // stands for the executable's folder (TULK.INI, ZOVRAN.INI)
    QStringList parametros;     // the program's parameters; the second one may be "design"
};

struct ResultadoInicio {
    bool abreJanelaPrincipal = false;  // the gates passed: the main window is to be created
    int status = 0;                    // exit status when the program ends here (0 when it goes on)
    QString erro;                      // an error that escaped the start-up: its class and text
};

// Creates the data module (kept until finaliza) and runs the gates. When they fail, the exercise
// connection is closed and the status is kStatusFinalizado; an error escaping the start-up (the
// exercise database missing) gives the same status and its description in erro.
ResultadoInicio inicia(const OpcoesInicio& opcoes);
// Frees the data module.
void finaliza();

// "<class>: <text>" of an error that escaped.
QString descreveErro(const std::exception& e);

}  // namespace zovran::shell
