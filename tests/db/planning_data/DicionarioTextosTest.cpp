// The texts of a load numbered once: equal texts share a number, a null text is apart from the
// empty one, the number without trailing blanks is the database's comparison, and the ranks follow
// the texts' order.
#include "core/planning/DicionarioTextos.h"

#include <gtest/gtest.h>

using namespace zovran::planning;

TEST(DicionarioTextos, NumbersTextsOnceAndComparesWithoutTrailingBlanks) {
    DicionarioTextos t;
    const int a = t.numero(QStringLiteral("0001"));
    const int aBranco = t.numero(QStringLiteral("0001  "));
    const int vazio = t.numero(QString());
    const int brancos = t.numero(QStringLiteral("   "));
    EXPECT_EQ(t.numero(QStringLiteral("0001")), a);
    EXPECT_NE(aBranco, a);  // the text as written keeps its blanks
    EXPECT_EQ(t.texto(aBranco), QStringLiteral("0001  "));
    EXPECT_EQ(t.semBrancos(aBranco), a);
    EXPECT_EQ(t.semBrancos(a), a);
    EXPECT_EQ(t.numero(QLatin1String("")), vazio);  // a null QString is the empty text
    EXPECT_EQ(t.semBrancos(brancos), vazio);
    EXPECT_NE(vazio, DicionarioTextos::kNulo);
    EXPECT_EQ(t.semBrancos(DicionarioTextos::kNulo), DicionarioTextos::kNulo);
    EXPECT_TRUE(t.texto(DicionarioTextos::kNulo).isNull());
}

TEST(DicionarioTextos, ALookupAddsNothing) {
    DicionarioTextos t;
    const int a = t.numero(QStringLiteral("0001  "));
    EXPECT_EQ(t.numeroSeHouver(QStringLiteral("0001  ")), a);
    EXPECT_EQ(t.numeroSeHouver(QStringLiteral("0001")), t.semBrancos(a));  // numbered with it
    EXPECT_EQ(t.numeroSeHouver(QStringLiteral("0002")), DicionarioTextos::kNulo);
    EXPECT_EQ(t.numero(QStringLiteral("0002")), 2);  // the lookup took no number
}

TEST(DicionarioTextos, RanksFollowTheTextsOrder) {
    DicionarioTextos t;
    const QStringList textos{"0100", "01", "", "0099", "01 ", "A", "0100"};
    std::vector<int> numeros;
    for (const QString& x : textos) numeros.push_back(t.numero(x));
    const std::vector<int> ordem = t.ordem();
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = 0; j < textos.size(); ++j)
            EXPECT_EQ(textos[qsizetype(i)] < textos[qsizetype(j)],
                      ordem[size_t(numeros[i])] < ordem[size_t(numeros[j])])
                << textos[qsizetype(i)].toStdString() << " / " << textos[qsizetype(j)].toStdString();
    const std::vector<QString> guardados = std::move(t).textos();
    ASSERT_EQ(guardados.size(), 6u);
    EXPECT_EQ(guardados[size_t(numeros[4])], QStringLiteral("01 "));
}
