#include "core/conciliacao/Conciliacao.h"
#include "core/conciliacao/Comum.h"
#include "core/conciliacao/Estagio.h"

#include "core/comum/Procedimentos.h"
#include "core/layouts/monthly/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <thread>

namespace zovran::conciliacao {

using monthly::MonthlyRun;
namespace L = layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A;

namespace {

using namespace detail;

Filtro filtroEntidade(bool grupo, const QString& entidade) {
    return detail::filtroEntidade(QStringLiteral("D"), grupo, entidade);
}

QString ou(const db::Value& v, const QString& alternativa) {
    const QString s = v.isNull() ? QString() : v.toTrimmed();
    return s.isEmpty() ? alternativa : s;
}

// Kind of an item from the procedure's group: 1 and 2 as they are, 3 and 4 exchanged.
int tipoDoGrupo(int grupo) {
    switch (grupo) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 4;
        case 4:
            return 3;
        default:
            return 0;
    }
}

// The month's last day; the closing months 13 and 14 end on 31 December.
QDate fimDoMes(int mes, int ano) { return QDate(ano, std::min(mes, 12), comum::ultimoDiaDoMesSemFalha(mes, ano)); }

// Ends the marking transaction; a failure rolls it back and is shown.
bool termina(db::Transaction& tx, bool confirma) {
    try {
        if (confirma)
            tx.commit();
        else
            tx.rollback();
        return true;
    } catch (const db::DbError&) {
        if (tx.isActive()) tx.rollback();
        msg::warning(QStringLiteral("Erro ao Gerar o XML!!!!"));
        return false;
    }
}

// An outstanding item of an account as CONCILIA_ZOVRAN gives it with its payment order, supplier
// and transfer, and the identifications of the transfer's accounts; the rows that agree on every
// column but the amounts are summed.
struct Item {
    QString conta;
    db::Value grupo, dtlan, ntransf, cheqn, nome, nomegrupo, ordpg, insmf, contaOrigem, contaDestino, xmlOrigem,
        xmlDestino, ordpgseq;
    Decimal credi{0, 2}, debit{0, 2};

