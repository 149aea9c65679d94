// The sign-on hand-off against the stand-in main module, a separate process on a real local socket.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "core/signon/HandOff.h"

#include <unistd.h>

using namespace zovran;
using namespace zovran::signon;

namespace {

const QString X = text::kSoPeloModuloPrincipal;
const QString SIGNIN = text::kEntreComUsuario;
const QString PERMISSION = text::kSemPermissao;
const QString UPDATE = text::kAtualizeModuloPrincipal;

// The ASSERT leaves only this helper, so a caller goes on after a failed open. Truncate lets a
// test replace the TULK.INI that SetUp wrote.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The text in extra lands at the end of the [TULK] section, so it must consist of whole key lines,
// each with its own line end.
QByteArray tulkIni(const QString& key, const QString& auth, const QString& socket, const QString& extra = {}) {
    return ("[TULK]\r\nAno=2018\r\nCHAVE_MODULO_PRINCIPAL=" + key + "\r\nAUTENTICACAO_MODULO_PRINCIPAL=" + auth +
            "\r\nSOCKET_MODULO_PRINCIPAL=" + socket + "\r\nESPERA_MODULO_PRINCIPAL=1500\r\n" + extra)
        .toUtf8();
}

// A running stand-in main module; stopped when the object goes.
class MainModule {
public:
    // Returns true once the process has printed READY. runAs is a command put in front of the
    // executable: when given, its first word becomes the program and the main module's path
    // becomes one of its arguments.
    bool start(const QString& configDir, const QStringList& options, const QStringList& runAs = {}) {
        QStringList args = runAs;
        args << ZOVRAN_MAINMODULE_EXE << "--config" << configDir << "--idle-exit"
             << "20000" << options;
        const QString program = args.takeFirst();
        proc_.setProgram(program);
        proc_.setArguments(args);
        proc_.start();
        if (!proc_.waitForStarted(5000)) return false;
        // Output can arrive in pieces, so it is gathered until READY is complete. The 5 seconds
        // apply to each wait, not to the whole loop; a process that ends early makes the wait fail
        // and start return false.
        while (!out_.contains("READY")) {
            if (!proc_.waitForReadyRead(5000)) return false;
            out_ += proc_.readAllStandardOutput();
        }
        return true;
    }
    // Lines printed after READY (the requests it saw).
    QString output() {
        // Gives late output up to 200 ms to arrive. The text is gathered from the start of the
        // process, so repeated calls return the earlier lines again.
        proc_.waitForReadyRead(200);
        out_ += proc_.readAllStandardOutput();
        return QString::fromUtf8(out_);
    }
    // Asks the process to end and kills it if it is still there after 3 seconds. The last wait
    // lets QProcess see the end before proc_ is destroyed.
    ~MainModule() {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            if (!proc_.waitForFinished(3000)) proc_.kill();
            proc_.waitForFinished(3000);
        }
    }

private:
    QProcess proc_;
    QByteArray out_;
};

// GoogleTest builds a new fixture for each test, so each one gets its own folder, socket path and
// TULK.INI.
class HandOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        socket_ = dir_.filePath("main.sock");
        writeFile(dir_.filePath("TULK.INI"), tulkIni(kKey, kAuth, socket_));
    }
    // Passes one folder both as the executable's folder and as the settings folder. The file is
    // read at the time of the call, so a test that changes TULK.INI must write it first.
    HandOffSettings settings(const QString& second = {}, const QString& exe = "ZOVRAN8_2015.EXE") {
        return readHandOffSettings(dir_.path(), dir_.path(), second, exe);
    }

    static inline const QString kKey = "#$%&";
    static inline const QString kAuth = "ZOVRANTULKMODULO18";
    QTemporaryDir dir_;
    QString socket_;
};

// QCoreApplication keeps references to argc and argv, so they must live as long as the application
// object; locals of a function would not do.
int argc = 1;
char arg0[] = "unit_signon";
char* argv[] = {arg0, nullptr};
// A process may hold only one QCoreApplication, so an existing one is reused and a new one is made
// just on the first call.
QCoreApplication* app() {
    static QCoreApplication* a =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return a;
}

}  // namespace

