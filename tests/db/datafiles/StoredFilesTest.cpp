// Files kept in XMLFORFILES, the set-aside copies of local files, the recent-files list and the
// report-signature check, against a real embedded database and real files.
#include "Bases.h"
#include "core/datafiles/ArquivosBanco.h"
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zovran;
using namespace zovran::datafiles;
using datapacket::FieldType;
using datapacket::Table;

namespace {

Table tabelaNomes(std::initializer_list<const char*> nomes) {
    Table t({{"NOME", FieldType::String, 40}});
    for (const char* n : nomes) t.setValue(t.append(), "NOME", QString::fromUtf8(n));
    return t;
}

QStringList nomes(const Table& t) {
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) out << t.text(r, "NOME");
    return out;
}

QStringList armazenados(db::Connection& cn) {
    QStringList out;
    for (const auto& r : db::query(cn, "SELECT NOMEARQUIVO FROM XMLFORFILES ORDER BY NOMEARQUIVO"))
        out << r.value(0).toString();
    return out;
}

QByteArray conteudoArmazenado(db::Connection& cn, const QString& nome) {
    return db::scalar(cn, "SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?", {db::Value(nome)}).toBlob();
}

}  // namespace

TEST(StoredFiles, NameIsTheFileNameWithoutFolderInUpperCase) {
    struct Case {
        const char* given;
        const char* stored;
        const char* setAside;
    } cases[] = {
        {"C:\\TULK_8\\Dados\\assinatura_relatorio.xml", "ASSINATURA_RELATORIO.XML",
         "C:\\TULK_8\\Dados\\_IMPORTADO_assinatura_relatorio.xml"},
        {"/srv/tulk/BG_XML_35.XML", "BG_XML_35.XML", "/srv/tulk/_IMPORTADO_BG_XML_35.XML"},
        {"relação.xml", "RELAçãO.XML", "_IMPORTADO_relação.xml"},  // only a-z change case
        {"D:\\misto/sub\\d'água.Xml", "D'áGUA.XML", "D:\\misto/sub\\_IMPORTADO_d'água.Xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nomeArmazenado(QString::fromUtf8(c.given)), QString::fromUtf8(c.stored)) << c.given;
        EXPECT_EQ(nomeSeparado(QString::fromUtf8(c.given)), QString::fromUtf8(c.setAside)) << c.given;
    }
}

TEST(StoredFiles, SaveAndLoadUnderAnyFolderAndCaseAddressOneRow) {
    auto base = test::baseExercicio();
    auto& cn = base->connection();
    QTemporaryDir a, b;

    SAVE_XML_DB(cn, tabelaNomes({"primeiro"}), a.filePath("Assinatura_Relatorio.xml"));
    SAVE_XML_DB(cn, tabelaNomes({"segundo", "terceiro"}), b.filePath("ASSINATURA_RELATORIO.XML"));
    EXPECT_EQ(armazenados(cn), QStringList{"ASSINATURA_RELATORIO.XML"});

    Table lida;
    LOAD_XML_DB(cn, lida, "C:\\outra\\pasta\\assinatura_relatorio.xml");
    EXPECT_EQ(nomes(lida), (QStringList{"segundo", "terceiro"}));
    EXPECT_TRUE(XML_DB_EXISTE(cn, "x/y/assinatura_RELATORIO.xml"));
    EXPECT_FALSE(XML_DB_EXISTE(cn, "outro.xml"));

    // Nothing stored under a name: the target stays as it was.
    Table intacta = tabelaNomes({"fica"});
    LOAD_XML_DB(cn, intacta, a.filePath("NADA.XML"));
    EXPECT_EQ(nomes(intacta), QStringList{"fica"});

    EXPECT_TRUE(XML_DB_DELETE(cn, "/qualquer/Assinatura_Relatorio.XML"));
    EXPECT_TRUE(armazenados(cn).isEmpty());
    EXPECT_TRUE(XML_DB_DELETE(cn, "nunca_existiu.xml"));  // deleting nothing is no error
}

TEST(StoredFiles, LocalFileIsTakenInOnceAndSetAside) {
    auto base = test::baseExercicio();
    auto& cn = base->connection();
    QTemporaryDir dir;
    const QString local = dir.filePath("bg_xml_35.xml");
    const QString separado = dir.filePath("_IMPORTADO_bg_xml_35.xml");
    const QByteArray bytesLocal = datapacket::write(tabelaNomes({"do disco"}));
    test::gravaArquivo(local, bytesLocal);

    Table t;
    LOAD_XML_DB(cn, t, local);
    EXPECT_EQ(nomes(t), QStringList{"do disco"});
    EXPECT_EQ(conteudoArmazenado(cn, "BG_XML_35.XML"), bytesLocal);  // the bytes as they were on disk
    EXPECT_FALSE(QFileInfo::exists(local));
    EXPECT_EQ(test::leArquivo(separado), bytesLocal);

    // The table is now the authoritative copy: edits of the set-aside copy change nothing.
    test::gravaArquivo(separado, datapacket::write(tabelaNomes({"editado à mão"})));
    LOAD_XML_DB(cn, t, local);
    EXPECT_EQ(nomes(t), QStringList{"do disco"});

    // A load whose set-aside name is taken leaves the local file where it is (taken in again next time).
    test::gravaArquivo(local, datapacket::write(tabelaNomes({"de novo"})));
    LOAD_XML_DB(cn, t, local);
    EXPECT_EQ(nomes(t), QStringList{"de novo"});
    EXPECT_TRUE(QFileInfo::exists(local));
}

TEST(StoredFiles, SaveReplacesAnOlderSetAsideCopySoAStaleLocalFileDoesNotWin) {
    auto base = test::baseExercicio();
    auto& cn = base->connection();
    QTemporaryDir dir;
    const QString local = dir.filePath("ASSINATURA_RELATORIO.XML");
    const QString separado = dir.filePath("_IMPORTADO_ASSINATURA_RELATORIO.XML");
    test::gravaArquivo(separado, "copia antiga");
    test::gravaArquivo(local, datapacket::write(tabelaNomes({"velho"})));

    Table t;
    LOAD_XML_DB(cn, t, local);  // taken in; the move fails, the local file stays
    ASSERT_TRUE(QFileInfo::exists(local));
    SAVE_XML_DB(cn, tabelaNomes({"editado"}), local);
    EXPECT_FALSE(QFileInfo::exists(local));  // set aside over the older copy
    EXPECT_EQ(nomes(datapacket::read(test::leArquivo(separado))), QStringList{"velho"});

    LOAD_XML_DB(cn, t, local);
    EXPECT_EQ(nomes(t), QStringList{"editado"});
}

TEST(StoredFiles, FailedWritesAreReportedAndLeaveTheLocalFile) {
    auto base = test::baseExercicio();
    auto& cn = base->connection();
    QTemporaryDir dir;
    // The key holds 100 characters: a longer name cannot be stored.
    const QString longo = dir.filePath(QString(101, QLatin1Char('A')) + ".XML");
    test::gravaArquivo(longo, datapacket::write(tabelaNomes({"x"})));

    EXPECT_THROW(SAVE_XML_DB(cn, tabelaNomes({"y"}), longo), db::DbError);
    EXPECT_TRUE(QFileInfo::exists(longo));
    Table t;
    EXPECT_THROW(LOAD_XML_DB(cn, t, longo), db::DbError);
    EXPECT_TRUE(QFileInfo::exists(longo));  // not moved aside: it was never taken in
    EXPECT_THROW(XML_DB_EXISTE(cn, longo), db::DbError);
    EXPECT_TRUE(QFileInfo::exists(longo));
    EXPECT_TRUE(armazenados(cn).isEmpty());

    // A stored file that is not a packet is an error of the caller's load, not an empty table.
    db::exec(cn, "INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES ('RUIM.XML', ?)",
             {db::Value(QByteArray("isto nao e XML"))});
    EXPECT_THROW(LOAD_XML_DB(cn, t, "ruim.xml"), datapacket::PacketError);

    // A delete the database refuses answers false, with no message.
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    auto semTabela = test::TestDatabase::fromSql("CREATE TABLE OUTRA (X INTEGER);");
    EXPECT_FALSE(XML_DB_DELETE(semTabela->connection(), "a.xml"));
    EXPECT_TRUE(sink.messages().empty());
}

TEST(RecentFiles, OneRowPerExactNameAtTheEndWithTheLatestTime) {
    QTemporaryDir dir;
    const QString pastaD = dir.path() + "/";
    const QString lista = dir.filePath("ARQZOVRANRECENTE.XML");
    const QDateTime t1(QDate(2015, 3, 1), QTime(9, 0, 0, 999));
    const QDateTime t2(QDate(2015, 3, 2), QTime(10, 30, 15, 500));

    const QString a = "C:\\ZOVRAN\\Saida\\ZOVRAN_CONTASCONTABEIS_2015_A.xml";
    const QString apostrofo = "C:\\ZOVRAN\\Saida\\D'Oeste ' OR '1'='1.xml";
    Table cds;
    XML_RECENTES(pastaD, a, &cds, t1);  // creates the list
    XML_RECENTES(pastaD, apostrofo, &cds, t1);
    XML_RECENTES(pastaD, a.toLower(), &cds, t1);  // another name: compared exactly
    XML_RECENTES(pastaD, a, &cds, t2);
    XML_RECENTES(pastaD, apostrofo, &cds, t2);

    const Table lida = datapacket::loadFromFile(lista);
    ASSERT_EQ(lida.rowCount(), 3);
    EXPECT_EQ(lida.text(0, "ARQUIVO"), a.toLower());
    EXPECT_EQ(lida.text(1, "ARQUIVO"), a);
    EXPECT_EQ(lida.text(2, "ARQUIVO"), apostrofo);
    EXPECT_EQ(lida.dateTime(0, "DATAHORA"), QDateTime(QDate(2015, 3, 1), QTime(9, 0, 0)));  // to the second
    EXPECT_EQ(lida.dateTime(1, "DATAHORA"), QDateTime(QDate(2015, 3, 2), QTime(10, 30, 15)));
    EXPECT_EQ(lida.fields()[0].width, 255);
    EXPECT_EQ(cds.rowCount(), 3);

    test::gravaArquivo(lista, "ARQUIVO;DATAHORA");
    EXPECT_THROW(XML_RECENTES(pastaD, a), datapacket::PacketError);
}

TEST(Signatures, EntityCodeSelectsItsRowOrAsks) {
    const QString pergunta =
        "Relatório sem Assinatura definida para a Entidade: \"%1\" \rDeseja definir as assinaturas agora?\r\r"
        "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas.";
    struct Case {
        const char* codigo;
        bool answerYes;  // the user's answer if asked
        bool expected;
        const char* asked;  // the code named in the question, nullptr when no question
        int rowsShown;
    } cases[] = {
        {"0012", false, true, nullptr, 1},  // leading zeros dropped: the row of 12
        {"12", false, true, nullptr, 1},
        {"2345", false, true, nullptr, 1},
        {"1.234-5", false, true, "12345", 0},  // every digit: entity 12345, not the row of 2345
        {"10000", false, true, "10000", 0},    // not the consolidated row's "0"
        {"7", false, true, "7", 0},            // no row, No: print without signatures
        {"7", true, false, "7", 0},            // no row, Yes: open the signature dialog
        {"", false, true, "0", 0},
    };
    auto base = test::baseExercicio();
    auto& cn = base->connection();
    QTemporaryDir dir;
    const QString pastaD = dir.path() + "/";
    Table cadastro(camposAssinatura());
    for (const char* c : {"12", "2345"}) {
        const int r = cadastro.append();
        cadastro.setValue(r, "COD_EMPRESA", QString(c));
        cadastro.setValue(r, "FAZ_CENTRO", true);
        cadastro.setValue(r, "NOME_CENTRO", QString("Prefeito"));
    }
    SAVE_XML_DB(cn, cadastro, pastaD + "ASSINATURA_RELATORIO.XML");

    for (const Case& c : cases) {
        msg::RecordingSink sink({c.answerYes});
        msg::ScopedSink guard(sink);
        Table cds;
        EXPECT_EQ(VerificaAssinatura(cn, pastaD, c.codigo, cds), c.expected) << c.codigo;
        EXPECT_EQ(int(cds.rows().size()), c.rowsShown) << c.codigo;
        EXPECT_TRUE(cds.filtered());
        if (c.asked) {
            ASSERT_EQ(sink.messages().size(), 1u) << c.codigo;
            const auto& m = sink.messages().front();
            EXPECT_EQ(m.caption, QString("Definir Assinaturas?"));
            EXPECT_EQ(m.icon, msg::Icon::Question);
            EXPECT_TRUE(m.isQuestion);
            EXPECT_EQ(m.text, pergunta.arg(c.asked));
        } else {
            EXPECT_TRUE(sink.messages().empty()) << c.codigo;
            EXPECT_TRUE(cds.boolean(cds.rows().front(), "FAZ_CENTRO"));
        }
    }
}

TEST(Signatures, FirstCheckCreatesTheEmptySetOrTakesInTheLocalFile) {
    msg::RecordingSink sink;  // questions answered with their default: No
    msg::ScopedSink guard(sink);
    {
        auto base = test::baseExercicio();
        QTemporaryDir dir;
        Table cds;
        EXPECT_TRUE(VerificaAssinatura(base->connection(), dir.path() + "/", "1", cds));
        EXPECT_TRUE(cds.isEmpty());
        EXPECT_EQ(cds.fields().size(), 16);
        EXPECT_EQ(cds.fields()[0].name, QString("COD_EMPRESA"));
        EXPECT_EQ(cds.fields()[15].name, QString("TIPO_DIREITA"));
        EXPECT_EQ(armazenados(base->connection()), QStringList{"ASSINATURA_RELATORIO.XML"});
        EXPECT_EQ(sink.messages().size(), 1u);  // no row for entity 1: asked, answered No
        sink.clear();
    }
    {
        // A local signature file at the first check, beside an older set-aside copy.
        auto base = test::baseExercicio();
        QTemporaryDir dir;
        Table local(camposAssinatura());
        local.setValue(local.append(), "COD_EMPRESA", QString("3"));
        const QByteArray bytes = datapacket::write(local);
        test::gravaArquivo(dir.filePath("ASSINATURA_RELATORIO.XML"), bytes);
        test::gravaArquivo(dir.filePath("_IMPORTADO_ASSINATURA_RELATORIO.XML"), "antiga");

        Table cds;
        EXPECT_TRUE(VerificaAssinatura(base->connection(), dir.path() + "/", "0003", cds));
        EXPECT_EQ(cds.rows().size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("ASSINATURA_RELATORIO.XML")));
        EXPECT_EQ(test::leArquivo(dir.filePath("_IMPORTADO_ASSINATURA_RELATORIO.XML")), bytes);
        EXPECT_EQ(conteudoArmazenado(base->connection(), "ASSINATURA_RELATORIO.XML"), bytes);
    }
    EXPECT_TRUE(sink.messages().empty());
}