    // The engine's order of the grouped columns.
    int compara(const Item& o) const {
        if (const int c = comparaTexto(conta, o.conta)) return c;
        const db::Value* a[] = {&grupo,       &nome,         &nomegrupo, &dtlan,      &cheqn,   &ordpg,   &insmf,
                                &contaOrigem, &contaDestino, &xmlOrigem, &xmlDestino, &ntransf, &ordpgseq};
        const db::Value* b[] = {&o.grupo,      &o.nome,    &o.nomegrupo,   &o.dtlan,        &o.cheqn,
                                &o.ordpg,      &o.insmf,   &o.contaOrigem, &o.contaDestino, &o.xmlOrigem,
                                &o.xmlDestino, &o.ntransf, &o.ordpgseq};
        for (size_t k = 0; k < std::size(a); ++k)
            if (const int c = detail::compara(*a[k], *b[k])) return c;
        return 0;
    }
};

// The outstanding items of the accounts to stage, by account, from one call of CONCILIA_ZOVRAN
// (the procedure computes every account of the date at each call). An item counts once per bank
// account row of its code outside the "3111" chart, and once per pair of rows of the transfer's
// two accounts (their identifications apart).
QHash<QString, std::vector<Item>> itensDasContas(db::Transaction& tx, const QString& data,
                                                 const std::vector<db::Row>& contas, const Descon& descon) {
    QHash<QString, int> vezes;
    for (const db::Row& c : contas) vezes.insert(c["CONTA"].toTrimmed(), descon.foraDo3111(c["CONTA"].toTrimmed()));
    std::vector<Item> lidos;
    db::forEachRow(tx,
                   "SELECT A.CONTA, A.GRUPO, A.DTLAN, A.NTRANSF, A.CHEQN, A.NOME, A.NOMEGRUPO, A.ORDPG, F.INSMF, "
                   "T.CONTAORIGEM, T.CONTADESTINO, P.ORDPGSEQ, A.CREDI, A.DEBIT FROM CONCILIA_ZOVRAN(?) A "
                   "LEFT JOIN ORDPAG P ON P.ORDPG = A.ORDPG LEFT JOIN DESFOR F ON F.CODIF = P.CODIF "
                   "LEFT JOIN TRANSFERENCIA T ON T.NTRANSF = A.NTRANSF WHERE A.GRUPO <> 0 AND A.GRUPO <> 5",
                   {data}, [&](const db::Row& r) {
                       const QString conta = r.value(0).toTrimmed();
                       const int n = vezes.value(conta, 0);
                       if (n == 0) return;
                       Item base;
                       base.conta = conta;
                       base.grupo = r.value(1);
                       base.dtlan = r.value(2);
                       base.ntransf = r.value(3);
                       base.cheqn = r.value(4);
                       base.nome = r.value(5);
                       base.nomegrupo = r.value(6);
                       base.ordpg = r.value(7);
                       base.insmf = r.value(8);
                       base.contaOrigem = r.value(9);
                       base.contaDestino = r.value(10);
                       base.ordpgseq = r.value(11);
                       for (int v = 0; v < n; ++v) {
                           if (!r.value(12).isNull()) base.credi = base.credi + r.value(12).toDecimal();
                           if (!r.value(13).isNull()) base.debit = base.debit + r.value(13).toDecimal();
                       }
                       const auto identificacoes = [&](const db::Value& c) {
                           std::vector<db::Value> v =
                               c.isNull() ? std::vector<db::Value>() : descon.contasXml(c.toTrimmed());
                           if (v.empty()) v.emplace_back();
                           return v;
                       };
                       for (const db::Value& destino : identificacoes(base.contaDestino))
                           for (const db::Value& origem : identificacoes(base.contaOrigem)) {
                               base.xmlDestino = destino;
                               base.xmlOrigem = origem;
                               lidos.push_back(base);
                           }
                   });
    // Summed as the engine groups: equal columns (texts without trailing blanks) make one item.
    std::stable_sort(lidos.begin(), lidos.end(), [](const Item& a, const Item& b) { return a.compara(b) < 0; });
    QHash<QString, std::vector<Item>> itens;
    for (size_t k = 0; k < lidos.size(); ++k) {
        std::vector<Item>& lista = itens[lidos[k].conta];
        if (!lista.empty() && lista.back().compara(lidos[k]) == 0) {
            lista.back().credi = lista.back().credi + lidos[k].credi;
            lista.back().debit = lista.back().debit + lidos[k].debit;
        } else {
            lista.push_back(std::move(lidos[k]));
        }
    }
    return itens;
}

// The staging of the accounts (their month's rows deleted, the accounts and their items
// inserted), run on a thread of its own while the file is built from the same rows in memory: the
// building does not touch the database meanwhile. A staging without refused rows is committed and
// the transaction started again for the marks.
class Estagiamento {
public:
    Estagiamento(db::Transaction& tx, const QString& exerc, const QString& mm) : tx_(tx), exerc_(exerc), mm_(mm) {}
    ~Estagiamento() { espera(); }
    Estagiamento(const Estagiamento&) = delete;
    Estagiamento& operator=(const Estagiamento&) = delete;

