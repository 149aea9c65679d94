/*
 * Turns exceptions and database error texts into message boxes for the user. AppException takes an
 * exception object and sorts it by type, using the numeric code of an engine error before falling
 * back on its text; TRATA_ERRO_BANCO takes only a text and tests it against known fragments, where
 * several may match and each match can show its own box. The boxes go through caixa, and the
 * support details they quote come from the ini file through suporte(). Two outcomes go beyond a
 * box: a lost connection is closed and reopened, and a deadlock ends in a termination request. Two
 * of the text checks also open a short-lived database connection of their own.
 */
#include "core/data/AppException.h"

#include <map>

#include "core/data/Aplicacao.h"
#include "core/data/BaseDados.h"
#include "core/data/Platform.h"
#include "core/data/UPath.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"

namespace zovran::data {
namespace {

// Only records that INSTALA_TRATAMENTO_ERROS was called; AppException and TRATA_ERRO_BANCO work
// the same whatever its value.
bool g_instalado = false;

const QString Q = QStringLiteral("\"");
const QString CR = QStringLiteral("\r");

QString G1() {
    return "Como: " + Q + "Módulo Principal" + Q + "- Menu " + Q + "Utilitarios" + Q + "-" + Q +
           "Atualização da Base de Dados" + Q + " !!!";
}
QString G2() {
    return "Entre no " + Q + "Módulo Principal" + Q + "- Menu " + Q + "Utilitarios" + Q + "-" + Q +
           "Correção da Base de Dados" + Q + " - " + Q + "Correção da Estrutura" + Q + "!!!";
}
// A1 to A4 give the same advice in different wordings, one for each kind of structure error. In
// each of them w is the download site from suporte(), which is empty when the ini file has no
// SITE_DOWNLOAD.
QString A1(const QString& w) {
    return "Caso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q + "-" + Q +
           "NIVOLE" + Q + " pelo " + Q + "ATUALIZADOR AUTOMÁTICO" + Q + " ou pela internet no site " + Q + w + Q +
           " - " + Q + "Downloads" + Q + ".";
}
QString A2(const QString& w) {
    return "Caso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q +
           " pela internet no site " + Q + w + Q + " - " + Q + "Downloads" + Q + ".";
}
QString A3(const QString& w) {
    return "Caso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q + "-" + Q +
           "NIVOLE" + Q + " pelo atualizador automático ou pela internet no site " + Q + w + Q + " - " + Q +
           "Downloads" + Q + ". ";
}
QString A4(const QString& w) {
    return "Caso a atualização não resolver o problema, atualize a " + Q + "Definição das tabelas" + Q + "-" + Q +
           "NIVOLE" + Q + " através do módulo " + Q + "atualizador automático via internet" + Q + " ou pelo site " + Q +
           w + Q + " - " + Q + "Downloads" + Q + ".";
}

// The single way to the message sink in this code: a change of sink or of default caption is made
// here. The defaults give an information box titled "Atenção"; callers with a graver case pass
// their own icon and caption.
void caixa(const QString& text, msg::Icon icon = msg::Icon::Info, const QString& caption = "Atenção") {
    msg::sink().show(caption, icon, text);
}

// The field name between the apostrophes that follow "Field".
QString campoEntreApostrofos(const QString& m) {
    // Traced on "T1: Field 'CODRE' is not of the expected type": f is 4, the opening apostrophe a
    // is 10, the closing one b is 16, and mid(11, 5) gives CODRE. Starting the search at f skips
    // apostrophes that stand before "Field", such as those around a dataset name.
    const int f = m.indexOf("Field");
    const int a = m.indexOf('\'', f);
    // Without an opening apostrophe the name is empty; without a closing one, the rest of the text
    // is taken.
    if (a < 0) return {};
    const int b = m.indexOf('\'', a + 1);
    return b < 0 ? m.mid(a + 1) : m.mid(a + 1, b - a - 1);
}

// The connection was lost: the box, then the exercise connection is closed and opened again.
void falhaConexao(const QString& m) {
    // The box is requested before the reconnection, so the user is told of the failure even when
    // reopening throws. With no DM there is no exercise connection to reopen, and the box is all
    // that happens.
    caixa("FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + m);
    if (DM) DM->Conexao.reconecta();  // not guarded: a failed reopening goes on to the caller
}

// Tests the text of a dataset-layer error against known messages, and the first match ends the
// method, so the order decides. Structure errors come first, and specific texts stand before
// looser ones that would also match them. Some tests compare the whole text and others look for a
// fragment; the fragments are case-sensitive except where u is used.
void erroCamadaDados(const QString& m) {
    const QString u = m.toUpper();
    const QString w = suporte().site;
    // "Field" is matched with its exact case because the helpers that cut out the field and
    // dataset names search m for that same spelling; the rest of the phrase may be in any case.
    if (m.contains("Field") && u.contains("NOT FOUND")) {
        caixa(textoCampoNaoEncontrado(m), msg::Icon::Info, "ERRO DE ESTRUTURA");
        return;
    }
    if (m.contains("Field") && u.contains("IS NOT OF THE EXPECTED TYPE")) {
        caixa("O Tipo do Campo " + Q + campoEntreApostrofos(m) + Q + " foi modificado !!  " + CR +
                  "Atualize a estrutura dos arquivos!!!" + CR + G2() + CR + CR + A2(w),
              msg::Icon::Info, "ERRO DE ESTRUTURA");
        return;
    }
    // This compares the whole text. A longer text that merely contains "Key violation" passes on
    // to the later test, whose box also quotes the original message.
    if (m == "Key violation")
        return caixa("Não foi possível inserir este Registro. Violação de Chave!!", msg::Icon::Warning);
    if (m == "Master has detail records. Cannot delete or modify.")
        return caixa(
            "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
            "novamente...");
    if (m.contains("a valid date")) return caixa("Data inválida, favor redigitá-la.");
    if (m.contains("must have a value")) {
        // "Field 'X' must have a value": from the 7th character up to the one before the blank.
        const int p = m.indexOf("must have a value");
        // The name keeps its apostrophes. For "Field 'NOME' must have a value", p is 13, so mid(6,
        // 6) gives 'NOME' with both quotes. qMax keeps the length from going negative, which mid
        // would read as "up to the end".
        return caixa("O Campo " + m.mid(6, qMax(0, p - 7)) + " deve ser preenchido!!");
    }
    if (m.contains("Record locked by another user"))
        return caixa(
            "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais "
            "tarde.");
    if (m == "Record/Key deleted") return caixa("Este registro foi excluído por outro usuário!!");
    if (m.contains("Field value required")) {
        const int p = m.indexOf("Field:");
        return caixa("O Campo " + m.mid(p + 7, p + 1 + 27) + " deve ser preenchido!!");
    }
    if (m == "Cannot perform this operation on a closed dataset")
        return caixa("Um Arquivo utilizado por esta janela não está Aberto!!");
    if (m.contains("There is no default printer currently selected"))
        return caixa("ATENÇÃO! Não existe impressora instala ou definida como padrão.");
    if (m.contains("Table does not exist")) {
        const int p = m.indexOf("File:");
        return caixa("O Arquivo não existe. -> " + m.mid(p < 0 ? 5 : p + 6));
    }
    if (m.contains("Dataset not in edit or insert mode"))
        return caixa("O Arquivo não está em modo edição ou inserção!!");
    if (m.contains("Cannot focus a disable"))
        return caixa("Não é possível focar uma janela invisível ou inexistente!!");
    if (m.contains("empty dataset")) return caixa("Operação inválida em uma tabela vazia!!");
    if (m.contains("Circular datalinks are not")) return caixa("Ocorreu um Circular Datalink!!");
    if (m.contains("is not a valid floating point")) return caixa("Número inválido favor redigitá-lo!");
    if (m.contains("Key violation")) return caixa("Violação de chave primária! Código já existe! Verifique! \r" + m);
    if (m.contains("Invalid input value."))
        return caixa(
            "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior");
    if (m.contains("is not a valid value for field")) {
        // "'V' is not a valid value for field 'X'. The allowed range is L to H". The bounds are
        // split at the first " to " after "The allowed range is", so a field name holding "to"
        // (PercDesconto) does not break them.
        const int p = m.indexOf("is not a valid value for field");
        const int q = m.indexOf("The allowed range is");
        const QString valor = m.left(p).trimmed();
        QString campo, baixo, alto;
        if (q >= 0) {
            // The offsets follow the fixed wording: 30 characters of phrase, a blank and an
            // apostrophe make 32, and the 3 taken off before q are the closing apostrophe, the
            // period and a blank. For "'120' is not a valid value for field 'PercPerda'. The
            // allowed range is 0 to 100", p is 6 and q is 50, so mid(38, 9) gives PercPerda.
            campo = m.mid(p + 32, q - 3 - (p + 32)).trimmed();
            const int r = m.indexOf(" to ", q + 20);
            if (r >= 0) {
                // "The allowed range is" has 20 characters, so the lower bound starts at q + 20.
                // In the same example that is 70, " to " is found at 72, and the bounds come out
                // as 0 and 100.
                baixo = m.mid(q + 20, r - (q + 20)).trimmed();
                alto = m.mid(r + 4).trimmed();
            } else {
                // With no " to " in the range, the whole remainder becomes the lower bound and the
                // upper one stays empty.
                baixo = m.mid(q + 20).trimmed();
            }
        }
        if (campo == "PercConsumo")
            campo = "Percentual de Consumo";
        else if (campo == "PercPerda")
            campo = "Percentual da Perda";
        return caixa("O Valor Informado de: <" + valor + "%> é Inválido!!  O Valor do Campo  <" + campo +
                     ">  deve estar entre  <" + baixo + ">  e  <" + alto + "%>");
    }
    // Tested after all the specific texts, so a message that matches one of them gets its box
    // without the connection being reopened.
    if (u.contains("UNABLE TO COMPLETE")) return falhaConexao(m);
    // An unrecognised text is shown as it came; an empty one shows nothing.
    if (!m.isEmpty()) caixa(m);
}

// Takes engine errors whose code has no text of its own, and exceptions of types AppException does
// not single out. Unlike erroCamadaDados it always shows a box, since the last line adds a heading
// even to an empty message.
void outroErro(const QString& m) {
    const QString u = m.toUpper();
    const QString w = suporte().site;
    if (u.contains("TABLE UNKNOWN")) {
        // Skips the 13 characters of "TABLE UNKNOWN" and the one separator after them, then reads
        // to the end of that line. From "Table unknown", a line break, "CADCLI", a line break and
        // further text, the name taken is CADCLI. Without a second line break, the rest of the
        // message is taken.
        const int ini = u.indexOf("TABLE UNKNOWN") + 13 + 1;
        const int fim = m.indexOf('\n', ini);
        const QString nome = fim < 0 ? m.mid(ini) : m.mid(ini, fim - ini);
        caixa("A Tabela " + Q + nome + Q + " não foi encontrada no banco de dados !! " + CR +
                  "Atualize a estrutura dos arquivos!!!" + CR + G1() + CR + CR + A3(w),
              msg::Icon::Info, "ERRO DE ESTRUTURA");
        return;
    }
    if (u.contains("COLUMN UNKNOWN")) {
        // The 8 is the word "UNKNOWN" plus one separator; the column name then runs to the next
        // line break, as the table name does above.
        const int ini = u.indexOf("UNKNOWN") + 8;
        const int fim = m.indexOf('\n', ini);
        const QString nome = (fim < 0 ? m.mid(ini) : m.mid(ini, fim - ini)).left(19999);
        caixa("O Campo " + Q + nome + Q + " não foi encontrado na tabela !! " + CR +
                  "Atualize a estrutura dos arquivos!!!" + CR + G1() + CR + CR + A4(w),
              msg::Icon::Info, "ERRO DE ESTRUTURA");
        return;
    }
    if (u.contains("UNABLE TO COMPLETE")) return falhaConexao(m);
    caixa("O seguinte erro ocorreu...\rErro:" + m);
}

// Gets the text from the exception's own QString accessor where the type has one; for other types
// what() is read as UTF-8, so accented text thrown as plain bytes must be in that encoding.
QString textoDe(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DbError*>(&e)) return d->message();
    if (auto* p = dynamic_cast<const PathError*>(&e)) return p->text();
    if (auto* c = dynamic_cast<const text::ConvertError*>(&e)) return c->message();
    return QString::fromUtf8(e.what());
}

// A private connection to the exercise database, as the blocked-database check builds it.
std::unique_ptr<db::Connection> conexaoPrivada() {
    // The configured year picks the file: with Ano set to 2024 the name is TULK2024.FDB, in the
    // folder that code "B" stands for. The connection is separate from DM->Conexao, so the checks
    // do not depend on the state of the one that has just failed. The caller owns it. A failure to
    // open is thrown on, and both callers catch it.
    const QString ano = lerTulkIni("Ano");
    (void)lerTulkIni("Servidor");
    (void)lerTulkIni("DLL");  // the client library is ours, linked in
    const Credenciais c = credenciaisBanco();
    db::ConnectParams p;
    p.database = caminhoSistema(CAMINHO_POR_CODIGO("B") + "TULK" + ano + ".FDB");
    p.user = c.usuario;
    p.password = c.senha;
    auto cn = std::make_unique<db::Connection>();
    cn->open(p);
    return cn;
}

// Check 1: either suite parameter "N" shows the box. A failed read counts as not matched.
bool verificaDetalhamentoDescontos(const QString& e) {
    try {
        auto cn = conexaoPrivada();
        auto valor = [&](const QString& parametro) {
            const auto rows = db::query(*cn, "SELECT A.* FROM CONFIG_TULK A WHERE A.modulo = ? AND A.parametro = ?",
                                        {QString("CONTAS"), parametro});
            // A parameter with no row reads as empty, which is not "N", so a missing setting does
            // not bring up the box.
            return rows.empty() ? QString() : rows.front()["VALOR"].toString().trimmed();
        };
        const QString receita = valor("RECEITA_DETALHE");
        const QString desconto = valor("CTA_PAG_DESCO");
        cn->close();
        // One "N" among the two is enough to go on to the box; false leaves the error to the later
        // checks of TRATA_ERRO_BANCO. The connection is already closed here, so it is not held
        // open while the box is shown.
        if (receita != "N" && desconto != "N") return false;
    } catch (const std::exception&) {
        return false;
    }
    processaMensagens();
    caixa(
        "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme parametrizado, o "
        "sistema está controlando o saldo financeiro do desconto pelo Detalhamento da Ficha de Receita. \r\rVerifique "
        "se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação "
        "ocorre independente do Detalhamento da Conta Corrente possuir data de encerramento. \r\rDescrição do "
        "problema: \r" +
            e,
        msg::Icon::Warning);
    return true;
}

// Check 8: false when the connection or the query failed (no box then).
bool verificaBancoBloqueado(const QString& e) {
    QString texto;
    try {
        auto cn = conexaoPrivada();
        const auto rows = db::query(*cn, "SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
        if (!rows.empty() && rows.front()["BLOQBANCO"].toString() == "S") {
            texto =
                "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação "
                "será cancelada.\r\rUsuário responsável pelo bloqueio: " +
                rows.front()["BLOQNOME"].toString() + CR +
                "Mensagem do usuário: " + rows.front()["BLOQMSG"].toString() + CR + CR + "Erro:" + e;
        } else {
            texto = e;
        }
        cn->close();
    } catch (const std::exception&) {
        return false;
    }
    processaMensagens();
    caixa(texto, msg::Icon::Error, "Erro");
    return true;
}

}  // namespace

QString textoCampoNaoEncontrado(const QString& m) {
    const int f = m.indexOf("Field");
    // The dataset name stands before "Field", followed by a colon and a blank, and the 2 removes
    // these. For "TabReceita: Field 'CODRE' not found", f is 12, left(12) is "TabReceita: " and
    // the name becomes TabReceita. A text that starts with "Field" has nothing to remove and gives
    // an empty dataset name.
    const QString dataset = m.left(f).chopped(2 <= f ? 2 : 0);
    return "O Campo " + Q + campoEntreApostrofos(m) + Q + " não foi encontrado na tabela " + dataset + "!! " + CR +
           "Atualize a estrutura dos arquivos!!!" + CR + G1() + CR + CR + A1(suporte().site);
}

// Raises only a to z and leaves accented letters as they are: "Operação não" becomes "OPERAçãO
// NãO". TRATA_ERRO_BANCO relies on this twice. Its literals for the blocked database are written
// in that mixed form and would not match after toUpper(), and since the length never changes, a
// position found in the raised text is also valid in the original.
QString maiusculasAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

Suporte suporte() {
    const QString arquivo = arquivoZovranIni();
    return {lerIni(arquivo, "SUPORTE", "CONTATO", "Suporte Técnico"), lerIni(arquivo, "SUPORTE", "EMAIL", {}),
            lerIni(arquivo, "SUPORTE", "SITE_DOWNLOAD", {})};
}

void INSTALA_TRATAMENTO_ERROS() { g_instalado = true; }
bool tratamentoInstalado() { return g_instalado; }

// Maps an engine error code to its text. An empty result means "no text for this code", and the
// callers depend on it, so a new case must return something non-empty. Some cases append the
// engine's own text; in the others that detail does not reach the user.
QString mensagemErroFirebird(long code, const QString& text) {
    switch (code) {
        case 335544321:
            return "Expressão numérica inválida ou string truncada. Contate Suporte";
        case 335544324:
            return "Endereço inválido para o Banco de dados. Conexão não está Ativa" + text;
        case 335544346:
            return "Tabelas de Sistema Corrompidas";
        case 335544363:
            return "Operação inválida. Transação inválida ou Nula. Reinicie o Computador ";
        case 335544375:
            return "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
                   "instalado\r(*) "
                   "O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo "
                   "ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER "
                   "está ativo";
        case 335544402:
        case 335544415:
            return "Internal ERROR. " + text;
        case 335544404: {
            const Suporte s = suporte();
            return "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate " +
                   s.contato + CR + "ou email " + s.email;
        }
        case 335544451:
            return "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado "
                   "por outro Usuário";
        case 335544466:
            return "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
                   "excluídos";
        case 335544472:
            return "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador" + text;
        case 335544517:
            return "Exceção encontrata no banco de dados. " + text;
        case 335544531:
            return "Voce não pode entrar com um Registro NULO.";
        case 335544665:
            return "Chave Primária já existente. Regitro não pode ser duplicado";
        case 335544676:
            return "Falta de Memória no Servidor Interbase";
        case 335544706:
            return "O Nome do Servidor não foi Encontrado " + text;
        case 335544721:
            return "O servidor de rede selecionado no SetupServer não foi encontrado " + text;
        case 335544722:
            return "Erro na Conexão de Rede Local " + text;
        case 335544726:
            return "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede";
        case 335544741:
            return "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
                   "\rlocalidade "
                   "selecionada ou tente mais tarde.";
        case 335544751:
            return "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido";
        case 335544753:
            return "Usuário Já Existente no Interbase";
        case 335544754:
            return "Erro Adicionando Usuário";
        case 335544755:
            return "Erro Modificando dados do Usuário";
        case 335544756:
            return "Erro deletando Usuário do Servidor Interbase";
        default:
            return {};
    }
}

// True means the box has been shown; false means nothing was shown and the caller must still
// report the error, as AppException does through outroErro.
bool MENSAGEM_ERRO_FIREBIRD(long code, const QString& text) {
    const QString m = mensagemErroFirebird(code, text);
    if (m.isEmpty()) return false;
    caixa(m);
    return true;
}

// Sorts by type, and the first cast that succeeds handles the exception. Engine errors go by code
// and then by text, dataset errors by text alone, and the three kinds of conversion error share
// one wording. What is left goes to outroErro with the text textoDe finds.
void AppException(const std::exception& e) {
    if (auto* eng = dynamic_cast<const db::EngineError*>(&e)) {
        if (MENSAGEM_ERRO_FIREBIRD(eng->gdscode(), eng->message())) return;
        return outroErro(eng->message());
    }
    if (auto* ds = dynamic_cast<const db::DatasetError*>(&e)) return erroCamadaDados(ds->message());
    if (auto* cv = dynamic_cast<const db::ConvertError*>(&e)) {
        return caixa(
            "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
            "seguinte Erro Ocorreu:" +
            cv->message());
    }
    if (auto* cv = dynamic_cast<const text::ConvertError*>(&e)) {
        return caixa(
            "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
            "seguinte Erro Ocorreu:" +
            cv->message());
    }
    if (auto* cv = dynamic_cast<const DecimalError*>(&e)) {
        return caixa(
            "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
            "seguinte Erro Ocorreu:" +
            QString::fromUtf8(cv->what()));
    }
    if (auto* av = dynamic_cast<const AccessViolationError*>(&e)) {
        // The box appears only under a debugger. The return below applies in both cases, so
        // outside a debugger this exception ends here silently instead of reaching the general
        // box.
        if (sobDepurador())
            caixa(
                "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que "
                "você está operando\r e contate seu representante...\r\r" +
                QString::fromUtf8(av->what()));
        return;
    }
    outroErro(textoDe(e));
}

// The closing quote is included, so a constraint name is shown up to where the engine ends it.
// With pos at the F of "FK_ITEM" in quotes, fim is pos + 7 and 8 characters are taken: FK_ITEM and
// its closing quote. Without a quote after pos, the rest of the text is used.
QString TRECHO_ATE_ASPAS(const QString& text, int pos) {
    const int fim = text.indexOf('"', pos);
    return "\n" + (fim < 0 ? text.mid(pos) : text.mid(pos, fim - pos + 1));
}

// The checks are independent rather than exclusive: a text that holds both "DEADLOCK" and "FK_"
// gives two boxes. casou records whether a specific box was shown and decides on the general one
// at the end. The result is always true, so it tells the caller nothing about which check matched.
bool TRATA_ERRO_BANCO(const QString& e) {
    const QString u = maiusculasAscii(e);
    bool casou = false;
    bool deadlock = false;
    // Pending messages run before the box is requested, and casou is set here so that a check
    // using this helper cannot forget it.
    auto erro = [&](const QString& texto) {
        processaMensagens();
        caixa(texto, msg::Icon::Error, "Erro");
        casou = true;
    };

    // All four fragments must be present. Even then the match counts only if the suite parameters
    // confirm it; otherwise the text goes on to the checks below, such as the one for unique
    // indexes.
    if (u.contains("UNQ1_DESCON_DETALHE") && u.contains("_RECEIT_DESCON_DETALHE") && u.contains("_DESCSUB") &&
        u.contains("_SUBORD")) {
        if (verificaDetalhamentoDescontos(e)) casou = true;
    }
    if (u.contains("DEADLOCK")) {
        processaMensagens();
        caixa(
            "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
            "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do "
            "problema: \r" +
                e,
            msg::Icon::Warning);
        casou = true;
        // The termination is only noted here and requested at the end, so that the remaining
        // checks can still show their boxes first.
        deadlock = true;
    }
    if (u.contains("VALOR_MENOR_ANULADO"))
        erro(
            "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
            "anulação! \rA Operação será cancelada.\r\r Checagem:" +
            TRECHO_ATE_ASPAS(e, u.indexOf("VALOR_MENOR_ANULADO")));
    if (u.contains("FK_"))
        erro(
            "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA "
            "Operação será cancelada.\r\r Erro de chave estrangeira:" +
            TRECHO_ATE_ASPAS(e, u.indexOf("FK_")));
    if (u.contains("UNIQUE INDEX") || u.contains("PK_"))
        erro("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r" + u);
    if (u.contains("MUST HAVE A VALUE"))
        erro("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
    if (u.contains("COLUMN UNKNOWN"))
        erro(
            "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
            "NIVOLE...\r\rPode "
            "ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:" +
            u);
    if (u.contains(QString::fromUtf8("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        u.contains(QString::fromUtf8("FALHA CATASTRóFICA"))) {
        // A failed check leaves the generic box to follow, whatever was shown before.
        if (!verificaBancoBloqueado(e))
            casou = false;
        else
            casou = true;
    }
    // Reached with casou false when no check matched or when the blocked-database check failed, so
    // the error is never left without a box.
    if (!casou) erro("Ocorreram Problemas...\r" + e);
    // Called with no argument, so it asks for the default status kStatusFinalizado, and an earlier
    // request keeps its own status.
    if (deadlock) pedeTermino();
    return true;
}

}  // namespace zovran::data
