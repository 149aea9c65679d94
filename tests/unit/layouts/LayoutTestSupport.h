#pragma once
// Helpers of the layout tests: schema validation of a document's text, a filler that writes every
// member of a type once, and the closing-month renaming of the delivered contas-correntes file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/layouts/node/LayoutNode.h"
#include "platform/xmlsafe/XmlSafe.h"

namespace zovran::layouts::test {

inline QString fixtureXsd(const QString& relative) { return QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd/") + relative; }

// The lines joined as the text of one file, in the encoding the declaration names.
inline QByteArray joinLines(const QStringList& lines) {
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return lines.value(0).contains(QLatin1String("ISO-8859-1")) ? text.toLatin1() : text.toUtf8();
}

// Validates the text against a fixture schema; the result's message lists every error.
inline ::testing::AssertionResult validatesAgainst(const QByteArray& xml, const QString& xsdRelative) {
    QString error;
    auto schema = xmlsafe::Schema::load(fixtureXsd(xsdRelative), QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd"), &error);
    if (!schema)
        return ::testing::AssertionFailure() << "schema " << xsdRelative.toStdString() << ": " << error.toStdString();
    const xmlsafe::ValidationResult r = xmlsafe::validateMemory(xml, *schema);
    if (r.ok()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "against " << xsdRelative.toStdString() << ":";
    for (const auto& e : r.errors) failure << "\n  line " << e.line << ": " << e.message.toStdString();
    return failure;
}

inline int altOf(Occurs o) {
    switch (o) {
        case Occurs::Alt1:
            return 1;
        case Occurs::Alt2:
            return 2;
        case Occurs::Alt3:
            return 3;
        case Occurs::Alt4:
            return 4;
        default:
            return 0;
    }
}

inline const char* kSampleText =
    "A\xc3\xa7"
    "a\xc3\xad & <Cia> \"1\" 'x'";  // "Açaí & <Cia> \"1\" 'x'"

// The text a generator writes into a member of a fixed form, by the element's local name: dates
// "YYYY-MM-DD", amounts "0.00", quotas "0.000000", numbers in their general text, natures "C"/"D", years.
// Every other text member gets the sample that needs escaping. Empty when the name has no form.
inline QString formedSample(const char* qualifiedName) {
    QByteArray local(qualifiedName);
    if (const int colon = local.indexOf(':'); colon >= 0) local = local.mid(colon + 1);
    static const std::vector<std::pair<QByteArray, QString>> forms = [] {
        std::vector<std::pair<QByteArray, QString>> f;
        for (const char* n : {"DataCriacaoXML",       "Data",
                              "DataAplicacaoInicial", "DataAssinatura",
                              "DataCancelamento",     "DataConcessao",
                              "DataDevolucao",        "DataEmissao",
                              "DataEmissaoAnulacao",  "DataEmissaoReforco",
                              "DataInscricao",        "DataLiquidacao",
                              "DataPagamento",        "DataPrestacaoContas",
                              "DataPublicacaoAto",    "DataQuitacao",
                              "DataRecebimento",      "DataTermino",
                              "DataVencimento",       "MesDia",
                              "PrazoResgateData"})
            f.emplace_back(n, QStringLiteral("2015-02-28"));
        for (const char* n : {"MovimentoCredito",
                              "MovimentoDebito",
                              "SaldoBanco",
                              "SaldoContabil",
                              "Valor",
                              "ValorContratoInicial",
                              "ValorConvenioInicial",
                              "ValorGarantia",
                              "ValorTermoAditivoContrato",
                              "ValorTermoAditivoConvenio",
                              "TotalPatrimonioCustodiante",
                              "TotalPatrimonioGestor",
                              "TotalPatrimonioAdministradora",
                              "LimitePercentualCMN",
                              "PercentualInvestido",
                              "PercentualAutorizado",
                              "PatrimonioLiquido",
                              "ValorAplicacaoInicial",
                              "Resgate",
                              "Reinvestimento",
                              "RendimentonoPeriodo",
                              "RendimentoTotal",
                              "Saldo",
                              "ValueatRisk",
                              "Provisionamento"})
            f.emplace_back(n, QStringLiteral("-1234567.05"));
        for (const char* n : {"SaldoInicial", "SaldoFinal"}) f.emplace_back(n, QStringLiteral("0.00"));
        for (const char* n : {"QuantidadeCotas", "QuantidadeInicialCotas"})
            f.emplace_back(n, QStringLiteral("12.345600"));
        for (const char* n : {"ValorInicialUnitarioCota", "ValorUnitarioCota", "Volatilidade"})
            f.emplace_back(n, QStringLiteral("1.23456789012345"));
        for (const char* n : {"NatInicial", "NatFinal"}) f.emplace_back(n, QStringLiteral("D"));
        f.emplace_back("Ano", QStringLiteral("2014"));  // text in the contas-correntes copies, digits all the same
        return f;
    }();
    for (const auto& [name, sample] : forms)
        if (name == local) return sample;
    return {};
}

// Writes every member of the node's class once, in table order, base class first: texts with a
// sample that needs escaping, integers, attributes, one item per list, and recursively every node
// child. Of the alternatives of a choice only alternative (round % count) + 1 is written.
inline void fillEveryMember(const TXMLNode& node, int round) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &node.nodeClass(); t; t = t->base) chain.insert(chain.begin(), t);
    int alternatives = 0;
    for (const TypeInfo* t : chain)
        for (int i = 0; i < t->memberCount; ++i) alternatives = std::max(alternatives, altOf(t->members[i].occurs));
    const int chosen = alternatives ? (round % alternatives) + 1 : 0;
    for (const TypeInfo* t : chain) {
        for (int i = 0; i < t->memberCount; ++i) {
            const MemberInfo& m = t->members[i];
            const int alt = altOf(m.occurs);
            if (alt && alt != chosen) continue;
            const bool isYear = QByteArray(m.name).endsWith("AnoExercicio");
            switch (m.kind) {
                case MemberKind::Text:
                    if (isYear)
                        node.writeText(m.name, QStringLiteral("2015"));
                    else if (const QString formed = formedSample(m.name); !formed.isEmpty())
                        node.writeText(m.name, formed);
                    else
                        node.writeText(m.name, QString::fromUtf8(kSampleText));
                    break;
                case MemberKind::Int:
                    node.writeInt(m.name, isYear ? 2015 : 14);
                    break;
                case MemberKind::UInt:
                    node.writeUInt(m.name, 3000000000u);
                    break;
                case MemberKind::Attr:
                    node.setAttribute(m.name, QStringLiteral("01"));
                    break;
                case MemberKind::AttrInt:
                    node.setAttributeInt(m.name, 3);
                    break;
                case MemberKind::Node:
                    fillEveryMember(node.childNode(m.name), round);
                    break;
                case MemberKind::List:
                    fillEveryMember(NodeList(node, m.name, m.childType()).addItem(), round);
                    break;
            }
        }
    }
}

// The names of a month-13 or month-14 file as the XML file writer delivers them: "_13" on the root;
// "_14" on the root, on ContasCorrentes and on the record elements directly below it. The children
// of the records keep their names.
inline void applyClosingNames(Document& doc, int month) {
    if (month != 13 && month != 14) return;
    const std::string sfx = month == 13 ? "_13" : "_14";
    pugi::xml_node root = doc.dom().document_element();
    root.set_name((std::string(root.name()) + sfx).c_str());
    if (month != 14 || std::string(root.name()) != "DetalheMovimentoMensal_14") return;
    for (pugi::xml_node list : root.children("ContasCorrentes")) {
        for (pugi::xml_node rec = list.first_child(); rec; rec = rec.next_sibling())
            if (rec.type() == pugi::node_element) rec.set_name((std::string(rec.name()) + sfx).c_str());
        list.set_name("ContasCorrentes_14");
    }
}

// The names of the element children of a node, in document order.
inline QStringList childNames(const TXMLNode& node) {
    QStringList names;
    for (pugi::xml_node c = node.element().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) names << QString::fromUtf8(c.name());
    return names;
}

}  // namespace zovran::layouts::test
