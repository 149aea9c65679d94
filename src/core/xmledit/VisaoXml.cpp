#include "core/xmledit/VisaoXml.h"

#include "core/xmledit/ErroXml.h"
#include "platform/messages/MessageSink.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace zovran::xmledit {

namespace {

// Field sizes of Qrb: longer texts are cut.
constexpr int kTamTag = 80;
constexpr int kTamTexto = 200;  // CAMPOS and CORRENTE
constexpr int kTamConta = 20;
// Bytes kept of an element's text: more than any field takes, enough for any amount.
constexpr int kTextoMax = 4096;
// Distinct element names whose kind is remembered; a file with more simply looks the others up again.
constexpr int kInternMax = 20000;

// A closing month's file carries "_13" or "_14" after the root's and the record lists' names.
QString withoutClosingSuffix(const QString& upperName) {
    if (upperName.endsWith(QLatin1String("_13")) || upperName.endsWith(QLatin1String("_14")))
        return upperName.left(upperName.size() - 3);
    return upperName;
}

bool isListName(const QString& upperName) {
    static const QStringList lists = {"CONTASCORRENTES", "LISTACADASTROS", "MOVIMENTOMENSAL",
                                      "PPAINICIAL",      "LDOINICIAL",     "LOAINICIAL"};
    return lists.contains(withoutClosingSuffix(upperName));
}

// A planning file holds its blocks in one content element below the root ("LOAConteudo"): the
// content is no record of its own, its blocks are. The repeated records of the planning layouts
// are records wherever they stand, so a program's goals and actions are rows of their own.
bool isPlanningContent(const QString& upperName) { return upperName.endsWith(QLatin1String("CONTEUDO")); }

bool isRepeatedPlanningRecord(const QString& upperName) {
    static const QStringList records = {"LEGISLACAO",
                                        "PROGRAMACONTINUADO",
                                        "PROGRAMACONTINUADOANUAL",
                                        "PROGRAMANAOCONTINUADO",
                                        "INDICADORPLURIANUAL",
                                        "INDICADORANUAL",
                                        "ACAODOPROGRAMAPPA",
                                        "ACAODOPROGRAMALOA",
                                        "ESTIMATIVARECEITASPPA",
                                        "DEMONSTRATIVOALTORCAM"};
    return records.contains(upperName);
}

// The values a record's elements set by their names; any other name adds to the current text
// and the field names.
enum Valor { Conta, Entidade, NatInicial, NatFinal, SaldoInicial, SaldoFinal, Credito, Debito, NumValores, Outro };

Valor valorDoNome(const QString& upper) {
    static const QHash<QString, Valor> names = {
        {"CONTACONTABIL", Conta},       {"NATINICIAL", NatInicial}, {"NATFINAL", NatFinal},
        {"SALDOINICIAL", SaldoInicial}, {"SALDOFINAL", SaldoFinal}, {"MOVIMENTOCREDITO", Credito},
        {"MOVIMENTODEBITO", Debito},
    };
    return names.value(upper, Outro);
}

struct NameInfo {
    QString name;  // as written, with its prefix
    Valor valor = Outro;
    bool entidade = false;  // "ENTIDADE" or "ENTIDADECTB": an ordinary field that also sets the entity
    bool lista = false;     // a list whose element children are records
    bool conteudo = false;  // planning: a name of the content element
    bool repetido = false;  // planning: a repeated record
};

// Builds Qrb while the file is streamed, each node read once. A record's row is appended when the
// record is known to be one (at its first child element, so rows keep the document's order) and
// filled at its end. A record takes the values of its whole subtree, records inside it included;
// the current text and the field names stop growing at their field's size, so each element
// costs the same however deep it is nested. The values set by name are kept once, with the order
// of the element that set them: a record's value is the last one set inside it.
//
// A planning file's records nest (a program holds its goals and actions): there a record takes its
// own values only, those outside the records inside it, so that each program, goal and action is
// one row of its own values under the names of its fields.
class Builder : public xmlsafe::ElementVisitor {
public:
    Builder(report::Table& t, const QString& location)
        : t_(t),
          trialBalance_(upperAscii(location).contains("CONTASCONTABEIS")),
          planning_(tipoVisao(location) == TipoVisao::Planejamento) {}

