/*
 * Runs the planning package: it checks the database and the settings, lets the installed
 * generators write the marked items in a fixed order, and closes with a message on the outcome.
 * gera() resets what belongs to one run, preparacao() fills estado_, and executaItem() makes the
 * checks of one item and calls its generator. Generators work through the services here: code
 * look-ups, validations, progress and the writing of files. The error lines they leave in log_
 * decide whether the run ends as a success or with errors. A cancel travels through cancelFlag
 * and, once a check point has seen it, through cancelamentoVisto_.
 */
#include "core/planning/Planejamento.h"

#include "core/comum/TextoDaFalha.h"
#include "core/config/ConfiguracaoZovran.h"
#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "core/run/CodigosUnidades.h"
#include "core/xml/GravaXml.h"
#include "core/xml/LogArquivos.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"
#include "platform/text/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zovran::planning {

namespace {

const QChar kAspas = QLatin1Char('"');
const QString kConfiguracoes = QStringLiteral("\"Configurações Iniciais\"");

// The closing step's message of a run that ended in a cancel a check point saw.
const QString kCancelada = QStringLiteral("Operação Cancelada pelo Usuário!");

// The list has to agree with the test in VALIDA_FUNCAO(), which accepts 1 to 28 and 99.
const QString kFuncoesValidas = QStringLiteral(
    " (VÁLIDAS: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, "
    "25, 26, 27, 28, 99)!");

// The court codes of a look-up set: key text -> CODZOVRAN.
QHash<QString, db::Value> carregaCodigos(db::Connection& cn, const char* consulta) {
    QHash<QString, db::Value> r;
    // When two rows share a key, the later one replaces the earlier. A null code is stored too, so
    // a key without a code can still be told from an unknown key.
    for (const auto& row : db::query(cn, consulta)) r.insert(row["CHAVE"].toString(), row["CODZOVRAN"].value());
    return r;
}

// A null code becomes 0, the same number that procuraCodigo() gives for an unknown key.
int codigo(const db::Value& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

// ---- names ----

QString textoItem(Item item) {
    // Indexed by the numeric value of Item, so the texts must stay in the order of the enum.
    static const char* textos[] = {"CADASTROS PLANEJAMENTO", "PPA", "LDO", "LOA", "CADASTROS (REENVIO)"};
    return QString::fromUtf8(textos[int(item)]);
}

// The positions match the values of tipoPacote: 0 is the initial type, 1 the updated one.
const QStringList& itensTipo() {
    static const QStringList itens{QStringLiteral("INICIAL"), QStringLiteral("ATUALIZADO")};
    return itens;
}

const QStringList& itensQuadrimestre() {
    static const QStringList itens{QStringLiteral("01 - QUADRIMESTRE"), QStringLiteral("02 - QUADRIMESTRE"),
                                   QStringLiteral("03 - QUADRIMESTRE")};
    return itens;
}

QString mesDoQuadrimestre(int indice) {
    if (indice < 0 || indice > 2) return {};
    // The last month of the four-month period, in two digits: index 0 gives "04", 1 gives "08" and
    // 2 gives "12".
    return QStringLiteral("%1").arg((indice + 1) * 4, 2, 10, QLatin1Char('0'));
}

// ---- the run object ----

PlanningRun::PlanningRun(db::Connection& cn, ConfigPlanejamento config, xml::RunObserver* observer)
    : cn_(cn), config_(std::move(config)), obs_(observer), log_(observer) {
    log_.estadoNovaLinha = xml::ProblemaRecuperar;
}

PlanningRun::~PlanningRun() = default;

// One generator may serve several items, and each slot shares its ownership. Installing a second
// generator for the same item replaces the first.
void PlanningRun::instala(std::shared_ptr<GeradorPlanejamento> g) {
    for (int k = 0; k < kItens; ++k)
        if (g->atende(Item(k))) geradores_[size_t(k)] = g;
}

bool PlanningRun::itemHabilitado(Item item, int tipo) const {
    // The initial PPA file is not asked for: the item is off for the initial type (and with no
    // type chosen).
    if (item == Item::PPA && tipo != 1) return false;
    return itemDisponivel(item);
}

// ---- logs and progress ----

void PlanningRun::setArquivoAtual(const QString& nome) {
    log_.setArquivoAtual(nome);
    processaEventos();
}

// Pending events are handled first, so that a click still in the queue can set cancelFlag before
// it is read. Once seen, the cancel stays recorded until the next gera(), whatever the generator
// does afterwards.
bool PlanningRun::cancelamentoPedido() {
    processaEventos();
    if (cancelFlag == 0) return false;
    cancelamentoVisto_ = true;
    return true;
}

// ---- run services ----

std::vector<db::Row> PlanningRun::sql(const QString& node, const QString& query, const db::Params& params, bool* ok) {
    return log_.sql(cn_, node, query, params, {}, ok);
}

QString PlanningRun::pastaDados() {
    // With no folder configured the services' default applies. A configured one is given a closing
    // separator, so that file names can be appended to it.
    if (config_.pastaDados.isEmpty()) return ServicosPlanejamento::pastaDados();
    QString pasta = text::caminhoSistema(config_.pastaDados);
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QDir::separator())) pasta += QDir::separator();
    return pasta;
}

