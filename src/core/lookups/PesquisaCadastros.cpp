/*
 * Builds the search statements for suppliers and contracts as SQL text with "?" marks plus a
 * parameter list, and leaves running them to the caller. Each condition and its value are added
 * together, because the values are matched to the marks by position. Filters left blank, including
 * edits that hold only their mask characters, add neither. The supplier search option is also read
 * from and written to a settings file, and a value read back is checked against the valid range.
 */
#include "core/lookups/PesquisaCadastros.h"

#include "core/data/UPath.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"

namespace zovran::lookups {

namespace {

// A pattern bound as a wide text of its own, so that "%" around a long search does not overflow
// the column's type.
const QString kLike = QStringLiteral(" LIKE CAST(? AS VARCHAR(1000))");

QString arquivoCompras() {
    return data::PASTA_CONFIGURACAO(QStringLiteral("Compras.ini")) + QStringLiteral("Compras.ini");
}

const QString kSecaoFornecedor = QStringLiteral("FrmPesqFornecedor");
const QString kChaveOpcao = QStringLiteral("OPC");

// Picks the joining word by looking for "Where" in the SQL built so far. The test is
// case-sensitive, so the base SELECT must not contain that exact word and the first condition must
// be added through here.
void acrescenta(Consulta& c, const QString& condicao, const db::Value& valor) {
    c.sql += (c.sql.contains(QLatin1String("Where")) ? QStringLiteral("  and ") : QStringLiteral("Where ")) + condicao;
    c.params.push_back(valor);
}

// A date edit's text as the engine reads a date ("10/03/2015" as "10.03.2015"); empty when blank.
QString textoData(const QString& texto) {
    // A blank date mask "  /  /    " trims to "/  /", which is why that text counts as empty.
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("/  /")) return {};
    QString d = texto;
    d.replace(u'/', u'.');
    return d.trimmed();
}

}  // namespace

Consulta consultaFornecedores(int opcao, bool contem, const QString& texto) {
    Consulta c;
    QString condicao;
    if (!texto.trimmed().isEmpty()) {
        const QString prefixo = contem ? QStringLiteral("%") : QString();
        const QString maiusculo = text::upperAscii(texto);
        switch (opcao) {
            // The code gets no "%" and ignores contem, so LIKE compares it with the whole value
            // unless the user typed a wildcard.
            case FORN_CODIGO:
                condicao = QStringLiteral("CODIF") + kLike;
                c.params.push_back(texto);
                break;
            case FORN_RAZAO:
                condicao = QStringLiteral("UPPER(NOME)") + kLike;
                // "silva" is bound as "%SILVA%" when contem is set and as "SILVA%" otherwise. The
                // typed text is raised to upper case because the column side is too.
                c.params.push_back(prefixo + maiusculo + u'%');
                break;
            case FORN_FANTASIA:
                condicao = QStringLiteral("UPPER(NOM_FANT)") + kLike;
                c.params.push_back(prefixo + maiusculo + u'%');
                break;
            case FORN_DOCUMENTO:
                condicao = QStringLiteral("INSMF") + kLike;
                c.params.push_back(prefixo + texto + u'%');
                break;
            // An unknown option leaves both the condition and the parameters empty, so the
            // statement lists every supplier.
            default:
                break;
        }
    }
    c.sql = QStringLiteral(
        "select Codif as Codigo, nome as Nome, nom_fant as nome_fantasia, cepci as Cidade, INSMF from Desfor ");
    if (!condicao.isEmpty()) c.sql += QStringLiteral("WHERE ") + condicao;
    c.sql += QStringLiteral(" order by Nome ascending");
    return c;
}

int leOpcaoFornecedor() {
    const int opcao = ini::IniFile(arquivoCompras()).readInteger(kSecaoFornecedor, kChaveOpcao, FORN_CODIGO);
    return opcao >= FORN_CODIGO && opcao <= FORN_DOCUMENTO ? opcao : FORN_CODIGO;
}

void gravaOpcaoFornecedor(int opcao) {
    // The option is a convenience: a settings file that cannot be written keeps the old one.
    ini::IniFile(arquivoCompras()).writeInteger(kSecaoFornecedor, kChaveOpcao, opcao);
}

Consulta consultaContratos(const FiltroContratos& f) {
    Consulta c;
    c.sql = QStringLiteral("Select CODIGO, DTASSI, DTPUBL, OBJETO, VALCON from CONTRATOS ");
    // The blank contract mask trims to "/" and sets no filter. A filled one is bound untrimmed.
    if (f.codigo.trimmed() != QLatin1String("/") && !f.codigo.trimmed().isEmpty())
        acrescenta(c, QStringLiteral("CODIGO = CAST(? AS VARCHAR(1000))"), f.codigo);
    if (const QString d = textoData(f.dtAss); !d.isEmpty()) acrescenta(c, QStringLiteral("DTASSI = ?"), d);
    if (const QString d = textoData(f.dtPub); !d.isEmpty()) acrescenta(c, QStringLiteral("DTPUBL = ?"), d);
    if (!f.objeto.trimmed().isEmpty()) {
        // A leading ";" asks for the objects that end with the text, ";" included.
        const QString padrao = f.objeto.startsWith(u';') ? u'%' + f.objeto : f.objeto;
        // ";ponte" is bound as "%;ponte". Without the leading ";" no wildcard is added, so the
        // text has to match the whole column.
        acrescenta(c, QStringLiteral("OBJETO") + kLike, padrao);
    }
    return c;
}

// The left join keeps agreements whose supplier code has no match; their nomefor is null.
const QString SQL_CONVENIOS =
    QStringLiteral("select cadconv.*,desfor.nome nomefor from cadconv\nleft join desfor on desfor.codif=cadconv.codif");
const QString SQL_ADITAMENTOS_CONVENIO = QStringLiteral(
    "SELECT CONVENIO, DTLAN, CAST(SUBSTRING(DESCRICAO FROM 1 FOR 60) AS VARCHAR(60)) AS DESCRICAO, VALOR, REENVIO "
    "FROM CADCONVADITAMENTO ORDER BY CONVENIO");
const QString SQL_ADITAMENTOS_CONTRATO = QStringLiteral(
    "SELECT CONTRATO, DTLAN, TERMO, DATAENCERRAMENTO, VALOR, CAST(SUBSTRING(DESCRICAO FROM 1 FOR 60) AS "
    "VARCHAR(60)) AS DESCRICAO, REENVIO FROM CONTRATOSADITAMENTO ORDER BY CONTRATO");

QString TIPO_R_C(const QString& tipo) {
    bool ok = false;
    const int n = tipo.trimmed().toInt(&ok);
    if (!ok) return {};
    return n > 3 ? QStringLiteral("RECEBIDO") : QStringLiteral("CONCEDIDO");
}

}  // namespace zovran::lookups
