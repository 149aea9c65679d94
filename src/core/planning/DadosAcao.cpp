// The PPA's action data per functional key.
#include "core/planning/DadosAcao.h"
#include "core/planning/DadosSql.h"
#include "core/planning/DicionarioTextos.h"

#include "core/comum/Procedimentos.h"
#include "platform/db/Statement.h"

#include <QPair>
#include <QSet>

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>

namespace zovran::planning {

std::vector<const LinhaDadosAcao*> DadosAcao::doPrograma(const QString& programa) const {
    std::vector<const LinhaDadosAcao*> out;
    const auto it = porPrograma_.constFind(programa);
    if (it == porPrograma_.cend()) return out;
    out.reserve(it->size());
    for (int k : *it) out.push_back(&linhas_[size_t(k)]);
    return out;
}

CodigosAcao DadosAcao::codigosDoPrograma(int codprog) const {
    const auto it = primeiras_.constFind(codprog);
    if (it == primeiras_.cend()) return {};
    return {(*it)[0].codigo, (*it)[1].codigo, (*it)[2].codigo};
}

namespace {

using Quatro = std::array<Decimal, 4>;

// One action (the rows of one CODACAO under one functional key) with the parts of its key.
struct Acao {
    int CODACAO = 0;
    std::optional<int> UG, UO, UE;
    QString PROGRAMA, PROJATIV, FUNCIONAL;  // FUNCIONAL until the key has its number
    int chave = 0;                          // the number of its functional key
    Quatro META, ANO;
};

QString parte(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// The look-ups the action rows are joined with in memory: the court codes of entity, organ and
// unit (an action whose entity, organ or unit is not registered still counts, with that part of
// its key empty), the plan's programs with the document's flag, and the registered
// project/activity codes.
struct Cadastros {
    // The registers with their codes (an empty code is a registered part without a code).
    using Codigo = std::optional<int>;
    QHash<int, Codigo> entidades;                                     // EMPRESA
    QHash<QPair<QString, QString>, Codigo> orgaos;                    // PODER, ORGAO
    QHash<QPair<QString, QString>, QHash<QString, Codigo>> unidades;  // by organ, then UNIDADE
    struct Programa {
        QString PROGRAMA;
        bool marcado = false;
    };
    QHash<int, Programa> programas;
    QSet<QString> projativ;

    Cadastros(db::Transaction& tx, const QString& flag) {
        // One statement for the three registers: the kind (1 entity, 2 organ, 3 unit), the key
        // columns, the code.
        db::forEachRow(tx,
                       QStringLiteral("SELECT 1, EMPRESA, CAST(NULL AS CHAR(2)), CAST(NULL AS CHAR(2)), "
                                      "CAST(NULL AS CHAR(2)), CODZOVRAN FROM TABEMPRESA "
                                      "UNION ALL SELECT 2, NULL, PODER, ORGAO, NULL, CODZOVRAN FROM TABORGAO "
                                      "UNION ALL SELECT 3, NULL, PODER, ORGAO, UNIDADE, CODZOVRAN FROM TABUNIDADE"),
                       {}, [&](const db::Row& r) {
                           const int tipo = r[0].toInt();
                           const Codigo c = sql::inteiro(r[5]);
                           if (tipo == 1)
                               entidades.insert(r[1].toInt(), c);
                           else if (tipo == 2)
                               orgaos.insert({r[2].toString(), r[3].toString()}, c);
                           else
                               unidades[{r[2].toString(), r[3].toString()}].insert(r[4].toString(), c);
                       });
        db::forEachRow(
            tx,
            QStringLiteral("SELECT P.CODPROG, P.PROGRAMA, IIF(") + flag +
                QStringLiteral(", 1, 0) AS MARCADO FROM PPA_PROGRAMA P"),
            {}, [&](const db::Row& r) {
                programas.insert(r["CODPROG"].toInt(), {r["PROGRAMA"].toString().left(4), r["MARCADO"].toInt() == 1});
            });
        db::forEachRow(tx, QStringLiteral("SELECT PROJATIV FROM TABPROJATIV"), {},
                       [&](const db::Row& r) { projativ.insert(r["PROJATIV"].toString()); });
    }

    // The entity, organ and unit of a row: each registered part (a part not registered is
    // absent) and the start of the functional key, "UG.UO.UE." (a part without a code is empty).
    struct Partes {
        std::array<std::optional<Codigo>, 3> registrados;
        QString prefixo;
    };
    // Of a row of kAcoes (columns by position: this reads every action of the plan). The rows of
    // one unit come one after the other: the last answer is kept for the next row of the unit.
    const Partes& partes(const db::Row& r) const {
        const std::optional<int> empresa = sql::inteiro(r[1]);
        const auto texto = [&r](int k) { return r[k].isNull() ? std::optional<QString>() : r[k].toString(); };
        const std::array<std::optional<QString>, 3> unidade{texto(2), texto(3), texto(4)};
        if (ultima_ && ultima_->empresa == empresa && ultima_->unidade == unidade) return ultima_->partes;
        Partes p;
        auto& c = p.registrados;
        if (empresa)
            if (const auto e = entidades.constFind(*empresa); e != entidades.cend()) c[0] = *e;
        if (unidade[0] && unidade[1]) {
            const QPair<QString, QString> orgao(*unidade[0], *unidade[1]);
            if (const auto o = orgaos.constFind(orgao); o != orgaos.cend()) c[1] = *o;
            if (unidade[2])
                if (const auto us = unidades.constFind(orgao); us != unidades.cend())
                    if (const auto u = us->constFind(*unidade[2]); u != us->cend()) c[2] = *u;
        }
        p.prefixo = parte(c[0].value_or(Codigo())) + u'.' + parte(c[1].value_or(Codigo())) + u'.' +
                    parte(c[2].value_or(Codigo())) + u'.';
        ultima_ = Ultima{empresa, unidade, std::move(p)};
        return ultima_->partes;
    }

    // The action of a row of kAcoes with its parts.
    Acao acao(const db::Row& r, const Partes& p, const QString& programa) const {
        Acao a;
        a.CODACAO = r[0].toInt();
        a.UG = p.registrados[0].value_or(Codigo());
        a.UO = p.registrados[1].value_or(Codigo());
        a.UE = p.registrados[2].value_or(Codigo());
        a.PROGRAMA = programa;
        a.PROJATIV = r[6].toString().left(4);
        // One string for the key, as every action of the plan has one.
        a.FUNCIONAL.reserve(p.prefixo.size() + a.PROGRAMA.size() + 1 + a.PROJATIV.size());
        a.FUNCIONAL.append(p.prefixo).append(a.PROGRAMA).append(u'.').append(a.PROJATIV);
        if (a.FUNCIONAL.size() > 30) a.FUNCIONAL.truncate(30);
        return a;
    }

private:
    struct Ultima {
        std::optional<int> empresa;
        std::array<std::optional<QString>, 3> unidade;  // PODER, ORGAO, UNIDADE
        Partes partes;
    };
    mutable std::optional<Ultima> ultima_;
};

// Every row of PPA_ACOES with its law; the goals and money from column 9 on.
const QString kAcoes = QStringLiteral(
    "SELECT CODACAO, EMPRESA, PODER, ORGAO, UNIDADE, CODPROG, PROJATIV, TIPO_LANC, CODLEI, "
    "META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4 FROM PPA_ACOES");

// The alterations and exclusions of the actions; the goals and money from column 3 on.
const QString kAlteracoes = QStringLiteral(
    "SELECT CODACAO, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4 FROM PPA_ACAOALT "
    "WHERE CODACAO IS NOT NULL AND SITUACAO IN ('AL', 'EX')");

// The plan's laws in force on a day: those whose changes take effect (DTINIALT) on or before it.
class LeisEmVigor {
public:
    LeisEmVigor(db::Transaction& tx, const QDate& dia) {
        if (!dia.isValid()) return;
        db::forEachRow(tx, QStringLiteral("SELECT CODLEI FROM PPA_CADASTRO WHERE DTINIALT <= ?"), {sql::data(dia)},
                       [&](const db::Row& r) { leis_.insert(r[0].toInt()); });
    }
    bool contains(const db::Field& codlei) const { return !codlei.isNull() && leis_.contains(codlei.toInt()); }

private:
    QSet<int> leis_;
};

// Goals and money of a row, the four goals from column `coluna` on and the four years after them,
// empty counting as 0, money with two decimals.
void valores(const db::Row& r, int coluna, Quatro& meta, Quatro& ano) {
    for (int k = 0; k < 4; ++k) {
        meta[size_t(k)] = r[coluna + k].toDecimal();
        ano[size_t(k)] = r[coluna + 4 + k].toDecimal().rounded(2);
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

    // Mode "A": the alteration rows, read once: the actions excluded as of the period's end and
    // the 'AL' alterations dated up to it.
    const LeisEmVigor emVigor(tx, inicial ? QDate() : fim);
    QSet<int> excluidas;
    struct Alteracao {
        int CODACAO;
        Quatro META, ANO;
    };
    std::vector<Alteracao> alteracoes;
    if (!inicial)
        db::forEachRow(tx, kAlteracoes, {}, [&](const db::Row& r) {
            if (!emVigor.contains(r[1])) return;
            const int codacao = r[0].toInt();
            if (r[2].toString() == QLatin1String("EX")) {
                excluidas.insert(codacao);
                return;
            }
            Alteracao a{codacao, {}, {}};
            valores(r, 3, a.META, a.ANO);
            alteracoes.push_back(std::move(a));
        });

    // Every row of PPA_ACOES, read once: the actions of the flagged programs
    // (mode "I" the enacted ones; mode "A" also those included by a law dated up to the period's
    // end, without the excluded ones) merged per action and key, and, for the alteration pass,
    // the key of every action whatever its program's flag or kind.
    std::deque<Acao> acoes;  // grows without moving what it holds
    // The functional keys numbered in the order first seen, each text held once: the actions, the
    // keys' rows and the alterations meet by number.
    DicionarioTextos dicionario;
    std::unordered_map<std::int64_t, int> porAcao;  // CODACAO and key number -> action
    // CODACAO and key number, every row; CODACAO and CODPROG, once per row taken. Sorted by
    // CODACAO once the rows are read, for the alteration pass to find an action's pairs.
    std::vector<std::pair<int, int>> chaveDaAcao, programaDaAcao;
    db::forEachRow(tx, kAcoes, {}, [&](const db::Row& r) {
        const int codprog = r[5].toInt();
        const Cadastros::Partes& partes = cad.partes(r);
        const auto& registrados = partes.registrados;
        if (!r[5].isNull()) {
            // The program's first action (by CODACAO) of each registered part.
            auto& primeiras = dados.primeiras_[codprog];
            const std::optional<int> codacao = sql::inteiro(r[0]);
            for (size_t k = 0; k < 3; ++k) {
                DadosAcao::Primeira& p = primeiras[k];
                if (registrados[k] && (!p.achada || (p.CODACAO && (!codacao || *codacao < *p.CODACAO))))
                    p = {true, codacao, *registrados[k]};
            }
        }
        const auto prog = cad.programas.constFind(codprog);
        const bool semPrograma = r[5].isNull() || prog == cad.programas.cend();
        Acao a = cad.acao(r, partes, semPrograma ? QString() : prog->PROGRAMA);
        a.chave = dicionario.numero(a.FUNCIONAL);
        a.FUNCIONAL = QString();
        if (!inicial) chaveDaAcao.emplace_back(a.CODACAO, a.chave);
        if (semPrograma || !prog->marcado || !cad.projativ.contains(r[6].toString())) return;
        const QString tipoLanc = r[7].toString();
        const bool vale = inicial ? tipoLanc == QLatin1String("NV")
                                  : (tipoLanc == QLatin1String("NV") ||
                                     (tipoLanc == QLatin1String("IN") && emVigor.contains(r[8]))) &&
                                        !excluidas.contains(a.CODACAO);
        if (!vale) return;
        Quatro meta, valor;
        valores(r, 9, meta, valor);
        dados.totais_[codprog] += valor[0] + valor[1] + valor[2] + valor[3];
        if (!inicial) programaDaAcao.emplace_back(a.CODACAO, codprog);
        const std::int64_t k = (std::int64_t(a.CODACAO) << 32) | std::uint32_t(a.chave);
        const auto [it, nova] = porAcao.try_emplace(k, int(acoes.size()));
        if (!nova) {
            soma(acoes[size_t(it->second)].META, meta);
            soma(acoes[size_t(it->second)].ANO, valor);
            return;
        }
        a.META = meta;
        a.ANO = valor;
        acoes.push_back(std::move(a));
    });
    porAcao = {};
    // The keys' order: by their text; then the texts alone are kept.
    const std::vector<int> posicao = dicionario.ordem();
    const std::vector<QString> chaves = std::move(dicionario).textos();
    // The order of the action rows: mode "I" by CODACAO with summed goals, else by the first
    // year's money then CODACAO; mode "A" by key, then CODACAO.
    std::vector<const Acao*> ordem;
    ordem.reserve(acoes.size());
    for (const Acao& a : acoes) ordem.push_back(&a);
    std::stable_sort(ordem.begin(), ordem.end(), [&](const Acao* a, const Acao* b) {
        if (!inicial && a->chave != b->chave) return posicao[size_t(a->chave)] < posicao[size_t(b->chave)];
        if (inicial && !somaMeta && a->ANO[0] != b->ANO[0]) return a->ANO[0] < b->ANO[0];
        return a->CODACAO < b->CODACAO;
    });

    // The representative action of every key: the first by CODACAO whose goals are not all zero
    // (mode "A": rounded to two decimals, and failing that the first by CODACAO).
    std::vector<const Acao*> representante(chaves.size(), nullptr);
    if (!somaMeta) {
        std::vector<const Acao*> porCodigo = ordem;
        std::stable_sort(porCodigo.begin(), porCodigo.end(),
                         [](const Acao* a, const Acao* b) { return a->CODACAO < b->CODACAO; });
        std::vector<const Acao*> primeiraSemMeta(chaves.size(), nullptr);
        for (const Acao* a : porCodigo) {
            const bool zero = inicial ? todasZero(a->META) : todasZero(arredondadas(a->META));
            if (!zero) {
                if (!representante[size_t(a->chave)]) representante[size_t(a->chave)] = a;
            } else if (!inicial && !primeiraSemMeta[size_t(a->chave)]) {
                primeiraSemMeta[size_t(a->chave)] = a;
            }
        }
        for (size_t k = 0; k < chaves.size(); ++k)
            if (!representante[k]) representante[k] = primeiraSemMeta[k];
    }

    dados.linhas_.reserve(ordem.size());
    std::vector<int> linhaDaChave(chaves.size(), -1);
    for (const Acao* x : ordem) {
        const Acao& a = *x;
        const int achada = linhaDaChave[size_t(a.chave)];
        if (achada >= 0) {
            LinhaDadosAcao& l = dados.linhas_[size_t(achada)];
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
        l.FUNCIONAL = chaves[size_t(a.chave)];
        Quatro metas;
        if (somaMeta) {
            l.CODACAOMETA = 0;
            metas = a.META;
        } else if (const Acao* rep = representante[size_t(a.chave)]) {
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
        linhaDaChave[size_t(a.chave)] = int(dados.linhas_.size());
        dados.linhas_.push_back(std::move(l));
    }
    // The actions are in the keys now.
    representante = {};
    ordem = {};
    acoes = {};

    if (!inicial) {
        // The 'AL' alterations dated up to the period's end of the actions not excluded as of it,
        // per action, whatever the program's flag: summed into the action's key, and the goals of
        // a representative action into its key.
        std::vector<std::pair<Quatro, Quatro>> porChave(chaves.size());
        QHash<int, Quatro> metasPorAcao;
        // The sums are exact, so the order in which an action's pairs are met does not matter.
        const auto porCodigo = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first < b.first;
        };
        std::sort(chaveDaAcao.begin(), chaveDaAcao.end(), porCodigo);
        std::sort(programaDaAcao.begin(), programaDaAcao.end(), porCodigo);
        const auto daAcao = [&](const std::vector<std::pair<int, int>>& pares, int codacao) {
            return std::equal_range(pares.begin(), pares.end(), std::pair<int, int>(codacao, 0), porCodigo);
        };
        for (const Alteracao& x : alteracoes) {
            if (excluidas.contains(x.CODACAO)) continue;
            for (auto [it, fim] = daAcao(programaDaAcao, x.CODACAO); it != fim; ++it)
                dados.totais_[it->second] += x.ANO[0] + x.ANO[1] + x.ANO[2] + x.ANO[3];
            // Once per row of the action, as a join on CODACAO counts it.
            for (auto [it, fim] = daAcao(chaveDaAcao, x.CODACAO); it != fim; ++it) {
                auto& s = porChave[size_t(it->second)];
                soma(s.first, x.META);
                soma(s.second, x.ANO);
                soma(metasPorAcao[x.CODACAO], x.META);
            }
        }
        for (size_t k = 0; k < chaves.size(); ++k) {
            if (linhaDaChave[k] < 0) continue;
            LinhaDadosAcao& l = dados.linhas_[size_t(linhaDaChave[k])];
            const auto& s = porChave[k];
            Quatro metas;
            if (somaMeta) metas = s.first;
            l.VALOR1 = l.VALOR1 + s.second[0];
            l.VALOR2 = l.VALOR2 + s.second[1];
            l.VALOR3 = l.VALOR3 + s.second[2];
            l.VALOR4 = l.VALOR4 + s.second[3];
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
        const QString campo = comum::RETORNA_ANO_PPA(tx, QStringLiteral("CAMPO"));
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

    for (int k = 0; k < int(dados.linhas_.size()); ++k)
        dados.porPrograma_[dados.linhas_[size_t(k)].PROGRAMA].push_back(k);
    return dados;
}

}  // namespace zovran::planning
