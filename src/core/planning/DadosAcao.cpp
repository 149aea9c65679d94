// The PPA's action data per functional key.
#include "core/planning/DadosAcao.h"
#include "core/planning/DadosSql.h"

#include "core/xml/Procedimentos.h"
#include "platform/db/Statement.h"

#include <QPair>
#include <QSet>

#include <algorithm>
#include <array>

namespace zovran::planning {

std::vector<const LinhaDadosAcao*> DadosAcao::doPrograma(const QString& programa) const {
    std::vector<const LinhaDadosAcao*> out;
    const auto it = porPrograma_.constFind(programa);
    if (it == porPrograma_.cend()) return out;
    out.reserve(it->size());
    for (int k : *it) out.push_back(&linhas_[size_t(k)]);
    return out;
}

namespace {

using Quatro = std::array<Decimal, 4>;

// One action (the rows of one CODACAO under one functional key) with the parts of its key.
struct Acao {
    int CODACAO = 0;
    std::optional<int> UG, UO, UE;
    QString PROGRAMA, PROJATIV, FUNCIONAL;
    Quatro META, ANO;
};

QString parte(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// The look-ups the action rows are joined with in memory: the court codes of entity, organ and
// unit (an action whose entity, organ or unit is not registered still counts, with that part of
// its key empty), the plan's programs with the document's flag, and the registered
// project/activity codes.
struct Cadastros {
    QHash<QString, int> codigos;  // "E|empresa", "O|poder|orgao", "U|poder|orgao|unidade"
    struct Programa {
        QString PROGRAMA;
        bool marcado = false;
    };
    QHash<int, Programa> programas;
    QSet<QString> projativ;

    Cadastros(db::Transaction& tx, const QString& flag) {
        db::forEachRow(tx,
                       QStringLiteral("SELECT 'E|' || EMPRESA AS CHAVE, CODZOVRAN FROM TABEMPRESA "
                                      "WHERE CODZOVRAN IS NOT NULL UNION ALL "
                                      "SELECT 'O|' || PODER || '|' || ORGAO, CODZOVRAN FROM TABORGAO "
                                      "WHERE CODZOVRAN IS NOT NULL UNION ALL "
                                      "SELECT 'U|' || PODER || '|' || ORGAO || '|' || UNIDADE, CODZOVRAN FROM TABUNIDADE "
                                      "WHERE CODZOVRAN IS NOT NULL"),
                       {}, [&](const db::Row& r) { codigos.insert(r["CHAVE"].toString(), r["CODZOVRAN"].toInt()); });
        db::forEachRow(tx, QStringLiteral("SELECT P.CODPROG, P.PROGRAMA, IIF(") + flag +
                               QStringLiteral(", 1, 0) AS MARCADO FROM PPA_PROGRAMA P"),
                       {}, [&](const db::Row& r) {
                           programas.insert(r["CODPROG"].toInt(),
                                            {r["PROGRAMA"].toString().left(4), r["MARCADO"].toInt() == 1});
                       });
        db::forEachRow(tx, QStringLiteral("SELECT PROJATIV FROM TABPROJATIV"), {},
                       [&](const db::Row& r) { projativ.insert(r["PROJATIV"].toString()); });
    }

    std::optional<int> codigo(const QString& chave) const {
        const auto it = codigos.constFind(chave);
        return it == codigos.cend() ? std::nullopt : std::optional<int>(*it);
    }

    // The action of a row of PPA_ACOES (or its alteration's values under the action's key).
    Acao acao(const db::Row& r, const QString& programa) const {
        Acao a;
        a.CODACAO = r["CODACAO"].toInt();
        const QString empresa = r["EMPRESA"].toString(), poder = r["PODER"].toString(), orgao = r["ORGAO"].toString();
        if (!r["EMPRESA"].isNull()) a.UG = codigo(QStringLiteral("E|") + empresa);
        if (!r["PODER"].isNull() && !r["ORGAO"].isNull()) {
            a.UO = codigo(QStringLiteral("O|") + poder + u'|' + orgao);
            if (!r["UNIDADE"].isNull()) a.UE = codigo(QStringLiteral("U|") + poder + u'|' + orgao + u'|' + r["UNIDADE"].toString());
        }
        a.PROGRAMA = programa;
        a.PROJATIV = r["PROJATIV"].toString().left(4);
        a.FUNCIONAL = (parte(a.UG) + u'.' + parte(a.UO) + u'.' + parte(a.UE) + u'.' + a.PROGRAMA + u'.' + a.PROJATIV)
                          .left(30);
        return a;
    }
};

// Goals and money of a row, empty counting as 0, money with two decimals.
void valores(const db::Row& r, Quatro& meta, Quatro& ano) {
    for (int k = 0; k < 4; ++k) {
        meta[size_t(k)] = r[QStringLiteral("META%1").arg(k + 1)].toDecimal();
        ano[size_t(k)] = r[QStringLiteral("ANO%1").arg(k + 1)].toDecimal().rounded(2);
    }
}

bool todasZero(const Quatro& v) {
    return std::all_of(v.begin(), v.end(), [](const Decimal& d) { return d.isZero(); });
}

Quatro arredondadas(const Quatro& v) {
    Quatro out;
    for (size_t k = 0; k < 4; ++k) out[k] = v[k].rounded(2);
    return out;
}

void soma(Quatro& a, const Quatro& b) {
    for (size_t k = 0; k < 4; ++k) a[k] = a[k] + b[k];
}

}  // namespace

DadosAcao CARREGA_DADOS_ACAO(db::Transaction& tx, const QString& modulo, const QString& tipo, const QString& mes,
                             const QString& ano, bool somaMeta, SumarioPPA& sumario) {
    DadosAcao dados;
    const bool inicial = tipo == QLatin1String("I");
    if (!inicial && tipo != QLatin1String("A")) return dados;

    const QString flag = sql::colunaDocumento(QStringLiteral("P"), modulo);
    const QDate fim = PERIODO_QUADRIMESTRE(mes, ano).fim;
    const Cadastros cad(tx, flag);

    // Mode "A": the actions excluded as of the period's end.
    QSet<int> excluidas;
    if (!inicial)
        db::forEachRow(tx,
                       QStringLiteral("SELECT DISTINCT X.CODACAO FROM PPA_ACAOALT X JOIN PPA_CADASTRO L ON L.CODLEI = "
                                      "X.CODLEI WHERE X.SITUACAO = 'EX' AND L.DTINIALT <= ? AND X.CODACAO IS NOT NULL"),
                       {sql::data(fim)}, [&](const db::Row& r) { excluidas.insert(r["CODACAO"].toInt()); });

    // Every row of PPA_ACOES with its law date, read once: the actions of the flagged programs
    // (mode "I" the enacted ones; mode "A" also those included by a law dated up to the period's
    // end, without the excluded ones) merged per action and key, and, for the alteration pass,
    // the key of every action whatever its program's flag or kind.
    std::vector<Acao> acoes;
    QHash<QPair<int, QString>, int> porAcao;
    QMultiHash<int, QString> chaveDaAcao;
    db::forEachRow(
        tx,
        QStringLiteral("SELECT A.CODACAO, A.EMPRESA, A.PODER, A.ORGAO, A.UNIDADE, A.CODPROG, A.PROJATIV, A.TIPO_LANC, "
                       "L.DTINIALT, A.META1, A.META2, A.META3, A.META4, A.ANO1, A.ANO2, A.ANO3, A.ANO4 "
                       "FROM PPA_ACOES A LEFT JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI"),
        {}, [&](const db::Row& r) {
            const auto prog = cad.programas.constFind(r["CODPROG"].toInt());
            const bool semPrograma = r["CODPROG"].isNull() || prog == cad.programas.cend();
            Acao a = cad.acao(r, semPrograma ? QString() : prog->PROGRAMA);
            if (!inicial) chaveDaAcao.insert(a.CODACAO, a.FUNCIONAL);
            if (semPrograma || !prog->marcado || !cad.projativ.contains(r["PROJATIV"].toString())) return;
            const QString tipoLanc = r["TIPO_LANC"].toString();
            const bool vale = inicial ? tipoLanc == QLatin1String("NV")
                                      : (tipoLanc == QLatin1String("NV") ||
                                         (tipoLanc == QLatin1String("IN") && !r["DTINIALT"].isNull() &&
                                          fim.isValid() && r["DTINIALT"].toDate() <= fim)) &&
                                            !excluidas.contains(a.CODACAO);
            if (!vale) return;
            Quatro meta, valor;
            valores(r, meta, valor);
            const QPair<int, QString> k(a.CODACAO, a.FUNCIONAL);
            const auto it = porAcao.constFind(k);
            if (it != porAcao.cend()) {
                soma(acoes[size_t(*it)].META, meta);
                soma(acoes[size_t(*it)].ANO, valor);
                return;
            }
            a.META = meta;
            a.ANO = valor;
            porAcao.insert(k, int(acoes.size()));
            acoes.push_back(std::move(a));
        });
    // The order of the action rows: mode "I" by CODACAO with summed goals, else by the first
    // year's money then CODACAO; mode "A" by key, then CODACAO.
    std::stable_sort(acoes.begin(), acoes.end(), [&](const Acao& a, const Acao& b) {
        if (!inicial && a.FUNCIONAL != b.FUNCIONAL) return a.FUNCIONAL < b.FUNCIONAL;
        if (inicial && !somaMeta && a.ANO[0] != b.ANO[0]) return a.ANO[0] < b.ANO[0];
        return a.CODACAO < b.CODACAO;
    });

    // The representative action of every key: the first by CODACAO whose goals are not all zero
    // (mode "A": rounded to two decimals, and failing that the first by CODACAO).
    QHash<QString, const Acao*> representante;
    if (!somaMeta) {
        std::vector<const Acao*> porCodigo;
        porCodigo.reserve(acoes.size());
        for (const Acao& a : acoes) porCodigo.push_back(&a);
        std::stable_sort(porCodigo.begin(), porCodigo.end(),
                         [](const Acao* a, const Acao* b) { return a->CODACAO < b->CODACAO; });
        QHash<QString, const Acao*> primeiraSemMeta;
        for (const Acao* a : porCodigo) {
            const bool zero = inicial ? todasZero(a->META) : todasZero(arredondadas(a->META));
            if (!zero) {
                if (!representante.contains(a->FUNCIONAL)) representante.insert(a->FUNCIONAL, a);
            } else if (!inicial && !primeiraSemMeta.contains(a->FUNCIONAL)) {
                primeiraSemMeta.insert(a->FUNCIONAL, a);
            }
        }
        for (auto it = primeiraSemMeta.cbegin(); it != primeiraSemMeta.cend(); ++it)
            if (!representante.contains(it.key())) representante.insert(it.key(), it.value());
    }

    QHash<QString, int> indice;
    for (const Acao& a : acoes) {
        const auto achado = indice.constFind(a.FUNCIONAL);
        if (achado != indice.cend()) {
            LinhaDadosAcao& l = dados.linhas_[size_t(*achado)];
            if (somaMeta) {
                l.META1 = l.META1 + a.META[0];
                l.META2 = l.META2 + a.META[1];
                l.META3 = l.META3 + a.META[2];
                l.META4 = l.META4 + a.META[3];
            }
            l.VALOR1 = l.VALOR1 + a.ANO[0];
            l.VALOR2 = l.VALOR2 + a.ANO[1];
            l.VALOR3 = l.VALOR3 + a.ANO[2];
            l.VALOR4 = l.VALOR4 + a.ANO[3];
            continue;
        }
        LinhaDadosAcao l;
        l.ORGAO = a.UG;
        l.UO = a.UO;
        l.UE = a.UE;
        l.PROGRAMA = a.PROGRAMA;
        l.PROJATIV = a.PROJATIV;
        l.FUNCIONAL = a.FUNCIONAL;
        Quatro metas;
        if (somaMeta) {
            l.CODACAOMETA = 0;
            metas = a.META;
        } else if (const Acao* rep = representante.value(a.FUNCIONAL)) {
            l.CODACAOMETA = rep->CODACAO;
            metas = inicial ? rep->META : arredondadas(rep->META);
        }
        l.META1 = metas[0];
        l.META2 = metas[1];
        l.META3 = metas[2];
        l.META4 = metas[3];
        l.VALOR1 = a.ANO[0];
        l.VALOR2 = a.ANO[1];
        l.VALOR3 = a.ANO[2];
        l.VALOR4 = a.ANO[3];
        indice.insert(l.FUNCIONAL, int(dados.linhas_.size()));
        dados.linhas_.push_back(std::move(l));
    }

    if (!inicial) {
        // The 'AL' alterations dated up to the period's end of the actions not excluded as of it,
        // per action, whatever the program's flag: summed into the action's key, and the goals of
        // a representative action into its key.
        QHash<QString, std::pair<Quatro, Quatro>> porChave;
        QHash<int, Quatro> metasPorAcao;
        db::forEachRow(tx,
                       QStringLiteral("SELECT X.CODACAO, X.META1, X.META2, X.META3, X.META4, X.ANO1, X.ANO2, X.ANO3, "
                                      "X.ANO4 FROM PPA_ACAOALT X JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI "
                                      "WHERE X.SITUACAO = 'AL' AND L.DTINIALT <= ? AND X.CODACAO IS NOT NULL"),
                       {sql::data(fim)}, [&](const db::Row& r) {
                           const int codacao = r["CODACAO"].toInt();
                           if (excluidas.contains(codacao)) return;
                           Quatro meta, valor;
                           valores(r, meta, valor);
                           // Once per row of the action, as a join on CODACAO counts it.
                           for (auto it = chaveDaAcao.constFind(codacao); it != chaveDaAcao.cend() && it.key() == codacao;
                                ++it) {
                               auto& s = porChave[it.value()];
                               soma(s.first, meta);
                               soma(s.second, valor);
                               soma(metasPorAcao[codacao], meta);
                           }
                       });
        for (LinhaDadosAcao& l : dados.linhas_) {
            Quatro metas;
            const auto s = porChave.constFind(l.FUNCIONAL);
            if (s != porChave.cend()) {
                if (somaMeta) metas = s->first;
                l.VALOR1 = l.VALOR1 + s->second[0];
                l.VALOR2 = l.VALOR2 + s->second[1];
                l.VALOR3 = l.VALOR3 + s->second[2];
                l.VALOR4 = l.VALOR4 + s->second[3];
            }
            if (!somaMeta && l.CODACAOMETA) metas = metasPorAcao.value(*l.CODACAOMETA);
            l.META1 = l.META1 + metas[0];
            l.META2 = l.META2 + metas[1];
            l.META3 = l.META3 + metas[2];
            l.META4 = l.META4 + metas[3];
        }
    }

    // The total: the four plan years; for another document (mode "A") the plan year of the LDO in
    // force only.
    int coluna = 0;
    if (!inicial && modulo != QLatin1String("PPA")) {
        const QString campo = xml::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
        if (campo.size() == 4 && campo.startsWith(QLatin1String("ANO")) && campo[3] >= u'1' && campo[3] <= u'4')
            coluna = campo[3].unicode() - u'0';
        else
            coluna = -1;
    }
    Decimal total(0, 2);
    for (const LinhaDadosAcao& l : dados.linhas_) {
        const Decimal v[4] = {l.VALOR1, l.VALOR2, l.VALOR3, l.VALOR4};
        if (coluna == 0)
            total = total + v[0] + v[1] + v[2] + v[3];
        else if (coluna > 0)
            total = total + v[coluna - 1];
    }
    sumario.TOTALACAO = total;

    for (int k = 0; k < int(dados.linhas_.size()); ++k) dados.porPrograma_[dados.linhas_[size_t(k)].PROGRAMA].push_back(k);
    return dados;
}

}  // namespace zovran::planning
