/*
 * Copies the court's chart of accounts from its file into CONPLA_TCE and, for later exercises,
 * builds the expense classification from the same in-memory table in a second transaction. A row
 * the database refuses is counted in the shared result and handed to the caller's handler, and the
 * loop goes on with the next one. The correlation lookups go through a cache that reads each state
 * and year once and keeps the answer until it is closed. The last two functions stand alone: one
 * builds a parenthesised list of entity codes, the other appends a log row and reports failure
 * through its return value.
 */
#include "core/datafiles/DadosReferencia.h"
#include "core/comum/TipoEntidade.h"

#include "core/datafiles/ArquivosBanco.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"

#include <QFileInfo>
#include <vector>

namespace zovran::datafiles {

const QString ARQUIVO_PLANO = QStringLiteral("PLANO_ZOVRAN.XML");

namespace {

// A value of the court's file as it goes into a column: null stays null, text is copied as is.
db::Value valorDoArquivo(const datapacket::Table& t, int row, const QString& field) {
    if (t.isNull(row, field)) return db::Value();
    return db::Value(t.text(row, field));
}

// CHAR columns come back padded to their width: the key of a classification compares them so.
QString chaveClassificacao(const QString& cat, const QString& grp, const QString& mod, const QString& ele,
                           const QString& des) {
    // Widths are 1, 1, 2, 2 and 2, so a one-character code from the file and its padded form from
    // the table give the same key. Account 331901100 yields "3.1.90.11.00".
    return cat.leftJustified(1) + QLatin1Char('.') + grp.leftJustified(1) + QLatin1Char('.') + mod.leftJustified(2) +
           QLatin1Char('.') + ele.leftJustified(2) + QLatin1Char('.') + des.leftJustified(2);
}

// Called from inside the row loops' catch blocks. The refusal is counted even when no handler was
// given, so the result still shows it.
void falha(const std::function<void(const db::DbError&)>& aoFalhar, const db::DbError& e, int& falhas) {
    ++falhas;
    if (aoFalhar) aoFalhar(e);
}

// Names of TABCATEC and TABELEMENTO hold 60 characters; the dataset's field cuts a longer
// description as it is assigned.
QString nome60(const QString& s) { return s.left(60); }

// Works in two passes inside one transaction. The first walks the chart, collects at most one
// pending change per classification key and inserts unknown elements on the way; the second writes
// the collected changes to TABCATEC. Collecting first lets a repeated key settle on its final name
// before anything is written for it.
void derivaClassificacao(db::Connection& cn, const datapacket::Table& plano,
                         const std::function<void(const db::DbError&)>& aoFalhar, ResultadoImportacao& res) {
    // One pending write to TABCATEC; nova chooses between INSERT and UPDATE in the second pass.
    struct Mudanca {
        bool nova;
        QString cat, grp, mod, ele, des, nome;
    };
    std::vector<Mudanca> mudancas;
    QHash<QString, int> indice;  // classification key -> index in mudancas, or -1 (in the table, unchanged)
    // Used as a set: only the presence of a padded element code matters.
    QHash<QString, bool> elementos;

    db::Transaction tx(cn);
    for (const db::Row& r : db::query(tx, QStringLiteral("SELECT CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO "
                                                         "FROM TABCATEC ORDER BY CATEGORIA, GRUPO, MODALIDADE, "
                                                         "ELEMENTO, DESDOBRO")))
        indice.insert(chaveClassificacao(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                         r.value(3).toString(), r.value(4).toString()),
                      -1);
    // Element codes are padded to two characters here and at each lookup, so both sides compare
    // alike.
    for (const db::Row& r : db::query(tx, QStringLiteral("SELECT ELEMENTO FROM TABELEMENTO ORDER BY ELEMENTO")))
        elementos.insert(r.value(0).toString().leftJustified(2), true);

    db::Statement insElemento(tx, QStringLiteral("INSERT INTO TABELEMENTO (ELEMENTO, NOME) VALUES (?, ?)"));
    for (int row = 0; row < plano.rowCount(); ++row) {
        const QString conta = plano.text(row, QStringLiteral("CONTA"));
        if (!conta.startsWith(QLatin1Char('3'))) continue;
        // Positions after the leading 3: one character each for category and group, then two each
        // for modality, element and breakdown. In 331901100 these are 3, 1, 90, 11 and 00.
        const QString cat = conta.mid(1, 1), grp = conta.mid(2, 1), mod = conta.mid(3, 2), ele = conta.mid(5, 2),
                      des = conta.mid(7, 2);
        // Both parts must be "00" to skip the account: 331900000 is passed over, while 331901100
        // stays because its element is 11.
        if (ele == QLatin1String("00") && des == QLatin1String("00")) continue;
        const QString descr = plano.text(row, QStringLiteral("DESCR"));
        const QString chave = chaveClassificacao(cat, grp, mod, ele, des);
        // The leading space counts towards the 60 characters, so at most 59 of the description
        // remain. The element's name further down is cut without that space.
        const QString nome = nome60(QLatin1Char(' ') + descr);

        auto it = indice.find(chave);
        if (it != indice.end()) {
            // First time the chart mentions a row already in the table: queue a rename and replace
            // -1 with its position in mudancas. A later repeat of the key takes the other branch
            // and only overwrites the name, so the last description wins and one write results.
            // The stored NOME is not read, so a rename is queued even if the text is the same.
            if (*it < 0) {
                mudancas.push_back({false, cat, grp, mod, ele, des, nome});
                *it = int(mudancas.size()) - 1;
            } else {
                mudancas[size_t(*it)].nome = nome;
            }
            // Elements are looked up only for classifications that are new to the table.
            continue;
        }
        mudancas.push_back({true, cat, grp, mod, ele, des, nome});
        indice.insert(chave, int(mudancas.size()) - 1);

        if (!elementos.contains(ele.leftJustified(2))) {
            // Marked before the insert is tried, so an element the database refuses is not tried
            // again for the next account that uses it.
            elementos.insert(ele.leftJustified(2), true);
            try {
                insElemento.bindAll({db::Value(ele), db::Value(nome60(descr))});
                insElemento.execute();
                ++res.elementosNovos;
            } catch (const db::DbError& e) {
                falha(aoFalhar, e, res.falhas);
            }
        }
    }

    db::Statement insCatec(tx, QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, "
                                              "NOME) VALUES (?, ?, ?, ?, ?, ?)"));
    // NOME is the first placeholder here but the last one in the INSERT, so the two bind lists
    // differ in order.
    db::Statement updCatec(tx, QStringLiteral("UPDATE TABCATEC SET NOME = ? WHERE CATEGORIA = ? AND GRUPO = ? AND "
                                              "MODALIDADE = ? AND ELEMENTO = ? AND DESDOBRO = ?"));
    for (const Mudanca& m : mudancas) {
        try {
            if (m.nova) {
                insCatec.bindAll({db::Value(m.cat), db::Value(m.grp), db::Value(m.mod), db::Value(m.ele),
                                  db::Value(m.des), db::Value(m.nome)});
                insCatec.execute();
                ++res.classificacoesNovas;
            } else {
                updCatec.bindAll({db::Value(m.nome), db::Value(m.cat), db::Value(m.grp), db::Value(m.mod),
                                  db::Value(m.ele), db::Value(m.des)});
                updCatec.execute();
                ++res.classificacoesRenomeadas;
            }
        } catch (const db::DbError& e) {
            falha(aoFalhar, e, res.falhas);
        }
    }
    // Reached even when some rows were refused; the accepted ones are committed together.
    tx.commit();
}

}  // namespace

