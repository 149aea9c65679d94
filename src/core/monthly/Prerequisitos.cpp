/*
 * Refuses a run whose prerequisites are missing: court codes absent from the database, settings
 * left blank, or an output folder that is unset or does not exist. Each check passes silently with
 * true, or shows a warning and answers false, so a caller can chain them and stop at the first
 * refusal. They share no state. The folder check alone may ask a question and create something.
 */
#include "core/monthly/Prerequisitos.h"

#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

namespace zovran::monthly {

namespace {
const QChar kAspas = QLatin1Char('"');
}  // namespace

bool verificaCodigosZovranEntidades(db::Connection& cn) {
    // FIRST 1 is enough because the mere existence of such an entity refuses the run. An entity
    // without a code but with no rows in DESORC, DESDIS or DESCON does not count.
    if (db::query(cn,
                  "SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE (TABEMPRESA.EMPRESA IN (SELECT EMPRESA FROM DESORC) "
                  "OR TABEMPRESA.EMPRESA IN (SELECT EMPRESA FROM DESDIS) OR TABEMPRESA.EMPRESA IN "
                  "(SELECT EMPRESA FROM DESCON)) AND TABEMPRESA.CODZOVRAN IS NULL")
            .empty())
        return true;
    msg::warning(QStringLiteral("Existem empresas sem especificação do codigo zovran fornecido pelo TCE. Entre na "
                                "opção ") +
                 kAspas + QStringLiteral("Configurações Iniciais") + kAspas +
                 QStringLiteral(" e informe o codigo Zovran de cada uma das entidades existentes!"));
    return false;
}

bool verificaSiafi(const QString& codigo) {
    // Trimmed first, so a code made only of blanks is treated as not set.
    if (!codigo.trimmed().isEmpty()) return true;
    msg::warning(
        QStringLiteral("O código SIAFI não foi definido! Entre nas configurações iniciais e informe o "
                       "código SIAFI do município!"));
    return false;
}

bool verificaEntidadeContabil(const QString& empresaCliente) {
    if (!empresaCliente.trimmed().isEmpty()) return true;
    msg::warning(QStringLiteral("A entidade contábil não foi definida! Entre no módulo Orçamento ou Contas no menu ") +
                 kAspas + QStringLiteral("Parametros") + kAspas + QLatin1Char(' ') + kAspas +
                 QStringLiteral("Informações da Entidade") + kAspas +
                 QStringLiteral(" e especifique a Entidade Contábil referente a este controle contábil!"));
    return false;
}

bool verificaPastaXml(const QString& pasta) {
    // An unset path is refused before the existence test, since there would be no folder name to
    // offer for creation below.
    if (pasta.isEmpty()) {
        msg::warning(QStringLiteral("O diretório  onde serão salvos os arquivos XML não foi especificado! Entre na "
                                    "opção ") +
                     kAspas + QStringLiteral("Configurações Iniciais") + kAspas + QStringLiteral(" e  especifique!"));
        return false;
    }
    // With false the folder is only looked for. Creating it, the call with true, waits for the
    // user's agreement.
    if (xml::VERIFICA_DIRETORIO(pasta, false)) return true;
    if (msg::sink().ask(QStringLiteral("Atenção"),
                        QStringLiteral("O diretório ") + pasta +
                            QStringLiteral(" onde serão salvos os arquivos XML não existe! Deseja criar?"),
                        false)) {
        xml::VERIFICA_DIRETORIO(pasta, true);
        return true;
    }
    msg::warning(
        QStringLiteral("Operação cancelada, devido o diretório onde serão salvos os arquivos xml, "
                       "não existir!"));
    return false;
}

}  // namespace zovran::monthly
