/*
 * Asks the main module over a local socket who is signed in, checks the reply and keeps the values
 * for the caller. MODULO_LIBERADO builds and sends the request, and WMCopyData judges the reply
 * against that same request, so request_ has to stay unchanged between the two. Refusals are shown
 * through the sink as they are found, and the final answer comes from signedIn and mayOpen.
 * performHandOff wraps one such exchange, and applyToSignedInUser copies its values into the user
 * record.
 */
#include "core/signon/HandOff.h"

#include <QRandomGenerator>

#include "core/signon/ModuleNumber.h"
#include "platform/ipc/LocalExchange.h"

namespace zovran::signon {

QString defaultMainModuleSocketName() { return ipc::userSocketName(kMainModuleSocketBase); }

// The permission is checked first, so the parameter has no effect without it. "Design" matches
// only when exact is false.
bool isDesignMode(const HandOffSettings& s, bool exact) {
    if (!s.designAllowed) return false;
    return exact ? s.secondParameter == QLatin1String("design")
                 : s.secondParameter.toUpper() == QLatin1String("DESIGN");
}

TfrmKDWModulo::TfrmKDWModulo(HandOffSettings settings, msg::MessageSink& sink) : s_(std::move(settings)), sink_(sink) {}

void TfrmKDWModulo::warn(const QString& text) { sink_.show(text::kCaption, msg::Icon::Warning, text); }

bool TfrmKDWModulo::MODULO_LIBERADO() {
    v_.answered = false;
    v_.mayOpen = false;
    // Emptied so that an answer handled before a new request is built is refused by the isEmpty
    // test in WMCopyData.
    request_.clear();
    try {
        if (isDesignMode(s_)) {
            v_.login = QStringLiteral("MASTER");
            v_.field2.clear();
            v_.displayName = QStringLiteral("MASTER");
            v_.field4.clear();
            v_.field5 = QStringLiteral("1");
            v_.indicator = true;
            v_.signedIn = true;
            v_.answered = true;
            v_.mayOpen = true;
        } else {
            // A throw here, like the other exceptions in this block, ends in the catch below,
            // which shows the refusal and returns false.
            const cipher::StringCipher cipher(s_.cipherKey);  // throws on a missing or invalid key
            if (s_.authText.isEmpty()) throw std::runtime_error("authentication text not configured");
            // The handle names this module's side of the exchange: a fresh number per request,
            // which the echo check binds the answer to.
            const QString handle = QString::number(QRandomGenerator::system()->bounded(1u, 0x7FFFFFFFu));
            // The second field joins the authentication text and the handle: with text "ABC" and
            // handle 123 it carries "ABC123" in enciphered form. The whole record is kept because
            // the echo check reads this field back.
            request_ = buildRequest(cipher, {handle, s_.authText + handle, NUMERO_MODULO(s_.executableFileName)});
            const QString name = s_.socketName.isEmpty() ? defaultMainModuleSocketName() : s_.socketName;
            const ipc::ExchangeResult r = ipc::exchange(name, 0, request_, s_.timeoutMs);
            switch (r.status) {
                case ipc::ExchangeStatus::NoServer:
                case ipc::ExchangeStatus::ForeignPeer:
                    // No main module of this user: as when its window is not found.
                    v_.signedIn = false;
                    warn(text::kSoPeloModuloPrincipal);
                    v_.answered = true;
                    break;
                // A truncated block takes the same path as a whole one; parseAnswer rejects it if
                // it is shorter than kAnswerMinSize.
                case ipc::ExchangeStatus::Answered:
                case ipc::ExchangeStatus::Truncated:
                    WMCopyData(r.block);
                    break;
                case ipc::ExchangeStatus::NoAnswer:
                    // answered stays false, which leads to the message asking for an update after
                    // the switch.
                    break;  // an older main module that does not answer
                case ipc::ExchangeStatus::SendFailed:
                    throw std::runtime_error("request not sent");
            }
        }
        bool result = v_.signedIn;
        // Tested only for a signed-in user, so a sign-in already refused with its own message does
        // not get a second one about permission.
        if (v_.signedIn && !v_.mayOpen) {
            warn(text::kSemPermissao);
            result = false;
        }
        if (!v_.answered) warn(text::kAtualizeModuloPrincipal);
        return result;
    } catch (const std::exception&) {
        warn(text::kSoPeloModuloPrincipal);
        return false;
    }
}

void TfrmKDWModulo::WMCopyData(const QByteArray& answer) {
    // Set before the content is looked at: even an unusable answer counts as one, and the message
    // asking for an update is then not shown.
    v_.answered = true;
    if (isDesignMode(s_)) return;
    const cipher::StringCipher cipher(s_.cipherKey);
    Answer a;
    if (!parseAnswer(cipher, answer, &a)) {
        // Too short to hold every field at its offset: not a valid answer of the main module.
        v_.signedIn = false;
        warn(text::kSoPeloModuloPrincipal);
        return;
    }
    // The expected echo is deciphered from the request as it was sent, not rebuilt from the
    // settings, so it includes any cut made to fit the field.
    const QString expected =
        cipher.criptoHexToText(QString::fromLatin1(shortStringAt(request_, kRequestFieldSize, kRequestFieldSize)));
    // The echo is compared before the login state is considered. An empty request has nothing to
    // compare with and is refused whatever the echo says.
    if (a.echo != expected || request_.isEmpty()) {
        v_.signedIn = false;
        warn(text::kSoPeloModuloPrincipal);
    } else if (a.loginState == QLatin1String("F")) {
        v_.signedIn = false;
        warn(text::kEntreComUsuario);
    } else {
        v_.signedIn = true;
    }
    // The fields are copied after a refusal too, and mayOpen can be true while signedIn is false;
    // acceptance has to be read from signedIn, not from a filled login.
    v_.login = a.login;
    v_.field2 = a.field2;
    v_.displayName = a.displayName;
    v_.field4 = a.field4;
    v_.field5 = a.field5.left(3);
    v_.field6 = a.field6;
    v_.mayOpen = a.permission == QLatin1String("T");
    v_.indicator = a.loginState == QLatin1String("T");
}

HandOffResult performHandOff(const HandOffSettings& settings, msg::MessageSink& sink) {
    TfrmKDWModulo window(settings, sink);
    HandOffResult r;
    r.designMode = isDesignMode(settings);
    r.liberado = window.MODULO_LIBERADO();
    // Read after the exchange and copied, since window is destroyed on return.
    r.values = window.values();
    return r;
}

// Copies without looking at liberado, so deciding whether the hand-off was accepted is left to the
// caller.
void applyToSignedInUser(const HandOffResult& result, SignedInUser& user) {
    const HandOffValues& v = result.values;
    user.LOGIN_USUARIO = v.login;
    user.SESSAO_CAMPO2 = v.field2;
    user.NOME_USUARIO = v.displayName;
    user.SESSAO_CAMPO4 = v.field4;
    user.SESSAO_CAMPO5 = v.field5.left(3);
    user.SESSAO_INDICADOR = v.indicator;
    user.USUARIO_AUTENTICADO = v.signedIn;
    user.RESPOSTA_MODULO_PRINCIPAL = v.answered;
    user.PERMISSAO_MODULO = v.mayOpen;
}

}  // namespace zovran::signon