    void apaga(const QString& conta) { apagar_.push_back(conta); }
    void conta(db::Params linha) { contas_.push_back(std::move(linha)); }
    void item(db::Params linha) { itens_.push_back(std::move(linha)); }
    void inicia() {
        thread_ = std::thread([this] { executa(); });
    }
    // Waits for the staging; passes on what it raised. Returns the rows the engine refused.
    int termina() {
        espera();
        if (erro_) std::rethrow_exception(erro_);
        return falhas_;
    }

private:
    void espera() {
        if (thread_.joinable()) thread_.join();
    }
    void executa() {
        try {
            if (!apagar_.empty()) {
                db::Statement apagaItens(tx_,
                                         "DELETE FROM QVL_CONCILIAMOV WHERE EXERC = ? AND MES = ? AND CONTA_TULK = ?");
                db::Statement apagaConta(tx_,
                                         "DELETE FROM QVL_CONCILIA WHERE EXERC = ? AND MES = ? AND CONTA_TULK = ?");
                for (const QString& c : apagar_) {
                    apagaItens.execute({exerc_, mm_, c});
                    apagaConta.execute({exerc_, mm_, c});
                }
            }
            const auto insere = [&](const char* sql, const std::vector<db::Params>& linhas) {
                if (linhas.empty()) return;
                db::Statement st(tx_, sql);
                for (const db::Params& l : linhas) {
                    try {
                        st.execute(l);
                    } catch (const db::DbError&) {
                        ++falhas_;
                    }
                }
            };
            insere(
                "INSERT INTO QVL_CONCILIA (CONTA_TULK, EXERC, MES, BANCO, CONTA_XML, DV_CONTA_XML, AGENCIA_XML, "
                "DV_AGENCIA_XML, SALDO_BANCO, SALDO_CONTABIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                contas_);
            insere(
                "INSERT INTO QVL_CONCILIAMOV (CODMOV, CONTA_TULK, EXERC, MES, TIPO_TAG, DATA, HISTORICO, VALOR) "
                "VALUES (0, ?, ?, ?, ?, ?, ?, ?)",
                itens_);
            if (falhas_ == 0) {
                tx_.commit();
                tx_.start();
            }
        } catch (...) {
            erro_ = std::current_exception();
        }
    }

    db::Transaction& tx_;
    const QString exerc_, mm_;
    std::vector<QString> apagar_;
    std::vector<db::Params> contas_, itens_;
    std::thread thread_;
    int falhas_ = 0;
    std::exception_ptr erro_;
};

// The accounts to reconcile, from one call of CONCILIA: its rows of the accounts selected for
// the month (once per bank account row of the code that passes the conditions), one per account
// in the order of the codes; the groups 0 and 5 summed give the bank and ledger balances.
void contasDoMes(std::vector<db::Row>& linhas, const Descon& descon, QHash<QString, Decimal>& saldos) {
    struct Conta {
        db::Row row;
        std::optional<Decimal> grupo[6];
    };
    std::vector<Conta> contas;
    QHash<QString, size_t> porCodigo;
    for (db::Row& r : linhas) {
        if (r.value(0).isNull()) continue;
        const QString c = r.value(0).toTrimmed();
        const int vezes = descon.contasDoMes(c);
        if (vezes == 0) continue;
        auto it = porCodigo.constFind(c);
        if (it == porCodigo.constEnd()) {
            it = porCodigo.insert(c, contas.size());
            contas.push_back({r, {}});
        }
        const db::Value& g = r.value(1);
        if (g.isNull() || r.value(2).isNull() || (g.toInt() != 0 && g.toInt() != 5)) continue;
        std::optional<Decimal>& s = contas[*it].grupo[g.toInt()];
        for (int n = 0; n < vezes; ++n) s = s ? *s + r.value(2).toDecimal() : r.value(2).toDecimal();
    }
    std::stable_sort(contas.begin(), contas.end(),
                     [](const Conta& a, const Conta& b) { return compara(a.row.value(0), b.row.value(0)) < 0; });
    linhas.clear();
    for (Conta& c : contas) {
        const QString codigo = c.row.value(0).toTrimmed();
        for (int g : {0, 5})
            if (c.grupo[g]) saldos.insert(codigo + u'|' + QString::number(g), *c.grupo[g]);
        linhas.push_back(std::move(c.row));
    }
}

// 4. Header; the document type counts the sent accounts of the "3111" chart too.
void preencheCabecalho(MonthlyRun& run, const L::TXMLConciliacoesBancarias_t& raiz, const Descon& descon,
                       const QString& mexer, int mes) {
    run.setProgressoSecao(0, 1);
    run.Insere(QStringLiteral("Descritor"));
    run.setEstado(monthly::Preenchendo);
    const auto descritor = raiz.Descritor();
    const bool tipoComplemento = descon.enviadas(true);
    monthly::preencheDescritor(descritor, run, mexer,
                               tipoComplemento ? QStringLiteral("Complemento de Conciliações Bancárias")
                                               : QStringLiteral("Conciliações Bancárias Mensais"));
    descritor.setMesExercicio(mes);
    run.setProgressoSecao(1);
    run.setEstado(monthly::Gerado);
}

// 6. Accounts to reconcile and their balances (CONTA + "|" + GRUPO). None when the account query
// fails: its cause is in the error log and the package ends without a file, since a negative
// declaration would claim that the month has no account.
std::optional<std::vector<db::Row>> contasAConciliar(MonthlyRun& run, const QString& data, const Descon& descon,
                                                     QHash<QString, Decimal>& saldos) {
    bool ok = true;
    std::vector<db::Row> contas = run.sql(
        QStringLiteral("DomicilioBancario"), QStringLiteral("SELECT CONTA, GRUPO, SALDO FROM CONCILIA(?)"), {data},
        [&](db::Transaction&, std::vector<db::Row>& linhas) { contasDoMes(linhas, descon, saldos); }, &ok);
    if (!ok) return std::nullopt;
    return contas;
}

// The identification of a bank account in the file: the XML account and agency of its row when
// filled in, else taken from its code and agency.
struct IdentificacaoXml {
    db::Value cx, dvc, ax, dva;
};

IdentificacaoXml identificacaoXml(const db::Row& d, const QString& conta) {
    const QString contaXml = d["CONTA_XML"].toString();
    const QString agenciaXml = d["AGENCIA_XML"].toString();
    const QString digAgencia = comum::SOMENTE_DIGITOS(d["AGENCIA"].toString());
    db::Value cx, dvc, ax, dva;
    if (!emBranco(contaXml)) {
        cx = contaXml;
        if (!emBranco(d["DV_CONTA_XML"].toString())) dvc = d["DV_CONTA_XML"].toString();
    } else {
        cx = comum::SOMENTE_DIGITOS(conta.left(conta.size() - 1));
        dvc = comum::ULTIMA_LETRA(conta);
    }
    if (!emBranco(agenciaXml)) {
        ax = agenciaXml;
        if (!emBranco(d["DVAGENCIA_XML"].toString())) dva = d["DVAGENCIA_XML"].toString();
    } else {
        ax = comum::COMPLETA_ZEROS(5, digAgencia.left(4));
        dva = digAgencia.size() >= 6 ? digAgencia.mid(5, 1) : QStringLiteral("0");
    }
    return {cx, dvc, ax, dva};
}

// An item's description: its document, name and, for a transfer, the two accounts; for a
// payment order the supplier's document and the order.
QString historicoDoItem(const Item& item) {
    const QString cheque = ou(item.cheqn, QStringLiteral("000000"));
    const QString nome = ou(item.nome, item.nomegrupo.isNull() ? QString() : item.nomegrupo.toTrimmed());
    QString historico;
    if (!item.ntransf.isNull() && item.ntransf.toInt() != 0)
        historico = QStringLiteral("DOC N.º ") + cheque + QStringLiteral(" - ") + nome +
                    QStringLiteral(" - TRANSF DA CONTA ") + ou(item.xmlOrigem, ou(item.contaOrigem, QString())) +
                    QStringLiteral(" PARA ") + ou(item.xmlDestino, ou(item.contaDestino, QString()));
    else if (!item.ordpg.isNull() && item.ordpg.toInt() != 0)
        historico = QStringLiteral("DOC.FINANC. ") + cheque + QStringLiteral(" - ") + nome +
                    QStringLiteral(" - DOC.FORNECEDOR ") + ou(item.insmf, QStringLiteral("000000000000000000")) +
                    QStringLiteral(" - ORDEM PAG. ") + ou(item.ordpgseq, QStringLiteral("000000"));
    else
        historico = QStringLiteral("DOC N.º ") + cheque + QStringLiteral(" - ") + nome;
    return historico;
}

// The staging of the month's accounts and the reconciliations of the file, with what they find
// out on the way: the account last positioned on, the errors and the state the file ends in, the
// balanced accounts to mark.
struct Apuracao {
    Apuracao(MonthlyRun& r, const Descon& d, const QString& exerc, const QString& mes)
        : run(r), descon(d), mexer(exerc), mm(mes) {}

