#pragma once
// The rule procedures of the trial-balance consistency check (INCONSISTENCIAS): the entity
// conditions, the generic balance rules over lists of accounts, the journal-against-accounts
// comparison, the guidance under an inverted account, the financial-asset identities, the error
// list, and the restos-a-pagar and cash rules. Every one of them works inside one run: it reads
// the run's month, year and entity conditions from Execucao, appends its lines to the run's memo
// and sets the run's findings flag. None changes accounting data or shows a box, except the
// restos-a-pagar listings, which announce a failure of their own query before passing it on.
#include "core/comum/Procedimentos.h"
#include "core/reports/Inconsistencias.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace zovran::reports::regras {

// The entities a condition keeps, rendered for whichever column a query needs, so one scope
// serves CONPLA_TCE_MES (A.UG), the budget tables (A.EMPRESA, DESDIS.EMPRESA) and the journal
// (A.UG, CONDIA_TCE.UG) without rewriting SQL text. Entity codes are bound values.
struct Escopo {
    enum class Tipo {
        Todas,            // no condition
        DiferenteDeZero,  // " AND col <> 0 "
        IgualAZero,       // " AND col = 0"
        Lista,            // " AND col IN (?, ...)"; an empty list keeps nothing
    };
    Tipo tipo = Tipo::Todas;
    std::vector<int> entidades;

    comum::SqlFragment para(const QString& coluna) const;
};

// A statement text with its bound values, built piece by piece.
struct Consulta {
    QString sql;
    db::Params params;
    Consulta() = default;
    explicit Consulta(const QString& s) : sql(s) {}
    Consulta& operator<<(const QString& s) {
        sql += s;
        return *this;
    }
    Consulta& operator<<(const char* s) { return *this << QString::fromUtf8(s); }
    Consulta& operator<<(const comum::SqlFragment& f) {
        sql += f.sql;
        params.insert(params.end(), f.params.begin(), f.params.end());
        return *this;
    }
    // One bound value in place of "?".
    Consulta& valor(const db::Value& v) {
        sql += u'?';
        params.push_back(v);
        return *this;
    }
};

// One trial-balance row of the month (CONPLA_TCE_MES) with its account (CONPLA_TCE).
struct LinhaBalancete {
    int ug = 0;
    QString balco, isf;
    Decimal si{0, 4}, deb{0, 4}, cred{0, 4}, sf{0, 4};
    QString titco, dc, tipo, grupo, encerra, inverte, isfPlano, especific;

    bool analitica() const { return tipo == QLatin1String("A"); }
    // The final balance runs against the account's nature; `centavos`: the balance cast to cents.
    bool invertida(bool centavos = false) const;
    bool comeca(std::initializer_list<const char*> prefixos) const;
    // COALESCE(A.ISF, B.IDENTIFICADOR_SUP_FINAN) = 'F'
    bool financeira() const { return (isf.isEmpty() ? isfPlano : isf) == QLatin1String("F"); }
};

// Sums of a set of rows.
struct Totais {
    Decimal si{0, 4}, deb{0, 4}, cred{0, 4}, sf{0, 4};
    void soma(const LinhaBalancete& l) {
        si += l.si;
        deb += l.deb;
        cred += l.cred;
        sf += l.sf;
    }
    // By the names of the rule procedures' sums: SALDO_INICIAL, CREDITO (CREDI), DEBITO (DEBIT),
    // SALDO_FINAL, and SALDO_FINAL2 (credits minus debits in cents).
    Decimal coluna(const QString& nome) const;
};

struct TotalConta {
    QString balco, titco;
    Totais t;
};

using Filtro = std::function<bool(const LinhaBalancete&)>;

// The month's trial balance of the run's entities, read once with one statement; the rules on
// CONPLA_TCE_MES sum and list these rows in memory.
class BalanceteMes {
public:
    void carrega(db::Transaction& tx, int mes, const Escopo& entidades);
    const std::vector<LinhaBalancete>& linhas() const { return linhas_; }  // by account, entity, indicator
    Totais total(const Filtro& f) const;
    // One total per account of the rows kept, in account order.
    std::vector<TotalConta> porConta(const Filtro& f) const;
    // The kept rows, in account order.
    std::vector<const LinhaBalancete*> filtra(const Filtro& f) const;

private:
    std::vector<LinhaBalancete> linhas_;
};