QString PlanningRun::CAMINHO(const QString& secao, const QString& chave) const {
    // Without a settings reader each setting reads as empty text, the same as a setting that is
    // not filled in.
    return config_.ini ? config_.ini(secao, chave) : QString();
}

// Writes a complete list of lines in one go; the other overload finishes a document tied to an
// open XML file. Both report through entregue(), which is reached only when the writing raised no
// exception.
QString PlanningRun::grava(const QString& nome, const QStringList& linhas) {
    const QString caminho = caminhoArquivo(nome);
    xml::GRAVA_XML(linhas, caminho, QString());
    return entregue(caminho);
}

QString PlanningRun::grava(layouts::Document& doc, xml::ArquivoXml& arquivo) {
    layouts::gravaDocumento(doc, arquivo);
    return entregue(arquivo.fileName());
}

// Records a finished file and tells the observer. The path goes back through the generator to
// executaItem(), where an empty one means that no file was written.
QString PlanningRun::entregue(const QString& caminho) {
    gerados_ << caminho;
    if (obs_) obs_->arquivoGravado(caminho);
    return caminho;
}

// ---- code checks ----

const QHash<QString, db::Value>& PlanningRun::entidades() {
    // Loaded on first use and kept for the run; gera() drops it so that codes edited between runs
    // are read again. Only entities used in one of the four tables are loaded, so any other counts
    // as not found even if TABEMPRESA has it.
    if (!entidades_)
        entidades_ = carregaCodigos(cn_,
                                    "SELECT T.EMPRESA AS CHAVE, T.CODZOVRAN FROM TABEMPRESA T WHERE"
                                    " EXISTS (SELECT 1 FROM DESORC D WHERE D.EMPRESA = T.EMPRESA) OR"
                                    " EXISTS (SELECT 1 FROM DESDIS D WHERE D.EMPRESA = T.EMPRESA) OR"
                                    " EXISTS (SELECT 1 FROM DESCON D WHERE D.EMPRESA = T.EMPRESA) OR"
                                    " EXISTS (SELECT 1 FROM PPA_ACOES D WHERE D.EMPRESA = T.EMPRESA)");
    return *entidades_;
}

const QHash<QString, db::Value>& PlanningRun::unidadesOrcamentarias() {
    // The key is the two trimmed parts run together: "01" and "02" give "0102". Callers must pass
    // the code in that joined form.
    if (!uo_) uo_ = carregaCodigos(cn_, "SELECT TRIM(PODER) || TRIM(ORGAO) AS CHAVE, CODZOVRAN FROM TABORGAO");
    return *uo_;
}

