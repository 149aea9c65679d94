/*
 * Builds the data module, passes it through two version gates and folds the outcome into a
 * ResultadoInicio. inicia sets the folder and parameters, replaces g_dm and calls
 * VERIFICA_VERSAO_BANCO, which works on the module through the global DM. A failed gate, a
 * requested termination and an escaped exception each end with a status and no main window. The
 * module outlives inicia, whatever the result, until finaliza or the next inicia.
 */
#include "core/shell/Inicio.h"

#include <memory>

#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

namespace zovran::shell {
namespace {

using data::DM;

// Sole owner of the data module; resetting it destroys the module.
std::unique_ptr<data::TDM> g_dm;

const QString Q = QStringLiteral("\"");
const QString CR = QStringLiteral("\r");
const QString kPrefixo = QStringLiteral("Para utilizar essa versão do contas! É necessário ATUALIZAR O ");
const QString kProgramaEventos = QStringLiteral("Davuzu / Rovud IZEDO - Zurezid Idavezazo");

void aviso(const QString& texto) { msg::sink().show(QStringLiteral("Atenção"), msg::Icon::Info, texto); }

// The version is passed as text, so a VERSAO table without rows leaves a blank in the message
// instead of showing 0.
QString mensagemA(const QString& atual) {
    return kPrefixo + "NIVOLE no mínimo para o script " + QString::number(kScriptMinimo) + " !" + CR +
           "O script atual do seu banco de dados é " + atual + "." + CR + "O módulo será finalizado!";
}
QString mensagemB(const QString& atual) {
    return kPrefixo + Q + kProgramaEventos + Q + " no mínimo para a Versão 8.21.0." +
           QString::number(kVersaoEventosMinima) + " !" + CR + "A versão atual é 8.21.0." + atual + "." + CR +
           "O módulo será finalizado!";
}
QString mensagemC() {
    return kPrefixo + Q + kProgramaEventos + Q + " no mínimo para a Versão 8.21.0. " +
           QString::number(kVersaoEventosMinima) + " !" + CR + "O módulo será finalizado!";
}

// The first row's column as integer and text; a table without rows reads as 0 and empty text.
std::pair<int, QString> primeiroValor(data::TDataSet& ds, const QString& coluna) {
    // The field is read only when there is a row. The 0 returned otherwise lies below both
    // minimums, so an empty version table fails its gate.
    if (ds.isEmpty()) return {0, QString()};
    const auto f = ds.field(coluna);
    return {f.toInt(), f.toString().trimmed()};
}

}  // namespace

// Needs DM to exist already. The gates run in order and the second is tried only when the first
// passes, so one call shows at most one message.
bool VERIFICA_VERSAO_BANCO(bool mostraMensagens) {
    bool resposta = false;
    DM->CdsAux.Close();
    DM->CdsAux.CommandText = "SELECT NROSCRIPT FROM VERSAO";
    DM->CdsAux.Params.clear();
    DM->CdsAux.Open();  // first use of Conexao: its before-connect step runs
    const auto [script, scriptTexto] = primeiroValor(DM->CdsAux, "NROSCRIPT");
    // The minimum itself passes: 8577 goes on to the second gate, 8576 is refused here.
    if (script < kScriptMinimo) {
        if (mostraMensagens) aviso(mensagemA(scriptTexto));
    } else {
        try {
            // Closed first so that the open below starts a new connection whatever an earlier use
            // left behind.
            DM->ConexaoPCASP.close();
            DM->ConexaoPCASP.open();
            DM->CdsPCasp.Close();
            DM->CdsPCasp.CommandText = "select * from versao";
            DM->CdsPCasp.Params.clear();
            DM->CdsPCasp.Open();
            const auto [versao, versaoTexto] = primeiroValor(DM->CdsPCasp, "NROVERSAO");
            if (versao >= kVersaoEventosMinima)
                resposta = true;
            else if (mostraMensagens)
                aviso(mensagemB(versaoTexto));
            DM->CdsPCasp.Close();
            DM->ConexaoPCASP.close();
        } catch (const std::exception&) {
            // A failure can come at any step above, so both the dataset and the connection are
            // closed again here. The result is set back to false because the closing calls at the
            // end of the try block run after it may have become true.
            DM->CdsPCasp.Close();
            DM->ConexaoPCASP.close();
            aviso(mensagemC());
            resposta = false;
        }
    }
    DM->CdsAux.Close();
    return resposta;
}

// The class name is found by trying known types, from "Exception" as the fallback. Database errors
// and PathError also replace what() with their own text.
QString descreveErro(const std::exception& e) {
    QString classe = "Exception";
    QString texto = QString::fromUtf8(e.what());
    // The specific database errors are tested inside the DbError branch, and the base name is used
    // only when none of them fits. A new subclass needs its own test here or it is reported as
    // "DbError".
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) {
        texto = d->message();
        if (dynamic_cast<const db::EngineError*>(&e))
            classe = "EngineError";
        else if (dynamic_cast<const db::DatasetError*>(&e))
            classe = "DatasetError";
        else if (dynamic_cast<const db::ConvertError*>(&e))
            classe = "ConvertError";
        else
            classe = "DbError";
    } else if (auto* p = dynamic_cast<const data::PathError*>(&e)) {
        classe = "PathError";
        texto = p->text();
    }
    return classe + ": " + texto;
}

ResultadoInicio inicia(const OpcoesInicio& opcoes) {
    ResultadoInicio r;
    // Clears a termination request left by an earlier start, so the check after the gates sees
    // only one made during this start.
    data::limpaTermino();
    if (!opcoes.pastaConfiguracao.isEmpty()) data::setPastaExecutavel(opcoes.pastaConfiguracao);
    data::setParametros(opcoes.parametros);
    // The old module is destroyed before the new one is built. With the assignment alone, the new
    // module would be constructed while the old one was still alive.
    g_dm.reset();
    g_dm = std::make_unique<data::TDM>();
    try {
        const bool passou = VERIFICA_VERSAO_BANCO(true);
        if (!passou) {
            DM->Conexao.close();
            r.status = data::kStatusFinalizado;
            return r;
        }
        // A termination can be requested while the gates run and still pass; its own status is
        // then returned and the main window stays closed.
        if (data::terminoPedido()) {
            r.status = data::statusTermino();
            return r;
        }
        r.abreJanelaPrincipal = true;
        return r;
    } catch (const std::exception& e) {
        r.erro = descreveErro(e);
        r.status = data::kStatusFinalizado;
        if (DM) DM->Conexao.close();
        return r;
    }
}

void finaliza() { g_dm.reset(); }

}  // namespace zovran::shell
