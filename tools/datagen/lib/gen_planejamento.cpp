/*
 * Writes a four-year plan in the order its rows refer to one another: laws, then programs with
 * their actions and goals, then alterations that pick from those. Keys are computed from loop
 * counters rather than read back, so the formulas that create a key and those that find it again
 * must change together. Changes are tied to laws 3 to 6 through the constants below. The units
 * come from DESORC, which must be filled beforehand. This part commits before the next generator
 * runs on the same connection, and the stage then calls the remaining planning generators in turn.
 */
#include "gen_planejamento.h"
#include "gen_planejamento_loa_atu.h"
#include "gen_planejamento_ppa.h"
#include "gen_planejamento_ldo.h"
#include "gen_planejamento_loa.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <set>
#include <stdexcept>

namespace zovran::datagen {

namespace {

// Laws of PPA_CADASTRO: the plan, the guidelines of the exercise, then the laws of changes.
constexpr int kLeiPpa = 1, kLeiLdo = 2, kLeiAnterior = 3, kPrimeiraLeiExercicio = 4, kLeisExercicio = 3;

// Pads to at least four digits, 7 to "0007"; a longer number is kept whole.
QString quatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Draws a whole number and writes it with escala decimals: a draw of 10 with scale 4 is stored as
// 100000 and reads 10.0000. Negative bounds work too, and the alterations use them.
Decimal valor(Rng& rng, int lo, int hi, int escala) {
    std::int64_t v = rng.entre(lo, hi);
    for (int i = 0; i < escala; ++i) v *= 10;
    return Decimal(v, escala);
}

// One distinct budget unit of an entity, copied whole into the actions assigned to it.
struct Unidade_ {
    int empresa;
    QString poder, orgao, unidade, codlo;
};

// The law of changes of the exercise a generated item belongs to, by its number.
int leiExercicio(int n) { return kPrimeiraLeiExercicio + n % kLeisExercicio; }

}  // namespace

// The keys start at 1 on each call, so the plan's tables are expected to be empty. The entity list
// must not be empty, since the query below puts one placeholder per entity between the parentheses
// of IN.
ResumoPlanejamento geraPlanejamento(db::Connection& cn, const OpcoesPlanejamento& op) {
    ResumoPlanejamento r;
    // The constant separates this sequence from others started with the same seed, which the stage
    // passes on unchanged to further generators.
    Rng rng(op.semente ^ 0x706c616e656aULL);
    const int ano = op.ano;
    // First year of the four-year plan that holds the exercise: 2015 gives 2006 + 4 * 2 = 2014,
    // and 2018 starts the next one. It counts on a year from 2006 on, because integer division
    // rounds towards zero.
    const int ppaIni = 2006 + 4 * ((ano - 2006) / 4);
    db::Transaction tx(cn);

    std::vector<Unidade_> unidades;
    {
        QStringList marcas;
        db::Params ents;
        for (int e : op.entidades) {
            marcas << QStringLiteral("?");
            ents.emplace_back(e);
        }
        // DISTINCT reduces the budget rows to units, and the fixed order makes the assignment of
        // units to actions repeatable.
        const QString sql =
            QStringLiteral(
                "SELECT DISTINCT EMPRESA, PODER, ORGAO, UNIDADE, CODLO FROM DESORC WHERE EMPRESA IN (%1) "
                "ORDER BY EMPRESA, PODER, ORGAO, UNIDADE")
                .arg(marcas.join(u','));
        for (const db::Row& u : db::query(tx, sql, ents))
            unidades.push_back({u.value(0).toInt(), u.value(1).toString(), u.value(2).toString(), u.value(3).toString(),
                                u.value(4).toString()});
    }
    // Actions choose a unit by remainder over the number of units, so an empty list would divide
    // by zero. The check comes before the first insert.
    if (unidades.empty())
        throw std::runtime_error("planejamento: the entities have no units (run the cadastros stage first)");

    // ---- laws ----
    {
        db::Statement lei(tx,
                          "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL, VIGINI, DTINIALT, "
                          "ANOINI, JUSTIFICA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db::Statement ato(
            tx,
            "INSERT INTO LEGIS_ZOVRAN (NUMERO, ANO, TIPO, DTPUBL, DTVIGE, DESCRICAO, REENVIO, TIPOREENVIO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // For 2015 the plan's law is dated 10 December 2013, before its first year 2014, and the
        // guidelines' law 15 July 2014.
        const QDate dPpa(ppaIni - 1, 12, 10), dLdo(ano - 1, 7, 15);
        lei.execute({kLeiPpa, "PPA", "NV", QString::number(1200 + ppaIni % 100), dPpa, dPpa.addDays(1),
                     QDate(ppaIni, 1, 1), QDate(ppaIni, 1, 1), ppaIni,
                     QStringLiteral("PLANO PLURIANUAL %1-%2").arg(ppaIni).arg(ppaIni + 3)});
        lei.execute({kLeiLdo, "LDO", "NV", QString::number(1300 + ano % 100), dLdo, dLdo.addDays(2), QDate(ano, 1, 1),
                     QDate(ano, 1, 1), ano, QStringLiteral("DIRETRIZES ORCAMENTARIAS DE %1").arg(ano)});
        // A law of changes in force before the exercise, then one in each quadrimestre.
        const QDate alteracoes[] = {QDate(ano - 1, 5, 10), QDate(ano, 3, 10), QDate(ano, 6, 15), QDate(ano, 10, 20)};
        // The four dates take codes 3 to 6 in order: 3 is the earlier law and 4 to 6 are those
        // that leiExercicio hands out. Another date would need kLeisExercicio changed with it.
        int codlei = kLeiAnterior;
        for (const QDate& d : alteracoes) {
            const QString numero = QString::number(1400 + codlei);
            const QString texto = QStringLiteral("ALTERA O PLANO PLURIANUAL (LEI %1)").arg(numero);
            // The law is signed five days and published three days before the date d on which it
            // takes effect.
            lei.execute({codlei, "ALT", "AL", numero, d.addDays(-5), d.addDays(-3), d, d, ppaIni, texto});
            // The acts register cites them; the first of the exercise is marked for re-sending.
            const bool marcado = codlei == kPrimeiraLeiExercicio;
            // The act is filed under the year of its own date, so the earlier law goes under the
            // year before the exercise.
            ato.execute({numero, QString::number(d.year()), QStringLiteral("03 - LEI"), d.addDays(-3), d, texto,
                         marcado ? db::Value("S") : db::Value(), marcado ? db::Value("I") : db::Value()});
            r.marcados += marcado;
            ++codlei;
            ++r.atos;
        }
        // The counter has moved one past the last code, so 7 - 1 gives the six laws.
        r.leis = codlei - 1;
        db::exec(tx, "INSERT INTO PARAMORC (ID, LEI, DTLEI, DTPUBLICACAO, DTVIGENCIA) VALUES (1, ?, ?, ?, ?)",
                 {QString::number(1500 + ano % 100), QDate(ano - 1, 12, 15), QDate(ano - 1, 12, 16), QDate(ano, 1, 1)});
        // Two supplementation acts in each quadrimestre, a law and its decree.
        db::Statement dec(tx,
                          "INSERT INTO CADDECRETO (ID, LEI, DTLEI, DECRETO, DTLAN, DATAPUB, HISTORICO) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int q = 0; q < 3; ++q)
            for (int k = 0; k < 2; ++k) {
                const int id = q * 2 + k + 1;
                // Each third of the year gets the 5th of its second month and the 12th of its
                // third: 5 February and 12 March, 5 June and 12 July, 5 October and 12 November.
                const QDate d(ano, 4 * q + 2 + k, 5 + 7 * k);
                const QString decreto = QString::number(300 + id);
                dec.execute({id, QString::number(1600 + id), d.addDays(-2), decreto, d, d.addDays(1),
                             QStringLiteral("CREDITO SUPLEMENTAR %1").arg(id)});
                // Only the first decree of each pair enters the acts register, that is 301, 303
                // and 305.
                if (k == 0) {
                    ato.execute({decreto, QString::number(ano), QStringLiteral("06 - DECRETO"), d.addDays(1), d,
                                 QStringLiteral("CREDITO SUPLEMENTAR %1").arg(id), db::Value(), db::Value()});
                    ++r.atos;
                }
            }
    }

    // ---- programs, actions, goals ----
    static const char* const kNomes[] = {"SAUDE BASICA",       "ENSINO FUNDAMENTAL",    "INFRAESTRUTURA URBANA",
                                         "ASSISTENCIA SOCIAL", "GESTAO ADMINISTRATIVA", "CULTURA E LAZER",
                                         "SANEAMENTO",         "MEIO AMBIENTE"};
    // Parallel to kNomes and to the subfunctions below: index p % 8 must mean the same subject in
    // the three arrays, so entries are added or moved together and the 8 in the remainders
    // follows.
    static const char* const kFuncoes[] = {"10", "12", "15", "08", "04", "13", "17", "18"};
    static const char* const kSubfuncoes[] = {"301", "361", "451", "244", "122", "392", "512", "541"};
    static const char* const kUnidadesMedida[] = {"PERCENTUAL", "UNIDADE", "PESSOAS ATENDIDAS", "METROS", "FAMILIAS"};
    db::Statement tabprog(tx,
                          "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, TIPO, CLASSIF, OBJETIVO, REENVIO, TIPOREENVIO) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    db::Statement prog(tx,
                       "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, JUSTIF, TIPO_LANC, CODLEI, PPA, LDO) "
                       "VALUES (?, ?, ?, ?, ?, 'S', ?)");
    db::Statement projativ(tx,
                           "INSERT INTO TABPROJATIV (PROJATIV, TIPO, NOME, INDICADOR, UNIDADE, REENVIO, TIPOREENVIO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)");
    db::Statement acao(
        tx,
        "INSERT INTO PPA_ACOES (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, NOME, CODACAO, CODPROG, "
        "PROJATIV, FUNCAO, SUBFUNCAO, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4, TIPO_LANC, "
        "CODLEI, PPA, LDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', 'S')");
    db::Statement meta(
        tx,
        "INSERT INTO PPA_METAS (CODMETA, CODTCE, CODPROG, DESCRICAO, UNIDADE, INDICER, INDICEF, ANO1, "
        "ANO2, ANO3, ANO4, TIPO_LANC, CODLEI, REENVIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Action codes already written to TABPROJATIV, since codes repeat once there are more than
    // 9000 actions.
    std::set<int> codigosAcao;
    const int nAcoes = op.acoesPorPrograma, nMetas = op.metasPorPrograma;
    // The number p is itself the CODPROG that actions, goals and alterations refer to.
    for (int p = 1; p <= op.programas; ++p) {
        const QString programa = quatro(p);
        const QString nome = QStringLiteral("%1 %2").arg(QLatin1String(kNomes[p % 8])).arg(p);
        // Every 50th program is marked for re-sending, every 100th as an alteration.
        const bool marcado = p % 50 == 1;
        // Program 1 is marked "A", program 51 "I" and program 101 "A" again.
        tabprog.execute({programa, nome, p % 3 == 0 ? "A" : "C", QString::number(1 + p % 4),
                         QStringLiteral("PROMOVER %1 NO MUNICIPIO").arg(QLatin1String(kNomes[p % 8])),
                         marcado ? db::Value("S") : db::Value(),
                         marcado ? db::Value(p % 100 == 1 ? "A" : "I") : db::Value()});
        r.marcados += marcado;
        // One program in five is included by a law of changes of the exercise (the quadrimestres in
        // turn), one in ten by the earlier law.
        const bool incluido = p % 5 == 0, incluidoAntes = p % 10 == 3;
        // Programs 5, 10 and 15 take laws 4, 5 and 6, and 20 returns to 4. Programs 3, 13 and 23
        // take law 3. A multiple of 5 never ends in 3, so the two cases cannot meet. Every seventh
        // program stays out of the guidelines with LDO "N".
        prog.execute({p, programa, QStringLiteral("ATENDER A DEMANDA DE %1").arg(nome),
                      incluido || incluidoAntes ? "IN" : "NV",
                      incluido        ? leiExercicio(p / 5 - 1)
                      : incluidoAntes ? kLeiAnterior
                                      : kLeiPpa,
                      p % 7 == 0 ? "N" : "S"});
        ++r.programas;
        for (int k = 0; k < nAcoes; ++k) {
            // Zero-based number of the action over the whole plan. With three actions per program,
            // program 3 holds numbers 6 to 8; the alterations below reverse this formula.
            const int a = (p - 1) * nAcoes + k;
            const int codigo = 1000 + a % 9000;
            const QString pa = QString::number(codigo);
            // insert().second is true only the first time a code appears, so a repeated code
            // reuses the row already in TABPROJATIV.
            if (codigosAcao.insert(codigo).second) {
                const bool acaoMarcada = codigo % 97 == 0;
                // The thousands digit sets the type: codes 1000 to 1999 are "1", 2000 to 2999 are
                // "2", and so on in turn.
                projativ.execute(
                    {pa, (codigo / 1000) % 2 ? "1" : "2", QStringLiteral("ACAO %1 DO PLANO").arg(pa),
                     QStringLiteral("ATENDIMENTOS REALIZADOS"), QString::fromLatin1(kUnidadesMedida[codigo % 5]),
                     acaoMarcada ? db::Value("S") : db::Value(), acaoMarcada ? db::Value("I") : db::Value()});
                r.marcados += acaoMarcada;
            }
            // Actions go round the units in order, so a program's actions can belong to different
            // units and entities.
            const Unidade_& u = unidades[size_t(a) % unidades.size()];
            // The last action of every fourth program comes in by a law of the exercise: program 4
            // gives law 4 + 4 % 3 = 5.
            const bool acaoIncluida = k == nAcoes - 1 && p % 4 == 0;
            // The braces are evaluated left to right, so the eight draws fall in column order:
            // four goals of 10 to 500 with four decimals, then four yearly amounts of 1000 to
            // 900000 with two. ID and CODACAO are the same number, a + 1.
            acao.execute({a + 1,
                          u.empresa,
                          u.poder,
                          u.orgao,
                          u.unidade,
                          u.codlo,
                          QStringLiteral("ACAO %1").arg(pa),
                          a + 1,
                          p,
                          pa,
                          QString::fromLatin1(kFuncoes[p % 8]),
                          QString::fromLatin1(kSubfuncoes[(p + k) % 8]),
                          valor(rng, 10, 500, 4),
                          valor(rng, 10, 500, 4),
                          valor(rng, 10, 500, 4),
                          valor(rng, 10, 500, 4),
                          valor(rng, 1000, 900000, 2),
                          valor(rng, 1000, 900000, 2),
                          valor(rng, 1000, 900000, 2),
                          valor(rng, 1000, 900000, 2),
                          acaoIncluida ? "IN" : "NV",
                          acaoIncluida ? leiExercicio(p) : kLeiPpa});
            ++r.acoes;
        }
        for (int j = 0; j < nMetas; ++j) {
            // One-based number over the whole plan, used for both CODMETA and CODTCE. The
            // alterations draw from 1 to the total and rely on there being no gaps.
            const int codmeta = (p - 1) * nMetas + j + 1;
            // The last goal of every fifth program is an inclusion: program 5 gives law 4 + 5 % 3
            // = 6.
            const bool metaIncluida = j == nMetas - 1 && p % 5 == 0;
            const bool metaMarcada = codmeta % 20 == 7;
            // Goals 7, 27, 47 and so on are marked; unlike programs, they have only the REENVIO
            // column and no kind of re-sending.
            meta.execute({codmeta, codmeta, p, QStringLiteral("INDICADOR %1 DO PROGRAMA %2").arg(j + 1).arg(programa),
                          QString::fromLatin1(kUnidadesMedida[(p + j) % 5]), valor(rng, 1, 90, 4),
                          valor(rng, 10, 100, 4), valor(rng, 10, 100, 4), valor(rng, 10, 100, 4),
                          valor(rng, 10, 100, 4), valor(rng, 10, 100, 4), metaIncluida ? "IN" : "NV",
                          metaIncluida ? leiExercicio(p) : kLeiPpa, metaMarcada ? db::Value("S") : db::Value()});
            r.metas += 1;
            r.marcados += metaMarcada;
        }
    }

    // ---- alterations: a tenth of programs, three tenths of goals, the rest of actions ----
    if (op.programas > 0) {
        db::Statement progalt(tx, "INSERT INTO PPA_PROGALT (ID, CODPROG, CODLEI, SITUACAO) VALUES (?, ?, ?, ?)");
        db::Statement acaoalt(tx,
                              "INSERT INTO PPA_ACAOALT (ID, CODACAO, CODPROG, CODLEI, SITUACAO, META1, META2, META3, "
                              "META4, ANO1, ANO2, ANO3, ANO4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db::Statement metaalt(tx,
                              "INSERT INTO PPA_METAALT (ID, CODMETA, CODLEI, SITUACAO, INDICER, INDICEF, ANO1, ANO2, "
                              "ANO3, ANO4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Actions take what the two integer divisions leave, so the three parts add up to the
        // requested total: 40 splits into 4, 12 and 24, and 45 into 4, 13 and 28.
        const int nProg = op.alteracoes / 10, nMeta = op.alteracoes * 3 / 10, nAcao = op.alteracoes - nProg - nMeta;
        const int totalAcoes = op.programas * nAcoes, totalMetas = op.programas * nMetas;
        // Laws are drawn from 3 to 6, the earlier law and the three of the exercise. The same
        // program can be drawn more than once.
        for (int i = 1; i <= nProg; ++i) {
            // Programs are excluded by one alteration in five.
            progalt.execute({i, rng.entre(1, op.programas), rng.entre(kLeiAnterior, kLeiAnterior + kLeisExercicio),
                             rng.chance(20) ? "EX" : "AL"});
            ++r.alteracoes;
        }
        // The test on the total skips the loop when programs have no actions, which also keeps the
        // division by nAcoes below from dividing by zero.
        for (int i = 1; totalAcoes > 0 && i <= nAcao; ++i) {
            const int a = rng.entre(0, totalAcoes - 1);
            // Turns the zero-based number back into keys: with three actions per program, 7 gives
            // action 8 of program 7 / 3 + 1 = 3. The program must be the one that action was
            // created under.
            acaoalt.execute({i, a + 1, a / nAcoes + 1, rng.entre(kLeiAnterior, kLeiAnterior + kLeisExercicio),
                             rng.chance(3) ? "EX" : "AL", valor(rng, -5, 20, 4), valor(rng, -5, 20, 4),
                             valor(rng, -5, 20, 4), valor(rng, -5, 20, 4), valor(rng, -5000, 20000, 2),
                             valor(rng, -5000, 20000, 2), valor(rng, -5000, 20000, 2), valor(rng, -5000, 20000, 2)});
            ++r.alteracoes;
        }
        // The test on the total keeps the draw from getting an empty range when there are no
        // goals.
        for (int i = 1; totalMetas > 0 && i <= nMeta; ++i) {
            metaalt.execute({i, rng.entre(1, totalMetas), rng.entre(kLeiAnterior, kLeiAnterior + kLeisExercicio),
                             rng.chance(3) ? "EX" : "AL", valor(rng, -2, 5, 4), valor(rng, -2, 5, 4),
                             valor(rng, -2, 5, 4), valor(rng, -2, 5, 4), valor(rng, -2, 5, 4), valor(rng, -2, 5, 4)});
            ++r.alteracoes;
        }
    }
    // The next call is given the connection and not this transaction, so the plan is committed
    // first.
    tx.commit();
    geraPlanejamentoLdo(cn, op);
    return r;
}

// The seed comes straight from the options, so this stage takes no draw from the shared sequence.
// Scale counts as at least 1, giving 20 programs and 40 alterations as the minimum. Incorporated
// entities are left out of the list. The plan is generated before the other three calls.
Etapa etapaPlanejamento() {
    return {"planejamento", [](Contexto& c) {
                OpcoesPlanejamento op;
                op.ano = c.opcoes.ano;
                op.semente = c.opcoes.semente;
                const int escala = qMax(1, c.opcoes.escala);
                op.programas = 20 * escala;
                op.alteracoes = 40 * escala;
                op.entidades.clear();
                for (const Entidade& e : c.municipio.entidades)
                    if (!c.opcoes.incorporadas.contains(e.empresa)) op.entidades << e.empresa;
                geraPlanejamento(c.exercicio, op);
                geraReceitasPpa(c.exercicio, op);
                geraOrcamentoLoa(
                    c.exercicio,
                    {.dotacoesPorAcao = 0, .foraDoPlano = 5, .semente = op.semente, .entidades = op.entidades});
                geraLoaAtual(c.exercicio, {op.ano, op.semente});
            }};
}

}  // namespace zovran::datagen