    MonthlyRun& run;
    const Descon& descon;
    const QString& mexer;
    const QString& mm;
    QString contaPosicionada;  // the account CdsDescon was last positioned on
    bool erroFlag = false;
    int estadoFinal = monthly::Gerado;
    std::vector<QString> marcadas;  // balanced ledger accounts, in the order of their checks
    QStringList erros;              // the error lines, once the staging is known to stand

    // 5./7./8. The accounts' staged rows replaced: the staging starts on its own thread, and the
    // staged rows in memory follow it.
    void estagia(db::Transaction& tx, const QString& data, const std::vector<db::Row>& contas,
                 const QHash<QString, Decimal>& saldos, Estagio& estagio, std::optional<Estagiamento>& estagiamento) {
        const auto itensPorConta = itensDasContas(tx, data, contas, descon);
        const QSet<QString> jaEstagiadas = estagio.codigos();
        QSet<QString> estagiadas;
        estagiamento.emplace(tx, mexer, mm);
        std::vector<ContaEstagiada> novasContas;
        std::vector<ItemEstagiado> novosItens;
        int n = 0;
        for (const db::Row& c : contas) {
            checaCancel(run);
            const QString conta = c["CONTA"].toTrimmed();
            // Only an account with rows of the month has rows to delete.
            estagiadas.insert(conta);
            if (jaEstagiadas.contains(conta)) estagiamento->apaga(conta);
            const db::Row* dp = descon.primeira(conta);
            if (!dp) {
                run.setProgressoSecao(++n);
                continue;
            }
            contaPosicionada = conta;
            const db::Row& d = *dp;
            const QString banco = bancoDaConta(d);
            const auto [cx, dvc, ax, dva] = identificacaoXml(d, conta);
            const Decimal sb = saldos.value(conta + QStringLiteral("|0"), Decimal(0, 2));
            const Decimal sc = saldos.value(conta + QStringLiteral("|5"), Decimal(0, 2));
            estagiamento->conta({conta, mexer, mm, banco, cx, dvc, ax, dva, sb, sc});
            novasContas.push_back({conta, banco, cx, dvc, ax, dva, sb, sc});

            checaCancel(run);
            estagiaItens(conta, itensPorConta.value(conta), *estagiamento, novosItens);
            run.setProgressoSecao(++n);
        }
        estagiamento->inicia();
        estagio.semContas(estagiadas);
        estagio.contas.insert(estagio.contas.end(), novasContas.begin(), novasContas.end());
        estagio.itens.insert(estagio.itens.end(), novosItens.begin(), novosItens.end());
    }

