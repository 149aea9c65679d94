/*
 * Fits a report that a dialog has already built to a layout stored in the database, then stamps
 * its footer. CARREGA_RELATORIO drives the path: layoutsPadrao keeps the blobs that ehLayoutZovran
 * recognises, a chooser returns an index into that list, leLayout turns the XML into a struct of
 * optional values, and aplicaLayout writes the values present over the report. Parsing and name
 * checks finish before the report changes, and refusals of a document go through recusa as
 * ErroLayout. The default chooser and the shared manager are program-wide state; the shared
 * manager needs the data module to exist first.
 */
#include "core/reports/GerenciadorRelatorios.h"

#include "core/data/BaseDados.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <libxml/tree.h>

#include <QImage>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zovran::reports {

namespace {

const QString kRaiz = QStringLiteral("zovran-layout");

QString nomeDe(const xmlChar* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n)); }

// Does not return, so booleano may end with it, and code after a check may rely on the condition
// checked.
[[noreturn]] void recusa(const QString& motivo) {
    throw ErroLayout(QStringLiteral("O layout armazenado não pode ser usado: %1").arg(motivo));
}

QString valorDe(xmlAttr* a) {
    // libxml2 returns a new string that the caller must release, hence the copy and the xmlFree; a
    // null result becomes an empty text.
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    const QString s = v ? nomeDe(v) : QString();
    xmlFree(v);
    return s;
}

// The attributes of a node, each one allowed for its kind, none with a namespace.
QHash<QString, QString> atributos(xmlNode* n, const QStringList& permitidos) {
    QHash<QString, QString> out;
    for (xmlAttr* a = n->properties; a; a = a->next) {
        const QString nome = nomeDe(a->name);
        // a->name is the local name without its prefix, so x:width would pass as width if the
        // namespace were not tested as well.
        if (a->ns || !permitidos.contains(nome))
            recusa(QStringLiteral("atributo \"%1\" desconhecido em <%2>").arg(nome, nomeDe(n->name)));
        out.insert(nome, valorDe(a));
    }
    return out;
}

// The match is exact: "True", "1" or an empty value are refused, with onde naming the attribute in
// the message.
bool booleano(const QString& v, const QString& onde) {
    if (v == QLatin1String("true")) return true;
    if (v == QLatin1String("false")) return false;
    recusa(QStringLiteral("valor \"%1\" de %2 (true ou false)").arg(v, onde));
}

double numero(const QString& v, double minimo, double maximo, const QString& onde) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !(d >= minimo && d <= maximo))
        recusa(QStringLiteral("valor \"%1\" de %2 (de %3 a %4)").arg(v, onde).arg(minimo).arg(maximo));
    return d;
}

// Only blanks and comments may stand between the elements; elements have no content of their own.
void semConteudo(xmlNode* n) {
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_COMMENT_NODE) continue;
        // A CDATA section has another node type, so it is refused even when blank, as is a nested
        // element.
        if (c->type == XML_TEXT_NODE &&
            QString::fromUtf8(reinterpret_cast<const char*>(c->content)).trimmed().isEmpty())
            continue;
        recusa(QStringLiteral("conteúdo inesperado em <%1>").arg(nomeDe(n->name)));
    }
}

// dias counts days from 30.12.1899, its fraction being the time of day: 2.5 is 1.1.1900 at 12:00.
// Rounding to whole milliseconds absorbs the error of a binary fraction.
QDateTime dataHoraDelphi(double dias) {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qRound64(dias * 86400000.0));
}

QString primeiroTexto(db::Connection& cn, const QString& sql) {
    const std::vector<db::Row> rows = db::query(cn, sql);
    // No row and a null first field give the same empty text, so a caller comparing with "S" takes
    // both as a no.
    if (rows.empty() || rows.front().value(0).isNull()) return {};
    return rows.front().field(0).toTrimmed();
}

}  // namespace

EscolheLayout escolhaPadrao;

