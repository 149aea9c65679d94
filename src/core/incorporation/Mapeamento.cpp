#include "core/incorporation/Mapeamento.h"

#include "core/comum/Inteiro.h"
#include "core/incorporation/Secoes.table.h"
#include "core/xmledit/Reconhecimento.h"
#include "platform/db/Errors.h"
#include "platform/text/Decimal.h"

#include <QHash>

#include <vector>

namespace zovran::incorporation {

namespace {

using xmlsafe::XmlNode;

QString latin(const char* s) { return QString::fromLatin1(s); }

// The column that takes a movement of an inverted account: credit and debit exchange places.
QString colunaTrocada(const char* coluna) {
    const QString c = latin(coluna);
    if (c == QLatin1String("MOVIMENTOCREDITO")) return QStringLiteral("MOVIMENTODEBITO");
    if (c == QLatin1String("MOVIMENTODEBITO")) return QStringLiteral("MOVIMENTOCREDITO");
    if (c == QLatin1String("CREDI")) return QStringLiteral("DEBIT");
    if (c == QLatin1String("DEBIT")) return QStringLiteral("CREDI");
    return c;
}

// INVERTED ACCOUNT: in previous-year mode, an account of the previous plan (as the row holds it
// now) whose correlation row exchanges debit and credit.
bool contaInvertida(const EstadoCarga& e, Ambiente& a, const Linha& linha, const char* colunaAnterior) {
    if (!e.anterior) return false;
    const QString anterior = linha.texto(latin(colunaAnterior)).trimmed();
    return !anterior.isEmpty() && a.inverteOrigem && a.inverteOrigem(anterior);
}

// An amount of the file: "." is its decimal point in every mode; read exactly.
db::Value valor(const QString& texto, const char* coluna) {
    if (texto.isEmpty()) return {};
    const auto d = Decimal::tryParse(texto.trimmed());
    if (!d)
        throw ErroConversao(
            QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(texto, latin(coluna)));
    return *d;
}

// A whole number written with at least `digitos` digits ("12" with four: "0012").
QString mascara(const QString& texto, int digitos, const char* coluna) {
    const auto d = Decimal::tryParse(texto.trimmed());
    if (!d)
        throw ErroConversao(
            QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(texto, latin(coluna)));
    const std::int64_t v = d->rounded(0).units();
    const QString numero = QString::number(v < 0 ? -v : v).rightJustified(digitos, QLatin1Char('0'));
    return v < 0 ? QStringLiteral("-") + numero : numero;
}

int inteiro(const QString& texto) {
    try {
        return comum::inteiroOuFalha(texto);
    } catch (const db::ConvertError&) {
        // The incorporation tells every conversion failure with its own error, the same text.
        throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    }
}

// The value of an element a register section maps whatever its content: a text element's text,
// nothing for an empty element; an element with element children (or more than one child) has no
// readable value.
QString textoLegivel(const XmlNode& node) {
    if (node.isTextElement()) return node.text();
    if (node.children.empty()) return {};
    if (node.children.size() == 1 && node.children.front()->kind == XmlNode::Kind::CData)
        return node.children.front()->value;
    throw ErroConversao(
        QStringLiteral("Element '%1' (line %2) does not contain a single text node").arg(node.name).arg(node.line));
}

QString natureza(const QString& texto, bool invertida, bool aparar) {
    if (!invertida) return texto;
    return (aparar ? texto.trimmed() : texto) == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
}

// A rule with its names as strings, made once (the section table holds them as C strings).
struct RegraPronta {
    const Regra* regra;
    QString elemento;  // as compared: upper-cased, or as written under Contexto::Exato; empty: any element
    QString coluna;
    QString pai;
};

// A section's rules as the mapping applies them: the attribute copies, then the value rules in
// order (the section's blocks, then for contas correntes the common tail), with the value rules
// indexed by the upper-cased element name they match, so that an element is tested against its own
// rules only.
struct SecaoPronta {
    QString atributos;                         // ATTRIBUTE LOOP column; empty: none
    std::vector<RegraPronta> copias;           // Conversao::Atributos rules
    std::vector<RegraPronta> regras;           // value rules
    QHash<QString, std::vector<int>> porNome;  // upper-cased element -> indices into regras, ascending
    std::vector<int> sempre;                   // rules tested on every element: no element, or an exact name
};

RegraPronta pronta(const Regra& r) {
    return {&r, r.elemento ? latin(r.elemento) : QString(), latin(r.coluna), r.pai ? latin(r.pai) : QString()};
}

SecaoPronta prepara(const Secao& s) {
    SecaoPronta p;
    if (s.atributos) p.atributos = latin(s.atributos);
    const auto valores = [&p](std::span<const Regra> bloco) {
        for (const Regra& r : bloco) {
            if (r.conversao == Conversao::Atributos) continue;
            const int i = int(p.regras.size());
            p.regras.push_back(pronta(r));
            if (!r.elemento || r.contexto == Contexto::Exato)
                p.sempre.push_back(i);
            else
                p.porNome[latin(r.elemento)].push_back(i);
        }
    };
    for (const auto& bloco : s.regras)
        for (const Regra& r : bloco)
            if (r.conversao == Conversao::Atributos) p.copias.push_back(pronta(r));
    for (const auto& bloco : s.regras) valores(bloco);
    if (s.parte == Parte::Correntes) {
        valores(CAUDA_COMUM);
        if (!s.blocoOrgao) valores(REGRA_ENTIDADE);
    }
    return p;
}

// The prepared rules of a section of the table.
const SecaoPronta& preparada(const Secao& s) {
    static const std::vector<SecaoPronta> secoes = [] {
        std::vector<SecaoPronta> v;
        for (const Secao& secao : SECOES) v.push_back(prepara(secao));
        return v;
    }();
    return secoes[size_t(&s - SECOES.data())];
}

// The register sections whose rules an element of exactly their trigger name runs in any section.
const std::vector<std::pair<QString, const Secao*>>& gatilhos() {
    static const std::vector<std::pair<QString, const Secao*>> g = [] {
        std::vector<std::pair<QString, const Secao*>> v;
        for (const Secao& s : SECOES)
            if (s.parte == Parte::Cadastros && s.gatilho) v.emplace_back(latin(s.gatilho), &s);
        return v;
    }();
    return g;
}

struct Mapeador {
    EstadoCarga& e;
    Ambiente& a;
    Destino& destino;
    Linha& linha;
    const int mexer = e.mexer();

