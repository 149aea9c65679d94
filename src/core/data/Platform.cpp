/*
 * Reads INI keys, finds the program's folder, tries out a database connection and reads a password
 * from a file with restricted permissions. The functions share no state, and the paths they are
 * given pass through caminhoSistema before use, so callers may hand over settings with
 * backslashes. Failures travel in two ways: testaAbertura turns exceptions into false plus an
 * optional reason, while lerArquivoSenha throws ArquivoSenhaError.
 */
#include "core/data/Platform.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ini/IniFile.h"

namespace zovran::data {

QString lerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& def) {
    ini::IniFile f(caminhoSistema(arquivo));
    return f.readString(secao, chave, def);
}

QString aplicacaoPasta() {
    // applicationDirPath needs an application object; code that runs before one exists gets the
    // current directory instead.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QStringLiteral(".");
}

bool testaAbertura(const QString& localizacao, const Credenciais& credenciais, FalhaConexao* falha) {
    try {
        db::ConnectParams p;
        p.database = caminhoSistema(localizacao);
        p.user = credenciais.usuario;
        p.password = credenciais.senha;
        db::Connection c;
        c.open(p);
        c.close();
        return true;
    } catch (const db::EngineError& e) {
        // This branch alone can report a missing database file; the other two set
        // arquivoInexistente to false and pass on just a text.
        if (falha) *falha = {e.isFileNotFound(), e.message()};
    } catch (const std::exception& e) {
        if (falha) *falha = {false, QString::fromUtf8(e.what())};
    } catch (...) {
        if (falha) *falha = {false, QStringLiteral("Unknown error")};
    }
    return false;
}

namespace {
const char* const kSenhaIlegivel = "Não é possível ler o arquivo de senha do banco de dados: ";
const char* const kSenhaNaoComum = "O arquivo de senha do banco de dados não é um arquivo comum: ";
const char* const kSenhaAberta =
    "O arquivo de senha do banco de dados pode ser lido por outros usuários (deixe-o legível só pelo dono): ";
const char* const kSenhaAlteravel =
    "O arquivo de senha do banco de dados pode ser alterado por outros usuários (deixe-o gravável só pelo dono): ";
const char* const kSenhaGrande = "O arquivo de senha do banco de dados é maior que 4 KB: ";
}  // namespace

QString lerArquivoSenha(const QString& arquivo) {
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty()) return {};
    const QString caminho = caminhoSistema(nome);
    // Builds the exception without throwing it, so each check below reads as its own throw.
    auto recusa = [&](const char* motivo) { return ArquivoSenhaError(QString::fromUtf8(motivo) + caminho); };
    // Opened without blocking (a pipe would wait for a writer) and checked on the open file itself,
    // so what is checked is what is read.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw recusa(kSenhaIlegivel);
    // Closes the descriptor on every way out, including the throws below. It is set up after the
    // test for a failed open, so it holds a valid descriptor.
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw recusa(kSenhaIlegivel);
    if (!S_ISREG(st.st_mode)) throw recusa(kSenhaNaoComum);
    // Mode 0600 passes here, while 0640 is refused for its group read bit.
    if (st.st_mode & (S_IRGRP | S_IROTH)) throw recusa(kSenhaAberta);
    // A file others may write lets them put a password of their choosing before the program.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) throw recusa(kSenhaAlteravel);
    if (st.st_size > kTamanhoMaximoArquivoSenha) throw recusa(kSenhaGrande);
    // One byte more than allowed, to tell a file that grew since fstat.
    QByteArray dados(kTamanhoMaximoArquivoSenha + 1, Qt::Uninitialized);
    qsizetype lidos = 0;
    while (lidos < dados.size()) {
        const ssize_t n = ::read(fd, dados.data() + lidos, size_t(dados.size() - lidos));
        // A read interrupted by a signal has moved no data, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw recusa(kSenhaIlegivel);
        if (n == 0) break;
        lidos += n;
    }
    if (lidos > kTamanhoMaximoArquivoSenha) throw recusa(kSenhaGrande);
    dados.truncate(lidos);
    // For the bytes "abc\r\nxyz" the line feed is at index 4, left(4) keeps "abc\r" and trimming
    // drops the carriage return, giving "abc". Spaces around the password are lost in the same
    // way, and an empty file gives an empty password.
    const qsizetype fim = dados.indexOf('\n');
    return QString::fromUtf8(fim < 0 ? dados : dados.left(fim)).trimmed();
}

}  // namespace zovran::data
