// The restos-a-pagar and cash rules of the consistency check: inverted restos-a-pagar accounts
// and their conta-corrente details (clients in SP), the cash-availability alert (every client)
// and the listings of commitments whose amount to pay differs between the accounts module and
// the journal.
#include "core/reports/RegrasInconsistencias.h"
#include "core/reports/TabelasInconsistencias.h"
#include "core/reports/UAuxiliar.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QDate>
#include <QHash>

namespace zovran::reports::regras {

namespace {

const QString kImpeditivo = QStringLiteral("****************************** (IMPEDITIVO) ****************************");
const QString kSolucaoRazao = QStringLiteral(
    "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ SALDO INICIAL E SE OS SEUS "
    "LANÇAMENTOS ESTÃO CORRETOS!");

// "(COL LIKE 'p1%' OR COL LIKE 'p2%')"
QString prefixos(const QString& coluna, const QStringList& ps) {
    // The prefixes go into the SQL text itself, not into bound parameters, so pass only literals
    // such as those of the tables. An empty list yields "()", which is not a valid condition.
    QStringList l;
    for (const QString& p : ps) l << coluna + QStringLiteral(" LIKE '") + p + QStringLiteral("%'");
    return u'(' + l.join(QStringLiteral(" OR ")) + u')';
}

QString mensagemDe(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

// Works in two passes. The first scans the balances already loaded in x.balancete, whatever the
// month; the second queries the journal for the entries of detalhesRestos() and is skipped when
// x.M is above 1. Either one sets x.achou when it writes something.
void INVERSOES_RESTOS_PAGAR(Execucao& x) {
    const auto rows = x.balancete.filtra([](const LinhaBalancete& l) {
        return l.analitica() && l.invertida() &&
               l.comeca({"5312", "5317", "5322", "5327", "6311", "6312", "6313", "6321"});
    });
    if (!rows.empty()) {
        x.escreve(
            {QString(), QString(), kImpeditivo,
             QStringLiteral("->AS CONTAS DE RESTOS A PAGAR 5312xx/5317xx/5322xx/5327xx/6311xx/6312xx/6313xx/6321xx "
                            "NÃO PODEM POSSUIR SALDOS INVERTIDOS! "),
             kSolucaoRazao, estrelas(72)});
        for (const auto* l : rows) x.escreve({linhaConta(*l), tracos(74)});
        x.escreve({kSolucaoRazao, QStringLiteral(" ")});
        x.achou = true;
    }
    if (x.M > 1) return;

    for (const auto& d : detalhesRestos()) {
        comum::SqlFragment cond;
        cond.sql = prefixos(QStringLiteral("CONDIA_TCE.BALCO"), d.prefixos);
        // Month 0 looks at the IE 1 entries alone. The other branch accumulates up to month x.M,
        // which after the return above means January, and leaves out IE 30 and higher.
        if (x.M == 0) {
            cond.sql += QStringLiteral(" AND CONDIA_TCE.IE = 1 ");
        } else {
            cond.sql += QStringLiteral(" AND EXTRACT(MONTH FROM CONDIA_TCE.DATAE) <= ? AND CONDIA_TCE.IE < 30 ");
            cond.params.emplace_back(x.M);
        }
        // The scope fragment brings its own leading AND and its own parameters. They are appended
        // after the month so that the parameters keep the order of the question marks.
        const auto ug = x.filtroUg.para(QStringLiteral("CONDIA_TCE.UG"));
        cond.sql += ug.sql + u' ';
        cond.params.insert(cond.params.end(), ug.params.begin(), ug.params.end());

        FiltroContaCorrente f;
        f.tipo = QString::fromUtf8(d.tag);
        f.somenteNaoZero = true;
        f.condicaoExtra = cond.sql;
        f.condicaoExtraParams = cond.params;
        const ConsultaConta q = FILTRO_CONTA_CORRENTE(x.cn, f);
        if (q.sql.isEmpty()) continue;  // the configuration's exercise disagrees with the database: no detail to check
        std::vector<db::Row> passam;
        for (auto& r : db::query(x.tx, q.sql, q.params)) {
            const Decimal saldo = valor(r, QStringLiteral("SALDO"));
            // sinal tells which side is inverted: with 1 a 6321 detail of 150.00 is kept and one
            // of -150.00 is dropped; with -1, used for tag (27), it is the reverse. Zero passes
            // neither test.
            if (d.sinal > 0 ? saldo.sign() > 0 : saldo.sign() < 0) passam.push_back(std::move(r));
        }
        if (passam.empty()) continue;
        const QString solucao = QString::fromUtf8(d.solucao);
        x.escreve({QString(), QString(), kImpeditivo, QString::fromUtf8(d.cabecalho), solucao, estrelas(72)});
        for (const auto& r : passam) {
            const QString linha = d.linha(r);
            x.escreve({linha, tracos(74)});
            // Flagged details are also handed to ADICIONA_ERRO. The title there is fixed to the
            // tag (27) text, so the flag fits that entry only.
            if (d.erroNaLista)
                ADICIONA_ERRO(x.estado, QStringLiteral("47.4.1.a"), QString::fromUtf8(kErroDetalhe27), linha,
                              QStringLiteral("IMPEDITIVO"));
        }
        x.escreve({solucao, QStringLiteral(" ")});
        x.achou = true;
    }
}

// Compares credits minus debits in ORDCAI with the cash accounts of the trial balance, taking both
// at month K. Equal rounded totals end the method with nothing written.
void ALERTA_DISPONIBILIDADE(Execucao& x) {
    int K = x.M;
    if (x.M > 12) {
        // The month of the earliest closing entry of the entities.
        Consulta c(
            QStringLiteral("SELECT EXTRACT(MONTH FROM MIN(A.DATAE)) MES FROM CONDIA_TCE A WHERE A.IE IN (33, 34)"));
        c << x.filtroEmpresa.para(QStringLiteral("A.UG"));
        const db::Row r = x.linha(c);
        const QString mes = r.size() > 0 ? r["MES"].toTrimmed() : QString();
        // MIN over no rows still returns one row, with NULL, so a missing closing entry shows as
        // an empty month rather than as no row. K is then 13, which lets every calendar month
        // through the ORDCAI condition below.
        K = mes.isEmpty() ? 13 : mes.toInt();
    }
    Consulta contas(
        QStringLiteral("SELECT COALESCE(SUM(ORDCAI.CREDI), 0) - COALESCE(SUM(ORDCAI.DEBIT), 0) VALOR FROM "
                       "ORDCAI INNER JOIN DESCON A ON A.CONTA=ORDCAI.CONTA WHERE "));
    if (x.M == 0) {
        contas << "ORDCAI.DTLAN = ";
        contas.valor(QDate(x.ano, 1, 1));
    } else {
        contas << "EXTRACT(MONTH FROM ORDCAI.DTLAN) <= ";
        contas.valor(K);
    }
    contas << x.filtroEmpresa.para(QStringLiteral("A.EMPRESA"));
    const Decimal noContas = arredonda(valor(x.linha(contas), QStringLiteral("VALOR")));

    // The month of the comparison is the run's month unless a closing month compares another.
    BalanceteMes outro;
    // outro is filled only when K differs from the run's month, and it must live as long as the
    // reference mes. In month 14 with the first closing entry in December, K is 12 and month 12 is
    // loaded; in month 5, x.balancete is reused.
    if (K != x.M) outro.carrega(x.tx, K, x.filtroBalancete);
    const BalanceteMes& mes = K != x.M ? outro : x.balancete;
    const Decimal noDiario =
        arredonda(mes.total([](const LinhaBalancete& l) {
                         // An account enters through its prefix or through DOMICILIO in especific,
                         // a case-sensitive search; either way it must be analytic and have F in
                         // isfPlano.
                         return l.analitica() && l.isfPlano == QLatin1String("F") &&
                                (l.comeca({"111", "114"}) || l.especific.contains(QLatin1String("DOMICILIO")));
                     })
                      .sf);

    const Decimal diferenca = arredonda(noContas - noDiario);
    if (diferenca.isZero()) return;
    x.achou = true;
    const QString c111 = COMPLETA_CONTA(QStringLiteral("111000000"));
    const QString c114 = COMPLETA_CONTA(QStringLiteral("114000000"));
    x.escreve(
        {QString(), QString(),
         QStringLiteral("************ ALERTA DO TULK *************************************************"),
         QStringLiteral("A CONTA ") + c111 + QStringLiteral(" + ") + c114 +
             QStringLiteral(" \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\"  ESTÃO COM DIFERENÇA!*"),
         estrelas(77),
         QStringLiteral("        AS CONTAS ") + c111 + QStringLiteral(" + ") + c114 +
             QStringLiteral(" \"CAIXA E EQUIVALENTES DE CAIXA\" E \"APLICAÇÕES\"") + QChar(0x00A0) +
             QStringLiteral("DEVERIAM ESTAR COM SEU SALDO "),
         QStringLiteral("        IGUAL A DISPONIBILIDADE DO MÓDULO CONTAS!"),
         QStringLiteral("        DISPONIVEL NO CONTAS=") + fmt(noContas),
         QStringLiteral("        DISPONIVEL NO DIÁRIO=") + fmt(noDiario),
         QStringLiteral("        DIFERENÇA = ") + fmt(diferenca),
         QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO CONTAS, MENU - CONTA CORRENTE - DISPONIBILIDADE FINANCEIRA -> "),
         QStringLiteral("         E COMPARE COM O SALDO DAS CONTAS 111000000 E 114000000 DO BALANCETE DE "
                        "CONFERERENCIA!")});
}

namespace {

// A commitment or journal document matched on the number (as a big integer) and the year.
struct Casamento {
    qint64 numero = 0;
    QString ano;
    bool operator==(const Casamento& o) const { return numero == o.numero && ano == o.ano; }
};
// QHash finds this overload through the key's namespace. It must use the same fields as
// operator==, and the inner calls need the :: because this function hides the global qHash.
size_t qHash(const Casamento& c, size_t seed = 0) { return ::qHash(c.numero, seed) ^ ::qHash(c.ano, seed); }

// Brings a numeric year to one spelling so that both tables can match: "02013" becomes "2013".
// Text that is not a number, including an empty one, is only trimmed.
QString ano(const db::Field& f) {
    const QString t = f.toTrimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QString::number(n) : t;
}

struct LinhaListagem {
    QString numero, ano;
    Decimal diario, contas;
};

// Sums both sides up to date D, indexes one by number and year and walks the other. Only rows of
// the walked side can be reported: a journal document with no commitment shows up only when chave
// is Documento, and a commitment with no document only with the other two keys.
std::vector<LinhaListagem> diferencas(Execucao& x, const ListagemRestos& l, const QDate& D) {
    const bool porEmpenho = l.chave != ListagemRestos::Chave::Documento;
    const QString restricao = l.processado(x);

    Consulta emp;
    // With PKEMP in the key, commitments that share number and year stay apart, and each is
    // compared with the full journal total. Without it they are summed: 100 and 50 against 150 in
    // the journal give two lines in the first case and none in the second.
    const QString chaveEmp = l.chave == ListagemRestos::Chave::Empenho
                                 ? QStringLiteral("DESPES.PKEMP,DESPES.NEMPG,DESPES.ANO_RESTO")
                                 : QStringLiteral("DESPES.NEMPG,DESPES.ANO_RESTO");
    emp << "SELECT " << chaveEmp << ",CAST(DESPES.NEMPG AS BIGINT) NEMPGN,SUM(DESPES.VADEM) VADEM FROM DESPES INNER "
        << "JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE DESDIS.FICHA > 0 AND DESDIS.BALCO LIKE '3211%' AND "
        << "DESPES.DATAE <= ";
    emp.valor(D) << x.filtroEmpresa.para(QStringLiteral("DESDIS.EMPRESA"));
    if (!restricao.isEmpty()) {
        emp << " AND DESDIS.RPROC = ";
        emp.valor(restricao);
    }
    emp << " GROUP BY " << chaveEmp << " ORDER BY " << chaveEmp;

    // Orients the journal amount so that it compares with VADEM: on the 6xxx groups, where
    // creditoMenosDebito is set, credits of 300 and debits of 100 give 200.
    const QString sinal = l.creditoMenosDebito ? QStringLiteral("COALESCE(A.CREDI,0)-COALESCE(A.DEBIT,0)")
                                               : QStringLiteral("COALESCE(A.DEBIT,0)-COALESCE(A.CREDI,0)");
    Consulta dia;
    dia << "SELECT A.NDOC,A.ANO_DOC,CAST(" << x.expressaoNdoc << " AS BIGINT) NDOCN,SUM(" << sinal
        << ") VALOR FROM CONDIA_TCE A WHERE A.DATAE <= ";
    dia.valor(D) << " AND " << prefixos(QStringLiteral("A.BALCO"), l.prefixos)
                 << x.filtroUg.para(QStringLiteral("A.UG")) << " GROUP BY A.NDOC,A.ANO_DOC ORDER BY A.NDOC,A.ANO_DOC";

    std::vector<db::Row> empenhos, documentos;
    // If either query fails, the warning is shown and the original exception goes on to the
    // caller, so no later listing is written.
    try {
        empenhos = x.consulta(emp);
        documentos = x.consulta(dia);
    } catch (const std::exception& e) {
        msg::warning(QStringLiteral("O seguinte erro ocorreu:") + mensagemDe(e));
        throw;
    }

    std::vector<LinhaListagem> out;
    auto difere = [](const Decimal& a, const Decimal& b) { return arredonda(a) != arredonda(b); };
    if (porEmpenho) {
        QHash<Casamento, Decimal> noDiario;
        // Documents are grouped by their stored text, so two spellings may share one NDOCN; +=
        // joins them. Null numbers stay out of the index.
        for (const auto& r : documentos)
            if (!r["NDOCN"].isNull())
                noDiario[{r["NDOCN"].toInt64(), ano(r["ANO_DOC"])}] += valor(r, QStringLiteral("VALOR"));
        for (const auto& r : empenhos) {
            const Decimal c = valor(r, QStringLiteral("VADEM"));
            Decimal d(0, 4);
            // Without a match d stays zero, so a commitment of 100 with no journal entry is listed
            // as 0 against 100, while one whose own amount rounds to zero is not listed.
            if (!r["NEMPGN"].isNull()) d = noDiario.value({r["NEMPGN"].toInt64(), ano(r["ANO_RESTO"])}, Decimal(0, 4));
            if (difere(d, c)) out.push_back({r["NEMPG"].toTrimmed(), r["ANO_RESTO"].toTrimmed(), d, c});
        }
    } else {
        QHash<Casamento, Decimal> noContas;
        for (const auto& r : empenhos)
            if (!r["NEMPGN"].isNull())
                noContas[{r["NEMPGN"].toInt64(), ano(r["ANO_RESTO"])}] += valor(r, QStringLiteral("VADEM"));
        for (const auto& r : documentos) {
            const Decimal d = valor(r, QStringLiteral("VALOR"));
            Decimal c(0, 4);
            if (!r["NDOCN"].isNull()) c = noContas.value({r["NDOCN"].toInt64(), ano(r["ANO_DOC"])}, Decimal(0, 4));
            if (difere(d, c)) out.push_back({r["NDOC"].toTrimmed(), r["ANO_DOC"].toTrimmed(), d, c});
        }
    }
    return out;
}

}  // namespace

void LISTAGENS_RESTOS_PAGAR(Execucao& x) {
    // The listings are measured on 1 January of the run's year, whatever x.M is.
    const QDate D(x.ano, 1, 1);
    const QString data = QStringLiteral("01.01.") + x.Y;
    // The scopes held in x are replaced and stay so after the return, so a rule run later on the
    // same x sees these. They remain blank unless tipo is 0 and editempresa has text.
    x.filtroUg = Escopo{};
    x.filtroEmpresa = Escopo{};
    if (x.tipo == 0 && !x.editempresa.trimmed().isEmpty()) {
        x.filtroUg = EMPRESA_MESMO_COD_ZOVRAN(x);
        x.filtroEmpresa = x.filtroUg;  // the same entities, on DESDIS.EMPRESA
    }
    for (const auto& l : listagensRestos()) {
        if (!l.quando(x)) continue;
        const auto linhas = diferencas(x, l, D);
        if (linhas.empty()) continue;
        x.achou = true;
        const QString estrela = estrelas(l.estrelas);
        x.escreve({QString(), QString(), estrela,
                   QStringLiteral("*ALERTA: OS SEGUINTES EMPENHOS POSSUEM SEU SALDO A PAGAR ") +
                       QString::fromUtf8(l.palavras) + QStringLiteral(" EM ") + data,
                   l.segundaLinha(), estrela});
        for (const auto& li : linhas)
            x.escreve({l.primeiraLinhaLinha(li.numero, li.ano),
                       QString::fromUtf8(l.segundaLinhaLinha) + fmt(li.diario) + u' ' +
                           QString::fromUtf8(l.meioSegundaLinha) + fmt(li.contas) + u' ',
                       tracos(l.tracos)});
    }
}

}  // namespace zovran::reports::regras
