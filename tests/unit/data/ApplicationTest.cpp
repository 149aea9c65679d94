// The program's application object: an exception escaping an event handler reaches the core's
// handler as a box, and a deadlock seen by the database-error translator ends the message loop.
#include <QTimer>
#include <gtest/gtest.h>

#include "TestIni.h"
#include "core/data/AppException.h"
#include "core/data/Aplicacao.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "ui/app/ZovranApplication.h"

using namespace zovran;

TEST(ZovranApplication, EscapingErrorsAndTheDeadlockRow) {
    zovran::testing::PastaPrograma pasta;
    int argc = 1;
    char nome[] = "unit_data";
    char* argv[] = {nome, nullptr};
    ui::ZovranApplication app(argc, argv);
    msg::RecordingSink sink;
    msg::ScopedSink guard(sink);
    data::limpaTermino();

    // The program goes on after the box.
    QTimer::singleShot(0, [] { throw db::DatasetError("Key violation"); });
    QTimer::singleShot(0, [] { throw std::runtime_error("disk full"); });
    QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(sink.texts(), (QStringList{"Não foi possível inserir este Registro. Violação de Chave!!",
                                         "O seguinte erro ocorreu...\rErro:disk full"}));
    EXPECT_FALSE(data::terminoPedido());

    // A deadlock ends the program with the status of a program told to end.
    sink.clear();
    QTimer::singleShot(0, [] { data::TRATA_ERRO_BANCO("lock conflict on no wait transaction\ndeadlock"); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(app.exec(), data::kStatusFinalizado);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_TRUE(sink.messages()[0].text.startsWith("Ocorreram Problemas e o sistema será finalizado!"));
    data::limpaTermino();
}
