// One municipality in two installations, both generated with the same seed (zovran-datagen as a
// process): in A the chamber (entity 2) produces its own files; in B it is incorporated, so the
// city hall loads A's isolated March files of the chamber (zovran-cli incorporar) and runs its
// joint March. The joint files of B must then carry the chamber exactly as A's own files do, and
// validate against the fixture schemas (libxml2).
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/text/Decimal.h"
#include "platform/xmlsafe/XmlSafe.h"
#include "support/ExecutaCli.h"
#include "support/Golden.h"
#include "support/QtPrinters.h"

using namespace zovran;

namespace {

using Saida = test::SaidaCli;

Saida roda(const QString& programa, const QStringList& args) { return test::executaPrograma(programa, args, 300000); }

// A generated installation in a folder of its own.
struct Instalacao {
    QString raiz;
    explicit Instalacao(const QString& pasta, const QStringList& opcoes) : raiz(pasta) {
        const Saida g = roda(ZOVRAN_DATAGEN, QStringList{"--out", raiz, "--year", "2015", "--seed", "3", "--entities",
                                                         "2", "--scale", "1", "--xsd"} +
                                                 opcoes);
        EXPECT_EQ(g.status, 0) << g.texto();
    }
    Saida cli(const QStringList& args) const { return roda(ZOVRAN_CLI_PATH, QStringList{"--config", raiz} + args); }
    // One monthly run of one package, which must end clean with one file.
    QString mensal(const QStringList& args, const QString& pacote, const QString& respostas = {}) const {
        const Saida s =
            cli(QStringList{"--answers", respostas, "monthly", "--packages", pacote, "--date", "2015-04-10"} + args);
        const std::string caso = (args.join(' ') + " " + pacote).toStdString();
        EXPECT_EQ(s.status, 0) << caso << "\n" << s.texto();
        EXPECT_TRUE(s.linhas.contains("OK gerado")) << caso << "\n" << s.texto();
        const QStringList f = s.arquivos();
        EXPECT_EQ(f.size(), 1) << caso << "\n" << s.texto();
        return f.value(0);
    }
};

// The tables of an entity's own journal, registers and balances, by the column naming the entity.
struct Propria {
    const char* tabela;
    const char* coluna;
};
constexpr Propria kProprias[] = {
    {"CONDIA_TCE", "UG"},     {"DESDIS", "EMPRESA"},  {"DESORC", "EMPRESA"}, {"DESCON", "EMPRESA"},
    {"CONTRATOS", "EMPRESA"}, {"CADCONV", "EMPRESA"}, {"RECDIS", "EMPRESA"}, {"TABFUNDOINVEST", "EMPRESA"},
};

// The rows of an entity in a table of the installation's exercise database, as text.
QStringList linhasDe(db::Connection& cn, const Propria& t, int entidade) {
    QStringList linhas;
    for (const db::Row& r : db::query(cn,
                                      QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY 1")
                                          .arg(QLatin1String(t.tabela), QLatin1String(t.coluna)),
                                      {entidade})) {
        QStringList v;
        for (const db::Value& x : r.values()) v << x.toString();
        linhas << v.join(u'|');
    }
    return linhas;
}

db::Connection abre(const Instalacao& i) {
    db::Connection cn;
    db::ConnectParams p;
    p.database = i.raiz + "/TULK_8/ARQ2015/TULK2015.FDB";
    cn.open(p);
    return cn;
}

// The records under a container element, each as its canonical text: one line per leaf element
// and per attribute, "path=value", in document order.
struct Registro {
    QString secao;
    QString texto;
    QMap<QString, QString> campos;  // leaf path -> value
};

std::vector<Registro> registros(const QByteArray& xml, const QString& container) {
    std::vector<Registro> r;
    QXmlStreamReader x(xml);
    int nivel = -1;  // depth below the container, -1 outside it
    QStringList caminho;
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString nome = x.qualifiedName().toString();
            if (nivel < 0) {
                if (x.name() == container) nivel = 0;
                continue;
            }
            if (++nivel == 1) {
                r.push_back({nome, {}, {}});
                caminho.clear();
            } else {
                caminho << nome;
            }
            for (const auto& a : x.attributes()) {
                const QString chave = (caminho + QStringList{"@" + a.qualifiedName().toString()}).join('/');
                r.back().campos.insert(chave, a.value().toString());
                r.back().texto += chave + u'=' + a.value().toString() + u'\n';
            }
            texto.clear();
        } else if (x.isCharacters() && nivel > 1) {
            texto += x.text();
        } else if (x.isEndElement() && nivel >= 0) {
            if (nivel == 0) {
                nivel = -1;
                continue;
            }
            if (nivel > 1) {
                const QString t = texto.trimmed();
                if (!t.isEmpty()) {
                    const QString chave = caminho.join('/');
                    r.back().campos.insert(chave, t);
                    r.back().texto += chave + u'=' + t + u'\n';
                }
                texto.clear();
                caminho.removeLast();
            }
            --nivel;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

// What the joint cadastros run leaves out of a loaded record: a loaded contract has no bidding
// element (the staging table holds none, and the joint run writes none for its rows).
struct Omitido {
    const char* secao;
    const char* prefixo;  // of the record's lines
};
constexpr Omitido kOmitidos[] = {{"ContratoInicial", "DespesaSemLicitacao="},
                                 {"ContratoInicial", "DespesaComLicitacao/"}};

QString semOmitidos(const Registro& r) {
    QStringList linhas = r.texto.split(u'\n');
    for (const Omitido& o : kOmitidos)
        if (r.secao == QLatin1String(o.secao))
            linhas.removeIf([&](const QString& l) { return l.startsWith(QLatin1String(o.prefixo)); });
    return linhas.join(u'\n');
}

QString valida(const QString& arquivo, const QString& xsd) {
    const QString pasta = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");
    auto schema = xmlsafe::Schema::load(pasta + "/" + xsd, pasta);
    if (!schema) return QStringLiteral("schema not loaded");
    const auto v = xmlsafe::validateFile(arquivo, *schema);
    return v.ok() ? QString() : v.firstMessage();
}

QString textoDe(const std::multiset<QString>& s) {
    QString t;
    for (const QString& r : s) t += r + u'\n';
    return t;
}

// A signed balance of a trial-balance line: debit natures positive.
Decimal saldo(const Registro& r, const QString& valor, const QString& natureza) {
    const Decimal v = Decimal::tryParse(r.campos.value("MovimentoContabil/" + valor)).value_or(Decimal(0, 2));
    return r.campos.value("MovimentoContabil/" + natureza) == QLatin1String("C") ? -v : v;
}

// A trial-balance line summed per account: opening, credits, debits, closing.
using Somas = std::map<QString, std::array<Decimal, 4>>;
void soma(Somas& s, const Registro& r, const QString& conta) {
    auto& v = s.try_emplace(conta, std::array<Decimal, 4>{Decimal(0, 2), Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)})
                  .first->second;
    v[0] += saldo(r, "SaldoInicial", "NatInicial");
    v[1] += Decimal::tryParse(r.campos.value("MovimentoContabil/MovimentoCredito")).value_or(Decimal(0, 2));
    v[2] += Decimal::tryParse(r.campos.value("MovimentoContabil/MovimentoDebito")).value_or(Decimal(0, 2));
    v[3] += saldo(r, "SaldoFinal", "NatFinal");
}
QString textoDe(const Somas& s) {
    QString t;
    for (const auto& [conta, v] : s)
        t += conta + ' ' + v[0].toString() + ' ' + v[1].toString() + ' ' + v[2].toString() + ' ' + v[3].toString() +
             '\n';
    return t;
}

}  // namespace

