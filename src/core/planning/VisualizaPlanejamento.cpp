/*
 * Opens a planning XML file on a tab and turns it into records, driven by a second XML file, the
 * transformation, that names the fields and nested sets to pick out. The transformation is read
 * strictly into a tree of DefConjunto and DefCampo; leRegistro then walks that tree beside the XML
 * nodes and builds a parallel tree of Registro, with values in the order of the field definitions.
 * The display functions pair the two trees again by index, so neither may be reordered alone.
 * VisualizaPlanejamento::abre runs the whole sequence and stores the document in its tab only once
 * every check has passed. Reading errors are thrown, while a file not found, not given or of
 * another kind is a message and a false return.
 */
#include "core/planning/VisualizaPlanejamento.h"

#include "core/comum/TituloAplicacao.h"
#include "core/data/UPath.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QFileInfo>
#include <libxml/tree.h>

#include <cstring>

namespace zovran::planning::visualiza {

namespace {

QString nomeLocal(const xmlNode* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

// Compares the local name only, so an element matches whatever its namespace; leConteudo and
// transformacaoDe test the namespace separately where it matters.
bool ehElemento(const xmlNode* n, const QString& nome) { return n->type == XML_ELEMENT_NODE && nomeLocal(n) == nome; }

// Looks at direct children only and takes the first in document order; later siblings of the same
// name are ignored here, and repetition is handled by leRegistro.
const xmlNode* primeiroFilho(const xmlNode* pai, const QString& nome) {
    for (const xmlNode* c = pai->children; c; c = c->next)
        if (ehElemento(c, nome)) return c;
    return nullptr;
}

// The element at the path below the element; null when a step is missing.
const xmlNode* desce(const xmlNode* e, const QStringList& caminho) {
    // An empty path returns the starting element itself, which is how a field with only "atributo"
    // reads an attribute of its own record.
    for (const QString& passo : caminho) {
        if (!e) return nullptr;
        e = primeiroFilho(e, passo);
    }
    return e;
}

// The text of an element: its text and CDATA pieces, at any depth below it.
QString textoElemento(const xmlNode* e) {
    // libxml2 allocates this text for the caller, so it is copied into the QString before being
    // freed.
    xmlChar* t = xmlNodeGetContent(e);
    const QString s = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    xmlFree(t);
    return s;
}

// An attribute without namespace, or with one (the transformation names local names only).
std::optional<QString> atributo(const xmlNode* e, const QString& nome) {
    // An absent attribute gives nullopt and an empty one gives an empty string, so callers can
    // tell them apart. When two attributes share a local name under different namespaces, the
    // first one wins.
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        if (QString::fromUtf8(reinterpret_cast<const char*>(a->name)) != nome) continue;
        xmlChar* v = xmlNodeListGetString(e->doc, a->children, 1);
        const QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
        xmlFree(v);
        return s;
    }
    return std::nullopt;
}

// The hardened parser's reason for refusing a file.
QString mensagemLeitura(const xmlsafe::ValidationResult& r) {
    // A refused DOCTYPE has its own message and is tested first; the generic text is used only
    // when the parser left no message.
    if (r.doctypeRefused) return xmlsafe::doctypeRefusedMessage();
    const QString m = r.firstMessage();
    return m.isEmpty() ? QStringLiteral("arquivo XML inválido") : m;
}

// ---- the transformation file ----

QStringList caminhoDe(const QString& texto, const QString& onde) {
    // Splits a path such as "A/B" into its steps. An empty text is an empty path, while an empty
    // step ("/A", "A//B", "A/") is refused, as are prefixes, "@" and blanks: the steps are
    // compared as plain local names, so XPath notation would never match.
    if (texto.isEmpty()) return {};
    const QStringList passos = texto.split(QLatin1Char('/'));
    for (const QString& p : passos)
        if (p.isEmpty() || p.contains(QLatin1Char(':')) || p.contains(QLatin1Char('@')) || p.contains(QLatin1Char(' ')))
            throw ErroTransformacao(QStringLiteral("caminho inválido \"%1\" em %2").arg(texto, onde));
    return passos;
}

// Rejects an attribute outside the accepted list, or one with a namespace, so that a misspelt name
// stops the load with its line instead of being silently ignored.
void confereAtributos(const xmlNode* e, std::initializer_list<const char*> aceitos) {
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        bool ok = false;
        for (const char* n : aceitos) ok = ok || std::strcmp(reinterpret_cast<const char*>(a->name), n) == 0;
        if (!ok || a->ns)
            throw ErroTransformacao(QStringLiteral("atributo \"%1\" desconhecido em <%2> (linha %3)")
                                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(a->name)), nomeLocal(e))
                                        .arg(e->line));
    }
}

