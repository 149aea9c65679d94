#include "core/contascorrentes/Motor.h"

#include "core/comum/Procedimentos.h"
#include "core/comum/TextoDaFalha.h"
#include "core/contascorrentes/Consultas.h"
#include "core/contascorrentes/Diario.h"
#include "core/contascorrentes/LinhasEncenadas.h"
#include "core/contascorrentes/LoteInsercoes.h"
#include "core/contascorrentes/Tipos.h"
#include "core/data/AppException.h"
#include "platform/db/Errors.h"
#include "platform/text/Format.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace zovran::contascorrentes {

namespace {

const QString kIguais(97, u'=');
const QString kHifens(97, u'-');
const QString kAsteriscos(101, u'*');

QString u8(const char* s) { return QString::fromUtf8(s); }

// Pending window messages and the progress bar every so many rows, not on each.
constexpr int kPassoEventos = 256;

// The staging rows written by one statement: the engine takes a run of inserts faster than each
// alone. A kind's run grows with its rows (a block costs more to prepare the longer it is), up to
// a text well under the statement size the engine takes.
constexpr size_t kLinhasPorLote = 16;
constexpr size_t kLinhasPorLinhaDoLote = 32;
int linhasDoLote(size_t linhas) { return int(std::clamp<size_t>(linhas / kLinhasPorLinhaDoLote, 1, kLinhasPorLote)); }

// The amounts of a staging row: a row whose four amounts are zero leaves the table.
constexpr const char* kValores[] = {"SALDOINICIAL", "MOVIMENTOCREDITO", "MOVIMENTODEBITO", "SALDOFINAL"};

const text::FormatSettings& comVirgula() {
    static const text::FormatSettings s = [] {
        text::FormatSettings f;
        f.decimalSeparator = u',';
        f.thousandSeparator = u'.';
        return f;
    }();
    return s;
}

// A key made of column values: each value closed by a separator, a null marked apart from an
// empty text, so that no two different keys read alike.
void acrescentaChave(QString& chave, const db::Value& v) {
    if (v.isNull())
        chave += QChar(1);
    else
        chave += v.toString();
    chave += QChar(0x1F);
}

// A template cut into its pieces: each text, and the place after it (none after the last).
struct PecaModelo {
    QString texto, nome;
    bool lugar = false;
};

// The pieces of a template of the kind table, cut once (the templates are the table's own texts,
// kept for the program's life).
const std::vector<PecaModelo>& pecasModelo(const char* modelo) {
    thread_local QHash<const char*, std::vector<PecaModelo>> cortados;
    auto it = cortados.find(modelo);
    if (it != cortados.end()) return *it;
    const QString m = u8(modelo);
    std::vector<PecaModelo> pecas(1);
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] == u'{') {
            const qsizetype f = m.indexOf(u'}', i);
            if (f > i) {
                pecas.back().nome = m.mid(i + 1, f - i - 1);
                pecas.back().lugar = true;
                pecas.emplace_back();
                i = f;
                continue;
            }
        }
        pecas.back().texto += m[i];
    }
    return *cortados.insert(modelo, std::move(pecas));
}

// Fills a template's {NAME} places.
template <typename Valor>
QString preenche(const char* modelo, Valor&& valor) {
    QString r;
    for (const PecaModelo& p : pecasModelo(modelo)) {
        r += p.texto;
        if (p.lugar) r += valor(p.nome);
    }
    return r;
}

// The entities of the run's scope; the selected one when the context names none.
QList<int> entidadesDoEscopo(const Contexto& ctx) {
    QList<int> ents = ctx.entidades;
    if (ents.isEmpty()) ents << ctx.run.estado().ENTIDADE_SELECIONADA.trimmed().toInt();
    return ents;
}

// " ENTIDADE_TULK IN (?, ...) ": the entities of the run's scope.
Fragmento escopo(const Contexto& ctx) {
    const QList<int> ents = entidadesDoEscopo(ctx);
    Fragmento f{QStringLiteral(" ENTIDADE_TULK IN ("), {}};
    for (qsizetype k = 0; k < ents.size(); ++k) {
        f.sql += k ? QStringLiteral(",?") : QStringLiteral("?");
        f.params.emplace_back(ents[k]);
    }
    f.sql += QStringLiteral(") ");
    return f;
}

Fragmento mesDoEscopo(const Contexto& ctx, const Tipo& tipo, const QString& inicio) {
    Fragmento f{inicio + u8(tipo.tabela()) + QStringLiteral(" WHERE"), {}};
    f += escopo(ctx);
    f += Fragmento{QStringLiteral("AND EXERC = ? AND MES = ? "), {ctx.exerc, ctx.MM}};
    return f;
}

// The reference date of a stored month: months 13 and 14 stand for 31 December.
QDate dataReferencia(int exerc, int mes) { return mes >= 13 ? QDate(exerc, 12, 31) : QDate(exerc, mes, 1); }

struct Anterior {
    QString exerc, mes;
    Decimal saldoFinal;
};

// The previous-month key of a staging row, stored or new (none: the row matches nothing).
std::optional<QString> chaveDoMes(const Tipo& tipo, const Valores& valor) {
    QString k;
    if (!tipo.anteriorTodasEntidades) acrescentaChave(k, valor("ENTIDADE_TULK"));
    acrescentaChave(k, valor("CONTACONTABIL"));
    if (tipo.contaAnterior) {
        const db::Value conta = tipo.contaAnterior(valor);
        if (conta.isNull()) return std::nullopt;
        acrescentaChave(k, conta);
    } else {
        for (const char* c : tipo.chaveAnterior) acrescentaChave(k, valor(c));
    }
    return k;
}