const QHash<QString, db::Value>& PlanningRun::unidadesExecutoras() {
    if (!ue_) ue_ = carregaCodigos(cn_, "SELECT TRIM(CODLO) AS CHAVE, CODZOVRAN FROM TABUNIDADE");
    return *ue_;
}

// Hands the memo line back in linha instead of writing it, because preparacao() has to hold it
// until the logs are cleared. On success linha is left untouched, so callers start with an empty
// one.
int PlanningRun::codigoEntidade(const QString& e, const QString& modulo, QString& linha) {
    if (e.isEmpty()) {
        linha = modulo + QStringLiteral(" SEM ESPECIFICAÇÃO DA ENTIDADE CONTÁBIL");
        return 0;
    }
    // The code as it is given: a code with blanks around it is no entity's.
    return procuraCodigo(entidades(), e, modulo + QStringLiteral("-> ENTIDADE: ") + e, linha);
}

int PlanningRun::RETORNA_ENTIDADE(const QString& e, const QString& modulo) {
    QString linha;
    const int c = codigoEntidade(e, modulo, linha);
    if (!linha.isEmpty()) erro(linha);
    return c;
}

int PlanningRun::RETORNA_UO(const QString& e, const QString& modulo) {
    QString linha;
    // The keys were trimmed in SQL, so the code is trimmed for the search, while the memo line
    // shows it as it was given.
    const int c = procuraCodigo(unidadesOrcamentarias(), e.trimmed(), modulo + QStringLiteral("-> UO:") + e, linha);
    if (!linha.isEmpty()) erro(linha);
    return c;
}

int PlanningRun::RETORNA_UE(const QString& e, const QString& modulo) {
    QString linha;
    const int c = procuraCodigo(unidadesExecutoras(), e.trimmed(), modulo + QStringLiteral("-> UE ") + e, linha);
    if (!linha.isEmpty()) erro(linha);
    return c;
}

int PlanningRun::procuraCodigo(const QHash<QString, db::Value>& codigos, const QString& chave, const QString& falta,
                               QString& linha) {
    // There are two ways to get 0: an unknown key, which fills linha, and a known key whose code
    // is null or 0, which leaves linha as it was. A caller that must tell them apart looks at
    // linha.
    const auto it = codigos.constFind(chave);
    if (it == codigos.constEnd()) {
        linha = falta + QStringLiteral(" NÃO ENCONTRADA NAS CONFIGURAÇÕES INICIAIS");
        return 0;
    }
    return codigo(*it);
}

QString PlanningRun::VALIDA_ACAO(const QString& modulo, const QString& acao) {
    (void)modulo;
    return acao;
}

QString PlanningRun::VALIDA_FUNCAO(const QString& modulo, const QString& funcao) {
    // The text goes back unchanged in every case, so a bad function is reported but still reaches
    // the file. Blank text gets its own message and is never converted to a number.
    if (funcao.trimmed().isEmpty()) {
        setEstado(xml::ProblemaRecuperar);
        erro(QStringLiteral("ERRO: MÓDULO ") + modulo +
             QStringLiteral(" - FUNÇÃO NÃO FOI INFORMADA, ENTRE NO MÓDULO E INFORME UMA FUNÇÃO VÁLIDA ") +
             kFuncoesValidas);
        return funcao;
    }
    const int f = text::strToInt(funcao);
    // "28" and "99" pass without a word; "0" and "29" are logged as invalid.
    if ((f >= 1 && f <= 28) || f == 99) return funcao;
    setEstado(xml::ProblemaRecuperar);
    erro(QStringLiteral("ERRO: MÓDULO ") + modulo + QStringLiteral(" - FUNÇÃO INVÁLIDA PARA ZOVRAN ->") + funcao +
         kFuncoesValidas);
    return funcao;
}

