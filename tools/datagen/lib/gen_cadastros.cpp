/*
 * Fills the accounting registers of the listed entities from one seeded random stream, then ties
 * the journal to them. Codes, banks, agencies and suppliers go in first because the per-entity
 * loop picks from them. That loop writes allocations, accounts, conventions, contracts and
 * commitments, and sets aside two work lists: commitments to reduce and journal tags. Both lists
 * are used up after the loop, the first as further DESPES rows, the second as updates of
 * CONDIA_TCE rows an earlier stage must have written. It all happens in one transaction; the stage
 * function only turns the context into options.
 */
#include "gen_cadastros.h"

#include <algorithm>
#include <tuple>

#include "platform/db/Statement.h"

#include <QDate>

namespace zovran::datagen {

namespace {

const char* kRuas[] = {"RUA DAS FLORES", "AVENIDA BRASIL", "RUA XV DE NOVEMBRO", "RUA SAO JOAO",
                       "TRAVESSA DO COMERCIO"};
const char* kBairros[] = {"CENTRO", "VILA NOVA", "JARDIM AMERICA", "SAO JOSE"};
const char* kCidades[] = {"SAO PAULO", "CAMPINAS", "RIBEIRAO PRETO", "SOROCABA"};
const char* kRamos[] = {"PAPELARIA", "CONSTRUTORA", "COMERCIO DE ALIMENTOS", "SERVICOS DE LIMPEZA", "TRANSPORTES"};
// The accents make these UTF-8 strings, so they are read with fromUtf8; the other tables are plain
// ASCII, for which fromLatin1 is enough.
const char* kModalidades[] = {"Pregão presencial", "Dispensa de licitação", "Convite",
                              "Tomada de preços",  "Concorrência",          "Inexigibilidade"};

// Returns text, not a number, so leading zeros survive ("00417" stays five characters). It takes n
// draws from the stream, so a changed length shifts all data generated afterwards.
QString digitos(Rng& rng, int n) {
    QString s;
    for (int k = 0; k < n; ++k) s += QChar(u'0' + rng.entre(0, 9));
    return s;
}

// A CPF with valid check digits, formatted "123.456.789-09".
QString cpf(Rng& rng) {
    QString d = digitos(rng, 9);
    // The second pass includes the digit the first one appended, so the weights run 10 to 2 and
    // then 11 to 2. For 123456789 the first sum is 210, and 2100 % 11 = 10 becomes 0; the second
    // sum is 255, and 2550 % 11 = 9, which gives "09".
    for (int dv = 0; dv < 2; ++dv) {
        int soma = 0;
        for (int k = 0; k < d.size(); ++k) soma += (d.at(k).unicode() - u'0') * (d.size() + 1 - k);
        const int r = (soma * 10) % 11;
        d += QChar(u'0' + (r == 10 ? 0 : r));
    }
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// Reductions are numbered from here, apart from the commitments (900001 on).
constexpr int kPrimeiraReducao = 700000;
// Extra-budgetary allocations (FICHA), apart from the budget ones (900000 + entity).
constexpr int kPrimeiraFichaExtra = 950000;
// A commitment sent under another number carries its own plus this.
constexpr int kNumeroXml = 50000;

}  // namespace

// Precondition: at least one supplier, since the loops below draw from the list and take
// remainders by its size. The entity list may be empty, and then only the shared registers are
// written.
ResumoCadastros geraCadastros(db::Connection& cn, const OpcoesCadastros& op) {
    // The single source of randomness: the same seed and options repeat the same draws, and a draw
    // added or moved changes the values that follow it.
    Rng rng(op.semente * 7919 + 11);
    ResumoCadastros res;
    db::Transaction tx(cn);

    for (const auto& v : kVinculos)
        db::exec(tx, "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (?, ?, ?)",
                 {QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), QString::fromLatin1(v.nome)});
    res.vinculos = int(std::size(kVinculos));
    for (const auto& b : kBancos)
        db::exec(tx, "INSERT INTO BANCOS (BANCO, NOME) VALUES (?, ?)",
                 {QString::fromLatin1(b[0]), QString::fromLatin1(b[1])});
    QStringList agencias;
    // A repeated agency number is skipped, so there may be fewer than five, but the first always
    // goes in and the later pick from the list has something to choose.
    for (int k = 0; k < 5; ++k) {
        const QString ag = digitos(rng, 4) + u'-' + digitos(rng, 1);
        if (agencias.contains(ag)) continue;
        agencias << ag;
        db::exec(tx, "INSERT INTO AGENCIA (AGENCIA, NOMEAGENCIA, DVAGENCIA) VALUES (?, ?, ?)",
                 {ag, QStringLiteral("AGENCIA ") + QString::fromLatin1(kBairros[size_t(k) % std::size(kBairros)]),
                  ag.right(1)});
    }

