#pragma once
// The kind table: one declarative row per detail kind of the contas-correntes file, read by the one
// builder of Motor.cpp. A row gives the kind's texts, its journal columns (key, required columns,
// closing detail), its staging columns with their source, conversion and check, the previous-month
// key, the message templates and the emission; hooks only where a kind departs from the common
// phases.
//
// Templates ("descricao", "caudaDiferenca", "linhaDetalhe") name values between braces: a staging
// column of the new row ({CONTACONTABIL}, {FONTERECURSOS}, {ENTIDADE_TULK}, ...), {UG} (the period
// row's entity), the amounts {SALDOINICIAL}, {SALDOFINAL} and {SALDO} (written "0,00"), or, in the
// closing-detail line, a column of the detail row ({BALCO}, {FONGRUPO}, ...). A row-error text of an
// own column ("vazio") names columns of the period row ({UG}).
#include "core/contascorrentes/Contexto.h"
#include "core/layouts/node/LayoutNode.h"
#include "platform/db/Row.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace zovran::contascorrentes {

struct Tipo;

// A column's value by name, of a stored staging row or of the new one.
using Valores = std::function<db::Value(const char*)>;

// The values of the staging row being built, by column name, each defined once in table order
// (after CODIGO): the values of the INSERT as they stand.
class Registro {
public:
    void define(const QString& coluna, const db::Value& valor) { valores_.emplace_back(coluna, valor); }
    // Null when the column was left empty.
    db::Value valor(const QString& coluna) const;
    QString texto(const QString& coluna) const { return valor(coluna).toString(); }
    const std::vector<std::pair<QString, db::Value>>& valores() const { return valores_; }

private:
    std::vector<std::pair<QString, db::Value>> valores_;
};

// A journal column of the kind's queries: its SELECT expression and the name it is read back by.
// The entity column "UG" takes the run's expression (the journal's UG, or the court code in group
// mode) in the grouped queries and CONDIA_TCE.UG in the empty-field check.
struct ColunaDiario {
    const char* expressao;  // "CONDIA_TCE.FONGRUPO"; nullptr for the entity column; another expression is
                            // selected "AS" the name ("TABEMPRESA.CODZOVRAN AS ORGAO")
    const char* nome;       // "FONGRUPO", "UG"
};

// A journal column that may not be empty, in the kind's test order, with its "**Campo" line.
struct Obrigatorio {
    const char* coluna;               // CONDIA_TCE column (or the name the expression is selected as)
    const char* linha;                // nullptr: a condition that selects the entry without a line of its own
    const char* expressao = nullptr;  // selected "AS coluna" and tested for null instead of the column
    bool soLinha = false;             // its line is printed, but a null alone does not list the entry
};

enum class Conversao {
    Texto,          // the value as it stands
    DoisDigitos,    // a whole number written with at least two digits ("7" -> "07")
    Inteiro,        // a whole number, stored as a number
    Data,           // a date, written "YYYY-MM-DD"
    Aparado,        // the text without its surrounding blanks
    DoisCaracteres  // the text left-filled with "0" to two characters (COMPLETA_ZEROS)
};

// A kind's own rule for a staging column (instead of the source column and conversion): returns
// the value (null: the column stays empty) and writes its own row errors, setting ctx.ERRO_TAG.
using RegraColuna = db::Value (*)(Contexto& ctx, const Tipo& tipo, const db::Row& periodo);

struct ColunaPropria {
    const char* coluna;  // staging column
    const char* origem;  // column of the period row
    Conversao conversao;
    const char* vazio;  // row error after PREFIX_ROW when the source is blank (template over the
                        // period row); nullptr: left empty
    RegraColuna regra = nullptr;
    const char* padrao = nullptr;   // the value of a blank source (null: left empty)
    const char* prefixo = nullptr;  // the row error's own start instead of PREFIX_ROW
    bool semAparar = false;         // blank only when empty as read (a source of blanks is converted)
};