// Blanks only count as missing, but the value is returned untrimmed, exactly as written.
QString exigido(const xmlNode* e, const char* nome) {
    const auto v = atributo(e, QString::fromLatin1(nome));
    if (!v || v->trimmed().isEmpty())
        throw ErroTransformacao(
            QStringLiteral("<%1> sem \"%2\" (linha %3)").arg(nomeLocal(e), QLatin1String(nome)).arg(e->line));
    return *v;
}

// Reads one field definition and refuses combinations that the reading or display code has no use
// for. The field's name is read first because the later messages identify the field by it.
DefCampo leCampo(const xmlNode* e) {
    confereAtributos(e, {"nome", "elemento", "atributo", "tipo", "largura", "exibicao"});
    if (e->children) {
        // Comments and blank text between the tags are accepted; child elements and other text are
        // not.
        for (const xmlNode* c = e->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE || (c->type == XML_TEXT_NODE && !xmlIsBlankNode(const_cast<xmlNode*>(c))))
                throw ErroTransformacao(QStringLiteral("<campo> não tem conteúdo (linha %1)").arg(e->line));
    }
    DefCampo c;
    c.nome = exigido(e, "nome");
    const QString onde = QStringLiteral("<campo nome=\"%1\">").arg(c.nome);
    c.elemento = caminhoDe(atributo(e, QStringLiteral("elemento")).value_or(QString()), onde);
    c.atributo = atributo(e, QStringLiteral("atributo")).value_or(QString());
    // With "elemento" alone the field is that element's text, with "atributo" alone it is an
    // attribute of the record's element, and with both it is the attribute of the element at the
    // path. With neither there would be nothing to read.
    if (c.elemento.isEmpty() && c.atributo.isEmpty())
        throw ErroTransformacao(QStringLiteral("%1 sem \"elemento\" nem \"atributo\"").arg(onde));
    const QString tipo = exigido(e, "tipo");
    if (tipo == QLatin1String("texto"))
        c.tipo = TipoCampo::Texto;
    else if (tipo == QLatin1String("inteiro"))
        c.tipo = TipoCampo::Inteiro;
    else if (tipo == QLatin1String("decimal"))
        c.tipo = TipoCampo::Decimal;
    else if (tipo == QLatin1String("data"))
        c.tipo = TipoCampo::Data;
    else
        throw ErroTransformacao(QStringLiteral("%1: tipo desconhecido \"%2\"").arg(onde, tipo));
    if (const auto l = atributo(e, QStringLiteral("largura"))) {
        bool ok = false;
        c.largura = l->toInt(&ok);
        // A width must be a whole number above zero and belongs to text fields only: "0", "abc",
        // or "10" on a decimal field all stop the load.
        if (!ok || c.largura <= 0 || c.tipo != TipoCampo::Texto)
            throw ErroTransformacao(QStringLiteral("%1: largura inválida \"%2\"").arg(onde, *l));
    }
    c.exibicao = atributo(e, QStringLiteral("exibicao")).value_or(QString());
    if (!c.exibicao.isEmpty() && c.tipo != TipoCampo::Inteiro && c.tipo != TipoCampo::Decimal)
        throw ErroTransformacao(QStringLiteral("%1: \"exibicao\" só vale para números").arg(onde));
    return c;
}