// The group is compared as a number. An unknown one sets the state, leaves a memo line that begins
// with onde, and returns false, so the caller decides whether to go on.
bool PlanningRun::VERIFICA_CODIGO_APLICACAO(const QString& x, const QString& onde) {
    static const QSet<int> validos{0,   1,   100, 110, 111, 120, 121, 130, 131, 200, 210, 211, 220, 221, 230, 231, 240,
                                   241, 250, 251, 252, 253, 260, 261, 262, 263, 300, 310, 311, 320, 330, 340, 400, 410,
                                   411, 420, 430, 440, 450, 460, 470, 500, 510, 511, 600, 610, 611, 612, 620};
    if (validos.contains(text::strToInt(x))) return true;
    setEstado(xml::DadosIncorretos);
    erro(onde + QStringLiteral(" GRUPO DO CODIGO DE APLICAÇÃO = ") + x);
    return false;
}

// ---- the checks ----

void PlanningRun::recusa(const QString& mensagem) {
    // Marks the run as unsuccessful and shows the reason in a box, but neither writes a memo line
    // nor stops anything. The caller has to return its own refusal.
    sucesso_ = false;
    msg::warning(mensagem);
}

bool PlanningRun::moduloPpaLdoPresente() const {
    QString nome = CAMINHO(QStringLiteral("PATH"), QString::fromLatin1(kChaveModuloPpaLdo)).trimmed();
    if (nome.isEmpty()) nome = QString::fromLatin1(kModuloPpaLdoPadrao);
    const QString pasta = config_.pastaPrograma.isEmpty() ? data::pastaExecutavel() : config_.pastaPrograma;
    // Only the file name of the setting counts: "/a/b.exe" is looked for as "b.exe" in the program
    // folder. A directory of that name does not pass.
    return QFileInfo(QDir(pasta).filePath(QFileInfo(nome).fileName())).isFile();
}