// The empty-field check: the entries that leave a required journal column empty, listed.
void verificaCampos(Contexto& ctx, const Tipo& tipo, db::Transaction& tx, const Consultas& q) {
    const Fragmento f = q.verificacao();
    const auto linhas = db::query(tx, f.sql, f.params);
    if (linhas.empty()) {
        ctx.ERRO_TAG = false;
        return;
    }
    monthly::MonthlyRun& run = ctx.run;
    ctx.ERRO_TAG = true;
    run.erro(kIguais);
    run.erro(QStringLiteral("ERRO TAG: ") + u8(tipo.LABEL_TAG) +
             (tipo.rotuloSemBranco ? QString() : QStringLiteral(" ")));
    for (const db::Row& r : linhas) {
        run.erro(QString());
        run.erro(QString());
        run.erro(QStringLiteral("TIPO DE LANÇAMENTO: ") + r["IE"].toString().trimmed() +
                 QStringLiteral(" -- EVENTO: ") + r["EVENTO"].toString() + QStringLiteral(" -- GRUPO: ") +
                 r["GRUPO"].toString() + QStringLiteral(" -- CONTROLE: ") + r["SEQUENCIA"].toString());
        run.erro(QStringLiteral("HISTÓRICO: ") + r["DISCRI"].toString());
        run.erro(kHifens);
        for (const Obrigatorio& o : tipo.obrigatorios)
            if (o.linha && r[o.coluna].toString().trimmed().isEmpty()) run.erro(u8(o.linha));
    }
    run.erro(kIguais);
}

// The closing-detail check of months 13 and 14.
void verificaDetalhamento(Contexto& ctx, const Tipo& tipo, db::Transaction& tx, const Consultas& q) {
    const Fragmento f = q.detalhamento();
    const auto linhas = db::query(tx, f.sql, f.params);
    if (linhas.empty()) return;
    monthly::MonthlyRun& run = ctx.run;
    ctx.ERRO_TAG = true;
    run.erro(QString());
    run.erro(kIguais);
    run.erro(QStringLiteral("ERRO TAG: ") + u8(tipo.LABEL_TAG) + u' ');
    run.erro(QStringLiteral("OBS: OS DETALHAMENTOS ABAIXO DEVEM SER ZERADOS "));
    run.erro(QString());
    for (const db::Row& r : linhas)
        run.erro(preenche(tipo.linhaDetalhe, [&](const QString& nome) {
            return nome == QLatin1String("SALDO") ? valorMensagem(r["SALDO"].toDecimal()) : r[nome].toString();
        }));
    run.erro(QString());
    run.erro((tipo.solucaoDetalhamento
                  ? u8(tipo.solucaoDetalhamento)
                  : QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO ZOVRAN, CLIQUE NO MENU \"LANÇAMENTO FINAL\", ")) +
             u'\r' + QStringLiteral("EM SEGUIDA NA OPÇÃO \"AJUSTE DE DETALHAMENTO NO 13º <TODOS>\" ") + u'\r' +
             QStringLiteral("E EFETUE OS ACERTOS"));
    run.erro(kIguais);
    run.erro(QString());
}

// The staging columns in table order, for the INSERT.
QStringList colunasTabela(const Tipo& tipo) {
    QStringList c{QStringLiteral("CODIGO"), QStringLiteral("ENTIDADE_TULK"), QStringLiteral("ENTIDADE_ZOVRAN"),
                  QStringLiteral("MES"), QStringLiteral("EXERC")};
    for (const ColunaPropria& p : tipo.proprias) c << u8(p.coluna);
    c << QStringLiteral("CONTACONTABIL") << QStringLiteral("SALDOINICIAL") << QStringLiteral("NATINICIAL")
      << QStringLiteral("MOVIMENTOCREDITO") << QStringLiteral("MOVIMENTODEBITO") << QStringLiteral("SALDOFINAL")
      << QStringLiteral("NATFINAL");
    return c;
}

// Columns of rows that share them, each found by its name once, when first read: a column that
// is missing fails where it always did, at its first use.
class Colunas {
public:
    explicit Colunas(size_t n) : indices_(n, -1) {}
    int indice(size_t i, const db::Row& r, const char* nome) {
        if (indices_[i] < 0) indices_[i] = r.columns().require(u8(nome));
        return indices_[i];
    }
    db::Field campo(size_t i, const db::Row& r, const char* nome) { return r[indice(i, r, nome)]; }

private:
    std::vector<int> indices_;
};

// An own column by its source column and conversion; origem finds the period rows' columns, one
// place per own column of the kind.
db::Value valorProprio(Contexto& ctx, const Tipo& tipo, size_t indice, const db::Row& periodo, Colunas& origem) {
    const ColunaPropria& c = tipo.proprias[indice];
    if (c.regra) return c.regra(ctx, tipo, periodo);
    const db::Value& bruto = periodo.value(origem.indice(indice, periodo, c.origem));
    const QString origemTexto = bruto.toString();
    if (c.semAparar ? origemTexto.isEmpty() : origemTexto.trimmed().isEmpty()) {
        if (c.vazio) {
            ctx.run.erro(u8(c.prefixo ? c.prefixo : tipo.PREFIX_ROW) +
                         preenche(c.vazio, [&](const QString& nome) { return periodo[nome].toString(); }));
            ctx.ERRO_TAG = true;
        }
        if (c.padrao) return u8(c.padrao);
        return {};
    }
    const auto inteiro = [&] {
        bool ok = false;
        const int n = origemTexto.trimmed().toInt(&ok);
        if (!ok) throw db::ConvertError::notInteger(origemTexto);
        return n;
    };
    switch (c.conversao) {
        case Conversao::DoisDigitos:
            return QStringLiteral("%1").arg(inteiro(), 2, 10, QLatin1Char('0'));
        case Conversao::Inteiro:
            return inteiro();
        case Conversao::Data:
            return bruto.toDate().toString(Qt::ISODate);
        case Conversao::Aparado:
            return origemTexto.trimmed();
        case Conversao::DoisCaracteres:
            return comum::COMPLETA_ZEROS(2, origemTexto);
        case Conversao::Texto:
            break;
    }
    return origemTexto;
}