// Fills a set from the children of its element and calls itself for each nested set, so sets can
// nest to any depth. Field order is kept because Registro::valores is indexed by it. Names must be
// unique among the fields and among the sets of one parent; the same name may appear again at
// another level.
void leConteudo(const xmlNode* e, DefConjunto& conj) {
    for (const xmlNode* c = e->children; c; c = c->next) {
        if (c->type == XML_COMMENT_NODE) continue;
        if (c->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(c))) continue;
        // Comments and blank text were skipped above; what else is not an element, such as loose
        // text, is an error.
        if (c->type != XML_ELEMENT_NODE)
            throw ErroTransformacao(
                QStringLiteral("conteúdo inesperado em <%1> (linha %2)").arg(nomeLocal(e)).arg(c->line));
        if (c->ns)
            throw ErroTransformacao(
                QStringLiteral("elemento <%1> em outro namespace (linha %2)").arg(nomeLocal(c)).arg(c->line));
        if (ehElemento(c, QStringLiteral("campo"))) {
            DefCampo campo = leCampo(c);
            if (conj.indiceCampo(campo.nome) >= 0)
                throw ErroTransformacao(
                    QStringLiteral("campo \"%1\" repetido (linha %2)").arg(campo.nome).arg(c->line));
            conj.campos.push_back(std::move(campo));
        } else if (ehElemento(c, QStringLiteral("conjunto"))) {
            confereAtributos(c, {"nome", "elemento"});
            DefConjunto filho;
            filho.nome = exigido(c, "nome");
            // "elemento" is mandatory for a set, so its path has at least one step; leRegistro
            // relies on this when it takes the last one.
            filho.elemento =
                caminhoDe(exigido(c, "elemento"), QStringLiteral("<conjunto nome=\"%1\">").arg(filho.nome));
            if (conj.conjunto(filho.nome))
                throw ErroTransformacao(
                    QStringLiteral("conjunto \"%1\" repetido (linha %2)").arg(filho.nome).arg(c->line));
            leConteudo(c, filho);
            conj.conjuntos.push_back(std::move(filho));
        } else {
            throw ErroTransformacao(
                QStringLiteral("elemento <%1> desconhecido (linha %2)").arg(nomeLocal(c)).arg(c->line));
        }
    }
}

Transformacao transformacaoDe(const xmlsafe::Document& doc, const xmlsafe::ValidationResult& r, const QString& onde) {
    // A parse failure is reported outside the try block, as its message already carries the prefix
    // and the file name that the catch below adds.
    if (!doc)
        throw ErroTransformacao(
            QStringLiteral("Arquivo de transformação inválido: %1: %2").arg(onde, mensagemLeitura(r)));
    try {
        const xmlNode* raiz = doc.root();
        if (!raiz || raiz->ns || !ehElemento(raiz, QStringLiteral("transformacao")))
            throw ErroTransformacao(QStringLiteral("a raiz não é <transformacao>"));
        // The empty list means the root accepts no attributes at all.
        confereAtributos(raiz, {});
        Transformacao t;
        leConteudo(raiz, t.registro);
        return t;
    } catch (const ErroTransformacao& e) {
        // Errors from the nested readers know only the element and line; they are thrown again
        // here with the name of the transformation file in front.
        throw ErroTransformacao(
            QStringLiteral("Arquivo de transformação inválido: %1: %2").arg(onde, QString::fromStdString(e.what())));
    }
}

// ---- reading a file ----

