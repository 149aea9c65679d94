// The data generator: the same seed gives the same municipality, and what it writes is what the
// data module reads.
#include <gtest/gtest.h>

#include "Instalacao.h"
#include "platform/db/Statement.h"

#include <QSet>

using namespace zovran;

namespace {
bool cnpjValido(QString c) {
    c.remove('.').remove('/').remove('-');
    if (c.size() != 14) return false;
    auto dv = [&](int n) {
        static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int s = 0;
        for (int i = 0; i < n; ++i) s += c[i].digitValue() * (n == 12 ? p1[i] : p2[i]);
        return s % 11 < 2 ? 0 : 11 - s % 11;
    };
    return c[12].digitValue() == dv(12) && c[13].digitValue() == dv(13);
}
}  // namespace

TEST(Generator, DeterministicPerSeedAndScaled) {
    datagen::Opcoes a;
    a.semente = 42;
    a.entidades = 6;
    a.escala = 3;
    const auto m1 = datagen::geraMunicipio(a);
    const auto m2 = datagen::geraMunicipio(a);
    ASSERT_EQ(m1.entidades.size(), 6u);
    ASSERT_EQ(m1.unidades.size(), m2.unidades.size());
    for (size_t i = 0; i < m1.entidades.size(); ++i) {
        EXPECT_EQ(m1.entidades[i].cgc, m2.entidades[i].cgc);
        EXPECT_EQ(m1.entidades[i].nome, m2.entidades[i].nome);
        EXPECT_TRUE(cnpjValido(m1.entidades[i].cgc)) << m1.entidades[i].cgc.toStdString();
    }
    for (size_t i = 0; i < m1.unidades.size(); ++i) EXPECT_EQ(m1.unidades[i].dotacao, m2.unidades[i].dotacao);

    datagen::Opcoes b = a;
    b.semente = 43;
    EXPECT_NE(datagen::geraMunicipio(b).entidades[0].cgc, m1.entidades[0].cgc);

    datagen::Opcoes pequeno = a;
    pequeno.escala = 1;
    EXPECT_LT(datagen::geraMunicipio(pequeno).unidades.size(), m1.unidades.size());
    EXPECT_EQ(m1.cliente.cicloPpa, 3);  // 2015
    EXPECT_EQ(m1.cliente.cgc, m1.entidades[0].cgc);
}

TEST(Generator, InstallationHoldsTheRowsAndTheSettings) {
    datagen::Opcoes op;
    op.semente = 9;
    op.entidades = 4;
    zovran::testing::InstalacaoTeste inst({.anterior = true}, op);
    const auto m = datagen::geraMunicipio(op);

    db::Connection cn;
    cn.open({.database = inst.inst().exercicio});
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM TABEMPRESA").toInt(), 4);
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM TABUNIDADE").toInt(), int(m.unidades.size()));
    EXPECT_EQ(db::scalar(cn, "SELECT CGC FROM CADCLI").toString(), m.cliente.cgc);
    EXPECT_EQ(db::scalar(cn, "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2").toString(), m.entidades[1].nome);
    Decimal soma;
    for (const auto& u : m.unidades) soma += u.dotacao;
    EXPECT_EQ(db::scalar(cn, "SELECT SUM(VALOR) FROM DESORC").toDecimal(), soma);
    // Every unit belongs to an organ (the foreign key holds) and each organ has its main unit.
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(*) FROM TABORGAO O WHERE NOT EXISTS (SELECT 1 FROM TABUNIDADE U "
                         "WHERE U.PODER = O.PODER AND U.ORGAO = O.ORGAO AND U.UNIDADE = '00')")
                  .toInt(),
              0);
    cn.close();

    ini::IniFile tulk(inst.inst().tulkIni);
    EXPECT_EQ(tulk.readString("TULK", "Ano"), "2015");
    ini::IniFile zovran(inst.inst().zovranIni);
    // The list entry: the name padded to 29 characters, then the code at positions 30 to 33.
    const QString siafi = zovran.readString(m.cliente.cgc, "SIAFI_CODIGO");
    EXPECT_EQ(siafi.size(), 33);
    EXPECT_EQ(siafi.mid(29, 4), m.codigoSiafi);
    EXPECT_EQ(siafi.left(29).trimmed(), m.nome);
    EXPECT_FALSE(inst.inst().anterior.isEmpty());

    // The main-module hand-off secrets: four punctuation characters and a text, drawn afresh for
    // every installation (the same seed gives the same data, never the same secrets).
    const QString chave = tulk.readString("TULK", "CHAVE_MODULO_PRINCIPAL");
    ASSERT_EQ(chave.size(), 4);
    for (QChar c : chave)
        EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F && !c.isLetterOrNumber()) << chave.toStdString();
    EXPECT_EQ(tulk.readString("TULK", "AUTENTICACAO_MODULO_PRINCIPAL").size(), 24);
    zovran::testing::InstalacaoTeste outra({}, op);
    ini::IniFile tulk2(outra.inst().tulkIni);
    EXPECT_NE(tulk2.readString("TULK", "AUTENTICACAO_MODULO_PRINCIPAL"),
              tulk.readString("TULK", "AUTENTICACAO_MODULO_PRINCIPAL"));
}