bool PlanningRun::preparacao() {
    // Each refusal shows its reason through recusa() and returns false, while an exception that
    // escapes makes gera() return Falha. All refusals come before limpaLogs(), so a refused start
    // does not clear the logs of the run before.
    const auto clientes = db::query(cn_, "SELECT * FROM CADCLI");
    if (clientes.empty()) throw db::DbError(QStringLiteral("CADCLI: o registro do cliente não existe."));
    const db::Row& cli = clientes.front();
    // True unless the column exists and holds "P"; a database without the column counts as true.
    estado_.SOMA_META = !(cli.has("QVL_SOMAMETA") && cli["QVL_SOMAMETA"].toTrimmed() == QLatin1String("P"));
    if (obs_) obs_->mostraLogArquivos();
    // Cleared before the events are handled: a cancel left over from earlier is dropped, while one
    // asked for during the checks below survives until the first item.
    cancelFlag = 0;
    processaEventos();

    if (std::none_of(marcados.begin(), marcados.end(), [](bool m) { return m; })) {
        recusa(QStringLiteral("Marque abaixo da palavra \"PLANEJAMENTO\" os arquivos que deseja criar!"));
        return false;
    }
    // Without the type, or the updated type without its quadrimestre, no item could write its
    // file: refused before anything runs.
    if (tipoPacote < 0 || tipoPacote > 1) {
        recusa(QStringLiteral("Especifique primeiramente o tipo de pacote!"));
        return false;
    }
    if (tipoPacote == 1 && mesQuadrimestre().isEmpty()) {
        recusa(QStringLiteral("Informe o Quadrimestre de referência!"));
        return false;
    }

    // Only entities used in these three tables must have a code. One that appears solely in
    // PPA_ACOES is not refused here, although entidades() loads it.
    if (!db::query(cn_,
                   "SELECT FIRST 1 T.EMPRESA FROM TABEMPRESA T WHERE T.CODZOVRAN IS NULL AND ("
                   "EXISTS (SELECT 1 FROM DESORC D WHERE D.EMPRESA = T.EMPRESA) OR "
                   "EXISTS (SELECT 1 FROM DESDIS D WHERE D.EMPRESA = T.EMPRESA) OR "
                   "EXISTS (SELECT 1 FROM DESCON D WHERE D.EMPRESA = T.EMPRESA))")
             .empty()) {
        recusa(
            QStringLiteral("Existem empresas sem especificação do codigo Zovran fornecido pelo TCE. Entre na opção ") +
            kConfiguracoes + QStringLiteral(" e informe o codigo Zovran de cada uma das entidades existentes!"));
        return false;
    }
    if (const QString texto = run::unidadesSemCodigoZovran(cn_); !texto.isEmpty()) {
        recusa(texto);
        return false;
    }

    try {
        // The first four characters are the exercise year. It also selects the folder setting
        // below: "2024" reads the key "DIR2024".
        estado_.Ano = db::scalar(cn_, "SELECT MEXER FROM CADCLI").toTrimmed().left(4);
    } catch (const std::exception& e) {
        const QString m = comum::textoDaFalha(e);
        erro(QStringLiteral("ERRO: ") + m);
        recusa(m);
        return false;
    }

    // The CNPJ is the section under which the output folder and the SIAFI code are read, so it
    // must be set before those settings are fetched.
    estado_.EMPRESA_CLIENTE = cli["EMPRESA"].toTrimmed();
    estado_.CNPJ_CLIENTE = cli["CGC"].toTrimmed();
    if (estado_.EMPRESA_CLIENTE.isEmpty()) {
        recusa(
            QStringLiteral("A entidade contábil não foi definida! Entre no módulo Orçamento ou Contas no menu "
                           "\"Parametros\" \"Informações da Entidade\" e especifique a Entidade Contábil referente a "
                           "este controle contábil!"));
        return false;
    }

    // Stored with "\" separators; from here on the folder is one the file system takes.
    estado_.PASTA_XML_PLANEJAMENTO =
        text::caminhoSistema(CAMINHO(estado_.CNPJ_CLIENTE, QStringLiteral("DIR") + estado_.Ano));
    estado_.CODIGO_MUNICIPIO_PLANEJAMENTO =
        config::codigoMunicipio(CAMINHO(estado_.CNPJ_CLIENTE, QStringLiteral("SIAFI_CODIGO")));
    // The look-up's memo line is written once, after the clearing of the logs below, and kept:
    // a file that carries the entity code 0 must not end in success.
    QString linhaEntidade;
    const int entidade = codigoEntidade(estado_.EMPRESA_CLIENTE, QStringLiteral("MODULO CONTAS:"), linhaEntidade);
    estado_.CODIGO_ENTIDADE_PLANEJAMENTO = QString::number(entidade);
    // The entity was found but its code is null or 0, a case that codigoEntidade() leaves without
    // a line. The line is composed here so that the code 0 shows in the memo.
    if (entidade == 0 && linhaEntidade.isEmpty())
        linhaEntidade = QStringLiteral("MODULO CONTAS:-> ENTIDADE: ") + estado_.EMPRESA_CLIENTE +
                        QStringLiteral(" SEM CÓDIGO ZOVRAN NAS CONFIGURAÇÕES INICIAIS");

    if (estado_.CODIGO_MUNICIPIO_PLANEJAMENTO.trimmed().isEmpty()) {
        recusa(QStringLiteral("O código SIAFI do municipio não foi informado! Entre em ") + kConfiguracoes +
               QStringLiteral(" e informe!"));
        return false;
    }
    if (estado_.PASTA_XML_PLANEJAMENTO.isEmpty()) {
        recusa(QStringLiteral("O diretório onde serão salvos os arquivos XML não foi especificado! Entre em ") +
               kAspas + QStringLiteral("configurações Iniciais") + kAspas + QStringLiteral(" e especifique!"));
        return false;
    }
    if (!xml::VERIFICA_DIRETORIO(estado_.PASTA_XML_PLANEJAMENTO, false)) {
        recusa(QStringLiteral("O diretório ") + estado_.PASTA_XML_PLANEJAMENTO +
               QStringLiteral(" onde serão salvos os arquivos XML não existe!"));
        return false;
    }
    if (!estado_.PASTA_XML_PLANEJAMENTO.endsWith(QLatin1Char('/')) &&
        !estado_.PASTA_XML_PLANEJAMENTO.endsWith(QDir::separator()))
        estado_.PASTA_XML_PLANEJAMENTO += QDir::separator();

    // Clearing has to come before the entity line is written, or the line would be lost. That line
    // does not stop the run, but it turns a success into ComErros.
    limpaLogs();
    if (!linhaEntidade.isEmpty()) erro(linhaEntidade);
    return true;
}

