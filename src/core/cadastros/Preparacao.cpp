// The staging rows of an isolated normal file of an entity other than the client's own: the joint
// run of this database carries them as the other entities' registers, as if the entity's file had
// been loaded. The rows are taken from the records just written, so the staged values are exactly
// the delivered ones; a new file of the entity and month replaces its earlier rows.
#include "core/cadastros/Secoes.h"

#include "platform/db/Statement.h"

#include <pugixml.hpp>

#include <map>

namespace zovran::cadastros {

namespace {

// pugixml gives an empty string for a missing node, so an absent element arrives here as an empty
// text and needs no test of its own.
QString texto(pugi::xml_node n) { return QString::fromUtf8(n.child_value()); }
// The name is matched literally, prefix included, because pugixml does not resolve namespaces.
// "gen:Numero" and "aux:Numero" are therefore different names, and a changed prefix in the written
// records would silently yield empty texts.
QString filho(pugi::xml_node n, const char* nome) { return texto(n.child(nome)); }
// Keeps a missing number apart from zero: "0" is stored as 0, while an empty or non-numeric text
// becomes null.
db::Value inteiroOuNulo(const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? db::Value(v) : db::Value();
}
// An empty text, as an absent element gives, becomes null instead of reaching the parser.
db::Value decimalOuNulo(const QString& t) {
    if (t.isEmpty()) return {};
    return db::Value(Decimal::parse(t));
}

// The identification choice of a record: its only child element.
pugi::xml_node escolha(pugi::xml_node n) { return n.first_child(); }

}  // namespace

// Walks the records still in memory under c.raiz and stages each in the table of its kind, after
// cadastros has saved the file.
void gravaPreparacao(Contexto& c) {
    monthly::MonthlyRun& run = c.run;
    const QString entidade = run.estado().ENTIDADE_SELECIONADA.trimmed();
    // Leaves without touching the tables for a re-send, a joint run, a run with GERA_CODIGO_ZOVRAN
    // set, no selected entity, or the client's own entity. Both entity names are trimmed, so
    // padding blanks cannot make the client's own entity look like another one.
    if (c.reenvio || run.estado().TIPO_CONJUNTO || run.estado().GERA_CODIGO_ZOVRAN || entidade.isEmpty() ||
        entidade == run.estado().EMPRESA_CLIENTE.trimmed())
        return;

    // Eight tables serve nine kinds of record, since generic inscriptions share QVL_CAD_FORNECEDOR
    // with the suppliers. A table added to the inserts below must be listed here too, or its rows
    // would pile up with every new file.
    static const char* tabelas[] = {"QVL_CAD_APLICACAO",       "QVL_CAD_BANCARIO",        "QVL_CAD_FORNECEDOR",
                                    "QVL_CAD_HISTORICO",       "QVL_CAD_CONVENIOINICIAL", "QVL_CAD_ADCONVENIO",
                                    "QVL_CAD_CONTRATOINICIAL", "QVL_CAD_ADCONTRATO"};
    // The deletes and the inserts share this transaction, so the old rows and their replacements
    // are committed together.
    db::Transaction tx(c.cn);
    // The table name goes into the statement text because SQL cannot bind an identifier; month and
    // entity are bound. They are the same c.MM and entidade that the inserts write, which is what
    // lets the next run find these rows.
    for (const char* t : tabelas)
        db::exec(tx, QStringLiteral("DELETE FROM %1 WHERE MES = ? AND ENTIDADE_TULK = ?").arg(QString::fromLatin1(t)),
                 {c.MM, entidade});
    // One prepared insert per staging table and column list, rebound for each record. CODIGO is
    // written as 0: the table's generator numbers the row, so CODIGO order is the records' order.
    std::map<QString, db::Statement> insercoes;
    // Takes the columns particular to a record and adds the three common ones itself. The values
    // must come in the order of colunas and in the same number, because they are bound by
    // position.
    const auto insere = [&](const char* tabela, const QStringList& colunas, db::Params valores) {
        const QString t = QString::fromLatin1(tabela);
        // The column list is part of the key because one table may be filled with different lists:
        // QVL_CAD_FORNECEDOR gets ten columns for a supplier and four for a generic inscription,
        // hence two statements.
        const QString chave = t + u'(' + colunas.join(u',');
        auto st = insercoes.find(chave);
        if (st == insercoes.end()) {
            // The three extra marks stand for CODIGO, MES and ENTIDADE_TULK. The five columns of
            // an application code, for instance, need eight marks.
            QStringList marcas(colunas.size() + 3, QStringLiteral("?"));
            st = insercoes
                     .emplace(
                         chave,
                         db::Statement(
                             tx, QStringLiteral("INSERT INTO %1 (CODIGO, MES, ENTIDADE_TULK, %2) VALUES (%3)")
                                     .arg(t, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))))
                     .first;
        }
        // Same order as the fixed start of the INSERT text: CODIGO, MES, ENTIDADE_TULK, then the
        // caller's values.
        db::Params p{0, c.MM, entidade};
        p.insert(p.end(), valores.begin(), valores.end());
        st->second.execute(p);
    };