    // The bank of an account's row; an invalid one is reported and stands as "999".
    QString bancoDaConta(const db::Row& d) {
        QString banco = d["BANCO"].toTrimmed();
        if (!MonthlyRun::VALIDA_BANCO(banco)) {
            run.erro(QStringLiteral("ERRO: MÓDULO CONTAS - CONTA CORRENTE - ") + d["CONTA"].toString() +
                     QStringLiteral(" BANCO INVÁLIDO->") + banco);
            banco = QStringLiteral("999");
            run.setEstado(monthly::DadosIncorretos);
            erroFlag = true;
        }
        return banco;
    }

    // An account's items by kind, a negative amount turned into the opposite kind.
    void estagiaItens(const QString& conta, const std::vector<Item>& itens, Estagiamento& estagiamento,
                      std::vector<ItemEstagiado>& novosItens) {
        for (const Item& item : itens) {
            checaCancel(run);
            const int g = item.grupo.toInt();
            int tipo = tipoDoGrupo(g);
            QString historico = historicoDoItem(item);
            Decimal valor = (g == 1 || g == 4) ? item.credi - item.debit : item.debit - item.credi;
            if (valor.isNegative()) {
                static const int troca[5] = {0, 2, 1, 4, 3};
                tipo = troca[tipo];
                valor = Decimal(0, 2) - valor;
            }
            historico.truncate(255);
            estagiamento.item({conta, mexer, mm, tipo, item.dtlan, historico, valor});
            novosItens.push_back({conta, tipo, historico, item.dtlan, valor});
        }
    }