// An item of the kind from a staging row; colunas finds the rows' columns (one place per element
// of the kind's emission, then the six of the movement).
void emiteItem(Contexto& ctx, const Tipo& tipo, const layouts::TXMLNode& item, const db::Row& r, Colunas& colunas) {
    for (size_t k = 0; k < tipo.emissao.size(); ++k) {
        const Elemento& e = tipo.emissao[k];
        if (e.emite) {
            e.emite(ctx, item, r);
            continue;
        }
        const db::Value& v = r.value(colunas.indice(k, r, e.coluna));
        const QString t = v.toString();
        if (e.omiteVazio && t.trimmed().isEmpty()) continue;
        switch (e.saida) {
            case Saida::Inteiro:
                item.writeInt(e.nome, v.toInt());
                break;
            case Saida::CodigoAplicacao:
                item.writeText(e.nome, comum::AJUSTA_CODIGO_APLICACAO(t));
                break;
            case Saida::Texto:
                item.writeText(e.nome, t);
                break;
        }
    }
    const size_t m = tipo.emissao.size();
    const layouts::TXMLNode mov = item.childNode("MovimentoContabil");
    mov.writeText("SaldoInicial", valorMensagem(colunas.campo(m, r, "SALDOINICIAL").toDecimal()));
    mov.writeText("NatInicial", colunas.campo(m + 1, r, "NATINICIAL").toTrimmed());
    mov.writeText("MovimentoCredito", valorMensagem(colunas.campo(m + 2, r, "MOVIMENTOCREDITO").toDecimal()));
    mov.writeText("MovimentoDebito", valorMensagem(colunas.campo(m + 3, r, "MOVIMENTODEBITO").toDecimal()));
    mov.writeText("SaldoFinal", valorMensagem(colunas.campo(m + 4, r, "SALDOFINAL").toDecimal()));
    mov.writeText("NatFinal", colunas.campo(m + 5, r, "NATFINAL").toTrimmed());
}

// The emission pass: the month's rows of the scope (every entity's in a joint run) become the kind's items.
// After a failed save the scope's stored rows are an earlier run's: none of them is emitted (a
// joint run emits the other entities' rows only).
//
// An isolated run that has just staged its rows (encenadas: the rows as the table holds them, in
// the order they were stored) emits them without reading the table back: the kind's transaction
// deleted the scope's month before, so they are the scope's rows of the month; the rows of another
// entity than the scope's and (unless the kind keeps them) the all-zero rows the table no longer
// holds are left out, and the rest go in the table's read order, by entity and then CODIGO.
void emite(Contexto& ctx, const Tipo& tipo, bool comOEscopo, const std::vector<db::Row>* encenadas) {
    monthly::MonthlyRun& run = ctx.run;
    const layouts::NodeList lista(ctx.LISTA_CC, tipo.elemento(), tipo.classeItem());
    int n = 0;
    Colunas colunas(tipo.emissao.size() + 6);
    const auto item = [&](const db::Row& r) {
        emiteItem(ctx, tipo, lista.addItem(), r, colunas);
        if (++n % kPassoEventos == 0) {
            run.setProgressoSecao(n);
            run.processaEventos();
        }
    };
    if (!run.estado().TIPO_CONJUNTO && encenadas) {
        if (!comOEscopo) return;
        const QList<int> ents = entidadesDoEscopo(ctx);
        std::vector<const db::Row*> linhas;
        int iEntidade = -1;
        std::vector<int> iValores;
        for (const db::Row& r : *encenadas) {
            if (iEntidade < 0) {
                iEntidade = r.columns().require(QStringLiteral("ENTIDADE_TULK"));
                for (const char* c : kValores) iValores.push_back(r.columns().require(u8(c)));
            }
            const db::Value& entidade = r.value(iEntidade);
            if (entidade.isNull() || !ents.contains(entidade.toInt())) continue;
            if (!tipo.mantemZerados && std::all_of(iValores.begin(), iValores.end(), [&](int i) {
                    return !r.value(i).isNull() && r.value(i).toDecimal().isZero();
                }))
                continue;
            linhas.push_back(&r);
        }
        std::stable_sort(linhas.begin(), linhas.end(), [&](const db::Row* a, const db::Row* b) {
            return a->value(iEntidade).toInt64() < b->value(iEntidade).toInt64();
        });
        for (const db::Row* r : linhas) item(*r);
        run.setProgressoSecao(n);
        return;
    }
    Fragmento f{QStringLiteral("SELECT * FROM ") + u8(tipo.tabela()) + QStringLiteral(" WHERE MES = ? AND EXERC = ? "),
                {ctx.MM, ctx.exerc}};
    if (run.estado().TIPO_CONJUNTO) {
        if (!comOEscopo) {
            f.sql += QStringLiteral("AND NOT");
            f += escopo(ctx);
        }
        f.sql += QStringLiteral("ORDER BY CODIGO");
    } else {
        if (!comOEscopo) return;
        f.sql += QStringLiteral("AND");
        f += escopo(ctx);
        f.sql += QStringLiteral("ORDER BY ENTIDADE_TULK, CODIGO");
    }
    db::Transaction tx(ctx.cn, {db::Isolation::ReadCommitted, true, 0, true});
    db::forEachRow(tx, f.sql, f.params, item);
    run.setProgressoSecao(n);
    tx.commit();
}

