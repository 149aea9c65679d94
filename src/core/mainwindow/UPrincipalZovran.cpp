/*
 * Prepares the main window and carries out its start checks, then serves its commands for the
 * collector program and the court's pages. aoCriar reads versions, caption and status texts from
 * the data module. aoExibir then runs the hand-off, copies the user into the global session
 * values, checks the database's script level and renews the PPA cycle, stopping at the first
 * refusal. The cycle step clears the classification codes and stores the new cycle in one
 * transaction. Paths and page hosts come from ZOVRAN.INI, with built-in defaults.
 */
#include "core/mainwindow/UPrincipalZovran.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/UPath.h"
#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"
#include "platform/launch/Launch.h"
#include "platform/text/Format.h"

namespace zovran::mainwindow {

QString CNPJ_CLIENTE;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kATENCAO = QStringLiteral("ATENÇÃO");

const QString kScriptDesatualizado = QStringLiteral(
    "Script desatualizado!!!\rEntre no Módulo Principal > Menu Atualização > Atualizar e efetue o download da "
    "Tabela de Definições (NIVOLE)!!!\r\rO sistema será finalizado...");
const QString kErroClassificacao = QStringLiteral("Erro ao analisar a Classificação Orçamentária");
const QString kRefazerClassificacao =
    QStringLiteral("Devido a mudança de PPA efetue novamente a Classificação Orçamentária!!!");

// Gives the functions below a reference they can use without a null test; a call before the data
// module exists ends in an exception.
data::TDM& dm() {
    if (!data::DM) throw std::runtime_error("the data module does not exist");
    return *data::DM;
}

// The three lists whose court codes belong to a PPA cycle, in the order they are cleared.
std::array<data::TDataSet*, 3> listasCodigo(data::TDM& d) { return {&d.CdsEntidade, &d.CDS_UO, &d.CDS_UE}; }

}  // namespace

signon::HandOffSettings configuracaoHandOff(const QString& executavel) {
    // An empty argument stands for the running program, whose bare file name is used without its
    // folder.
    const QString exe =
        executavel.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : executavel;
    return signon::readHandOffSettings(data::caminhoSistema(data::pastaExecutavel()),
                                       data::caminhoSistema(data::PASTA_CONFIGURACAO(QStringLiteral("TULK.INI"))),
                                       data::parametro(2), exe);
}

// ---- Creation ----

Criacao aoCriar(const signon::HandOffSettings& handOff) {
    data::TDM& d = dm();
    Criacao c;
    c.caption = CAPTION_PRINCIPAL;
    c.captionDoArquivo = false;

    // 1. An upper-case "DESIGN" signs in as MASTER already here (the hand-off decides afterwards).
    if (signon::isDesignMode(handOff, /*exact=*/false)) data::LOGIN_USUARIO = QStringLiteral("MASTER");

    // 2. The module's executable as the suite installs it.
    const QFileInfo exe(data::caminhoSistema(data::pastaExecutavel() + "ZOVRAN8_" + ANO_EDICAO + ".exe"));

    // 3. The journal-events version.
    d.ConexaoPCASP.open();
    // The dataset is shared, so it is closed before its command text is replaced. After the read
    // it is closed again ahead of its connection.
    d.CdsPCasp.Close();
    d.CdsPCasp.CommandText = QStringLiteral("SELECT NROVERSAO FROM VERSAO ");
    d.CdsPCasp.Open();
    data::VERSAO_EVENTOS_PCASP = d.CdsPCasp.isEmpty() ? 0 : d.CdsPCasp.field("nroversao").toInt();
    d.CdsPCasp.Close();
    d.ConexaoPCASP.close();

    // 4. Caption from the executable's date.
    if (exe.exists()) {
        const text::FormatSettings& fs = text::formatSettings();
        c.caption = "TULK 8.0 - MÓDULO ZOVRAN(" + ANO_EDICAO + ") - Atualizado dia " +
                    text::formatDateTime(fs.shortDateFormat + " " + fs.longTimeFormat, exe.lastModified()) +
                    " - Versão : " + data::versaoPrograma();
        c.captionDoArquivo = true;
    }

    // 5. Status panes.
    d.QrCliente.Close();
    // The client row is copied into plain strings before the query is closed. With no row, the
    // exercise pane shows only its label and the client pane is empty.
    d.QrCliente.Open();
    c.statusAno = "Exercício: " + (d.QrCliente.isEmpty() ? QString() : d.QrCliente.field("MEXER").toString());
    c.statusCliente = d.QrCliente.isEmpty() ? QString() : d.QrCliente.field("CLNT1").toString();
    c.statusVersao = "Versão: " + data::versaoPrograma();
    d.QrCliente.Close();

    // 6. An empty audit chart of accounts is imported by opening its dataset.
    const db::Value quantos =
        db::scalar(d.Conexao.connection(), QStringLiteral("SELECT COUNT(BALCO) QUANTOS FROM CONPLA_TCE"));
    if (quantos.toInt64() == 0) {
        d.CdsConpla_Tce.Open();
        d.CdsConpla_Tce.Close();
    }
    return c;
}

// ---- First show ----

