// Choice boxes: the recorder answers from its queue, then with the default; a sink without choice
// boxes shows the text and takes the default; labels lose their accelerator's "&".
#include <gtest/gtest.h>

#include "platform/messages/MessageSink.h"

using namespace zovran;

namespace {

// A sink that knows only plain boxes and questions.
class SoCaixas : public msg::MessageSink {
public:
    void show(const QString&, msg::Icon, const QString& text) override { textos << text; }
    bool ask(const QString&, const QString&, bool defaultYes, msg::Icon) override { return defaultYes; }
    QStringList textos;
};

}  // namespace

TEST(ChoiceBox, RecorderQueueDefaultAndPlainSinks) {
    const QStringList botoes{"&Abertura", "&XML", "&Cancelar"};
    msg::RecordingSink rec;
    rec.queueChoice(2);
    EXPECT_EQ(rec.choose("BALANCETE", msg::Icon::Info, "texto", botoes, 0), 2);
    EXPECT_EQ(rec.choose("BALANCETE", msg::Icon::Info, "texto", botoes, 1), 1) << "queue empty: the default";
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[0].buttons, botoes);
    EXPECT_EQ(rec.messages()[0].choice, 2);
    EXPECT_FALSE(rec.messages()[0].isQuestion);

    SoCaixas simples;
    msg::ScopedSink guard(simples);
    EXPECT_EQ(msg::choose("BALANCETE", msg::Icon::Info, "texto", botoes, 0), 0);
    EXPECT_EQ(simples.textos, QStringList{"texto"});

    const struct {
        const char* rotulo;
        const char* simples;
    } casos[] = {{"&Abertura", "Abertura"}, {"Fecha&r", "Fechar"}, {"A && B", "A & B"}, {"Sem", "Sem"}};
    for (const auto& c : casos) EXPECT_EQ(msg::plainLabel(c.rotulo), QString(c.simples));
}
