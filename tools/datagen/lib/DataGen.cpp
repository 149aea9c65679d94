/*
 * Builds a made-up municipality in memory from a seed and writes it, together with the rows of the
 * other generator stages, into newly created databases and settings files. geraMunicipio draws the
 * model; preencheExercicio puts it in a Contexto with a second generator and hands that to the
 * stages one after another, so a stage finds the rows of those before it and continues their
 * sequence of numbers. criaInstalacao drives the whole: it creates a database file, reopens it,
 * fills it, and afterwards writes the two INI files from the same model. Extra stages sit in one
 * process-wide list and have to be registered before a fill starts. File failures are thrown as
 * std::runtime_error.
 */
#include "DataGen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <stdexcept>

#include "gen_balancos.h"
#include "gen_cadastros.h"
#include "gen_chart_journal.h"
#include "gen_conciliacao.h"
#include "gen_contascorrentes.h"
#include "gen_incorporadas.h"
#include "gen_planejamento.h"
#include "gen_visualiza.h"
#include "gen_planejamento_ldo.h"
#include "gen_impressao.h"
#include "platform/db/Statement.h"
#include "platform/ini/IniFile.h"

namespace zovran::datagen {
namespace {

// Four distinct ASCII punctuation characters (the form the hand-off cipher takes as its key).
QString chaveModuloPrincipal() {
    static const QString sinais = QStringLiteral("!#$%&()*+-./:;<=>?@[]^_{|}~");
    QString chave;
    auto* r = QRandomGenerator::system();
    // A character already in the key is drawn again, so the loop may run more than four times but
    // ends with four different ones.
    while (chave.size() < 4) {
        const QChar c = sinais.at(int(r->bounded(quint32(sinais.size()))));
        if (!chave.contains(c)) chave += c;
    }
    return chave;
}

// A 24-character authentication text of upper-case hexadecimal digits.
QString autenticacaoModuloPrincipal() {
    QString texto;
    auto* r = QRandomGenerator::system();
    // One draw from 0 to 15 gives exactly one hexadecimal digit, so the text needs no padding to
    // reach 24 characters.
    for (int i = 0; i < 24; ++i) texto += QString::number(r->bounded(16u), 16).toUpper();
    return texto;
}

// A few municipalities of the state with their SIAFI codes.
struct MunicipioBase {
    const char* nome;
    const char* siafi;
};
// The position of a row matters: geraMunicipio picks by index, and the same index modulo the eight
// localidades picks the made-up place, so ADAMANTINA (0) and PANORAMA (8) both get VILA EXEMPLO.
// Inserting or reordering rows changes what a given seed or indiceMunicipio yields.
const std::vector<MunicipioBase>& municipios() {
    static const std::vector<MunicipioBase> m = {
        {"ADAMANTINA", "6101"},
        {"AREIAS", "6169"},
        {"CARAGUATATUBA", "6311"},
        {"DRACENA", "6389"},
        {"GUAIRA", "6449"},
        {"JACI", "6591"},
        {"MAGDA", "6667"},
        {"MOTUCA", "7263"},
        {"PANORAMA", "6809"},
        {"PIRAPOZINHO", "6885"},
        {"RESTINGA", "6955"},
        {"TAQUARITINGA", "7175"},
        {"VISTA ALEGRE DO ALTO", "7241"},
        {"AMERICANA", "6131"},
        {"AMPARO", "6137"},
        {"ANDRADINA", "6141"},
    };
    return m;
}

// Made-up places the generated entities are named after, so no generated name is a real body's.
const std::vector<QString>& localidades() {
    static const std::vector<QString> l = {
        QStringLiteral("VILA EXEMPLO"),   QStringLiteral("SANTA AMOSTRA"),  QStringLiteral("SÃO JOSÉ DO MODELO"),
        QStringLiteral("BOA PROVA"),      QStringLiteral("MONTE ENSAIO"),   QStringLiteral("RIO FICTÍCIO"),
        QStringLiteral("CAMPO DO TESTE"), QStringLiteral("NOVA SIMULAÇÃO"),
    };
    return l;
}

// Kinds of the entities after the city hall, in the order they are added.
struct TipoEntidade {
    // The value "02" also steers geraMunicipio, which puts the organ of such an entity under the
    // legislative power.
    const char* tipo;
    const char* prefixo;
    const char* sigla;
};
const std::vector<TipoEntidade>& tiposEntidade() {
    static const std::vector<TipoEntidade> t = {
        {"02", "CÂMARA MUNICIPAL DE ", "CAMARA"},
        {"03", "SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO DE ", "SAAE"},
        {"04", "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE ", "IPREM"},
        {"05", "FUNDAÇÃO MUNICIPAL DE SAÚDE DE ", "FMS"},
        {"06", "FUNDO SOCIAL DE SOLIDARIEDADE DE ", "FSS"},
    };
    return t;
}

// Taken from the front: geraMunicipio uses the first 3 + 2 * escala names, five at scale 1 and all
// twelve from scale 5 on.
const std::vector<QString>& secretarias() {
    static const std::vector<QString> s = {
        "GABINETE DO PREFEITO",
        "SECRETARIA DE ADMINISTRAÇÃO",
        "SECRETARIA DE FINANÇAS",
        "SECRETARIA DE EDUCAÇÃO",
        "SECRETARIA DE SAÚDE",
        "SECRETARIA DE OBRAS E SERVIÇOS",
        "SECRETARIA DE ASSISTÊNCIA SOCIAL",
        "SECRETARIA DE CULTURA E TURISMO",
        "SECRETARIA DE ESPORTES",
        "SECRETARIA DE AGRICULTURA",
        "SECRETARIA DE MEIO AMBIENTE",
        "SECRETARIA DE TRANSPORTES",
    };
    return s;
}

const std::vector<QString>& ruas() {
    static const std::vector<QString> r = {"RUA XV DE NOVEMBRO",   "PRAÇA DA MATRIZ",    "AVENIDA BRASIL",
                                           "RUA SETE DE SETEMBRO", "AVENIDA RIO BRANCO", "RUA TIRADENTES"};
    return r;
}

// Pads but does not cut: 7 becomes "07", while a number above 99 would come out longer than the
// two-digit codes built from it. geraMunicipio keeps its organs and units within that range.
QString dois(int n) { return QString::number(n).rightJustified(2, '0'); }

// The list is created on the first call, so a stage can be registered even while other static
// objects are still being initialised.
std::vector<Etapa>& etapasExtras() {
    static std::vector<Etapa> e;
    return e;
}

// ---- The "cadastros" stage ----

void escreveCadastros(Contexto& c) {
    const Municipio& m = c.municipio;
    // One transaction covers the client, entity, organ, unit and budget rows. The prepared
    // statements live in inner blocks, so they are destroyed before the commit.
    db::Transaction tx(c.exercicio);
    const Cliente& cl = m.cliente;
    db::exec(tx, "INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, ENDERE, EMPRESA, CICLO_PPA) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {cl.cgc, cl.mexer, cl.est, cl.clnt1, cl.endere, cl.empresa, cl.cicloPpa});
    {
        db::Statement st(tx,
                         "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, ENDERECO, CGC, TIPO, CODZOVRAN, GERA_ZOVRAN) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 'S')");
        // Every entity starts with GERA_ZOVRAN 'S'; preencheExercicio deals with the incorporated
        // ones after the last stage, through retiraIncorporadas.
        for (const auto& e : m.entidades) {
            st.bindAll({e.empresa, e.nome, e.mnome, e.endereco, e.cgc, e.tipo, e.codZovran});
            st.execute();
        }
    }
    {
        db::Statement st(tx, "INSERT INTO TABORGAO (PODER, ORGAO, NOME, CODZOVRAN) VALUES (?, ?, ?, ?)");
        for (const auto& o : m.orgaos) {
            st.bindAll({o.poder, o.orgao, o.nome, o.codZovran});
            st.execute();
        }
    }
    {
        db::Statement st(
            tx, "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODZOVRAN) VALUES (?, ?, ?, ?, ?, ?)");
        db::Statement orc(tx,
                          "INSERT INTO DESORC (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, BALCO, VALOR) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        int id = 0;
        for (const auto& u : m.unidades) {
            st.bindAll({u.poder, u.orgao, u.unidade, u.codlo, u.nome, u.codZovran});
            st.execute();
            // Each unit gets one DESORC row with the same power, organ, unit and CODLO as its
            // TABUNIDADE row, so the two tables agree. The ids count from 1 within this run.
            orc.bindAll({++id, u.empresa, u.poder, u.orgao, u.unidade, u.codlo, QString("3.3.90.39.00"), u.dotacao});
            orc.execute();
        }
    }
    tx.commit();
}

// Copies the files of origem and its sub-folders under destino.
void copiaPasta(const QString& origem, const QString& destino) {
    QDir o(origem);
    if (!o.exists()) throw std::runtime_error(("missing folder " + origem).toStdString());
    QDir().mkpath(destino);
    for (const QFileInfo& f : o.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString alvo = destino + "/" + f.fileName();
        if (f.isDir()) {
            copiaPasta(f.absoluteFilePath(), alvo);
        } else {
            // QFile::copy refuses to overwrite, so an earlier copy has to go first. Files in the
            // target that the source lacks are left alone.
            QFile::remove(alvo);
            if (!QFile::copy(f.absoluteFilePath(), alvo))
                throw std::runtime_error(("cannot copy " + f.absoluteFilePath()).toStdString());
        }
    }
}

// Leaves a closed database at arquivo with the scripts run in list order; a later script may
// therefore build on the tables of an earlier one. An existing file is replaced, never extended,
// and its content is lost.
void criaBanco(const QString& arquivo, const QStringList& schemas) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        throw std::runtime_error(("cannot replace " + arquivo).toStdString());
    db::Connection cn;
    db::CreateParams p;
    p.database = arquivo;
    // Without forced writes the server does not wait for the disk on each page, which speeds up a
    // bulk fill at the price of durability in a crash.
    p.forcedWrites = false;
    cn.create(p);
    for (const QString& s : schemas) {
        QFile f(s);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + s).toStdString());
        db::executeScript(cn, QString::fromUtf8(f.readAll()));
    }
    cn.close();
}

db::Connection abre(const QString& arquivo) {
    db::Connection cn;
    db::ConnectParams p;
    p.database = arquivo;
    cn.open(p);
    return cn;
}

}  // namespace

