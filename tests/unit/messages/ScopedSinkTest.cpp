// The sink guards: the sink in force is the newest standing guard's, whatever order the guards
// end in (a test that makes a new run before the old one goes keeps a working sink).
#include <gtest/gtest.h>

#include "platform/messages/MessageSink.h"

#include <optional>

using namespace zovran;

TEST(ScopedSink, GuardsEndingInAnyOrderLeaveTheNewestStandingSinkInForce) {
    msg::RecordingSink base, a, b, c;
    msg::ScopedSink guardaBase{base};
    struct Caso {
        const char* nome;
        std::vector<int> fim;  // the order in which guards a (0), b (1), c (2) end
    };
    const Caso casos[] = {{"in order", {2, 1, 0}},
                          {"oldest first", {0, 1, 2}},
                          {"middle first", {1, 0, 2}},
                          {"middle then newest", {1, 2, 0}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::optional<msg::ScopedSink> g[3];
        msg::RecordingSink* sinks[3] = {&a, &b, &c};
        for (int k = 0; k < 3; ++k) g[k].emplace(*sinks[k]);
        bool de[3] = {true, true, true};
        for (int k : caso.fim) {
            g[k].reset();
            de[k] = false;
            int novo = -1;
            for (int j = 0; j < 3; ++j)
                if (de[j]) novo = j;
            msg::MessageSink& esperado = novo < 0 ? static_cast<msg::MessageSink&>(base) : *sinks[novo];
            EXPECT_EQ(&msg::sink(), &esperado);
        }
    }
    EXPECT_EQ(&msg::sink(), &base);
    msg::sink().show(QStringLiteral("Atenção"), msg::Icon::Info, QStringLiteral("x"));
    EXPECT_EQ(base.texts(), QStringList{QStringLiteral("x")});
}
