#include "gen_cc_parte67.h"

#include "gen_cadastros.h"
#include "gen_conta.h"
#include "gen_contascorrentes.h"
#include "platform/db/Statement.h"

namespace zovran::datagen {

namespace {

// The journal columns of each kind, as SQL over the entry (ID, UG, DATAE); the entries of a kind
// are those whose ID leaves the kind's remainder by 8, so its details vary with ID / 8. A `?`
// stands for the exercise.
struct TipoParte67 {
    int tipo;
    const char* colunas;
    bool usaAno;
    bool localizacao;   // CODLO of a unit with a court code
    bool fonteVinculo;  // source of funds and application code
};
constexpr TipoParte67 kTipos[] = {
    {28, "NDOC = CAST(MOD(ID / 8, 7) + 1 AS VARCHAR(20)), ANO_DOC = CAST(? AS INTEGER)", true, true, false},
    {29, "NDOC = CAST(MOD(ID / 8, 7) + 1 AS VARCHAR(20)), ANO_DOC = CAST(? AS INTEGER), DATA_XML = DATAE", true, true,
     false},
    {30, "ORGAORECEBEDOR = CAST(MOD(ID / 8, 3) + 1 AS VARCHAR(10))", false, false, false},
    {31, "CDFUNCAO = '09', CDSUBFUNCAO = '272', CDPROGRAMA = '0002', CDPROJATIV = '2002'", false, false, true},
    {32, "ORGAOCONCESSOR = CAST(MOD(ID / 8, 3) + 1 AS VARCHAR(10))", false, false, false},
    {33,
     "ORGAOCONCESSOR = CAST(MOD(ID / 8, 2) + 1 AS VARCHAR(10)), ORGAORECEBEDOR = CAST(MOD(ID / 16, 2) + 3 AS "
     "VARCHAR(10)), MES = LPAD(CAST(EXTRACT(MONTH FROM DATAE) AS VARCHAR(2)), 2, '0')",
     false, false, true},
    {34,
     "ORGAOCONCESSOR = CAST(MOD(ID / 8, 2) + 1 AS VARCHAR(10)), ORGAORECEBEDOR = CAST(MOD(ID / 16, 2) + 3 AS "
     "VARCHAR(10)), MES = LPAD(CAST(EXTRACT(MONTH FROM DATAE) AS VARCHAR(2)), 2, '0'), CODCONTRIBUICAO = "
     "LPAD(CAST(MOD(ID / 8, 4) + 1 AS VARCHAR(2)), 2, '0'), ANO_DOC = CAST(? AS INTEGER) - MOD(ID / 8, 2)",
     true, false, true},
    {35,
     "FORN_TIPO = CAST(MOD(ID / 8, 4) + 1 AS VARCHAR(2)), FORN_IDENT = CASE MOD(ID / 8, 4) WHEN 0 THEN "
     "'1' || LPAD(CAST(UG AS VARCHAR(11)), 13, '0') WHEN 1 THEN '2' || LPAD(CAST(UG AS VARCHAR(11)), 10, '0') "
     "ELSE 'INSC' || UG END, NUMCONTRATO = CAST(MOD(ID / 8, 3) + 1 AS VARCHAR(20)), "
     "ANO_CONTRATO = CAST(? AS INTEGER), DATA_XML = DATAE",
     true, false, true},
};
// The sources and application codes a kind's entries share, dealt out by ID / 8.
constexpr int kFontesPorTipo = 3;

QString contaDoTipo(int tipo) { return QStringLiteral("89660") + QString::number(tipo) + QStringLiteral("01"); }

}  // namespace

long long geraContasCorrentesPartes67(db::Transaction& tx, int ano) {
    db::Statement move(tx,
                       "UPDATE CONDIA_TCE SET BALCO = ?, GRUPO = CAST(IE AS VARCHAR(10)), DISCRI = HISTORICO "
                       "WHERE MOD(ID, 8) = ? AND BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND "
                       "ESPECIFIC IS NULL AND (BALCO STARTING WITH '5' OR BALCO STARTING WITH '6'))");
    db::Statement fonte(tx,
                        "UPDATE CONDIA_TCE SET FONGRUPO = ?, VINGRUPO = ?, VINCODIGO = ? WHERE BALCO = ? "
                        "AND MOD(ID / 8, ?) = ?");
    db::Statement localizacao(tx, "UPDATE CONDIA_TCE SET CODLO = ? WHERE BALCO = ? AND UG = ?");
    // Per entity, the budget location of kinds 28 and 29: a unit with a court code under an organ
    // with one, the entity's own budget units first.
    std::vector<std::pair<int, QString>> locais;
    for (const db::Row& e : db::query(tx, "SELECT DISTINCT UG FROM CONDIA_TCE ORDER BY UG")) {
        const int ug = e["UG"].toInt();
        locais.emplace_back(ug, db::scalar(tx,
                                           "SELECT FIRST 1 U.CODLO FROM TABUNIDADE U JOIN TABORGAO O ON O.PODER = "
                                           "U.PODER AND O.ORGAO = U.ORGAO WHERE U.CODZOVRAN > 0 AND O.CODZOVRAN > 0 "
                                           "ORDER BY CASE WHEN EXISTS (SELECT 1 FROM DESORC D WHERE D.CODLO = "
                                           "U.CODLO AND D.EMPRESA = ?) THEN 0 ELSE 1 END, U.CODLO",
                                           {ug})
                                    .toTrimmed());
    }
    long long lancamentos = 0;
    for (const TipoParte67& t : kTipos) {
        const QString balco = contaDoTipo(t.tipo);
        criaConta(tx, {niveisDaMascara(balco), QStringLiteral("C"), QStringLiteral("(%1)").arg(t.tipo), t.tipo});
        move.execute({balco, t.tipo % 8});
        db::Params p;
        if (t.usaAno) p.push_back(ano);
        p.push_back(balco);
        db::exec(tx, QStringLiteral("UPDATE CONDIA_TCE SET %1 WHERE BALCO = ?").arg(QString::fromLatin1(t.colunas)), p);
        if (t.localizacao)
            for (const auto& [ug, codlo] : locais) localizacao.execute({codlo, balco, ug});
        if (t.fonteVinculo)
            for (int k = 0; k < kFontesPorTipo; ++k) {
                const int n = t.tipo + k;
                const Vinculo& v = kVinculos[size_t(n) % std::size(kVinculos)];
                fonte.execute({QString::fromLatin1(kFontes[size_t(n) % std::size(kFontes)][0]),
                               QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), balco, kFontesPorTipo, k});
            }
        lancamentos += db::scalar(tx, "SELECT COUNT(*) FROM CONDIA_TCE WHERE BALCO = ?", {balco}).toInt64();
    }
    return lancamentos;
}

}  // namespace zovran::datagen