enum class Saida {
    Texto,           // the stored text
    Inteiro,         // the stored number
    CodigoAplicacao  // the stored code through AJUSTA_CODIGO_APLICACAO
};

// An element of the kind's item, in emission order, from a staging column.
using EmiteElemento = void (*)(Contexto& ctx, const layouts::TXMLNode& item, const db::Row& registro);

struct Elemento {
    const char* nome;
    const char* coluna;
    Saida saida = Saida::Texto;
    bool omiteVazio = false;        // not set when the column is blank
    EmiteElemento emite = nullptr;  // a kind's own element (nested nodes, choices)
};

// Where the builder asks CONTINUA before its row loop.
enum class Pergunta {
    AposSomas,
    AntesDasSomas,
    AntesDaVerificacao,
    AposVerificacao,  // after the empty-field check, before the closing-detail check
    AposDetalhamento  // after the closing-detail check, before the staging pass
};

struct Tipo {
    int numero;  // names the kind in the kind registry (its staging table and item element)
    const layouts::TypeInfo& (*classeItem)();

    const char* LABEL_TAG;
    const char* LABEL_LOG;
    const char* PREFIX_ROW;
    const char* PREFIX_MSG;
    const char* palavrasTabela;   // the table's name in the save-error line
    const char* palavrasSolucao;  // the kind's name in the inverted-balance SOLUÇÃO line; nullptr: no such line

    // Empty-field check: the entry-type labels, the required columns, its ORDER BY.
    std::vector<std::pair<int, const char*>> rotulosIE;
    std::vector<Obrigatorio> obrigatorios;
    const char* ordemVerificacao;

    // The journal key in select order: grouping of the pre-period sums, the period movement and the
    // closing detail, and the pre-period match (every key column).
    std::vector<ColunaDiario> chave;
    bool ordenado;             // the period movement and the closing detail ordered by the key
    const char* linhaDetalhe;  // closing-detail line (template)
    // Joins the kind adds to its journal queries after CONPLA_TCE and TABEMPRESA (" INNER JOIN ...").
    const char* juncoes = "";

    std::vector<ColunaPropria> proprias;
    // Own columns of the previous-month key (after EXERC, MES, CONTACONTABIL and ENTIDADE_TULK).
    std::vector<const char*> chaveAnterior;

    const char* descricao;       // record description of the inverted and not-found lines (template)
    const char* caudaDiferenca;  // what follows the new opening balance in the differs line (template)
    const char* comSaldo;        // "COM SALDO: " or "COM SALDO DE " in the not-found line

    std::vector<Elemento> emissao;  // the item's elements before MovimentoContabil

    Pergunta pergunta = Pergunta::AposSomas;
    bool modoB = false;             // pre-period match by the running key (kinds 8 on)
    bool soCalculaDiario = false;   // checks and staging only when the run computes the journal
    bool continuaPorLinha = false;  // CONTINUA before every period row instead of the cancel flag
    bool semDetalhamento = false;   // no closing-detail check

    // A kind whose key depends on a switch of the run (VINC_GERAL, VINC_CRODES, VINC_PREVRECORC)
    // has a row per variant: this gives the row the run uses (null: this one).
    const Tipo& (*variante)(const Contexto&) = nullptr;

    // Hooks where a kind departs from the common phases (null: none).
    void (*antesDasFases)(Contexto&, const Tipo&) = nullptr;      // journal rewrite before the checks
    Fragmento (*filtroDiario)(Contexto&, const Tipo&) = nullptr;  // more conditions of the grouped queries
    void (*fimDaLinha)(Contexto&, const Tipo&, const db::Row& periodo, const Registro&) = nullptr;
    void (*aposZerados)(Contexto&, const Tipo&) = nullptr;  // register totals after the zero rows go