    void startElement(const QString& qualifiedName, const QList<xmlsafe::StreamAttribute>& attributes) override {
        bool parentIsList = false;
        bool parentIsRoot = stack_.empty();
        if (!stack_.empty()) {
            Frame& parent = stack_.back();
            parentIsList = parent.info.lista || parent.conteudo;
            parentIsRoot = stack_.size() == 1;
            if (!parent.hasChild) {
                parent.hasChild = true;
                if ((parent.parentIsList && !parent.conteudo) || (planning_ && parent.info.repetido))
                    abreRegistro(parent);
                contribui(parent, false);
            }
        }
        Frame f;
        f.info = info(qualifiedName);
        f.parentIsList = parentIsList;
        f.conteudo = planning_ && parentIsRoot && parentIsList && f.info.conteudo;
        f.seq = ++seq_;
        if (!abertos_.empty() || parentIsList)  // attributes count only inside a record
            for (const xmlsafe::StreamAttribute& a : attributes) {
                if (f.atributos.size() > kTamTexto) break;
                f.atributos += QStringLiteral(" [%1 = \"%2\"]").arg(a.name, a.value.left(kTamTexto));
            }
        stack_.push_back(std::move(f));
    }

    void text(const char* utf8) override {
        if (stack_.empty() || abertos_.empty()) return;
        Frame& f = stack_.back();
        if (f.hasChild || f.texto.size() >= kTextoMax) return;
        const qsizetype n = std::min<qsizetype>(qstrlen(utf8), kTextoMax - f.texto.size());
        f.texto.append(utf8, n);
    }

    void endElement() override {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        if (!f.hasChild) contribui(f, true);
        if (f.registro) fechaRegistro(f);
    }

private:
    struct Frame {
        NameInfo info;
        QString atributos;  // " [name = "value"]" for each attribute, cut past the field's size
        QByteArray texto;
        qint64 seq = 0;
        bool hasChild = false;
        bool parentIsList = false;
        bool conteudo = false;  // the planning content element below the root: its blocks are records
        bool registro = false;
    };
    struct Registro {
        int row = 0;
        qint64 seq = 0;
        QString corrente, campos;
    };
    struct Ultimo {
        qint64 seq = -1;
        QString valor;
    };

    NameInfo info(const QString& name) {
        auto it = names_.constFind(name);
        if (it != names_.constEnd()) return *it;
        NameInfo n;
        n.name = name;
        const QString up = upperAscii(name);
        n.valor = valorDoNome(up);
        n.entidade = up == u"ENTIDADE" || up == u"ENTIDADECTB";
        n.lista = isListName(up);
        n.conteudo = isPlanningContent(up);
        n.repetido = isRepeatedPlanningRecord(up);
        if (names_.size() < kInternMax) names_.insert(name, n);
        return n;
    }

    void abreRegistro(Frame& f) {
        f.registro = true;
        abertos_.push_back(Registro{t_.appendRow(), f.seq, {}, {}});
        const int i = static_cast<int>(abertos_.size()) - 1;
        semCorrente_.push_back(i);
        semCampos_.push_back(i);
    }

    // Adds piece to the text of every open record whose field is not full yet (in a planning file,
    // to the innermost one only).
    void acrescenta(std::vector<int>& naoCheios, QString Registro::*campo, const QString& piece) {
        const int ultimo = static_cast<int>(abertos_.size()) - 1;
        for (int i : naoCheios) {
            if (planning_ && i != ultimo) continue;
            QString& s = abertos_[i].*campo;
            s += QStringView(piece).left(kTamTexto - s.size());
        }
        std::erase_if(naoCheios, [this, campo](int i) { return (abertos_[i].*campo).size() >= kTamTexto; });
    }

    // What an element adds to the records it lies in: its value (text elements) or the value it
    // sets, and its attributes.
    void contribui(const Frame& f, bool isText) {
        if (abertos_.empty()) return;
        const QString value = isText ? QString::fromUtf8(f.texto) : QString();
        if (f.info.valor != Outro) {
            ultimos_[f.info.valor] = Ultimo{f.seq, value};
        } else {
            acrescenta(semCorrente_, &Registro::corrente, u' ' + value);
            acrescenta(semCampos_, &Registro::campos, isText ? u' ' + f.info.name : QStringLiteral(" "));
            if (f.info.entidade) ultimos_[Entidade] = Ultimo{f.seq, value};
        }
        acrescenta(semCorrente_, &Registro::corrente, u' ' + f.atributos);
    }

