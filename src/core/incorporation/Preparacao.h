#pragma once
// Preparing and validating another entity's monthly file before it is loaded.
//
// The user's file is never written: it is copied into a private folder, and the copy is
// normalised (files of other producers get the court's start tag and one tag per line), cleaned
// (stray ampersands, empty default namespaces) and validated against the court's schema. The copy
// validated is the copy the load then walks. Edits are made on the bytes and touch only ASCII
// characters, so the copy keeps its encoding and its declaration stays true to its bytes.
//
// The schema is chosen from the copy's document element and the exercise's layout names, never
// from the file's own schema location or DOCTYPE.
#include "core/data/UPath.h"
#include "core/xmledit/Reconhecimento.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace zovran::incorporation {

// The file kinds of the incorporation, in the order of the window's list.
enum class TipoArquivo { Cadastros = 0, Contabeis = 1, Correntes = 2 };

// The schema folder (ZOVRAN.INI, section PATH, key XSDOFICIAL), shared with the XML editor: see
// core/data/UPath.h.
using data::pastaXsdOficial;

// ALTERA_TOPO_XML on a file's bytes: the document element's start tag replaced by the court's
// standard start tag (namespaces under enderecoTribunal, schema location of the calendar year
// anoCorrente, or of the year before for a month-14 root; the start tag is the one of the first root
// marker in the file, a quoted ">" does not end it), then every "><" split to ">", a line
// break and "<". Line breaks are the file's own (its first one; CRLF in a file without any). A
// month-13 root keeps its "_13" in the new start tag. Bytes before the tag and after its ">" stay in
// place. A file without any known start tag is returned with only the split made.
QByteArray ALTERA_TOPO_XML(const QByteArray& bytes, const QString& enderecoTribunal, int anoCorrente);

// LIMPA_ARQUIVO on a file's bytes: every empty default-namespace declaration (a blank, xmlns, "="
// and two double quotes) removed, and every "&" that does not start a reference ("&amp;",
// "&#10;", "&#x41;", "&lt;" ...) replaced by "E".
QByteArray LIMPA_ARQUIVO(const QByteArray& bytes);

// Whether a file was made by this system: its fourth line carries the maker's banner word
// "BARVENTA" (files of other producers are normalised). The lines end at CR LF, LF or CR;
// CopiaArquivo looks at the file's first MiB.
bool arquivoDoSistema(const QByteArray& bytes);

// The refusal of a path that is not a regular file (a folder, a device, a FIFO): such a file is
// never opened for reading, as a FIFO would block the load until something writes into it.
QString mensagemArquivoNaoComum(const QString& caminho);

// The private copies' folders are named after this program and the process that made them
// ("zovran-incorporacao-<pid>-XXXXXX" in the temporary folder). A load that was killed leaves its
// folder behind: the next load removes those of processes that no longer run (never one of a live
// process, whose load may be going on). Returns how many were removed.
int removeCopiasAbandonadas(const QString& pastaTemporaria);

// The private copy of the user's file that is validated and walked. The folder goes with it.
class CopiaArquivo {
public:
    // Copies original into a new private folder (under the same file name) and prepares it there:
    // normalised when it does not carry the system's banner, then cleaned. The file is streamed in
    // pieces, so its size does not matter. Returns nothing (and fills *erro) when the original is
    // not a regular file (mensagemArquivoNaoComum) or cannot be read, or the copy cannot be
    // written; original is only read. The abandoned copies of killed loads go first.
    static std::unique_ptr<CopiaArquivo> prepara(const QString& original, const QString& enderecoTribunal,
                                                 int anoCorrente, QString* erro = nullptr);

    const QString& original() const { return original_; }
    const QString& caminho() const { return caminho_; }  // the prepared copy
    bool normalizada() const { return normalizada_; }    // the start tag was replaced

private:
    CopiaArquivo();
    QTemporaryDir pasta_;
    QString original_;
    QString caminho_;
    bool normalizada_ = false;
};

// The schema of a file kind, chosen from its document element.
struct EscolhaEsquema {
    enum Estado {
        Escolhido,  // caminho is the schema file (it may not exist: the caller asks for one)
        OutraRaiz,  // the document element is not one of the chosen kind
        SemRaiz,    // the file has no readable document element (not well formed, a DOCTYPE...)
    } estado = SemRaiz;
    QString raiz;             // the document element's local name as written
    QString caminho;          // folder + sub-folder + layout name + ".XSD" (the file found, whatever its letters' case)
    bool encontrado = false;  // caminho is a file inside the schema folder
};
// Whether an upper-cased document element ("DETALHEMOVIMENTOMENSAL_14") is one of the kind's.
bool raizDoTipo(TipoArquivo tipo, const QString& raiz);

// Document elements accepted per kind: CadastrosContabeis; BalanceteContabilGeral, _13, _14;
// DetalheMovimentoMensal, _13, _14. The file name comes from the exercise's layout names, or in
// previous-year mode (anterior) for the contas-correntes and the month-13/14 trial-balance roots
// from the previous exercise (mexer - 1): "ZOVRAN_CONTASCORRENTES_14_" + (mexer - 1) + "_A".
EscolhaEsquema escolheEsquema(const QString& copia, TipoArquivo tipo, const QString& pastaXsd,
                              const xmledit::LayoutNames& nomes, bool anterior, int mexer);

struct PedidoValidacao {
    TipoArquivo tipo = TipoArquivo::Cadastros;
    bool anterior = false;                        // previous-year mode
    int mexer = 0;                                // the client's exercise year
    QString pastaXsd;                             // the schema folder (pastaXsdOficial)
    xmledit::LayoutNames nomes;                   // the exercise's layout names
    std::function<QString()> localizaXsd;         // the user's pick of a schema file ("*.XSD"); empty = none
    std::function<void(const QString&)> aguarde;  // wait window caption; empty text closes it
};

enum class Validacao {
    Valido,
    Invalido,      // refused with a box (not well formed, not valid, no schema found or picked)
    OutroArquivo,  // "Arquivo XML não é referente ao Arquivo Selecionado!!!" was shown
};

// The schema of the prepared copy, compiled: "Arquivo Xml não Encontrado!" for a missing copy; the
// schema by escolheEsquema ("Localize o arquivo " + path and the user's pick when it is missing; no
// schema: refused, never a check of the form only); a file broken before its root refused with the
// editor's box. Valido with *esquema set; the copy's contents are not read past its root. Every
// box is captioned "Atenção".
Validacao esquemaDaCopia(const CopiaArquivo& copia, const PedidoValidacao& pedido,
                         std::shared_ptr<const xmlsafe::Schema>* esquema);

// The refusal of a file that failed the parser or the schema: the editor's box (line, position,
// cause and an excerpt of the copy's line). Returns Invalido.
Validacao recusaArquivoInvalido(const QString& copia, xmlsafe::ValidationResult v);

// Valida_xml on the prepared copy: esquemaDaCopia, then the copy streamed through the schema on its
// own, an invalid file refused with recusaArquivoInvalido. (A load validates inside its walk's
// pass instead, PERCORRE_XML.)
Validacao Valida_xml(const CopiaArquivo& copia, const PedidoValidacao& pedido);

}  // namespace zovran::incorporation