TEST_F(HandOffTest, OutcomesOfTheMainModulesAnswers) {
    app();
    // The four flags are independent of liberado. With nobody signed in and no permission, only
    // the sign-in message is expected. A wrong echo leaves mayOpen and indicator true but signedIn
    // false, and still refuses. A login state of "t" counts as signed in yet leaves indicator
    // false, while a permission of "TT" does not count as "T".
    struct Case {
        const char* name;
        QStringList options;
        bool liberado;
        QStringList messages;
        bool answered, signedIn, mayOpen, indicator;
    } cases[] = {
        {"granted", {}, true, {}, true, true, true, true},
        {"nobody signed in", {"--login-state", "F"}, false, {SIGNIN}, true, false, true, false},
        {"no permission", {"--permission", "F"}, false, {PERMISSION}, true, true, false, true},
        {"nobody signed in and no permission",
         {"--login-state", "F", "--permission", "F"},
         false,
         {SIGNIN},
         true,
         false,
         false,
         false},
        {"wrong echo", {"--echo", "wrong"}, false, {X}, true, false, true, true},
        {"silent main module", {"--silent"}, false, {UPDATE}, false, false, false, false},
        {"answer of 889 bytes", {"--short", "889"}, false, {X}, true, false, false, false},
        {"answer of 890 bytes", {"--short", "890"}, true, {}, true, true, true, true},
        {"login state compared exactly", {"--login-state", "t"}, true, {}, true, true, true, false},
        {"permission compared exactly", {"--permission", "TT"}, false, {PERMISSION}, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case because the options differ. Leaving the loop body stops the
        // process before the next one takes the same socket path.
        MainModule mm;
        ASSERT_TRUE(mm.start(dir_.path(), c.options + QStringList{"--once"}));
        msg::RecordingSink sink;
        const HandOffResult r = performHandOff(settings(), sink);
        EXPECT_EQ(r.liberado, c.liberado);
        // Compares the whole list, so a second message or another order also fails the case.
        EXPECT_EQ(sink.texts(), c.messages);
        for (const auto& m : sink.messages()) {
            EXPECT_EQ(m.caption, "Atenção");
            EXPECT_EQ(m.icon, msg::Icon::Warning);
        }
        EXPECT_EQ(r.values.answered, c.answered);
        EXPECT_EQ(r.values.signedIn, c.signedIn);
        EXPECT_EQ(r.values.mayOpen, c.mayOpen);
        EXPECT_EQ(r.values.indicator, c.indicator);
        EXPECT_FALSE(r.designMode);
    }
}

TEST_F(HandOffTest, AnAcceptedAnswerFillsTheSignedInUser) {
    app();
    MainModule mm;
    ASSERT_TRUE(mm.start(dir_.path(), {"--once", "--login", "JOSÉ", "--name", "José da Conceição", "--field2", "dois",
                                       "--field4", "quatro", "--field5", "ABCDE", "--field6", "seis"}));
    msg::RecordingSink sink;
    const HandOffResult r = performHandOff(settings(), sink);
    ASSERT_TRUE(r.liberado);
    EXPECT_TRUE(sink.messages().empty());
    // Checked on the result, before the hand-off values are copied into the user below.
    EXPECT_EQ(r.values.field6, "seis");
    SignedInUser user;
    applyToSignedInUser(r, user);
    EXPECT_EQ(user.LOGIN_USUARIO, "JOSÉ");
    EXPECT_EQ(user.NOME_USUARIO, "José da Conceição");
    EXPECT_EQ(user.SESSAO_CAMPO2, "dois");
    EXPECT_EQ(user.SESSAO_CAMPO4, "quatro");
    // The record carried all five letters of "ABCDE"; the signed-in user keeps the first three.
    EXPECT_EQ(user.SESSAO_CAMPO5, "ABC");
    EXPECT_TRUE(user.SESSAO_INDICADOR && user.USUARIO_AUTENTICADO && user.RESPOSTA_MODULO_PRINCIPAL &&
                user.PERMISSAO_MODULO);
}

TEST_F(HandOffTest, WrongEchoStillStoresTheFields) {
    app();
    MainModule mm;
    ASSERT_TRUE(mm.start(dir_.path(), {"--once", "--echo", "wrong", "--login", "OUTRO"}));
    msg::RecordingSink sink;
    const HandOffResult r = performHandOff(settings(), sink);
    EXPECT_FALSE(r.liberado);
    // A refusal does not empty the values, so a filled login says nothing about success. Callers
    // have to look at liberado.
    EXPECT_EQ(r.values.login, "OUTRO");
}

TEST_F(HandOffTest, RequestCarriesTheModuleNumberAndTheAuthenticationText) {
    app();
    // The module number follows from the executable's name. An unknown name gives 0, and the
    // request is still sent with a correct authentication text.
    struct Case {
        const char* exe;
        const char* line;
    } cases[] = {{"ZOVRAN8_2015.EXE", "REQUEST module=17 auth=ok"}, {"OUTRO.EXE", "REQUEST module=0 auth=ok"}};
    for (const auto& c : cases) {
        MainModule mm;
        ASSERT_TRUE(mm.start(dir_.path(), {"--once"}));
        msg::RecordingSink sink;
        // The result is not looked at: this test is about what the main module reports having
        // received.
        performHandOff(settings({}, c.exe), sink);
        EXPECT_TRUE(mm.output().contains(c.line)) << mm.output().toStdString();
    }
}

TEST_F(HandOffTest, SettingsThatDoNotMatchTheMainModulesGetNoAnswer) {
    app();
    // The main module reads other shared settings: it does not recognise the request.
    QTemporaryDir other;
    // First the right key with another authentication text, then another key with the right text.
    // Either difference alone must be enough for the main module to reject the request.
    for (const auto& [key, auth] :
         {std::pair{QString("#$%&"), QString("OUTRAAUTENTICACAO1")}, std::pair{QString("!!!!"), kAuth}}) {
        // Only the main module reads this folder; settings() below still reads dir_. The socket
        // path is the same in both, so the connection succeeds and the mismatch shows up in the
        // request itself.
        writeFile(other.filePath("TULK.INI"), tulkIni(key, auth, socket_));
        MainModule mm;
        ASSERT_TRUE(mm.start(other.path(), {"--once"}));
        msg::RecordingSink sink;
        EXPECT_FALSE(performHandOff(settings(), sink).liberado);
        // A main module that was reached but gave no answer leads to the update message, unlike
        // the case where none is running.
        EXPECT_EQ(sink.texts(), QStringList{UPDATE});
        EXPECT_TRUE(mm.output().contains("auth=wrong"));
    }
}

TEST_F(HandOffTest, NoMainModuleRunning) {
    app();
    msg::RecordingSink sink;
    const HandOffResult r = performHandOff(settings(), sink);
    EXPECT_FALSE(r.liberado);
    EXPECT_EQ(sink.texts(), QStringList{X});  // and no update message
    // This flag is true even though nobody replied. Among these tests it is false for a main
    // module that was reached and stayed silent, so it does not prove that an answer came.
    EXPECT_TRUE(r.values.answered);
}

TEST_F(HandOffTest, MissingOrInvalidSharedSettingsRefuse) {
    app();
    MainModule mm;
    // Runs without the once option because it has to stay up through all the cases. It is there to
    // show that no request reaches it.
    ASSERT_TRUE(mm.start(dir_.path(), {}));
    struct Case {
        const char* name;
        QString key, auth;
    } cases[] = {{"no key", "", kAuth}, {"key of letters", "abcd", kAuth}, {"no authentication text", kKey, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from complete settings and replaces just the key and the authentication text, so
        // the socket path stays usable and cannot be the cause of the refusal.
        HandOffSettings s = settings();
        s.cipherKey = c.key;
        s.authText = c.auth;
        msg::RecordingSink sink;
        EXPECT_FALSE(performHandOff(s, sink).liberado);
        EXPECT_EQ(sink.texts(), QStringList{X});
    }
    // The refusals come before anything is sent: three attempts leave no request line in the
    // output.
    EXPECT_FALSE(mm.output().contains("REQUEST"));
}

TEST_F(HandOffTest, DesignModeNeedsTheSettingAndTheExactWord) {
    app();
    // Blanks around the S are dropped, but its case counts, and so does the case of the word
    // passed as second. Both conditions must hold for design mode.
    struct Case {
        const char* name;
        QByteArray permite;  // PERMITE_DESIGN line in the TULK.INI beside the executable
        QString second;
        bool design;
    } cases[] = {
        {"allowed, design", "PERMITE_DESIGN=S\r\n", "design", true},
        {"allowed with blanks", "PERMITE_DESIGN= S \r\n", "design", true},
        {"allowed, Design", "PERMITE_DESIGN=S\r\n", "Design", false},
        {"allowed, DESIGN", "PERMITE_DESIGN=S\r\n", "DESIGN", false},
        {"not allowed", "PERMITE_DESIGN=N\r\n", "design", false},
        {"lower-case s", "PERMITE_DESIGN=s\r\n", "design", false},
        {"key missing", "", "design", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_.filePath("TULK.INI"), tulkIni(kKey, kAuth, socket_, c.permite));
        msg::RecordingSink sink;
        // Without design mode the ordinary exchange is tried and finds nobody, which explains the
        // message expected in the other branch.
        const HandOffResult r = performHandOff(settings(c.second), sink);  // no main module running
        EXPECT_EQ(r.liberado, c.design);
        EXPECT_EQ(r.designMode, c.design);
        // Design mode fills in a fixed MASTER user and sets all four flags without contacting a
        // main module.
        if (c.design) {
            EXPECT_TRUE(sink.messages().empty());
            EXPECT_EQ(r.values.login, "MASTER");
            EXPECT_EQ(r.values.displayName, "MASTER");
            EXPECT_EQ(r.values.field5, "1");
            EXPECT_TRUE(r.values.indicator && r.values.signedIn && r.values.answered && r.values.mayOpen);
        } else {
            EXPECT_EQ(sink.texts(), QStringList{X});
        }
    }
}

TEST_F(HandOffTest, DesignAllowedOnlyByTheFileBesideTheExecutable) {
    app();
    QTemporaryDir exeDir;
    // This file lacks PERMITE_DESIGN while the one in the settings folder allows it. The
    // permission must not be taken from the settings folder.
    writeFile(exeDir.filePath("TULK.INI"), "[TULK]\r\nAno=2018\r\n");
    writeFile(dir_.filePath("TULK.INI"), tulkIni(kKey, kAuth, socket_, "PERMITE_DESIGN=S\r\n"));
    const HandOffSettings s = readHandOffSettings(exeDir.path(), dir_.path(), "design", "ZOVRAN");
    EXPECT_FALSE(s.designAllowed);
    EXPECT_EQ(s.cipherKey, kKey);  // the shared settings come from the settings folder
}

// A listener of another user under the main module's name is not the main module.
TEST_F(HandOffTest, MainModuleOfAnotherUserIsRefused) {
    app();
    // Changing the user of a new process needs root and the setpriv tool, so elsewhere the test is
    // skipped and not failed.
    if (::getuid() != 0 || !QFileInfo::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root to run the stand-in under another user";
    // QTemporaryDir makes folders that only their owner can enter, so the other user could not use
    // dir_. This separate folder is opened to everyone below.
    QTemporaryDir shared(QDir::tempPath() + "/signon-XXXXXX");
    ASSERT_TRUE(shared.isValid());
    // Qt permission flags use one hexadecimal digit per class of user, not octal: 0x7777 gives
    // everybody full access, and 0x6444 below lets the owner write and the others read.
    QFile::setPermissions(shared.path(), QFile::Permissions(0x7777));
    const QString sock = shared.filePath("main.sock");
    writeFile(shared.filePath("TULK.INI"), tulkIni(kKey, kAuth, sock));
    QFile::setPermissions(shared.filePath("TULK.INI"), QFile::Permissions(0x6444));
    // The client's own settings must point to the same socket, or it would miss the listener and
    // be refused for the wrong reason.
    writeFile(dir_.filePath("TULK.INI"), tulkIni(kKey, kAuth, sock));
    MainModule mm;
    if (!mm.start(shared.path(), {"--once"}, {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}))
        GTEST_SKIP() << "the stand-in cannot run as user nobody here: " << mm.output().toStdString();
    msg::RecordingSink sink;
    EXPECT_FALSE(performHandOff(settings(), sink).liberado);
    EXPECT_EQ(sink.texts(), QStringList{X});
    // The listener's user is checked before the request goes out, so a foreign process does not
    // receive the enciphered fields.
    EXPECT_FALSE(mm.output().contains("REQUEST"));
}