// ---- the dispatch ----

PlanningRun::Passo PlanningRun::executaItem(Item item) {
    // An item without a generator is only noted in the memo and the next item still runs.
    // Passo::Recusa, in contrast, ends the whole run.
    GeradorPlanejamento* g = gerador(item);
    if (!g) {
        erro(QStringLiteral("O arquivo ") + textoItem(item) + QStringLiteral(" não está disponível nesta versão."));
        return Passo::Segue;
    }
    const bool inicial = tipoPacote == 0;
    const QString mes = mesQuadrimestre();
    // The letter handed to the generator follows the package type, except for the re-send item,
    // which gets "R" with either type.
    QString tipo = inicial ? QStringLiteral("I") : QStringLiteral("A");
    switch (item) {
        case Item::Cadastro:
        case Item::LOA:
            // preparacao() tested only the first CADCLI row; for the updated LOA a null entity in
            // another row refuses the item as well.
            if (item == Item::LOA && !inicial &&
                !db::query(cn_, "SELECT FIRST 1 EMPRESA FROM CADCLI WHERE EMPRESA IS NULL").empty()) {
                recusa(
                    QStringLiteral("Entre no Módulo Orçamento, Menu Parâmetros > Informações da Entidade e informe a "
                                   "Entidade!!!"));
                return Passo::Recusa;
            }
            break;
        case Item::Reenvio:
            tipo = QStringLiteral("R");
            break;
        case Item::PPA:
            if (inicial && db::query(cn_, "SELECT FIRST 1 1 FROM PPA_RECEITA").empty()) {
                recusa(QStringLiteral(
                    "Digitação/Evolução da Receita não Encontrada!!!\r\rEntre  no Módulo PPA/LDO, clique  "
                    "no  menu PPA > 04 - Receita Digitada e \r05 - Evolução da Receita e efetue a "
                    "inclusão/alteração das informações!!!"));
                return Passo::Recusa;
            }
            break;
        case Item::LDO:
            // Two separate conditions: the module's file must be in the program folder, and the
            // plan's data must be converted. Rows in PPAPROG with none in PPA_PROGRAMA mean that
            // the conversion is still to be done; if both tables are empty the item goes on.
            if (!moduloPpaLdoPresente()) {
                recusa(QStringLiteral(
                    "Geração do Arquivo XML não Permitida!!!\rEfetue a Atualização do Módulo PPA/LDO!!!"));
                return Passo::Recusa;
            }
            if (!db::query(cn_, "SELECT FIRST 1 1 FROM PPAPROG").empty() &&
                db::query(cn_, "SELECT FIRST 1 1 FROM PPA_PROGRAMA").empty()) {
                recusa(
                    QStringLiteral("Geração do Arquivo XML não Permitida!!!\rEntre no Módulo PPA\\LDO e efetue a "
                                   "Conversão dos Dados!!!"));
                return Passo::Recusa;
            }
            // A reminder only: the item continues once the box is closed.
            if (inicial)
                msg::info(
                    QStringLiteral("Efetue a conferencia das Metas Fiscais no Módulo PPA/LDO > Menu LDO > Digitação "
                                   "da LDO > Metas Fiscais, pois, após o armazenamento da LDO Inicial o mesmo não "
                                   "poderá ser alterado!"));
            break;
    }

    // A cancel asked for before the item starts ends the run here.
    verificaCancelamento();
    // The observer hears of the start once, at the first item that passes its checks. gera() uses
    // the same flag to report the end only if a start was reported.
    if (!emExecucao_) {
        emExecucao_ = true;
        if (obs_) obs_->inicioExecucao();
    }
    // Counted before the call, so that lines left by earlier items are not taken as this item's
    // reason for having no file.
    const int errosAntes = int(log_.erros().size());
    const QString arquivo = g->gera(*this, item, tipo, inicial ? QString() : mes);
    // A generator may catch the cancellation itself and return normally, as if its item had merely
    // failed. The recorded flag makes sure that no further item starts.
    if (cancelamentoVisto_) throw Cancelado{};
    // An item that wrote no file and gave no reason must not pass for delivered.
    if (arquivo.isEmpty() && int(log_.erros().size()) == errosAntes)
        erro(QStringLiteral("O arquivo ") + textoItem(item) + QStringLiteral(" não foi gerado."));
    return Passo::Segue;
}

