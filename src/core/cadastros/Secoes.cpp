/*
 * Fills the register sections of the monthly file: application codes, bank accounts, suppliers,
 * commitment histories, conventions, contracts and the amendments of the last two. A section
 * function builds its query for either the rows marked for re-sending or those the month's dates
 * select, turns the rows into records under ListaCadastros, then appends rows staged from other
 * entities in a joint run. The shared Contexto carries the connection, the run, the period and the
 * erro flag, which inicioSecao clears, the loops raise and fimSecao turns into the section's final
 * state. A row with a problem is logged and still written, except one whose application code is
 * refused.
 */
#include "core/cadastros/Secoes.h"

#include "core/cadastros/Cadastros.h"
#include "core/comum/Inteiro.h"
#include "core/comum/Procedimentos.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Format.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

namespace zovran::cadastros {

namespace {

using comum::COMPLETA_ZEROS;
// A register text column that is no integer ends the file.
using comum::inteiroOuFalha;
using comum::SOMENTE_DIGITOS;
using comum::TIRA_ACENTOS;
using comum::ULTIMA_LETRA;

// The operation word for rows that the month's movement selects. It is the same word that
// TIPOREENVIO stores for an inclusion, so both sources of the operation text agree.
const QString kInclusao = QStringLiteral("INCLUSAO");

// The entity restriction of a section on its entity column, as bound parameters.
struct Filtro {
    // Begins with AND, so it can only follow an existing condition of a WHERE clause. It stays
    // empty when no entity is selected, and the query then covers the rows of all entities.
    QString sql;
    // Holds one value for the single placeholder of sql, or none when sql is empty. A query that
    // uses sql twice has to append these values twice, at the matching positions.
    db::Params params;
};

// Picks one of three forms: no restriction when no entity is selected, a lookup through TABEMPRESA
// by CODZOVRAN when GERA_CODIGO_ZOVRAN is set, or a direct comparison. With entity "2" and column
// DESCON.EMPRESA the last form is " AND DESCON.EMPRESA = ? " bound to 2. The column name is joined
// into the SQL text, so callers must pass a fixed name and never a value that was typed in. Text
// that is no number is bound as 0.
Filtro filtroEntidade(const Contexto& c, const QString& coluna) {
    const monthly::MonthlyRun& r = c.run;
    if (r.estado().ENTIDADE_SELECIONADA.trimmed().isEmpty()) return {};
    if (r.estado().GERA_CODIGO_ZOVRAN)
        return {QStringLiteral(" AND EXISTS (SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = ") +
                    coluna + QStringLiteral(" AND TABEMPRESA.CODZOVRAN = ?) "),
                {r.estado().CODZOVRAN.trimmed().toInt()}};
    return {QStringLiteral(" AND ") + coluna + QStringLiteral(" = ? "),
            {r.estado().ENTIDADE_SELECIONADA.trimmed().toInt()}};
}

// Appends b behind a. Placeholders are matched by position, so the calls must follow the order in
// which the question marks stand in the finished SQL, not the order in which its pieces were made.
void junta(db::Params& a, const db::Params& b) { a.insert(a.end(), b.begin(), b.end()); }

// The month's staged rows of other entities (joint run only), in loading order.
std::vector<db::Row> conjunto(Contexto& c, const char* tabela) {
    // An empty result outside a joint run is what lets the sections loop over their staged rows
    // without asking again. The table name is placed into the SQL text, so it must be one of the
    // literals used in this file; the month is bound.
    if (!c.run.estado().TIPO_CONJUNTO) return {};
    return db::query(
        c.cn, QStringLiteral("SELECT * FROM %1 WHERE MES = ? ORDER BY CODIGO ASCENDING").arg(QLatin1String(tabela)),
        {c.MM});
}

// A date column as "YYYY-MM-DD"; a missing date is the date type's zero, 30 December 1899.
QString data(const db::Field& f) {
    const QDate d = f.isNull() ? QDate(1899, 12, 30) : f.toDate();
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dois(const Decimal& v) { return text::formatFloat(QStringLiteral("0.00"), v); }

// Two is a minimum width: 5 becomes "05", 12 stays "12" and 100 would stay "100".
QString doisDigitos(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The last step of a section. It looks at c.erro alone, so a problem that must mark the section as
// incorrect has to raise that flag besides being logged.
void fimSecao(Contexto& c) { c.run.setEstado(c.erro ? monthly::DadosIncorretos : monthly::Gerado); }

// Belongs after the query and before the first row. The context is shared between sections, so
// without the reset an error of an earlier section would mark this one as incorrect too.
void inicioSecao(Contexto& c) {
    c.run.setEstado(monthly::Preenchendo);
    c.erro = false;
}

// In a re-send the row must carry the TIPOREENVIO column, so a query whose rows reach this
// function has to select it. In the normal file the column is not read and may be absent from the
// query.
QString operacao(const Contexto& c, const db::Row& r) { return c.reenvio ? r["TIPOREENVIO"].toTrimmed() : kInclusao; }

// CodigoAplicacao of a bank account or convention: "11000" for group 001, the FUNDEB form for 264/265.
QString codigoAplicacaoTexto(const QString& grupo, const QString& codigo) {
    if (grupo == QLatin1String("001")) return QString::fromLatin1(monthly::CODIGO_APLICACAO_GRUPO_001);
    // The extra 2 goes in only when the code is not zero: 264 with "005" gives "2642005", while
    // 264 with "000" falls through and gives "264000". The code is converted to a number for these
    // two groups only; other groups are joined as text, so 100 with "001" gives "100001".
    if ((grupo == QLatin1String("264") || grupo == QLatin1String("265")) && inteiroOuFalha(codigo) != 0)
        return grupo + u'2' + codigo;
    return grupo + codigo;
}

auto lista(Contexto& c) { return c.raiz.ListaCadastros(); }

// A staged generic inscription as its record.
void inscricaoGenerica(Contexto& c, const db::Row& s) {
    // Serves both the staged suppliers of type 09 and the rows of QVL_CAD_GENERICA, so both tables
    // have to offer TIPO, NUMERO, NOME and OPERACAO.
    const auto rec = lista(c).InscricaoGenerica().Add();
    rec.InscricaoGenerica().setTipo(s["TIPO"].toTrimmed());
    rec.InscricaoGenerica().setNumero(s["NUMERO"].toTrimmed());
    rec.setNome(s["NOME"].toTrimmed());
    rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
}

}  // namespace

// ---------------------------------------------------------------- CodigoAplicacao

void secaoCodigoAplicacao(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_APLICACAO");
    // Runs parallel to staged. Rows are flagged instead of erased because stagedPorCodigo holds
    // their positions, which an erase would shift.
    std::vector<bool> removido(staged.size(), false);
    // The staged rows of each code, in staging order, for the de-duplication below.
    QHash<QPair<int, int>, std::vector<size_t>> stagedPorCodigo;
    // The key is a pair of integers, not text, so leading zeros do not keep two equal codes apart.
    for (size_t k = 0; k < staged.size(); ++k)
        stagedPorCodigo[{staged[k]["FIXO"].toInt(), staged[k]["VARIAVEL"].toInt()}].push_back(k);
    // The restriction is on the movement's UG column, not on the code's own table, so it can only
    // stand inside the subselects on CONDIA_TCE.
    const Filtro f = filtroEntidade(c, QStringLiteral("CONDIA_TCE.UG"));

    QString q;
    db::Params p;
    if (c.reenvio) {
        // A mark is enough here: neither movement nor entity is checked. The month is bound as
        // text without a leading zero, March being "3", because that is the stored form.
        q = QStringLiteral("SELECT * FROM VINCODIGO WHERE REENVIO = ? ");
        p = {QString::number(c.m)};
    } else {
        // Selects a code in the month of its first movement: there must be an entry between inicio
        // and fim and none before inicio. The entity restriction is repeated in both subselects,
        // so movement of another entity neither brings a code in nor keeps it out. Codes 000 and
        // 00 and the pair 001/001 are left out.
        q = QStringLiteral(
                "SELECT * FROM VINCODIGO WHERE (VINCODIGO<>'000' AND VINCODIGO <> '00') AND NOT(VINGRUPO='001' AND "
                "VINCODIGO='001') AND EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.VINGRUPO=VINCODIGO.VINGRUPO "
                "AND "
                "CONDIA_TCE.VINCODIGO=VINCODIGO.VINCODIGO AND CONDIA_TCE.DATAE>=? AND CONDIA_TCE.DATAE<=? ") +
            f.sql +
            QStringLiteral(
                ") AND NOT EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.VINGRUPO=VINCODIGO.VINGRUPO AND "
                "CONDIA_TCE.VINCODIGO=VINCODIGO.VINCODIGO AND CONDIA_TCE.DATAE<? ") +
            f.sql + QStringLiteral(") ");
        // The filter stands twice in the SQL, each time after dates. With an entity selected the
        // list is inicio, fim, entity, inicio, entity: five values for five placeholders.
        p = {c.inicio, c.fim};
        junta(p, f.params);
        p.push_back(c.inicio);
        junta(p, f.params);
    }
    const auto rows = run.sql(QStringLiteral("CodigoAplicacao"), q, p);
    inicioSecao(c);
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        // Leaves only this loop; the staged rows and fimSecao still follow.
        if (!run.CONTINUA()) break;
        ++n;
        const QString grupo = r["VINGRUPO"].toTrimmed();
        const QString detalhe = r["VINCODIGO"].toTrimmed();
        // Both checks run before their results are tested, so a row that fails both gets both
        // messages in one pass.
        const bool okGrupo = run.VERIFICA_CODIGO_APLICACAO(
            grupo, QStringLiteral("ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDO UTILIZADO EM UMA DAS OPÇÕES "
                                  "RECEITA/DESPESA/CONTA CORRENTE"));
        const bool okDesdobro = run.VERIFICA_DESDOBRO_CODIGO_APLICACAO(
            grupo, detalhe,
            QStringLiteral("ERRO: MÓDULO CONTAS - O CÓDIGO DE APLICAÇÃO ") + grupo +
                QStringLiteral(" NÃO PODE SER DESDOBRADO EM ") + detalhe +
                QStringLiteral(" POIS NÃO É PERMITIDO PELAS REGRAS ZOVRAN!"));
        // A refused row produces no record, but it still counts for the progress. As it leaves
        // before the de-duplication, a staged row with the same code is kept and goes into the
        // file.
        if (!okGrupo || !okDesdobro) {
            c.erro = true;
            run.setProgressoSecao(n);
            continue;
        }
        const auto rec = lista(c).CodigoAplicacao().Add();
        int fixo = 0, variavel = 0;
        // Group 001 is written as 110 with variable part 0 whatever its detail code is. The same
        // pair is kept in fixo and variavel, so the lookup of staged rows uses the values that
        // were written and not the group as read.
        if (grupo == QLatin1String("001")) {
            fixo = 110;
            rec.setCodigoAplicacaoFixo(110);
            rec.setCodigoAplicacaoVariavel(0);
        } else {
            fixo = inteiroOuFalha(grupo);
            variavel = inteiroOuFalha(detalhe);
            if (fixo == 264 || fixo == 265) {
                rec.setCodigoAplicacaoFixoFUNDEB(fixo);
                // A detail code other than zero is padded to three digits and gets a 2 in front: 5
                // becomes "005", then "2005", and is written as 2005. Zero stays 0, matching the
                // text form built by codigoAplicacaoTexto.
                rec.setCodigoAplicacaoVariavelFUNDEB(
                    variavel != 0 ? (QStringLiteral("2") + COMPLETA_ZEROS(3, QString::number(variavel))).toInt() : 0);
            } else {
                rec.setCodigoAplicacaoFixo(fixo);
                rec.setCodigoAplicacaoVariavel(variavel);
            }
        }
        // The register sent by this entity is not sent again from another entity's staged file.
        for (const size_t k : stagedPorCodigo.value({fixo, variavel}))
            if (!removido[k]) {
                // One record of this entity cancels at most one staged row, the earliest still
                // unflagged one. With three staged rows of a code and two records here, the third
                // staged row is still sent.
                removido[k] = true;
                break;
            }
        const QString nome = TIRA_ACENTOS(r["VINCODIGONOME"].toString().left(100));
        // The length is taken after the cut to 100 characters and the removal of accents, so it is
        // that of the text actually written. A short name gets two log lines, the problem and its
        // remedy, and the record is kept.
        if (nome.size() < 5) {
            const QString chave = grupo + u'-' + detalhe + u':' + nome;
            run.erro(QStringLiteral("NOME DO VINCULO MUITO PEQUENO TEM QUE TER NO MÍNIMO 5 CARACTERES(") + chave +
                     u')');
            run.erro(
                QStringLiteral(" SOLUÇÃO: ENTRE NO \"CADASTROS AUXILIARES\" \"CODIGO DE APLICAÇÃO\" E ALTERE O NOME "
                               "DO VINCULO (") +
                chave + QStringLiteral(") INFORMANDO UM NOME MAIOR, CONTENDO MAIS DE 5 LETRAS!"));
            c.erro = true;
        }
        rec.setNomeCodigoAplicacao(nome);
        rec.setOperacaoCadastro(operacao(c, r));
        run.setProgressoSecao(n);
    }
    // What is left of the staged rows follows the entity's own records and continues their count.
    // FIXO and VARIAVEL are copied unchanged; the FUNDEB column alone decides which pair of
    // elements receives them, and any value other than "N", even an empty one, means the FUNDEB
    // pair.
    for (size_t k = 0; k < staged.size(); ++k) {
        if (removido[k]) continue;
        const db::Row& s = staged[k];
        const auto rec = lista(c).CodigoAplicacao().Add();
        if (s["FUNDEB"].toTrimmed() == QLatin1String("N")) {
            rec.setCodigoAplicacaoFixo(s["FIXO"].toInt());
            rec.setCodigoAplicacaoVariavel(s["VARIAVEL"].toInt());
        } else {
            rec.setCodigoAplicacaoFixoFUNDEB(s["FIXO"].toInt());
            rec.setCodigoAplicacaoVariavelFUNDEB(s["VARIAVEL"].toInt());
        }
        rec.setNomeCodigoAplicacao(s["NOME"].toTrimmed());
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

// ---------------------------------------------------------------- DomicilioBancario

void secaoDomicilioBancario(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    // One entry for each distinct pair of account number and check digit, with the number of rows
    // that produced it.
    struct Duplicada {
        QString conta, digito;
        int quantos;
    };
    std::vector<Duplicada> duplicadas;
    // Maps a pair to its position in duplicadas. The vector keeps the order of first appearance
    // for the messages, and a position stays valid when the vector grows, which a pointer to an
    // entry would not.
    QHash<QString, size_t> indiceDuplicadas;

    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_BANCARIO");
    const Filtro f = filtroEntidade(c, QStringLiteral("DESCON.EMPRESA"));
    // Decides where agency and account come from: the _XML columns with their separate check
    // digits, or the plain AGENCIA and CONTA columns that the loop has to take apart. Without a
    // row in CADCLI the plain columns are meant to be used, as the comparison needs an explicit
    // "S".
    const bool contaTce = db::scalar(c.cn, "SELECT FIRST 1 CONTATCE FROM CADCLI").toTrimmed() == QLatin1String("S");

    // The outer joins keep an account whose agency or bank is not registered; its names then come
    // back null.
    const QString base = QStringLiteral(
        "SELECT DESCON.*,AGENCIA.NOMEAGENCIA ,AGENCIA.DVAGENCIA,BANCOS.NOME FROM DESCON LEFT JOIN AGENCIA ON "
        "AGENCIA.AGENCIA=DESCON.AGENCIA LEFT JOIN BANCOS ON BANCOS.BANCO=DESCON.BANCO ");
    QString q;
    db::Params p;
    if (c.reenvio) {
        q = base + QStringLiteral("WHERE DESCON.REENVIO = ? ");
        p = {QString::number(c.m)};
    } else if (contaTce) {
        // The court-registered numbers; every entity of the run's filter (not only entity 1).
        q = QStringLiteral(
                "SELECT DISTINCT DESCON.RECUR, DESCON.TIPOREENVIO, COALESCE(DESCON.AGENCIA_XML, DESCON.AGENCIA) AS "
                "AGENCIA_XML, DESCON.DVAGENCIA_XML, AGENCIA.NOMEAGENCIA, COALESCE(DESCON.CONTA_XML, DESCON.CONTA) AS "
                "CONTA_XML, DESCON.DV_CONTA_XML, DESCON.BANCO, BANCOS.NOME, SUBSTRING(DESCON.BALCO FROM 1 FOR 4) AS "
                "BALCO, DESCON.VINGRUPO, DESCON.VINCODIGO, DESCON.FONGRUPO FROM DESCON LEFT JOIN AGENCIA ON "
                "AGENCIA.AGENCIA=DESCON.AGENCIA LEFT JOIN BANCOS ON BANCOS.BANCO=DESCON.BANCO WHERE DESCON.BALCO NOT "
                "LIKE '3111%' ") +
            f.sql +
            QStringLiteral(
                " AND EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.CONTA=DESCON.CONTA AND "
                "CONDIA_TCE.DATAE>=? AND CONDIA_TCE.DATAE<=?) AND NOT EXISTS (SELECT 1 FROM CONDIA_TCE WHERE "
                "CONDIA_TCE.CONTA=DESCON.CONTA AND CONDIA_TCE.DATAE<?) ");
        // Here the entity filter stands before the dates in the SQL, so its value comes first:
        // entity, inicio, fim, inicio. The first two dates require movement in the month, the last
        // one excludes accounts with earlier movement.
        p = f.params;
        junta(p, {c.inicio, c.fim, c.inicio});
    } else {
        q = base + QStringLiteral("WHERE BALCO NOT LIKE '3111%' ") + f.sql +
            QStringLiteral(
                " AND EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.CONTA=DESCON.CONTA AND "
                "CONDIA_TCE.DATAE>=? AND CONDIA_TCE.DATAE<=?) AND NOT EXISTS (SELECT 1 FROM CONDIA_TCE WHERE "
                "CONDIA_TCE.CONTA=DESCON.CONTA AND CONDIA_TCE.DATAE<?) ");
        p = f.params;
        junta(p, {c.inicio, c.fim, c.inicio});
    }
    const auto rows = run.sql(QStringLiteral("DomicilioBancario"), q, p);
    inicioSecao(c);
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        if (!run.CONTINUA()) break;
        ++n;
        const QString conta = contaTce ? r["CONTA_XML"].toTrimmed() : r["CONTA"].toTrimmed();
        const QString recur = r["RECUR"].toTrimmed();
        const auto rec = lista(c).DomicilioBancario().Add();

        const QString bancoLido = r["BANCO"].toTrimmed();
        // The check works on a copy, so the message can show the bank exactly as it was read. When
        // the check fails, the record gets no bank code.
        QString banco = bancoLido;
        if (monthly::MonthlyRun::VALIDA_BANCO(banco))
            rec.setCodigoBanco(banco);
        else
            run.erro(QStringLiteral("ERRO: MÓDULO CONTAS - CONTA CORRENTE - ") + conta + u' ' + recur +
                     QStringLiteral(" BANCO INVÁLIDO->") + bancoLido);

        if (contaTce) {
            rec.setCodigoAgencia(COMPLETA_ZEROS(5, r["AGENCIA_XML"].toTrimmed().left(5)));
            const QString dv = r["DVAGENCIA_XML"].toTrimmed();
            if (!dv.isEmpty()) rec.setDVCodigoAgencia(dv);
        } else {
            // Everything but digits is dropped first. The first four digits are the agency, padded
            // to five, and the sixth digit is its check digit: "123456" gives "01234" and "6".
            // With fewer than six digits the check digit is "0".
            const QString d = SOMENTE_DIGITOS(r["AGENCIA"].toTrimmed());
            rec.setCodigoAgencia(COMPLETA_ZEROS(5, d.left(4)));
            rec.setDVCodigoAgencia(d.size() >= 6 ? d.mid(5, 1) : QStringLiteral("0"));
        }
        rec.setNomeAgencia(TIRA_ACENTOS(r["NOMEAGENCIA"].toTrimmed()));

        if (contaTce) {
            rec.setContaCorrente(r["CONTA_XML"].toTrimmed());
            const QString dv = r["DV_CONTA_XML"].toTrimmed();
            if (!dv.isEmpty()) rec.setDVContaCorrente(dv);
        } else {
            // The last character is split off as the check digit before the digits are filtered,
            // since it may be a letter: "12.345-X" gives number "12345" and digit "X". An account
            // of one character, such as "7", leaves an empty number and leads to the error below.
            const QString numero = SOMENTE_DIGITOS(conta.left(conta.size() - 1));
            const QString digito = ULTIMA_LETRA(conta);
            rec.setContaCorrente(numero);
            rec.setDVContaCorrente(digito);
            if (numero.isEmpty()) {
                run.erro(QStringLiteral("ERRO:CONTA BANCARIA FICARÁ VAZIA POR TER APENAS UM NÚMERO E NÃO POSSUIR "
                                        "DÍGITO OU POR TER SOMENTE LETRAS-> CONTA:") +
                         r["CONTA"].toTrimmed());
                run.erro(
                    QStringLiteral("     Solução:ENTRE NO MÓDULO CONTAS \"CONTA CORRENTE\" E ALTERE A CONTA "
                                   "INFORMANDO MAIS DE 1 DIGITO PARA O NÚMERO DA CONTA OU NÚMEROS AO INVÉS DE "
                                   "LETRAS!"));
                c.erro = true;
            }
            // The separator keeps different splits apart: number "12" with digit "3" and number
            // "1" with digit "23" would otherwise share a key. Pairs are gathered only in this
            // branch, so with the _XML columns the duplicate report after the loop has nothing to
            // go through.
            const QString chave = numero + u'|' + digito;
            const auto it = indiceDuplicadas.constFind(chave);
            if (it != indiceDuplicadas.constEnd()) {
                ++duplicadas[*it].quantos;
            } else {
                indiceDuplicadas.insert(chave, duplicadas.size());
                duplicadas.push_back({numero, digito, 1});
            }
        }

        int tipo = 1;
        // The first four characters of BALCO choose the account type, for example 3114 gives 3 and
        // 3121 gives 2. Accounts under 3111 are excluded by both normal queries, so type 4 can
        // arise only in a re-send. Text that is no integer ends the file.
        switch (inteiroOuFalha(r["BALCO"].toTrimmed().left(4))) {
            case 3111:
                tipo = 4;
                break;
            case 3114:
                tipo = 3;
                break;
            case 3121:
                tipo = 2;
                break;
            default:
                tipo = 1;
                break;
        }
        rec.setTipoContaCorrente(tipo);
        rec.setNomeContaCorrente(TIRA_ACENTOS(recur));
        const QString fonte = r["FONGRUPO"].toTrimmed();
        // An empty source becomes "01"; otherwise the number is written with at least two digits,
        // so "5" and "05" both give "05".
        rec.setCodigoFonteRecursos(fonte.isEmpty() ? QStringLiteral("01") : doisDigitos(inteiroOuFalha(fonte)));
        const QString grupo = r["VINGRUPO"].toTrimmed();
        rec.setCodigoAplicacao(codigoAplicacaoTexto(grupo, r["VINCODIGO"].toTrimmed()));
        if (!run.VERIFICA_CODIGO_APLICACAO(
                grupo,
                QStringLiteral("ERRO: MÓDULO CONTAS - CÓDIGO DE APLICAÇÃO INVÁLIDO P/ CONTA CORRENTE :") + conta))
            c.erro = true;
        rec.setOperacaoCadastro(c.reenvio ? r["TIPOREENVIO"].toTrimmed() : kInclusao);
        run.setProgressoSecao(n);
    }
    // Reported after the loop, when the counts are final, so an account found three times gets one
    // pair of messages and not three.
    for (const Duplicada& d : duplicadas) {
        if (d.quantos <= 1) continue;
        run.erro(QStringLiteral("ERRO:CONTA BANCARIA DUPLICADA - CONTA:") + d.conta + QStringLiteral(" DV:") +
                 d.digito);
        run.erro(QStringLiteral("     Solução:ENTRE NO MÓDULO CONTAS \"CONTA CORRENTE\" E ALTERE A CONTA :") + d.conta);
        c.erro = true;
    }
    for (const db::Row& s : staged) {
        const auto rec = lista(c).DomicilioBancario().Add();
        rec.setCodigoBanco(s["CODIGOBANCO"].toTrimmed());
        rec.setCodigoAgencia(s["CODIGOAGENCIA"].toTrimmed());
        // An empty check digit is passed over instead of being set to an empty text, as in the
        // entity's own records with the _XML columns. The account digit and the application code
        // below follow the same rule.
        if (!s["DVCODIGOAGENCIA"].toTrimmed().isEmpty()) rec.setDVCodigoAgencia(s["DVCODIGOAGENCIA"].toTrimmed());
        rec.setNomeAgencia(s["NOMEAGENCIA"].toTrimmed());
        rec.setContaCorrente(s["CONTACORRENTE"].toTrimmed());
        if (!s["DVCONTACORRENTE"].toTrimmed().isEmpty()) rec.setDVContaCorrente(s["DVCONTACORRENTE"].toTrimmed());
        rec.setTipoContaCorrente(s["TIPOCONTACORRENTE"].toInt());
        rec.setNomeContaCorrente(s["NOMECONTACORRENTE"].toTrimmed());
        rec.setCodigoFonteRecursos(s["CODFONTEREC"].toTrimmed());
        if (!s["CODIGOAPLICACAO"].toTrimmed().isEmpty()) rec.setCodigoAplicacao(s["CODIGOAPLICACAO"].toTrimmed());
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

// ---------------------------------------------------------------- suppliers

void limpaFornecedoresSemNome(Contexto& c) {
    // Works in stages: a plain count ends the matter at once when no supplier lacks a name, a
    // second count keeps those without any commitment in DESPES, then the user is asked and only a
    // yes leads to the deletion.
    const int semNome =
        db::scalar(c.cn, "SELECT COUNT(DESFOR.CODIF) Q FROM DESFOR WHERE  (NOME='' OR NOME IS NULL)").toInt();
    if (semNome < 1) return;
    const int q = db::scalar(c.cn,
                             "SELECT COUNT(DESFOR.CODIF) Q FROM DESFOR LEFT JOIN DESPES ON DESFOR.CODIF=DESPES.CODIF "
                             "WHERE PKEMP IS NULL AND (NOME='' OR NOME IS NULL)")
                      .toInt();
    if (q < 1) return;
    const bool elimina = msg::sink().ask(
        QStringLiteral("Atenção"),
        QStringLiteral("Foram encontrados no cadastro de fornecedores ") + QString::number(q) +
            QStringLiteral(" fornecedores sem nome. Esses fornecedores não estão sendo utilizados na contabilidade e "
                           "podem ocasionar erros na geração do arquivo XML.") +
            QStringLiteral("Deseja que o sistema elimine-os?"),
        false);
    if (!elimina) return;
    db::Transaction tx(c.cn);
    // The deletion is stricter than the count shown to the user: a supplier referred to by FCADORC
    // or CADPAT also stays, so fewer rows than announced may go. The IS NOT NULL conditions are
    // essential, because a single null in a NOT IN list makes the condition unknown and no row
    // would be deleted.
    db::exec(
        tx,
        "DELETE FROM DESFOR WHERE CODIF NOT IN (SELECT CODIF FROM DESPES WHERE CODIF IS NOT NULL) AND CODIF NOT IN "
        "(SELECT CODIF FROM FCADORC WHERE CODIF IS NOT NULL) AND CODIF NOT IN (SELECT CODIF FROM CADPAT WHERE "
        "CODIF IS NOT NULL) AND (NOME='' or NOME IS NULL)");
    tx.commit();
}

void secaoCredorFornecedor(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_FORNECEDOR");
    QString q;
    db::Params p;
    if (c.reenvio) {
        q = QStringLiteral("SELECT DESFOR.* FROM DESFOR WHERE REENVIO = ? ");
        p = {QString::number(c.m)};
    } else {
        // A supplier is sent in the month of its first movement: an entry in CONDIA_TCE between
        // inicio and fim and none before inicio. There is no entity restriction in this query.
        q = QStringLiteral(
            "SELECT DESFOR.* FROM DESFOR WHERE  EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.CODIF=DESFOR.CODIF "
            "AND  CONDIA_TCE.DATAE>=? AND  CONDIA_TCE.DATAE<=?) AND NOT EXISTS (SELECT 1 FROM CONDIA_TCE WHERE "
            "CONDIA_TCE.CODIF=DESFOR.CODIF AND CONDIA_TCE.DATAE<?) ");
        p = {c.inicio, c.fim, c.inicio};
    }
    const auto rows = run.sql(QStringLiteral("CredorFornecedorDevedor"), q, p);
    inicioSecao(c);
    // Supplier types that go out as generic inscriptions instead of full supplier records, but
    // only while USA_CARREGA_XML is on. With it off the document alone decides the form.
    static const QStringList genericos{"04", "05", "06", "07", "08", "09"};
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        if (!run.CONTINUA()) break;
        ++n;
        // Collects the result for one supplier across the checks below, including the one inside
        // verificaNome, and is passed on to c.erro once at the end of the row.
        bool ok = true;
        const QString codtip = r["CODTIP"].toTrimmed();
        const QString codif = r["CODIF"].toTrimmed();
        const QString nomeLido = r["NOME"].toTrimmed();
        const bool generico = run.estado().USA_CARREGA_XML && genericos.contains(codtip);
        const QString d = SOMENTE_DIGITOS(r["INSMF"].toTrimmed());
        // Fewer than ten digits are not taken for a tax document. The supplier code then stands in
        // for the number, in both the generic and the special identification.
        const bool curto = d.size() < 10;

        const QString nome = TIRA_ACENTOS(nomeLido.left(100)).toUpper();
        // Shared by both branches so that the name rule and its message stay the same for either
        // kind of record. It only logs and lowers ok; the caller still writes the name.
        const auto verificaNome = [&] {
            if (nome.size() < 5) {
                run.erro(
                    QStringLiteral("ERRO:CADASTRO FORNECEDOR - NOME NÃO PODE TER MENOS DE CINCO CARACTERES - COD:") +
                    codif + QStringLiteral(" - NOME:") + nome);
                ok = false;
            }
        };

        if (generico) {
            const auto rec = lista(c).InscricaoGenerica().Add();
            const auto ins = rec.InscricaoGenerica();
            ins.setTipo(codtip);
            ins.setNumero(curto ? SOMENTE_DIGITOS(codif) : d);
            verificaNome();
            rec.setNome(nome);
            rec.setOperacaoCadastro(operacao(c, r));
        } else {
            const auto rec = lista(c).CredorFornecedorDevedor().Add();
            const auto id = rec.Identificacao();
            // The number of digits chooses the form: up to 9 gives the special type 03, 10 to 13 a
            // CPF, 14 or more a CNPJ. The order of the tests matters, since each relies on the
            // shorter lengths having been taken before it.
            if (curto) {
                const auto e = id.IdentificacaoEspecial();
                e.setTipo(QStringLiteral("03"));
                e.setNumero(SOMENTE_DIGITOS(codif));
            } else if (d.size() < 14) {
                const auto e = id.CPF();
                e.setTipo(QStringLiteral("02"));
                e.setNumero(COMPLETA_ZEROS(11, d));
                // This branch also receives 10, 12 and 13 digits. Ten digits are padded with a
                // zero and written, yet still logged as invalid, because the check looks at the
                // digits as read and not at the padded text.
                if (d.size() != 11) {
                    run.erro(QStringLiteral("ERRO:CADASTRO FORNECEDOR - CPF INVÁLIDO(") + d + QStringLiteral(") COD:") +
                             codif + QStringLiteral(" NOME:") + nomeLido);
                    ok = false;
                }
            } else {
                const auto e = id.CNPJ();
                e.setTipo(QStringLiteral("01"));
                e.setNumero(COMPLETA_ZEROS(14, d));
                // Shorter numbers never reach this branch, so the check catches 15 digits or more.
                if (d.size() != 14) {
                    run.erro(QStringLiteral("ERRO:CADASTRO FORNECEDOR - CNPJ INVÁLIDO(") + d +
                             QStringLiteral(") COD:") + codif + QStringLiteral(" NOME:") + nomeLido);
                    ok = false;
                }
            }
            verificaNome();
            rec.setNome(nome);

            const auto end = rec.Endereco();
            const QString ender = TIRA_ACENTOS(r["ENDER"].toTrimmed());
            if (!ender.isEmpty()) {
                // The joining space counts towards the minimum of five: "Rua" with number "1"
                // gives "Rua 1" and passes, while "Rua" without a number gives four characters and
                // is logged.
                const QString logradouro = ender + u' ' + TIRA_ACENTOS(r["NUMERO"].toTrimmed());
                if (logradouro.size() < 5) {
                    run.erro(QStringLiteral("ERRO:CADASTRO FORNECEDOR - LOGRADOURO NÃO PODE TER MENOS DE CINCO "
                                            "CARACTERES - COD:") +
                             codif + QStringLiteral(" - LOGRADOURO:") + TIRA_ACENTOS(r["ENDER"].toTrimmed().left(100)));
                    ok = false;
                }
                end.setLogradouro(logradouro);
            } else {
                // A missing street is no error: the element gets this fixed text instead. District
                // and city below are handled alike, so the three elements are always filled.
                end.setLogradouro(QStringLiteral("Nao definido"));
            }
            const QString bairro = TIRA_ACENTOS(r["BAIRRO"].toTrimmed());
            if (!bairro.isEmpty()) {
                if (bairro.size() < 3) {
                    run.erro(QStringLiteral("ERRO:CADASTRO FORNECEDOR - BAIRRO NÃO PODE TER MENOS DE TRÊS CARACTERES - "
                                            "COD:") +
                             codif + QStringLiteral(" - BAIRRO:") + TIRA_ACENTOS(r["BAIRRO"].toTrimmed().left(100)));
                    ok = false;
                }
                end.setBairro(bairro);
            } else {
                end.setBairro(QStringLiteral("Nao definido"));
            }
            const QString cidade = TIRA_ACENTOS(r["CEPCI"].toTrimmed());
            end.setCidade(cidade.isEmpty() ? QStringLiteral("Nao definido") : cidade);
            const QString ufLida = r["UF"].toTrimmed();
            // The copy goes to the check and into the record, while ufLida keeps the text as read
            // for the message. An invalid state leaves the element out and marks the row as wrong.
            QString uf = ufLida;
            if (monthly::MonthlyRun::VALIDA_UF(uf)) {
                end.setUF(uf);
            } else {
                run.erro(QStringLiteral("ERRO: MÓDULO CONTAS- FORNECEDOR - ") + codif + u' ' + nomeLido +
                         QStringLiteral("->ERRO: ESTADO INVÁLIDO->") + ufLida);
                ok = false;
            }
            QString cep = r["CEP"].toTrimmed();
            // The condition is evaluated before cep is read, so the value written is the one left
            // after FORMATA_CEP has handled it. When that call answers false, the fixed code is
            // written and nothing is logged.
            end.setCEP(FORMATA_CEP(cep) ? cep : QStringLiteral("00000-000"));
            rec.setFornecimento(TIRA_ACENTOS(nomeLido));
            rec.setOperacaoCadastro(operacao(c, r));
        }
        if (!ok) c.erro = true;
        run.setProgressoSecao(n);
    }
    for (const db::Row& s : staged) {
        // Staged rows carry their document type, so it is taken as it stands and no digits are
        // counted: 09 becomes a generic inscription, 01 a CNPJ, 02 a CPF, and any other type a
        // special identification.
        const QString tipo = s["TIPO"].toTrimmed();
        if (tipo == QLatin1String("09")) {
            inscricaoGenerica(c, s);
        } else {
            const auto rec = lista(c).CredorFornecedorDevedor().Add();
            const auto id = rec.Identificacao();
            if (tipo == QLatin1String("01")) {
                id.CNPJ().setTipo(tipo);
                id.CNPJ().setNumero(s["NUMERO"].toTrimmed());
            } else if (tipo == QLatin1String("02")) {
                id.CPF().setTipo(tipo);
                id.CPF().setNumero(s["NUMERO"].toTrimmed());
            } else {
                id.IdentificacaoEspecial().setTipo(tipo);
                id.IdentificacaoEspecial().setNumero(s["NUMERO"].toTrimmed());
            }
            rec.setNome(s["NOME"].toTrimmed());
            const QString lg = s["LOGRADOURO"].toTrimmed(), ba = s["BAIRRO"].toTrimmed(), ci = s["CIDADE"].toTrimmed(),
                          uf = s["UF"].toTrimmed(), cep = s["CEP"].toTrimmed();
            // Endereco is requested only when at least one of its parts is filled, and empty parts
            // are passed over. Unlike the entity's own suppliers, staged ones get no substitute
            // texts.
            if (!lg.isEmpty() || !ba.isEmpty() || !ci.isEmpty() || !uf.isEmpty() || !cep.isEmpty()) {
                const auto end = rec.Endereco();
                if (!lg.isEmpty()) end.setLogradouro(lg);
                if (!ba.isEmpty()) end.setBairro(ba);
                if (!ci.isEmpty()) end.setCidade(ci);
                if (!uf.isEmpty()) end.setUF(uf);
                if (!cep.isEmpty()) end.setCEP(cep);
            }
            if (!s["FORNECIMENTO"].toTrimmed().isEmpty()) rec.setFornecimento(s["FORNECIMENTO"].toTrimmed());
            rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        }
        run.setProgressoSecao(++n);
    }
    // The generic inscriptions of other entities' loaded files.
    for (const db::Row& s : conjunto(c, "QVL_CAD_GENERICA")) {
        inscricaoGenerica(c, s);
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

// ---------------------------------------------------------------- HistoricoEmpenho

void secaoHistoricoEmpenho(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    Filtro f = filtroEntidade(c, QStringLiteral("DESDIS.EMPRESA"));
    // In the normal file the month is added to the entity filter itself, so the two travel
    // together and the values stand in the order entity, inicio, fim. In a re-send the mark
    // selects the rows and the commitment's date does not matter.
    if (!c.reenvio) {
        f.sql += QStringLiteral(" AND (DESPES.DATAE>=? AND DESPES.DATAE<=?) ");
        f.params.push_back(c.inicio);
        f.params.push_back(c.fim);
    }
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_HISTORICO");

    // Court codes of organs and units and the registered contracts, read once for the section.
    QHash<QString, int> uos, ues;
    // The key joins PODER and ORGAO without a separator, and the lookup below has to build it the
    // same way. When a key repeats, the later row replaces the earlier one.
    for (const db::Row& r : db::query(c.cn, "SELECT PODER, ORGAO, CODZOVRAN FROM TABORGAO"))
        uos.insert(r["PODER"].toTrimmed() + r["ORGAO"].toTrimmed(), r["CODZOVRAN"].toInt());
    // Here the first row of a repeated CODLO wins, as later ones are not inserted.
    for (const db::Row& r : db::query(c.cn, "SELECT CODLO, CODZOVRAN FROM TABUNIDADE"))
        if (!ues.contains(r["CODLO"].toTrimmed())) ues.insert(r["CODLO"].toTrimmed(), r["CODZOVRAN"].toInt());
    // Maps a contract's full code to its year, so the loop can tell a contract that does not exist
    // from one whose year is empty. The joined year in the row is empty in both cases.
    QHash<QString, QString> contratos;
    for (const db::Row& r : db::query(c.cn, "SELECT CODIGO, ANO FROM CONTRATOS"))
        contratos.insert(r["CODIGO"].toTrimmed(), r["ANO"].toTrimmed());
    // A missing key gives a warning and 0, so the commitment is still written, with unit 0.
    // RETORNA_UE below does the same for the executing unit.
    const auto RETORNA_UO = [&](const QString& chave) {
        const QString k = chave.trimmed();
        const auto it = uos.constFind(k);
        if (it != uos.constEnd()) return *it;
        msg::warning(QStringLiteral("UNIDADE ORÇAMENTÁRIA ") + k +
                     QStringLiteral(" NÃO ENCONTRADA NA CONFIGURAÇÃO INICIAL!"));
        return 0;
    };
    const auto RETORNA_UE = [&](const QString& codigo) {
        const QString k = codigo.trimmed();
        const auto it = ues.constFind(k);
        if (it != ues.constEnd()) return *it;
        msg::warning(QStringLiteral("UNIDADE EXECUTORA ") + k +
                     QStringLiteral(" NÃO ENCONTRADA NA CONFIGURAÇÃO INICIAL!"));
        return 0;
    };

    QString q;
    db::Params p;
    if (c.reenvio) {
        // Selects TIPOREENVIO, which operacao reads in this mode, but not PKEMPA, so these rows
        // cannot go through foraDasReducoes. The mark's value comes first in the parameters
        // because the filter is appended behind it.
        q = QStringLiteral(
                "SELECT DESPES.PKEMP,coalesce(despes.nempg_xml,DESPES.NEMPG) as nempg,DESPES.TPEM,DESPES.DATAE "
                "DT_INSERIR,DESPES.CONTRATO,CONTRATOS.ANO,DESPES.PRODU,DESDIS.PODER,DESDIS.ORGAO,DESDIS.UNIDADE,"
                "DESDIS.CODLO,RESTOS, DESPES.TIPOREENVIO, DESPES.UE_ZOVRAN, DESPES.UO_ZOVRAN FROM DESPES INNER JOIN "
                "DESDIS ON DESDIS.FICHA=DESPES.FICHA LEFT JOIN CONTRATOS ON CONTRATOS.CODIGO = DESPES.CONTRATO WHERE "
                "DESPES.REENVIO = ? AND (DESDIS.EXTRA='N' OR DESDIS.BALCO LIKE '3211%') AND DESPES.VADEM > 0 AND "
                "DESPES.TPEM<>'RD' ") +
            f.sql + QStringLiteral(" ORDER BY DESPES.NEMPG");
        p = {QString::number(c.m)};
        junta(p, f.params);
    } else {
        // Neither a reduction nor the commitment a reduction refers to.
        q = QStringLiteral(
                "SELECT DESPES.PKEMP,COALESCE(DESPES.NEMPG_XML,DESPES.NEMPG) AS NEMPG,DESPES.TPEM,DESPES.DATAE "
                "DT_INSERIR,DESPES.CONTRATO, CONTRATOS.ANO,DESPES.PRODU,DESDIS.PODER,DESDIS.ORGAO,DESDIS.UNIDADE,"
                "DESDIS.CODLO,RESTOS, DESPES.UE_ZOVRAN, DESPES.UO_ZOVRAN, DESPES.PKEMPA FROM DESPES INNER JOIN "
                "DESDIS ON DESDIS.FICHA=DESPES.FICHA LEFT JOIN CONTRATOS ON CONTRATOS.CODIGO = DESPES.CONTRATO WHERE "
                "DESPES.TPEM<>'RD' AND (DESDIS.EXTRA='N' OR DESDIS.BALCO LIKE '3211%') AND VADEM>0 ") +
            f.sql;
        p = f.params;
    }
    // Neither a reduction nor the commitment a reduction refers to (normal file): the reductions'
    // links of the whole exercise are read once and the month's commitments checked against them.
    const auto foraDasReducoes = [](db::Transaction& tx, std::vector<db::Row>& rows) {
        // Two sets are gathered: the keys of the reductions and the keys they refer to. If
        // reduction 50 has PKEMPA 10, commitment 10 is removed because it is in reduzidos, and a
        // commitment whose own PKEMPA is 50 is removed because it points to a reduction. Null
        // links are skipped on both sides, so they cannot be mistaken for a key.
        QSet<int> reducoes, reduzidos;
        db::forEachRow(tx, "SELECT PKEMP, PKEMPA FROM DESPES WHERE TPEM = 'RD'", {}, [&](const db::Row& r) {
            reducoes.insert(r.value(0).toInt());
            if (!r.value(1).isNull()) reduzidos.insert(r.value(1).toInt());
        });
        std::erase_if(rows, [&](const db::Row& r) {
            const db::Field a = r["PKEMPA"];
            return reduzidos.contains(r["PKEMP"].toInt()) || (!a.isNull() && reducoes.contains(a.toInt()));
        });
    };
    // Only the normal query gets the extra step, as it is the one that selects the PKEMPA column
    // the step reads.
    const auto rows = c.reenvio ? run.sql(QStringLiteral("HistoricoEmpenho"), q, p)
                                : run.sql(QStringLiteral("HistoricoEmpenho"), q, p, foraDasReducoes);
    inicioSecao(c);
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        if (!run.CONTINUA()) break;
        ++n;
        const QString nempg = r["NEMPG"].toTrimmed();
        const QString tpem = r["TPEM"].toTrimmed();
        const auto rec = lista(c).HistoricoEmpenho().Add();
        const auto ne = rec.NumeroEmpenho();
        ne.setNumero(nempg);
        // A commitment without a date has no year to be identified by, so this throws instead of
        // writing one. The exception leaves the function before the staged rows and fimSecao.
        if (r["DT_INSERIR"].isNull()) throw db::ConvertError::notDate(QString());
        ne.setAno(r["DT_INSERIR"].toDate().year());

        const QString uo = r["UO_ZOVRAN"].toTrimmed();
        // A code stored on the commitment itself takes precedence. The table is consulted only
        // when it is empty, so the warning about a missing unit does not appear for rows that need
        // no lookup. The executing unit below works the same way.
        rec.setUnidadeOrcamentaria(!uo.isEmpty() ? inteiroOuFalha(uo)
                                                 : RETORNA_UO(r["PODER"].toTrimmed() + r["ORGAO"].toTrimmed()));
        const QString ue = r["UE_ZOVRAN"].toTrimmed();
        rec.setUnidadeExecutora(!ue.isEmpty() ? inteiroOuFalha(ue) : RETORNA_UE(r["CODLO"].toTrimmed()));

        const QString contrato = r["CONTRATO"].toTrimmed();
        if (!contrato.isEmpty()) {
            const auto nc = rec.NumeroContrato();
            // The last three characters of the contract code are cut off to get its number:
            // "0123/24" gives "0123". The map lookup below uses the whole code.
            nc.setNumero(contrato.left(contrato.size() - 3).trimmed());
            const QString anoContrato = r["ANO"].toTrimmed();
            nc.setAno(anoContrato.isEmpty() ? 0 : inteiroOuFalha(anoContrato));
            const auto it = contratos.constFind(contrato);
            if (it == contratos.constEnd()) {
                run.erro(QStringLiteral("ERRO: MÓDULO CONTAS- CONTRATO N.º ") + contrato +
                         QStringLiteral(" INFORMADO NO EMPENHO N.º '") + nempg + u'/' + tpem +
                         QStringLiteral("' NÃO ENCONTRADO NA TABELA DE CADASTRO DE CONTRATOS!!!"));
                c.erro = true;
            } else if (it->isEmpty()) {
                run.erro(QStringLiteral("ERRO: MÓDULO CONTAS- ANO DO CONTRATO N.º ") + contrato +
                         QStringLiteral(" NÃO PODE SER VAZIO!!!"));
                c.erro = true;
            }
        }
        const QString produ = r["PRODU"].toString();
        QString historico = TIRA_ACENTOS(produ.left(1000));
        // Measured before the unit separators, character 31, are removed, so these count towards
        // the minimum of ten. The text has already been cut to 1000 characters and freed of
        // accents.
        const bool curto = historico.size() < 10;
        historico.remove(QChar(31));
        if (curto) {
            run.erro(QStringLiteral("ERRO: MÓDULO CONTAS- EMPENHO - ") + nempg + u' ' + tpem +
                     QStringLiteral("->ERRO: HISTÓRICO DO EMPENHO DEVE POSSUIR MAIS DE 10 CARACTERES -> ") +
                     TIRA_ACENTOS(produ.left(100)));
            c.erro = true;
        }
        rec.setHistorico(historico);
        rec.setOperacaoCadastro(operacao(c, r));
        run.setProgressoSecao(n);
    }
    for (const db::Row& s : staged) {
        const auto rec = lista(c).HistoricoEmpenho().Add();
        rec.NumeroEmpenho().setNumero(s["NUMERO"].toTrimmed());
        rec.NumeroEmpenho().setAno(s["ANO"].toInt());
        rec.setUnidadeOrcamentaria(s["UO"].toInt());
        rec.setUnidadeExecutora(s["UE"].toInt());
        const QString numeroContrato = s["NUMEROCONTRATO"].toTrimmed();
        // The contract is optional on a staged commitment: NumeroContrato is filled only when a
        // number is there, and its year only when that is present too.
        if (!numeroContrato.isEmpty()) {
            rec.NumeroContrato().setNumero(numeroContrato);
            const QString ano = s["ANOCONTRATO"].toTrimmed();
            if (!ano.isEmpty()) rec.NumeroContrato().setAno(inteiroOuFalha(ano));
        }
        rec.setHistorico(s["HISTORICO"].toTrimmed());
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

// ---------------------------------------------------------------- conventions

namespace {

// gen:Numero of a convention: as stored when the client keeps the court's numbers, else its digits.
QString numeroConvenio(const QString& numconv, bool comoGuardado) {
    // Without the setting "123/2020" becomes "1232020". A number with no digits at all is returned
    // as stored, so the element does not end up empty because of the filtering.
    if (comoGuardado) return numconv;
    const QString d = SOMENTE_DIGITOS(numconv);
    return d.isEmpty() ? numconv : d;
}

// Either of the two settings being "S" is enough. Without a row in CADCLI the answer is false and
// numbers are reduced to their digits.
bool numeroComoGuardado(db::Connection& cn) {
    const auto r = db::query(cn, "SELECT FIRST 1 CARREGA_XML, QVL_CONV FROM CADCLI");
    if (r.empty()) return false;
    return r.front()["CARREGA_XML"].toTrimmed() == QLatin1String("S") ||
           r.front()["QVL_CONV"].toTrimmed() == QLatin1String("S");
}

// A template because conventions and contracts hand in different node types that share the same
// child names. The given type selects the child and is also written into it; any type outside 01,
// 02 and 03, even an empty one, goes to the generic inscription. The number is written as
// received, so padding or filtering is the caller's task.
template <typename Ident>
void identificacao(const Ident& id, const QString& tipoDoc, const QString& numero) {
    if (tipoDoc == QLatin1String("01")) {
        id.CNPJ().setTipo(tipoDoc);
        id.CNPJ().setNumero(numero);
    } else if (tipoDoc == QLatin1String("02")) {
        id.CPF().setTipo(tipoDoc);
        id.CPF().setNumero(numero);
    } else if (tipoDoc == QLatin1String("03")) {
        id.IdentificacaoEspecial().setTipo(tipoDoc);
        id.IdentificacaoEspecial().setNumero(numero);
    } else {
        id.InscricaoGenerica().setTipo(tipoDoc);
        id.InscricaoGenerica().setNumero(numero);
    }
}

}  // namespace

// Writes the conventions that have a commitment or a revenue entry in the month and neither before
// it, or those marked in a re-send. The convention's supplier is joined twice, as A for the
// favoured party and B for the granting one, and both joins are outer so that a convention lacking
// a party is still read and reported. Missing data is checked first, and the record is then
// written whatever the checks found.
void secaoConvenioInicial(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    const Filtro f = filtroEntidade(c, QStringLiteral("CADCONV.EMPRESA"));
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_CONVENIOINICIAL");
    const QString selecao = QStringLiteral(
        "SELECT CADCONV.CONVENIO, CADCONV.NUMCONV, CADCONV.ANO AS ANOCONVENIO, CADCONV.TIPO, CADCONV.DATA, "
        "CADCONV.DTVENC, CADCONV.VINGRUPO, CADCONV.VINCODIGO, CADCONV.FONGRUPO, CADCONV.LEGISLACAOTIPO, "
        "CADCONV.LEGISLACAONUM, CADCONV.PROCESSO, CADCONV.ESPECIF, CADCONV.VALOR, CADCONV.TIPOREENVIO, "
        "CADCONV.EMPRESA, CADCONV.REENVIO, CADCONV.CODIF, A.CODIF AS CODIF_FAVORECIDO, A.CODTIP, A.NOME AS "
        "NOME_FAVORECIDO, A.INSMF AS INSMF_FAVORECIDO, A.DOC_XML AS XML_FAVORECIDO, B.CODIF AS CODIF_CONCEDIDO, "
        "B.NOME AS NOME_CONCEDIDO, B.INSMF AS INSMF_CONCEDIDO FROM CADCONV LEFT JOIN DESFOR A ON A.CODIF = "
        "CADCONV.CODIF LEFT JOIN DESFOR B ON B.CODIF = CADCONV.CODIF_CONC ");
    QString q;
    db::Params p;
    if (c.reenvio) {
        q = selecao + QStringLiteral("WHERE CADCONV.REENVIO = ? ") + f.sql;
        p = {QString::number(c.m)};
    } else {
        q = selecao +
            QStringLiteral(
                "WHERE (EXISTS (SELECT 1 FROM DESPES WHERE DESPES.CONVENIO = CADCONV.CONVENIO AND DESPES.DATAE >= ? "
                "AND "
                "DESPES.DATAE <= ?) OR EXISTS (SELECT 1 FROM RECEIT WHERE RECEIT.CONVENIO = CADCONV.CONVENIO AND "
                "RECEIT.DTLAN >= ? AND RECEIT.DTLAN <= ? AND RECEIT.CONVENIO IS NOT NULL)) AND NOT EXISTS (SELECT 1 "
                "FROM DESPES WHERE DESPES.CONVENIO = CADCONV.CONVENIO AND DESPES.DATAE < ?) AND NOT EXISTS (SELECT 1 "
                "FROM RECEIT WHERE RECEIT.CONVENIO = CADCONV.CONVENIO AND RECEIT.DTLAN < ?) ") +
            f.sql;
        // Six dates for six placeholders: the month's bounds for DESPES, the same bounds for
        // RECEIT, then inicio for each of the two exclusions. The entity value is added after the
        // branches, since f.sql ends the query in both modes.
        p = {c.inicio, c.fim, c.inicio, c.fim, c.inicio, c.inicio};
    }
    junta(p, f.params);
    const auto rows = run.sql(QStringLiteral("ConvenioInicial"), q, p);
    inicioSecao(c);
    const bool comoGuardado = numeroComoGuardado(c.cn);

    // One required column with the words for the problem and for its remedy. A missing value
    // produces both log lines, each naming the convention's code.
    struct Verificacao {
        const char* coluna;
        const char* mensagem;
        const char* solucao;
    };
    // The loop below treats a value without digits as missing, so only columns whose valid content
    // contains a digit belong here. A plain text column, such as the description, would be
    // reported wrongly and is checked on its own after the loop.
    static const Verificacao verificacoes[] = {
        {"NUMCONV", " SEM NÚMERO DO CONVÊNIO.", "O NÚMERO DO CONVENIO"},
        {"DATA", " SEM DATA DO CONVÊNIO.", "A DATA DO CONVENIO"},
        {"DTVENC", " SEM DATA DE VENCIMENTO.", "A DATA DE VENCIMENTO"},
        {"VINGRUPO", " SEM GRUPO DE APLICAÇÃO.", "O GRUPO DE APLICAÇÃO"},
        {"VINCODIGO", " SEM CODIGO DE APLICAÇÃO.", "O CODIGO DE APLICAÇÃO"},
        {"FONGRUPO", " SEM FONTE DE RECURSO.", "A FONTE DE RECURSO"},
        {"CODIF_FAVORECIDO", " SEM INFORMAÇÃO DO FAVORECIDO.", "O ORGÃO FAVORECIDO"},
        {"CODIF_CONCEDIDO", " SEM INFORMAÇÃO DO ORGÃO CONCESSOR.", "O ORGÃO CONCESSOR"},
        {"LEGISLACAOTIPO", " SEM INFORMAÇÃO DO TIPO DE LEGISLAÇÃO.", "O TIPO DE LEGISLAÇÃO"},
    };

    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        if (run.cancelFlag == 1) break;
        ++n;
        const QString convenio = r["CONVENIO"].toTrimmed();
        const QString prefixo = QStringLiteral("ERRO:CADASTRO DE CONVÊNIOS - COD:") + convenio;
        for (const Verificacao& v : verificacoes) {
            const db::Field campo = r[v.coluna];
            // Missing: no digit at all (a date or a number that is present always has digits).
            if (!SOMENTE_DIGITOS(campo.isNull() ? QString() : campo.toString()).isEmpty()) continue;
            run.erro(prefixo + QString::fromUtf8(v.mensagem));
            run.erro(QStringLiteral("     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME ") +
                     QString::fromUtf8(v.solucao) + QStringLiteral(" P/ O CONVENIO DE COD:") + convenio);
        }
        const QString descricao = TIRA_ACENTOS(r["ESPECIF"].toString().left(100));
        // Empty and too short are told apart so that the remedy fits. One to five characters are
        // too short and six are enough, counted after the cut and the removal of accents.
        if (descricao.isEmpty()) {
            run.erro(prefixo + QStringLiteral(" SEM DESCRIÇÃO DO CONVENIO."));
            run.erro(QStringLiteral("     Solução:ENTRE NO CADASTRO DE CONVÊNIO E INFORME A DESCRIÇÃO P/ O CONVENIO DE "
                                    "COD:") +
                     convenio);
        } else if (descricao.size() <= 5) {
            run.erro(prefixo + QStringLiteral(" DESCRIÇÃO DO CONVENIO DEVE POSSUIR MAIS DE 5 CARACTERES."));
            run.erro(
                QStringLiteral("     Solução:ENTRE NO CADASTRO DE CONVÊNIO E ALTERE A DESCRIÇÃO DETALHANDO UM POUCO "
                               "MAIS SOBRE CONVENIO DE COD:") +
                convenio);
        }

        const auto rec = lista(c).ConvenioInicial().Add();
        rec.Numero().setNumero(numeroConvenio(r["NUMCONV"].toTrimmed(), comoGuardado));
        rec.Numero().setAno(r["ANOCONVENIO"].toInt());
        const int tipo = r["TIPO"].toInt();
        // Types 1 to 6 are written as they are; any other value becomes "9".
        rec.setTipoConvenio(tipo >= 1 && tipo <= 6 ? QString::number(tipo) : QStringLiteral("9"));
        rec.setOrgaoConcedente(TIRA_ACENTOS(r["NOME_CONCEDIDO"].toTrimmed().left(100)));
        const QString fonte = r["FONGRUPO"].toTrimmed();
        rec.setFonteRecursos(fonte.isEmpty() ? QStringLiteral("01") : doisDigitos(inteiroOuFalha(fonte)));
        rec.setCodigoAplicacao(codigoAplicacaoTexto(r["VINGRUPO"].toTrimmed(), r["VINCODIGO"].toTrimmed()));

        const auto id = rec.IdentificacaoFavorecido();
        const QString d = SOMENTE_DIGITOS(r["INSMF_FAVORECIDO"].toTrimmed());
        const QString codif = r["CODIF"].toTrimmed();
        const QString codtip = r["CODTIP"].toTrimmed();
        const QString docXml = r["XML_FAVORECIDO"].toTrimmed();
        // The document's digits are tried first: 14 or more give type 01, 10 to 13 give type 02.
        // Below that the supplier code stands in as type 03, unless USA_CARREGA_XML is on. Then
        // the supplier's own type chooses between special and generic, and DOC_XML is preferred to
        // the code when it is filled.
        if (d.size() >= 14)
            identificacao(id, QStringLiteral("01"), d);
        else if (d.size() >= 10)
            identificacao(id, QStringLiteral("02"), d);
        else if (!run.estado().USA_CARREGA_XML) {
            id.IdentificacaoEspecial().setTipo(QStringLiteral("03"));
            id.IdentificacaoEspecial().setNumero(SOMENTE_DIGITOS(codif));
        } else if (codtip == QLatin1String("03")) {
            id.IdentificacaoEspecial().setTipo(codtip);
            id.IdentificacaoEspecial().setNumero(!docXml.isEmpty() ? docXml : SOMENTE_DIGITOS(codif));
        } else {
            id.InscricaoGenerica().setTipo(codtip);
            id.InscricaoGenerica().setNumero(!docXml.isEmpty() ? docXml : codif);
        }

        rec.Legislacao().setTipo(r["LEGISLACAOTIPO"].toInt());
        rec.Legislacao().setNumero(FORMATA(r["LEGISLACAONUM"].toTrimmed(), c.mexer));
        rec.setNumeroProcessoNoOrgao(FORMATA(r["PROCESSO"].toTrimmed(), c.mexer));
        // A missing date was already logged by the checks above. It still gets a value here,
        // "1899-12-30", as data() does not return an empty text for null.
        rec.setDataAssinatura(data(r["DATA"]));
        rec.setDataTermino(data(r["DTVENC"]));
        rec.setObjeto(descricao);
        rec.setValorConvenioInicial(dois(r["VALOR"].toDecimal()));
        rec.setOperacaoCadastro(operacao(c, r));
        run.setProgressoSecao(n);
    }
    // Staged conventions skip the checks above and are copied with their texts trimmed; only the
    // amount is formatted again to two decimals.
    for (const db::Row& s : staged) {
        const auto rec = lista(c).ConvenioInicial().Add();
        rec.Numero().setNumero(s["NUMEROCONVENIO"].toTrimmed());
        rec.Numero().setAno(s["ANOCONVENIO"].toInt());
        rec.setTipoConvenio(s["TIPOCONVENIO"].toTrimmed());
        rec.setOrgaoConcedente(s["ORGAOCONCEDENTE"].toTrimmed());
        rec.setFonteRecursos(s["FONTERECURSO"].toTrimmed());
        rec.setCodigoAplicacao(s["CODIGOAPLICACAO"].toTrimmed());
        identificacao(rec.IdentificacaoFavorecido(), s["TIPODOCUMENTO"].toTrimmed(), s["NUMERODOCUMENTO"].toTrimmed());
        rec.Legislacao().setTipo(s["TIPOLEGISLACAO"].toInt());
        rec.Legislacao().setNumero(s["NUMEROLEGISLACAO"].toTrimmed());
        rec.setNumeroProcessoNoOrgao(s["NUMEROPROCESSOORGAO"].toTrimmed());
        rec.setDataAssinatura(s["DATAASSINATURA"].toTrimmed());
        rec.setDataTermino(s["DATATERMINO"].toTrimmed());
        rec.setObjeto(s["OBJETO"].toTrimmed());
        rec.setValorConvenioInicial(dois(s["VALOR"].toDecimal()));
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    // Its problems reach the error log only.
    c.erro = false;
    fimSecao(c);
}

// The amendments of the month (signed in the month of the exercise) or, in the re-send file, those
// marked for re-sending in the month; then the entity filter.
std::pair<QString, db::Params> periodoAditivos(const Contexto& c, const QString& selecao, const Filtro& f) {
    // Shared by the amendments of conventions and of contracts. The given selection must name the
    // amendment table A and end before its WHERE. The month is bound as text against REENVIO but
    // as a number against EXTRACT, and it comes before the entity value in both modes. The year is
    // taken from CADCLI; without a row there the comparison is with null and no amendment is
    // selected.
    QString q;
    db::Params p;
    if (c.reenvio) {
        q = selecao + QStringLiteral("WHERE A.REENVIO = ? ") + f.sql;
        p = {QString::number(c.m)};
    } else {
        q = selecao +
            QStringLiteral(
                "WHERE EXTRACT(MONTH FROM A.DTLAN) = ? AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT FIRST 1 "
                "MEXER FROM CADCLI) ") +
            f.sql;
        p = {c.m};
    }
    junta(p, f.params);
    return {q, p};
}

void secaoTermosAditivosConvenio(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_ADCONVENIO");
    const Filtro f = filtroEntidade(c, QStringLiteral("B.EMPRESA"));
    // The inner join supplies the convention's number, year and entity, which the amendment row
    // lacks, so an amendment whose convention does not exist is not read. The term number is cut
    // to 5 characters and the description to 255.
    const QString selecao = QStringLiteral(
        "SELECT SUBSTRING(A.TERMO FROM 1 FOR 5) AS TERMO, EXTRACT(YEAR FROM A.DTLAN) AS ANO, B.NUMCONV AS "
        "NUMEROCONVENIO, B.ANO AS ANOCONVENIO, A.DTLAN AS DATAASSINATURA, SUBSTRING(A.DESCRICAO FROM 1 FOR 255) AS "
        "DESCRICAO, COALESCE(A.VALOR, 0) AS VALOR FROM CADCONVADITAMENTO A INNER JOIN CADCONV B ON B.CONVENIO = "
        "A.CONVENIO ");
    auto [q, p] = periodoAditivos(c, selecao, f);
    const auto rows = run.sql(QStringLiteral("TermosAditivosConvenio"), q, p);
    inicioSecao(c);
    const bool comoGuardado = numeroComoGuardado(c.cn);
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        ++n;
        const QString numero = r["NUMEROCONVENIO"].toTrimmed();
        const auto rec = lista(c).TermosAditivosConvenio().Add();
        const QString termo = r["TERMO"].toTrimmed();
        // An amendment without a term number marks the section as incorrect, but its record is
        // still written with the empty number.
        if (termo.isEmpty()) {
            run.erro(QStringLiteral("ERRO:CADASTRO DE CONVÊNIOS - COD:") + numero +
                     QStringLiteral(" SEM O NÚMERO DO TERMO ADITIVO DO CONVENIO."));
            c.erro = true;
        }
        rec.setNumeroTermo(termo);
        rec.setAnoEmissao(r["ANO"].toInt());
        rec.NumeroConvenio().setNumero(numeroConvenio(numero, comoGuardado));
        rec.NumeroConvenio().setAno(r["ANOCONVENIO"].toInt());
        const QString descricao = r["DESCRICAO"].toTrimmed();
        if (descricao.isEmpty()) {
            run.erro(QStringLiteral("ERRO:CADASTRO DE CONVÊNIOS - COD:") + numero +
                     QStringLiteral(" SEM DESCRIÇÃO DO TERMO ADITIVO DO CONVENIO."));
            c.erro = true;
            // The element is filled with a fixed text although the missing description is logged
            // as an error.
            rec.setDescricaoAlteracao(QStringLiteral("NÃO INFORMADO"));
        } else {
            rec.setDescricaoAlteracao(TIRA_ACENTOS(descricao));
        }
        rec.setDataAssinatura(data(r["DATAASSINATURA"]));
        rec.setValorTermoAditivoConvenio(dois(r["VALOR"].toDecimal()));
        rec.setOperacaoCadastro(kInclusao);
        run.setProgressoSecao(n);
    }
    for (const db::Row& s : staged) {
        const auto rec = lista(c).TermosAditivosConvenio().Add();
        rec.setNumeroTermo(s["NUMEROTERMO"].toTrimmed());
        rec.setAnoEmissao(s["ANOEMISSAO"].toInt());
        rec.NumeroConvenio().setNumero(SOMENTE_DIGITOS(s["NUMEROCONVENIO"].toTrimmed()));
        rec.NumeroConvenio().setAno(s["ANOCONVENIO"].toInt());
        rec.setDescricaoAlteracao(s["DESCRICAOALTERACAO"].toTrimmed());
        rec.setDataAssinatura(s["DATAASSINATURA"].toTrimmed());
        rec.setValorTermoAditivoConvenio(dois(s["VALOR"].toDecimal().abs()));
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

// ---------------------------------------------------------------- contracts

void secaoContratoInicial(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_CONTRATOINICIAL");
    const Filtro f = filtroEntidade(c, QStringLiteral("A.EMPRESA"));
    // A re-send uses an outer join, so a marked contract appears even when its supplier is not
    // registered; the normal file drops it. NUMERODOCUMENTO is the supplier's document or, when
    // that is null or blank, the contract's supplier code as text, so the loop has a number to
    // work with either way.
    const QString selecao =
        QStringLiteral(
            "SELECT DISTINCT SUBSTRING(A.CODIGO FROM 1 FOR 4) AS NUMEROCONTRATO, A.CONTRATO_XML, A.CODIGO, B.CODTIP, "
            "B.DOC_XML, A.ANO AS ANOCONTRATO, A.TIPOCO AS TIPOCONTRATACAO, B.CODTIP AS TIPODOCUMENTO, "
            "COALESCE(NULLIF(TRIM(B.INSMF), ''), CAST(A.CODIF AS VARCHAR(18))) AS NUMERODOCUMENTO, A.OBJETO, A.DTASSI "
            "AS DATAASSINATURA, A.VIGENF AS VIGENCIA, COALESCE(A.VALCON, 0) AS VALCON, A.MODALI, A.PROCLIC FROM "
            "CONTRATOS A ") +
        (c.reenvio ? QStringLiteral("LEFT JOIN") : QStringLiteral("INNER JOIN")) +
        QStringLiteral(" DESFOR B ON B.CODIF = A.CODIF ");
    QString q;
    db::Params p;
    if (c.reenvio) {
        q = selecao + QStringLiteral("WHERE A.REENVIO = ? ") + f.sql;
        p = {QString::number(c.m)};
    } else {
        // A movement in CONDIA_TCE or a commitment in DESPES within the month is enough. Both
        // subselects need the month's bounds, hence four dates ahead of the entity value.
        q = selecao +
            QStringLiteral(
                "WHERE (EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.CONTRATO = A.CODIGO AND "
                "CONDIA_TCE.DATAE >= ? AND CONDIA_TCE.DATAE <= ?) OR EXISTS (SELECT 1 FROM DESPES WHERE "
                "DESPES.CONTRATO = A.CODIGO AND DESPES.DATAE >= ? AND DESPES.DATAE <= ?)) ") +
            f.sql;
        p = {c.inicio, c.fim, c.inicio, c.fim};
    }
    junta(p, f.params);
    const auto rows = run.sql(QStringLiteral("ContratoInicial"), q, p);
    inicioSecao(c);
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        ++n;
        const QString numeroContrato = r["NUMEROCONTRATO"].toTrimmed();
        const QString anoTexto = r["ANOCONTRATO"].toTrimmed();
        const QString cod = QStringLiteral("ERRO:CADASTRO DE CONTRATOS - COD:") + numeroContrato + u'/' + anoTexto;
        const auto rec = lista(c).ContratoInicial().Add();
        const QString xmlNumero = r["CONTRATO_XML"].toTrimmed();
        // CONTRATO_XML is used only when USA_CARREGA_XML is on and the column is filled; otherwise
        // the number is the first four characters of the contract code.
        rec.Numero().setNumero(run.estado().USA_CARREGA_XML && !xmlNumero.isEmpty() ? xmlNumero : numeroContrato);
        const int ano = inteiroOuFalha(anoTexto);
        rec.Numero().setAno(ano);
        // Catches a year that is a number but no plausible one, such as 24 for 2024. Text that is
        // no integer does not get this far, because inteiroOuFalha has already ended the file.
        if (ano < 1970) {
            run.erro(cod + QStringLiteral(" COM O ANO DO CONTRATO INVÁLIDO"));
            c.erro = true;
        }
        rec.setTipoContratacao(inteiroOuFalha(r["TIPOCONTRATACAO"].toTrimmed()));

        const auto id = rec.IdentificacaoContratado();
        const QString documento = r["NUMERODOCUMENTO"].toTrimmed();
        const QString d = SOMENTE_DIGITOS(documento);
        const QString codtip = r["CODTIP"].toTrimmed();
        const QString docXml = r["DOC_XML"].toTrimmed();
        // The digits may come from a document or from the supplier code put in its place by the
        // query. With an empty document and supplier code 345, d is "345", too short for types 01
        // and 02, and without USA_CARREGA_XML it is written as type 03 with number 345.
        if (d.size() >= 14)
            identificacao(id, QStringLiteral("01"), d);
        else if (d.size() >= 10)
            identificacao(id, QStringLiteral("02"), d);
        else if (!run.estado().USA_CARREGA_XML)
            identificacao(id, QStringLiteral("03"), d);
        else if (codtip == QLatin1String("03")) {
            id.IdentificacaoEspecial().setTipo(codtip);
            id.IdentificacaoEspecial().setNumero(!docXml.isEmpty() ? docXml : d);
        } else {
            // Without a stored court document the party's digits stand for it.
            id.InscricaoGenerica().setTipo(codtip);
            id.InscricaoGenerica().setNumero(!docXml.isEmpty() ? docXml : d);
        }

        // Both forms start with the four-character contract number. The part after the slash is
        // the contract's year column in one case and the last four characters of the reformatted
        // code in the other.
        rec.setNumeroProcessoNoOrgao(run.estado().USA_CARREGA_XML
                                         ? numeroContrato + u'/' + anoTexto
                                         : numeroContrato + u'/' + FORMATA(r["CODIGO"].toTrimmed(), c.mexer).right(4));
        rec.setObjeto(TIRA_ACENTOS(r["OBJETO"].toTrimmed()));
        rec.setDataAssinatura(data(r["DATAASSINATURA"]));
        rec.setDataTermino(data(r["VIGENCIA"]));
        // Null is ruled out first, since the fixed date that stands for it is not to be judged. A
        // term ending in 2050 passes and one in 2051 is logged, though the date has already been
        // written to the record.
        if (!r["VIGENCIA"].isNull() && r["VIGENCIA"].toDate().year() > 2050) {
            run.erro(cod + QStringLiteral(" COM A DATA DE VIGÊNCIA FINAL \"") +
                     r["VIGENCIA"].toDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\" INVÁLIDA"));
            c.erro = true;
        }
        rec.setValorContratoInicial(dois(r["VALCON"].toDecimal()));
        const int modalidade = codigoModalidade(r["MODALI"].toTrimmed());
        // These three codes are written as expense without bidding and need no further number. Any
        // other code requires PROCLIC; when that is empty, neither of the two elements is written
        // and the section is marked as incorrect.
        if (modalidade == 5 || modalidade == 6 || modalidade == 9) {
            rec.setDespesaSemLicitacao(QString::number(modalidade));
        } else if (!r["PROCLIC"].toTrimmed().isEmpty()) {
            rec.DespesaComLicitacao().setCodigoComLicitacao(QString::number(modalidade));
            rec.DespesaComLicitacao().setNumeroLicitacao(FORMATA(r["PROCLIC"].toTrimmed(), c.mexer));
        } else {
            run.erro(cod + QStringLiteral(" SEM INFORMAÇÃO DO NÚMERO DE LICITAÇÃO"));
            c.erro = true;
        }
        rec.setOperacaoCadastro(kInclusao);
        run.setProgressoSecao(n);
    }
    for (const db::Row& s : staged) {
        const auto rec = lista(c).ContratoInicial().Add();
        rec.Numero().setNumero(s["NUMEROCONTRATO"].toTrimmed());
        rec.Numero().setAno(s["ANOCONTRATO"].toInt());
        rec.setTipoContratacao(s["TIPOCONTRATACAO"].toInt());
        // The document type was stored with the staged row, so it is passed on directly instead of
        // being derived from the number of digits.
        identificacao(rec.IdentificacaoContratado(), s["TIPODOCUMENTO"].toTrimmed(), s["NUMERODOCUMENTO"].toTrimmed());
        rec.setNumeroProcessoNoOrgao(s["NUMEROPROCESSOORGAO"].toTrimmed());
        rec.setObjeto(s["OBJETO"].toTrimmed());
        rec.setDataAssinatura(s["DATAASSINATURA"].toTrimmed());
        rec.setDataTermino(s["DATATERMINO"].toTrimmed());
        rec.setValorContratoInicial(s["VALCON"].toTrimmed());
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

// Writes the contracts' amendments, selected by periodoAditivos in the same way as those of
// conventions. The inner join to CONTRATOS supplies year, entity and CONTRATO_XML, so an amendment
// without its contract is not read. A missing term number or description is logged and marks the
// section as incorrect, while the record is still written.
void secaoTermosAditivosContrato(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    std::vector<db::Row> staged = conjunto(c, "QVL_CAD_ADCONTRATO");
    const Filtro f = filtroEntidade(c, QStringLiteral("B.EMPRESA"));
    const QString selecao = QStringLiteral(
        "SELECT A.CONTRATO, B.CONTRATO_XML, SUBSTRING(A.TERMO FROM 1 FOR 5) AS TERMO, EXTRACT(YEAR FROM A.DTLAN) AS "
        "ANO, SUBSTRING(A.CONTRATO FROM 1 FOR 4) AS NUMEROCONTRATO, B.ANO AS ANOCONTRATO, A.CONTRATO AS CODIGO, "
        "A.DTLAN AS DATAASSINATURA, SUBSTRING(A.DESCRICAO FROM 1 FOR 255) AS DESCRICAO, COALESCE(A.VALOR, 0) AS VALOR "
        "FROM CONTRATOSADITAMENTO A INNER JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO ");
    auto [q, p] = periodoAditivos(c, selecao, f);
    const auto rows = run.sql(QStringLiteral("TermosAditivosContrato"), q, p);
    inicioSecao(c);
    int n = 0;
    for (const db::Row& r : rows) {
        run.processaEventos();
        ++n;
        const QString contrato = r["CONTRATO"].toTrimmed();
        const auto rec = lista(c).TermosAditivosContrato().Add();
        const QString termo = r["TERMO"].toTrimmed();
        if (termo.isEmpty()) {
            run.erro(QStringLiteral("ERRO:CADASTRO DE CONTRATOS - COD:") + contrato +
                     QStringLiteral(" SEM O NÚMERO DO TERMO ADITIVO DO CONTRATO."));
            c.erro = true;
        }
        rec.setNumeroTermo(termo);
        rec.setAnoEmissao(r["ANO"].toInt());
        const QString xmlNumero = r["CONTRATO_XML"].toTrimmed();
        // Follows the same choice as secaoContratoInicial, so that an amendment refers to its
        // contract by the number under which the contract itself is written.
        rec.NumeroContrato().setNumero(
            run.estado().USA_CARREGA_XML && !xmlNumero.isEmpty() ? xmlNumero : r["NUMEROCONTRATO"].toTrimmed());
        rec.NumeroContrato().setAno(inteiroOuFalha(r["ANOCONTRATO"].toTrimmed()));
        const QString descricao = r["DESCRICAO"].toTrimmed();
        if (descricao.isEmpty()) {
            run.erro(QStringLiteral("ERRO:CADASTRO DE CONTRATOS - COD:") + contrato +
                     QStringLiteral(" SEM DESCRIÇÃO DO TERMO ADITIVO DO CONTRATO."));
            c.erro = true;
            rec.setDescricaoAlteracao(QStringLiteral("NÃO INFORMADO"));
        } else {
            rec.setDescricaoAlteracao(TIRA_ACENTOS(descricao));
        }
        rec.setDataAssinatura(data(r["DATAASSINATURA"]));
        // The amount is written without its sign, so an amendment of -500 appears as 500 with two
        // decimals.
        rec.setValorTermoAditivoContrato(dois(r["VALOR"].toDecimal().abs()));
        rec.setOperacaoCadastro(kInclusao);
        run.setProgressoSecao(n);
    }
    for (const db::Row& s : staged) {
        const auto rec = lista(c).TermosAditivosContrato().Add();
        rec.setNumeroTermo(s["NUMEROTERMO"].toTrimmed());
        rec.setAnoEmissao(s["ANOEMISSAO"].toInt());
        // The staged contract amendments are read with the contract's number and year in columns
        // named NUMEROCONVENIO and ANOCONVENIO, so these names must not be changed to match the
        // element.
        rec.NumeroContrato().setNumero(s["NUMEROCONVENIO"].toTrimmed());
        rec.NumeroContrato().setAno(s["ANOCONVENIO"].toInt());
        rec.setDescricaoAlteracao(s["DESCRICAOALTERACAO"].toTrimmed());
        rec.setDataAssinatura(s["DATAASSINATURA"].toTrimmed());
        rec.setValorTermoAditivoContrato(dois(s["VALOR"].toDecimal()));
        rec.setOperacaoCadastro(s["OPERACAO"].toTrimmed());
        run.setProgressoSecao(++n);
    }
    fimSecao(c);
}

}  // namespace zovran::cadastros
