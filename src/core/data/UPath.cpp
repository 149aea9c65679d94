/*
 * Turns short path codes into folders and database locations from the settings in TULK.INI, and
 * finds the settings files themselves. A lookup starts at pastaExecutavel, PASTA_CONFIGURACAO
 * chooses between that folder and the per-user one, and lerIni reads the key. For a path code,
 * lerConfiguracao gathers the keys and either resolveServidor or resolveLocal builds the result.
 * The functions share one variable, the executable's folder, so setPastaExecutavel must run before
 * the first lookup that is meant to use its folder. Connection tests and credentials rest on the
 * same lookups.
 */
#include "core/data/UPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "core/comum/Inteiro.h"
#include "core/data/AppException.h"
#include "core/data/Platform.h"
#include "platform/ini/IniFile.h"
#include "platform/messages/MessageSink.h"

namespace zovran::data {
namespace {

// Empty until setPastaExecutavel sets it or pastaExecutavel fills it on first use; after that it
// stays until it is set again.
QString g_pastaExecutavel;

QString comBarraFinal(QString folder) {
    // An empty folder stays empty, since a lone separator would mean the root. Either kind of
    // slash counts as an ending.
    if (!folder.isEmpty() && !folder.endsWith('/') && !folder.endsWith('\\')) folder += QDir::separator();
    return folder;
}

// The keys of section TULK that the path resolver uses, with their defaults applied.
struct TulkIni {
    // sep divides the parts of database paths built from cb and cbn on a server; the folder paths
    // built from ds and dsn use a backslash whatever sep is.
    QString ano, servidor, servidorNivole, sep, cb, ds, cbn, dsn;
};

TulkIni lerConfiguracao() {
    const QString arquivo = arquivoTulkIni();
    auto ler = [&](const char* key) { return lerIni(arquivo, "TULK", key, {}); };
    TulkIni t;
    t.ano = ler("Ano");
    t.servidor = ler("Servidor");
    t.servidorNivole = ler("ServidorNIVOLE");
    if (t.servidorNivole.isEmpty()) t.servidorNivole = t.servidor;
    const QString so = lerIni(arquivo, "TULK", "SO_Servidor", "WINDOWS");
    // The comparison is exact, so any value other than "LINUX" in capitals selects the backslash.
    t.sep = so == QLatin1String("LINUX") ? "/" : "\\";
    t.cb = ler("Caminho_Base_Dados");
    t.ds = ler("Diretorio_Servidor");
    t.cbn = ler("Caminho_Base_Dados_NIVOLE");
    // Without a key of its own the value is cut at the suite's root: a cb of "C:\TULK_8\DADOS\"
    // gives "C:\TULK_8".
    if (t.cbn.isEmpty()) t.cbn = raizTulk8(t.cb);
    t.dsn = ler("Diretorio_Servidor_NIVOLE");
    // Taken over uncut, unlike cbn above; the code TD applies raizTulk8 to it later.
    if (t.dsn.trimmed().isEmpty()) t.dsn = t.ds;
    return t;
}

// "n" of the codes DA, DAn, BA, BAn: the number after the two letters, 1 when nothing follows.
int deslocamento(const QString& code) {
    // "DA" leaves nothing and gives 1, "DA2" gives 2; a suffix that is not a number ends in an
    // exception.
    const QString resto = code.mid(2);
    return resto.isEmpty() ? 1 : comum::inteiroOuFalha(resto);
}

QString anoMenos(const QString& ano, int n) { return QString::number(comum::inteiroOuFalha(ano) - n); }

// Creates one folder level when missing; the parent must exist.
void criaPasta(const QString& folder) {
    // mkdir makes a single level, so a missing year folder makes this throw PathError instead of
    // being created along the way.
    const QString sys = caminhoSistema(folder);
    if (QFileInfo(sys).isDir()) return;
    if (!QDir().mkdir(sys)) throw PathError(QStringLiteral("Não é possível criar o diretório: ") + folder);
}

// The separator is added only when the root lacks a closing backslash: "C:\TULK_8" and
// "C:\TULK_8\" both give "C:\TULK_8\NIVOLE".
QString nivole(const QString& raiz, const QString& sepAntes) {
    return raiz + (raiz.endsWith('\\') ? QString() : sepAntes) + QStringLiteral("NIVOLE");
}

// Used when a server is configured. Parts are joined directly, so cb and ds must already end in a
// separator. With servidor "srv", cb "/dados/", ano 2024 and sep "/", code B gives
// "srv:/dados/ARQ2024/" and BA2 gives "srv:/dados/ARQ2022/". The exact tests and the DA and BA
// prefixes do not overlap with the later codes, but a new code beginning with DA or BA would be
// caught by those prefixes.
QString resolveServidor(const TulkIni& t, const QString& c) {
    const QString arq = QStringLiteral("ARQ");
    const QString host = t.servidor + ":";
    if (c == "D") return t.ds + arq + t.ano + "\\";
    if (c == "B") return host + t.cb + arq + t.ano + t.sep;
    if (c.startsWith("DA")) return t.ds + arq + anoMenos(t.ano, deslocamento(c)) + "\\";
    if (c.startsWith("BA")) return host + t.cb + arq + anoMenos(t.ano, deslocamento(c)) + t.sep;
    const QString tres = c.left(3);
    // The digit inside the code is the number of years to go back: B3A with 2024 gives ARQ2021.
    // Only the first three characters are compared, so whatever follows them is ignored.
    if (tres == "B2A" || tres == "B3A" || tres == "B4A")
        return host + t.cb + arq + anoMenos(t.ano, tres.mid(1, 1).toInt()) + t.sep;
    if (c == "TD") return nivole(raizTulk8(t.dsn), "\\") + "\\";
    if (c == "TB") return t.servidorNivole + ":" + nivole(t.cbn, t.sep) + t.sep;
    // The BK codes give the path as cb writes it, without the host prefix that B and BA carry.
    if (c == "BK") return t.cb + arq + t.ano + t.sep;
    if (c == "BKA") return t.cb + arq + anoMenos(t.ano, 1) + t.sep;
    if (c == "BKT") return t.cb + arq + t.ano + t.sep + "TEMP" + t.sep;
    if (c == "BKAD") {
        const QString p = t.ds + arq + t.ano + "\\BCK\\";
        criaPasta(p);
        return p;
    }
    // The folder is created through the ds path, but the path returned is built from cb. Both
    // settings must lead to the same place for the returned folder to be the one created. TPB
    // below works the same way.
    if (c == "BKAB") {
        criaPasta(t.ds + arq + t.ano + "\\BCK\\");
        return t.cb + arq + t.ano + t.sep + "BCK" + t.sep;
    }
    if (c == "AP") return t.ds;
    if (c == "TPD") {
        const QString p = t.ds + arq + t.ano + "\\TEMP\\";
        criaPasta(p);
        return p;
    }
    if (c == "TPB") {
        criaPasta(t.ds + arq + t.ano + "\\TEMP\\");
        return t.cb + arq + t.ano + t.sep + "TEMP" + t.sep;
    }
    if (c == "DE" || c == "DI" || c == "RTM") {
        const QString p =
            c == "RTM" ? t.ds + "RTM\\" : t.ds + arq + t.ano + (c == "DE" ? "\\EXPORTA\\" : "\\IMPORTA\\");
        criaPasta(p);
        return p;
    }
    if (c == "EXE") {
        const QString r = raizTulk8(t.ds);
        return r.endsWith('\\') ? r : r + "\\";
    }
    // An unknown code gives an empty path here, whereas resolveLocal ends in the NIVOLE folder.
    return {};
}

// Used when no server is configured: everything hangs on cb, with backslashes, and ds, sep and the
// host play no part. Folder codes and database codes therefore coincide, so D, B and BK give the
// same result.
QString resolveLocal(const TulkIni& t, const QString& c) {
    const QString base = t.cb + QStringLiteral("ARQ");
    if (c == "D" || c == "B" || c == "BK") return base + t.ano + "\\";
    if (c.startsWith("DA") || c.startsWith("BA")) return base + anoMenos(t.ano, deslocamento(c)) + "\\";
    const QString tres = c.left(3);
    if (tres == "B2A" || tres == "B3A" || tres == "B4A") return base + anoMenos(t.ano, tres.mid(1, 1).toInt()) + "\\";
    if (c == "BKA") return base + anoMenos(t.ano, 1) + "\\";
    if (c == "BKT") return base + t.ano + "\\TEMP\\";
    if (c == "AP") return t.cb;
    // Collects the codes whose folder has to exist on return; it stays empty for the others, which
    // go on to the root folders below.
    QString criada;
    if (c == "BKAD" || c == "BKAB")
        criada = base + t.ano + "\\BCK\\";
    else if (c == "TPD" || c == "TPB")
        criada = base + t.ano + "\\TEMP\\";
    else if (c == "DE")
        criada = base + t.ano + "\\EXPORTA\\";
    else if (c == "DI")
        criada = base + t.ano + "\\IMPORTA\\";
    else if (c == "RTM")
        criada = t.cb + "RTM\\";
    if (!criada.isEmpty()) {
        criaPasta(criada);
        return criada;
    }
    const QString raiz = raizTulk8(t.cb);
    if (c == "EXE") return raiz.endsWith('\\') ? raiz : raiz + "\\";
    // Reached by TD and TB, and by any code not matched above.
    return nivole(raiz, "\\") + "\\";
}

}  // namespace

// Made absolute at once, so a later change of the current directory does not move the settings.
void setPastaExecutavel(const QString& folder) { g_pastaExecutavel = comBarraFinal(QDir(folder).absolutePath()); }

QString pastaExecutavel() {
    if (g_pastaExecutavel.isEmpty()) g_pastaExecutavel = comBarraFinal(aplicacaoPasta());
    return g_pastaExecutavel;
}

QString VARIAVEL_AMBIENTE(const QString& name) { return QProcessEnvironment::systemEnvironment().value(name); }

QString pastaUsuario() {
    const QString appdata = VARIAVEL_AMBIENTE("APPDATA");
    if (!appdata.trimmed().isEmpty()) {
        const QString sep = appdata.contains('/') ? "/" : "\\";
        return appdata + sep + "BARVENTA" + sep + "TULK_8" + sep;
    }
    // No APPDATA (Linux): the XDG configuration folder.
    QString xdg = VARIAVEL_AMBIENTE("XDG_CONFIG_HOME");
    if (xdg.trimmed().isEmpty()) xdg = QDir::homePath() + "/.config";
    return comBarraFinal(xdg) + "BARVENTA/TULK_8/";
}

QString PASTA_CONFIGURACAO(const QString& fileName) {
    INSTALA_TRATAMENTO_ERROS();
    const QString exe = pastaExecutavel();
    const QString usuario = pastaUsuario();
    // Read straight from the executable's folder. lerTulkIni would call PASTA_CONFIGURACAO again
    // and recurse without end, and this key decides whether the per-user copy is used at all.
    const QString ts = lerIni(exe + "TULK.INI", "TULK", "TERMINAL_SERVICES", "N");
    if (ts.trimmed() != QLatin1String("S")) return exe;

    const QString destino = caminhoSistema(usuario + fileName);
    if (!QFileInfo::exists(destino)) {
        // A folder that cannot be made or a copy that fails, for example because the file is
        // missing beside the executable, falls back to the executable's folder rather than raising
        // an error.
        if (!QDir().mkpath(caminhoSistema(usuario))) return exe;
        // Never overwrites: the copy is made only while the per-user file does not exist.
        if (!QFile::copy(exe + fileName, destino)) return exe;
    }
    return QFileInfo::exists(destino) ? usuario : exe;
}

QString arquivoTulkIni() { return caminhoSistema(PASTA_CONFIGURACAO("TULK.INI") + "TULK.INI"); }
QString arquivoZovranIni() { return caminhoSistema(PASTA_CONFIGURACAO("ZOVRAN.INI") + "ZOVRAN.INI"); }

std::function<QString(const QString&, const QString&)> leitorZovranIni() {
    // The path is worked out when the reader is created, while the file is opened anew on each
    // call, so later edits are seen but a later change of folder is not.
    return [ini = arquivoZovranIni()](const QString& secao, const QString& chave) {
        ini::IniFile f(ini);
        return f.exists() ? f.readString(secao, chave) : QString();
    };
}

QString lerTulkIni(const QString& key, const QString& def) { return lerIni(arquivoTulkIni(), "TULK", key, def); }

QString enderecoTribunal() {
    QString host = lerIni(arquivoZovranIni(), "PATH", "ENDERECO_TRIBUNAL", QString()).trimmed();
    if (host.isEmpty()) host = QStringLiteral("http://tribunal.example");
    while (host.endsWith('/')) host.chop(1);
    return host;
}

QString pastaXsdOficial(const std::function<QString()>& escolhePasta) {
    ini::IniFile zovranIni(arquivoZovranIni());
    if (!zovranIni.exists()) return {};
    const QString pasta = caminhoSistema(zovranIni.readString(QStringLiteral("PATH"), QStringLiteral("XSDOFICIAL")));
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) return pasta;
    // Reached both when the key is empty and when it names a folder that no longer exists.
    msg::warning(QStringLiteral("Indique a pasta se encontram os XSDs zovran está instalado!"));
    QString escolhida = escolhePasta ? escolhePasta() : QString();
    if (escolhida.isEmpty()) return {};
    while (escolhida.size() > 1 && (escolhida.endsWith(u'/') || escolhida.endsWith(u'\\'))) escolhida.chop(1);
    // Stored without trailing separators, except that a single remaining character is kept, so the
    // root "/" survives.
    zovranIni.writeString(QStringLiteral("PATH"), QStringLiteral("XSDOFICIAL"), escolhida);
    return escolhida;
}