    void set(const QString& coluna, const db::Value& v) {
        destino.exigeColuna(linha.tabela(), coluna);
        linha.set(coluna, v);
    }

    void aplica(const RegraPronta& rp, const QString& texto) {
        const Regra& r = *rp.regra;
        const QString& coluna = rp.coluna;
        switch (r.conversao) {
            case Conversao::Atributos:
                break;  // copied before the text gate (copiaAtributos)
            case Conversao::Primeiros255:
                set(coluna, texto.left(255));
                break;
            case Conversao::MarcaN:
                set(coluna, QStringLiteral("N"));
                break;
            case Conversao::MarcaS:
                set(coluna, QStringLiteral("S"));
                break;
            case Conversao::Texto:
                set(coluna, texto);
                break;
            case Conversao::Valor:
                set(coluna, valor(texto, r.coluna));
                break;
            case Conversao::Aplicacao:
                set(coluna, RETORNA_APLICACAO(texto));
                break;
            case Conversao::Mascara0000:
                set(coluna, mascara(texto, 4, r.coluna));
                break;
            case Conversao::Mascara00:
                set(coluna, mascara(texto, 2, r.coluna));
                break;
            case Conversao::Conta: {
                const QString conta = texto.left(18);
                if (!e.anterior) {
                    set(coluna, conta);
                    break;
                }
                set(QStringLiteral("CONTA_ANTERIOR"), conta);
                if (mexer >= 2014)
                    set(coluna, a.contaCorrelacao ? a.contaCorrelacao(conta) : conta);
                else if (mexer != 2013)
                    set(coluna, conta);
                break;
            }
            case Conversao::Natureza:
                set(coluna, natureza(texto, contaInvertida(e, a, linha, "CONTA_ANTERIOR"),
                                     coluna == QLatin1String("NATINICIAL")));
                break;
            case Conversao::MovimentoCredito:
            case Conversao::MovimentoDebito: {
                const bool invertida = contaInvertida(
                    e, a, linha,
                    linha.tabela() == QLatin1String("CONPLA_TCE_MES") ? "BALCO_ANTERIOR" : "CONTA_ANTERIOR");
                set(invertida ? colunaTrocada(r.coluna) : coluna, valor(texto, r.coluna));
                break;
            }
            case Conversao::Orgao:
                set(coluna, texto);
                set(QStringLiteral("ENTIDADE_ZOVRAN"), texto);
                break;
            case Conversao::CampoEntidade:
                e.ENTIDADEZOVRAN = inteiro(texto);
                break;
            case Conversao::ContaBalancete: {
                const QString conta = texto.left(18);
                if (!e.anterior) {
                    set(coluna, conta);
                    break;
                }
                set(coluna, a.contaCorrelacao ? a.contaCorrelacao(conta) : conta);
                set(QStringLiteral("BALCO_ANTERIOR"), conta);
                break;
            }
            case Conversao::NaturezaInicial:
                e.NATI = natureza(texto, contaInvertida(e, a, linha, "BALCO_ANTERIOR"), true);
                break;
            case Conversao::NaturezaFinal:
                e.NATF = natureza(texto, contaInvertida(e, a, linha, "BALCO_ANTERIOR"), false);
                break;
            case Conversao::Inteiro:
                set(coluna, inteiro(texto));
                break;
        }
    }

    // One element being mapped and its upper-cased name.
    struct Elemento {
        const XmlNode& node;
        const QString& nome;
        const QString& paiMaiusculo() const {
            static const QString nenhum;
            return node.parent ? node.parent->upperName : nenhum;
        }
    };