    // The record's value: the last one set inside it; otherwise empty, except that in a trial
    // balance the account and the entity carry over from the record before.
    QString valor(Valor v, const Registro& r) const {
        const Ultimo& u = ultimos_[v];
        if (u.seq >= r.seq || (trialBalance_ && (v == Conta || v == Entidade))) return u.valor;
        return {};
    }

    static std::optional<Decimal> amount(const QString& text, const QString& nature) {
        if (text.isEmpty()) return std::nullopt;
        Decimal d = Decimal::parse(text.trimmed());  // "." decimal separator; throws DecimalError
        return nature == u"C" ? -d : d;
    }

    void fechaRegistro(const Frame& f) {
        const Registro r = std::move(abertos_.back());
        const int i = static_cast<int>(abertos_.size()) - 1;
        abertos_.pop_back();
        std::erase(semCorrente_, i);
        std::erase(semCampos_, i);

        const QString natInicial = valor(NatInicial, r);
        const QString natFinal = valor(NatFinal, r);
        const int row = r.row;
        t_.setText(row, "ENTIDADE", valor(Entidade, r).trimmed());
        t_.setText(row, "CONTA", valor(Conta, r).left(kTamConta));
        t_.setText(row, "CORRENTE", r.corrente);
        t_.setText(row, "CAMPOS", r.campos);
        t_.setText(row, "TAG", f.info.name.left(kTamTag));
        t_.setText(row, "NATINICIAL", natInicial.left(1));
        if (auto a = amount(valor(SaldoInicial, r), natInicial)) t_.setAmount(row, "SALDOINICIAL", *a);
        if (auto a = amount(valor(Credito, r), {})) t_.setAmount(row, "CREDI", *a);
        if (auto a = amount(valor(Debito, r), {})) t_.setAmount(row, "DEBIT", *a);
        t_.setText(row, "NATFINAL", natFinal.left(1));
        if (auto a = amount(valor(SaldoFinal, r), natFinal)) t_.setAmount(row, "SALDOATUAL", *a);
    }

    report::Table& t_;
    bool trialBalance_;
    bool planning_;
    std::vector<Frame> stack_;
    std::vector<Registro> abertos_;
    std::vector<int> semCorrente_, semCampos_;  // open records whose CORRENTE / CAMPOS is not full
    Ultimo ultimos_[NumValores];
    qint64 seq_ = 0;
    QHash<QString, NameInfo> names_;
};

}  // namespace

TipoVisao tipoVisao(const QString& schemaLocation) {
    const QString up = upperAscii(schemaLocation);
    if (up.contains("CADASTROSCONTABEIS")) return TipoVisao::Cadastros;
    if (up.contains("CONTASCORRENTES")) return TipoVisao::ContasCorrentes;
    if (up.contains("CONTASCONTABEIS")) return TipoVisao::ContasContabeis;
    for (const char* k : {"PPA_INICIAL", "LDO_INICIAL", "LOA_INICIAL", "PPA_MES", "LDO_MES", "LOA_MES"})
        if (up.contains(QLatin1String(k))) return TipoVisao::Planejamento;
    return TipoVisao::Inesperado;
}

QStringList camposQrb() {
    return {"TAG",          "CAMPOS", "CONTA", "ENTIDADE",   "CORRENTE", "NATINICIAL",
            "SALDOINICIAL", "CREDI",  "DEBIT", "SALDOATUAL", "NATFINAL"};
}

report::Table montaTabelaVisao(const QString& arquivo, const QString& schemaLocation) {
    report::Table t(camposQrb());
    Builder b(t, schemaLocation);
    const xmlsafe::ValidationResult r = xmlsafe::streamElements(arquivo, b);
    if (!r.wellFormed) throw ErroLeituraXml(r.firstError());
    return t;
}

ErroLeituraXml::ErroLeituraXml(const xmlsafe::ValidationError& e)
    : std::runtime_error(descricaoComPosicao(e).toStdString()), erro_(e) {}