void copiaUsuario(const signon::HandOffResult& r) {
    const signon::HandOffValues& v = r.values;
    data::LOGIN_USUARIO = v.login;
    data::SESSAO_CAMPO2 = v.field2;
    data::NOME_USUARIO = v.displayName;
    data::SESSAO_CAMPO4 = v.field4;
    data::SESSAO_CAMPO5 = v.field5.left(3);
    data::SESSAO_INDICADOR = v.indicator;
    data::USUARIO_AUTENTICADO = v.signedIn;
    data::RESPOSTA_MODULO_PRINCIPAL = v.answered;
    data::PERMISSAO_MODULO = v.mayOpen;
}

bool verificaScript(msg::MessageSink& sink) {
    data::TDM& d = dm();
    const std::vector<db::Row> rows = db::query(d.Conexao.connection(), QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    // A missing row or a null number counts as script level 0.
    const int script = rows.empty() || rows.front().field(0).isNull() ? 0 : rows.front().field(0).toInt();
    if (script >= kScriptMinimoPrincipal) return true;
    sink.show(kATENCAO, msg::Icon::Warning, kScriptDesatualizado);
    // The connection is closed here, so after a false result the caller must not go on to database
    // work. pedeTermino comes last, once the user has seen the message.
    d.Conexao.close();
    data::pedeTermino();
    return false;
}

std::optional<int> cicloPPA(const QString& exercicio) {
    bool ok = false;
    const int ano = exercicio.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    // Floor division, so that years before 2006 fall in earlier cycles and not in cycle 1.
    const int d = ano - 2006;
    // Integer division truncates toward zero, so negative differences are rounded by hand. 2006 to
    // 2009 give 1 and 2010 gives 2; 2005 has d = -1, q = -1 and cycle 0, as does 2002, while 2001
    // gives -1.
    const int q = d >= 0 ? d / 4 : -((-d + 3) / 4);
    return q + 1;
}

// Compares the stored cycle with the one worked out from the exercise year and, if they differ,
// clears CODZOVRAN in the three lists and stores the new cycle. Returns true only after a commit;
// false covers both "nothing to do" and failure. CNPJ_CLIENTE is refreshed even when the cycle is
// unchanged.
bool rederivaCicloPPA(msg::MessageSink& sink) {
    data::TDM& d = dm();
    // 5. The client's CNPJ.
    d.QrCliente.Close();
    d.QrCliente.Open();
    if (d.QrCliente.isEmpty()) {
        CNPJ_CLIENTE.clear();
        d.QrCliente.Close();
        return false;
    }
    CNPJ_CLIENTE = d.QrCliente.field("cgc").toString();
    const QString mexer = d.QrCliente.field("mexer").toString();
    const db::Field cicloGravado = d.QrCliente.field("CICLO_PPA");
    // A cycle never stored reads as 0, so exercise 2015, which is cycle 3, counts as a change and
    // starts the clearing.
    const int ciclo = cicloGravado.isNull() ? 0 : cicloGravado.toInt();
    d.QrCliente.Close();

    // 6. The cycle of the exercise. A year that is not a number has no cycle: nothing is touched.
    const std::optional<int> novo = cicloPPA(mexer);
    if (!novo || *novo == ciclo) return false;

    // 7. The court codes given under the old cycle no longer hold.
    const auto listas = listasCodigo(d);
    auto liberaListas = [&] {
        // Closing also drops any change not applied, so no later post sends a cleared code.
        for (data::TDataSet* ds : listas) {
            ds->tag = 0;
            ds->Close();
        }
    };
    bool confirmado = false;
    try {
        // The lists are reopened so that the edits start from freshly read rows. The tag is 1
        // while this method works on them, and liberaListas sets it back to 0 on success and on
        // failure.
        for (data::TDataSet* ds : listas) {
            ds->Close();
            ds->Open();
            ds->tag = 1;
        }
        db::Transaction& tx = d.transacao(d.TRANSACAO);
        for (data::TDataSet* ds : listas) {
            // These edits stay in the dataset as pending changes; they reach the database through
            // apply further down.
            for (ds->first(); !ds->eof(); ds->next()) {
                ds->edit();
                ds->setValue(QStringLiteral("CODZOVRAN"), db::Value());
                ds->post();
            }
        }
        // Failures are summed over the three lists, because a single row that cannot be written
        // must undo the whole change. A list without changes is skipped.
        int falhas = 0;
        for (data::TDataSet* ds : listas)
            if (ds->changeCount() > 0) falhas += ds->apply(tx, -1);
        // The cycle belongs in the same transaction as the cleared codes. If it were committed
        // alone, the next start would find the cycles equal and the old codes would stay for good.
        db::exec(tx, QStringLiteral("UPDATE CADCLI SET CICLO_PPA = ?"), {*novo});
        if (falhas > 0) {
            tx.rollback();
            sink.show(kAtencao, msg::Icon::Error, kErroClassificacao);
        } else {
            tx.commit();
            // Set right after the commit, so an exception from the message or from closing the
            // lists no longer turns the result into false.
            confirmado = true;
            sink.show(kAtencao, msg::Icon::Info, kRefazerClassificacao);
        }
        liberaListas();
    } catch (const std::exception& e) {
        // The error may have come while the lists were being opened, before a transaction was
        // active. A rollback that fails is swallowed so that the first error is the one reported.
        if (d.TRANSACAO && d.TRANSACAO->isActive()) {
            try {
                d.TRANSACAO->rollback();
            } catch (const std::exception&) {}
        }
        liberaListas();
        sink.show(kAtencao, msg::Icon::Error, "Ocorreu o seguinte erro: " + QString::fromUtf8(e.what()));
        data::AppException(e);
    }
    return confirmado;
}

ResultadoExibicao aoExibir(const signon::HandOffSettings& handOff, msg::MessageSink& sink) {
    // 1-2. The hand-off.
    const signon::HandOffResult r = signon::performHandOff(handOff, sink);
    if (!r.liberado) {
        data::pedeTermino();
        return ResultadoExibicao::HandOffRecusado;
    }
    // 3. The signed-in user.
    copiaUsuario(r);
    // 4. The script level.
    if (!verificaScript(sink)) return ResultadoExibicao::ScriptDesatualizado;
    // 5-7. The client's CNPJ and the PPA cycle.
    rederivaCicloPPA(sink);
    return ResultadoExibicao::Aberta;
}

// ---- Collector program and the court's pages ----

QString arquivoColetor(Ambiente ambiente) {
    const bool teste = ambiente == Ambiente::Teste;
    const QString padrao = teste ? QStringLiteral("C:\\Zovran\\Coletor2009-VersaoTestes\\Coletor.bat")
                                 : QStringLiteral("C:\\Zovran\\ColetorIntegrado-PrestacaoOficialFase1\\Coletor.bat");
    const ini::IniFile f(data::caminhoSistema(data::PASTA_CONFIGURACAO("ZOVRAN.INI") + "ZOVRAN.INI"));
    if (!f.exists()) return padrao;
    // The key ends in the exercise year, so each year can have its own folder: for "2015",
    // production reads FILEPRODUCAO2015. A missing file or an empty entry falls back to the
    // default path.
    const QString pasta =
        f.readString(QStringLiteral("PATH"),
                     (teste ? QStringLiteral("FILETESTE") : QStringLiteral("FILEPRODUCAO")) + data::ANO_EXERCICIO);
    if (pasta.isEmpty()) return padrao;
    return pasta + "\\Coletor.bat";
}

Lancador lancadorPadrao() {
    // The result says only that the process was started; nothing waits for it to finish. Callers
    // may pass another Lancador to abreColetor instead.
    return [](const QString& program, const QStringList& arguments, const QString& workingDir) {
        return launch::startDetached(program, arguments, workingDir).started;
    };
}

bool abreColetor(Ambiente ambiente, msg::MessageSink& sink, const Lancador& lancador) {
    const QString arquivo = arquivoColetor(ambiente);
    // The path is converted for the file check and the launch, while the message below shows it as
    // configured, so the user can find it in the settings.
    const QFileInfo fi(data::caminhoSistema(arquivo));
    if (fi.isFile()) {
        // Started from its own folder, as the collector expects; our working folder is not changed.
        return lancador(fi.absoluteFilePath(), {}, fi.absolutePath());
    }
    const QString ambienteTexto = ambiente == Ambiente::Teste ? QStringLiteral("(AMBIENTE DE TESTE)")
                                                              : QStringLiteral("(AMBIENTE DE PRODUÇÃO FASE 1)");
    sink.show(kATENCAO, msg::Icon::Info,
              "O arquivo " + arquivo + " não foi encontrado! Verifique se o Coletor Zovran " + ambienteTexto +
                  " foi instalado corretamente ou se o caminho do arquivo esta definido corretamente nas "
                  "configurações iniciais!");
    return false;
}

QUrl enderecoPagina(Pagina pagina) {
    const ini::IniFile f(data::caminhoSistema(data::PASTA_CONFIGURACAO("ZOVRAN.INI") + "ZOVRAN.INI"));
    // Trailing slashes are removed because each page appends a part that begins with "/"; a
    // configured host ending in "/" would otherwise give "//".
    auto host = [&](const QString& key, const QString& def) {
        QString h = f.readString(QStringLiteral("SITES"), key, def);
        while (h.endsWith('/')) h.chop(1);
        return h;
    };
    switch (pagina) {
        case Pagina::SiteTeste:
            return QUrl(host("TESTE", "https://zovran-teste.tribunal.example") + "/");
        case Pagina::SiteProducao:
            return QUrl(host("PRODUCAO", "https://zovran.tribunal.example") + "/sgu-web/inicioTelaLogin.do");
        // The path is already percent-encoded. In StrictMode a malformed address yields an invalid
        // QUrl instead of being corrected silently.
        case Pagina::Orientacoes:
            return QUrl(host("DOCUMENTACAO", "https://zovran.tribunal.example") +
                            "/vw_zovran_documentacao/Orienta%C3%A7%C3%B5es",
                        QUrl::StrictMode);
    }
    // Reached only with a value outside the enum; the caller then gets an empty QUrl.
    return {};
}

}  // namespace zovran::mainwindow