    bool casa(const RegraPronta& rp, const Elemento& el) const {
        const Regra& r = *rp.regra;
        if ((!rp.elemento.isEmpty() && (r.contexto == Contexto::Exato ? el.node.name : el.nome) != rp.elemento) ||
            mexer < r.desde)
            return false;
        switch (r.contexto) {
            case Contexto::Exato:
                return true;
            case Contexto::PaiExato:
                return el.node.parentName() == rp.pai;
            case Contexto::Qualquer:
                return true;
            case Contexto::PaiE:
                return el.paiMaiusculo() == rp.pai;
            case Contexto::PaiNao:
                return el.paiMaiusculo() != rp.pai;
        }
        return false;
    }

    // The value rules of the element, in the section's order: those that name it and those tested
    // on every element.
    void aplicaRegras(const SecaoPronta& p, const Elemento& el) {
        static const std::vector<int> nenhuma;
        const auto it = p.porNome.constFind(el.nome);
        const std::vector<int>& doNome = it == p.porNome.constEnd() ? nenhuma : *it;
        auto i = doNome.begin();
        auto j = p.sempre.begin();
        while (i != doNome.end() || j != p.sempre.end()) {
            const int k = j == p.sempre.end() || (i != doNome.end() && *i < *j) ? *i++ : *j++;
            const RegraPronta& rp = p.regras[size_t(k)];
            if (casa(rp, el)) aplica(rp, textoLegivel(el.node));
        }
    }

    // Each attribute of the element, in order, into the column: the last one wins; an element
    // without attributes leaves the column alone.
    void copiaAtributos(const QString& coluna, const XmlNode& node) {
        for (const auto& at : node.attributes) set(coluna, at.value);
    }

    void secao(const Secao& s, const Elemento& el) {
        const SecaoPronta& p = preparada(s);
        // ATTRIBUTE LOOP and attribute copies: before the text gate, for every element of the record.
        if (!p.atributos.isEmpty()) copiaAtributos(p.atributos, el.node);
        for (const RegraPronta& rp : p.copias)
            if (casa(rp, el)) copiaAtributos(rp.coluna, el.node);
        if (s.portao && !el.node.isTextElement()) return;
        if (s.parte == Parte::Balancete) e.GRAVAR = true;
        aplicaRegras(p, el);
        if (s.parte == Parte::Balancete) e.GRAVAR = faltamNoBalancete(e, linha).isEmpty();
    }

    // The section of the record, from the walk's TAGMASTER and TAGPAI (set for the whole record).
    const Secao* secaoDoRegistro() const {
        if (e.TAGMASTER == QLatin1String("LISTACADASTROS")) return secaoDe(Parte::Cadastros, e.TAGPAI);
        if (e.TAGMASTER == QLatin1String("MOVIMENTOMENSAL")) return secaoDe(Parte::Balancete, e.TAGPAI);
        if (e.TAGMASTER == QLatin1String("CONTASCORRENTES")) return secaoDe(Parte::Correntes, e.TAGPAI);
        return nullptr;
    }

    // A register record's element: its section's rules, and those of every other register section
    // whose element name (exact, letter case and prefix included) it bears.
    void visita(const XmlNode& node, const Secao* atual, bool cadastros) {
        if (!node.isElement()) return;
        Elemento el{node, node.upperName};
        if (atual) secao(*atual, el);
        if (cadastros)
            for (const auto& [gatilho, s] : gatilhos())
                if (s != atual && node.name == gatilho) secao(*s, el);
        for (const auto& filho : node.children) visita(*filho, atual, cadastros);
    }
};

}  // namespace

void CARREGA_VALOR(const XmlNode& node, EstadoCarga& estado, Ambiente& ambiente, Destino& destino, Linha& linha) {
    Mapeador m{estado, ambiente, destino, linha};
    m.visita(node, m.secaoDoRegistro(), estado.TAGMASTER == QLatin1String("LISTACADASTROS"));
}

QString RETORNA_APLICACAO(const QString& codigo) {
    if (codigo.trimmed().isEmpty()) return {};
    const qsizetype n = codigo.size();
    if (n == 6 || n >= 8) return codigo;
    // The number part, read as a whole number and written with three digits.
    const auto tresDigitos = [&](qsizetype inicio) {
        QString parte = codigo.mid(inicio, 3).trimmed();
        if (parte.isEmpty()) parte = QStringLiteral("0");
        bool ok = false;
        const int v = parte.toInt(&ok);
        if (!ok) throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(parte));
        return QString::number(v).rightJustified(3, QLatin1Char('0'));
    };
    if (n == 7)  // a separator in the fourth place: 110.000
        return codigo.left(3) + tresDigitos(4);
    return codigo.left(3) + tresDigitos(3);
}

QStringList faltamNoBalancete(const EstadoCarga& estado, const Linha& linha) {
    QStringList faltam;
    for (const char* c : {"BALCO", "SALDO_INICIAL", "CREDI", "DEBIT", "SALDO_FINAL"})
        if (!linha.tem(latin(c))) faltam << latin(c);
    if (estado.NATI.trimmed().isEmpty()) faltam << QStringLiteral("NATINICIAL");
    if (estado.NATF.trimmed().isEmpty()) faltam << QStringLiteral("NATFINAL");
    return faltam;
}

}  // namespace zovran::incorporation