TEST(Generator, OrganAndUnitCodesStayTwoDigitsAtAnyScale) {
    // TABORGAO.ORGAO and TABUNIDADE.UNIDADE hold two characters; every entity keeps an organ.
    struct Caso {
        int escala, entidades;
    };
    for (const Caso c : {Caso{1, 3}, Caso{48, 4}, Caso{105, 3}, Caso{200, 6}, Caso{400, 2}}) {
        datagen::Opcoes op;
        op.escala = c.escala;
        op.entidades = c.entidades;
        const auto m = datagen::geraMunicipio(op);
        QSet<QString> orgaos, unidades;
        QSet<int> entidadesComOrgao;
        for (const auto& o : m.orgaos) {
            EXPECT_EQ(o.orgao.size(), 2) << c.escala << " " << o.orgao.toStdString();
            EXPECT_FALSE(orgaos.contains(o.poder + o.orgao)) << c.escala;
            orgaos.insert(o.poder + o.orgao);
            entidadesComOrgao.insert(o.empresa);
        }
        for (const auto& u : m.unidades) {
            EXPECT_EQ(u.unidade.size(), 2) << c.escala << " " << u.unidade.toStdString();
            EXPECT_TRUE(orgaos.contains(u.poder + u.orgao)) << c.escala;
            EXPECT_FALSE(unidades.contains(u.codlo)) << c.escala;
            EXPECT_LE(u.nome.size(), 100) << c.escala;
            unidades.insert(u.codlo);
        }
        EXPECT_EQ(entidadesComOrgao.size(), c.entidades) << c.escala;
    }
}

TEST(Generator, WhatAMonthlyRunOfTheDemoNeeds) {
    datagen::Opcoes op;
    op.entidades = 2;
    zovran::testing::InstalacaoTeste inst({}, op);
    db::Connection cn;
    cn.open({.database = inst.inst().exercicio});
    // January: the opening and budget entries logged with versions a run accepts.
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(*) FROM PCASP_LOG WHERE REF = '00' AND VRS_EVENTO >= 55 AND "
                         "VRS_EXE = '8.21.16.47' AND (TIPO_LANC LIKE '%INICIAL%' OR TIPO_LANC = 'ORCAMENTO')")
                  .toInt(),
              2);
    // Every entity reports on its own (isolated runs of each, then the joint run).
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM TABEMPRESA WHERE GERA_ZOVRAN <> 'S'").toInt(), 0);
    // Each account selected for a month's reconciliation has cash movement in that month.
    EXPECT_GT(db::scalar(cn, "SELECT COUNT(*) FROM DESCON_CONCILIA").toInt(), 0);
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(*) FROM DESCON_CONCILIA S WHERE NOT EXISTS (SELECT 1 FROM ORDCAI O WHERE "
                         "O.CONTA = S.CONTA AND O.DEBIT + O.CREDI <> 0 AND EXTRACT(MONTH FROM O.DTLAN) = "
                         "CAST(S.MES AS INTEGER))")
                  .toInt(),
              0);
    // Every month of every entity has a reduction, which refers to a commitment of its month.
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(*) FROM DESPES R JOIN DESPES E ON E.PKEMP = R.PKEMPA AND E.TPEM <> 'RD' "
                         "AND EXTRACT(MONTH FROM E.DATAE) = EXTRACT(MONTH FROM R.DATAE) WHERE R.TPEM = 'RD'")
                  .toInt(),
              24);
    // And one sent under another number, and one on an extra-budgetary allocation of account 3211.
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM DESPES WHERE NEMPG_XML IS NOT NULL AND NEMPG_XML <> NEMPG").toInt(),
              24);
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(*) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.EXTRA = 'S' AND "
                         "D.BALCO LIKE '3211%' AND E.TPEM <> 'RD'")
                  .toInt(),
              24);
    // No fixture schemas unless asked for.
    EXPECT_TRUE(inst.inst().xsd.isEmpty());
    EXPECT_TRUE(ini::IniFile(inst.inst().zovranIni).readString("PATH", "XSDOFICIAL").isEmpty());
}