// The state advances by a fixed odd step and the result is a mix of it, so each call costs one
// step whatever the caller does with the number. Unsigned arithmetic wraps by definition, which
// keeps the sequence equal across platforms. Changing a constant changes all generated data.
std::uint64_t Rng::next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::entre(int lo, int hi) {
    // An empty or single-value range returns lo without drawing, so it does not move the sequence:
    // entre(0, escala - 1) consumes nothing at scale 1 but one number at scale 2.
    if (hi <= lo) return lo;
    return lo + int(next() % std::uint64_t(hi - lo + 1));
}

// Always uses up one number; 0 or less is never true, 100 or more is always true.
bool Rng::chance(int percent) { return entre(1, 100) <= percent; }

QString cnpj(Rng& rng, int filial) {
    int d[14];
    for (int i = 0; i < 8; ++i) d[i] = rng.entre(0, 9);
    d[8] = 0;
    d[9] = 0;
    // Only the last two digits of filial are kept, after two fixed zeros: 1 gives "0001" and 123
    // gives "0023".
    d[10] = (filial / 10) % 10;
    d[11] = filial % 10;
    // Modulo 11 check digit over the first n digits, with the weight table chosen by n. For
    // 112223330001 the first sum is 102, remainder 3, digit 8; with that 8 appended the second sum
    // is 120, remainder 10, digit 1. Remainders 0 and 1 give 0, since 11 - r would not be a single
    // digit.
    auto digito = [&](int n) {
        static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        for (int i = 0; i < n; ++i) soma += d[i] * (n == 12 ? p1[i] : p2[i]);
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    // The first check digit must be stored before the second is computed, because digito(13)
    // includes it in its sum.
    d[12] = digito(12);
    d[13] = digito(13);
    QString s;
    for (int i = 0; i < 14; ++i) s += QChar('0' + d[i]);
    return s.mid(0, 2) + "." + s.mid(2, 3) + "." + s.mid(5, 3) + "/" + s.mid(8, 4) + "-" + s.mid(12, 2);
}

// leftJustified does not shorten, so a name longer than 29 characters would push the code out of
// its place; the names in municipios() must stay within that length.
QString entradaSiafi(const Municipio& m) { return m.nome.leftJustified(29, QLatin1Char(' ')) + m.codigoSiafi; }

// Depends on nothing but op, so preencheExercicio and criaInstalacao, which each call it, get the
// same municipality for the same options. The values hang on the order of the draws: a draw added,
// removed or moved changes what follows it.
Municipio geraMunicipio(const Opcoes& op) {
    Rng rng(op.semente);
    Municipio m;
    const auto& lista = municipios();
    // A given index wraps around the list of sixteen, so 17 selects entry 1, and it takes no
    // number from the sequence. The entity data for the same seed therefore differs from a run
    // where the seed chooses.
    const int idx =
        op.indiceMunicipio >= 0 ? op.indiceMunicipio % int(lista.size()) : rng.entre(0, int(lista.size()) - 1);
    m.nome = QString::fromUtf8(lista[size_t(idx)].nome);
    m.codigoSiafi = QString::fromLatin1(lista[size_t(idx)].siafi);
    m.localidade = localidades()[size_t(idx) % localidades().size()];

    const int entidades = qMax(1, op.entidades);
    const int escala = qMax(1, op.escala);
    const QString endereco = rng.escolhe(ruas()) + ", " + QString::number(rng.entre(1, 999));
    const int baseZovran = rng.entre(1000, 8999);

    for (int e = 1; e <= entidades; ++e) {
        Entidade ent;
        ent.empresa = e;
        if (e == 1) {
            ent.nome = "PREFEITURA MUNICIPAL DE " + m.localidade;
            ent.mnome = "PREFEITURA";
            ent.tipo = "01";
        } else {
            // Entities from the second on cycle through the five kinds. The seventh has index 5 %
            // 5 = 0 and rodada 1, so it is a second chamber whose name ends in " 2", which keeps
            // the names apart.
            const auto& t = tiposEntidade()[size_t((e - 2) % int(tiposEntidade().size()))];
            const int rodada = (e - 2) / int(tiposEntidade().size());
            ent.nome =
                QString::fromUtf8(t.prefixo) + m.localidade + (rodada ? " " + QString::number(rodada + 1) : QString());
            ent.mnome = QString::fromLatin1(t.sigla);
            ent.tipo = QString::fromLatin1(t.tipo);
        }
        ent.cgc = cnpj(rng);
        ent.endereco = e == 1 ? endereco : rng.escolhe(ruas()) + ", " + QString::number(rng.entre(1, 999));
        ent.codZovran = baseZovran + e - 1;
        m.entidades.push_back(ent);
    }

    // Organs: the chamber is the legislative power ("01"); the city hall's secretariats and each
    // other entity are organs of the executive ("02"). Organ and unit codes are two digits
    // (TABORGAO.ORGAO, TABUNIDADE.UNIDADE), so a secretariat with more units than one organ can hold
    // (00..98) continues in further organs of its own, and organs stop at 99, one kept for each other
    // entity whatever the scale.
    constexpr int kMaxOrgaos = 99, kMaxUnidades = 99;
    int orgaoSeq = 0;
    // Spreads the units over as many organs as they need: 150 units give one organ with units 00
    // to 98 and a second, named with " - 2", with the other 51. Nothing is added for zero units,
    // and units left when organ 99 is reached are dropped without an error.
    auto addOrgao = [&](const QString& poder, const QString& nome, int empresa, int unidades) {
        for (int parte = 0; unidades > 0 && orgaoSeq < kMaxOrgaos; ++parte) {
            Orgao o;
            o.poder = poder;
            o.orgao = dois(++orgaoSeq);
            o.nome = parte == 0 ? nome : (nome.left(90) + " - " + QString::number(parte + 1));
            o.empresa = empresa;
            o.codZovran = rng.entre(1, 99);
            m.orgaos.push_back(o);
            const int aqui = qMin(unidades, kMaxUnidades);
            for (int u = 0; u < aqui; ++u) {
                Unidade un;
                un.poder = poder;
                un.orgao = o.orgao;
                un.unidade = dois(u);
                // Power, organ and unit joined, two digits each: "02", "03" and "01" give
                // "020301".
                un.codlo = poder + o.orgao + un.unidade;
                un.nome = u == 0 ? o.nome : o.nome.left(80) + " - UNIDADE " + dois(u);
                un.empresa = empresa;
                // Unit 00 stands for the organ itself: it carries the organ's name and code 0, and
                // no code is drawn for it.
                un.codZovran = u == 0 ? 0 : rng.entre(1, 999);
                un.dotacao = Decimal(std::int64_t(rng.entre(5000, 900000)) * 100 + rng.entre(0, 99), 2);
                m.unidades.push_back(un);
            }
            unidades -= aqui;
        }
    };
    const int secretariasPrefeitura = qMin(int(secretarias().size()), 3 + 2 * escala);
    // Organs kept for the other entities, one each.
    const int reservadas = qMin(kMaxOrgaos - 1, entidades - 1);
    for (int s = 0; s < secretariasPrefeitura; ++s) {
        const int unidades = 1 + rng.entre(0, escala);
        // Each secretariat leaves at least one organ for every secretariat still to come.
        const int livres = kMaxOrgaos - reservadas - orgaoSeq - (secretariasPrefeitura - s - 1);
        // With 3 entities at scale 1 there are five secretariats and two reserved organs, so the
        // first may use 99 - 2 - 0 - 4 = 93 organs. The result also caps the units passed on, at
        // 99 for each free organ.
        if (livres <= 0) break;
        addOrgao("02", secretarias()[size_t(s)], 1, qMin(unidades, livres * kMaxUnidades));
    }
    for (const auto& ent : m.entidades) {
        if (ent.empresa == 1) continue;
        // The cap of 99 units makes addOrgao create a single organ here, which is what reservadas
        // set aside for each of these entities.
        addOrgao(ent.tipo == "02" ? "01" : "02", ent.nome.left(100), ent.empresa,
                 qMin(kMaxUnidades, 1 + rng.entre(0, escala - 1)));
    }

    Cliente& cl = m.cliente;
    // front() is valid because the number of entities was raised to at least 1 above; the first
    // one is the city hall.
    cl.cgc = m.entidades.front().cgc;
    cl.est = "SP";
    cl.clnt1 = m.entidades.front().nome;
    cl.endere = endereco;
    cl.mexer = op.ano;
    cl.empresa = 1;
    // Integer division groups the years in fours: 2006 to 2009 give 1, and 2015 gives 9 / 4 + 1 =
    // 3.
    cl.cicloPpa = (op.ano - 2006) / 4 + 1;
    return m;
}

// The order is part of the result. The last two stages work on rows that earlier ones wrote, such
// as the journal pairs that the court accounts stage rewrites, and the stages draw from one shared
// sequence.
std::vector<Etapa> etapasPadrao() {
    return {
        {"cadastros", escreveCadastros}, etapaPlanoDiario(),        etapaConciliacao(),  etapaCadastrosContabeis(),
        etapaContasCorrentes(),          etapaImpressaoBalancete(), etapaPlanejamento(), etapaOrcamentoAnual(),
        etapaContasTribunal(),
    };
}

// A registered stage stays for the rest of the process and runs in every later fill; the same
// stage registered twice runs twice.
void registraEtapa(Etapa etapa) { etapasExtras().push_back(std::move(etapa)); }

std::vector<Etapa> todasEtapas() {
    auto t = etapasPadrao();
    for (const auto& e : etapasExtras()) t.push_back(e);
    return t;
}

void preencheExercicio(db::Connection& exercicio, const Opcoes& op, db::Connection* pcasp, db::Connection* tce) {
    Municipio m = geraMunicipio(op);
    // A seed different from the one in geraMunicipio, so that the stages do not replay the numbers
    // the model was drawn with.
    Rng rng(op.semente ^ 0x5EEDull);
    // Holds references to the locals above, so a stage must not keep the context after it returns.
    // A stage can change the municipality for those after it.
    Contexto c{op, m, rng, exercicio, pcasp, tce};
    // A stage left out by somenteEtapas draws no numbers, so later stages may produce other values
    // than in a full run.
    for (const auto& e : todasEtapas())
        if (op.somenteEtapas.isEmpty() || op.somenteEtapas.contains(e.nome)) e.executa(c);
    // Has to follow the stages, since it works on rows they have written; it is called even when
    // only some of them were selected.
    retiraIncorporadas(exercicio, op.incorporadas);
}

QString pastaSchemas() { return QStringLiteral(ZOVRAN_DATAGEN_FIXTURES_DIR); }

QString pastaXsdFixture() { return QStringLiteral(ZOVRAN_DATAGEN_FIXTURES_DIR "/xsd"); }

Instalacao criaInstalacao(const OpcoesInstalacao& o, const Opcoes& op) {
    Instalacao i;
    i.raiz = QDir(o.raiz).absolutePath();
    const QString schemas = o.schemaDir.isEmpty() ? pastaSchemas() : o.schemaDir;
    // The trailing slash is relied on by the paths joined to it below.
    i.tulk8 = i.raiz + "/TULK_8/";
    const QString ano = QString::number(op.ano);
    i.exercicio = i.tulk8 + "ARQ" + ano + "/TULK" + ano + ".FDB";
    QStringList exSchemas{schemas + "/schema.sql"};
    exSchemas += o.extraSchemas;

    criaBanco(i.exercicio, exSchemas);
    {
        db::Connection cn = abre(i.exercicio);
        if (o.nroScript >= 0) db::exec(cn, "INSERT INTO VERSAO (NROSCRIPT) VALUES (?)", {o.nroScript});
        // Declared outside the branches so that the connections are still open when
        // preencheExercicio runs. A database that was not asked for is passed as a null pointer,
        // not as a closed connection.
        db::Connection pc, tc;
        if (o.pcasp) {
            i.pcasp = i.tulk8 + "NIVOLE/TCE_PCASP.FDB";
            criaBanco(i.pcasp, {schemas + "/schema-tce-pcasp.sql"});
            pc = abre(i.pcasp);
            if (o.nroVersao >= 0) db::exec(pc, "INSERT INTO VERSAO (NROVERSAO) VALUES (?)", {o.nroVersao});
        }
        if (o.tce) {
            i.tce = i.tulk8 + "NIVOLE/TCE.FDB";
            criaBanco(i.tce, {schemas + "/schema-tce.sql"});
            tc = abre(i.tce);
        }
        preencheExercicio(cn, op, o.pcasp ? &pc : nullptr, o.tce ? &tc : nullptr);
    }
    if (o.anterior) {
        const QString ant = QString::number(op.ano - 1);
        i.anterior = i.tulk8 + "ARQ" + ant + "/TULK" + ant + ".FDB";
        criaBanco(i.anterior, exSchemas);
        db::Connection cn = abre(i.anterior);
        if (o.nroScript >= 0) db::exec(cn, "INSERT INTO VERSAO (NROSCRIPT) VALUES (?)", {o.nroScript});
        // The same seed gives the same entities, organs and units one year earlier; in the model
        // only the client's year and PPA cycle depend on the year. No PCASP or TCE connection is
        // passed, so stages must cope with null pointers there.
        Opcoes opAnt = op;
        opAnt.ano = op.ano - 1;
        preencheExercicio(cn, opAnt);
    }

    instalaTransformacoes(i.tulk8 + "NIVOLE");  // the planning viewer's files (CAMINHO_POR_CODIGO "TD")
    // The settings files: a local installation whose database folder is TULK_8.
    const Municipio m = geraMunicipio(op);
    i.tulkIni = i.raiz + "/TULK.INI";
    // The old file is removed so that keys from an earlier run do not survive, for instance
    // PERMITE_DESIGN, which is written only when requested.
    QFile::remove(i.tulkIni);
    ini::IniFile tulk(i.tulkIni);
    tulk.writeString("TULK", "Ano", ano);
    tulk.writeString("TULK", "Servidor", "");
    tulk.writeString("TULK", "Caminho_Base_Dados", i.tulk8);
    tulk.writeString("TULK", "TERMINAL_SERVICES", "N");
    if (o.permiteDesign) tulk.writeString("TULK", "PERMITE_DESIGN", "S");
    // The secrets this installation shares with the suite's main module (the stand-in
    // zovran-mainmodule reads the same keys): drawn afresh for every installation, never fixed.
    tulk.writeString("TULK", "CHAVE_MODULO_PRINCIPAL", chaveModuloPrincipal());
    tulk.writeString("TULK", "AUTENTICACAO_MODULO_PRINCIPAL", autenticacaoModuloPrincipal());

    i.zovranIni = i.raiz + "/ZOVRAN.INI";
    QFile::remove(i.zovranIni);
    ini::IniFile zovran(i.zovranIni);
    const QString saida = i.raiz + "/SAIDA/";
    QDir().mkpath(saida);
    // The section is the client's CNPJ and the key carries the year, as in DIR2015.
    zovran.writeString(m.cliente.cgc, "DIR" + ano, saida);
    // The entry of the configuration window's municipality list: the name padded to 29 characters,
    // then the four-digit code (the run reads the code from positions 30 to 33).
    zovran.writeString(m.cliente.cgc, "SIAFI_CODIGO", entradaSiafi(m));
    instalaModuloPpaLdo(i.raiz, i.zovranIni);
    if (o.xsd) {
        i.xsd = i.raiz + "/XSD";
        copiaPasta(pastaXsdFixture(), i.xsd);
        zovran.writeString("PATH", "XSDOFICIAL", i.xsd);
    }
    return i;
}

}  // namespace zovran::datagen
