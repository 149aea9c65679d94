#pragma once
// A small municipality for the consistency rules, on the bare schema of the municipality builder:
// the client record, entities, the accounts a case needs and the month's trial-balance rows,
// written directly; the journal, commitments and cash rows a case adds itself. Runs
// INCONSISTENCIAS on one window state (error list kept).
#include "core/reports/Inconsistencias.h"
#include "platform/db/Statement.h"
#include "support/Municipio.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>
#include <string>

namespace zovran::test::inconsistencias {

struct Conta {
    QString balco;
    QString titco;
    QString dc = "D";
    QString grupo = "X";
    QString inverte;    // INVERTE_SALDO, empty: null
    QString encerra;    // ENCERRA
    QString isf;        // IDENTIFICADOR_SUP_FINAN
    QString especific;  // ESPECIFIC
};

struct Saldo {
    int mes;
    int ug;
    QString balco;
    QString si = "0";
    QString deb = "0";
    QString cred = "0";
    QString sf;  // empty: si + deb - cred
    QString isf = "P";
};

class Municipio {
public:
    explicit Municipio(const QString& est = "RS", int ano = 2015, const QString& tipoBalanc = "I",
                       const QString& cgc = "11.111.111/0001-11")
        : municipio_(MontagemMunicipio().base(QString())) {
        exec("INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, EMPRESA, QVL_TIPOBALANC) VALUES (?, ?, ?, ?, 1, ?)",
             {cgc, ano, est, "PREFEITURA MUNICIPAL DE TESTE", tipoBalanc});
        entidade(1, 101);
    }

    db::Connection& cn() { return municipio_.cn(); }
    void exec(const QString& sql, const db::Params& p = {}) { db::exec(cn(), sql, p); }

    void entidade(int empresa, int codzovran) {
        exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODZOVRAN) VALUES (?, ?, ?)",
             {empresa, QStringLiteral("ENTIDADE %1").arg(empresa), codzovran});
    }
    static db::Value nulo(const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); }
    void conta(const Conta& c) {
        exec(
            "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, INVERTE_SALDO, ENCERRA, IDENTIFICADOR_SUP_FINAN, "
            "ESPECIFIC) VALUES (?, ?, ?, 'A', ?, ?, ?, ?, ?)",
            {c.balco, c.titco, c.dc, c.grupo, nulo(c.inverte), nulo(c.encerra), nulo(c.isf), nulo(c.especific)});
    }
    void saldo(const Saldo& s) {
        const Decimal si = Decimal::parse(s.si), d = Decimal::parse(s.deb), c = Decimal::parse(s.cred);
        const Decimal sf = s.sf.isEmpty() ? si + d - c : Decimal::parse(s.sf);
        exec(
            "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?)",
            {s.mes, s.ug, s.balco, s.isf, si, d, c, sf});
    }
    // A journal entry (CONDIA_TCE) with the columns a case names.
    void lancamento(const QHash<QString, db::Value>& campos) {
        QStringList cols{"ID"}, marks{"?"};
        db::Params p{++idDiario_};
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            cols << it.key();
            marks << "?";
            p.push_back(it.value());
        }
        exec("INSERT INTO CONDIA_TCE (" + cols.join(',') + ") VALUES (" + marks.join(',') + ")", p);
    }

    reports::ResultadoInconsistencias roda(int mes, int tipo = 0, const QString& entidade = "1",
                                           const reports::TotaisSaldos& totais = {}) {
        reports::EntradaInconsistencias e;
        e.mes = mes;
        e.tipo = tipo;
        e.editempresa = entidade;
        e.cds_saldos = totais;
        e.ini = [this](const QString& s, const QString& k) { return ini.value(s + '/' + k); };
        return reports::INCONSISTENCIAS(cn(), e, estado, memo);
    }
    std::string texto() const { return memo.join('\n').toStdString(); }

    reports::EstadoInconsistencias estado;
    QStringList memo;
    QHash<QString, QString> ini;

private:
    test::Municipio municipio_;
    int idDiario_ = 0;
};

// Processed restos a pagar of 500.00 in the journal's trial balance of the month, with the
// financial liability and the availability that keep the chart's identities.
inline void restosProcessados(Municipio& m, int mes) {
    m.conta({"632100001", "RP PROCESSADOS A PAGAR", "C"});
    m.conta({"213110100", "FORNECEDORES", "C", "X", "", "", "F"});
    m.conta({"821110100", "DISPONIBILIDADE POR DESTINACAO", "D"});
    m.saldo({mes, 1, "632100001", "0", "0", "500"});
    m.saldo({mes, 1, "213110100", "0", "0", "500", "", "F"});
    m.saldo({mes, 1, "821110100", "0", "500", "0"});
}

inline QString estrelas(int n) { return QString(n, '*'); }
inline QString tracos(int n) { return QString(n, '-'); }
inline std::string linhas(const QStringList& l) { return l.join('\n').toStdString(); }

}  // namespace zovran::test::inconsistencias