    // Without a list, or with an empty one, the loop does not run, yet the deletes are still
    // committed: the entity then has no staged rows for the month.
    const pugi::xml_node lista = c.raiz.element().child("ListaCadastros");
    // Sibling order is document order, and it is also the insert order on which the numbering of
    // CODIGO rests. A record whose name matches none of the branches is passed over.
    for (pugi::xml_node r = lista.first_child(); r; r = r.next_sibling()) {
        const QString nome = QString::fromUtf8(r.name());
        // Read once for all kinds; each branch below stores it as its last column, OPERACAO.
        const QString op = filho(r, "OperacaoCadastro");
        if (nome == QLatin1String("CodigoAplicacao")) {
            // The presence of the FUNDEB element decides, not its content. It selects both element
            // names together, and the flag "S" or "N" keeps the distinction, since both variants
            // land in the same FIXO and VARIAVEL columns.
            const bool fundeb = r.child("CodigoAplicacaoFixoFUNDEB");
            insere("QVL_CAD_APLICACAO", {"FIXO", "VARIAVEL", "FUNDEB", "NOME", "OPERACAO"},
                   {inteiroOuNulo(filho(r, fundeb ? "CodigoAplicacaoFixoFUNDEB" : "CodigoAplicacaoFixo")),
                    inteiroOuNulo(filho(r, fundeb ? "CodigoAplicacaoVariavelFUNDEB" : "CodigoAplicacaoVariavel")),
                    fundeb ? QStringLiteral("S") : QStringLiteral("N"), filho(r, "NomeCodigoAplicacao"), op});
        } else if (nome == QLatin1String("DomicilioBancario")) {
            // Bank, agency and account stay texts, so leading zeros survive: "001" would become 1
            // as an integer. Only the account type is converted.
            insere(
                "QVL_CAD_BANCARIO",
                {"CODIGOBANCO", "CODIGOAGENCIA", "DVCODIGOAGENCIA", "NOMEAGENCIA", "CONTACORRENTE", "DVCONTACORRENTE",
                 "TIPOCONTACORRENTE", "NOMECONTACORRENTE", "CODFONTEREC", "CODIGOAPLICACAO", "OPERACAO"},
                {filho(r, "CodigoBanco"), filho(r, "CodigoAgencia"), filho(r, "DVCodigoAgencia"),
                 filho(r, "NomeAgencia"), filho(r, "ContaCorrente"), filho(r, "DVContaCorrente"),
                 inteiroOuNulo(filho(r, "TipoContaCorrente")), filho(r, "NomeContaCorrente"),
                 filho(r, "CodigoFonteRecursos"), filho(r, "CodigoAplicacao"), op});
        } else if (nome == QLatin1String("CredorFornecedorDevedor")) {
            // The kind of document is taken from the Tipo attribute of the chosen element, so the
            // element's own name does not matter here.
            const pugi::xml_node id = escolha(r.child("Identificacao"));
            const pugi::xml_node end = r.child("Endereco");
            insere(
                "QVL_CAD_FORNECEDOR",
                {"TIPO", "NUMERO", "NOME", "LOGRADOURO", "BAIRRO", "CIDADE", "UF", "CEP", "FORNECIMENTO", "OPERACAO"},
                {QString::fromUtf8(id.attribute("Tipo").value()), filho(id, "gen:Numero"), filho(r, "Nome"),
                 filho(end, "gen:Logradouro"), filho(end, "gen:Bairro"), filho(end, "gen:Cidade"), filho(end, "gen:UF"),
                 filho(end, "gen:CEP"), filho(r, "Fornecimento"), op});
        } else if (nome == QLatin1String("InscricaoGenerica")) {
            // Staged as kind "09", which the joint run writes back as a generic inscription.
            const pugi::xml_node ins = r.child("InscricaoGenerica");
            // No address or supply columns are named, which gives this insert a statement separate
            // from that of the suppliers.
            insere("QVL_CAD_FORNECEDOR", {"TIPO", "NUMERO", "NOME", "OPERACAO"},
                   {QStringLiteral("09"), filho(ins, "gen:Numero"), filho(r, "Nome"), op});
        } else if (nome == QLatin1String("HistoricoEmpenho")) {
            const pugi::xml_node ne = r.child("NumeroEmpenho");
            // If a record has no NumeroContrato, nc is a null node and both contract columns
            // receive empty texts; the commitment's own year, in contrast, becomes null when it is
            // not a number.
            const pugi::xml_node nc = r.child("NumeroContrato");
            insere("QVL_CAD_HISTORICO",
                   {"NUMERO", "ANO", "UO", "UE", "NUMEROCONTRATO", "ANOCONTRATO", "HISTORICO", "OPERACAO"},
                   {filho(ne, "gen:Numero"), inteiroOuNulo(filho(ne, "gen:Ano")),
                    inteiroOuNulo(filho(r, "UnidadeOrcamentaria")), inteiroOuNulo(filho(r, "UnidadeExecutora")),
                    filho(nc, "gen:Numero"), filho(nc, "gen:Ano"), filho(r, "Historico"), op});
        } else if (nome == QLatin1String("ConvenioInicial")) {
            const pugi::xml_node num = r.child("Numero");
            const pugi::xml_node id = escolha(r.child("IdentificacaoFavorecido"));
            // The legislation gives its type as an attribute and its number as a child with the
            // "aux:" prefix, unlike the "gen:" numbers around it.
            const pugi::xml_node leg = r.child("Legislacao");
            insere("QVL_CAD_CONVENIOINICIAL",
                   {"NUMEROCONVENIO", "ANOCONVENIO", "TIPOCONVENIO", "ORGAOCONCEDENTE", "FONTERECURSO",
                    "CODIGOAPLICACAO", "TIPODOCUMENTO", "NUMERODOCUMENTO", "TIPOLEGISLACAO", "NUMEROLEGISLACAO",
                    "NUMEROPROCESSOORGAO", "DATAASSINATURA", "DATATERMINO", "OBJETO", "VALOR", "OPERACAO"},
                   {filho(num, "gen:Numero"), inteiroOuNulo(filho(num, "gen:Ano")), filho(r, "TipoConvenio"),
                    filho(r, "OrgaoConcedente"), filho(r, "FonteRecursos"), filho(r, "CodigoAplicacao"),
                    QString::fromUtf8(id.attribute("Tipo").value()), filho(id, "gen:Numero"),
                    inteiroOuNulo(QString::fromUtf8(leg.attribute("Tipo").value())), filho(leg, "aux:Numero"),
                    filho(r, "NumeroProcessoNoOrgao"), filho(r, "DataAssinatura"), filho(r, "DataTermino"),
                    filho(r, "Objeto"), decimalOuNulo(filho(r, "ValorConvenioInicial")), op});
        } else if (nome == QLatin1String("ContratoInicial")) {
            const pugi::xml_node num = r.child("Numero");
            // Same reading as for suppliers and conventions: the only child of the identification
            // carries the Tipo attribute and the number.
            const pugi::xml_node id = escolha(r.child("IdentificacaoContratado"));
            insere("QVL_CAD_CONTRATOINICIAL",
                   {"NUMEROCONTRATO", "ANOCONTRATO", "TIPOCONTRATACAO", "TIPODOCUMENTO", "NUMERODOCUMENTO",
                    "NUMEROPROCESSOORGAO", "OBJETO", "DATAASSINATURA", "DATATERMINO", "VALCON", "OPERACAO"},
                   {filho(num, "gen:Numero"), inteiroOuNulo(filho(num, "gen:Ano")),
                    inteiroOuNulo(filho(r, "TipoContratacao")), QString::fromUtf8(id.attribute("Tipo").value()),
                    filho(id, "gen:Numero"), filho(r, "NumeroProcessoNoOrgao"), filho(r, "Objeto"),
                    filho(r, "DataAssinatura"), filho(r, "DataTermino"), filho(r, "ValorContratoInicial"), op});
        } else if (nome == QLatin1String("TermosAditivosConvenio") || nome == QLatin1String("TermosAditivosContrato")) {
            // Both kinds of amendment use the same column names, so only the table and two element
            // names vary. For an amendment to contract 45/2014, NUMEROCONVENIO receives "45" and
            // ANOCONVENIO 2014, although the row goes to QVL_CAD_ADCONTRATO.
            const bool convenio = nome == QLatin1String("TermosAditivosConvenio");
            const pugi::xml_node num = r.child(convenio ? "NumeroConvenio" : "NumeroContrato");
            insere(convenio ? "QVL_CAD_ADCONVENIO" : "QVL_CAD_ADCONTRATO",
                   {"NUMEROTERMO", "ANOEMISSAO", "NUMEROCONVENIO", "ANOCONVENIO", "DESCRICAOALTERACAO",
                    "DATAASSINATURA", "VALOR", "OPERACAO"},
                   {filho(r, "NumeroTermo"), inteiroOuNulo(filho(r, "AnoEmissao")), filho(num, "gen:Numero"),
                    inteiroOuNulo(filho(num, "gen:Ano")), filho(r, "DescricaoAlteracao"), filho(r, "DataAssinatura"),
                    decimalOuNulo(filho(r, convenio ? "ValorTermoAditivoConvenio" : "ValorTermoAditivoContrato")), op});
        }
    }
    // Reached only when every record was inserted; an exception on the way skips the commit and
    // goes up to the handler in cadastros.
    tx.commit();
}

}  // namespace zovran::cadastros