QString tipoPlanejamento(const QString& fileName) {
    const QString up = upperAscii(fileName);
    QString tipo;
    const std::pair<const char*, const char*> checks[] = {
        {"PPA_INICIAL", "PPA INICIAL"}, {"LDO_INICIAL", "LDO INICIAL"}, {"LOA_INICIAL", "LOA INICIAL"},
        {"PPA_MES", "PPA ATUAL"},       {"LDO_MES", "LDO ATUAL"},       {"LOA_MES", "LOA ATUAL"},
    };
    for (const auto& [k, v] : checks)
        if (up.contains(QLatin1String(k))) tipo = QString::fromUtf8(v);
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

// The amount columns hold the court's widest amount whole, "(999,999,999,999.99)" in the bold of
// the group sums, and in the contas-correntes reports with the mark "(*)" beside it.
QList<report::Column> amountColumns(const QString& first, const QString& firstTitle, double firstWidth,
                                    double amountWidth) {
    using report::Align;
    return {{first, firstTitle, firstWidth, Align::Left, false},
            {"CONTA", "Conta", 1.2, Align::Left, false},
            {"NATINICIAL", "", 0.25, Align::Center, false},
            {"SALDOINICIAL", "SALDO INICIAL", amountWidth, Align::Right, true},
            {"DEBIT", "DÉBITO", amountWidth, Align::Right, true},
            {"CREDI", "CRÉDITO", amountWidth, Align::Right, true},
            {"SALDOATUAL", "SALDO FINAL", amountWidth, Align::Right, true},
            {"NATFINAL", "", 0.25, Align::Center, false}};
}

report::Group byField(const QString& field, bool titles = false) {
    report::Group g;
    g.field = field;
    g.columnTitles = titles;
    return g;
}

}  // namespace

report::Report relatorioVisao(LayoutVisao layout, report::Table table, const QString& arquivo,
                              const CabecalhoCliente& cliente, const QString& ppTipo) {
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
            r.columns = amountColumns("CORRENTE", "", 4.2, 2.4);
            report::Group outer = byField(byTag ? "TAG" : "CONTA");
            report::Group inner = byField("CAMPOS", true);
            inner.header = [](const report::Table& t, int row) { return t.text(row, "CAMPOS").trimmed(); };
            inner.sums = sums;
            inner.markedSums = {"SALDOINICIAL", "SALDOATUAL"};
            if (!byTag) inner.footerLabel = QStringLiteral("TOTAL DO MOVIMENTO DO PERIODO");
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
            r.columns = amountColumns("ENTIDADE", "ENTIDADE", 0.9, 1.9);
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

std::optional<report::Report> visualizaDados(const VisaoPedido& p) {
    auto aguarde = [&p](const QString& s) {
        if (p.aguarde) p.aguarde(s);
    };
    if (p.arquivo.isEmpty() || !QFileInfo(p.arquivo).isFile()) {
        msg::warning(QStringLiteral("Informe qual xml você deseja visualizar!"));
        return std::nullopt;
    }
    // Only the root element is read here, for the schema location; the records are read while the
    // table is built. A file that breaks before its root is refused now, naming where.
    aguarde(QStringLiteral("Carregando Arquivo..."));
    bool rootFound = false;
    const QString location = schemaReferenceOfFile(p.arquivo, &rootFound);
    aguarde(QString());
    if (!rootFound) {
        const xmlsafe::ValidationResult parsed = xmlsafe::checkWellFormed(p.arquivo);
        throw ErroLeituraXml(parsed.firstError());
    }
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
        return montaTabelaVisao(p.arquivo, location);
    };
    switch (tipoVisao(location)) {
        case TipoVisao::Cadastros:
            return relatorioVisao(LayoutVisao::CADASTROS, build(), name, p.cliente);
        case TipoVisao::ContasCorrentes: {
            const int choice = p.agrupamento ? p.agrupamento() : 2;
            if (choice == 0) return relatorioVisao(LayoutVisao::RELATORIO_CONTA, build(), name, p.cliente);
            if (choice == 1) return relatorioVisao(LayoutVisao::RELATORIO_TAG, build(), name, p.cliente);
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

}  // namespace zovran::xmledit