// Whether the run goes on at the kind's question, asked only where the kind asks it.
bool continua(Contexto& ctx, const Tipo& tipo, Pergunta quando) {
    return tipo.pergunta != quando || ctx.run.CONTINUA();
}

// The two checks before the staging: the empty fields (settled by the journal read once, when it
// found none missing) and, in months 13 and 14, the closing detail. False: the user stopped the run
// at one of the kind's questions.
bool verificaDiario(Contexto& ctx, const Tipo& tipo, db::Transaction& tx, const Consultas& q,
                    const std::optional<Diario>& diario, bool calcula, bool detalha) {
    if (calcula) {
        if (diario && !diario->faltaCampo)
            ctx.ERRO_TAG = false;
        else
            verificaCampos(ctx, tipo, tx, q);
    }
    if (!continua(ctx, tipo, Pergunta::AposVerificacao)) return false;
    if (detalha && (!diario || diario->detalheComSaldo)) verificaDetalhamento(ctx, tipo, tx, q);
    return continua(ctx, tipo, Pergunta::AposDetalhamento);
}

// The period rows of the kind, with their file-log row: taken from the journal read once (the row
// added as the section's query adds it), or read by the kind's period query.
std::vector<db::Row> lePeriodo(Contexto& ctx, const Tipo& tipo, const Consultas& q, std::optional<Diario>& diario) {
    monthly::MonthlyRun& run = ctx.run;
    if (diario) {
        std::vector<db::Row> periodo = std::move(diario->periodo);
        run.processaEventos();
        run.setProgressoMax(int(periodo.size()));
        run.Insere(u8(tipo.LABEL_LOG));
        run.setEstado(monthly::Preenchendo);
        return periodo;
    }
    const Fragmento fp = q.periodo();
    bool ok = true;
    std::vector<db::Row> periodo = run.sql(u8(tipo.LABEL_LOG), fp.sql, fp.params, &ok);
    if (!ok) throw ConsultaRelatada();
    return periodo;
}

