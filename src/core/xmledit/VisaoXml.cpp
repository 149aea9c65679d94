#include "core/xmledit/VisaoXml.h"

#include "platform/messages/MessageSink.h"

#include <QFileInfo>

#include <libxml/tree.h>

namespace zovran::xmledit {

namespace {

QString nameOf(xmlNodePtr n)
{
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    if (n->ns && n->ns->prefix)
        s = QString::fromUtf8(reinterpret_cast<const char*>(n->ns->prefix)) + u':' + s;
    return s;
}

// A closing month's file carries "_13" or "_14" after the root's and the record lists' names.
QString withoutClosingSuffix(const QString& upperName)
{
    if (upperName.endsWith(QLatin1String("_13")) || upperName.endsWith(QLatin1String("_14")))
        return upperName.left(upperName.size() - 3);
    return upperName;
}

bool hasElementChild(xmlNodePtr n)
{
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

bool isTextElement(xmlNodePtr n) { return n->type == XML_ELEMENT_NODE && !hasElementChild(n); }

QString textOf(xmlNodePtr n)
{
    xmlChar* c = xmlNodeGetContent(n);
    QString s = c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QString();
    if (c)
        xmlFree(c);
    return s;
}

bool isListName(const QString& parentUpper)
{
    static const QStringList lists = {"CONTASCORRENTES", "LISTACADASTROS", "MOVIMENTOMENSAL",
                                      "PPAINICIAL",      "LDOINICIAL",     "LOAINICIAL"};
    return lists.contains(withoutClosingSuffix(parentUpper));
}

// The row values while a record is read (the data module's variables).
struct RowValues {
    QString entidade, conta, corrente, campos, tag;
    QString natInicial, natFinal, saldoInicial, saldoFinal, credito, debito;
    int dmTag = 0;

    void limpa()
    {
        corrente.clear();
        campos.clear();
        tag.clear();
        natInicial.clear();
        natFinal.clear();
        saldoInicial.clear();
        saldoFinal.clear();
        credito.clear();
        debito.clear();
        if (dmTag == 0) {
            entidade.clear();
            conta.clear();
        }
    }
};

class Builder {
public:
    Builder(report::Table& t, const QString& location) : t_(t), trialBalance_(upperAscii(location).contains("CONTASCONTABEIS")) {}

    void monta(xmlNodePtr n)
    {
        if (n->type != XML_ELEMENT_NODE)
            return;
        if (!isTextElement(n) && n->parent && n->parent->type == XML_ELEMENT_NODE
            && isListName(upperAscii(nameOf(n->parent)))) {
            leRegistro(n);
            v_.tag = nameOf(n);
            grava();
        }
        for (xmlNodePtr c = n->children; c; c = c->next)
            monta(c);
    }

private:
    void leRegistro(xmlNodePtr n)
    {
        v_.limpa();
        v_.dmTag = trialBalance_ ? 1 : 0;
        leCampos(n);
    }

    void leCampos(xmlNodePtr n)
    {
        if (n->type != XML_ELEMENT_NODE)
            return;
        QString value, name;
        if (isTextElement(n)) {
            name = nameOf(n);
            value = textOf(n);
        }
        const QString up = upperAscii(nameOf(n));
        if (up == "CONTACONTABIL")
            v_.conta = value;
        else if (up == "NATINICIAL")
            v_.natInicial = value;
        else if (up == "NATFINAL")
            v_.natFinal = value;
        else if (up == "SALDOINICIAL")
            v_.saldoInicial = value;
        else if (up == "MOVIMENTOCREDITO")
            v_.credito = value;
        else if (up == "MOVIMENTODEBITO")
            v_.debito = value;
        else if (up == "SALDOFINAL")
            v_.saldoFinal = value;
        else {
            v_.corrente += u' ' + value;
            v_.campos += u' ' + name;
            if (up == "ENTIDADE" || up == "ENTIDADECTB")
                v_.entidade = value;
        }
        QString a;
        for (xmlAttrPtr at = n->properties; at; at = at->next) {
            QString an = QString::fromUtf8(reinterpret_cast<const char*>(at->name));
            if (at->ns && at->ns->prefix)
                an = QString::fromUtf8(reinterpret_cast<const char*>(at->ns->prefix)) + u':' + an;
            xmlChar* av = xmlNodeListGetString(n->doc, at->children, 1);
            a += QStringLiteral(" [%1 = \"%2\"]").arg(an, av ? QString::fromUtf8(reinterpret_cast<const char*>(av)) : QString());
            if (av)
                xmlFree(av);
        }
        v_.corrente += u' ' + a;
        for (xmlNodePtr c = n->children; c; c = c->next)
            leCampos(c);
    }

    static std::optional<Decimal> amount(const QString& text, const QString& nature)
    {
        if (text.isEmpty())
            return std::nullopt;
        Decimal d = Decimal::parse(text.trimmed()); // "." decimal separator; throws DecimalError
        return nature == u"C" ? -d : d;
    }

    void grava()
    {
        const int row = t_.appendRow();
        t_.setText(row, "ENTIDADE", v_.entidade.trimmed());
        t_.setText(row, "CONTA", v_.conta.left(20));
        t_.setText(row, "CORRENTE", v_.corrente.left(200));
        t_.setText(row, "CAMPOS", v_.campos.left(200));
        t_.setText(row, "TAG", v_.tag.left(80));
        t_.setText(row, "NATINICIAL", v_.natInicial.left(1));
        if (auto a = amount(v_.saldoInicial, v_.natInicial))
            t_.setAmount(row, "SALDOINICIAL", *a);
        if (auto a = amount(v_.credito, {}))
            t_.setAmount(row, "CREDI", *a);
        if (auto a = amount(v_.debito, {}))
            t_.setAmount(row, "DEBIT", *a);
        t_.setText(row, "NATFINAL", v_.natFinal.left(1));
        if (auto a = amount(v_.saldoFinal, v_.natFinal))
            t_.setAmount(row, "SALDOATUAL", *a);
    }

    report::Table& t_;
    bool trialBalance_;
    RowValues v_;
};

} // namespace

TipoVisao tipoVisao(const QString& schemaLocation)
{
    const QString up = upperAscii(schemaLocation);
    if (up.contains("CADASTROSCONTABEIS"))
        return TipoVisao::Cadastros;
    if (up.contains("CONTASCORRENTES"))
        return TipoVisao::ContasCorrentes;
    if (up.contains("CONTASCONTABEIS"))
        return TipoVisao::ContasContabeis;
    for (const char* k : {"PPA_INICIAL", "LDO_INICIAL", "LOA_INICIAL", "PPA_MES", "LDO_MES", "LOA_MES"})
        if (up.contains(QLatin1String(k)))
            return TipoVisao::Planejamento;
    return TipoVisao::Inesperado;
}

QStringList camposQrb()
{
    return {"TAG",   "CAMPOS", "CONTA",      "ENTIDADE", "CORRENTE", "NATINICIAL",
            "SALDOINICIAL", "CREDI", "DEBIT", "SALDOATUAL", "NATFINAL"};
}

report::Table montaTabelaVisao(const xmlsafe::Document& doc, const QString& schemaLocation)
{
    report::Table t(camposQrb());
    if (xmlNodePtr root = doc.root()) {
        Builder b(t, schemaLocation);
        b.monta(root);
    }
    return t;
}

QString tipoPlanejamento(const QString& fileName)
{
    const QString up = upperAscii(fileName);
    QString tipo;
    const std::pair<const char*, const char*> checks[] = {
        {"PPA_INICIAL", "PPA INICIAL"}, {"LDO_INICIAL", "LDO INICIAL"}, {"LOA_INICIAL", "LOA INICIAL"},
        {"PPA_MES", "PPA ATUAL"},       {"LDO_MES", "LDO ATUAL"},       {"LOA_MES", "LOA ATUAL"},
    };
    for (const auto& [k, v] : checks)
        if (up.contains(QLatin1String(k)))
            tipo = QString::fromUtf8(v);
    return tipo;
}

namespace {

const QStringList kNotasContasCorrentes = {
    QStringLiteral("Obs: Estão nesse XML somente contas que exigem detalhamento por conta corrente e somente contas "
                   "correntes com lançamento no periodo. "),
    QStringLiteral("(*)  Para confronto de valores com o balancete conta contabil deverão ser confrontados somente os "
                   "movimentos de débito e crédito do periodo. Caso a conta corrente tenha saldo inicial ou final mas"),
    QStringLiteral("não teve movimento no periodo, não será incluida nesse relatório inviabilizando assim o confronto "
                   "dos saldos com o balancete conta contabil."),
};

QList<report::Column> amountColumns(const QString& first, const QString& firstTitle, double firstWidth)
{
    using report::Align;
    return {{first, firstTitle, firstWidth, Align::Left, false},
            {"CONTA", "Conta", 1.6, Align::Left, false},
            {"NATINICIAL", "", 0.3, Align::Center, false},
            {"SALDOINICIAL", "SALDO INICIAL", 1.4, Align::Right, true},
            {"DEBIT", "DÉBITO", 1.4, Align::Right, true},
            {"CREDI", "CRÉDITO", 1.4, Align::Right, true},
            {"SALDOATUAL", "SALDO FINAL", 1.4, Align::Right, true},
            {"NATFINAL", "", 0.3, Align::Center, false}};
}

report::Group byField(const QString& field, bool titles = false)
{
    report::Group g;
    g.field = field;
    g.columnTitles = titles;
    return g;
}

} // namespace

report::Report relatorioVisao(LayoutVisao layout, report::Table table, const QString& arquivo,
                              const CabecalhoCliente& cliente, const QString& ppTipo)
{
    using report::Align;
    report::Report r;
    r.headerLines = {cliente.nome, cliente.cnpj, cliente.endereco};
    r.footerLines = {arquivo};
    const QStringList sums = {"SALDOINICIAL", "DEBIT", "CREDI", "SALDOATUAL"};
    switch (layout) {
    case LayoutVisao::RELATORIO_TAG:
    case LayoutVisao::RELATORIO_CONTA: {
        const bool byTag = layout == LayoutVisao::RELATORIO_TAG;
        r.name = byTag ? "RELATORIO_TAG" : "RELATORIO_CONTA";
        r.title = QStringLiteral("CONTAS CORRENTES");
        r.titleNotes = kNotasContasCorrentes;
        r.landscape = true;
        table.sortBy(byTag ? QStringList{"TAG", "CAMPOS", "CORRENTE"} : QStringList{"CONTA"});
        r.columns = amountColumns("CORRENTE", "", 5);
        report::Group outer = byField(byTag ? "TAG" : "CONTA");
        report::Group inner = byField("CAMPOS", true);
        inner.header = [](const report::Table& t, int row) { return t.text(row, "CAMPOS").trimmed(); };
        inner.sums = sums;
        inner.markedSums = {"SALDOINICIAL", "SALDOATUAL"};
        if (!byTag)
            inner.footerLabel = QStringLiteral("TOTAL DO MOVIMENTO DO PERIODO");
        r.groups = {outer, inner};
        break;
    }
    case LayoutVisao::CADASTROS: {
        r.name = "CADASTROS";
        r.title = QStringLiteral("CADASTROS CONTÁBEIS");
        r.landscape = true;
        table.sortBy({"TAG", "CAMPOS", "CORRENTE"});
        r.columns = {{"CORRENTE", "", 1, Align::Left, false}};
        report::Group inner = byField("CAMPOS");
        inner.header = [](const report::Table& t, int row) { return t.text(row, "CAMPOS").trimmed(); };
        r.groups = {byField("TAG"), inner};
        break;
    }
    case LayoutVisao::CONTA_CONTABIL: {
        r.name = "CONTA_CONTABIL";
        r.title = QStringLiteral("CONTAS CONTÁBEIS");
        r.landscape = false;
        table.filter([](const report::Table& t, int row) {
            const auto a = t.amount(row, "SALDOATUAL");
            return a && !a->isZero();
        });
        table.sortBy({"CONTA"});
        r.columns = amountColumns("ENTIDADE", "ENTIDADE", 0.9);
        report::Group inner = byField("CAMPOS");
        inner.header = [](const report::Table& t, int row) { return t.text(row, "CAMPOS").trimmed(); };
        inner.sums = sums;
        report::Group outer = byField("CONTA", true);
        r.groups = {outer, inner};
        break;
    }
    case LayoutVisao::PLANEJAMENTO: {
        r.name = "PLANEJAMENTO";
        r.title = QStringLiteral("PLANEJAMENTO");
        r.titleAside = ppTipo;
        r.landscape = true;
        table.sortBy({"TAG", "CORRENTE"});
        r.columns = {{"CORRENTE", "", 1, Align::Left, false}};
        report::Group outer = byField("TAG");
        outer.header = [](const report::Table& t, int row) {
            return t.text(row, "TAG") + QStringLiteral("  ") + t.text(row, "CAMPOS").trimmed();
        };
        r.groups = {outer, byField("CAMPOS")};
        r.groups[1].header = [](const report::Table&, int) { return QString(); };
        break;
    }
    }
    r.table = std::move(table);
    return r;
}

std::optional<report::Report> visualizaDados(const VisaoPedido& p)
{
    auto aguarde = [&p](const QString& s) { if (p.aguarde) p.aguarde(s); };
    if (p.arquivo.isEmpty() || !QFileInfo(p.arquivo).isFile()) {
        msg::warning(QStringLiteral("Informe qual xml você deseja visualizar!"));
        return std::nullopt;
    }
    aguarde(QStringLiteral("Carregando Arquivo..."));
    xmlsafe::ValidationResult parsed;
    xmlsafe::Document doc = xmlsafe::parseFileSafe(p.arquivo, &parsed);
    aguarde(QString());
    if (!doc) {
        // The platform raised the parser's error here; the hardened parse says why it refused.
        msg::error(parsed.firstMessage());
        return std::nullopt;
    }
    const QString location = schemaReference(doc);
    const QString name = QFileInfo(p.arquivo).absoluteFilePath();
    if (!QFileInfo(p.arquivo).isFile()) {
        msg::warning(QStringLiteral("Arquivo não encontrado ") + name + QStringLiteral("!"));
        return std::nullopt;
    }
    auto build = [&]() {
        aguarde(QStringLiteral("Montando relatório..."));
        struct Close {
            std::function<void(const QString&)> f;
            ~Close() { f(QString()); }
        } close{aguarde};
        return montaTabelaVisao(doc, location);
    };
    switch (tipoVisao(location)) {
    case TipoVisao::Cadastros:
        return relatorioVisao(LayoutVisao::CADASTROS, build(), name, p.cliente);
    case TipoVisao::ContasCorrentes: {
        const int choice = p.agrupamento ? p.agrupamento() : 2;
        if (choice == 0)
            return relatorioVisao(LayoutVisao::RELATORIO_CONTA, build(), name, p.cliente);
        if (choice == 1)
            return relatorioVisao(LayoutVisao::RELATORIO_TAG, build(), name, p.cliente);
        return std::nullopt;
    }
    case TipoVisao::ContasContabeis:
        return relatorioVisao(LayoutVisao::CONTA_CONTABIL, build(), name, p.cliente);
    case TipoVisao::Planejamento:
        return relatorioVisao(LayoutVisao::PLANEJAMENTO, build(), name, p.cliente, tipoPlanejamento(name));
    case TipoVisao::Inesperado:
        break;
    }
    msg::warning(QStringLiteral("O arquivo ") + name + QStringLiteral(" não é do tipo esperado!"));
    return std::nullopt;
}

} // namespace zovran::xmledit
