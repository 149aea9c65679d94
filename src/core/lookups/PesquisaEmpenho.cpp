/*
 * Turns the commitment filters into two statements, the rows and their totals, over the same join
 * and the same WHERE part. Condicoes gathers the conditions and their values side by side, and
 * consultaEmpenhos then joins the conditions with AND and hands out a single parameter list that
 * serves both statements. An edit holding only blanks or the fixed characters of its mask counts
 * as not filled in. Two helpers prepare typed text: completaPedido, which must run before the
 * filter is filled, and padraoMascara, which turns partly typed masks into LIKE patterns.
 */
#include "core/lookups/PesquisaEmpenho.h"

#include "platform/text/Format.h"

#include <QDate>

namespace zovran::lookups {

namespace {

const QString kSelecao = QStringLiteral(
    "DESPES.LICIT, DESPES.NEMPG, DESPES.TPEM, DESPES.PROC, DESPES.FICHA, DESPES.DATAE, DESFOR.NOME, DESPES.VADEM, "
    "DESPES.ANULA, DESPES.DTPAG, DESPES.VAPAG, DESDIS.CODLO, DESDIS.CFPRO, DESPES.CATEC, ORDCRE, DESPES.DESCO, "
    "DESPES.PKEMP, DESDIS.BALCO, DESDIS.EXTRA, DESPES.SUBEM, DESPES.CODIF, DESPES.NUMPED, DESPES.REFORCO, "
    "DESPESAD.PKEMP AS PRESTOU_CONTA, DESDIS.EMPRESA, DESPES.VINGRUPO, DESPES.VINCODIGO, "
    "CAST(UPPER(SUBSTRING(DESPES.PRODU FROM 1 FOR 255)) AS VARCHAR(255)) AS HISTORICO");
// The inner joins drop a commitment that has no supplier or no budget line. DESPESAD is
// left-joined, so its absence only leaves PRESTOU_CONTA null.
const QString kJuncao = QStringLiteral(
    " DESPES INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA LEFT "
    "JOIN DESPESAD ON DESPES.PKEMP=DESPESAD.PKEMP ");
const QString kLike = QStringLiteral(" LIKE CAST(? AS VARCHAR(1000))");
// A typed text compared with a text column: bound as a wide text, so that a text longer than the
// column finds nothing instead of failing.
const QString kIgual = QStringLiteral(" = CAST(? AS VARCHAR(1000))");

const char* const kTiposOferecidos[] = {"PE", "DJ", "CE", "ID", "DV", "MO", "AA", "IC", "IF", "IN"};

// Values are bound by position, so a condition with "?" marks has to go through add. Only
// conditions without marks may be appended to sql directly.
struct Condicoes {
    QStringList sql;
    db::Params params;
    void add(const QString& condicao, const db::Value& valor) {
        sql << condicao;
        params.push_back(valor);
    }
    void add(const comum::SqlFragment& f) {
        sql << f.sql;
        params.insert(params.end(), f.params.begin(), f.params.end());
    }
};

bool preenchido(const QString& t) { return !t.trimmed().isEmpty(); }

// The typed date as a date; a text that is no date is handed to the engine as it is, which
// refuses it.
db::Value valorData(const QString& texto) {
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? db::Value(d) : db::Value(texto.trimmed());
}

}  // namespace

QStringList tiposEmpenho(db::Connection& cn) {
    QStringList tipos;
    // The outer loop follows the query, so the result keeps the database's order and not that of
    // kTiposOferecidos. DISTINCT keeps a type from appearing twice.
    for (const db::Row& r : db::query(cn, QStringLiteral("SELECT DISTINCT TIPO FROM DESPES"))) {
        const QString t = r[0].toString();
        for (const char* oferecido : kTiposOferecidos)
            if (t == QLatin1String(oferecido)) tipos << t;
    }
    return tipos;
}

QString completaPedido(const QString& pedido, const QString& exercicio) {
    if (pedido.trimmed().size() >= 8) return pedido;
    // A masked "12   /  " gives "12" and, for exercise "2015", "00012/15". Text that is not a
    // number is kept without padding: "A12" gives "A12/15".
    const QString cinco = pedido.left(5).trimmed();
    if (cinco.isEmpty()) return {};
    bool ok = false;
    const int numero = cinco.toInt(&ok);
    const QString parte = ok ? QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')) : cinco;
    return parte + u'/' + exercicio.mid(2, 2);
}

// "02 1  " becomes "02_1__%". Each "_" needs exactly one character, so digits typed after a gap
// keep their position and the value must be at least as long as the typed text. Mask dots stay as
// literals.
QString padraoMascara(const QString& texto) {
    QString p = texto;
    p.replace(u' ', u'_');
    return p + u'%';
}

ConsultaEmpenho consultaEmpenhos(const FiltroEmpenho& f) {
    Condicoes c;
    // An empty checklist fragment must not be added: it would put an empty entry between two ANDs
    // and break the statement.
    if (const comum::SqlFragment tipos = comum::FILTRO_CHECKLIST(f.tipos, QStringLiteral("DESPES.TIPO"));
        !tipos.sql.isEmpty())
        c.add(tipos);
    if (preenchido(f.emp)) c.add(QStringLiteral("DESPES.NEMPG") + kIgual, f.emp.trimmed());
    if (preenchido(f.pedido) && f.pedido.trimmed() != QLatin1String("/"))
        c.add(QStringLiteral("DESPES.NUMPED") + kIgual, f.pedido.trimmed());
    if (preenchido(f.reserva)) c.add(QStringLiteral("DESPES.RESERVA = ?"), f.reserva.trimmed());
    if (preenchido(f.produ))
        c.add(QStringLiteral("UPPER(SUBSTRING(DESPES.PRODU FROM 1 FOR 255))") + kLike,
              u'%' + text::upperAscii(f.produ) + u'%');
    if (preenchido(f.balco)) c.add(QStringLiteral("DESDIS.BALCO") + kLike, f.balco.trimmed() + u'%');
    if (preenchido(f.processo)) c.add(QStringLiteral("DESPES.PROC") + kIgual, f.processo.trimmed());
    if (preenchido(f.vinccod)) c.add(QStringLiteral("DESPES.VINCODIGO") + kIgual, f.vinccod.trimmed());
    if (preenchido(f.vincpre)) c.add(QStringLiteral("DESPES.VINGRUPO") + kLike, f.vincpre.trimmed() + u'%');
    // A blank date edit trims to "/  /"; the functional and category tests below compare with
    // their own trimmed masks in the same way.
    if (preenchido(f.data) && f.data.trimmed() != QLatin1String("/  /"))
        c.add(QStringLiteral("DESPES.DATAE = ?"), valorData(f.data));
    if (preenchido(f.empresa)) c.add(QStringLiteral("DESDIS.EMPRESA = ?"), f.empresa.trimmed());
    if (preenchido(f.ficha)) c.add(QStringLiteral("DESPES.FICHA = ?"), f.ficha.trimmed());
    if (preenchido(f.local)) c.add(QStringLiteral("DESDIS.CODLO") + kLike, padraoMascara(f.local));
    if (preenchido(f.funcional) && f.funcional.trimmed() != QLatin1String(".   .    .    ."))
        c.add(QStringLiteral("DESDIS.CFPRO") + kLike, padraoMascara(f.funcional));
    if (preenchido(f.categoria) && f.categoria.trimmed() != QLatin1String(". .  .  ."))
        c.add(QStringLiteral("DESPES.CATEC") + kLike, padraoMascara(f.categoria));
    if (preenchido(f.nome)) {
        // Every piece trimmed: the first begins the name, the others occur anywhere in it.
        QStringList pecas = f.nome.split(u';');
        for (QString& p : pecas) p = p.trimmed();
        // " SILVA ; LTDA" reaches the filter as "SILVA;LTDA"; otherwise the blanks beside the
        // separator would count as part of the words.
        c.add(comum::FILTRO_LIKE(QStringLiteral("DESFOR.NOME"), pecas.join(u';')));
    }
    if (preenchido(f.codif)) c.add(QStringLiteral("DESPES.CODIF = ?"), f.codif.trimmed());
    if (preenchido(f.tpem)) c.add(QStringLiteral("DESPES.TPEM") + kIgual, f.tpem.trimmed());
    // With both boxes ticked or both clear there is no restriction. Otherwise, unpaid means
    // something is left after payments and cancellations: 100 committed, 60 paid and 10 cancelled
    // leaves 30 and is listed, while 40 cancelled leaves 0 and is not.
    if (f.pagos != f.aPagar)
        c.sql << (f.pagos ? QStringLiteral("DESPES.VAPAG<>0")
                          : QStringLiteral("DESPES.VADEM-(DESPES.VAPAG+DESPES.ANULA)>0 AND DESPES.VADEM>0"));
    QStringList grupo;
    if (f.orcamentaria) grupo << QStringLiteral("DESDIS.EXTRA='N' ");
    if (f.restos) grupo << QStringLiteral("(DESDIS.BALCO LIKE '3211%' AND DESDIS.EXTRA='S' )");
    if (f.extras) grupo << QStringLiteral("(DESDIS.BALCO NOT LIKE '3211%' AND DESDIS.EXTRA='S' )");
    // The chosen kinds are alternatives, so they are joined with OR inside parentheses. Without
    // these, AND would bind tighter and the other filters would apply to only some of the kinds.
    // No kind ticked means no condition.
    if (!grupo.isEmpty()) c.sql << QStringLiteral("  (") + grupo.join(QStringLiteral(" OR ")) + u')';

    const QString onde = c.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.sql.join(QStringLiteral(" AND "));
    ConsultaEmpenho r;
    r.linhas = QStringLiteral("SELECT ") + kSelecao + QStringLiteral(" FROM ") + kJuncao + onde +
               QStringLiteral(" ORDER BY DESPES.NEMPG");
    // Join and WHERE part must stay identical to those of the row statement, because r.params is
    // bound to both.
    r.totais =
        QStringLiteral("select COUNT(NEMPG) AS QUANT,SUM(DESPES.VADEM) AS VADEM,SUM(DESPES.VAPAG) AS VAPAG from ") +
        kJuncao + onde;
    r.params = std::move(c.params);
    return r;
}

}  // namespace zovran::lookups