// Every stored row of the scope's earlier months, read once: per record key, the newest.
QHash<QString, Anterior> saldosDosMesesAnteriores(const Contexto& ctx, const Tipo& tipo, db::Transaction& tx) {
    QHash<QString, Anterior> meses;
    QString cols = QStringLiteral("EXERC, MES, ENTIDADE_TULK, CONTACONTABIL, SALDOFINAL");
    for (const char* c : tipo.chaveAnterior) cols += QStringLiteral(", ") + u8(c);
    Fragmento f{QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ") + u8(tipo.tabela()), {}};
    if (!tipo.anteriorTodasEntidades) {
        f.sql += QStringLiteral(" WHERE");
        f += escopo(ctx);
    }
    const QDate limite = ctx.mes == 13   ? QDate(ctx.ano, 12, 31)
                         : ctx.mes == 14 ? QDate(ctx.ano + 1, 1, 1)
                                         : QDate(ctx.ano, ctx.mes, 1);
    db::forEachRow(tx, f.sql, f.params, [&](const db::Row& r) {
        const QString exerc = r["EXERC"].toTrimmed(), mes = r["MES"].toTrimmed();
        if (!(dataReferencia(exerc.toInt(), mes.toInt()) < limite)) return;
        const auto k = chaveDoMes(tipo, [&](const char* c) { return r[c].value(); });
        if (!k) return;
        auto it = meses.find(*k);
        if (it == meses.end() || std::pair(exerc, mes) > std::pair(it->exerc, it->mes))
            meses.insert(*k, {exerc, mes, r["SALDOFINAL"].toDecimal()});
    });
    return meses;
}

// What the kind's staging leaves for the steps after it.
struct Encenado {
    int linhaLog = -1;       // the kind's file-log row (-1: none added yet)
    bool gravou = true;      // false: the save failed, the scope's stored rows are an earlier run's
    bool invertido = false;  // a row's closing balance was inverted
    // An isolated run's new rows as the table holds them, emitted without reading them back.
    std::optional<LinhasEncenadas> encenadas;
};

// The staging of the period rows: each made into its staging row, inserted (a run at a time where
// it can be) and followed by its lines, the inverted balance and the previous month's balance.
class Encenacao {
public:
    Encenacao(Contexto& ctx, const Tipo& tipo, db::Transaction& tx, const Diario* diario,
              const QHash<QString, std::pair<Decimal, Decimal>>& anteriores, const QHash<QString, Anterior>& meses,
              Encenado& encenado)
        : ctx_(ctx),
          tipo_(tipo),
          run_(ctx.run),
          tx_(tx),
          diario_(diario),
          anteriores_(anteriores),
          meses_(meses),
          encenado_(encenado),
          colunas_(colunasTabela(tipo)),
          insere_(tx, QStringLiteral("INSERT INTO ") + u8(tipo.tabela()) + QStringLiteral(" (") +
                          colunas_.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                          QStringList(colunas_.size(), QStringLiteral("?")).join(u',') + u')'),
          origens_(tipo.proprias.size()) {
        if (!run_.estado().TIPO_CONJUNTO) encenado_.encenadas.emplace(tx, u8(tipo.tabela()));
        prefixoMsg_ = u8(tipo.PREFIX_MSG);
        prefixoGravacao_ = tipo.PREFIX_GRAVACAO ? u8(tipo.PREFIX_GRAVACAO) : prefixoMsg_;
        for (const ColunaPropria& c : tipo.proprias) nomesProprias_ << u8(c.coluna);
    }

    // Stages the period rows, each let go once staged. False: the run was stopped inside the kind
    // (the transaction goes back, the rows stored before stay).
    bool encena(std::vector<db::Row>& periodo);
    // Whether a row's insert failed.
    bool falhou() const { return falhou_; }
    // The start of the kind's save-failure lines.
    const QString& prefixoGravacao() const { return prefixoGravacao_; }

private:
    // A period row made into its staging row, until its insert and the lines after it.
    struct Linha {
        db::Row p;
        Registro reg;
        db::Params valores;
        QString ug, balco, chave;
        Decimal si, sf;
    };

    void localizaColunas(const db::Row& p);
    void abreLote(size_t linhas);
    Linha prepara(db::Row p, size_t linha);
    void insereSozinha(const Linha& e);
    void conclui(const Linha& e);
    void avisa();
    void escreveEsperando();
    std::optional<Linha> preparaNoLote(db::Row p, size_t linha);

    // The texts of a row's messages: its staging columns, UG and the amounts as the lines write them.
    static auto campoDe(const Linha& e) {
        return [&e](const QString& nome) {
            if (nome == QLatin1String("UG")) return e.ug;
            if (nome == QLatin1String("SALDOINICIAL")) return valorMensagem(e.si);
            if (nome == QLatin1String("SALDOFINAL")) return valorMensagem(e.sf);
            return e.reg.texto(nome);
        };
    }

    Contexto& ctx_;
    const Tipo& tipo_;
    monthly::MonthlyRun& run_;
    db::Transaction& tx_;
    const Diario* diario_;  // the journal read once, or null: the period sums are in anteriores_
    const QHash<QString, std::pair<Decimal, Decimal>>& anteriores_;
    const QHash<QString, Anterior>& meses_;
    Encenado& encenado_;
    const QStringList colunas_;
    db::Statement insere_;
    bool falhou_ = false;
    QHash<QString, int> entidades_;  // UG -> the other entity code
    QString prefixoMsg_, prefixoGravacao_;
    std::vector<int> idx_;
    int iUG_ = -1, iBalco_ = -1, iCredi_ = -1, iDebit_ = -1;
    QStringList nomesProprias_;
    Colunas origens_;
    std::optional<LoteInsercoes> lote_;
    std::vector<Linha> esperando_;
};

// The journal columns of the period rows, found by name in the first row.
void Encenacao::localizaColunas(const db::Row& p) {
    for (const ColunaDiario& c : tipo_.chave) idx_.push_back(p.columns().require(u8(c.nome)));
    iUG_ = p.columns().require(QStringLiteral("UG"));
    iBalco_ = p.columns().require(QStringLiteral("BALCO"));
    iCredi_ = p.columns().require(QStringLiteral("CREDI"));
    iDebit_ = p.columns().require(QStringLiteral("DEBIT"));
}

// The rows are inserted a run at a time unless the kind checks a row of its own before its values
// (that check may ask or warn): the rows made wait for their run, and their lines come once it is
// written, in the rows' order, as if each had been inserted alone. A row whose values write a line
// or mark the kind (a blank source, a column rule that refuses the value) has the rows waiting
// written before those lines, and goes alone (preparaNoLote).
void Encenacao::abreLote(size_t linhas) {
    if (tipo_.antesDaLinha || linhas == 0) return;
    try {
        lote_.emplace(tx_, u8(tipo_.tabela()), colunas_, linhasDoLote(linhas));
    } catch (const db::DbError&) {
        // A table the block does not fit (its statement or its message too long for the engine):
        // its rows go one by one, as ever.
        if (run_.canceladoSemPergunta()) throw;
    }
}

// The staging row of a period row: its entity, own columns and amounts (way B: the pre-period
// values only on a new running key).
Encenacao::Linha Encenacao::prepara(db::Row p, size_t linha) {
    Linha e{std::move(p), {}, {}, {}, {}, {}, {}, {}};
    const db::Row& r = e.p;
    e.ug = r.value(iUG_).toString();
    auto ent = entidades_.constFind(e.ug);
    if (ent == entidades_.constEnd())
        ent = entidades_.insert(
            e.ug, run_.estado().GERA_CODIGO_ZOVRAN ? run_.RETORNA_ENTIDADE_TULK(e.ug) : run_.RETORNA_ENTIDADE(e.ug));
    const int ugInt = r.value(iUG_).isNull() ? 0 : r.value(iUG_).toInt();
    Registro& reg = e.reg;
    reg.define(QStringLiteral("ENTIDADE_TULK"), run_.estado().GERA_CODIGO_ZOVRAN ? *ent : ugInt);
    reg.define(QStringLiteral("ENTIDADE_ZOVRAN"), run_.estado().GERA_CODIGO_ZOVRAN ? ugInt : *ent);
    reg.define(QStringLiteral("MES"), ctx_.MM);
    reg.define(QStringLiteral("EXERC"), ctx_.exerc);
    for (size_t c = 0; c < tipo_.proprias.size(); ++c)
        reg.define(nomesProprias_[c], valorProprio(ctx_, tipo_, c, r, origens_));
    e.balco = r.value(iBalco_).toString();
    reg.define(QStringLiteral("CONTACONTABIL"), e.balco);

    for (int i : idx_) acrescentaGrupo(e.chave, r.value(i));
    Decimal saldoAnterior, debito, credito;
    if (!tipo_.modoB || e.chave != ctx_.CHAVE_ANTERIOR) {
        std::optional<std::pair<Decimal, Decimal>> a;
        if (diario_) {
            a = diario_->anteriores[linha];
        } else if (const auto h = anteriores_.constFind(e.chave); h != anteriores_.constEnd()) {
            a = *h;
        }
        if (a) {
            saldoAnterior = a->second - a->first;
            credito = a->first;
            debito = a->second;
            ZERA_DEBITO_CREDITO_ANTERIOR(ctx_, debito, credito);
        }
    }
    // The running key is read by the next row's values only.
    if (tipo_.modoB) ctx_.CHAVE_ANTERIOR = e.chave;
    credito = r.value(iCredi_).toDecimal() - credito;
    debito = r.value(iDebit_).toDecimal() - debito;
    const Decimal final = saldoAnterior + debito - credito;
    e.si = saldoAnterior.abs().rounded(2);
    e.sf = final.abs().rounded(2);
    reg.define(QStringLiteral("SALDOINICIAL"), e.si);
    reg.define(QStringLiteral("NATINICIAL"), DEVOLVE_NATUREZA(ctx_, e.balco, saldoAnterior));
    reg.define(QStringLiteral("MOVIMENTOCREDITO"), credito.rounded(2));
    reg.define(QStringLiteral("MOVIMENTODEBITO"), debito.rounded(2));
    reg.define(QStringLiteral("SALDOFINAL"), e.sf);
    reg.define(QStringLiteral("NATFINAL"), DEVOLVE_NATUREZA(ctx_, e.balco, final));
    e.valores.reserve(reg.valores().size() + 1);
    e.valores.emplace_back(0);  // CODIGO: numbered by the table
    for (const auto& [coluna, valor] : reg.valores()) e.valores.push_back(valor);
    return e;
}

// The row's insert, when it was not written in a run: a row the database refuses goes through the
// shared translator and has its line (the engine's reason on that one line); the kind's rows are
// rolled back together at the save.
void Encenacao::insereSozinha(const Linha& e) {
    try {
        insere_.execute(e.valores);
        if (encenado_.encenadas) encenado_.encenadas->acrescenta(e.reg.valores());
    } catch (const db::DbError& erro) {
        if (run_.canceladoSemPergunta()) throw;
        data::TRATA_ERRO_BANCO(erro.message());
        run_.erro(prefixoGravacao_ + preenche(tipo_.descricao, campoDe(e)) + QStringLiteral("NÃO GRAVADO NA TABELA ") +
                  u8(tipo_.tabela()) + QStringLiteral(": ") + comum::textoDaFalha(erro).simplified());
        ctx_.ERRO_TAG = true;
        falhou_ = true;
    }
}

// A kind that opens its first balance warning with a separator of its own.
void Encenacao::avisa() {
    if (!tipo_.separadorAviso || ctx_.ERRO_TAG) return;
    run_.erro(QString());
    run_.erro(QString());
    run_.erro(kIguais);
}

// The lines after the row's insert: the inverted balance and the previous month's balance.
void Encenacao::conclui(const Linha& e) {
    const auto campo = campoDe(e);
    if (VERIFICA_SALDO_INVERTIDO(ctx_, e.balco, e.reg.texto(QStringLiteral("NATFINAL")), e.sf)) {
        avisa();
        run_.erro(prefixoMsg_ + preenche(tipo_.descricao, campo) +
                  (tipo_.invertido ? preenche(tipo_.invertido, campo)
                                   : QStringLiteral("COM SALDO FINAL DE ") + valorMensagem(e.sf) +
                                         QStringLiteral(" INVERTIDO EM RELAÇÃO A SUA NATUREZA!")));
        ctx_.ERRO_TAG = true;
        encenado_.invertido = true;
    }
    if (ctx_.verificasaldo && !(tipo_.comparaSoComSaldo && e.si.isZero())) {
        const auto k =
            meses_.isEmpty() ? std::nullopt : chaveDoMes(tipo_, [&](const char* c) { return e.reg.valor(u8(c)); });
        const auto m = k ? meses_.constFind(*k) : meses_.constEnd();
        if (m != meses_.constEnd()) {
            if (m->saldoFinal != e.si) {
                avisa();
                run_.erro((tipo_.PREFIX_DIFERENCA ? u8(tipo_.PREFIX_DIFERENCA) : prefixoMsg_) +
                          QStringLiteral("SALDO DO XML ANTERIOR (") + valorMensagem(m->saldoFinal) +
                          QStringLiteral(") DIFERENTE DO SALDO DO DIÁRIO (") + valorMensagem(e.si) +
                          preenche(tipo_.caudaDiferenca, campo));
                ctx_.ERRO_TAG = true;
            }
        } else if (!e.si.isZero()) {
            avisa();
            run_.erro(tipo_.naoEncontrado
                          ? prefixoMsg_ + preenche(tipo_.naoEncontrado, campo)
                          : prefixoMsg_ + preenche(tipo_.descricao, campo) + u8(tipo_.comSaldo) + valorMensagem(e.si) +
                                QStringLiteral(" E NÃO ENCONTRANDO NO XML ANTERIOR!"));
            ctx_.ERRO_TAG = true;
        }
    }
    if (tipo_.fimDaLinha) tipo_.fimDaLinha(ctx_, tipo_, e.p, e.reg);
}

// The rows waiting for their run: written in one statement when the run is full, else (or when the
// run's statement fails: nothing of it was written) each alone, a refused one told; then each
// row's lines.
void Encenacao::escreveEsperando() {
    if (esperando_.empty()) return;
    bool escritas = false;
    if (int(esperando_.size()) == lote_->linhas()) {
        std::vector<const db::Params*> valores;
        for (const Linha& e : esperando_) valores.push_back(&e.valores);
        try {
            lote_->executa(valores);
            escritas = true;
        } catch (const db::DbError&) {
            if (run_.canceladoSemPergunta()) throw;
        }
    }
    for (const Linha& e : esperando_) {
        if (escritas) {
            if (encenado_.encenadas) encenado_.encenadas->acrescenta(e.reg.valores());
        } else {
            insereSozinha(e);
        }
        conclui(e);
    }
    esperando_.clear();
}

// A row's values made while rows wait for their run. Their lines are held back while they are made:
// when they write none and leave the kind's mark as it was, the row waits for the run too. Else
// the rows waiting are written first, with their lines, on the mark as it stood before this row,
// then this row's lines come, and the row is inserted alone: the lines are those of rows inserted
// one by one. A value that fails ends the kind after the rows before it, as it always did.
std::optional<Encenacao::Linha> Encenacao::preparaNoLote(db::Row p, size_t linha) {
    const bool marcada = ctx_.ERRO_TAG;
    QStringList linhas;
    run_.desviaErros(&linhas);
    std::optional<Linha> e;
    try {
        e.emplace(prepara(std::move(p), linha));
    } catch (...) {
        run_.desviaErros(nullptr);
        ctx_.ERRO_TAG = marcada;
        escreveEsperando();
        for (const QString& l : linhas) run_.erro(l);
        throw;
    }
    run_.desviaErros(nullptr);
    if (linhas.isEmpty() && ctx_.ERRO_TAG == marcada) return e;
    const bool marcou = ctx_.ERRO_TAG;
    ctx_.ERRO_TAG = marcada;
    escreveEsperando();
    for (const QString& l : linhas) run_.erro(l);
    if (marcou) ctx_.ERRO_TAG = true;
    insereSozinha(*e);
    conclui(*e);
    return std::nullopt;
}

bool Encenacao::encena(std::vector<db::Row>& periodo) {
    abreLote(periodo.size());
    int n = 0;
    for (size_t linha = 0; linha < periodo.size(); ++linha) {
        // Each period row is let go once staged: the staged rows take its place in memory.
        db::Row p = std::move(periodo[linha]);
        if (idx_.empty()) localizaColunas(p);
        if (++n % kPassoEventos == 1) {
            run_.processaEventos();
            run_.setProgressoSecao(n);
        }
        // A cancel inside the kind keeps the rows stored before: the transaction goes back. The
        // rows waiting are written first, so that their lines come before the question.
        if (run_.cancelFlag == 1 || run_.canceladoSemPergunta()) escreveEsperando();
        if (tipo_.continuaPorLinha ? !run_.CONTINUA() : (run_.cancelFlag == 1 || run_.canceladoSemPergunta())) {
            escreveEsperando();
            return false;
        }
        if (tipo_.antesDaLinha && !tipo_.antesDaLinha(ctx_, tipo_, p)) continue;

        if (!lote_) {
            const Linha e = prepara(std::move(p), linha);
            insereSozinha(e);
            conclui(e);
            continue;
        }
        std::optional<Linha> e = preparaNoLote(std::move(p), linha);
        if (!e) continue;
        esperando_.push_back(std::move(*e));
        if (int(esperando_.size()) == lote_->linhas()) escreveEsperando();
    }
    escreveEsperando();
    run_.setProgressoSecao(n);
    return true;
}

// The staging pass: the scope's month deleted, the period sums and rows read, the rows staged. A
// failed save rolls the kind back: the stored rows stay as they were, but are not delivered as this
// run's. False: the user stopped the run at one of the kind's questions or inside the kind.
bool encenaMes(Contexto& ctx, const Tipo& tipo, db::Transaction& tx, const Consultas& q, std::optional<Diario>& diario,
               Encenado& encenado) {
    monthly::MonthlyRun& run = ctx.run;
    const Fragmento apaga = mesDoEscopo(ctx, tipo, QStringLiteral("DELETE FROM "));
    db::exec(tx, apaga.sql, apaga.params);
    if (!continua(ctx, tipo, Pergunta::AntesDasSomas)) return false;

    const QHash<QString, std::pair<Decimal, Decimal>> anteriores =
        diario ? QHash<QString, std::pair<Decimal, Decimal>>() : somasAnteriores(tx, q);
    if (!continua(ctx, tipo, Pergunta::AposSomas)) return false;

    std::vector<db::Row> periodo = lePeriodo(ctx, tipo, q, diario);
    encenado.linhaLog = run.linhaAtual();
    run.setEstado(encenado.linhaLog, monthly::Preenchendo);

    const QHash<QString, Anterior> meses =
        ctx.verificasaldo ? saldosDosMesesAnteriores(ctx, tipo, tx) : QHash<QString, Anterior>();
    Encenacao encenacao(ctx, tipo, tx, diario ? &*diario : nullptr, anteriores, meses, encenado);
    if (!encenacao.encena(periodo)) return false;

    if (encenacao.falhou()) {
        tx.rollback();
        encenado.gravou = false;
        run.erro(tipo.linhaGravacao
                     ? u8(tipo.linhaGravacao)
                     : encenacao.prefixoGravacao() + QStringLiteral("ERRO AO GRAVAR A TABELA DE ") +
                           u8(tipo.palavrasTabela) + QStringLiteral(" (") + u8(tipo.tabela()) + QStringLiteral(")!"));
        ctx.ERRO_TAG = true;
    }
    return true;
}

// The end of the kind's transaction: the all-zero rows leave the table (unless the kind keeps
// them) and the first restaged kind takes the month's delivery record away with its rows.
void concluiEncenacao(Contexto& ctx, const Tipo& tipo, db::Transaction& tx, bool reencena) {
    if (!tipo.mantemZerados) {
        Fragmento zeros = mesDoEscopo(ctx, tipo, QStringLiteral("DELETE FROM "));
        zeros.sql +=
            QStringLiteral("AND SALDOINICIAL = 0 AND MOVIMENTOCREDITO = 0 AND MOVIMENTODEBITO = 0 AND SALDOFINAL = 0");
        db::exec(tx, zeros.sql, zeros.params);
    }
    const bool retira = reencena && !ctx.entregaRetirada;
    if (retira) ctx.run.apagaDescritor(tx, monthly::tipoDescritor(monthly::Pacote::Correntes));
    tx.commit();
    if (retira) ctx.entregaRetirada = true;
}

// The kind's file-log row in its final state and, after an inverted balance, the guidance that
// closes the kind's warnings.
void registraResultado(Contexto& ctx, const Tipo& tipo, const Encenado& encenado) {
    monthly::MonthlyRun& run = ctx.run;
    const int linhaLog = encenado.linhaLog < 0 ? run.linhaAtual() : encenado.linhaLog;
    run.setEstado(linhaLog, ctx.ERRO_TAG ? monthly::DadosIncorretos : monthly::Gerado);
    if (!encenado.invertido) return;
    if (tipo.solucaoInvertido) {
        run.erro(u8(tipo.solucaoInvertido));
    } else if (tipo.palavrasSolucao) {
        run.erro(QStringLiteral("SOLUÇÃO: ENTRE NO MÓDULO DIÁRIO RAZÃO, CLIQUE NO MENU \"LANÇAMENTO ") +
                 (ctx.mes >= 13 ? QStringLiteral("FINAL") : QStringLiteral("ROTINA")) +
                 QStringLiteral(" > VERIFICAÇÃO E AJUSTE DE SALDOS <") + u8(tipo.palavrasSolucao) +
                 QStringLiteral(">\" E EFETUE OS DEVIDOS ACERTOS"));
    }
    run.erro(kAsteriscos);
    run.erro(QString());
    run.erro(QString());
}

}  // namespace

