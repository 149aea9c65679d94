#pragma once
// The rows of the consistency check: which accounts each rule compares, when it runs, and the
// exact texts it writes. The procedures in RegrasInconsistencias.cpp, RestosPagar.cpp and
// Inconsistencias.cpp walk these tables; a rule is changed here, not in code.
#include "core/reports/RegrasInconsistencias.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zovran::reports::regras {

using Quando = bool (*)(const Execucao&);

// The court's 47.4.3 pairs: final balances that must be identical (SALDOS_IDENTICOS).
struct ParIdentico {
    Quando quando;
    const char* a;
    const char* b;
    const char* solucao;  // empty: none
};
const std::vector<ParIdentico>& paresIdenticos4743();

// The zero, non-zero and equal-total validations of the restos-a-pagar and budget accounts.
struct ValidacaoConta {
    enum class Regra { Zerado, NaoZerado, SomasIguais };
    Quando quando;
    Regra regra;
    QStringList contas;   // list A for SomasIguais
    QStringList contasB;  // list B for SomasIguais
    const char* coluna;
    const char* cabecalho;
    const char* mensagem;  // empty for SomasIguais
};
const std::vector<ValidacaoConta>& validacoesContas();

// The court's 9.5.x tests over the sums of the compensated (C) and budget (O) systems.
struct TesteSistema {
    enum class Teste { SaldoInicial, Movimento, SaldoFinal };
    const char* grupo;
    Teste teste;
    const char* cabecalho;
    const char* mensagem;
};
const std::vector<TesteSistema>& testesSistemas();

// The chart's identities between pairs of final balances (SALDOS_IDENTICOS).
struct ParPcasp {
    const char* a;
    const char* b;
};
const std::vector<ParPcasp>& paresPcasp();

// The guidance written under an account with an inverted balance.
struct LinhaOrientacao {
    int recuo;  // leading blanks
    const char* texto;
};
struct BlocoOrientacao {
    bool (*vale)(const QString& balco, const QString& titco, int mexer);
    std::vector<LinhaOrientacao> linhas;
};
const std::vector<BlocoOrientacao>& blocosOrientacao();

// The conta-corrente details of the restos-a-pagar accounts that may not run inverted.
struct DetalheRestos {
    const char* tag;       // "(14)"
    QStringList prefixos;  // account prefixes
    int sinal;             // 1: SALDO > 0 reported; -1: SALDO < 0 reported
    const char* cabecalho;
    const char* solucao;
    // The row's text from the detail row's fields.
    QString (*linha)(const db::Row& r);
    bool erroNaLista;  // each row also becomes an error-list row
};
const std::vector<DetalheRestos>& detalhesRestos();
extern const char* const kErroDetalhe27;  // the error-list name of a tag-27 detail row

// The six listings of commitments whose amount to pay differs between the accounts module and
// the journal.
struct ListagemRestos {
    enum class Chave { Empenho, EmpenhoSemPkemp, Documento };
    const char* nome;  // what the listing compares (not shown in the findings)
    Quando quando;
    Chave chave;
    QStringList prefixos;     // journal accounts
    bool creditoMenosDebito;  // journal sign
    // the commitments' processed restriction: 'S', 'N' or empty
    QString (*processado)(const Execucao&);
    const char* palavras;  // "PROCESSADO", "NÃO PROCESSADO", "TOTAL"
    int estrelas;          // star and dash lines
    int tracos;
    QString (*segundaLinha)();
    QString (*primeiraLinhaLinha)(const QString& numero, const QString& ano);
    const char* segundaLinhaLinha;  // "  SALDO ... \"DIARIO\": "
    const char* meioSegundaLinha;   // " NO \"CONTAS\"-> PROC: "
};
const std::vector<ListagemRestos>& listagensRestos();

}  // namespace zovran::reports::regras