// One run of the rules.
struct Execucao {
    Execucao(db::Connection& c, db::Transaction& t, EstadoInconsistencias& e, QStringList& m)
        : cn(c), tx(t), estado(e), memo(m) {}
    db::Connection& cn;
    db::Transaction& tx;  // every query of the run reads one snapshot
    EstadoInconsistencias& estado;
    QStringList& memo;

    int M = 0;     // the month index
    int tipo = 0;  // 0 isolated, 1 joint, 2 consolidated
    QString editempresa;
    QString Y;    // CADCLI.MEXER as text
    int ano = 0;  // the same as a number
    QString est;  // CADCLI.EST
    QString qvlTipoBalanc;
    QString cgc;

    Escopo filtroUg;         // FILTRO_UG
    Escopo filtroBalancete;  // FILTRO_UG on the month's trial balance (CONPLA_TCE_MES)
    Escopo filtroEmpresa;    // FILTRO_EMPRESA
    Escopo filtroUgDiario;   // FILTRO_UG_DIARIO
    QString expressaoNdoc;   // EXPRESSAO_NDOC
    bool achou = false;      // the findings flag
    BalanceteMes balancete;  // month M under filtroBalancete

    std::vector<db::Row> consulta(const Consulta& c) const { return db::query(tx, c.sql, c.params); }
    // The first row of a query without grouping (a sum: one row, nulls read as 0).
    db::Row linha(const Consulta& c) const;
    void escreve(const QString& l) { memo << l; }
    void escreve(const QStringList& ls) { memo << ls; }
    bool uf(const char* sigla) const { return est == QLatin1String(sigla); }
};

// Amounts in the program's number format.
QString fmt(const Decimal& v);   // "#,##0.00"
QString fmt0(const Decimal& v);  // "#,0.00"
// Rounded to cents (ARREDONDA with two decimals).
Decimal arredonda(const Decimal& v);
// A currency field read with four decimals (null as 0).
Decimal valor(const db::Row& r, const QString& coluna);
// '531700000','532700000'
QString listaContas(const QStringList& contas);
// "->CONTA "BALCO-TITCO" NATUREZA ->D SALDO FINAL:1,234.50"
QString linhaConta(const LinhaBalancete& l, bool comSaldoFinal = true);
QString estrelas(int n);
// The code begins with one of the prefixes.
bool comeca(const QString& balco, std::initializer_list<const char*> prefixos);
QString tracos(int n);

// EMPRESA_MESMO_COD_ZOVRAN: the chosen entity, or every entity that shares its court code for a
// client of SP that groups entities by court code (QVL_TIPOBALANC "G"). An entity text that is
// not a whole number raises the conversion error.
Escopo EMPRESA_MESMO_COD_ZOVRAN(Execucao& x);

void SALDOS_IDENTICOS(Execucao& x, const QStringList& contas, const QString& titulo, const QString& solucao);
void VALOR_ZERADO(Execucao& x, const QStringList& contas, const QString& cabecalho, const QString& mensagem,
                  const QString& coluna);
void VALOR_NAO_ZERADO(Execucao& x, const QStringList& contas, const QString& cabecalho, const QString& mensagem,
                      const QString& coluna);
void SOMAS_IGUAIS(Execucao& x, const QStringList& contasA, const QStringList& contasB, const QString& colunaA,
                  const QString& colunaB, const QString& cabecalho);
void CONFERE_CONTAS_DIARIO(Execucao& x);
// The guidance blocks for an account of the inverted-balance rule.
void ORIENTA_RECONHECIMENTO(Execucao& x, const LinhaBalancete& l);
void CONFERE_ATIVO_FINANCEIRO(Execucao& x);
void ADICIONA_ERRO(EstadoInconsistencias& estado, const QString& numero, const QString& nome, const QString& descricao,
                   const QString& classe);

// The restos-a-pagar and cash rules.
void INVERSOES_RESTOS_PAGAR(Execucao& x);  // inverted restos-a-pagar accounts and their details
void ALERTA_DISPONIBILIDADE(Execucao& x);  // accounts-module cash against the journal's
void LISTAGENS_RESTOS_PAGAR(Execucao& x);  // the six commitment listings

}  // namespace zovran::reports::regras