QString valorMensagem(const Decimal& valor) { return text::formatFloat(QStringLiteral("0.00"), valor, comVirgula()); }

QString DEVOLVE_NATUREZA(Contexto& ctx, const QString& conta, const Decimal& valor) {
    if (valor.isNegative()) return QStringLiteral("C");
    if (valor.sign() > 0) return QStringLiteral("D");
    switch (conta.isEmpty() ? u' ' : conta.at(0).unicode()) {
        case u'1':
        case u'3':
        case u'5':
        case u'7':
            return QStringLiteral("D");
        case u'2':
        case u'4':
        case u'6':
        case u'8':
            return QStringLiteral("C");
        default:
            break;
    }
    if (!ctx.naturezaContas) {
        ctx.naturezaContas.emplace();
        for (const db::Row& r : db::query(ctx.cn, "SELECT BALCO, D_C FROM CONPLA_TCE"))
            ctx.naturezaContas->insert(r["BALCO"].toTrimmed(), r["D_C"].toTrimmed());
    }
    const QString dc = ctx.naturezaContas->value(conta.trimmed()).trimmed();
    return dc.isEmpty() ? QStringLiteral("D") : dc;
}

void ZERA_DEBITO_CREDITO_ANTERIOR(const Contexto& ctx, Decimal& debito, Decimal& credito) {
    if (ctx.mes == 1 || ctx.mes == 14) return;
    debito = Decimal();
    credito = Decimal();
}