    bool rotuloSemBranco = false;  // the empty-field check's "ERRO TAG: " line without its final blank
    bool empresaOpcional = false;  // TABEMPRESA left-joined (the empty-field check too): an unregistered UG takes part
    bool mantemZerados = false;    // the all-zero rows of the month stay and are emitted
    bool comparaSoComSaldo = false;          // the previous-month comparison only for a non-zero opening balance
    const char* PREFIX_DIFERENCA = nullptr;  // start of the previous-month differs line (null: PREFIX_MSG)
    const char* PREFIX_GRAVACAO = nullptr;   // start of the save-error line (null: PREFIX_MSG)
    // The whole not-found line after PREFIX_MSG (template) instead of descricao + comSaldo + the
    // opening balance + the common tail.
    const char* naoEncontrado = nullptr;
    // After an inverted balance: this guidance line instead of the SOLUÇÃO one made with
    // palavrasSolucao (both null: no guidance line).
    const char* solucaoInvertido = nullptr;
    const char* solucaoDetalhamento = nullptr;  // first piece of the closing-detail SOLUÇÃO (null: the common one)
    // Before a period row is staged: false leaves it out (no staging row, the running key unchanged).
    bool (*antesDaLinha)(Contexto&, const Tipo&, const db::Row& periodo) = nullptr;
    std::vector<ColunaDiario> chaveDetalhe =
        {};                           // closing-detail grouping when it is not the journal key (empty: chave)
    const char* invertido = nullptr;  // inverted-balance text after the description (template; null: the common one)
    bool anteriorTodasEntidades = false;  // earlier months of every entity, previous-month key without ENTIDADE_TULK
    db::Value (*contaAnterior)(const Valores&) =
        nullptr;  // previous-month key made of chaveAnterior (null: matches nothing)
    // The inverted, differs and not-found lines each opened, while the kind has logged nothing yet,
    // by two empty lines and a line of equals signs.
    bool separadorAviso = false;
    const char* linhaGravacao = nullptr;  // the whole save-error line (null: made of its pieces)

    // The staging table "QVL_CCR_..." and the item element (the list name under ContasCorrentes),
    // as the kind registry gives them; nullptr for a row without a kind.
    const char* tabela() const;
    const char* elemento() const;
};

// The kind's row; nullptr for a kind not built (and 13, which does not exist).
const Tipo* tipoDoNumero(int numero);

// The kinds' rows, by family (a kind with switch variants gives its row that chooses the run's
// variant). Availability (TiposDisponibilidade.cpp):
const Tipo& tipo01();
const Tipo& tipo02();
// Creditors (TiposCredores.cpp):
const Tipo& tipo03();
// Revenue (TiposReceitas.cpp):
const Tipo& tipo04();
const Tipo& tipo05();
const Tipo& tipo06();
const Tipo& tipo18();
const Tipo& tipo35();
// Budget appropriations (TiposDotacoes.cpp):
const Tipo& tipo07();
const Tipo& tipo08();
const Tipo& tipo26();
const Tipo& tipo27();
// Issued commitments (TiposEmpenhosEmitidos.cpp):
const Tipo& tipo09();
const Tipo& tipo28();
const Tipo& tipo29();
// Commitments of one shape (TiposEmpenhos.cpp):
const Tipo& tipo10();
const Tipo& tipo11();
const Tipo& tipo14();
const Tipo& tipo15();
const Tipo& tipo16();
const Tipo& tipo17();
// Schedules (TiposCronogramas.cpp; kind 34's row chooses the run's key variant):
const Tipo& tipo12();
const Tipo& tipo33();
const Tipo& tipo34();
// Advances (TiposAdiantamentos.cpp):
const Tipo& tipo19();
const Tipo& tipo20();
const Tipo& tipo21();
// Agreements and contracts (TiposConvenios.cpp):
const Tipo& tipo22();
const Tipo& tipo23();
const Tipo& tipo24();
const Tipo& tipo25();
// Transfers (TiposTransferencias.cpp):
const Tipo& tipo30();
const Tipo& tipo31();
const Tipo& tipo32();

}  // namespace zovran::contascorrentes
