#include "core/incorporation/Mapeamento.h"

#include "core/incorporation/Secoes.table.h"
#include "core/xmledit/Reconhecimento.h"
#include "platform/text/Decimal.h"

namespace zovran::incorporation {

namespace {

using xmlsafe::XmlNode;

QString latin(const char* s) { return QString::fromLatin1(s); }

// The column that takes a movement of an inverted account: credit and debit exchange places.
QString colunaTrocada(const char* coluna)
{
    const QString c = latin(coluna);
    if (c == QLatin1String("MOVIMENTOCREDITO")) return QStringLiteral("MOVIMENTODEBITO");
    if (c == QLatin1String("MOVIMENTODEBITO")) return QStringLiteral("MOVIMENTOCREDITO");
    if (c == QLatin1String("CREDI")) return QStringLiteral("DEBIT");
    if (c == QLatin1String("DEBIT")) return QStringLiteral("CREDI");
    return c;
}

// INVERTED ACCOUNT: in previous-year mode, an account of the previous plan (as the row holds it
// now) whose correlation row exchanges debit and credit.
bool contaInvertida(const EstadoCarga& e, Ambiente& a, const Linha& linha, const char* colunaAnterior)
{
    if (!e.anterior)
        return false;
    const QString anterior = linha.texto(latin(colunaAnterior)).trimmed();
    return !anterior.isEmpty() && a.inverteOrigem && a.inverteOrigem(anterior);
}

// An amount of the file: "." is its decimal point in every mode; read exactly.
db::Value valor(const QString& texto, const char* coluna)
{
    if (texto.isEmpty())
        return {};
    const auto d = Decimal::tryParse(texto.trimmed());
    if (!d)
        throw ErroConversao(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(texto, latin(coluna)));
    return *d;
}

// A whole number written with at least `digitos` digits ("12" with four: "0012").
QString mascara(const QString& texto, int digitos, const char* coluna)
{
    const auto d = Decimal::tryParse(texto.trimmed());
    if (!d)
        throw ErroConversao(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(texto, latin(coluna)));
    const std::int64_t v = d->rounded(0).units();
    const QString numero = QString::number(v < 0 ? -v : v).rightJustified(digitos, QLatin1Char('0'));
    return v < 0 ? QStringLiteral("-") + numero : numero;
}

int inteiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return v;
}

// The value of an element a register section maps whatever its content: a text element's text,
// nothing for an empty element; an element with element children (or more than one child) has no
// readable value.
QString textoLegivel(const XmlNode& node)
{
    if (node.isTextElement())
        return node.text();
    if (node.children.empty())
        return {};
    if (node.children.size() == 1 && node.children.front()->kind == XmlNode::Kind::CData)
        return node.children.front()->value;
    throw ErroConversao(QStringLiteral("Element '%1' (line %2) does not contain a single text node")
                            .arg(node.name)
                            .arg(node.line));
}

QString natureza(const QString& texto, bool invertida, bool aparar)
{
    if (!invertida)
        return texto;
    return (aparar ? texto.trimmed() : texto) == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
}

struct Mapeador {
    EstadoCarga& e;
    Ambiente& a;
    Destino& destino;
    Linha& linha;

    void set(const QString& coluna, const db::Value& v)
    {
        destino.exigeColuna(linha.tabela(), coluna);
        linha.set(coluna, v);
    }

    void aplica(const Regra& r, const QString& texto)
    {
        const QString coluna = latin(r.coluna);
        switch (r.conversao) {
        case Conversao::Atributos: break; // copied before the text gate (copiaAtributos)
        case Conversao::Primeiros255: set(coluna, texto.left(255)); break;
        case Conversao::MarcaN: set(coluna, QStringLiteral("N")); break;
        case Conversao::MarcaS: set(coluna, QStringLiteral("S")); break;
        case Conversao::Texto: set(coluna, texto); break;
        case Conversao::Valor: set(coluna, valor(texto, r.coluna)); break;
        case Conversao::Aplicacao: set(coluna, RETORNA_APLICACAO(texto)); break;
        case Conversao::Mascara0000: set(coluna, mascara(texto, 4, r.coluna)); break;
        case Conversao::Mascara00: set(coluna, mascara(texto, 2, r.coluna)); break;
        case Conversao::Conta: {
            const QString conta = texto.left(18);
            if (!e.anterior) {
                set(coluna, conta);
                break;
            }
            set(QStringLiteral("CONTA_ANTERIOR"), conta);
            if (e.mexer() >= 2014)
                set(coluna, a.contaCorrelacao ? a.contaCorrelacao(conta) : conta);
            else if (e.mexer() != 2013)
                set(coluna, conta);
            break;
        }
        case Conversao::Natureza:
            set(coluna, natureza(texto, contaInvertida(e, a, linha, "CONTA_ANTERIOR"),
                                 coluna == QLatin1String("NATINICIAL")));
            break;
        case Conversao::MovimentoCredito:
        case Conversao::MovimentoDebito: {
            const bool invertida = contaInvertida(e, a, linha, linha.tabela() == QLatin1String("CONPLA_TCE_MES")
                                                                   ? "BALCO_ANTERIOR" : "CONTA_ANTERIOR");
            set(invertida ? colunaTrocada(r.coluna) : coluna, valor(texto, r.coluna));
            break;
        }
        case Conversao::Orgao:
            set(coluna, texto);
            set(QStringLiteral("ENTIDADE_ZOVRAN"), texto);
            break;
        case Conversao::CampoEntidade: e.ENTIDADEZOVRAN = inteiro(texto); break;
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
        }
    }