bool VERIFICA_SALDO_INVERTIDO(Contexto& ctx, const QString& conta, const QString& natureza, const Decimal& saldo) {
    if (ctx.ano <= 2013 || saldo.rounded(2).isZero()) return false;
    if (!ctx.contasSemInversao) {
        ctx.contasSemInversao.emplace();
        for (const db::Row& r : db::query(ctx.cn, "SELECT BALCO, D_C FROM CONPLA_TCE WHERE INVERTE_SALDO = 'N'"))
            ctx.contasSemInversao->insert(r["BALCO"].toTrimmed(), r["D_C"].toTrimmed());
    }
    const auto it = ctx.contasSemInversao->constFind(conta.trimmed());
    return it != ctx.contasSemInversao->constEnd() && it->trimmed() != natureza;
}

bool tipoDisponivel(int tipo) { return tipoDoNumero(tipo) != nullptr; }

void GERA_TAG(Contexto& ctx, int numero) {
    const Tipo* pt = tipoDoNumero(numero);
    if (!pt) return;
    const Tipo& tipo = pt->variante ? pt->variante(ctx) : *pt;
    monthly::MonthlyRun& run = ctx.run;
    const bool calcula = !tipo.soCalculaDiario || run.estado().CALCULA_DIARIO;
    // The running key is the kind's own: its first row is looked up whatever the kind before ended
    // with (an account of two kinds with the same key columns ends one and begins the other).
    ctx.CHAVE_ANTERIOR.clear();

    if (tipo.antesDasFases) tipo.antesDasFases(ctx, tipo);
    if (!continua(ctx, tipo, Pergunta::AntesDaVerificacao)) return;

    const Consultas q(ctx, tipo);
    // The kind's staging: one transaction from the deletion of the month to the zero rows.
    db::Transaction tx(ctx.cn);
    const bool reencena = calcula && run.estado().gravatabela;
    const bool detalha = ctx.mes >= 13 && !tipo.semDetalhamento;
    // A kind that restages its rows reads its entries once for all four phases; where that read
    // failed, each phase reads them with its own query.
    std::optional<Diario> diario;
    if (reencena) diario = leDiario(ctx, tx, q, detalha);
    if (!verificaDiario(ctx, tipo, tx, q, diario, calcula, detalha)) return;

    Encenado encenado;
    if (reencena && !encenaMes(ctx, tipo, tx, q, diario, encenado)) return;
    if (tx.isActive()) concluiEncenacao(ctx, tipo, tx, reencena);
    if (tipo.aposZerados) tipo.aposZerados(ctx, tipo);

    if (run.estado().TIPO_CONJUNTO || calcula)
        emite(ctx, tipo, encenado.gravou,
              encenado.encenadas && encenado.encenadas->certas() ? &encenado.encenadas->linhas() : nullptr);
    registraResultado(ctx, tipo, encenado);
}

}  // namespace zovran::contascorrentes