    // 10. One bank account's reconciliation: its identification, balances and items, and its
    // ledger accounts marked when the totals agree.
    void concilia(const L::TXMLConciliacoesBancarias_t& raiz, const ContaBancaria& b) {
        checaCancel(run);
        const QString banco = b.conta->banco.toString();
        const QString contaXml = b.conta->contaXml.toString();
        const QString dvConta = b.conta->dvConta.toString();
        const QString agencia = b.conta->agencia.toString();
        const QString dvAgencia = b.conta->dvAgencia.toString();

        const auto conc = raiz.Conciliacao().Add();
        const auto dom = conc.DomicilioBancario();
        dom.setBanco(banco);
        dom.setAgencia(agencia);
        if (!dvAgencia.isEmpty()) dom.setDVAgencia(dvAgencia);
        dom.setContaCorrente(contaXml);
        if (!emBranco(dvConta)) dom.setDVContaCorrente(dvConta);
        const Decimal saldoBanco = b.saldoBanco.rescaled(4);
        const Decimal saldoContabil = b.saldoContabil.rescaled(4);
        conc.setSaldoBanco(dois(saldoBanco));
        conc.setSaldoContabil(dois(saldoContabil));

        const std::array<Decimal, 5> soma = escreveItens(conc, b, contaXml, dvConta);
        const Decimal totalBanco = saldoBanco + soma[1] - soma[2];
        const Decimal totalContabil = saldoContabil + soma[3] - soma[4];

        const QString erroBanco =
            QStringLiteral("Ocorreram erros na verificação da Conta Bancária: ") + contaXml + u' ' + dvConta + u'.';
        confereContas(b, erroBanco, totalBanco, totalContabil);
    }

