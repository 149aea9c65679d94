#pragma once
// What the main window does besides showing itself, without widgets: the steps of its creation
// (caption, status panes, the chart of accounts), the steps of its first show (the sign-on hand-off,
// the script check, the client's CNPJ, the PPA cycle), the collector program and the court's pages.
//
// Every step works through the shared data module (data::DM) and shows its boxes through the
// message sink, so the program's window and zovran-cli run the same code.
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "core/signon/HandOff.h"
#include "platform/messages/MessageSink.h"

namespace zovran::mainwindow {

// The edition year of the module.
inline const QString ANO_EDICAO = QStringLiteral("2015");
// The designed caption of the main window.
inline const QString CAPTION_PRINCIPAL =
    QStringLiteral("Programa de geração dos arquivos XML para o tribunal e incorporação na prefeitura");

// The client's CNPJ (CADCLI.CGC), set when the main window is shown; other parts use it as the
// section name of ZOVRAN.INI.
extern QString CNPJ_CLIENTE;

// The hand-off settings of this run: PERMITE_DESIGN from the TULK.INI of the executable's folder
// (data::pastaExecutavel, the --config folder), the shared key, authentication text and socket from
// the TULK.INI that PASTA_CONFIGURACAO gives, the second parameter from data::parametro(2), and the
// executable's file name for the module number (by default the running executable's).
signon::HandOffSettings configuracaoHandOff(const QString& executavel = {});

// ---- Creation ----

struct Criacao {
    QString caption;        // the caption the window ends with
    bool captionDoArquivo;  // true when ZOVRAN8_<edition>.exe beside the executable gave it
    QString statusAno;      // "Exercício: " + CADCLI.MEXER
    QString statusCliente;  // CADCLI.CLNT1
    QString statusVersao;   // "Versão: " + the program's version
};

// The creation steps. secondParameter is the program's second command-line parameter; in upper
// case "DESIGN" (where the settings allow design mode) signs in as "MASTER" ahead of the hand-off.
// Reads the journal-events version into data::VERSAO_EVENTOS_PCASP and, when the audit chart of
// accounts is empty, opens CdsConpla_Tce so that it is imported.
Criacao aoCriar(const signon::HandOffSettings& handOff);

// ---- First show ----

enum class ResultadoExibicao {
    Aberta,               // the program goes on
    HandOffRecusado,      // the hand-off refused: the program ends (its messages were shown)
    ScriptDesatualizado,  // VERSAO.NROSCRIPT below 6782: the program ends
};

inline constexpr int kScriptMinimoPrincipal = 6782;

// The show steps in their order. Ends the program (data::pedeTermino) when the hand-off refuses or
// the script is too old; afterwards the PPA cycle is re-derived.
ResultadoExibicao aoExibir(const signon::HandOffSettings& handOff, msg::MessageSink& sink = msg::sink());

// Copies an accepted hand-off into the data module's variables (LOGIN_USUARIO and the rest).
void copiaUsuario(const signon::HandOffResult& r);

// Step 4: true when VERSAO.NROSCRIPT is at least 6782; otherwise shows the message, closes the
// exercise connection and asks the program to end.
bool verificaScript(msg::MessageSink& sink = msg::sink());

// The PPA cycle of an exercise year: 2006-2009 give 1, 2010-2013 2, 2014-2017 3, 2018-2021 4,
// and every year outside follows the same four-year rule ((year - 2006) div 4 + 1, rounded down),
// so no year is left without a cycle. Empty when the text is not a whole number.
std::optional<int> cicloPPA(const QString& exercicio);

// Steps 5 to 7: CNPJ_CLIENTE, then the PPA cycle of CADCLI.MEXER compared with CADCLI.CICLO_PPA;
// when they differ the court codes of the listed entities, organs and units are cleared and the
// new cycle stored in one transaction. Returns true when the codes were cleared and committed.
bool rederivaCicloPPA(msg::MessageSink& sink = msg::sink());

// ---- Collector program and the court's pages ----

enum class Ambiente { Teste, Producao };

// The collector's batch file for the environment: "FILETESTE"/"FILEPRODUCAO" + ANO_EXERCICIO in
// section PATH of ZOVRAN.INI, followed by "\Coletor.bat"; the fixed default when the key is empty
// or the file is missing. In the suite's own form ("\" separators).
QString arquivoColetor(Ambiente ambiente);

// Starts a program with its working folder, without waiting and without a shell. Returns false
// when it could not be started.
using Lancador = std::function<bool(const QString& program, const QStringList& arguments, const QString& workingDir)>;
Lancador lancadorPadrao();

// Starts the collector of the environment from its own folder, or tells that it was not found.
// Returns true when it was started.
bool abreColetor(Ambiente ambiente, msg::MessageSink& sink = msg::sink(), const Lancador& lancador = lancadorPadrao());

enum class Pagina { SiteTeste, SiteProducao, Orientacoes };
// The address of a court page. Scheme and host are settings of ZOVRAN.INI, section SITES:
// TESTE (the test environment), PRODUCAO (the login page's host), DOCUMENTACAO (the guidance page's host).
QUrl enderecoPagina(Pagina pagina);

}  // namespace zovran::mainwindow