TEST(RoundTrip, TheJointMonthOfTheLoadingInstallationCarriesTheIncorporatedEntityAsItsOwnFilesDo) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const Instalacao a(tmp.path() + "/A", {});
    const Instalacao b(tmp.path() + "/B", {"--incorporated", "2"});

    // Before any run: in B the chamber is incorporated (no GERA_ZOVRAN, INCORPORADO 'S') and has
    // none of its own rows, in A it produces its files; the city hall's rows are the same in both.
    {
        db::Connection ca = abre(a), cb = abre(b);
        const char* marcas =
            "SELECT COALESCE(GERA_ZOVRAN, '-') || COALESCE(INCORPORADO, '-') FROM TABEMPRESA "
            "WHERE EMPRESA = ?";
        EXPECT_EQ(db::scalar(ca, marcas, {2}).toString(), "S-");
        EXPECT_EQ(db::scalar(cb, marcas, {2}).toString(), "-S");
        EXPECT_EQ(db::scalar(cb, marcas, {1}).toString(), "S-");
        for (const Propria& t : kProprias) {
            SCOPED_TRACE(t.tabela);
            EXPECT_FALSE(linhasDe(ca, t, 2).isEmpty());
            EXPECT_EQ(linhasDe(cb, t, 2), QStringList());
            const QStringList prefeitura = linhasDe(ca, t, 1);
            EXPECT_FALSE(prefeitura.isEmpty());
            EXPECT_EQ(prefeitura, linhasDe(cb, t, 1));
        }
    }

    // Month by month, from the package's first month the run needs (a contas-correntes month opens
    // with the closing records of the month before): A runs the chamber's isolated file, B loads
    // it for the chamber and runs its joint month.
    struct Pacote {
        const char* pacote;
        const char* tipo;  // the kind of the load
        int primeiroMes;
        const char* respostasConjunto;  // the joint run's questions
    };
    // The loaded trial balance of the chamber is a calculation of the month already: the joint
    // conta-contábil run asks whether to recalculate it, and only a recalculation adds the city
    // hall's own journal (yes).
    const Pacote pacotes[] = {
        {"cadastros", "cadastros", 3, ""}, {"contabil", "contabil", 3, "s"}, {"correntes", "correntes", 1, ""}};
    std::map<QString, QString> isolados, conjuntos;  // March's files
    for (const Pacote& p : pacotes) {
        for (int mes = p.primeiroMes; mes <= 3; ++mes) {
            const QString m = QString::number(mes);
            const QString isolado = a.mensal({"--month", m, "--type", "isolado", "--entity", "2"}, p.pacote);
            ASSERT_FALSE(::testing::Test::HasFailure());
            // The question before the month's earlier load of the chamber is deleted: yes.
            const Saida s =
                b.cli({"--answers", "s", "incorporar", "--tipo", p.tipo, "--month", m, "--entity", "2", isolado});
            EXPECT_EQ(s.status, 0) << p.tipo << " " << mes << "\n" << s.texto();
            EXPECT_TRUE(s.linhas.contains("OK gravado")) << p.tipo << " " << mes << "\n" << s.texto();
            EXPECT_TRUE(s.linhas.filter(QRegularExpression("^ERR ")).isEmpty()) << p.tipo << " " << mes << "\n"
                                                                                << s.texto();
            const QString conjunto = b.mensal({"--month", m, "--type", "conjunto"}, p.pacote, p.respostasConjunto);
            ASSERT_FALSE(::testing::Test::HasFailure());
            isolados[p.pacote] = isolado;
            conjuntos[p.pacote] = conjunto;
        }
    }

    // B's joint files, as the court's schemas take them.
    EXPECT_EQ(valida(conjuntos["cadastros"], "cadcontabeis/ZOVRAN_CADASTROSCONTABEIS_2015_A.XSD"), QString());
    EXPECT_EQ(valida(conjuntos["contabil"], "dadoscontabeis/ZOVRAN_CONTASCONTABEIS_2015_A.XSD"), QString());
    EXPECT_EQ(valida(conjuntos["correntes"], "dadoscontabeis/ZOVRAN_CONTASCORRENTES_2015_A.XSD"), QString());

    // The chamber's court code, as A's isolated trial balance names it.
    const auto balanceteA = registros(test::leArquivo(isolados["contabil"]), "BalanceteContabilGeral");
    QString codigo;
    {
        QXmlStreamReader x(test::leArquivo(isolados["contabil"]));
        while (!x.atEnd() && codigo.isEmpty())
            if (x.readNext() == QXmlStreamReader::StartElement && x.qualifiedName() == QLatin1String("gen:Entidade"))
                codigo = x.readElementText();
    }
    ASSERT_FALSE(codigo.isEmpty());

    // Cadastros: every record of the chamber's file is in the joint file, section by section (less
    // what the joint run leaves out of loaded records).
    {
        std::map<QString, std::set<QString>> conjunto;
        for (const Registro& r : registros(test::leArquivo(conjuntos["cadastros"]), "ListaCadastros"))
            conjunto[r.secao].insert(r.texto);
        std::map<QString, std::multiset<QString>> faltam;
        int proprios = 0;
        for (const Registro& r : registros(test::leArquivo(isolados["cadastros"]), "ListaCadastros")) {
            ++proprios;
            if (!conjunto[r.secao].count(semOmitidos(r))) faltam[r.secao].insert(r.texto);
        }
        EXPECT_GT(proprios, 0);
        for (const auto& [secao, f] : faltam)
            ADD_FAILURE() << secao.toStdString() << ": " << f.size() << " record(s) of the chamber missing\n"
                          << textoDe(f).toStdString();
    }

    // Conta contábil: the joint lines of the chamber's code equal A's per account (the isolated
    // file's lines of one account summed).
    {
        Somas esperado, obtido;
        for (const Registro& r : balanceteA)
            if (r.secao == QLatin1String("MovimentoMensal"))
                soma(esperado, r, r.campos.value("CodigoContabil/ContaContabil"));
        for (const Registro& r : registros(test::leArquivo(conjuntos["contabil"]), "BalanceteContabilGeral"))
            if (r.secao == QLatin1String("MovimentoMensal") && r.campos.value("CodigoContabil/EntidadeCtb") == codigo)
                soma(obtido, r, r.campos.value("CodigoContabil/ContaContabil"));
        EXPECT_FALSE(esperado.empty());
        EXPECT_EQ(textoDe(obtido).toStdString(), textoDe(esperado).toStdString());
    }

    // Contas correntes: the joint records of the chamber are A's, record for record.
    {
        std::multiset<QString> esperado, obtido;
        for (const Registro& r : registros(test::leArquivo(isolados["correntes"]), "ContasCorrentes"))
            esperado.insert(r.secao + u'\n' + r.texto);
        for (const Registro& r : registros(test::leArquivo(conjuntos["correntes"]), "ContasCorrentes"))
            // The entity's code, or the budget entity's organ in the kinds of a commitment.
            if (r.campos.value("Entidade") == codigo || r.campos.value("EntidadeOrcamentaria/gen:Orgao") == codigo)
                obtido.insert(r.secao + u'\n' + r.texto);
        EXPECT_FALSE(esperado.empty());
        EXPECT_EQ(textoDe(obtido).toStdString(), textoDe(esperado).toStdString());
    }
}
