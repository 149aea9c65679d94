#pragma once
// The check every contas-correntes golden test makes of a delivered file: its bytes equal to the
// expected file under expected/ (a missing expected file fails: it is never written by a test),
// and the file valid against the court's schema.
#include "platform/xmlsafe/XmlSafe.h"
#include "support/Golden.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace zovran::test {

// The schema of the contas-correntes file among the fixture's schemas ("ZOVRAN_CONTASCORRENTES_2015_A.XSD").
inline std::shared_ptr<const xmlsafe::Schema> schemaCorrentes(const char* xsd = "ZOVRAN_CONTASCORRENTES_2015_A.XSD") {
    const QString pasta = fixturePath("xsd");
    return xmlsafe::Schema::load(pasta + "/dadoscontabeis/" + xsd, pasta);
}

inline void confereGolden(const QString& gerado, const QString& esperado, const xmlsafe::Schema& schema) {
    confereGolden(gerado, golden("contascorrentes/expected/" + esperado));
    const auto v = xmlsafe::validateMemory(leArquivo(gerado), schema);
    EXPECT_TRUE(v.ok()) << v.firstMessage().toStdString();
}

}  // namespace zovran::test