    // Suppliers: people (CPF) and companies (CNPJ), a few special identifications.
    std::vector<int> fornecedores;
    {
        db::Statement st(tx,
                         "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, ENDER, NUMERO, BAIRRO, CEPCI, UF, CEP) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int k = 0; k < op.fornecedores; ++k) {
            const int codif = 1000 + k;
            // The remainder by 7 is tested first: k = 6 and k = 13 give type 3 whatever their
            // parity; otherwise even k is a company (1) and odd k a person (2).
            const int tipo = k % 7 == 6 ? 3 : (k % 2 == 0 ? 1 : 2);
            const QString nome =
                tipo == 2 ? QStringLiteral("PESSOA FISICA %1").arg(codif)
                          : QString::fromLatin1(kRamos[k % std::size(kRamos)]) + QStringLiteral(" %1 LTDA").arg(codif);
            // Type 3 has no document and takes no draw for one.
            const QString doc = tipo == 1 ? cnpj(rng) : tipo == 2 ? cpf(rng) : QString();
            // The values of a braced list are evaluated left to right, so the draws follow the
            // column order; swapping two of them changes the generated data.
            st.execute({codif, nome, doc, QStringLiteral("0%1").arg(tipo),
                        QString::fromLatin1(kRuas[rng.entre(0, int(std::size(kRuas)) - 1)]),
                        QString::number(rng.entre(1, 2000)),
                        QString::fromLatin1(kBairros[rng.entre(0, int(std::size(kBairros)) - 1)]),
                        QString::fromLatin1(kCidades[rng.entre(0, int(std::size(kCidades)) - 1)]), QStringLiteral("SP"),
                        digitos(rng, 5) + u'-' + digitos(rng, 3)});
            fornecedores.push_back(codif);
        }
        res.fornecedores = op.fornecedores;
    }