PlanningRun::Resultado PlanningRun::gera() {
    // Everything that belongs to one run is reset here, the code look-ups included, so the object
    // can be used for several runs.
    gerados_.clear();
    sucesso_ = true;
    cancelamentoVisto_ = false;
    emExecucao_ = false;
    entidades_.reset();
    uo_.reset();
    ue_.reset();

    try {
        // A refusal or failure at this point skips the closing step, since no item has started and
        // the observer was told of no beginning.
        if (!preparacao()) return Resultado::Recusado;
    } catch (const std::exception& e) {
        msg::error(comum::textoDaFalha(e));
        return Resultado::Falha;
    }

    Resultado r = Resultado::Sucesso;
    std::optional<QString> falha;
    try {
        // This order is fixed and does not depend on how the items were marked.
        for (Item item : {Item::Cadastro, Item::Reenvio, Item::PPA, Item::LDO, Item::LOA}) {
            if (!marcado(item)) continue;
            if (executaItem(item) == Passo::Recusa) {
                // Files that earlier items delivered stay on disk and in gerados_; only the
                // remaining items are dropped.
                r = Resultado::Recusado;
                break;
            }
        }
    } catch (const Cancelado&) {
        // Set here too, so that the closing step treats the run as cancelled wherever the
        // exception was raised.
        cancelamentoVisto_ = true;
    } catch (const std::exception& e) {
        // A generator's error ends the run: the closing step, then the error's own box. The
        // run did not succeed, whatever the memo holds.
        sucesso_ = false;
        falha = comum::textoDaFalha(e);
    }

    // Closing step.
    if (emExecucao_ && obs_) obs_->fimExecucao();
    emExecucao_ = false;
    // One closing message is shown, the first that applies: cancelled, errors in the memo,
    // success. A refused run without memo lines gets none, because recusa() cleared sucesso_ and
    // has already shown its box.
    if (cancelamentoVisto_) {
        msg::warning(kCancelada);
        r = Resultado::Cancelado;
    } else if (!log_.erros().isEmpty()) {
        msg::warning(QStringLiteral("Arquivos gerados, verifique os erros encontrados na aba \"Log Erros\"!"));
        if (obs_) obs_->mostraLogErros();
        // Only a success is lowered to ComErros; a refusal remains a refusal even with lines in
        // the memo.
        if (r == Resultado::Sucesso) r = Resultado::ComErros;
    } else if (sucesso_) {
        msg::sink().show(QStringLiteral("OK"), msg::Icon::Info, QStringLiteral("Arquivos gerados com sucesso!"));
    }
    // Cleared so that a cancel that came too late to be seen does not remain set after the run.
    cancelFlag = 0;
    // A failure outranks the other results: its box follows the closing message, and Falha is
    // returned even if r holds Cancelado or ComErros.
    if (falha) {
        msg::error(*falha);
        return Resultado::Falha;
    }
    return r;
}

}  // namespace zovran::planning
