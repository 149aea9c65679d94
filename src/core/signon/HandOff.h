#pragma once
// The sign-on hand-off with the suite's main module (the window-less client side of the exchange):
// the module asks the main module who is signed in and whether that user may open this
// module, and refuses to open without a valid answer.
//
// The main module listens on a local socket under a well-known name (standing for its window class
// "TFrmPrincipalTULK8"); the request and the answer are the records of Records.h, sent as one frame
// each (platform/ipc). Both ends check that the other runs under the same user.
//
// The second command-line parameter "design" (exactly so) skips the exchange and signs in as
// "MASTER" with every flag set; that right is honoured only when the TULK.INI beside the executable
// allows it with PERMITE_DESIGN=S in section TULK (off when missing).
#include <QByteArray>
#include <QString>

#include "core/signon/Records.h"
#include "core/signon/SignedInUser.h"
#include "platform/messages/MessageSink.h"

namespace zovran::signon {

// The messages of the exchange, all captioned "Atenção" with the warning icon.
namespace text {
inline const QString kCaption = QStringLiteral("Atenção");
inline const QString kSoPeloModuloPrincipal =
    QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
inline const QString kEntreComUsuario =
    QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
inline const QString kSemPermissao = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
inline const QString kAtualizeModuloPrincipal =
    QStringLiteral("Efetue a atualização do Módulo Principal para a Versão 8.21.14.418 ou superior!!!");
}  // namespace text

// The well-known base name of the main module's socket (its window class); the socket name adds
// the user id (ipc::userSocketName).
inline const QString kMainModuleSocketBase = QStringLiteral("TFrmPrincipalTULK8");
QString defaultMainModuleSocketName();

struct HandOffSettings {
    QString secondParameter;     // the program's second command-line parameter
    bool designAllowed = false;  // PERMITE_DESIGN=S in section TULK of the TULK.INI beside the executable
    QString cipherKey;           // key shared with the main module (a setting; 4 punctuation characters)
    QString authText;            // authentication text shared with the main module (a setting)
    QString socketName;          // where the main module listens; empty: defaultMainModuleSocketName()
    QString executableFileName;  // this executable's file name, for NUMERO_MODULO
    int timeoutMs = 5000;        // how long to wait for the main module to answer
};

// The settings of the hand-off from the settings files:
//   exeDir/TULK.INI, section TULK, PERMITE_DESIGN ("S" after trimming allows "design");
//   settingsDir/TULK.INI (the folder PASTA_CONFIGURACAO gives for "TULK.INI"), section TULK:
//     CHAVE_MODULO_PRINCIPAL        the cipher key
//     AUTENTICACAO_MODULO_PRINCIPAL the authentication text
//     SOCKET_MODULO_PRINCIPAL       optional: the socket name (default: the well-known name)
//     ESPERA_MODULO_PRINCIPAL       optional: milliseconds to wait for the answer (default 5000)
HandOffSettings readHandOffSettings(const QString& exeDir, const QString& settingsDir, const QString& secondParameter,
                                    const QString& executableFileName);
// PERMITE_DESIGN of the TULK.INI in exeDir.
bool designAllowed(const QString& exeDir);
// True when the second parameter asks for design mode and the settings allow it. exact: the
// hand-off's comparison ("design" only); otherwise the main window creation's ("DESIGN" in upper case).
bool isDesignMode(const HandOffSettings& s, bool exact = true);

// The values kept after the exchange.
struct HandOffValues {
    QString login;
    QString field2;
    QString displayName;
    QString field4;
    QString field5;  // at most 3 characters
    QString field6;
    bool indicator = false;  // login state "T"
    bool signedIn = false;
    bool answered = false;
    bool mayOpen = false;  // permission "T"
};

class TfrmKDWModulo {
public:
    TfrmKDWModulo(HandOffSettings settings, msg::MessageSink& sink);

    // Performs the exchange and answers whether the module may open; shows the refusal messages.
    bool MODULO_LIBERADO();
    // Handles the main module's answer record (the data-passing message).
    void WMCopyData(const QByteArray& answer);

    const HandOffValues& values() const { return v_; }

private:
    void warn(const QString& text);
    HandOffSettings s_;
    msg::MessageSink& sink_;
    HandOffValues v_;
    QByteArray request_;
};

struct HandOffResult {
    bool liberado = false;
    bool designMode = false;
    HandOffValues values;
};

// Creates the hand-off, asks once and returns the outcome (the main window's first show step).
HandOffResult performHandOff(const HandOffSettings& settings, msg::MessageSink& sink = msg::sink());
// The signed-in user of an accepted hand-off (the main window's third show step copies these).
void applyToSignedInUser(const HandOffResult& result, SignedInUser& user);

}  // namespace zovran::signon