    // Per entity: an allocation, two bank accounts, contracts, conventions, commitments.
    // Bank accounts are numbered after those an earlier stage (the reconciliation) wrote.
    int pkemp = 900000, idAdit = 1;
    // With an empty table the first account is 900001; with a highest ID of 900003 it is 900004,
    // as the counter is incremented before use.
    int idConta = std::max(900000, int(db::scalar(tx, "SELECT COALESCE(MAX(ID), 0) FROM DESCON").toInt()));
    db::Statement insDespes(tx,
                            "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, CODIF, FICHA, VADEM, CONTRATO, CONVENIO, "
                            "PRODU, NEMPG_XML) VALUES (?, ?, 'OR', ?, ?, ?, ?, ?, ?, ?, ?)");
    // What one journal entry will be tagged with. The month is not stored: it is worked out later
    // from the position in the list, so each entity must add exactly twelve, January first.
    struct Marca {
        int ug;
        QString grupo, codigo, conta, contrato;
        int codif;
    };
    std::vector<Marca> marcas;
    // The commitment of each entity and month that a reduction ("RD") refers to (DESPES.PKEMPA): the
    // history section leaves out both.
    struct Reduzido {
        int pkemp, codif, ficha, valor;
        QDate data;
    };
    std::vector<Reduzido> reduzidos;
    for (const int e : op.entidades) {
        // The first unit that has budget rows for the entity. Without one, the fixed codes "01"
        // and "010101" below stand in, so the allocations are written in either case.
        const auto orgao =
            db::query(tx,
                      "SELECT FIRST 1 PODER, ORGAO, UNIDADE, CODLO FROM TABUNIDADE U WHERE EXISTS "
                      "(SELECT 1 FROM DESORC D WHERE D.CODLO = U.CODLO AND D.EMPRESA = ?) ORDER BY CODLO",
                      {e});
        // A budget allocation and an extra-budgetary one whose account starts with 3211 (its
        // commitments go into the history too).
        const int ficha = 900000 + e, fichaExtra = kPrimeiraFichaExtra + e;
        for (const auto& [id, balco, extra] :
             {std::tuple{ficha, "331110101", "N"}, std::tuple{fichaExtra, "321110101", "S"}})
            db::exec(
                tx,
                "INSERT INTO DESDIS (ID, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, BALCO, EXTRA, FICHA) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?, ?)",
                {id, e, orgao.empty() ? QStringLiteral("01") : orgao.front()["PODER"].toTrimmed(),
                 orgao.empty() ? QStringLiteral("01") : orgao.front()["ORGAO"].toTrimmed(),
                 orgao.empty() ? QStringLiteral("01") : orgao.front()["UNIDADE"].toTrimmed(),
                 orgao.empty() ? QStringLiteral("010101") : orgao.front()["CODLO"].toTrimmed(),
                 QString::fromLatin1(balco), QString::fromLatin1(extra), id});

        // Position matters: 0 is the movement account and 1 the investment one, and the tags
        // choose between them by the parity of the month.
        QStringList contas;
        for (int k = 0; k < 2; ++k) {
            const QString conta = digitos(rng, 5) + u'-' + digitos(rng, 1);
            const auto& v = kVinculos[size_t(rng.entre(0, int(std::size(kVinculos)) - 1))];
            db::exec(
                tx,
                "INSERT INTO DESCON (ID, EMPRESA, BALCO, CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO, FONGRUPO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {++idConta, e, k == 0 ? QStringLiteral("3112001") : QStringLiteral("3114001"), conta,
                 QString::fromLatin1(kBancos[rng.entre(0, int(std::size(kBancos)) - 1)][0]),
                 agencias.value(rng.entre(0, int(agencias.size()) - 1)),
                 k == 0 ? QStringLiteral("MOVIMENTO GERAL %1").arg(e) : QStringLiteral("APLICACAO %1").arg(e),
                 QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), QStringLiteral("1")});
            contas << conta;
            ++res.contas;
        }

        // Padded to three digits: entity 3 gives "CV003". The commitments and the amendment below
        // refer to the convention by this code.
        const QString conv = QStringLiteral("CV%1").arg(e, 3, 10, QLatin1Char('0'));
        // The two suppliers are neighbours in the list, wrapping at its end, so they differ unless
        // there is only one supplier.
        db::exec(
            tx,
            "INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ANO, TIPO, DATA, DTVENC, VINGRUPO, VINCODIGO, FONGRUPO, "
            "LEGISLACAOTIPO, LEGISLACAONUM, PROCESSO, ESPECIF, VALOR, CODIF, CODIF_CONC) VALUES (?, ?, ?, ?, 1, ?, ?, "
            "'100', '001', '2', 1, ?, ?, ?, ?, ?, ?)",
            {conv, e, QStringLiteral("%1/%2").arg(e).arg(op.ano % 100), op.ano, QDate(op.ano, 1, 15),
             QDate(op.ano + 1, 12, 31), QStringLiteral("%1/%2").arg(10 + e).arg(op.ano),
             QStringLiteral("%1/%2").arg(20 + e).arg(op.ano % 100),
             QStringLiteral("CONVENIO DE COOPERACAO DA ENTIDADE %1").arg(e), Decimal::fromInt(100000),
             fornecedores[size_t(e) % fornecedores.size()], fornecedores[(size_t(e) + 1) % fornecedores.size()]});
        ++res.convenios;