// Each early return leaves the result with executou false and its counters at zero.
ResultadoImportacao importaPlanoReferencia(db::Connection& cn, const QString& pastaTD,
                                           const std::function<void(const db::DbError&)>& aoFalhar) {
    ResultadoImportacao res;
    const auto cliente = db::query(cn, QStringLiteral("SELECT EST, MEXER FROM CADCLI"));
    if (cliente.empty() || cliente.front().value(0).toTrimmed().toUpper() != QLatin1String("SP")) return res;
    // A null exercise counts as 0, which keeps the classification step below from running.
    const int exercicio = cliente.front().value(1).isNull() ? 0 : cliente.front().value(1).toInt();

    const QString arquivo = pastaTD + ARQUIVO_PLANO;
    // A single row is enough to stop the import. This test comes before the file check, so a
    // client whose table is already filled gets no warning about a missing file.
    if (!db::query(cn, QStringLiteral("SELECT FIRST 1 BALCO FROM CONPLA_TCE")).empty()) return res;

    if (!QFileInfo(text::caminhoSistema(arquivo)).isFile()) {
        msg::warning(QStringLiteral("O arquivo PLANO_ZOVRAN.XML não foi encontrado no caminho ") + arquivo +
                     QStringLiteral(". Atualize a o arquivo NIVOLE (Definição de tabelas)!"));
        return res;
    }

    const datapacket::Table plano = datapacket::loadFromFile(text::caminhoSistema(arquivo));
    // The order must match the column list of the INSERT below, since values are bound by
    // position: CONTA goes to BALCO, DESCR to TITCO, NATUR to D_C, SISTEMA to GRUPO and
    // CONTACORRENTE to ESPECIFIC.
    const QStringList campos{"CONTA", "DESCR", "NATUR", "TIPO", "SISTEMA", "CONTACORRENTE", "FUNCAO"};
    // Checked before the transaction opens, so a file lacking a field raises its error with
    // nothing written.
    for (const QString& c : campos)
        if (!plano.hasField(c))
            throw datapacket::PacketError(arquivo + QStringLiteral(": Field '") + c + QStringLiteral("' not found"));
    // Set before the rows are written: it tells that the import ran, not that rows were accepted;
    // falhas and contasGravadas tell that.
    res.executou = true;

    {
        // The block commits and closes this transaction before the derivation opens its own, so an
        // error raised there does not undo the imported chart.
        db::Transaction tx(cn);
        db::Statement ins(tx,
                          QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC, FUNCAO) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int row = 0; row < plano.rowCount(); ++row) {
            try {
                db::Params p;
                for (const QString& c : campos) p.push_back(valorDoArquivo(plano, row, c));
                ins.bindAll(p);
                ins.execute();
                ++res.contasGravadas;
            } catch (const db::DbError& e) {
                falha(aoFalhar, e, res.falhas);
            }
        }
        tx.commit();
    }

    if (exercicio >= 2006) derivaClassificacao(cn, plano, aoFalhar, res);
    return res;
}