QVariant converte(const DefCampo& c, const QString& texto) {
    // An empty element is a null field; so is a number or date of blanks only.
    if (texto.isEmpty() || (c.tipo != TipoCampo::Texto && texto.trimmed().isEmpty())) return {};
    switch (c.tipo) {
        case TipoCampo::Texto:
            // Text is kept as it stands, surrounding blanks included; the other types are trimmed
            // before conversion.
            return texto;
        case TipoCampo::Inteiro: {
            const auto v = text::tryStrToInt(texto.trimmed());
            // Hexadecimal notation is refused explicitly, so "$10" and "0x10" are errors and never
            // become 16.
            if (!v || texto.trimmed().startsWith(QLatin1Char('$')) ||
                texto.trimmed().contains(QLatin1String("0x"), Qt::CaseInsensitive))
                throw text::ConvertError::notInteger(texto);
            return qint32(*v);
        }
        case TipoCampo::Decimal: {
            const auto v = Decimal::tryParse(texto.trimmed());
            if (!v) throw text::ConvertError::notFloat(texto);
            // The amount is stored as text, not as a double, so it stays exact; textoExibicao
            // parses it back.
            return v->toString();
        }
        case TipoCampo::Data: {
            const QDate d = QDate::fromString(texto.trimmed(), Qt::ISODate);
            // The length test admits only the plain ten-character date: "2015-04-30" passes,
            // "2015-04-30T00:00:00" does not.
            if (!d.isValid() || texto.trimmed().size() != 10) throw text::ConvertError::notDate(texto);
            return d;
        }
    }
    return {};
}

// A missing element or attribute gives a null value, the same as an empty one; only content that
// is present and malformed throws.
QVariant valorCampo(const DefCampo& c, const xmlNode* registro) {
    const xmlNode* e = desce(registro, c.elemento);
    if (!e) return {};
    if (!c.atributo.isEmpty()) return converte(c, atributo(e, c.atributo).value_or(QString()));
    return converte(c, textoElemento(e));
}

// Builds one record and, recursively, its nested sets. For a set at "A/B/C" it goes to the first
// A, then the first B, and makes one record of each C there. A one-step path leaves nothing before
// the last step, so the record's own element is the parent.
Registro leRegistro(const DefConjunto& def, const xmlNode* e) {
    Registro r;
    r.valores.reserve(int(def.campos.size()));
    for (const DefCampo& c : def.campos) r.valores.append(valorCampo(c, e));
    r.conjuntos.reserve(def.conjuntos.size());
    for (const DefConjunto& filho : def.conjuntos) {
        ConjuntoRegistros cr;
        // Points into the transformation, not to a copy, so the transformation must outlive the
        // records.
        cr.def = &filho;
        // The steps before the last take the first element of their name; the last one repeats.
        const xmlNode* pai = desce(e, filho.elemento.mid(0, filho.elemento.size() - 1));
        if (pai) {
            const QString item = filho.elemento.last();
            for (const xmlNode* c = pai->children; c; c = c->next)
                if (ehElemento(c, item)) cr.registros.push_back(leRegistro(filho, c));
        }
        // A set with no parent element or no matches is still added, empty, which keeps
        // r.conjuntos aligned with def.conjuntos.
        r.conjuntos.push_back(std::move(cr));
    }
    return r;
}

}  // namespace

// Returns -1 when no field has the name; the comparison is exact, case included. leConteudo uses
// this to detect repeats, textoCampo to find a value's position.
int DefConjunto::indiceCampo(const QString& n) const {
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].nome == n) return int(i);
    return -1;
}

// The pointer refers to an element of the vector, so adding another set afterwards may invalidate
// it.
const DefConjunto* DefConjunto::conjunto(const QString& n) const {
    for (const DefConjunto& c : conjuntos)
        if (c.nome == n) return &c;
    return nullptr;
}

Transformacao carregaTransformacao(const QString& caminho) {
    xmlsafe::ValidationResult r;
    const xmlsafe::Document doc = xmlsafe::parseFileSafe(caminho, &r);
    return transformacaoDe(doc, r, QFileInfo(caminho).fileName());
}

// Same reading and checks as carregaTransformacao, with "(texto)" standing in for the file name in
// error messages.
Transformacao transformacaoDeTexto(const QByteArray& xml) {
    xmlsafe::ValidationResult r;
    const xmlsafe::Document doc = xmlsafe::parseMemorySafe(xml, &r);
    return transformacaoDe(doc, r, QStringLiteral("(texto)"));
}