    // The bank account's items, each in the list of its kind; the sums by kind.
    std::array<Decimal, 5> escreveItens(const L::TXMLConciliacao_t& conc, const ContaBancaria& b,
                                        const QString& contaXml, const QString& dvConta) {
        std::array<Decimal, 5> soma = {Decimal(0, 4), Decimal(0, 4), Decimal(0, 4), Decimal(0, 4), Decimal(0, 4)};
        for (const ItemEstagiado* item : b.itens) {
            checaCancel(run);
            const int k = item->tipo.isNull() ? 0 : item->tipo.toInt();
            if (k < 1 || k > 4) {
                // An item of no known kind has no list to go to: it is left out and reported.
                erros.push_back(QStringLiteral("Erro: Movimento sem tipo na Conciliação Bancária da Conta Bancária: ") +
                                contaXml + u' ' + dvConta + QStringLiteral(" (") + item->historico.toString() +
                                QStringLiteral(")."));
                estadoFinal = monthly::DadosIncorretos;
                erroFlag = true;
                continue;
            }
            const Decimal valor = item->valor ? item->valor->rescaled(4) : Decimal(0, 4);
            L::TXMLEventoAjuste_t ev;
            switch (k) {
                case 1:
                    ev = conc.ValoresCredContabNaoBanco().Add();
                    break;
                case 2:
                    ev = conc.ValoresDebContabNaoBanco().Add();
                    break;
                case 3:
                    ev = conc.ValoresCredBancoNaoContab().Add();
                    break;
                default:
                    ev = conc.ValoresDebBancoNaoContab().Add();
                    break;
            }
            soma[k] = soma[k] + valor;
            const QDate dt = item->data.isNull() ? QDate() : item->data.toDate();
            ev.setHistorico(item->historico.toString());
            ev.setData(dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd")) : QString());
            if (dt.isValid() && dt.year() > run.estado().Ano.toInt()) {
                erros.push_back(
                    QStringLiteral("Erro: A data de lançamento não pode ser superior ao exercício (Conta: ") +
                    contaPosicionada + u')');
                estadoFinal = monthly::DadosIncorretos;
                erroFlag = true;
            }
            ev.setValor(dois(valor));
        }
        return soma;
    }

    // The bank account's ledger accounts: each one balanced goes to the marks, a difference or a
    // missing account is an error.
    void confereContas(const ContaBancaria& b, const QString& erroBanco, const Decimal& totalBanco,
                       const Decimal& totalContabil) {
        if (b.membros.empty()) {
            erros.push_back(erroBanco);
            estadoFinal = monthly::DadosIncorretos;
            erroFlag = true;
        }
        for (const QString& conta : b.membros) {
            if (!descon.primeira(conta)) {
                erros.push_back(erroBanco);
                estadoFinal = monthly::DadosIncorretos;
                erroFlag = true;
                continue;
            }
            contaPosicionada = conta;
            if (totalBanco == totalContabil) {
                marcadas.push_back(conta);
            } else {
                erros.push_back(QStringLiteral("Erro: Existe uma diferença de ") +
                                textoDiferenca(totalBanco - totalContabil) +
                                QStringLiteral(" na Conciliação Bancária da Conta: ") + conta + u'.');
                estadoFinal = monthly::DadosIncorretos;
                erroFlag = true;
            }
        }
    }
};

// 12. The balanced accounts marked as sent and locked at the month's last day.
void marcaEnviadas(db::Transaction& tx, const std::vector<QString>& marcadas, const QString& mm, const QDate& fimMes) {
    db::Statement marcaEnviada(tx, "UPDATE DESCON_CONCILIA SET SIT = 'E' WHERE CONTA = ? AND MES = ?");
    db::Statement travaConta(tx, "UPDATE DESCON SET TRAVA_CONCILIA = ? WHERE CONTA = ?");
    for (const QString& conta : marcadas) {
        marcaEnviada.execute({conta, mm});
        travaConta.execute({fimMes, conta});
    }
}

}  // namespace

QString nomeArquivoConciliacao(bool complemento, const QString& ano, const QString& mm, const QString& entidade) {
    return (complemento ? QStringLiteral("ZOVRAN_CONCILIACAO_COMPLEMENTO_") : QStringLiteral("ZOVRAN_CONCILIACAO_")) +
           ano + u'_' + mm + QStringLiteral("_ENT_") + entidade + QStringLiteral(".XML");
}

QString textoDiferenca(const Decimal& v) {
    QString s = v.rescaled(4).toString();
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

Decimal quatroCasas(double v) {
    // nearbyint rounds to the nearest integer, ties to even, in the default rounding mode.
    return Decimal(static_cast<std::int64_t>(std::nearbyint(v * 10000.0)), 4);
}

bool PacoteConciliacao::verifica(MonthlyRun& run) {
    // An earlier package of this run found problems: this one does nothing.
    if (!run.logErrosVazio()) {
        run.processaEventos();
        return false;
    }
    return true;
}

QStringList PacoteConciliacao::gera(MonthlyRun& run) {
    db::Connection& cn = run.conexao();
    const QString mexer = db::scalar(cn, "SELECT FIRST 1 MEXER FROM CADCLI").toString();
    const int ano = mexer.toInt();
    const QString mm = run.MM();
    const int mes = run.mes;
    const QDate fimMes = fimDoMes(mes, ano);
    const QString data = fimMes.toString(QStringLiteral("dd.MM.yyyy"));
    const QString entidade = run.estado().ENTIDADE_SELECIONADA.trimmed();

    try {
        // 1. Mode.
        const bool grupo = modoGrupo(cn);
        const Filtro f = filtroEntidade(grupo, entidade);

        // Every bank account row (CdsDescon), with its selection of the month.
        const Descon descon(cn, f, mm);

        // 2. File kind: accounts of the month already sent, outside the "3111" chart.
        const bool complemento = descon.enviadas(false);
        run.setArquivoAtual(complemento ? QStringLiteral("Complemento de Conciliação Bancária")
                                        : QStringLiteral("Conciliações Bancárias Mensais"));
        // The previous file of that name stays until the new one replaces it whole.
        const QString nomeArquivo = nomeArquivoConciliacao(complemento, run.estado().Ano, mm, entidade);

        // 3. Document, streamed into the file: each reconciliation is released once the next begins.
        layouts::Document documento;
        xml::ArquivoXml arquivo(run.estado().PASTA_XML + nomeArquivo, QString());
        documento.streamTo(arquivo);
        auto raiz = L::newDocument(
            documento, QStringLiteral("ZOVRAN_CONCILIACOESBANCARIASMENSAIS_") + run.anoLayout() + QStringLiteral("_A"));
        raiz.Conciliacao().Stream();

        preencheCabecalho(run, raiz, descon, mexer, mes);

        QHash<QString, Decimal> saldos;
        const std::optional<std::vector<db::Row>> contas = contasAConciliar(run, data, descon, saldos);
        if (!contas) return {};
        checaCancel(run);

        // 5./7./8. Staging, in its own transaction; with no account it is left open and serves the
        // marks. The staged rows of the month are read once and follow the staging in memory.
        db::Transaction tx(cn);
        Estagio estagio = Estagio::le(tx, mexer, mm);
        Apuracao ap(run, descon, mexer, mm);
        std::optional<Estagiamento> estagiamento;  // ends (waits for its thread) before the transaction

        if (contas->empty()) {
            raiz.setDeclaracaoNegativa(QStringLiteral("Nenhum dado a declarar"));
            run.setEstado(monthly::Gerado);
        } else {
            ap.estagia(tx, data, *contas, saldos, estagio, estagiamento);
        }

        // 9. Final state.
        checaCancel(run);

        // 10. Bank accounts from the staged rows, with their items and ledger accounts (in memory,
        // while the staging goes to the database).
        const Conciliacoes conciliacoes(estagio, descon);
        for (const ContaBancaria& b : conciliacoes.bancos) ap.concilia(raiz, b);

        // A staging the engine refused writes no file and no error line.
        if (estagiamento && estagiamento->termina() > 0) {
            tx.rollback();
            msg::warning(QStringLiteral("Erro ao Gerar o XML!!!!"));
            return {};
        }
        for (const QString& e : ap.erros) run.erro(e);

        // 12. With an error no mark stays; without one the balanced accounts are marked as sent and
        // locked at the month's last day.
        if (ap.erroFlag) {
            if (!termina(tx, false)) return {};
        } else if (!ap.marcadas.empty()) {
            marcaEnviadas(tx, ap.marcadas, mm, fimMes);
        }
        run.setEstado(ap.estadoFinal);

        // 14. Save. The marks and locks are committed only once the file is in place: a failed
        // write leaves the accounts selected and unlocked, so the next run delivers them again.
        const QString caminho = run.estado().PASTA_XML + nomeArquivo;
        // A failure is passed on; the marking transaction is rolled back as it leaves this scope.
        monthly::gravaComAvisoColetor([&] { layouts::gravaDocumento(documento, arquivo); });
        if (tx.isActive() && !termina(tx, true)) {
            // The file would stand for accounts that are not marked as sent.
            QFile::remove(caminho);
            return {};
        }
        return {caminho};
    } catch (const Cancelado&) {
        return {};
    }
}

}  // namespace zovran::conciliacao
