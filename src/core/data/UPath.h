#pragma once
// Where the settings files live and what the path codes of TULK.INI resolve to.
//
// Settings and the results here keep the "\" separators the suite writes; only at the file-system
// boundary (caminhoSistema) are they turned into the platform's separator. Nothing is cached:
// every call reads TULK.INI again.
#include <QString>
#include <functional>
#include <stdexcept>

#include "platform/text/Caminho.h"

namespace zovran::data {

// A folder that had to be created and could not be.
class PathError : public std::runtime_error {
public:
    explicit PathError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The folder that stands for the executable's folder (the program's --config option, or the
// folder of the executable). Ends with the platform separator.
void setPastaExecutavel(const QString& folder);
QString pastaExecutavel();

// The value of an environment variable, empty when it is not set.
QString VARIAVEL_AMBIENTE(const QString& name);

// The per-user settings folder: under APPDATA when it is set (APPDATA + sep + "BARVENTA" + sep +
// "TULK_8" + sep), otherwise under the XDG configuration folder.
QString pastaUsuario();

// Folder (with trailing separator) in which the named settings file ("TULK.INI", "ZOVRAN.INI")
// is read and written; with TERMINAL_SERVICES=S in the TULK.INI beside the executable, a per-user
// copy is made on first use. Never fails.
QString PASTA_CONFIGURACAO(const QString& fileName);

// Full path of TULK.INI / ZOVRAN.INI as PASTA_CONFIGURACAO places them.
QString arquivoTulkIni();
QString arquivoZovranIni();
// The runs' settings reader (the CAMINHO service): the value of a key in a section of the
// ZOVRAN.INI of now (its path taken once), empty when the file or the key is missing.
std::function<QString(const QString& secao, const QString& chave)> leitorZovranIni();

// Reads one key of section TULK of TULK.INI (read afresh).
QString lerTulkIni(const QString& key, const QString& def = {});

// The court's web host, scheme included, of ZOVRAN.INI section PATH key ENDERECO_TRIBUNAL (read
// afresh); "http://tribunal.example" when the key is missing or blank. Trailing "/" removed.
QString enderecoTribunal();

// The folder of the court's schemas (ZOVRAN.INI, section PATH, key XSDOFICIAL): the configured
// folder when it exists; otherwise "Indique a pasta se encontram os XSDs zovran está instalado!" is
// shown and escolhePasta is asked for one, which is written to the key and returned (empty or no
// escolhePasta: cancelled, the result is empty). Without ZOVRAN.INI the result is empty and nothing
// is asked.
QString pastaXsdOficial(const std::function<QString()>& escolhePasta);

// Folder or database location of a path code ("D", "B", "BA", "DA2", "TD", "TB", ...).
// Throws ConvertError (non-numeric year or suffix) and PathError (folder not creatable).
QString CAMINHO_POR_CODIGO(const QString& code);

// Why a trial connection did not open.
struct FalhaConexao {
    bool arquivoInexistente = false;  // the database file (or its folder) does not exist
    QString texto;                    // the error's text (the engine's lines for an engine error)
};

// True when a database connection to CAMINHO_POR_CODIGO(code with its first "D" made "B") +
// fileName opens; otherwise, with falha given, why not. Never throws.
bool TESTA_CONEXAO(const QString& fileName, const QString& code, FalhaConexao* falha = nullptr);

// The root of a folder value: up to and including the first "TULK_8" (any case), written "TULK_8".
QString raizTulk8(const QString& value);

// A path as the file system takes it (the one conversion, in platform/text/Caminho.h).
using text::caminhoSistema;
using text::ehLocalizacaoRemota;

// Credentials of the database connections: settings of the installation (keys of TULK.INI
// section TULK). Nothing is built into the program; the embedded engine needs no password.
struct Credenciais {
    QString usuario;  // empty: the embedded engine's own identity
    QString senha;
};
enum class TipoCredencial { Aplicacao, Tribunal };
Credenciais credenciaisBanco(TipoCredencial tipo = TipoCredencial::Aplicacao);

}  // namespace zovran::data
