#pragma once
// The planning file viewer's reader: a planning file (updated PPA, initial LOA, updated LOA) read
// into nested record sets through a transformation file, and the open steps of the viewer's tabs.
//
// A transformation file is declarative XML of our own, read with the hardened parser (no DOCTYPE,
// no entities, no network) and holding nothing that runs:
//
//   <transformacao>
//     <campo nome="AnoExercicio" elemento="Descritor/AnoExercicio" tipo="inteiro"/>
//     <campo nome="DespesaTotalAcoes" elemento="LOAConteudo/SumarioLOA/DespesaTotalAcoes"
//            tipo="decimal" exibicao="#,0.00;-#,0.00"/>
//     <conjunto nome="ProgramaContinuadoAnual" elemento="LOAConteudo/ProgramaContinuadoAnual">
//       <campo nome="CodigoPrograma" elemento="CodigoPrograma" tipo="inteiro" exibicao="#0000"/>
//       <conjunto nome="IndicadorAnual" elemento="IndicadorAnual"> ... </conjunto>
//     </conjunto>
//   </transformacao>
//
// The top level describes the document's one record; each "conjunto" a nested record set whose
// records are the elements at its path below the parent record's element (the last step repeats,
// the steps before it take the first element of their name). A field takes the text of the first
// element at its path ("Receita/Codigo"; a flattened year "MFCFAno1/QuantidadeMetaFisica" is just
// a longer path), or with "atributo" an attribute of that element (or of the record's own element
// when it has no "elemento"). Paths are local names: the prefixes and namespaces of the file do not
// matter. Kinds: "texto" (optional "largura", the column's width in characters; a longer value is
// kept whole, never cut), "inteiro"
// (32 bits), "decimal" (fixed point), "data" ("YYYY-MM-DD"); "exibicao" is a number pattern applied
// when the value is shown. A missing or empty element is a null field; a text that does not convert
// to its field's kind fails the reading.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zovran::planning::visualiza {

enum class TipoCampo { Texto, Inteiro, Decimal, Data };

struct DefCampo {
    QString nome;
    QStringList elemento;  // path below the record's element; empty: the record's element itself
    QString atributo;      // empty: the element's text
    TipoCampo tipo = TipoCampo::Texto;
    int largura = 0;   // texts: the column's width in characters (0: not given)
    QString exibicao;  // number pattern of the shown value (empty: the plain value)
};

struct DefConjunto {
    QString nome;          // empty for the document's record
    QStringList elemento;  // path of the records below the parent record's element
    std::vector<DefCampo> campos;
    std::vector<DefConjunto> conjuntos;

    int indiceCampo(const QString& nome) const;  // -1 when the set has no such field
    const DefConjunto* conjunto(const QString& nome) const;
};

// The document's record below the root element, whatever the root's name (a file of another kind
// gives the fields its paths find).
struct Transformacao {
    DefConjunto registro;
};

// A transformation file that is not one (not XML, refused by the hardened parser, an element or
// attribute of no meaning here, a field without name or kind).
class ErroTransformacao : public std::runtime_error {
public:
    explicit ErroTransformacao(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A planning file that the reader cannot read: missing, not well formed, carrying a DOCTYPE. The
// message is the reader's (the parser's first error with its line).
class ErroLeitura : public std::runtime_error {
public:
    explicit ErroLeitura(const QString& message) : std::runtime_error(message.toStdString()) {}
};

Transformacao carregaTransformacao(const QString& caminho);
Transformacao transformacaoDeTexto(const QByteArray& xml);

// One record: its field values by the set's field order (a null QVariant for a null field:
// qint32, Decimal held as text with '.', QDate, QString) and its nested sets by the set's
// order.
struct ConjuntoRegistros;
struct Registro {
    QList<QVariant> valores;
    std::vector<ConjuntoRegistros> conjuntos;
};
struct ConjuntoRegistros {
    const DefConjunto* def = nullptr;
    std::vector<Registro> registros;
};

// A file read through a transformation: the document's record and its nested sets.
class DocumentoPlanejamento {
public:
    DocumentoPlanejamento(std::shared_ptr<const Transformacao> t, Registro topo)
        : transformacao_(std::move(t)), topo_(std::move(topo)) {}

    const DefConjunto& def() const { return transformacao_->registro; }
    const Registro& topo() const { return topo_; }
    // The value of a field of the top record as shown (empty when null or unknown).
    QString texto(const QString& campo) const;
    // The whole record tree as text, values as shown: "DOC <field>=<value>|..." for the document's
    // record, then "REC <Set>[i]/<Set>[j]|<field>=<value>|..." for each nested record, depth first,
    // indexes from 0.
    QStringList linhas() const;

private:
    std::shared_ptr<const Transformacao> transformacao_;
    Registro topo_;
};

// Reads a planning file through the transformation. Throws ErroLeitura (the file) and
// text::ConvertError (a value that does not convert to its field).
DocumentoPlanejamento leArquivo(std::shared_ptr<const Transformacao> t, const QString& caminhoXml);

// A value as the grids show it: integers and decimals through the field's pattern when it has
// one (a decimal without pattern in its plain general form), dates in the short date format,
// texts as they are; a null value is empty.
QString textoExibicao(const DefCampo& campo, const QVariant& valor);
// The value of a field of a record by name, as shown (empty when null or unknown).
QString textoCampo(const DefConjunto& def, const Registro& r, const QString& campo);

// ---- the viewer's tabs ----

enum class Aba { PpaAtualizado, LoaInicial, LoaAtualizada };
inline constexpr int kAbas = 3;

struct InfoAba {
    QString titulo;                // "PPA Atualizado"
    QString arquivoTransformacao;  // "ZOVRAN_PPA_ATUALIZADO_2015_A.xtr"
    QString tipoDocumento;         // accepted TipoDocumento; empty: not checked
    QString mensagemSemTransformacao;
    QString mensagemOutroDocumento;  // empty when the kind is not checked
};
const InfoAba& infoAba(Aba aba);

// The three tabs' record sets and the open button's steps. Messages go to the message sink as
// plain boxes; a file the reader cannot read (and a malformed transformation file) is thrown to
// the caller, which hands it to the application's error handler, with the tab's set closed.
class VisualizaPlanejamento {
public:
    // pastaAuxiliar: the auxiliary-files folder (CAMINHO_POR_CODIGO("TD") by default).
    explicit VisualizaPlanejamento(std::function<QString()> pastaAuxiliar = {});

    // "&Abrir Arquivo" of a tab with the text of its path edit. True when the file was opened and
    // is on display.
    bool abre(Aba aba, const QString& caminhoXml);

    // The tab's record set; empty when it is closed.
    const std::optional<DocumentoPlanejamento>& documento(Aba aba) const { return abas_[int(aba)]; }
    // Path of the tab's transformation file.
    QString caminhoTransformacao(Aba aba) const;

private:
    std::function<QString()> pastaAuxiliar_;
    std::optional<DocumentoPlanejamento> abas_[kAbas];
};

// The box caption of the viewer's plain messages.
QString tituloMensagens();

}  // namespace zovran::planning::visualiza