// Looks at the bytes without parsing, so that a blob in some other format is passed over by
// layoutsPadrao instead of raising ErroLayout. The index i moves past the prologue and then the
// root tag is compared; an XML declaration or comment that does not close returns false.
bool ehLayoutZovran(const QByteArray& blob) {
    int i = blob.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    auto blanks = [&] {
        while (i < blob.size() && (blob[i] == ' ' || blob[i] == '\t' || blob[i] == '\r' || blob[i] == '\n')) ++i;
    };
    for (;;) {
        blanks();
        if (blob.mid(i, 5) == "<?xml") {
            const int end = blob.indexOf("?>", i);
            if (end < 0) return false;
            i = end + 2;
        } else if (blob.mid(i, 4) == "<!--") {
            // The search starts after the four opening characters, so that the opening dashes
            // cannot be taken for part of the closing mark.
            const int end = blob.indexOf("-->", i + 4);
            if (end < 0) return false;
            i = end + 3;
        } else {
            break;
        }
    }
    const QByteArray tag = "<" + kRaiz.toLatin1();
    if (blob.mid(i, tag.size()) != tag) return false;
    const int after = i + static_cast<int>(tag.size());
    if (after >= blob.size()) return true;  // cut short: ours, and reading it will say what is wrong
    // The name must end here: zovran-layout2 begins with the same bytes but is another root.
    const char c = blob[after];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// Values that the document leaves out stay as empty optionals, which lets aplicaLayout tell "not
// given" from a given false or empty text. A missing version reads as empty and is refused like an
// unknown one.
LayoutZovran leLayout(const QByteArray& blob) {
    xmlsafe::ValidationResult res;
    const xmlsafe::Document doc = xmlsafe::parseMemorySafe(blob, &res);
    if (!doc) recusa(res.doctypeRefused ? xmlsafe::doctypeRefusedMessage() : res.firstMessage());
    xmlNode* raiz = doc.root();
    if (!raiz || raiz->ns || nomeDe(raiz->name) != kRaiz) recusa(QStringLiteral("a raiz não é <%1>").arg(kRaiz));
    const QHash<QString, QString> ra = atributos(raiz, {QStringLiteral("version")});
    if (ra.value(QStringLiteral("version")) != QLatin1String("1"))
        recusa(QStringLiteral("versão \"%1\" desconhecida").arg(ra.value(QStringLiteral("version"))));

    LayoutZovran out;
    for (xmlNode* n = raiz->children; n; n = n->next) {
        if (n->type == XML_COMMENT_NODE) continue;
        if (n->type == XML_TEXT_NODE &&
            QString::fromUtf8(reinterpret_cast<const char*>(n->content)).trimmed().isEmpty())
            continue;
        if (n->type != XML_ELEMENT_NODE || n->ns) recusa(QStringLiteral("conteúdo inesperado em <%1>").arg(kRaiz));
        const QString tipo = nomeDe(n->name);
        semConteudo(n);
        if (tipo == QLatin1String("page")) {
            // A second page is refused even if the first had no attributes, since pagina is set
            // either way. Elements and columns may repeat a name; aplicaLayout writes them in
            // document order, so the last value given stands.
            if (out.pagina) recusa(QStringLiteral("mais de um <page>"));
            const auto a = atributos(n, {"paper", "orientation", "margins"});
            LayoutZovran::Pagina p;
            if (a.contains("paper")) {
                const QString v = a.value("paper");
                if (v == QLatin1String("A4"))
                    p.papel = report::PaperSize::A4;
                else if (v == QLatin1String("Letter"))
                    p.papel = report::PaperSize::Letter;
                else
                    recusa(QStringLiteral("papel \"%1\" desconhecido (A4 ou Letter)").arg(v));
            }
            if (a.contains("orientation")) {
                const QString v = a.value("orientation");
                if (v != QLatin1String("portrait") && v != QLatin1String("landscape"))
                    recusa(QStringLiteral("orientação \"%1\" desconhecida (portrait ou landscape)").arg(v));
                p.paisagem = v == QLatin1String("landscape");
            }
            if (a.contains("margins")) {
                // Runs of spaces count as one separator, and "10 10" is refused for having two
                // parts. The parts pass to QMarginsF in its own order: left, top, right, bottom.
                const QStringList m = a.value("margins").split(u' ', Qt::SkipEmptyParts);
                if (m.size() != 4)
                    recusa(
                        QStringLiteral("margens \"%1\" (esquerda, topo, direita, base em mm)").arg(a.value("margins")));
                const QString onde = QStringLiteral("margins");
                p.margens = QMarginsF(numero(m[0], 0, 50, onde), numero(m[1], 0, 50, onde), numero(m[2], 0, 50, onde),
                                      numero(m[3], 0, 50, onde));
            }
            out.pagina = p;
        } else if (tipo == QLatin1String("element")) {
            const auto a = atributos(n, {"name", "text", "visible", "font-size"});
            LayoutZovran::Elemento e;
            e.nome = a.value("name");
            if (e.nome.isEmpty()) recusa(QStringLiteral("<element> sem name"));
            // An empty text attribute is a value and blanks the element's text; leaving the
            // attribute out keeps the text the report was built with.
            if (a.contains("text")) e.texto = a.value("text");
            if (a.contains("visible")) e.visivel = booleano(a.value("visible"), QStringLiteral("visible"));
            if (a.contains("font-size"))
                e.tamanhoFonte = numero(a.value("font-size"), 4, 72, QStringLiteral("font-size"));
            out.elementos << e;
        } else if (tipo == QLatin1String("column")) {
            const auto a = atributos(n, {"field", "title", "width", "visible"});
            LayoutZovran::Coluna c;
            c.campo = a.value("field");
            if (c.campo.isEmpty()) recusa(QStringLiteral("<column> sem field"));
            if (a.contains("title")) c.titulo = a.value("title");
            if (a.contains("width")) c.largura = numero(a.value("width"), 0.01, 100, QStringLiteral("width"));
            if (a.contains("visible")) c.visivel = booleano(a.value("visible"), QStringLiteral("visible"));
            out.colunas << c;
        } else {
            recusa(QStringLiteral("elemento <%1> desconhecido").arg(tipo));
        }
    }
    return out;
}

void aplicaLayout(const LayoutZovran& layout, report::Report& r) {
    // Every name resolved before anything changes: a layout that does not fit leaves the report whole.
    for (const LayoutZovran::Elemento& e : layout.elementos) {
        // This lookup order (element first, then summary, region, sub-lines) must stay the same as
        // in the writing loop below, or a name could be checked as one kind and changed as
        // another.
        if (r.element(e.nome)) continue;
        const bool soVisivel = e.nome == r.summaryName || r.region(e.nome) || r.sub(e.nome);
        if (!soVisivel) recusa(QStringLiteral("o relatório não tem o elemento \"%1\"").arg(e.nome));
        if (e.texto || e.tamanhoFonte) recusa(QStringLiteral("\"%1\" só aceita visible").arg(e.nome));
    }
    for (const LayoutZovran::Coluna& c : layout.colunas)
        if (!r.column(c.campo)) recusa(QStringLiteral("o relatório não tem a coluna \"%1\"").arg(c.campo));

    if (layout.pagina) {
        const auto& p = *layout.pagina;
        if (p.papel) r.paper = *p.papel;
        if (p.paisagem) r.landscape = *p.paisagem;
        if (p.margens) r.marginsMm = *p.margens;
    }
    for (const LayoutZovran::Elemento& e : layout.elementos) {
        if (report::Element* el = r.element(e.nome)) {
            if (e.texto) el->text = *e.texto;
            if (e.visivel) el->visible = *e.visivel;
            if (e.tamanhoFonte) el->fontSize = *e.tamanhoFonte;
        } else if (!e.visivel) {
            // A summary, region or sub-line block listed without visible changes nothing; this
            // also keeps the branches below from reading an empty optional.
            continue;
        } else if (e.nome == r.summaryName) {
            r.summaryVisible = *e.visivel;
        } else if (report::Region* g = r.region(e.nome)) {
            g->visible = *e.visivel;
        } else if (report::SubLines* s = r.sub(e.nome)) {
            s->visible = *e.visivel;
        }
    }
    for (const LayoutZovran::Coluna& c : layout.colunas) {
        // Not null here: the check above found each of these columns, and nothing since has
        // changed the column list.
        report::Column* col = r.column(c.campo);
        if (c.titulo) col->title = *c.titulo;
        if (c.largura) col->width = *c.largura;
        if (c.visivel) col->visible = *c.visivel;
    }
}

// The name is captured by value because the returned function outlives this call. The match is
// case-sensitive, and CARREGA_RELATORIO calls a chooser only for two or more layouts, so with a
// single one the name is not checked.
EscolheLayout escolhePorNome(const QString& nome) {
    return [nome](const QList<LayoutGuardado>& layouts) {
        for (int i = 0; i < layouts.size(); ++i)
            if (layouts[i].nome == nome) return i;
        throw ErroLayout(QStringLiteral("Não existe layout padrão com o nome \"%1\".").arg(nome));
    };
}

QString nomeCarimbo(int linha) { return QStringLiteral("carimbo%1").arg(linha); }

QList<LayoutGuardado> TdmRelatorios::layoutsPadrao(const QString& formulario, const QString& relatorio) {
    const std::vector<db::Row> rows =
        db::query(cn_,
                  QStringLiteral("SELECT CODIGO, NOME, MODIFICADO, LAYOUT FROM RB_RELATORIOS "
                                 "WHERE PASTA = ? AND FORMULARIO = ? AND COMPONENTE = ? AND PADRAO = ?"),
                  {0, formulario.toUpper(), relatorio.toUpper(), QStringLiteral("S")});
    QList<LayoutGuardado> out;
    for (const db::Row& row : rows) {
        LayoutGuardado g;
        // A null blob becomes an empty one, which fails the root test and is left out.
        g.layout = row.value(3).isNull() ? QByteArray() : row.field(3).toBlob();
        if (!ehLayoutZovran(g.layout)) continue;  // a template of another engine: not offered
        g.codigo = row.field(0).toInt();
        g.nome = row.field(1).toString();
        g.modificado = dataHoraDelphi(row.field(2).toDouble());
        out << g;
    }
    // Case is ignored at first and then breaks ties: "ANUAL", "anual", "Mensal". The chooser's
    // index refers to this order.
    std::stable_sort(out.begin(), out.end(), [](const LayoutGuardado& a, const LayoutGuardado& b) {
        const int ci = QString::compare(a.nome, b.nome, Qt::CaseInsensitive);
        return ci != 0 ? ci < 0 : a.nome < b.nome;
    });
    return out;
}

void TdmRelatorios::CARREGA_RELATORIO(report::Report& r, const QString& formulario, const QString& relatorio) {
    const QString script = primeiroTexto(cn_, QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    const QList<LayoutGuardado> layouts = layoutsPadrao(formulario, relatorio);
    if (!layouts.isEmpty()) {
        int escolhido = 0;
        const EscolheLayout& escolha = escolhe ? escolhe : escolhaPadrao;
        if (layouts.size() > 1 && escolha) escolhido = escolha(layouts);
        // A single layout is taken without asking, and with several but no chooser index 0 stands.
        // An index outside the list, such as -1, stops here with the report unchanged.
        if (escolhido < 0 || escolhido >= layouts.size())
            throw ErroLayout(QStringLiteral("Nenhum layout foi escolhido."));
        aplicaLayout(leLayout(layouts[escolhido].layout), r);
    }

    if (primeiroTexto(cn_, QStringLiteral("SELECT DATAHORAREL FROM CADCLI")) != QLatin1String("S")) return;
    // value_or evaluates its argument even when captionForm is set, so the null test on DM is
    // needed in that case too.
    const QString caption =
        captionForm.value_or(data::DM ? data::DM->CaptionForm() : xml::VERSAO_PROGRAMA(QStringLiteral("Zovran")));
    // A valid printedAt wins over the clock, so the stamp agrees with the time the report carries.
    const QDateTime quando = r.printedAt.isValid() ? r.printedAt : QDateTime::currentDateTime();
    // The manager's own lines replace those of an earlier call on the same report.
    r.footerStamps.erase(
        std::remove_if(r.footerStamps.begin(), r.footerStamps.end(),
                       [](const report::Stamp& s) { return s.name.startsWith(QLatin1String("carimbo")); }),
        r.footerStamps.end());
    r.footerStamps << report::Stamp{report::pdfCreator() + QStringLiteral(" - ") + caption +
                                        QStringLiteral(" - Script: ") + script,
                                    2, 20, 7, nomeCarimbo(1)}
                   << report::Stamp{quando.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                                        quando.toString(QStringLiteral("HH:mm")),
                                    6, 20, 7, nomeCarimbo(2)}
                   << report::Stamp{QStringLiteral("Usuário: ") + nomeUsuario.value_or(data::NOME_USUARIO), 6, 140, 6,
                                    nomeCarimbo(3)};
    // Raises a lower footer to 10 mm and leaves a higher one as it is.
    r.footerMinHeightMm = std::max<qreal>(r.footerMinHeightMm, 10);
}

TdmRelatorios& dmRelatorios() {
    static std::unique_ptr<TdmRelatorios> instancia;
    if (!instancia) {
        // The instance keeps a reference to the connection the data module has at the first call,
        // and later calls return it without looking again. A call made too early throws with
        // instancia still empty, so a later one can succeed.
        if (!data::DM) throw std::logic_error("dmRelatorios: the data module does not exist");
        instancia = std::make_unique<TdmRelatorios>(data::DM->Conexao.connection());
    }
    return *instancia;
}

void aplicaLogo(db::Connection& cn, report::Report& r) {
    const std::vector<db::Row> rows = db::query(cn, QStringLiteral("SELECT LOGO, MOSTRA FROM LOGO"));
    // Hidden unless the record says otherwise, which covers an empty table. MOSTRA governs
    // visibility alone: the image is loaded even when it stays hidden, and a null LOGO gives an
    // empty image.
    r.logoVisible = false;
    if (rows.empty()) return;
    const db::Row& row = rows.front();
    r.logoVisible = !row.value(1).isNull() && row.field(1).toTrimmed() == QLatin1String("S");
    r.logo = row.value(0).isNull() ? QImage() : QImage::fromData(row.field(0).toBlob());
}

}  // namespace zovran::reports