QString CAMINHO_POR_CODIGO(const QString& code) {
    // The settings are read anew for each code, and the code's case does not matter. An empty
    // Servidor is what selects the local layout.
    const TulkIni t = lerConfiguracao();
    const QString c = code.toUpper();
    return t.servidor.isEmpty() ? resolveLocal(t, c) : resolveServidor(t, c);
}

bool TESTA_CONEXAO(const QString& fileName, const QString& code, FalhaConexao* falha) {
    // The path and the credentials are resolved inside the try as well, so a bad year, a folder
    // that cannot be created or a refused password file reaches falha instead of the caller.
    try {
        // The DLL key names a client library of another platform; our client layer is linked in.
        (void)lerTulkIni("DLL");
        QString c = code;
        // Turns a folder code into its database counterpart: "D" becomes "B", "DA2" becomes "BA2",
        // "TD" becomes "TB". The search is for a capital D, and a code without one is used as it
        // is.
        const int d = c.indexOf('D');
        if (d >= 0) c[d] = 'B';
        const QString local = CAMINHO_POR_CODIGO(c) + fileName;
        return testaAbertura(local, credenciaisBanco(), falha);
    } catch (const std::exception& e) {
        if (falha) *falha = {false, QString::fromUtf8(e.what())};
        return false;
    } catch (...) {
        if (falha) *falha = {false, QStringLiteral("Unknown error")};
        return false;
    }
}

// "c:\tulk_8\dados" gives "c:\TULK_8", with no closing separator; a value without that name comes
// back unchanged.
QString raizTulk8(const QString& value) {
    const int i = value.indexOf(QLatin1String("TULK_8"), 0, Qt::CaseInsensitive);
    if (i < 0) return value;
    return value.left(i) + QStringLiteral("TULK_8");
}

Credenciais credenciaisBanco(TipoCredencial tipo) {
    Credenciais c;
    c.usuario = lerTulkIni("Usuario_Banco").trimmed();
    // Throws ArquivoSenhaError when the file is refused, for either credential type, because this
    // pair is read first. With no file configured the password is empty.
    c.senha = lerArquivoSenha(lerTulkIni("Arquivo_Senha_Banco"));
    if (tipo == TipoCredencial::Tribunal) {
        const QString u = lerTulkIni("Usuario_Banco_TCE").trimmed();
        if (!u.isEmpty()) {
            // User and password change together: once a separate user is set, the first password
            // is dropped even if no second file is configured. Without that user the first pair is
            // kept whole.
            c.usuario = u;
            c.senha = lerArquivoSenha(lerTulkIni("Arquivo_Senha_Banco_TCE"));
        }
    }
    return c;
}

}  // namespace zovran::data