        for (int mes = 1; mes <= 12; ++mes) {
            // Entity, month and two-digit year: entity 3 in February 2015 gives "0302/15". The
            // padding keeps the parts from running together, so that 1 and 12 cannot read like 11
            // and 2.
            const QString contrato = QStringLiteral("%1%2/%3")
                                         .arg(e, 2, 10, QLatin1Char('0'))
                                         .arg(mes, 2, 10, QLatin1Char('0'))
                                         .arg(op.ano % 100, 2, 10, QLatin1Char('0'));
            const int codifContrato = fornecedores[size_t(rng.entre(0, int(fornecedores.size()) - 1))];
            const int modal = rng.entre(0, int(std::size(kModalidades)) - 1);
            db::exec(
                tx,
                "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, ANO, TIPOCO, OBJETO, DTASSI, VIGENF, VALCON, MODALI, "
                "PROCLIC) VALUES (?, ?, ?, ?, '1', ?, ?, ?, ?, ?, ?)",
                {contrato, e, codifContrato, QString::number(op.ano),
                 QStringLiteral("FORNECIMENTO DE MATERIAL CONFORME CONTRATO %1").arg(contrato), QDate(op.ano, mes, 1),
                 QDate(op.ano, 12, 31), Decimal::fromInt(rng.entre(1000, 90000)),
                 QString::fromUtf8(kModalidades[modal]), QStringLiteral("%1/%2").arg(mes).arg(op.ano % 100)});
            ++res.contratos;
            // The amendment is dated the 10th of the following month, so December has none: month
            // 13 is not a valid date, and the rest stay within the year.
            if (mes < 12)
                db::exec(
                    tx,
                    "INSERT INTO CONTRATOSADITAMENTO (ID, CONTRATO, TERMO, DTLAN, DESCRICAO, VALOR) VALUES (?, ?, '1', "
                    "?, 'ACRESCIMO DE QUANTIDADES', ?)",
                    {idAdit++, contrato, QDate(op.ano, mes + 1, 10), Decimal::fromInt(rng.entre(100, 5000))});
            // The index gives a commitment its special part: 0 carries the contract, 1 the
            // convention (February only), 2 is later reduced, 3 has the other number, 4 uses the
            // extra-budgetary allocation. From 5 on they are plain, so with fewer than five a
            // month some of these cases are absent. PKEMP is incremented first and the number
            // derived from it: 900001 becomes "1".
            for (int k = 0; k < op.empenhosPorMes; ++k) {
                // Days stop at 28 so that the date is valid in February too.
                const QDate data(op.ano, mes, rng.entre(1, 28));
                const int codif = fornecedores[size_t(rng.entre(0, int(fornecedores.size()) - 1))];
                const int valor = rng.entre(100, 20000);
                // In every month one commitment on the extra-budgetary allocation and one sent under
                // another number (NEMPG_XML).
                insDespes.execute(
                    {++pkemp, QString::number(pkemp - 900000), data, codif, k == 4 ? fichaExtra : ficha,
                     Decimal::fromInt(valor), k == 0 ? db::Value(contrato) : db::Value(),
                     k == 1 && mes == 2 ? db::Value(conv) : db::Value(),
                     QStringLiteral("EMPENHO %1 PARA AQUISICAO DE MATERIAL DE CONSUMO").arg(pkemp - 900000),
                     k == 3 ? db::Value(QString::number(pkemp - 900000 + kNumeroXml)) : db::Value()});
                ++res.empenhos;
                // Index 2 is on the budget allocation, so ficha is the one the commitment was
                // written with; pkemp has already been advanced to its key.
                if (k == 2) reduzidos.push_back({pkemp, codif, ficha, valor, data});
            }
            const auto& v = kVinculos[size_t(rng.entre(0, int(std::size(kVinculos)) - 1))];
            // Odd months take the second account and even months the first.
            marcas.push_back({e, QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), contas.value(mes % 2),
                              contrato, fornecedores[size_t(rng.entre(0, int(fornecedores.size()) - 1))]});
        }
        // One amendment per entity, so the entity number can be its ID. It extends the term only,
        // hence the zero value.
        db::exec(tx,
                 "INSERT INTO CADCONVADITAMENTO (ID, CONVENIO, TERMO, DTLAN, DESCRICAO, VALOR) VALUES (?, ?, '1', ?, "
                 "'PRORROGACAO DO PRAZO DE VIGENCIA', 0)",
                 {e, conv, QDate(op.ano, 6, 10)});
    }

    {
        // A reduction keeps the number, date, supplier and allocation of its commitment and points
        // to it through PKEMPA. The value is half, rounded down: 101 gives 50.
        db::Statement insReducao(tx,
                                 "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, CODIF, FICHA, PKEMPA, VADEM, PRODU) "
                                 "VALUES (?, ?, 'RD', ?, ?, ?, ?, ?, ?)");
        int pkRed = kPrimeiraReducao;
        for (const Reduzido& r : reduzidos) {
            insReducao.execute({++pkRed, QString::number(r.pkemp - 900000), r.data, r.codif, r.ficha, r.pkemp,
                                Decimal::fromInt(std::max(1, r.valor / 2)),
                                QStringLiteral("REDUCAO DO EMPENHO %1 POR SALDO NAO UTILIZADO").arg(r.pkemp - 900000)});
            ++res.reducoes;
        }
    }

    // Tag the first ordinary entry of each entity and month with a register it uses.
    db::Statement marca(tx,
                        "UPDATE CONDIA_TCE SET VINGRUPO = ?, VINCODIGO = ?, CONTA = ?, CODIF = ?, CONTRATO = ? "
                        "WHERE ID = ?");
    for (const Marca& m : marcas) {
        // Index 14 is the second entity's March: 14 % 12 + 1 = 3. The loop variable must stay a
        // reference, or the subtraction of addresses would be meaningless.
        const int mes = int(&m - marcas.data()) % 12 + 1;
        // Entries that already have a supplier are passed over, so an earlier tag is not
        // overwritten. A month without a free entry is skipped and not counted.
        const auto id =
            db::query(tx,
                      "SELECT FIRST 1 ID FROM CONDIA_TCE WHERE UG = ? AND IE >= 2 AND IE <= 31 AND DATAE >= ? "
                      "AND DATAE <= ? AND CODIF IS NULL ORDER BY ID",
                      {m.ug, QDate(op.ano, mes, 1), QDate(op.ano, mes, QDate(op.ano, mes, 1).daysInMonth())});
        if (id.empty()) continue;
        marca.execute({m.grupo, m.codigo, m.conta, m.codif, m.contrato, id.front()["ID"].toInt()});
        ++res.lancamentosMarcados;
    }
    tx.commit();
    return res;
}

Etapa etapaCadastrosContabeis() {
    return {QStringLiteral("cadastros-contabeis"), [](Contexto& ctx) {
                OpcoesCadastros op;
                op.ano = ctx.opcoes.ano;
                op.semente = ctx.opcoes.semente;
                // The options start with entity 1 in the list; without clearing it, that entity
                // would be generated in addition to the municipality's own.
                op.entidades.clear();
                for (const auto& e : ctx.municipio.entidades) op.entidades << e.empresa;
                // A scale below 1 counts as 1. Scale 3 gives 120 suppliers and 18 commitments a
                // month, but still one of each special commitment, since those go by index.
                op.fornecedores = 40 * std::max(1, ctx.opcoes.escala);
                op.empenhosPorMes = 6 * std::max(1, ctx.opcoes.escala);
                geraCadastros(ctx.exercicio, op);
            }};
}

}  // namespace zovran::datagen
