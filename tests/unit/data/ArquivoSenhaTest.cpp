// The database password kept in a file of its own: what is read, and every file that is refused
// with its reason, never with the password.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "TestIni.h"
#include "core/data/Platform.h"
#include "core/data/UPath.h"

using namespace zovran::data;
using zovran::testing::PastaPrograma;

namespace {

// The size cases work out their padding from this value's length, and the refusals are searched
// for its text, so the value must not occur in a file name or in a message.
const QByteArray kSenha = "s3nh4-do-banco";

// Writes the file with the bytes and the permission bits.
void escreve(const QString& arquivo, const QByteArray& bytes, mode_t modo) {
    // The ASSERT macros return from this helper only, so the calling test would go on after a
    // failure here, though it is already marked as failed.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // The mode is set after the write for two reasons: chmod gives exactly these bits whatever the
    // umask, and a mode such as 0400 would otherwise stop the owner from writing the content.
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), modo), 0);
}

// The password read, or "recusa: " and the reason.
QString le(const QString& arquivo) {
    // Turning the exception into text lets the table hold a password or a refusal in the same
    // column. Another type of exception is not caught and fails the test.
    try {
        return lerArquivoSenha(arquivo);
    } catch (const ArquivoSenhaError& e) {
        return "recusa: " + e.text();
    }
}

}  // namespace

TEST(ArquivoSenha, ReadsOnlyPrivateRegularSmallFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + "/";
    const QString naoComum = "recusa: O arquivo de senha do banco de dados não é um arquivo comum: ";
    const QString aberta = "recusa: O arquivo de senha do banco de dados pode ser lido por outros usuários";
    const QString alteravel = "recusa: O arquivo de senha do banco de dados pode ser alterado por outros usuários";
    const QString grande = "recusa: O arquivo de senha do banco de dados é maior que 4 KB: ";
    struct Caso {
        const char* nome;
        // The file is made when the loop reaches the case. The names differ because the files
        // share one folder, and a file left as 0400 could not normally be reopened for writing.
        std::function<QString()> prepara;  // the file's name
        QString esperado;                  // the password, or the start of the refusal
    } casos[] = {
        {"first line, trimmed",
         [&] {
             // The spaces around the password and the CR before the line feed must go, and the
             // second line must not be joined to the result.
             escreve(d + "a", " " + kSenha + " \r\nsegunda\r\n", 0600);
             return d + "a";
         },
         kSenha},
        {"read-only for the owner",
         [&] {
             // Write permission for the owner is not required: the file is only read.
             escreve(d + "b", kSenha, 0400);
             return d + "b";
         },
         kSenha},
        {"exactly 4 KiB",
         [&] {
             // The password, one line feed and 4096 - size - 1 fillers add up to exactly 4096
             // bytes, the largest size accepted.
             escreve(d + "c", kSenha + "\n" + QByteArray(4096 - kSenha.size() - 1, 'x'), 0600);
             return d + "c";
         },
         kSenha},
        {"through a link",
         [&] {
             // The link's relative target "e" is resolved from the link's own folder, so it
             // reaches this 0600 file. Links are followed, not refused.
             escreve(d + "e", kSenha, 0600);
             ::symlink("e", QFile::encodeName(d + "f"));
             return d + "f";
         },
         kSenha},
        {"no file named", [] { return QString("  "); }, ""},
        {"group may read",
         [&] {
             // One read bit for the group is enough to refuse, even though others have no access.
             escreve(d + "g", kSenha, 0640);
             return d + "g";
         },
         aberta},
        {"others may read",
         [&] {
             escreve(d + "h", kSenha, 0604);
             return d + "h";
         },
         aberta},
        {"group may write",
         [&] {
             // Write without read has its own message, because whoever can change the file can
             // replace the password without seeing it.
             escreve(d + "l", kSenha, 0620);
             return d + "l";
         },
         alteravel},
        {"others may write",
         [&] {
             escreve(d + "m", kSenha, 0602);
             return d + "m";
         },
         alteravel},
        {"others may only write",
         [&] {
             // Here the owner cannot write but others can, so the check has to look at the write
             // bits of others and not at the owner's.
             escreve(d + "n", kSenha, 0402);
             return d + "n";
         },
         alteravel},
        {"one byte over 4 KiB",
         [&] {
             // One filler more than the accepted case: size + 1 + (4096 - size) = 4097 bytes.
             escreve(d + "i", kSenha + "\n" + QByteArray(4096 - kSenha.size(), 'x'), 0600);
             return d + "i";
         },
         grande},
        {"a folder",
         [&] {
             QDir().mkdir(d + "j");
             return d + "j";
         },
         naoComum},
        {"a named pipe",
         [&] {
             ::mkfifo(QFile::encodeName(d + "k").constData(), 0600);
             // A plain open for reading waits until a writer appears, and none comes here, so the
             // kind of file has to be found out without such a wait or the test would hang.
             return d + "k";
         },
         naoComum},
        {"a device", [] { return QString("/dev/zero"); }, naoComum},
        {"missing", [&] { return d + "nada"; }, "recusa: Não é possível ler o arquivo de senha do banco de dados: "},
    };
    for (const auto& c : casos) {
        const QString arquivo = c.prepara();
        const QString r = le(arquivo);
        // The expected text picks the kind of check. The blank name expects "", so it takes the
        // equality branch: no file configured means an empty password, not an error.
        if (c.esperado.startsWith("recusa: ")) {
            // Only the start is compared, because the refusal ends with a path inside a temporary
            // folder that changes on each run.
            EXPECT_TRUE(r.startsWith(c.esperado)) << c.nome << ": " << r.toStdString();
            EXPECT_TRUE(r.endsWith(arquivo)) << c.nome << ": the refusal names the file";
            EXPECT_FALSE(r.contains(QString::fromLatin1(kSenha))) << c.nome << ": the refusal shows the password";
        } else {
            EXPECT_EQ(r, c.esperado) << c.nome;
        }
    }
}

TEST(ArquivoSenha, CredentialsOfTheSettingsRefuseAnOpenFile) {
    PastaPrograma p;
    escreve(p.raiz() + "/senha", kSenha, 0600);
    escreve(p.raiz() + "/senha_tce", "outra", 0644);
    p.tulk({{"Usuario_Banco", "KDWTULK8"},
            {"Arquivo_Senha_Banco", p.raiz() + "/senha"},
            {"Usuario_Banco_TCE", "SYSDBA"},
            {"Arquivo_Senha_Banco_TCE", p.raiz() + "/senha_tce"}});
    // The 0644 file of the other credential does not disturb this call: only the file of the
    // requested kind counts.
    const Credenciais c = credenciaisBanco();
    EXPECT_EQ(c.usuario, "KDWTULK8");
    EXPECT_EQ(c.senha, QString::fromLatin1(kSenha));
    // The exception must reach the caller. Returning an empty password instead would hide the
    // reason behind a failed login.
    EXPECT_THROW(credenciaisBanco(TipoCredencial::Tribunal), ArquivoSenhaError);
}