// ---------------------------------------------------------------------------------------------

const CacheCorrelacao::Contas& CacheCorrelacao::contas(const QString& uf, const QString& ano) {
    // State and year form the key exactly as passed, without trimming.
    const auto chave = std::make_pair(uf, ano);
    auto it = cache_.find(chave);
    if (it != cache_.end()) return it->second;
    Contas contas;
    db::Transaction tx(plano_(), db::TransactionOptions{db::Isolation::ReadCommitted, true, 0, true});
    db::forEachRow(
        tx,
        QStringLiteral("SELECT CONTAANTERIOR, CONTAATUAL, INVERTE_ORIGEM FROM CORRELACAO "
                       "WHERE UF = ? AND ANO = ?"),
        {db::Value(uf), db::Value(ano)}, [&](const db::Row& r) {
            const QString anterior = r.value(0).toString();
            // When an account appears in several rows, the first one read is kept.
            if (!contas.contains(anterior))
                contas.insert(anterior, {r.value(1).toString(), r.value(2).toTrimmed() == QLatin1String("S")});
        });
    tx.commit();
    // Counted only after a complete read. If the query raises, nothing is cached and the next call
    // reads again.
    ++leituras_;
    // An empty result is cached too, so a state and year without rows is not queried again.
    // References to map entries survive later insertions, so the returned one holds until fechar()
    // clears the cache.
    return cache_.emplace(chave, std::move(contas)).first->second;
}

