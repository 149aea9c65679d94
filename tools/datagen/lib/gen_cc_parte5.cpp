#include "gen_cc_parte5.h"

#include "gen_conta.h"

#include <QDate>

namespace zovran::datagen {

namespace {

// The expense category of the budget kinds, in the court's table and as the journal writes it.
constexpr const char* kCategoria = "33903096";
constexpr const char* kCategoriaDiario = "3.3.90.30.96";

// The kind's account and its parent levels (N1 to N5).
struct Conta {
    QString balco;
    QStringList niveis;
};

Conta contaDoTipo(int tipo) {
    if (tipo == 18)
        return {QStringLiteral("621200101"),
                {QStringLiteral("600000000"), QStringLiteral("620000000"), QStringLiteral("621000000"),
                 QStringLiteral("621200000"), QStringLiteral("621200100")}};
    const QString kk = QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0'));
    return {QStringLiteral("89550") + kk + QStringLiteral("01"),
            {QStringLiteral("800000000"), QStringLiteral("890000000"), QStringLiteral("895000000"),
             QStringLiteral("895500000"), QStringLiteral("89550") + kk + QStringLiteral("00")}};
}

// The journal columns of each kind, as SQL over the entry (ID, DATAE, IE): a few commitments,
// creditors, agreements and contracts shared by the entries, the entry's date as the record's.
const char* colunasDoTipo(int tipo) {
    switch (tipo) {
        case 18:
            return "CODRE = ?, DATA_XML = DATAE";
        case 19:
        case 20:
        case 21:
            return "UO = '01', UE = '001', NDOC = CAST(MOD(ID, 7) + 1 AS VARCHAR(20)), ANO_DOC = ?, "
                   "FORN_TIPO = CAST(MOD(ID, 3) + 1 AS VARCHAR(2)), FORN_IDENT = 'F' || MOD(ID, 5), DATA_XML = DATAE, "
                   "AD_PERIODO = CAST(EXTRACT(MONTH FROM DATAE) AS VARCHAR(2))";
        case 22:
        case 23:
        case 24:
            return "NUMCONV = CAST(MOD(ID, 4) + 1 AS VARCHAR(20)), ANO_CONV = ?, "
                   "FORN_TIPO = CAST(MOD(ID, 3) + 1 AS VARCHAR(2)), FORN_IDENT = 'F' || MOD(ID, 5), DATA_XML = DATAE";
        case 25:
            return "NUMCONTRATO = CAST(MOD(ID, 4) + 1 AS VARCHAR(20)), ANO_CONTRATO = ?, "
                   "FORN_TIPO = CAST(MOD(ID, 3) + 1 AS VARCHAR(2)), FORN_IDENT = 'F' || MOD(ID, 5)";
        default:  // 26, 27
            return "UO = '01', UE = '001', CDFUNCAO = '04', CDSUBFUNCAO = '122', CDPROGRAMA = '0001', "
                   "CDPROJATIV = '2001', CDCATEC = ?, PROCESSO = ID || '/' || EXTRACT(YEAR FROM DATAE), "
                   "DATA_XML = DATAE";
    }
}

}  // namespace

long long geraContasCorrentesParte5(db::Transaction& tx, db::Connection* pcasp, int ano, const QString& uf) {
    if (!pcasp) return 0;
    const QString codre = db::scalar(*pcasp,
                                     "SELECT FIRST 1 CODRE FROM TABRECEITA WHERE UF = ? AND ANO = ? AND UTILIZA = 'S' "
                                     "AND TIPO <> 'S' ORDER BY CODRE",
                                     {uf, QString::number(ano)})
                              .toTrimmed();
    if (codre.isEmpty()) return 0;
    {
        db::Transaction tp(*pcasp);
        db::exec(
            tp, "UPDATE OR INSERT INTO TABCATEC (CATEC, TIPO, UF, ANO) VALUES (?, 'A', ?, ?) MATCHING (UF, ANO, CATEC)",
            {QString::fromLatin1(kCategoria), uf, QString::number(ano)});
        tp.commit();
    }

    // The entries taken: those of the untagged analytic accounts of the first branch of class 6
    // (revenue; the later branches carry other kinds), and of classes 7 and 8 (control), these
    // dealt out to kinds 19 to 27 by their number.
    const QString ramo6 = db::scalar(tx,
                                     "SELECT MIN(SUBSTRING(BALCO FROM 1 FOR 2)) FROM CONPLA_TCE WHERE TIPO = 'A' "
                                     "AND ESPECIFIC IS NULL AND BALCO STARTING WITH '6'")
                              .toTrimmed();
    if (ramo6.isEmpty()) return 0;
    const char* origem =
        "BALCO IN (SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND ESPECIFIC IS NULL AND "
        "BALCO STARTING WITH ?)";
    db::Statement move(tx, QStringLiteral("UPDATE CONDIA_TCE SET BALCO = ?, GRUPO = CAST(IE AS VARCHAR(10)), "
                                          "DISCRI = HISTORICO, VINGRUPO = '110', VINCODIGO = '000' WHERE %1 "
                                          "AND (? = 0 OR MOD(ID, 9) = ? - 19)")
                               .arg(QString::fromLatin1(origem)));
    const QString ano4 = QString::number(ano);
    long long lancamentos = 0;
    for (int tipo = 18; tipo <= 27; ++tipo) {
        const Conta c = contaDoTipo(tipo);
        criaConta(tx, {c.niveis + QStringList{c.balco}, QStringLiteral("C"), QStringLiteral("(%1)").arg(tipo), tipo});
        if (tipo == 18) {
            move.execute({c.balco, ramo6, 0, 0});
        } else {
            for (const char* classe : {"7", "8"}) move.execute({c.balco, QString::fromLatin1(classe), tipo, tipo});
        }
        const QString valor = tipo == 18 ? codre : tipo >= 26 ? QString::fromLatin1(kCategoriaDiario) : ano4;
        db::exec(
            tx,
            QStringLiteral("UPDATE CONDIA_TCE SET %1 WHERE BALCO = ?").arg(QString::fromLatin1(colunasDoTipo(tipo))),
            {valor, c.balco});
        lancamentos += db::scalar(tx, "SELECT COUNT(*) FROM CONDIA_TCE WHERE BALCO = ?", {c.balco}).toInt64();
    }

    // The revenue register books every revenue entry up to the partial closing (the journal's
    // total counts the entry types up to 32).
    db::Statement lanca(tx, "INSERT INTO RECEIT (ID, DTLAN, VALOR, VAREC, EXTRA, FICHA) VALUES (?, ?, ?, ?, 'N', ?)");
    db::Statement distribui(tx, "INSERT INTO RECDIS (ID, EMPRESA, FICHA) VALUES (?, ?, ?)");
    int id = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM RECEIT").toInt();
    int ficha = db::scalar(tx, "SELECT COALESCE(MAX(FICHA), 0) FROM RECEIT").toInt();
    int idDistribuicao = db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM RECDIS").toInt();
    for (const auto& row :
         db::query(tx,
                   "SELECT UG, DATAE, COALESCE(CREDI, 0) - COALESCE(DEBIT, 0) AS VALOR FROM CONDIA_TCE "
                   "WHERE BALCO = ? AND IE <= 32 ORDER BY ID",
                   {contaDoTipo(18).balco})) {
        lanca.execute({++id, row["DATAE"].value(), row["VALOR"].value(), row["VALOR"].value(), ++ficha});
        distribui.execute({++idDistribuicao, row["UG"].value(), ficha});
    }
    return lancamentos;
}

}  // namespace zovran::datagen