TEST(Generator, WhatTheContasCorrentesFileOfTheDemoNeeds) {
    datagen::Opcoes op;
    op.entidades = 2;
    zovran::testing::InstalacaoTeste inst({}, op);
    db::Connection cn;
    cn.open({.database = inst.inst().exercicio});
    // The bank accounts carry the availability and the bank domicile, the other cash accounts the
    // availability.
    EXPECT_EQ(
        db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE WHERE ESPECIFIC = '(1)(2)' AND BALCO LIKE '11101%'").toInt(),
        6);
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE WHERE ESPECIFIC = '(1)' AND BALCO LIKE '11102%'").toInt(),
              6);
    EXPECT_EQ(db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE WHERE ESPECIFIC IS NOT NULL AND TIPO <> 'A'").toInt(), 0);
    struct Caso {
        const char* oQue;
        const char* sql;  // rows that break it
    };
    const Caso casos[] = {
        {"entry of the availability without a registered source or application code",
         "SELECT COUNT(*) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO WHERE P.ESPECIFIC LIKE '%(1)%' AND ("
         "NOT EXISTS (SELECT 1 FROM FONGRUPO F WHERE F.FONGRUPO = C.FONGRUPO) OR NOT EXISTS (SELECT 1 FROM VINCODIGO V "
         "WHERE V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO) OR C.SEQUENCIA IS NULL OR C.EVENTO IS NULL OR "
         "C.GRUPO IS NULL OR C.DISCRI IS NULL)"},
        {"entry of a bank account without its domicile or with a bank the court does not know",
         "SELECT COUNT(*) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO WHERE P.ESPECIFIC LIKE '%(2)%' AND ("
         "NOT EXISTS (SELECT 1 FROM BANCOS B WHERE B.BANCO = C.BANCO) OR C.AGENCIA IS NULL OR C.DVAGENCIA IS NULL OR "
         "C.CONTA_XML IS NULL OR C.DVCONTA_XML IS NULL)"},
        {"bank account of an entity with two domiciles",
         "SELECT COUNT(*) FROM (SELECT C.BALCO, C.UG FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO WHERE "
         "P.ESPECIFIC LIKE '%(2)%' GROUP BY 1, 2 HAVING COUNT(DISTINCT C.BANCO || C.AGENCIA || C.CONTA_XML) > 1)"},
        {"entry outside every source of funds (the run would repair the whole journal)",
         "SELECT COUNT(*) FROM CONDIA_TCE C WHERE NOT EXISTS (SELECT 1 FROM FONGRUPO F WHERE F.FONGRUPO = C.FONGRUPO)"},
        {"entity whose journal is not locked to the year's end",
         "SELECT COUNT(*) FROM TABEMPRESA WHERE TRAVA IS NULL OR TRAVA <> '2015-12-31'"},
        {"commitment of kinds 28 and 29 in a unit or organ without a court code",
         "SELECT COUNT(*) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO WHERE P.ESPECIFIC IN ('(28)', "
         "'(29)') AND NOT EXISTS (SELECT 1 FROM TABUNIDADE U JOIN TABORGAO O ON O.PODER = U.PODER AND O.ORGAO = "
         "U.ORGAO WHERE U.CODLO = C.CODLO AND U.CODZOVRAN > 0 AND O.CODZOVRAN > 0)"},
    };
    for (const Caso& c : casos) EXPECT_EQ(db::scalar(cn, c.sql).toInt(), 0) << c.oQue;
    EXPECT_GT(db::scalar(cn,
                         "SELECT COUNT(*) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO WHERE "
                         "P.ESPECIFIC LIKE '%(2)%'")
                  .toInt(),
              0);
    // Kind 34 has entries of both competences (the exercise and the year before), kind 35 creditors
    // of each kind of identification.
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(DISTINCT C.ANO_DOC) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = "
                         "C.BALCO WHERE P.ESPECIFIC = '(34)'")
                  .toInt(),
              2);
    EXPECT_EQ(db::scalar(cn,
                         "SELECT COUNT(DISTINCT C.FORN_TIPO) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = "
                         "C.BALCO WHERE P.ESPECIFIC = '(35)'")
                  .toInt(),
              4);
    // The source of group 1 exists; some tagged accounts may not invert their balance.
    EXPECT_EQ(db::scalar(cn, "SELECT FONGRUPO FROM FONGRUPO WHERE CAST(FONGRUPO AS INTEGER) = 1").toString(), "01");
    EXPECT_GT(
        db::scalar(cn, "SELECT COUNT(*) FROM CONPLA_TCE WHERE INVERTE_SALDO = 'N' AND ESPECIFIC IS NOT NULL").toInt(),
        0);

    // Every revenue code of the journal is an analytic code of the court's table of the client's
    // state and year.
    QSet<QString> usados, analiticos;
    for (const auto& r : db::query(cn, "SELECT DISTINCT CODRE FROM CONDIA_TCE WHERE CODRE IS NOT NULL"))
        usados.insert(r["CODRE"].toTrimmed());
    cn.close();
    db::Connection pcasp;
    pcasp.open({.database = inst.inst().pcasp});
    for (const auto& r : db::query(pcasp,
                                   "SELECT CODRE FROM TABRECEITA WHERE UF = 'SP' AND ANO = '2015' AND "
                                   "UTILIZA = 'S' AND TIPO <> 'S'"))
        analiticos.insert(r["CODRE"].toTrimmed());
    EXPECT_FALSE(usados.isEmpty());
    EXPECT_EQ(usados, analiticos);
    EXPECT_GT(db::scalar(pcasp, "SELECT COUNT(*) FROM TABRECEITA WHERE TIPO = 'S'").toInt(), 0);
}