// The root's name is not checked: the top record is the root element, whatever it is called, and
// paths start below it.
DocumentoPlanejamento leArquivo(std::shared_ptr<const Transformacao> t, const QString& caminhoXml) {
    xmlsafe::ValidationResult r;
    const xmlsafe::Document doc = xmlsafe::parseFileSafe(caminhoXml, &r);
    if (!doc) throw ErroLeitura(mensagemLeitura(r));
    // The records are built before t is moved, as they need the definitions. Moving the shared_ptr
    // leaves the Transformacao where it is, so the def pointers inside topo stay valid, and the
    // document receives both together.
    Registro topo = leRegistro(t->registro, doc.root());
    return DocumentoPlanejamento(std::move(t), std::move(topo));
}

// A null value is shown as empty text, not as zero. Numbers follow "exibicao" when the field has
// one; dates use the program's short date format.
QString textoExibicao(const DefCampo& c, const QVariant& v) {
    if (!v.isValid()) return {};
    switch (c.tipo) {
        case TipoCampo::Texto:
            return v.toString();
        case TipoCampo::Inteiro:
            if (c.exibicao.isEmpty()) return QString::number(v.toInt());
            return text::formatFloat(c.exibicao, Decimal::fromInt(v.toInt()));
        case TipoCampo::Decimal: {
            const Decimal d = Decimal::parse(v.toString());
            return c.exibicao.isEmpty() ? text::formatGeneral(d) : text::formatFloat(c.exibicao, d);
        }
        case TipoCampo::Data:
            return text::formatDateTime(text::formatSettings().shortDateFormat, v.toDate());
    }
    return {};
}

// An unknown field name gives empty text, the same as a null value, so the caller cannot tell the
// two apart.
QString textoCampo(const DefConjunto& def, const Registro& r, const QString& campo) {
    const int i = def.indiceCampo(campo);
    if (i < 0 || i >= r.valores.size()) return {};
    return textoExibicao(def.campos[size_t(i)], r.valores[i]);
}

QString DocumentoPlanejamento::texto(const QString& campo) const { return textoCampo(def(), topo_, campo); }

namespace {

// Gives "nome=valor" pairs joined by "|", in definition order and with display formatting; null
// fields keep their place as "nome=".
QString camposEmLinha(const DefConjunto& def, const Registro& r) {
    QStringList partes;
    for (size_t i = 0; i < def.campos.size(); ++i)
        partes << def.campos[i].nome + QLatin1Char('=') + textoExibicao(def.campos[i], r.valores.value(int(i)));
    return partes.join(QLatin1Char('|'));
}

// Walks depth first, so each record's line comes directly before those of its nested sets.
// Positions count from 0 within their parent: the second Y below the first X is "REC
// X[0]/Y[1]|...".
void linhasAninhadas(const Registro& r, const QString& prefixo, QStringList& linhas) {
    for (const ConjuntoRegistros& cr : r.conjuntos) {
        for (size_t i = 0; i < cr.registros.size(); ++i) {
            const QString nome = prefixo + cr.def->nome + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            linhas << QStringLiteral("REC ") + nome + QLatin1Char('|') + camposEmLinha(*cr.def, cr.registros[i]);
            linhasAninhadas(cr.registros[i], nome + QLatin1Char('/'), linhas);
        }
    }
}

}  // namespace

// Dumps the whole document as text: one "DOC " line for the top record, then one "REC " line for
// each nested record.
QStringList DocumentoPlanejamento::linhas() const {
    QStringList out{QStringLiteral("DOC ") + camposEmLinha(def(), topo_)};
    linhasAninhadas(topo_, QString(), out);
    return out;
}

// ---- the tabs ----

