#include "core/conciliacao/Conciliacao.h"
#include "core/conciliacao/Comum.h"

#include "core/layouts/monthly/ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A.h"
#include "core/xml/GravaXml.h"
#include "core/xml/Procedimentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace zovran::conciliacao {

using monthly::MonthlyRun;
namespace L = layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A;

namespace {

using namespace detail;

Filtro filtroEntidade(bool grupo, const QString& entidade) { return detail::filtroEntidade(QStringLiteral("D"), grupo, entidade); }

QString ou(const db::Field& f, const QString& alternativa) {
    const QString s = f.isNull() ? QString() : f.toTrimmed();
    return s.isEmpty() ? alternativa : s;
}

// Kind of an item from the procedure's group: 1 and 2 as they are, 3 and 4 exchanged.
int tipoDoGrupo(int grupo) {
    switch (grupo) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 3;
    default: return 0;
    }
}

// The month's last day; the closing months 13 and 14 end on 31 December.
QDate fimDoMes(int mes, int ano) { return QDate(ano, std::min(mes, 12), monthly::ULTIMO_DIA_MES(mes, ano)); }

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

// The engine compares texts without their trailing blanks.
QString semBrancosFinais(QString s) {
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

// A bank identification as the staged rows are matched on it: bank, agency and account number,
// and the two check digits, a blank one standing for a blank or missing one. None when the bank,
// agency or account number is missing (such a row matches nothing).
std::optional<QString> chaveBanco(const db::Row& r) {
    for (const char* c : {"BANCO", "AGENCIA_XML", "CONTA_XML"})
        if (r[c].isNull()) return std::nullopt;
    const auto dv = [&](const char* c) {
        const db::Field f = r[c];
        return f.isNull() || emBranco(f.toString()) ? QString() : semBrancosFinais(f.toString());
    };
    return semBrancosFinais(r["BANCO"].toString()) + u'|' + semBrancosFinais(r["AGENCIA_XML"].toString()) + u'|' +
           semBrancosFinais(r["CONTA_XML"].toString()) + u'|' + dv("DV_AGENCIA_XML") + u'|' + dv("DV_CONTA_XML");
}

using Grupos = QHash<QString, std::vector<db::Row>>;

// The rows of a group; none when the key is missing or has no rows.
const std::vector<db::Row>& doGrupo(const Grupos& grupos, const std::optional<QString>& chave) {
    static const std::vector<db::Row> nenhum;
    if (!chave) return nenhum;
    const auto it = grupos.constFind(*chave);
    return it == grupos.constEnd() ? nenhum : *it;
}

// The rows of a query by bank identification, in the query's order.
void agrupaPorBanco(db::Transaction& tx, const QString& sql, const db::Params& params, Grupos& grupos) {
    db::forEachRow(tx, sql, params, [&](const db::Row& r) {
        if (const auto chave = chaveBanco(r)) grupos[*chave].push_back(r);
    });
}

// The staged items of an exercise and month, summed by bank identification (blank check digits
// together), kind, date and description.
const QString kItensDoMes = QStringLiteral(
    "SELECT X.BANCO, X.AGENCIA_XML, X.CONTA_XML, X.DV_AGENCIA_XML, X.DV_CONTA_XML, X.TIPO_TAG, X.HISTORICO, X.DATA, "
    "SUM(X.VALOR) AS VALOR FROM (SELECT Q.BANCO, Q.AGENCIA_XML, Q.CONTA_XML, "
    "CASE WHEN TRIM(COALESCE(Q.DV_AGENCIA_XML, '')) = '' THEN '' ELSE Q.DV_AGENCIA_XML END AS DV_AGENCIA_XML, "
    "CASE WHEN TRIM(COALESCE(Q.DV_CONTA_XML, '')) = '' THEN '' ELSE Q.DV_CONTA_XML END AS DV_CONTA_XML, "
    "M.TIPO_TAG, M.HISTORICO, M.DATA, M.VALOR FROM QVL_CONCILIAMOV M INNER JOIN QVL_CONCILIA Q ON "
    "Q.CONTA_TULK = M.CONTA_TULK AND Q.EXERC = M.EXERC AND Q.MES = M.MES WHERE M.EXERC = ? AND M.MES = ?) X "
    "GROUP BY X.BANCO, X.AGENCIA_XML, X.CONTA_XML, X.DV_AGENCIA_XML, X.DV_CONTA_XML, X.TIPO_TAG, X.DATA, X.HISTORICO "
    "ORDER BY X.BANCO, X.AGENCIA_XML, X.CONTA_XML, X.DV_AGENCIA_XML, X.DV_CONTA_XML, X.TIPO_TAG, X.DATA, X.HISTORICO");

// The outstanding items of the accounts to stage, by account, from one call of CONCILIA_ZOVRAN:
// the procedure computes every account of the date at each call.
Grupos itensDasContas(db::Transaction& tx, const QString& data, const std::vector<db::Row>& contas) {
    QSet<QString> escolhidas;
    for (const db::Row& c : contas) escolhidas.insert(c["CONTA"].toTrimmed());
    Grupos itens;
    db::forEachRow(
        tx,
        "SELECT A.CONTA, A.GRUPO, A.DTLAN, A.NTRANSF, A.CHEQN, A.NOME, A.NOMEGRUPO, A.ORDPG, F.INSMF, "
        "T.CONTAORIGEM, T.CONTADESTINO, TD.CONTA_XML AS XML_DESTINO, TOR.CONTA_XML AS XML_ORIGEM, "
        "P.ORDPGSEQ, CAST(SUM(COALESCE(A.CREDI, 0)) AS NUMERIC(15,2)) AS CREDI, "
        "CAST(SUM(COALESCE(A.DEBIT, 0)) AS NUMERIC(15,2)) AS DEBIT "
        "FROM CONCILIA_ZOVRAN(?) A INNER JOIN DESCON D ON D.CONTA = A.CONTA "
        "LEFT JOIN ORDPAG P ON P.ORDPG = A.ORDPG LEFT JOIN DESFOR F ON F.CODIF = P.CODIF "
        "LEFT JOIN TRANSFERENCIA T ON T.NTRANSF = A.NTRANSF "
        "LEFT JOIN DESCON TD ON TD.CONTA = T.CONTADESTINO LEFT JOIN DESCON TOR ON TOR.CONTA = T.CONTAORIGEM "
        "WHERE D.BALCO NOT LIKE '3111%' AND A.GRUPO <> 0 AND A.GRUPO <> 5 "
        "GROUP BY A.CONTA, A.GRUPO, A.NOME, A.NOMEGRUPO, A.DTLAN, A.CHEQN, A.ORDPG, F.INSMF, "
        "T.CONTAORIGEM, T.CONTADESTINO, TOR.CONTA_XML, TD.CONTA_XML, A.NTRANSF, P.ORDPGSEQ",
        {data}, [&](const db::Row& item) {
            const QString conta = semBrancosFinais(item["CONTA"].toString());
            if (escolhidas.contains(conta)) itens[conta].push_back(item);
        });
    return itens;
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
    const QString entidade = run.ENTIDADE_SELECIONADA.trimmed();

    try {
        // 1. Mode.
        const bool grupo = modoGrupo(cn);
        const Filtro f = filtroEntidade(grupo, entidade);

        // 2. File kind: accounts of the month already sent.
        const QString enviadas = QStringLiteral(
            "SELECT FIRST 1 D.CONTA FROM DESCON D INNER JOIN DESCON_CONCILIA DC ON DC.CONTA = D.CONTA "
            "WHERE DC.MES = ? AND DC.SIT = 'E'");
        const bool complemento =
            !db::query(cn, enviadas + QStringLiteral(" AND D.BALCO NOT LIKE '3111%'") + f.sql, junta({mm}, f.params))
                 .empty();
        run.setArquivoAtual(complemento ? QStringLiteral("Complemento de Conciliação Bancária")
                                        : QStringLiteral("Conciliações Bancárias Mensais"));
        // The previous file of that name stays until the new one replaces it whole.
        const QString nomeArquivo = nomeArquivoConciliacao(complemento, run.Ano, mm, entidade);

        // 3. Document, streamed into the file: each reconciliation is released once the next begins.
        layouts::Document documento;
        xml::ArquivoXml arquivo(run.PASTA_XML + nomeArquivo, QString());
        documento.streamTo(arquivo);
        auto raiz = L::newDocument(documento, QStringLiteral("ZOVRAN_CONCILIACOESBANCARIASMENSAIS_") +
                                                  run.anoLayout() + QStringLiteral("_A"));
        raiz.Conciliacao().Stream();

        // 4. Header.
        run.setProgressoSecao(0, 1);
        run.Insere(QStringLiteral("Descritor"));
        run.setEstado(run.i, monthly::Preenchendo);
        const auto descritor = raiz.Descritor();
        const bool tipoComplemento = !db::query(cn, enviadas + f.sql, junta({mm}, f.params)).empty();
        const QDate hoje = run.config().hoje.isValid() ? run.config().hoje : QDate::currentDate();
        descritor.setAnoExercicio(mexer);
        descritor.setTipoDocumento(tipoComplemento ? QStringLiteral("Complemento de Conciliações Bancárias")
                                                   : QStringLiteral("Conciliações Bancárias Mensais"));
        descritor.setEntidade(run.CODIGO_ENTIDADE_ZOVRAN.trimmed().toInt());
        descritor.setMunicipio(run.CODIGO_MUNICIPIO);
        descritor.setDataCriacaoXML(hoje.toString(QStringLiteral("yyyy-MM-dd")));
        descritor.setMesExercicio(mes);
        run.setProgressoSecao(1);
        run.setEstado(run.i, monthly::Gerado);

        // 6. Accounts to reconcile and their balances. When the account query fails its cause is
        // in the error log and the package ends without a file: a negative declaration would
        // claim that the month has no account.
        bool ok = true;
        const std::vector<db::Row> contas = run.sql(
            QStringLiteral("DomicilioBancario"),
            QStringLiteral("SELECT DISTINCT C.CONTA FROM CONCILIA(?) C INNER JOIN DESCON D ON D.CONTA = C.CONTA "
                           "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA INNER JOIN DESCON_CONCILIA DC ON "
                           "DC.CONTA = C.CONTA WHERE D.BALCO NOT LIKE '3111%'") +
                f.sql + QStringLiteral(" AND DC.SIT = 'S' AND DC.MES = ? ORDER BY C.CONTA"),
            junta(junta({data}, f.params), {mm}), &ok);
        if (!ok) return {};
        QHash<QString, Decimal> saldos;  // CONTA + "|" + GRUPO
        if (!contas.empty()) {
            for (const auto& s : db::query(cn,
                                           QStringLiteral("SELECT C.CONTA, C.GRUPO, CAST(SUM(C.SALDO) AS NUMERIC(15,2)) "
                                                          "AS SALDO FROM CONCILIA(?) C INNER JOIN DESCON D ON D.CONTA = "
                                                          "C.CONTA INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA "
                                                          "WHERE D.BALCO NOT LIKE '3111%'") +
                                               f.sql + QStringLiteral(" AND C.GRUPO IN (0, 5) GROUP BY C.CONTA, C.GRUPO"),
                                           junta({data}, f.params)))
                saldos.insert(s["CONTA"].toTrimmed() + u'|' + QString::number(s["GRUPO"].toInt()),
                              s["SALDO"].isNull() ? Decimal(0, 2) : s["SALDO"].toDecimal());
        }
        checaCancel(run);

        // Every bank account row, by its code (CdsDescon).
        QHash<QString, db::Row> descon;
        for (auto& d : db::query(cn, "SELECT * FROM DESCON WHERE CONTA IS NOT NULL")) {
            const QString c = d["CONTA"].toTrimmed();
            if (!descon.contains(c)) descon.insert(c, std::move(d));
        }
        QString contaPosicionada;  // the account CdsDescon was last positioned on
        bool erroFlag = false;

        // 5./7./8. Staging, in its own transaction; with no account it is left open and serves the marks.
        db::Transaction tx(cn);
        if (contas.empty()) {
            raiz.setDeclaracaoNegativa(QStringLiteral("Nenhum dado a declarar"));
            run.setEstado(run.i, monthly::Gerado);
        } else {
            const Grupos itensPorConta = itensDasContas(tx, data, contas);
            db::Statement apagaItens(tx, "DELETE FROM QVL_CONCILIAMOV WHERE EXERC = ? AND MES = ? AND CONTA_TULK = ?");
            db::Statement apagaConta(tx, "DELETE FROM QVL_CONCILIA WHERE EXERC = ? AND MES = ? AND CONTA_TULK = ?");
            db::Statement insereConta(tx,
                                      "INSERT INTO QVL_CONCILIA (CONTA_TULK, EXERC, MES, BANCO, CONTA_XML, DV_CONTA_XML, "
                                      "AGENCIA_XML, DV_AGENCIA_XML, SALDO_BANCO, SALDO_CONTABIL) VALUES (?, ?, ?, ?, ?, "
                                      "?, ?, ?, ?, ?)");
            db::Statement insereItem(tx,
                                     "INSERT INTO QVL_CONCILIAMOV (CODMOV, CONTA_TULK, EXERC, MES, TIPO_TAG, DATA, "
                                     "HISTORICO, VALOR) VALUES (0, ?, ?, ?, ?, ?, ?, ?)");
            int falhas = 0;
            int n = 0;
            for (const db::Row& c : contas) {
                checaCancel(run);
                const QString conta = c["CONTA"].toTrimmed();
                apagaItens.execute({mexer, mm, conta});
                apagaConta.execute({mexer, mm, conta});
                const auto it = descon.constFind(conta);
                if (it == descon.constEnd()) {
                    run.setProgressoSecao(++n);
                    continue;
                }
                contaPosicionada = conta;
                const db::Row& d = *it;
                QString banco = d["BANCO"].toTrimmed();
                if (!MonthlyRun::VALIDA_BANCO(banco)) {
                    run.erro(QStringLiteral("ERRO: MÓDULO CONTAS - CONTA CORRENTE - ") + d["CONTA"].toString() +
                             QStringLiteral(" BANCO INVÁLIDO->") + banco);
                    banco = QStringLiteral("999");
                    run.setEstado(run.i, monthly::DadosIncorretos);
                    erroFlag = true;
                }
                const QString contaXml = d["CONTA_XML"].toString();
                const QString agenciaXml = d["AGENCIA_XML"].toString();
                const QString digAgencia = xml::SOMENTE_DIGITOS(d["AGENCIA"].toString());
                db::Value cx, dvc, ax, dva;
                if (!emBranco(contaXml)) {
                    cx = contaXml;
                    if (!emBranco(d["DV_CONTA_XML"].toString())) dvc = d["DV_CONTA_XML"].toString();
                } else {
                    cx = xml::SOMENTE_DIGITOS(conta.left(conta.size() - 1));
                    dvc = xml::ULTIMA_LETRA(conta);
                }
                if (!emBranco(agenciaXml)) {
                    ax = agenciaXml;
                    if (!emBranco(d["DVAGENCIA_XML"].toString())) dva = d["DVAGENCIA_XML"].toString();
                } else {
                    ax = xml::COMPLETA_ZEROS(5, digAgencia.left(4));
                    dva = digAgencia.size() >= 6 ? digAgencia.mid(5, 1) : QStringLiteral("0");
                }
                const Decimal sb = saldos.value(conta + QStringLiteral("|0"), Decimal(0, 2));
                const Decimal sc = saldos.value(conta + QStringLiteral("|5"), Decimal(0, 2));
                try {
                    insereConta.execute({conta, mexer, mm, banco, cx, dvc, ax, dva, sb, sc});
                } catch (const db::DbError&) {
                    ++falhas;
                }

                checaCancel(run);
                for (const db::Row& item : doGrupo(itensPorConta, conta)) {
                    checaCancel(run);
                    const int g = item["GRUPO"].toInt();
                    int tipo = tipoDoGrupo(g);
                    const QString cheque = ou(item["CHEQN"], QStringLiteral("000000"));
                    const QString nome = ou(item["NOME"], item["NOMEGRUPO"].isNull() ? QString()
                                                                                     : item["NOMEGRUPO"].toTrimmed());
                    QString historico;
                    if (!item["NTRANSF"].isNull() && item["NTRANSF"].toInt() != 0)
                        historico = QStringLiteral("DOC N.º ") + cheque + QStringLiteral(" - ") + nome +
                                    QStringLiteral(" - TRANSF DA CONTA ") +
                                    ou(item["XML_ORIGEM"], ou(item["CONTAORIGEM"], QString())) +
                                    QStringLiteral(" PARA ") +
                                    ou(item["XML_DESTINO"], ou(item["CONTADESTINO"], QString()));
                    else if (!item["ORDPG"].isNull() && item["ORDPG"].toInt() != 0)
                        historico = QStringLiteral("DOC.FINANC. ") + cheque + QStringLiteral(" - ") + nome +
                                    QStringLiteral(" - DOC.FORNECEDOR ") +
                                    ou(item["INSMF"], QStringLiteral("000000000000000000")) +
                                    QStringLiteral(" - ORDEM PAG. ") + ou(item["ORDPGSEQ"], QStringLiteral("000000"));
                    else
                        historico = QStringLiteral("DOC N.º ") + cheque + QStringLiteral(" - ") + nome;
                    const Decimal cr = item["CREDI"].toDecimal();
                    const Decimal de = item["DEBIT"].toDecimal();
                    Decimal valor = (g == 1 || g == 4) ? cr - de : de - cr;
                    if (valor.isNegative()) {
                        static const int troca[5] = {0, 2, 1, 4, 3};
                        tipo = troca[tipo];
                        valor = Decimal(0, 2) - valor;
                    }
                    try {
                        insereItem.execute(
                                {conta, mexer, mm, tipo, item["DTLAN"].value(), historico.left(255), valor});
                    } catch (const db::DbError&) {
                        ++falhas;
                    }
                }
                run.setProgressoSecao(++n);
            }
            if (falhas > 0) {
                tx.rollback();
                msg::warning(QStringLiteral("Erro ao Gerar o XML!!!!"));
                return {};
            }
            tx.commit();
            tx.start();
        }

        // 9. Final state.
        int estadoFinal = monthly::Gerado;
        checaCancel(run);

        // 10. Bank accounts from the staged rows.
        const auto bancos = db::query(
            tx,
            QStringLiteral("SELECT Q.BANCO, Q.CONTA_XML, Q.DV_CONTA_XML, Q.AGENCIA_XML, Q.DV_AGENCIA_XML, "
                           "CAST(COALESCE(SUM(Q.SALDO_BANCO), 0) AS NUMERIC(15,2)) AS SALDO_BANCO, "
                           "CAST(COALESCE(SUM(Q.SALDO_CONTABIL), 0) AS NUMERIC(15,2)) AS SALDO_CONTABIL "
                           "FROM QVL_CONCILIA Q INNER JOIN DESCON D ON D.CONTA = Q.CONTA_TULK "
                           "INNER JOIN DESCON_CONCILIA DC ON DC.CONTA = Q.CONTA_TULK AND DC.SIT = 'S' AND DC.MES = ? "
                           "WHERE Q.EXERC = ? AND Q.MES = ?") +
                f.sql +
                QStringLiteral(" GROUP BY Q.BANCO, Q.CONTA_XML, Q.DV_CONTA_XML, Q.AGENCIA_XML, Q.DV_AGENCIA_XML "
                               "ORDER BY Q.BANCO, Q.CONTA_XML, Q.DV_CONTA_XML, Q.AGENCIA_XML, Q.DV_AGENCIA_XML"),
            junta({mm, mexer, mm}, f.params));

        // The staged items of the month (summed by kind, date and description) and the ledger
        // accounts of the run's exercise, month and entities, each by bank identification.
        Grupos itensPorBanco, membrosPorBanco;
        if (!bancos.empty()) {
            agrupaPorBanco(tx, kItensDoMes, {mexer, mm}, itensPorBanco);
            agrupaPorBanco(tx,
                           QStringLiteral("SELECT Q.CONTA_TULK, Q.BANCO, Q.AGENCIA_XML, Q.CONTA_XML, Q.DV_AGENCIA_XML, "
                                          "Q.DV_CONTA_XML FROM QVL_CONCILIA Q INNER JOIN DESCON D ON D.CONTA = "
                                          "Q.CONTA_TULK WHERE Q.EXERC = ? AND Q.MES = ?") +
                               f.sql + QStringLiteral(" ORDER BY Q.CONTA_TULK"),
                           junta({mexer, mm}, f.params), membrosPorBanco);
        }
        db::Statement marcaEnviada(tx, "UPDATE DESCON_CONCILIA SET SIT = 'E' WHERE CONTA = ? AND MES = ?");
        db::Statement travaConta(tx, "UPDATE DESCON SET TRAVA_CONCILIA = ? WHERE CONTA = ?");

        for (const db::Row& b : bancos) {
            checaCancel(run);
            const QString banco = b["BANCO"].toString();
            const QString contaXml = b["CONTA_XML"].toString();
            const QString dvConta = b["DV_CONTA_XML"].toString();
            const QString agencia = b["AGENCIA_XML"].toString();
            const QString dvAgencia = b["DV_AGENCIA_XML"].toString();

            const auto conc = raiz.Conciliacao().Add();
            const auto dom = conc.DomicilioBancario();
            dom.setBanco(banco);
            dom.setAgencia(agencia);
            if (!dvAgencia.isEmpty()) dom.setDVAgencia(dvAgencia);
            dom.setContaCorrente(contaXml);
            if (!emBranco(dvConta)) dom.setDVContaCorrente(dvConta);
            const Decimal saldoBanco = b["SALDO_BANCO"].toDecimal().rescaled(4);
            const Decimal saldoContabil = b["SALDO_CONTABIL"].toDecimal().rescaled(4);
            conc.setSaldoBanco(dois(saldoBanco));
            conc.setSaldoContabil(dois(saldoContabil));

            const std::optional<QString> chave = chaveBanco(b);
            const std::vector<db::Row>& itens = doGrupo(itensPorBanco, chave);
            const std::vector<db::Row>& membros = doGrupo(membrosPorBanco, chave);

            Decimal soma[5] = {Decimal(0, 4), Decimal(0, 4), Decimal(0, 4), Decimal(0, 4), Decimal(0, 4)};
            for (const db::Row& item : itens) {
                checaCancel(run);
                const int k = item["TIPO_TAG"].isNull() ? 0 : item["TIPO_TAG"].toInt();
                if (k < 1 || k > 4) {
                    // An item of no known kind has no list to go to: it is left out and reported.
                    run.erro(QStringLiteral("Erro: Movimento sem tipo na Conciliação Bancária da Conta Bancária: ") +
                             contaXml + u' ' + dvConta + QStringLiteral(" (") + item["HISTORICO"].toString() +
                             QStringLiteral(")."));
                    estadoFinal = monthly::DadosIncorretos;
                    erroFlag = true;
                    continue;
                }
                const Decimal valor = item["VALOR"].isNull() ? Decimal(0, 4) : item["VALOR"].toDecimal().rescaled(4);
                layouts::ZOVRAN_CONCILIACOESBANCARIASMENSAIS_2013_A::TXMLEventoAjuste_t ev;
                switch (k) {
                case 1: ev = conc.ValoresCredContabNaoBanco().Add(); break;
                case 2: ev = conc.ValoresDebContabNaoBanco().Add(); break;
                case 3: ev = conc.ValoresCredBancoNaoContab().Add(); break;
                default: ev = conc.ValoresDebBancoNaoContab().Add(); break;
                }
                soma[k] = soma[k] + valor;
                const QDate dt = item["DATA"].isNull() ? QDate() : item["DATA"].toDate();
                ev.setHistorico(item["HISTORICO"].toString());
                ev.setData(dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd")) : QString());
                if (dt.isValid() && dt.year() > run.Ano.toInt()) {
                    run.erro(QStringLiteral("Erro: A data de lançamento não pode ser superior ao exercício (Conta: ") +
                             contaPosicionada + u')');
                    estadoFinal = monthly::DadosIncorretos;
                    erroFlag = true;
                }
                ev.setValor(dois(valor));
            }

            const Decimal totalBanco = saldoBanco + soma[1] - soma[2];
            const Decimal totalContabil = saldoContabil + soma[3] - soma[4];

            const QString erroBanco = QStringLiteral("Ocorreram erros na verificação da Conta Bancária: ") + contaXml +
                                      u' ' + dvConta + u'.';
            if (membros.empty()) {
                run.erro(erroBanco);
                estadoFinal = monthly::DadosIncorretos;
                erroFlag = true;
            }
            for (const db::Row& m : membros) {
                const QString conta = m["CONTA_TULK"].toTrimmed();
                if (!descon.contains(conta)) {
                    run.erro(erroBanco);
                    estadoFinal = monthly::DadosIncorretos;
                    erroFlag = true;
                    continue;
                }
                contaPosicionada = conta;
                if (totalBanco == totalContabil) {
                    marcaEnviada.execute({conta, mm});
                    travaConta.execute({fimMes, conta});
                } else {
                    run.erro(QStringLiteral("Erro: Existe uma diferença de ") +
                             textoDiferenca(totalBanco - totalContabil) +
                             QStringLiteral(" na Conciliação Bancária da Conta: ") + conta + u'.');
                    estadoFinal = monthly::DadosIncorretos;
                    erroFlag = true;
                }
            }
        }

        // 12. With an error no mark stays.
        if (erroFlag && !termina(tx, false)) return {};
        run.setEstado(run.i, estadoFinal);

        // 14. Save. The marks and locks are committed only once the file is in place: a failed
        // write leaves the accounts selected and unlocked, so the next run delivers them again.
        const QString caminho = run.PASTA_XML + nomeArquivo;
        try {
            layouts::gravaDocumento(documento, arquivo);
        } catch (...) {
            // Passed on; the marking transaction is rolled back as the error leaves this scope.
            msg::warning(QStringLiteral("Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!"));
            throw;
        }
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
