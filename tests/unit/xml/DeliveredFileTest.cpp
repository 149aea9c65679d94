// The way every delivered file is written (a temporary file beside the target, renamed over it only
// when complete) and the system's reasons of a failure, in Portuguese, on real files.
#include "platform/files/CheckedFile.h"
#include "platform/files/DeliveredFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace zovran;
using files::DeliveredFile;
using files::FailureKind;

namespace {

// Checks on real files that a target is replaced only by a successful commit, and that a failure
// leaves the earlier bytes and a readable reason. DeliveredFile is used in the order open, write,
// commit; fail, cancel or destruction before the commit drops the temporary file. Each test works
// in its own temporary folder, and these helpers read, fill and list it. Write errors are provoked
// with FileSizeLimit, which makes the system refuse bytes past a size while the object lives. A
// file that cannot be opened reads as "<missing>", so it is not mistaken for an empty one.
QByteArray le(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper but not the
// test that called it. The bytes reach the disk when f is destroyed at the end, so a caller can
// read the file straight away.
void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Everything in the folder, hidden files too.
QStringList conteudo(const QString& pasta) {
    // Sorted by name, so that the result can be compared with a fixed list.
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(DeliveredFile, SystemReasonsInPortuguese) {
    const QString arquivo = QStringLiteral("/dados/saida/ARQ.PDF");
    // Some reasons name the folder and others the file itself, both taken from the one path passed
    // in. Errors of kind Other still have their own sentence; the kind alone does not determine
    // the text.
    const struct {
        int erro;
        FailureKind kind;
        const char* motivo;
    } casos[] = {
        {ENOSPC, FailureKind::DiskFull, "Espaço em disco insuficiente em /dados/saida."},
        {EDQUOT, FailureKind::DiskFull, "Espaço em disco insuficiente em /dados/saida."},
        {EACCES, FailureKind::NotWritable, "A pasta /dados/saida não permite gravação."},
        {EPERM, FailureKind::NotWritable, "A pasta /dados/saida não permite gravação."},
        {EROFS, FailureKind::NotWritable, "A pasta /dados/saida não permite gravação."},
        {EBUSY, FailureKind::InUse, "O arquivo /dados/saida/ARQ.PDF está em uso por outro programa."},
        {ETXTBSY, FailureKind::InUse, "O arquivo /dados/saida/ARQ.PDF está em uso por outro programa."},
        {ENOENT, FailureKind::Other, "A pasta /dados/saida não existe."},
        {ENOTDIR, FailureKind::Other, "O caminho /dados/saida passa por um arquivo que não é uma pasta."},
        {EISDIR, FailureKind::Other, "Já existe uma pasta com o nome /dados/saida/ARQ.PDF."},
        {EFBIG, FailureKind::Other, "O arquivo passou do tamanho máximo que o sistema permite gravar."},
        {EIO, FailureKind::Other, "Erro de leitura ou gravação no disco de /dados/saida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        EXPECT_EQ(files::failureKindOf(c.erro), c.kind);
        EXPECT_EQ(files::systemReason(c.erro, arquivo), QString::fromUtf8(c.motivo));
    }
    EXPECT_EQ(files::failureText(arquivo, "Motivo."),
              "Não foi possível gravar o arquivo /dados/saida/ARQ.PDF. Motivo.");
}

TEST(DeliveredFile, TheTargetIsReplacedOnlyByTheCommitAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("ARQ.PDF");
    grava(alvo, "anterior");
    // Mode 0640. Neither the common default of 0644 nor an owner-only temporary file would end up
    // with it, so the check after the commit shows that the permissions were carried over from the
    // old target.
    ASSERT_TRUE(QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    DeliveredFile f(alvo);
    ASSERT_TRUE(f.open()) << f.failure().toStdString();
    // The count is in bytes: the text has 13 characters, but ú takes two bytes in UTF-8, so 14 are
    // written.
    EXPECT_EQ(f.write("novo conteúdo"), qint64(QByteArray("novo conteúdo").size()));
    EXPECT_EQ(le(alvo), "anterior");  // written beside it, not over it
    EXPECT_EQ(conteudo(dir.path()).size(), 2);
    // The temporary file must share the target's folder: a rename replaces a file in one step only
    // within the same file system.
    EXPECT_TRUE(f.temporaryPath().startsWith(alvo + "."));
    ASSERT_TRUE(f.commit()) << f.failure().toStdString();
    EXPECT_FALSE(f.failed());
    EXPECT_EQ(le(alvo), "novo conteúdo");
    EXPECT_EQ(conteudo(dir.path()), QStringList{"ARQ.PDF"});
    // Owner, group and others (the "user" flags repeat the owner's for the file's owner).
    EXPECT_EQ(QFile::permissions(alvo) & 0xF0FF,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// Whatever stops the writing, the earlier file stays byte for byte, no temporary file is left and
// the failure says why.
TEST(DeliveredFile, AFailureAtAnyStepLeavesTheEarlierFileAndNoTemporary) {
    // The length is given because the text holds a null byte, at which the constructor would
    // otherwise stop: 8 letters, 2 control bytes and 6 more characters make 16.
    const QByteArray anterior("anterior\0\x01 bytes", 16);
    const QByteArray grande(256 * 1024, 'x');
    const struct {
        const char* nome;
        std::function<void(DeliveredFile&)> escreve;  // after open
        const char* motivo;                           // empty: no failure text expected (a cancel)
    } casos[] = {
        {"the device fails after 64 KiB",
         [&](DeliveredFile& f) {
             // The limit is local to this lambda, so it also covers the commit below but is gone
             // before the test reads the folder again. The 256 KiB block is four times what it
             // lets through.
             test::FileSizeLimit limite(64 * 1024);
             ASSERT_TRUE(limite.ok());
             EXPECT_EQ(f.write(grande), -1);
             EXPECT_EQ(f.write("depois"), -1);  // nothing more once it failed
             // The result is not looked at here; the checks after the lambda judge the failure
             // text, the old bytes and the folder.
             f.commit();
         },
         "O arquivo passou do tamanho máximo que o sistema permite gravar."},
        {"the writer found its own failure",
         [&](DeliveredFile& f) {
             f.write("meio documento");
             // The text given here takes the place of the system's reason, after the common
             // sentence that names the file.
             f.fail("O relatório não pôde ser desenhado no PDF.");
             EXPECT_FALSE(f.commit());
         },
         "O relatório não pôde ser desenhado no PDF."},
        {"cancelled",
         [&](DeliveredFile& f) {
             f.write("meio documento");
             f.cancel();
         },
         ""},
        {"destroyed before the commit", [&](DeliveredFile& f) { f.write("meio documento"); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString alvo = dir.filePath("ARQ.PDF");
        grava(alvo, anterior);
        // Kept outside the block below, because f must be destroyed before the folder is checked:
        // in the last case it is the destructor that removes the temporary file.
        QString falha;
        {
            DeliveredFile f(alvo);
            ASSERT_TRUE(f.open());
            c.escreve(f);
            falha = f.failure();
            // Tests the first character, so an empty reason skips these checks.
            if (*c.motivo) {
                EXPECT_TRUE(f.failed());
                EXPECT_EQ(f.errorString(), falha);
            }
        }
        EXPECT_EQ(falha,
                  *c.motivo ? "Não foi possível gravar o arquivo " + alvo + ". " + QString::fromUtf8(c.motivo) : "");
        EXPECT_EQ(le(alvo), anterior);
        EXPECT_EQ(conteudo(dir.path()), QStringList{"ARQ.PDF"});
    }
}

TEST(DeliveredFile, ATargetThatCannotBeCreatedIsRefusedAtTheOpen) {
    QTemporaryDir dir;
    // A folder that bears the target's own name; the plain file made next is used as if it were a
    // folder in the middle of a path.
    ASSERT_TRUE(QDir(dir.path()).mkdir("PASTA.PDF"));
    grava(dir.filePath("ARQUIVO"), "x");
    const struct {
        QString alvo;
        QString motivo;
    } casos[] = {
        {dir.filePath("PASTA.PDF"), "Já existe uma pasta com o nome " + dir.filePath("PASTA.PDF") + "."},
        {dir.filePath("nao/existe/A.PDF"), "A pasta " + dir.filePath("nao/existe") + " não existe."},
        {dir.filePath("ARQUIVO/A.PDF"),
         "O caminho " + dir.filePath("ARQUIVO") + " passa por um arquivo que não é uma pasta."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alvo.toStdString());
        DeliveredFile f(c.alvo);
        EXPECT_FALSE(f.open());
        EXPECT_EQ(f.failure(), "Não foi possível gravar o arquivo " + c.alvo + ". " + c.motivo);
        // A commit after a refused open must fail as well, without putting a reason of its own
        // over the one from the open.
        EXPECT_FALSE(f.commit());
        EXPECT_EQ(f.failure(), "Não foi possível gravar o arquivo " + c.alvo + ". " + c.motivo);  // the first is kept
    }
    // Shows that the missing folders were not created on the way and that no temporary file stayed
    // behind.
    EXPECT_EQ(conteudo(dir.path()), (QStringList{"ARQUIVO", "PASTA.PDF"}));
    EXPECT_TRUE(QDir(dir.filePath("PASTA.PDF")).isEmpty());
}

// A plain file that the disk takes only in part says why, where QFile would say "Unknown error".
TEST(CheckedFile, AWriteTheDiskTakesOnlyInPartTellsTheSystemsReason) {
    QTemporaryDir dir;
    files::CheckedFile f(dir.filePath("copia.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    {
        // The limit ends with this block, before the reason is read. errorString must therefore
        // give what was recorded at the time of the write.
        test::FileSizeLimit limite(64 * 1024);
        ASSERT_TRUE(limite.ok());
        // The answer is -1 and not the number of bytes that still fitted, so a caller cannot take
        // a partial write for a success.
        EXPECT_EQ(f.write(QByteArray(256 * 1024, 'x')), -1);
    }
    EXPECT_EQ(f.errorString(), "O arquivo passou do tamanho máximo que o sistema permite gravar.");
}
