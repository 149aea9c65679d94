// The PPA's action data per functional key.
#include "core/planning/DadosAcao.h"
#include "core/planning/DadosSql.h"

#include "core/xml/Procedimentos.h"
#include "platform/db/Statement.h"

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

// One action (or the alterations of one action) with the parts of its functional key.
struct Acao {
    int CODACAO = 0;
    std::optional<int> UG, UO, UE;
    QString PROGRAMA, PROJATIV, FUNCIONAL;
    Quatro META, ANO;
};

// The court codes of the action's entity, organ and unit: an action whose entity, organ or unit is
// not registered still counts, with that part of its key empty.
const QString kChave = QStringLiteral(
    "E.CODZOVRAN AS UG, O.CODZOVRAN AS UO, U.CODZOVRAN AS UE, P.PROGRAMA, A.PROJATIV");
const QString kCodigos = QStringLiteral(
    "LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA "
    "LEFT JOIN TABORGAO O ON O.PODER = A.PODER AND O.ORGAO = A.ORGAO "
    "LEFT JOIN TABUNIDADE U ON U.PODER = A.PODER AND U.ORGAO = A.ORGAO AND U.UNIDADE = A.UNIDADE ");
const QString kGrupo = QStringLiteral(
    " GROUP BY %1.CODACAO, E.CODZOVRAN, O.CODZOVRAN, U.CODZOVRAN, P.PROGRAMA, A.PROJATIV");

// Goals and money of the rows of one action, empty counting as 0, money with two decimals.
QString somas(const QString& alias) {
    QString s;
    for (int k = 1; k <= 4; ++k)
        s += QStringLiteral(", SUM(COALESCE(%1.META%2, 0)) AS META%2").arg(alias).arg(k);
    for (int k = 1; k <= 4; ++k)
        s += QStringLiteral(", CAST(SUM(COALESCE(%1.ANO%2, 0)) AS NUMERIC(15,2)) AS ANO%2").arg(alias).arg(k);
    return s;
}

QString parte(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

Acao acao(const db::Row& r) {
    Acao a;
    a.CODACAO = r["CODACAO"].toInt();
    a.UG = sql::inteiro(r["UG"]);
    a.UO = sql::inteiro(r["UO"]);
    a.UE = sql::inteiro(r["UE"]);
    a.PROGRAMA = r["PROGRAMA"].toString().left(4);
    a.PROJATIV = r["PROJATIV"].toString().left(4);
    a.FUNCIONAL = (parte(a.UG) + u'.' + parte(a.UO) + u'.' + parte(a.UE) + u'.' + a.PROGRAMA + u'.' + a.PROJATIV)
                      .left(30);
    for (int k = 0; k < 4; ++k) {
        a.META[size_t(k)] = r[QStringLiteral("META%1").arg(k + 1)].toDecimal();
        a.ANO[size_t(k)] = r[QStringLiteral("ANO%1").arg(k + 1)].toDecimal();
    }
    return a;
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
    const QString excluida =
        sql::excluido(QStringLiteral("PPA_ACAOALT"), QStringLiteral("CODACAO"), QStringLiteral("%1.CODACAO"));

    // The actions of the flagged programs, one row per action: mode "I" the enacted ones; mode "A"
    // also those included by a law dated up to the period's end, without the excluded ones.
    QString q = QStringLiteral("SELECT A.CODACAO, ") + kChave + somas(QStringLiteral("A")) +
                QStringLiteral(" FROM PPA_ACOES A JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG "
                               "JOIN TABPROJATIV T ON T.PROJATIV = A.PROJATIV ") +
                kCodigos + QStringLiteral("LEFT JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI WHERE ") + flag;
    db::Params ps;
    if (inicial) {
        // Without summed goals by the first year's money (column 11), equal amounts by CODACAO.
        q += QStringLiteral(" AND A.TIPO_LANC = 'NV'") + kGrupo.arg(QStringLiteral("A")) +
             (somaMeta ? QStringLiteral(" ORDER BY A.CODACAO") : QStringLiteral(" ORDER BY 11, 1"));
    } else {
        q += QStringLiteral(" AND (A.TIPO_LANC = 'NV' OR (A.TIPO_LANC = 'IN' AND L.DTINIALT <= ?)) AND NOT ") +
             excluida.arg(QStringLiteral("A")) + kGrupo.arg(QStringLiteral("A")) + QStringLiteral(" ORDER BY A.CODACAO");
        ps = {sql::data(fim), sql::data(fim)};
    }
    std::vector<Acao> acoes;
    db::forEachRow(tx, q, ps, [&](const db::Row& r) { acoes.push_back(acao(r)); });
    // Mode "A" gives the keys in key order (the actions of a key by CODACAO).
    if (!inicial)
        std::stable_sort(acoes.begin(), acoes.end(),
                         [](const Acao& a, const Acao& b) { return a.FUNCIONAL < b.FUNCIONAL; });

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
        const QString qa = QStringLiteral("SELECT X.CODACAO, ") + kChave + somas(QStringLiteral("X")) +
                           QStringLiteral(" FROM PPA_ACAOALT X JOIN PPA_CADASTRO XL2 ON XL2.CODLEI = X.CODLEI "
                                          "JOIN PPA_ACOES A ON A.CODACAO = X.CODACAO "
                                          "LEFT JOIN PPA_PROGRAMA P ON P.CODPROG = A.CODPROG ") +
                           kCodigos +
                           QStringLiteral("WHERE X.SITUACAO = 'AL' AND XL2.DTINIALT <= ? AND NOT ") +
                           excluida.arg(QStringLiteral("X")) + kGrupo.arg(QStringLiteral("X"));
        QHash<QString, std::pair<Quatro, Quatro>> porChave;
        QHash<int, Quatro> metasPorAcao;
        db::forEachRow(tx, qa, {sql::data(fim), sql::data(fim)}, [&](const db::Row& r) {
            const Acao x = acao(r);
            auto& s = porChave[x.FUNCIONAL];
            soma(s.first, x.META);
            soma(s.second, x.ANO);
            soma(metasPorAcao[x.CODACAO], x.META);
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
