#pragma once
// The module's own settings in ZOVRAN.INI, as the configuration window keeps them:
//
//   [<client CNPJ>]  DIR<year>        folder of the exercise's XML files, with trailing "\"
//                    SIAFI_CODIGO     the chosen entry of the municipality list (33 characters)
//                    SIAFI_ITEM       its position in the list, from 0; -1 none
//   [PATH]           FILETESTE<year>  collector folder of the court's test environment, trailing "\"
//                    FILEPRODUCAO<year> collector folder of the production environment, trailing "\"
//                    XSDOFICIAL       folder of the court's XSD files (written by the incorporation window)
//                    ENDERECO_TRIBUNAL the court's web host (default "http://tribunal.example")
//
// The file is the one PASTA_CONFIGURACAO places; it is read afresh at every call.
#include <QString>
#include <QStringList>

namespace zovran::config {

inline const QString SECAO_PATH = QStringLiteral("PATH");
inline const QString CHAVE_SIAFI_CODIGO = QStringLiteral("SIAFI_CODIGO");
inline const QString CHAVE_SIAFI_ITEM = QStringLiteral("SIAFI_ITEM");
inline const QString CAMINHO_PLANILHA_ENTIDADES = QStringLiteral("/fiscalizacao/zovran/cadastro_de_entidades.zip");

// What the configuration window holds between show and close.
struct Configuracao {
    QString pastaSaida;       // client section, "DIR" + year
    QString coletorTeste;     // PATH, "FILETESTE" + year
    QString coletorProducao;  // PATH, "FILEPRODUCAO" + year
    QString siafi;            // the text of the municipality box
    int siafiItem = -1;       // its position in the list (-1: none)
};

// The exercise year of the key names: ANO_EXERCICIO once the exercise connection has opened,
// otherwise the Ano of TULK.INI.
QString anoExercicio();

// The folder with a trailing "\" (empty stays empty; a folder that already ends in "\" or "/"
// keeps its ending).
QString comBarraFinal(const QString& pasta);

// Reads the values the window shows. When ZOVRAN.INI does not exist every value is empty and the
// position is -1. The stored SIAFI_ITEM selects that entry of the list, which replaces the stored
// text; when it is -1 (or outside the list) the stored text is kept as it is, so a code typed
// instead of picked survives the next opening. Throws db::ConvertError when SIAFI_ITEM is not a
// whole number.
Configuracao lerConfiguracao(const QString& cnpj, const QString& ano);
// The same into cfg, which holds every value read before a failure (the folders and the stored
// SIAFI text), so a window that shows them loses nothing when it is closed.
void lerConfiguracao(const QString& cnpj, const QString& ano, Configuracao& cfg);

// When the output folder is empty: fills it with the exercise folder of path code "D" and writes
// it at once to the client's section (creating ZOVRAN.INI when needed). Returns true when it did.
bool completaPastaSaida(Configuracao& cfg, const QString& cnpj, const QString& ano);

// The close of the window: the output folder gets its trailing "\", then the five keys are written.
// Returns false when the file could not be written (the reason in *erro).
bool gravaConfiguracao(Configuracao& cfg, const QString& cnpj, const QString& ano, QString* erro = nullptr);

// ---- The SIAFI list ----

// The 645 municipalities of the state in alphabetical order: name padded to 29 characters, then
// the four-digit code (33 characters each).
const QStringList& listaSiafi();
// Position of an entry given whole (-1 when the text is not an entry).
int posicaoSiafi(const QString& texto);
// The municipality code of a stored entry: characters 30 to 33, trimmed.
QString codigoMunicipio(const QString& entrada);

// ---- The court's web host ----

// PATH / ENDERECO_TRIBUNAL, without a trailing "/"; the default when missing or empty.
QString enderecoTribunal();
// The download address of the court's entity-register spreadsheet.
QString urlPlanilhaEntidades();

}  // namespace zovran::config