const InfoAba& infoAba(Aba aba) {
    // Indexed by the numeric value of Aba, so the entries must stay in the enum's order. An empty
    // document type, as in the last entry, means abre makes no check of kind there, and its
    // message for another document is never shown.
    static const InfoAba abas[kAbas] = {
        {QStringLiteral("PPA Atualizado"), QStringLiteral("ZOVRAN_PPA_ATUALIZADO_2015_A.xtr"),
         QStringLiteral("PLAN-PPA-ATUALIZADO"),
         QStringLiteral(
             "Arquivo \"ZOVRAN_PPA_ATUALIZADO_2015_A.xtr\" não encontrado!!!\rAtualize os arquivos Auxiliares do "
             "Nivole para a vrs. 8.0.0.202 ou superior!!!"),
         QStringLiteral("Arquivo informado não pertence ao PPA Atualizado!!!")},
        {QStringLiteral("LOA Inicial"), QStringLiteral("ZOVRAN_LOA_INICIAL_2015_A.xtr"),
         QStringLiteral("PLAN-LOA-INICIAL"),
         QStringLiteral(
             "Arquivo \"ZOVRAN_LOA_INICIAL_2015_A.xtr\" não encontrado!!!\rAtualize os arquivos Auxiliares do "
             "Nivole para a vrs. 8.0.0.200 ou superior!!!"),
         QStringLiteral("Arquivo informado não pertence a LOA Inicial!!!")},
        {QStringLiteral("LOA Atualizada"), QStringLiteral("ZOVRAN_LOA_ATUALIZADA_2015_A.xtr"), QString(),
         QStringLiteral(
             "Arquivo \"ZOVRAN_LOA_ATUALIZADA_2015_A.xtr\" não encontrado!!!\rAtualize os arquivos Auxiliares do "
             "Nivole para a vrs. 8.0.0.200 ou superior!!!"),
         QString()},
    };
    return abas[int(aba)];
}

QString tituloMensagens() { return comum::TITULO_APLICACAO; }

VisualizaPlanejamento::VisualizaPlanejamento(std::function<QString()> pastaAuxiliar)
    : pastaAuxiliar_(std::move(pastaAuxiliar)) {
    // An empty function is replaced by the folder of path code "TD". The folder is asked for at
    // each use rather than stored, so a later change of it is followed.
    if (!pastaAuxiliar_) pastaAuxiliar_ = [] { return data::CAMINHO_POR_CODIGO(QStringLiteral("TD")); };
}

QString VisualizaPlanejamento::caminhoTransformacao(Aba aba) const {
    // The file name is appended directly, so the folder must come with its trailing separator.
    return text::caminhoSistema(pastaAuxiliar_() + infoAba(aba).arquivoTransformacao);
}

// Returns true only when the tab holds the newly read document. Every false return has shown a
// message first, whereas errors in the transformation or the XML leave as exceptions.
bool VisualizaPlanejamento::abre(Aba aba, const QString& caminhoXml) {
    const InfoAba& info = infoAba(aba);
    auto mensagem = [](const QString& texto) { msg::sink().show(tituloMensagens(), msg::Icon::Info, texto); };
    // 1-2. The transformation file must exist; without it the tab keeps what it showed.
    const QString xtr = caminhoTransformacao(aba);
    if (!QFileInfo(xtr).isFile()) {
        mensagem(info.mensagemSemTransformacao);
        return false;
    }
    // 3. The tab's set is closed from here on.
    std::optional<DocumentoPlanejamento>& alvo = abas_[int(aba)];
    // From this point a failure leaves the tab empty instead of showing the previous file's data
    // under the new request.
    alvo.reset();
    // 4. A path of blanks only is no path; a path with blanks around it is taken as it is.
    if (caminhoXml.trimmed().isEmpty()) {
        mensagem(QStringLiteral("Informe o arquivo XML!!!"));
        return false;
    }
    // 5. The reading: its failures reach the caller with the set closed.
    auto t = std::make_shared<const Transformacao>(carregaTransformacao(xtr));
    DocumentoPlanejamento doc = leArquivo(std::move(t), caminhoXml);
    // 6. The kind of document, on the tabs that check it.
    if (!info.tipoDocumento.isEmpty() && doc.texto(QStringLiteral("TipoDocumento")) != info.tipoDocumento) {
        mensagem(info.mensagemOutroDocumento);
        return false;
    }
    // doc stayed local until now, so a document of the wrong kind never reaches the tab.
    alvo.emplace(std::move(doc));
    return true;
}

}  // namespace zovran::planning::visualiza