void INVERTE_ORIGEM_CORRELACAO(CacheCorrelacao& cache, const QString& conta, const QString& uf, const QString& ano,
                               const QString& pula, QString& resposta) {
    // Answered before the cache is touched, so no connection is asked for in these cases.
    if (conta.trimmed().isEmpty() || pula == QLatin1String("S")) {
        resposta = QStringLiteral("N");
        return;
    }
    const auto& contas = cache.contas(uf, ano);
    if (contas.isEmpty()) {
        resposta = QStringLiteral("N");
        return;
    }
    auto it = contas.find(conta);
    if (it != contas.end()) resposta = it->inverteOrigem ? QStringLiteral("S") : QStringLiteral("N");
}

QString CONTA_CORRELACAO(CacheCorrelacao& cache, const QString& conta, const QString& uf, const QString& ano,
                         const QString& pula) {
    if (pula == QLatin1String("S")) return conta;
    const auto& contas = cache.contas(uf, ano);
    auto it = contas.find(conta);
    if (it != contas.end()) return it->contaAtual;
    // The year decides only for accounts without a row: "2013" gives the marker text and "2014"
    // gives the account back. A year that is not a number converts to 0 and so gives the marker.
    return ano.trimmed().toInt() < 2014 ? QStringLiteral("NAO_ECONTRADO") : conta;
}

// ---------------------------------------------------------------------------------------------

QString UG_MESMO_COD_ZOVRAN(db::Connection& cn) {
    const auto cliente = db::query(cn, QStringLiteral("SELECT EMPRESA FROM CADCLI"));
    const QString empresaCliente = cliente.empty() ? QString() : cliente.front().value(0).toTrimmed();

    // All columns are fetched and read by name because GERA_ZOVRAN may be absent, which has()
    // tests below.
    const auto entidades = db::query(cn, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA"));
    QString referencia;
    for (const db::Row& r : entidades)
        if (r.value(QStringLiteral("EMPRESA")).toTrimmed() == empresaCliente) {
            referencia = r.value(QStringLiteral("CODZOVRAN")).toTrimmed();
            break;
        }

    QStringList lista;
    // Suppose the client is entity 1, a city hall with code 50. Entity 2 with code 50 and flag S
    // joins it, entity 3 with code 50 and flag N does not, and entity 4 with code 60 is passed
    // over: the answer is "(1,2)".
    for (const db::Row& r : entidades) {
        if (r.value(QStringLiteral("CODZOVRAN")).toTrimmed() != referencia) continue;
        const QString empresa = r.value(QStringLiteral("EMPRESA")).toTrimmed();
        const bool propriaPrefeitura =
            empresa == empresaCliente &&
            comum::entidadeDoTipo(r.value(QStringLiteral("TIPO")).toString(), comum::kTipoPrefeitura);
        // A database whose TABEMPRESA lacks the flag admits only the client's own entity.
        const bool gera = r.has(QStringLiteral("GERA_ZOVRAN")) &&
                          r.value(QStringLiteral("GERA_ZOVRAN")).toTrimmed() == QLatin1String("S");
        if (propriaPrefeitura || gera) lista << empresa;
    }
    // Falls back to the client's own code when no entity was admitted.
    if (lista.isEmpty()) lista << empresaCliente;
    return QLatin1Char('(') + lista.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool GRAVA_LOG_PCASP(db::Connection& cn, const QString& referencia, const QString& tipo, int versaoEventos,
                     const QString& versaoPrograma, const QString& loginUsuario) {
    try {
        // The log dataset's fields cut longer texts to their widths as they are assigned.
        db::exec(cn,
                 QStringLiteral("INSERT INTO PCASP_LOG (SEQ, REF, TIPO_LANC, VRS_EVENTO, VRS_EXE, USUARIO) "
                                "VALUES (0, ?, ?, ?, ?, ?)"),
                 {db::Value(referencia.left(2)), db::Value(tipo.left(20)), db::Value(versaoEventos),
                  db::Value(versaoPrograma.left(15)), db::Value(loginUsuario.left(30))});
        return true;
    } catch (...) {
        // Catches every exception, not only database errors, so a failed log entry cannot
        // interrupt the caller; the cause is not passed on.
        return false;
    }
}

}  // namespace zovran::datafiles