    bool casa(const Regra& r, const QString& nome, const XmlNode& node) const
    {
        if (r.elemento && (r.contexto == Contexto::Exato ? node.name : nome) != QLatin1String(r.elemento))
            return false;
        switch (r.contexto) {
        case Contexto::Exato: return true;
        case Contexto::PaiExato: return node.parentName() == QLatin1String(r.pai);
        case Contexto::Qualquer: return true;
        case Contexto::PaiE: return xmledit::upperAscii(node.parentName()) == QLatin1String(r.pai);
        case Contexto::PaiNao: return xmledit::upperAscii(node.parentName()) != QLatin1String(r.pai);
        }
        return false;
    }

    void aplicaTodas(std::span<const Regra> regras, const QString& nome, const XmlNode& node)
    {
        for (const Regra& r : regras)
            if (r.conversao != Conversao::Atributos && casa(r, nome, node))
                aplica(r, textoLegivel(node));
    }

    // Each attribute of the element, in order, into the column: the last one wins; an element
    // without attributes leaves the column alone.
    void copiaAtributos(const char* coluna, const XmlNode& node)
    {
        for (const auto& at : node.attributes)
            set(latin(coluna), at.value);
    }

    void secao(const Secao& s, const XmlNode& node)
    {
        const QString nome = xmledit::upperAscii(node.name);
        // ATTRIBUTE LOOP and attribute copies: before the text gate, for every element of the record.
        if (s.atributos)
            copiaAtributos(s.atributos, node);
        for (const auto& regras : s.regras)
            for (const Regra& r : regras)
                if (r.conversao == Conversao::Atributos && casa(r, nome, node))
                    copiaAtributos(r.coluna, node);
        if (s.portao && !node.isTextElement())
            return;
        if (s.parte == Parte::Balancete)
            e.GRAVAR = true;
        for (const auto& regras : s.regras)
            aplicaTodas(regras, nome, node);
        if (s.parte == Parte::Correntes) {
            aplicaTodas(CAUDA_COMUM, nome, node);
            if (!s.blocoOrgao)
                aplicaTodas(REGRA_ENTIDADE, nome, node);
        }
        if (s.parte == Parte::Balancete)
            e.GRAVAR = faltamNoBalancete(e, linha).isEmpty();
    }

    // A register record's element: its section's rules, and those of every other register section
    // whose element name (exact, letter case and prefix included) it bears.
    void cadastro(const XmlNode& node)
    {
        const Secao* atual = secaoDe(Parte::Cadastros, e.TAGPAI);
        if (atual)
            secao(*atual, node);
        for (const Secao& s : SECOES)
            if (s.parte == Parte::Cadastros && &s != atual && s.gatilho && node.name == QLatin1String(s.gatilho))
                secao(s, node);
    }

    void visita(const XmlNode& node)
    {
        if (!node.isElement())
            return;
        if (e.TAGMASTER == QLatin1String("LISTACADASTROS"))
            cadastro(node);
        if (e.TAGMASTER == QLatin1String("MOVIMENTOMENSAL")) {
            if (const Secao* s = secaoDe(Parte::Balancete, e.TAGPAI))
                secao(*s, node);
        }
        if (e.TAGMASTER == QLatin1String("CONTASCORRENTES")) {
            if (const Secao* s = secaoDe(Parte::Correntes, e.TAGPAI))
                secao(*s, node);
        }
        for (const auto& filho : node.children)
            visita(*filho);
    }
};

} // namespace

void CARREGA_VALOR(const XmlNode& node, EstadoCarga& estado, Ambiente& ambiente, Destino& destino, Linha& linha)
{
    Mapeador{estado, ambiente, destino, linha}.visita(node);
}

QString RETORNA_APLICACAO(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return {};
    const qsizetype n = codigo.size();
    if (n == 6 || n >= 8)
        return codigo;
    // The number part, read as a whole number and written with three digits.
    const auto tresDigitos = [&](qsizetype inicio) {
        QString parte = codigo.mid(inicio, 3).trimmed();
        if (parte.isEmpty())
            parte = QStringLiteral("0");
        bool ok = false;
        const int v = parte.toInt(&ok);
        if (!ok)
            throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(parte));
        return QString::number(v).rightJustified(3, QLatin1Char('0'));
    };
    if (n == 7) // a separator in the fourth place: 110.000
        return codigo.left(3) + tresDigitos(4);
    return codigo.left(3) + tresDigitos(3);
}

QStringList faltamNoBalancete(const EstadoCarga& estado, const Linha& linha)
{
    QStringList faltam;
    for (const char* c : {"BALCO", "SALDO_INICIAL", "CREDI", "DEBIT", "SALDO_FINAL"})
        if (!linha.tem(latin(c)))
            faltam << latin(c);
    if (estado.NATI.trimmed().isEmpty())
        faltam << QStringLiteral("NATINICIAL");
    if (estado.NATF.trimmed().isEmpty())
        faltam << QStringLiteral("NATFINAL");
    return faltam;
}

} // namespace zovran::incorporation
